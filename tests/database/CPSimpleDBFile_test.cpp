#include "database/CPSimpleDBFile.h"

#include "core/CPException.h"
#include "core/CPFileStream.h"
#include "database/CPSimpleDBJournal.h"
#include "tests/database/SimpleDBFixture.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <map>

namespace {

uint32_t Word(const std::string& bytes, size_t offset) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}
void SetWord(std::string& bytes, size_t offset, uint32_t v) { std::memcpy(bytes.data() + offset, &v, 4); }

TEST(CPSimpleDBFile, RecordsSurviveReopeningWithTheSavedIndex) {
    SimpleDB db;
    db.Create();
    const CPSimpleDBDataInfo a = db.Add(kTypeA, 200, 1);
    db.Add(kTypeB, 10, 2, nullptr, CPMacPowerPCEncoding());
    const CPSimpleDBDataInfo c = db.Add(kTypeA, 0, 3);
    EXPECT_EQ(a.dataID, 1u);
    EXPECT_EQ(c.dataID, 3u);
    EXPECT_NE(a.creation, 0u);
    db.Close();

    const std::string bytes = db.folder.Read(db.name);
    EXPECT_EQ(Word(bytes, 16), kCPSimpleDBHeaderMarker);
    EXPECT_EQ(Word(bytes, 20) & kCPSimpleDBFileOpenFlag, 0u) << "closed";
    EXPECT_EQ(Word(bytes, 64), Word(bytes, 48)) << "the saved index is current";
    EXPECT_NE(Word(bytes, 60), 0u);
    EXPECT_FALSE(db.folder.Has("Compte.jnl")) << "a closed database leaves no journal";

    db.Open();
    EXPECT_TRUE(db.file->IndexActive());
    EXPECT_EQ(db.Ids(), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(db.Ids(kTypeA), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(db.Read(1), SimpleDB::Bytes(200, 1));
    EXPECT_EQ(db.Read(2), SimpleDB::Bytes(10, 2)) << "the record's encoding is found in its header";
    EXPECT_TRUE(db.Read(3).empty());
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    ASSERT_TRUE(db.file->GetNthData(*db.session, 2, kTypeA, &info, &refnum));
    EXPECT_EQ(info.dataID, 3u);
    EXPECT_EQ(db.session->GetNbOfData(), 3u);
}

TEST(CPSimpleDBFile, OpeningRefusesDamagedFiles) {
    SimpleDB db;
    db.Create();
    db.Add(kTypeA, 50, 1);
    db.Close();
    const std::string good = db.folder.Read(db.name);
    const struct {
        const char* name;
        std::function<void(std::string&)> damage;
        short code;
    } cases[] = {
        {"shorter than the header area", [](std::string& b) { b.resize(5119); }, kCPSimpleDBShortFileErr},
        {"wrong marker", [](std::string& b) { b[16] ^= 1; }, kCPSimpleDBMarkerErr},
        {"newer structure", [](std::string& b) { SetWord(b, 24, 2); }, kCPSimpleDBStructureVersionErr},
        {"newer content", [](std::string& b) { SetWord(b, 28, 2); }, kCPSimpleDBContentVersionErr},
        {"stream beyond the end", [](std::string& b) { SetWord(b, 80, uint32_t(b.size()) + 128); }, kCPSimpleDBStreamPlaceErr},
        {"stream off a block", [](std::string& b) { SetWord(b, 80, 5120 + 4); }, kCPSimpleDBStreamPlaceErr},
        {"stream marker", [](std::string& b) { SetWord(b, 80, 5120 + 128); b += std::string(8, 'x'); },
         kCPSimpleDBStreamMarkerErr},
        {"block area not whole", [](std::string& b) { b.resize(5120 + 64); }, kCPSimpleDBBlockAreaErr},
        {"truncated in a record", [](std::string& b) { b.resize(5120 + 100); }, kCPSimpleDBBlockAreaErr},
    };
    for (const auto& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        db.folder.Write(db.name, bytes);
        EXPECT_EQ(ThrownCode([&] { db.Open(); }), c.code) << c.name;
        EXPECT_EQ(db.folder.Read(db.name), bytes) << c.name << ": a refused file is not written";
        db.Close();
    }
    std::string newer = good;
    SetWord(newer, 28, 2);
    db.folder.Write(db.name, newer);
    EXPECT_EQ(ThrownCode([&] { db.Open(false, 2); }), kNothingThrown);
}

TEST(CPSimpleDBFile, StreamSectionIsKeptReadOnlyAndCutWhenWritable) {
    SimpleDB db;
    db.Create();
    db.Add(kTypeA, 50, 1);
    db.Close();
    std::string bytes = db.folder.Read(db.name);
    const uint32_t at = uint32_t(bytes.size());
    SetWord(bytes, 80, at);
    bytes += std::string("\x05\x38\xE5\x1A", 4) + "stream bytes";
    db.folder.Write(db.name, bytes);

    db.Open(true);
    EXPECT_EQ(db.Read(1), SimpleDB::Bytes(50, 1));
    db.Close();
    EXPECT_EQ(db.folder.Read(db.name), bytes) << "read-only: nothing written";

    db.Open();
    EXPECT_EQ(db.Read(1), SimpleDB::Bytes(50, 1));
    db.Close();
    const std::string cut = db.folder.Read(db.name);
    EXPECT_EQ(Word(cut, 80), 0u);
    EXPECT_GE(cut.size(), size_t(at));
    EXPECT_EQ(cut.find("stream bytes"), std::string::npos);
}

TEST(CPSimpleDBFile, DataIdsPerStation) {
    SimpleDB db;
    db.Create();
    db.file->SetNoBase(3);
    EXPECT_EQ(db.file->GetNewID(), 0x02000001u);
    db.file->SetAutoID(0x00FFFFFF);
    EXPECT_EQ(db.file->GetNewID(), 0x02000000u) << "the low 24 bits wrap";
    db.file->SetNoBase(1);
    db.file->SetAutoID(0);
    EXPECT_EQ(db.Add(kTypeA, 1, 1).dataID, 0x00000001u);
    db.file->SetAutoID(0x00FFFFFF);
    EXPECT_EQ(db.file->GetNewID(), 0x00000002u) << "0 is no id and 1 is in use: both are passed over";
    EXPECT_EQ(ThrownCode([&] {
                  CPSimpleDBDataInfo info(kTypeA, kCPSimpleDBBinaryFormat, 0);
                  uint32_t refnum;
                  db.session->AddData(&info, CPMacIntelEncoding(), "x", 1, &refnum, 1);
              }),
              kThrownBareCode + 2)
        << "an id given that is taken";
}

TEST(CPSimpleDBFile, ChangeErrors) {
    SimpleDB db;
    db.Create();
    uint32_t r1 = 0, r2 = 0, r3 = 0;
    CPSimpleDBDataInfo a = db.Add(kTypeA, 10, 1, &r1);
    db.Add(kTypeA, 300, 2, &r2);
    db.Add(kTypeA, 10, 3, &r3);
    db.session->DeleteData(r1, a);
    CPSimpleDBDataInfo other = a;
    other.type = kTypeB;
    other.dataID = 99;
    CPSimpleDBDataInfo wrongID = db.Add(kTypeA, 1, 1);
    wrongID.dataID = 42;
    uint32_t moved = 0;
    EXPECT_EQ(ThrownCode([&] { db.session->ModifyData(r2, &other, CPMacIntelEncoding(), "x", 1, &moved); }),
              kCPSimpleDBOtherTypeErr)
        << "the type is compared before the id";
    EXPECT_EQ(ThrownCode([&] { db.session->ModifyData(r2, &wrongID, CPMacIntelEncoding(), "x", 1, &moved); }),
              kCPSimpleDBOtherIDErr);
    EXPECT_EQ(ThrownCode([&] { db.session->DeleteData(r2 + 1, a); }), kCPSimpleDBDataMarkerErr);
    db.Close();
    db.Open(true);
    EXPECT_EQ(ThrownCode([&] { db.Add(kTypeA, 1, 1); }), kCPSimpleDBReadOnlyErr);
    db.Open();
    // The first record's blocks were released: a free run now (reused by the 1-byte add).
    CPSimpleDBDataInfo info;
    db.session->GetDataInfos(r2, &info, nullptr);
    EXPECT_EQ(info.dataID, 2u);
}

TEST(CPSimpleDBFile, DeletingAFreeRunIsRefused) {
    SimpleDB db;
    db.Create();
    uint32_t r1 = 0;
    CPSimpleDBDataInfo a = db.Add(kTypeA, 300, 1, &r1);
    db.Add(kTypeA, 10, 2);
    db.session->DeleteData(r1, a);
    EXPECT_EQ(ThrownCode([&] { db.session->DeleteData(r1, a); }), kCPSimpleDBFreeRunErr);
}

TEST(CPSimpleDBFile, CompactPacksRecordsInOrder) {
    SimpleDB db;
    db.Create();
    std::vector<CPSimpleDBDataInfo> infos;
    std::vector<uint32_t> refnums;
    for (int i = 0; i < 8; ++i) {
        uint32_t r = 0;
        infos.push_back(db.Add(i % 2 ? kTypeA : kTypeB, 50 + 60 * i, uint8_t(i), &r));
        refnums.push_back(r);
    }
    db.Close(); // saves the index, as the last record
    db.Open();
    for (int i : {0, 3, 4}) db.session->DeleteData(refnums[i], infos[i]);
    const uint32_t indexBefore = db.file->GetHeader().indexRefnum;
    db.file->Compact(*db.session);
    EXPECT_LT(db.file->GetHeader().indexRefnum, indexBefore) << "the saved index moved with the others";
    // The records follow each other from block 1 in their former order.
    uint32_t expected = 1;
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    std::vector<uint32_t> order;
    for (bool more = db.session->GetFirstData(0, &info, &refnum); more;
         more = db.session->GetNextData(0, &info, &refnum)) {
        order.push_back(info.dataID);
        EXPECT_EQ(refnum, expected) << info.dataID;
        expected += CPSimpleDBBlocsHandler::GetDataBlocsNbr(db.session->GetDataSize(refnum));
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{2, 3, 6, 7, 8}));
    db.Close();
    db.Open();
    EXPECT_EQ(db.Ids(), (std::vector<uint32_t>{2, 3, 6, 7, 8}));
    for (int i : {1, 2, 5, 6, 7}) EXPECT_EQ(db.Read(infos[i].dataID), SimpleDB::Bytes(50 + 60 * i, uint8_t(i))) << i;
}

TEST(CPSimpleDBFile, AFileNamedLikeAJournalKeepsItsData) {
    SimpleDB db;
    db.name = "Compte.jnl";
    db.Create();
    db.Add(kTypeA, 20, 1);
    db.Close();
    db.Open();
    EXPECT_EQ(db.Read(1), SimpleDB::Bytes(20, 1));
}

// Opened for writing, the file is written at its first change (the file-open flag with
// it), not at the opening; beside an event log, which reads the flag back, at once.
TEST(CPSimpleDBFile, AnOpeningWritesNothingUntilTheFirstChange) {
    SimpleDB db;
    db.Create();
    db.Add(kTypeA, 20, 1);
    db.Close();
    const std::string closed = db.folder.Read(db.name);
    db.Open();
    EXPECT_EQ(db.Read(1), SimpleDB::Bytes(20, 1));
    EXPECT_EQ(db.folder.Read(db.name), closed);
    EXPECT_FALSE(db.folder.Has("Compte.jnl"));
    EXPECT_EQ(ThrownCode([&] {
                  CPSimpleDBDataInfo info(kTypeA, kCPSimpleDBBinaryFormat, 0);
                  uint32_t refnum = 0;
                  db.session->AddData(&info, CPMacIntelEncoding(), "x", 1, &refnum, 1);
              }),
              kThrownBareCode + 2)
        << "an id in use";
    EXPECT_EQ(db.folder.Read(db.name), closed) << "a refused change writes nothing";
    const CPSimpleDBDataID second = db.Add(kTypeA, 20, 2).dataID;
    EXPECT_NE(Word(db.folder.Read(db.name), 20) & kCPSimpleDBFileOpenFlag, 0u) << "open, changed";
    db.Close();
    EXPECT_EQ(Word(db.folder.Read(db.name), 20) & kCPSimpleDBFileOpenFlag, 0u) << "closed";

    db.Open();
    db.file->StartEventLog();
    db.Close();
    db.Open();
    EXPECT_NE(Word(db.folder.Read(db.name), 20) & kCPSimpleDBFileOpenFlag, 0u) << "open beside its log";
    EXPECT_EQ(db.Ids(), (std::vector<uint32_t>{1, second}));
}

TEST(CPSimpleDBFile, ReadOnlyClosingWritesNothing) {
    SimpleDB db;
    db.Create();
    db.Add(kTypeA, 20, 1);
    db.Close();
    const std::string before = db.folder.Read(db.name);
    db.Open(true);
    EXPECT_EQ(db.Read(1), SimpleDB::Bytes(20, 1));
    db.Close();
    EXPECT_EQ(db.folder.Read(db.name), before);
}

TEST(CPSimpleDBFile, LaggingSavedIndexIsRebuilt) {
    SimpleDB db;
    db.Create();
    for (int i = 0; i < 5; ++i) db.Add(kTypeA, 30, uint8_t(i));
    db.Close();
    // A change counted after the index was saved, as a crash would leave it: the
    // saved index no longer lists record 5.
    std::string bytes = db.folder.Read(db.name);
    SetWord(bytes, 48, Word(bytes, 48) + 1);
    db.folder.Write(db.name, bytes);
    db.Open();
    EXPECT_EQ(db.Ids(), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
    // A saved index whose bytes are damaged is rebuilt as well.
    db.Close();
    bytes = db.folder.Read(db.name);
    const uint32_t indexRefnum = Word(bytes, 60);
    bytes[5120 + (indexRefnum - 1) * 128 + 44] ^= 0x40;
    db.folder.Write(db.name, bytes);
    db.Open();
    EXPECT_EQ(db.Ids(), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
    // So is one whose stated size runs far past the file: no room is made for it.
    db.Close();
    bytes = db.folder.Read(db.name);
    const size_t sizeAt = 5120 + (Word(bytes, 60) - 1) * 128 + 4;
    SetWord(bytes, sizeAt, uint32_t(sizeof(CPSimpleDBFileIndexItem) * 150'000'000));
    db.folder.Write(db.name, bytes);
    db.Open();
    EXPECT_EQ(db.Ids(), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
}

// The saved index is read and checked at its first use, not at the opening: whatever that
// use is, a saved index damaged on disk in a way only its sum shows (still in order, every
// place within the file) gives no answer and lets no change through; the records are
// walked instead.
TEST(CPSimpleDBFile, ASavedIndexDamagedOnDiskIsCaughtAtItsFirstUse) {
    SimpleDB db;
    db.Create();
    std::vector<uint32_t> refnums(6);
    for (uint8_t id = 1; id <= 5; ++id) db.Add(id % 2 ? kTypeA : kTypeB, 30, id, &refnums[id]);
    db.Close();
    const std::string good = db.folder.Read(db.name);
    ASSERT_EQ(Word(good, 64), Word(good, 48)) << "the saved index is current";
    // The saved index's entries (data id, type, refnum), after its record header.
    const size_t entries = 5120 + (Word(good, 60) - 1) * 128 + 44;
    ASSERT_EQ(Word(good, entries + 4 * 12), 5u);
    const struct {
        const char* name;
        std::function<void(std::string&)> damage;
    } damages[] = {
        {"two places swapped",
         [&](std::string& b) {
             SetWord(b, entries + 8, Word(good, entries + 12 + 8));
             SetWord(b, entries + 12 + 8, Word(good, entries + 8));
         }},
        {"an id changed, still in order", [&](std::string& b) { SetWord(b, entries + 4 * 12, 9); }},
        {"a type changed", [&](std::string& b) { SetWord(b, entries + 2 * 12 + 4, kTypeB); }},
    };
    const auto allRead = [&] {
        for (uint8_t id = 1; id <= 5; ++id)
            if (db.Read(id) != SimpleDB::Bytes(30, id)) return false;
        return true;
    };
    // Every record by id, as the iterator and the reads give them.
    const auto records = [&] {
        std::map<uint32_t, std::vector<uint8_t>> found;
        for (uint32_t id : db.Ids()) found[id] = db.Read(id);
        return found;
    };
    const struct {
        const char* name;
        std::function<bool()> firstUse;
    } uses[] = {
        {"reading by id", allRead},
        {"asking for ids", [&] { return db.file->IDExists(*db.session, 5) && !db.file->IDExists(*db.session, 9); }},
        {"walking one type", [&] { return db.Ids(kTypeA) == std::vector<uint32_t>{1, 3, 5}; }},
        {"the nth of a type",
         [&] {
             CPSimpleDBDataInfo info;
             uint32_t refnum = 0;
             return db.file->GetNthData(*db.session, 3, kTypeA, &info, &refnum) && info.dataID == 5 &&
                    refnum == refnums[5];
         }},
        {"counting",
         [&] { return db.session->GetNbOfData() == 5 && db.Ids() == std::vector<uint32_t>{1, 2, 3, 4, 5}; }},
        {"adding with an id",
         [&] {
             CPSimpleDBDataInfo info(kTypeA, kCPSimpleDBBinaryFormat, 0);
             uint32_t refnum = 0;
             db.session->AddData(&info, CPMacIntelEncoding(), "new", 3, &refnum, 9);
             return db.Ids() == std::vector<uint32_t>{1, 2, 3, 4, 5, 9} && allRead();
         }},
        {"deleting",
         [&] {
             CPSimpleDBDataInfo info;
             db.session->GetDataInfos(refnums[2], &info, nullptr);
             db.session->DeleteData(refnums[2], info);
             return db.Ids() == std::vector<uint32_t>{1, 3, 4, 5} && db.Read(1) == SimpleDB::Bytes(30, 1);
         }},
        {"a bulk add",
         [&] {
             {
                 CPSimpleDBFastAdd add(*db.session, kCPSimpleDBFastAddOneChange);
                 CPSimpleDBDataInfo info(kTypeB, kCPSimpleDBBinaryFormat, 0);
                 uint32_t refnum = 0;
                 add.AddData(&info, CPMacIntelEncoding(), "new", 3, &refnum);
                 add.Close();
             }
             return db.session->GetNbOfData() == 6 && db.Ids().size() == 6 && allRead();
         }},
    };
    for (const auto& d : damages) {
        for (const auto& u : uses) {
            std::string bytes = good;
            d.damage(bytes);
            db.folder.Write(db.name, bytes);
            db.Open();
            EXPECT_TRUE(db.file->IndexActive());
            EXPECT_TRUE(u.firstUse()) << d.name << ", first use: " << u.name;
            // What the index saved at the close lists is what the records are.
            const auto before = records();
            db.Close();
            db.Open();
            EXPECT_EQ(records(), before) << d.name << ", first use: " << u.name << ", reopened";
            db.Close();
        }
    }
    // A damaged saved index over a record chain that cannot be walked either: the opening
    // reads neither, and then every use fails as the walk does, again each time, before
    // any answer or change.
    std::string bytes = good;
    SetWord(bytes, entries + 4 * 12, 9);
    bytes[5120 + (refnums[3] - 1) * 128] ^= 1;
    db.folder.Write(db.name, bytes);
    db.Open();
    for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(ThrownCode([&] { db.Read(1); }), kCPSimpleDBDataMarkerErr);
        EXPECT_EQ(ThrownCode([&] { db.Add(kTypeA, 10, 7); }), kCPSimpleDBDataMarkerErr);
    }
    db.Close();
    EXPECT_EQ(db.folder.Read(db.name).substr(5120), bytes.substr(5120)) << "no record written";
}

TEST(CPSimpleDBFile, DamagedRecordsAreReportedAndOthersStillRead) {
    SimpleDB db;
    db.Create();
    uint32_t r1 = 0, r2 = 0, r3 = 0;
    db.Add(kTypeA, 100, 1, &r1);
    db.Add(kTypeA, 100, 2, &r2);
    db.Add(kTypeA, 100, 3, &r3);
    db.Close();
    std::string bytes = db.folder.Read(db.name);
    bytes[5120 + (r1 - 1) * 128 + 44 + 7] ^= 0x04; // one bit of record 1's data
    bytes[5120 + (r3 - 1) * 128] ^= 0x80;         // record 3's marker
    db.folder.Write(db.name, bytes);
    db.Open();
    EXPECT_EQ(ThrownCode([&] { db.Read(1); }), kCPSimpleDBCheckSumErr);
    EXPECT_EQ(db.Read(2), SimpleDB::Bytes(100, 2));
    EXPECT_EQ(ThrownCode([&] { db.Read(3); }), kCPSimpleDBDataMarkerErr);
}

// A record whose size runs past the file: compaction refuses the file whole and leaves it
// as it was (its count of blocks wrapped and cut the file to a few kilobytes).
TEST(CPSimpleDBFile, CompactionRefusesARecordPastTheFile) {
    SimpleDB db;
    db.Create();
    uint32_t last = 0;
    db.Add(kTypeA, 100, 1);
    db.Add(kTypeA, 300, 2);
    db.Add(kTypeA, 10, 3, &last);
    db.Close();
    std::string bytes = db.folder.Read(db.name);
    const uint32_t huge = 0xFFFFF700;
    std::memcpy(bytes.data() + 5120 + (last - 1) * 128 + 4, &huge, 4);
    db.folder.Write(db.name, bytes);
    db.Open();
    EXPECT_EQ(ThrownCode([&] { db.file->Compact(*db.session); }), kCPSimpleDBRefnumErr);
    db.Close();
    EXPECT_EQ(db.folder.Read(db.name).size(), bytes.size());
    db.Open();
    EXPECT_EQ(db.Read(1), SimpleDB::Bytes(100, 1));
}

// An inner transaction is a savepoint: given up, it takes back its own writes (bytes it
// replaced, the file lengthened or cut) and the enclosing transaction's stay, to reach
// the file at the outer end.
TEST(CPSimpleDBJournal, AnInnerTransactionGivenUpTakesBackOnlyItsOwnWrites) {
    TempFolder folder;
    folder.Write("data", std::string(100, 'a'));
    CPFileStream file(folder.Spec("data"));
    file.Open(kCPReadWriteAccess);
    CPSimpleDBJournalStream stream(file, folder.Spec("data.jnl"), false);
    const auto view = [&] {
        std::string bytes(size_t(stream.GetLength()), '\0');
        stream.SetMarker(0, kCPFromStart);
        int32_t count = int32_t(bytes.size());
        stream.ReadData(bytes.data(), &count);
        return bytes;
    };
    const auto write = [&](uint32_t at, const std::string& bytes) {
        stream.SetMarker(int32_t(at), kCPFromStart);
        int32_t count = int32_t(bytes.size());
        stream.WriteData(bytes.data(), &count);
    };
    stream.Begin();
    write(10, "BBBB");
    write(100, "ZZ"); // at the end: the file grows
    std::string expected = view();
    ASSERT_EQ(expected, std::string(10, 'a') + "BBBB" + std::string(86, 'a') + "ZZ");

    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"over the outer bytes and the file's", [&] { write(8, "CCCCCC"); }},
        {"lengthened", [&] {
             write(98, "DDDDDDDD");
             stream.SetLength(130);
         }},
        {"cut", [&] { stream.SetLength(50); }},
        {"cut, then lengthened again", [&] {
             stream.SetLength(12);
             write(12, "EE");
             stream.SetLength(140);
         }},
        {"a deeper change kept, then this one given up", [&] {
             stream.Begin();
             write(0, "FFF");
             stream.SetLength(5);
             stream.Commit(false);
             write(3, "GG");
         }},
    };
    for (const auto& c : cases) {
        stream.Begin();
        c.change();
        stream.Abort();
        EXPECT_EQ(view(), expected) << c.what;
    }
    // A kept inner change joins the enclosing one; nothing reaches the file before its end.
    stream.Begin();
    write(0, "H");
    stream.Commit(false);
    expected[0] = 'H';
    EXPECT_EQ(view(), expected);
    EXPECT_EQ(folder.Read("data"), std::string(100, 'a'));
    stream.Commit(true);
    EXPECT_EQ(folder.Read("data"), expected);
}

// A fast add made as one change: everything changed while it is open reaches the file
// when it closes; a process killed before leaves the file as it was. A change in it that
// fails goes alone.
TEST(CPSimpleDBFile, AFastAddMadeAsOneChangeIsWholeOrAbsent) {
    SimpleDB db;
    db.Create();
    db.Add(kTypeA, 100, 1);
    db.Close();
    const auto fill = [&](CPSimpleDBFastAdd& add) {
        for (int n = 0; n < 300; ++n) {
            CPSimpleDBDataInfo info(kTypeA, kCPSimpleDBBinaryFormat, 0);
            const std::vector<uint8_t> bytes = SimpleDB::Bytes(uint32_t(50 + n), uint8_t(n));
            uint32_t refnum = 0;
            add.AddData(&info, CPMacIntelEncoding(), bytes.data(), uint32_t(bytes.size()), &refnum);
        }
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        ASSERT_TRUE(db.session->GetDataRefnum(1, &info, &refnum));
        const std::vector<uint8_t> bigger = SimpleDB::Bytes(700, 9);
        db.session->ModifyData(refnum, &info, CPMacIntelEncoding(), bigger.data(), 700, &refnum);
    };

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        db.Open();
        CPSimpleDBFastAdd add(*db.session, kCPSimpleDBFastAddOneChange);
        fill(add);
        const char done = 1;
        if (write(fds[1], &done, 1) != 1) _exit(2);
        for (;;) pause();
    }
    close(fds[1]);
    char done = 0;
    EXPECT_EQ(read(fds[0], &done, 1), 1);
    close(fds[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    db.Open();
    EXPECT_EQ(db.Ids(), std::vector<uint32_t>{1});
    EXPECT_EQ(db.Read(1), SimpleDB::Bytes(100, 1));

    {
        CPSimpleDBFastAdd add(*db.session, kCPSimpleDBFastAddOneChange);
        fill(add);
        // An id in use is refused; the rest of the fast add is kept.
        CPSimpleDBDataInfo info(kTypeA, kCPSimpleDBBinaryFormat, 0);
        const std::vector<uint8_t> bytes = SimpleDB::Bytes(10, 1);
        uint32_t refnum = 0;
        EXPECT_EQ(ThrownCode([&] { add.AddData(&info, CPMacIntelEncoding(), bytes.data(), 10, &refnum, 1); }),
                  kThrownBareCode + 2);
        add.Close();
    }
    db.Close();
    db.Open();
    const std::vector<uint32_t> ids = db.Ids();
    ASSERT_EQ(ids.size(), 301u);
    EXPECT_EQ(db.Read(1), SimpleDB::Bytes(700, 9));
    EXPECT_EQ(db.Read(*std::max_element(ids.begin(), ids.end())), SimpleDB::Bytes(349, uint8_t(299)));
}

// A bulk add larger than the journal's checkpoint, then reads that cache the file ahead
// of them, interleaved with changes that grow, move, free and pack records: every read
// answers what was last written, before and after reopening.
TEST(CPSimpleDBFile, ReadsAfterABulkAddSeeEveryLaterChange) {
    SimpleDB db;
    db.Create();
    std::map<uint32_t, std::vector<uint8_t>> model;
    {
        CPSimpleDBFastAdd add(*db.session);
        for (int i = 0; i < 6000; ++i) {
            const std::vector<uint8_t> bytes = SimpleDB::Bytes(uint32_t(40 + (i % 7) * 40), uint8_t(i));
            CPSimpleDBDataInfo info(i % 2 ? kTypeA : kTypeB, kCPSimpleDBBinaryFormat, 0);
            uint32_t refnum = 0;
            add.AddData(&info, CPMacIntelEncoding(), bytes.data(), uint32_t(bytes.size()), &refnum);
            model[info.dataID] = bytes;
        }
    }
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        size_t wrong = 0;
        for (const auto& [id, bytes] : model) wrong += db.Read(id) != bytes;
        EXPECT_EQ(wrong, 0u);
        EXPECT_EQ(db.Ids().size(), model.size());
    };
    check("after the bulk add");
    // Changes spread over the file, each after a read that cached its neighbourhood.
    const std::vector<uint32_t> ids = [&] {
        std::vector<uint32_t> all;
        for (const auto& entry : model) all.push_back(entry.first);
        return all;
    }();
    for (size_t i = 0; i < ids.size(); i += 150) {
        const uint32_t id = ids[i];
        uint32_t refnum = 0;
        CPSimpleDBDataInfo info;
        ASSERT_TRUE(db.session->GetDataRefnum(id, &info, &refnum));
        ASSERT_EQ(db.Read(ids[std::min(i + 1, ids.size() - 1)]), model[ids[std::min(i + 1, ids.size() - 1)]]);
        if (i % 300 == 0) {
            model[id] = SimpleDB::Bytes(700, uint8_t(i + 3));
            db.session->ModifyData(refnum, &info, CPMacIntelEncoding(), model[id].data(), 700, &refnum);
        } else {
            db.session->DeleteData(refnum, info);
            model.erase(id);
        }
    }
    check("after the changes");
    db.file->Compact(*db.session);
    check("after packing");
    db.Close();
    db.Open();
    check("reopened");
}

} // namespace

