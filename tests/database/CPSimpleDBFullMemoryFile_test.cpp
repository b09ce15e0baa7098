// The database file that keeps its block area in memory: the copy follows every change,
// its own, compacted, rebuilt or replayed from another process, and reads never lock.
#include "database/CPSimpleDBFullMemoryFile.h"
#include "tests/database/SimpleDBFixture.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct MemoryDB {
    TempFolder folder;
    std::unique_ptr<CPSimpleDBFullMemoryFile> file;
    std::unique_ptr<CPSimpleDBSession> session;

    FSSpec Spec() const { return folder.Spec("Groupe.soc"); }
    void Create(bool shared = false) {
        file = std::make_unique<CPSimpleDBFullMemoryFile>(Spec());
        file->Create(kTestCreator, kTestFileType, "vuv_soc1", 1, shared);
        session = std::make_unique<CPSimpleDBSession>(*file);
    }
    void Open(bool shared = false) {
        Close();
        file = std::make_unique<CPSimpleDBFullMemoryFile>(Spec());
        file->Open(1, shared, false);
        session = std::make_unique<CPSimpleDBSession>(*file);
    }
    void Close() {
        session.reset();
        file.reset();
    }
    uint32_t Add(uint32_t size, uint8_t fill, uint32_t* refnum = nullptr) {
        CPSimpleDBDataInfo info(kTypeA, kCPSimpleDBBinaryFormat, 0);
        const std::vector<uint8_t> bytes = SimpleDB::Bytes(size, fill);
        uint32_t at = 0;
        session->AddData(&info, CPMacIntelEncoding(), bytes.data(), size, &at);
        if (refnum) *refnum = at;
        return info.dataID;
    }
    // Every record as id -> bytes, as the memory copy gives them.
    std::map<uint32_t, std::vector<uint8_t>> Contents() {
        std::map<uint32_t, std::vector<uint8_t>> out;
        CPSimpleDBDataIterator it(*session, 0);
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        while (it.Next(&info, &refnum)) {
            std::vector<uint8_t> bytes(session->GetDataSize(refnum));
            session->GetData(refnum, &info, nullptr, bytes.data(), uint32_t(bytes.size()));
            out[info.dataID] = bytes;
        }
        return out;
    }
};

// The same records read by a plain file object.
std::map<uint32_t, std::vector<uint8_t>> FileContents(const FSSpec& spec) {
    CPSimpleDBFile file(spec);
    file.Open(1, false, true);
    CPSimpleDBSession session(file);
    std::map<uint32_t, std::vector<uint8_t>> out;
    CPSimpleDBDataIterator it(session, 0);
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    while (it.Next(&info, &refnum)) {
        std::vector<uint8_t> bytes(session.GetDataSize(refnum));
        session.GetData(refnum, &info, nullptr, bytes.data(), uint32_t(bytes.size()));
        out[info.dataID] = bytes;
    }
    return out;
}

TEST(CPSimpleDBFullMemoryFile, CopyFollowsEveryChange) {
    MemoryDB db;
    db.Create();
    db.file->CheckMemory();
    EXPECT_EQ(db.file->GetMemorySize(), 0u);
    std::mt19937 random(11);
    std::vector<uint32_t> ids;
    for (int step = 0; step < 300; ++step) {
        const unsigned what = ids.empty() ? 0 : random() % 4;
        const uint32_t size = random() % 700;
        if (what <= 1) {
            ids.push_back(db.Add(size, uint8_t(step)));
        } else if (what == 2) {
            CPSimpleDBDataInfo info;
            uint32_t refnum = 0;
            ASSERT_TRUE(db.session->GetDataRefnum(ids[random() % ids.size()], &info, &refnum));
            const std::vector<uint8_t> bytes = SimpleDB::Bytes(size, uint8_t(step));
            db.session->ModifyData(refnum, &info, CPMacIntelEncoding(), bytes.data(), size, &refnum);
        } else {
            const size_t at = random() % ids.size();
            CPSimpleDBDataInfo info;
            uint32_t refnum = 0;
            ASSERT_TRUE(db.session->GetDataRefnum(ids[at], &info, &refnum));
            db.session->DeleteData(refnum, info);
            ids.erase(ids.begin() + ptrdiff_t(at));
        }
        ASSERT_EQ(ThrownCode([&] { db.file->CheckMemory(); }), kNothingThrown) << "after step " << step;
    }
    // A move to the file's end, then compaction: the copy shrinks with the file.
    const uint32_t before = db.file->GetMemorySize();
    db.file->Compact(*db.session);
    EXPECT_LT(db.file->GetMemorySize(), before);
    db.file->CheckMemory();
    const auto contents = db.Contents();
    EXPECT_EQ(contents.size(), ids.size());
    db.Close();
    EXPECT_TRUE(FileContents(db.Spec()) == contents);
    db.Open();
    db.file->CheckMemory();
    EXPECT_TRUE(db.Contents() == contents) << db.Contents().size() << " records for " << contents.size();
}

