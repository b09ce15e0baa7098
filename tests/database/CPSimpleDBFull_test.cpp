// A disk that fills up under a change: the change is refused whole, or, once decided,
// finished when the file is opened again; never half of it.
#include "tests/database/SimpleDBFixture.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs step in a child whose files cannot grow past limit bytes (a full disk).
template <class Step> int InFullDisk(rlim_t limit, Step step) {
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        _exit(step());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(CPSimpleDBFull, AChangeThatCannotBeJournaledLeavesTheFileAsItWas) {
    SimpleDB db;
    db.Create();
    db.Add(kTypeA, 100, 1);
    db.Close();
    const int result = InFullDisk(1 << 20, [&] {
        db.Open();
        if (ThrownCode([&] { db.Add(kTypeA, 2 << 20, 2); }) != kDskFulErr) return 1;
        if (db.session->GetNbOfData() != 1) return 2;
        // The database goes on working.
        if (ThrownCode([&] { db.Add(kTypeA, 50, 3); }) != kNothingThrown) return 3;
        db.Close();
        return 0;
    });
    EXPECT_EQ(result, 0);
    db.Open();
    EXPECT_EQ(db.Ids(), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(db.Read(3), SimpleDB::Bytes(50, 3));
}

TEST(CPSimpleDBFull, ADecidedChangeCutShortIsFinishedByTheNextOpening) {
    SimpleDB db;
    db.Create();
    for (int i = 0; i < 20; ++i) db.Add(kTypeA, 2000, uint8_t(i));
    db.Close();
    const rlim_t size = rlim_t(db.folder.Read(db.name).size());
    const int result = InFullDisk(size + 4096, [&] {
        db.Open();
        // The journal (small) takes it; the file cannot grow enough.
        if (ThrownCode([&] { db.Add(kTypeA, 20000, 99); }) != kDskFulErr) return 1;
        const short code = ThrownCode([&] { db.Read(1); });
        if (code != kIoErr) return 10 + (code & 0x7F);
        db.Close();
        return 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(db.folder.Has("Compte.jnl"));
    ASSERT_EQ(ThrownCode([&] { db.Open(); }), kNothingThrown);
    EXPECT_TRUE(db.file->Recovered());
    const std::vector<uint32_t> ids = db.Ids();
    ASSERT_EQ(ids.size(), 21u);
    EXPECT_EQ(db.Read(ids.back()), SimpleDB::Bytes(20000, 99));
    EXPECT_EQ(db.Read(20), SimpleDB::Bytes(2000, 19));
}

// Megabytes appended in one change go straight to the file: a disk that fills under them
// refuses the change whole, and the file is cut back to what it held.
TEST(CPSimpleDBFull, AppendedBytesTheDiskCannotTakeLeaveTheFileAsItWas) {
    SimpleDB db;
    db.Create();
    db.Add(kTypeA, 100, 1);
    db.Close();
    const int result = InFullDisk(3 << 20, [&] {
        db.Open();
        const short code = ThrownCode([&] {
            CPSimpleDBFastAdd add(*db.session, kCPSimpleDBFastAddOneChange);
            for (int n = 0; n < 25000; ++n) {
                CPSimpleDBDataInfo info(kTypeB, kCPSimpleDBBinaryFormat, 0);
                const std::vector<uint8_t> bytes = SimpleDB::Bytes(200, uint8_t(n));
                uint32_t refnum = 0;
                add.AddData(&info, CPMacIntelEncoding(), bytes.data(), 200, &refnum);
            }
            add.Close();
        });
        if (code != kDskFulErr) return 1;
        if (db.session->GetNbOfData() != 1) return 2;
        if (db.folder.Read(db.name).size() > (1u << 20)) return 3;
        if (ThrownCode([&] { db.Add(kTypeA, 50, 3); }) != kNothingThrown) return 4;
        db.Close();
        return 0;
    });
    EXPECT_EQ(result, 0);
    db.Open();
    const std::vector<uint32_t> ids = db.Ids();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(db.Read(ids.back()), SimpleDB::Bytes(50, 3));
}

} // namespace