// The index keeps each record's descriptor once read or written: what a walk and a lookup
// give is what the record's header in the file says, in either byte order, after adds,
// changes, moves and deletions, on a saved index and on one built by walking the file.
TEST(CPSimpleDBFile, TheDescriptorsKeptAreThoseTheFileHolds) {
    SimpleDB db;
    db.Create();
    const auto sameAsTheFile = [&db](const char* when) {
        SCOPED_TRACE(when);
        size_t walked = 0;
        CPSimpleDBDataIterator it(*db.session, 0);
        CPSimpleDBDataInfo kept;
        uint32_t refnum = 0;
        while (it.Next(&kept, &refnum)) {
            ++walked;
            CPSimpleDBDataInfo stored;
            db.file->GetDataInfos(*db.session, refnum, &stored, nullptr);
            EXPECT_EQ(std::memcmp(&kept, &stored, sizeof kept), 0) << "record " << kept.dataID;
            CPSimpleDBDataInfo found;
            uint32_t at = 0;
            ASSERT_TRUE(db.session->GetDataRefnum(kept.dataID, &found, &at));
            EXPECT_EQ(at, refnum);
            EXPECT_EQ(std::memcmp(&found, &stored, sizeof found), 0) << "record " << kept.dataID;
        }
        EXPECT_EQ(walked, db.session->GetNbOfData());
    };
    std::vector<CPSimpleDBDataInfo> added;
    for (int n = 0; n < 12; ++n)
        added.push_back(db.Add(n % 2 ? kTypeA : kTypeB, 40 + n * 30, uint8_t(n), nullptr,
                               n % 3 ? CPDataEncoding(CPMacIntelEncoding()) : CPDataEncoding(CPMacPowerPCEncoding())));
    sameAsTheFile("added");
    for (int n : {1, 4, 9}) {
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        ASSERT_TRUE(db.session->GetDataRefnum(added[size_t(n)].dataID, &info, &refnum));
        const std::vector<uint8_t> bytes = SimpleDB::Bytes(900, 7);
        db.session->ModifyData(refnum, &info, n == 4 ? CPDataEncoding(CPMacPowerPCEncoding()) : CPDataEncoding(CPMacIntelEncoding()),
                               bytes.data(),
                               900, &refnum);
    }
    for (int n : {0, 6}) {
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        ASSERT_TRUE(db.session->GetDataRefnum(added[size_t(n)].dataID, &info, &refnum));
        db.session->DeleteData(refnum, info);
    }
    sameAsTheFile("changed and deleted");
    db.file->Compact(*db.session);
    sameAsTheFile("compacted");
    db.Open();
    sameAsTheFile("reopened with the saved index");
    db.file->BuildIndex();
    sameAsTheFile("index built by walking the file");
}