TEST(CPSimpleDBFullMemoryFile, ReadsComeFromMemory) {
    MemoryDB db;
    db.Create();
    uint32_t first = 0, second = 0;
    const uint32_t id = db.Add(100, 1, &first);
    db.Add(300, 2, &second);
    CPSimpleDBDataID found = 0;
    EXPECT_TRUE(db.file->GetDataID(*db.session, first, &found));
    EXPECT_EQ(found, id);
    // Deleted, its blocks are a free run whose header names no record.
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    ASSERT_TRUE(db.session->GetDataRefnum(id, &info, &refnum));
    db.session->DeleteData(refnum, info);
    EXPECT_FALSE(db.file->GetDataID(*db.session, first, &found));
    EXPECT_EQ(found, 0u);
    db.file->CheckMemory();

    std::vector<uint8_t> bytes(300);
    db.session->GetData(second, &info, nullptr, bytes.data(), 300);
    EXPECT_EQ(bytes, SimpleDB::Bytes(300, 2));
}

// A copy that missed a change: the check finds it.
class Forgetful : public CPSimpleDBFullMemoryFile {
public:
    using CPSimpleDBFullMemoryFile::CPSimpleDBFullMemoryFile;
    void DataDeleted(const CPSimpleDBDataInfo& info, uint32_t refnum, const void* data, uint32_t size,
                     bool local) override {
        CPSimpleDBFile::DataDeleted(info, refnum, data, size, local);
    }
};

// Opened for writing after a read-only check, the checked copy serves when the file is
// as the check read it; a change made in between (even one that keeps the size) has the
// copy read again.
TEST(CPSimpleDBFullMemoryFile, OpeningAfterACheckTakesTheCheckedCopyOnlyWhenNothingChanged) {
    MemoryDB db;
    db.Create();
    uint32_t refnum = 0;
    const uint32_t first = db.Add(300, 1, &refnum);
    for (uint8_t i = 2; i < 8; ++i) db.Add(100 + i, i);
    const auto before = db.Contents();
    db.Close();
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed in between" : "unchanged");
        CPSimpleDBFullMemoryFile checked(db.Spec());
        checked.Open(1, false, true);
        auto expected = before;
        if (changed) {
            CPSimpleDBFile other(db.Spec());
            other.Open(1, false, false);
            CPSimpleDBSession session(other);
            CPSimpleDBDataInfo info;
            ASSERT_TRUE(session.GetDataRefnum(first, &info, &refnum));
            const std::vector<uint8_t> bytes = SimpleDB::Bytes(300, 9);
            session.ModifyData(refnum, &info, CPMacIntelEncoding(), bytes.data(), 300, &refnum);
            expected[first] = bytes;
        }
        db.file = std::make_unique<CPSimpleDBFullMemoryFile>(db.Spec());
        db.file->OpenAfterCheck(checked, 1);
        db.session = std::make_unique<CPSimpleDBSession>(*db.file);
        EXPECT_EQ(checked.GetMemorySize() == 0, !changed);
        EXPECT_NO_THROW(db.file->CheckMemory());
        EXPECT_EQ(db.Contents(), expected);
        db.Close();
    }
}

TEST(CPSimpleDBFullMemoryFile, CheckFindsACopyThatMissedAChange) {
    TempFolder folder;
    Forgetful file(folder.Spec("Groupe.soc"));
    file.Create(kTestCreator, kTestFileType, "vuv_soc1", 1, false);
    CPSimpleDBSession session(file);
    CPSimpleDBDataInfo info(kTypeA, kCPSimpleDBBinaryFormat, 0);
    uint32_t refnum = 0;
    session.AddData(&info, CPMacIntelEncoding(), "abc", 3, &refnum);
    file.CheckMemory();
    session.DeleteData(refnum, info);
    EXPECT_EQ(ThrownCode([&] { file.CheckMemory(); }), kThrownBareCode + kCPSimpleDBMemoryCopyErr);
}

TEST(CPSimpleDBFullMemoryFile, DamagedFileIsRefusedBeforeTheCopy) {
    MemoryDB db;
    db.Create();
    db.Add(50, 3);
    db.Close();
    {
        std::ofstream cut(db.folder.Path("Groupe.soc"), std::ios::binary | std::ios::trunc);
        cut << "short";
    }
    CPSimpleDBFullMemoryFile file(db.Spec());
    EXPECT_EQ(ThrownCode([&] { file.Open(1, false, false); }), kCPSimpleDBShortFileErr);
    EXPECT_EQ(file.GetMemorySize(), 0u);
}