// Records removed from the index in numbers (fewer than half of them, then more): lookups,
// walks by type, counts and the nth record skip them; an id given again takes its place;
// the saved index lists the records left.
TEST(CPSimpleDBFile, RemovedIndexEntriesAreNeverAnswered) {
    SimpleDB db;
    db.Create();
    std::map<uint32_t, uint32_t> types; // id -> type
    {
        CPSimpleDBFastAdd add(*db.session);
        for (int n = 0; n < 300; ++n) {
            const uint32_t type = n % 3 ? kTypeA : kTypeB;
            CPSimpleDBDataInfo info(type, kCPSimpleDBBinaryFormat, 0);
            const std::vector<uint8_t> bytes = SimpleDB::Bytes(20, uint8_t(n));
            uint32_t refnum = 0;
            add.AddData(&info, CPMacIntelEncoding(), bytes.data(), 20, &refnum);
            types[info.dataID] = type;
        }
    }
    const auto expectLeft = [&](const char* when) {
        SCOPED_TRACE(when);
        std::vector<uint32_t> all, onlyB;
        for (const auto& [id, type] : types) {
            all.push_back(id);
            if (type == kTypeB) onlyB.push_back(id);
        }
        EXPECT_EQ(db.session->GetNbOfData(), uint32_t(all.size()));
        EXPECT_EQ(db.Ids(), all);
        EXPECT_EQ(db.Ids(kTypeB), onlyB);
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        ASSERT_FALSE(onlyB.empty());
        ASSERT_TRUE(db.file->GetNthData(*db.session, uint32_t(onlyB.size()), kTypeB, &info, &refnum));
        EXPECT_EQ(info.dataID, onlyB.back());
        EXPECT_FALSE(db.file->GetNthData(*db.session, uint32_t(onlyB.size() + 1), kTypeB, &info, &refnum));
    };
    std::vector<uint32_t> removed;
    const auto remove = [&](size_t count) {
        for (size_t n = 0; n < count; ++n) {
            // Every other record from the middle, so that live entries sit between removed ones.
            auto it = std::next(types.begin(), long(types.size() / 2 - std::min(types.size() / 2, n)));
            CPSimpleDBDataInfo info;
            uint32_t refnum = 0;
            ASSERT_TRUE(db.session->GetDataRefnum(it->first, &info, &refnum));
            db.session->DeleteData(refnum, info);
            EXPECT_FALSE(db.file->IDExists(*db.session, it->first));
            EXPECT_FALSE(db.session->GetDataRefnum(it->first, &info, &refnum));
            removed.push_back(it->first);
            types.erase(it);
        }
    };
    remove(60);
    expectLeft("fewer than half removed");
    // An id removed, given again.
    const uint32_t again = removed[7];
    {
        CPSimpleDBDataInfo info(kTypeB, kCPSimpleDBBinaryFormat, 0);
        const std::vector<uint8_t> bytes = SimpleDB::Bytes(30, 7);
        uint32_t refnum = 0;
        db.session->AddData(&info, CPMacIntelEncoding(), bytes.data(), 30, &refnum, again);
        types[again] = kTypeB;
    }
    EXPECT_EQ(db.Read(again), SimpleDB::Bytes(30, 7));
    remove(150);
    expectLeft("more than half removed");
    db.Close();
    db.Open();
    EXPECT_EQ(db.file->GetHeaderAsFound().indexEventID, db.file->GetHeaderAsFound().eventID);
    expectLeft("reopened with the saved index");
}