// A file cut anywhere is refused with the code of the damage, read-only (the file left as
// it was) as for writing; one cut after a record opens with the records before the cut.
TEST(CPSimpleDBFullMemoryFile, CutFileIsRefusedOrOpensWithTheRecordsBeforeTheCut) {
    MemoryDB db;
    db.Create();
    uint32_t big = 0;
    db.Add(50, 1);
    db.Add(700, 2, &big); // six blocks
    db.Add(50, 3);
    db.Close();
    const std::string sound = db.folder.Read("Groupe.soc");
    const size_t bigAt = kCPSimpleDBHeaderAreaSize + size_t(big - 1) * kCPSimpleDBBlockSize;
    struct Case {
        const char* what;
        size_t length;
        int code;
    };
    const Case cases[] = {
        {"inside the header area", 3000, kCPSimpleDBShortFileErr},
        {"inside a block", bigAt + 50, kCPSimpleDBBlockAreaErr},
        {"inside a record, at a block's end", bigAt + 2 * kCPSimpleDBBlockSize, kCPSimpleDBRefnumErr},
        {"right after the second record", bigAt + 6 * kCPSimpleDBBlockSize, kNothingThrown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LT(c.length, sound.size());
        const std::string cut = sound.substr(0, c.length);
        db.folder.Write("Groupe.soc", cut);
        // Read-only first, as an account's opening checks its file: nothing is written.
        for (bool readOnly : {true, false}) {
            CPSimpleDBFullMemoryFile file(db.Spec());
            uint32_t records = 0;
            const int code = ThrownCode([&] {
                file.Open(1, false, readOnly);
                file.WalkMemory([&](const CPSimpleDBMemoryRecord& record) {
                    record.CheckedBytes();
                    ++records;
                });
                file.CheckMemory();
            });
            EXPECT_EQ(code, c.code) << (readOnly ? "read-only" : "for writing");
            if (code == kNothingThrown) EXPECT_EQ(records, 2u);
            if (readOnly) EXPECT_TRUE(db.folder.Read("Groupe.soc") == cut);
        }
    }
}

// A copy made over the file's own pages follows a compaction, which cuts the file under
// it, and the growth after, back over the pages it gave up and past its room.
TEST(CPSimpleDBFullMemoryFile, CopyOverTheFilesPagesFollowsACompactionAndTheGrowthAfter) {
    MemoryDB db;
    db.Create();
    std::vector<uint32_t> ids;
    for (int i = 0; i < 200; ++i) ids.push_back(db.Add(600, uint8_t(i)));
    db.Close();
    db.Open();
    db.file->CheckMemory();
    for (size_t i = 0; i < ids.size(); i += 2) {
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        ASSERT_TRUE(db.session->GetDataRefnum(ids[i], &info, &refnum));
        db.session->DeleteData(refnum, info);
    }
    db.file->CheckMemory();
    const uint32_t before = db.file->GetMemorySize();
    db.file->Compact(*db.session);
    ASSERT_LT(db.file->GetMemorySize(), before * 3 / 5);
    db.file->CheckMemory();
    // Back over the pages given back, the copy first (a bulk add reaches the file at its
    // end), then past the room the copy had.
    {
        CPSimpleDBFastAdd add(*db.session, kCPSimpleDBFastAddOneChange);
        for (int i = 0; i < 150; ++i) {
            CPSimpleDBDataInfo info(kTypeA, kCPSimpleDBBinaryFormat, 0);
            const std::vector<uint8_t> bytes = SimpleDB::Bytes(600, uint8_t(i));
            uint32_t refnum = 0;
            add.AddData(&info, CPMacIntelEncoding(), bytes.data(), 600, &refnum);
        }
        add.Close();
    }
    db.file->CheckMemory();
    for (int i = 0; i < 150; ++i) {
        db.Add(600, uint8_t(i));
        ASSERT_EQ(ThrownCode([&] { db.file->CheckMemory(); }), kNothingThrown) << "after add " << i;
    }
    EXPECT_GT(db.file->GetMemorySize(), before * 3 / 2);
    const auto contents = db.Contents();
    EXPECT_EQ(contents.size(), 400u);
    db.Close();
    EXPECT_TRUE(FileContents(db.Spec()) == contents);
}

TEST(CPSimpleDBFullMemoryFile, RebuiltFromItsLog) {
    MemoryDB db;
    db.Create();
    db.file->StartEventLog();
    for (uint8_t i = 0; i < 20; ++i) db.Add(40u * i, i);
    const auto contents = db.Contents();
    FSSpec logSpec;
    CPSimpleDBFile::GetEventLogFileSpec(db.Spec(), &logSpec);
    db.Close();
    ASSERT_EQ(std::remove(db.folder.Path("Groupe.soc").c_str()), 0);
    db.file = std::make_unique<CPSimpleDBFullMemoryFile>(db.Spec());
    db.file->Rebuild(logSpec, 0, 0, 1, false);
    db.session = std::make_unique<CPSimpleDBSession>(*db.file);
    db.file->CheckMemory();
    EXPECT_TRUE(db.Contents() == contents);
}

// Another process changes the shared file: the copy follows when this one takes the lock,
// and reading never waits for the lock another process holds.
TEST(CPSimpleDBFullMemoryFile, SharedCopyFollowsOthersAndReadsWithoutTheLock) {
    MemoryDB db;
    db.Create(true);
    const uint32_t mine = db.Add(64, 9);
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 0;
        try {
            CPSimpleDBFile other(db.Spec());
            other.Open(1, true, false);
            CPSimpleDBSession session(other);
            for (uint8_t i = 0; i < 10; ++i) {
                CPSimpleDBDataInfo info(kTypeB, kCPSimpleDBBinaryFormat, 0);
                const std::vector<uint8_t> bytes = SimpleDB::Bytes(200, i);
                uint32_t refnum = 0;
                session.AddData(&info, CPMacIntelEncoding(), bytes.data(), 200, &refnum);
            }
            CPSimpleDBDataInfo info;
            uint32_t refnum = 0;
            if (session.GetDataRefnum(mine, &info, &refnum)) session.DeleteData(refnum, info);
            // Holds the lock until told.
            uint32_t key = 0;
            const uint32_t lock = other.LockAccess(&key);
            char c = 1;
            if (write(ready[1], &c, 1) != 1 || read(release[0], &c, 1) != 1) code = 2;
            other.UnLockAccess(lock, key);
        } catch (...) {
            code = 1;
        }
        _exit(code);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // The other holds the lock: reads answer from memory at once (the copy as it was).
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(db.Contents().size(), 1u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    ASSERT_EQ(write(release[1], &c, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    db.file->UpdateSharedData();
    db.file->CheckMemory();
    const auto contents = db.Contents();
    EXPECT_EQ(contents.size(), 10u);
    EXPECT_EQ(contents.count(mine), 0u);
}

} // namespace
