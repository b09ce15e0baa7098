// What the record store does when a step of making a change durable fails, and the order
// of the calls that carry its journal and sidecar across renames.
#include "StoreFaults.h"
#include "StoreTestSupport.h"
#include "core/CPException.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

const CPMacPowerPCEncoding kPPC;

void Add(MacResourceStorage& s, short id, const std::string& data) {
    const unsigned char name[] = {1, 'n'};
    s.AddResource(kCATE, id, kPPC, name, data.data(), uint32_t(data.size()), nullptr);
}

TEST(StoreDurability, AFoldThatCannotRewriteTheJournalHeaderLosesNoLaterWrite) {
    TempFolder dir;
    OpenDocument doc(dir, "Compte");
    Add(doc.store, 1, "one");
    PlatformJournaledFork* fork = PlatformJournaledForkOf(doc.stream.GetResourcesFileRef());
    ASSERT_NE(fork, nullptr);
    StoreFaults::FailNextPwrite(32, 0); // the new header
    EXPECT_NE(fork->Checkpoint(), kNoErr);
    Add(doc.store, 2, "two");
    doc.store.SetResource(kCATE, 1, kPPC, "ONE", 3);
    // What a crash now would leave: every write that returned.
    const PlatformResourceFork durable = DurableFork(dir, "Compte");
    ASSERT_TRUE(durable.Find(kCATE, 1));
    EXPECT_EQ(durable.Find(kCATE, 1)->data, "ONE");
    EXPECT_TRUE(durable.Find(kCATE, 2));
}

TEST(StoreDurability, AWriteWhoseSyncFailsLeavesNothingThatLooksLikeALostChange) {
    TempFolder dir;
    OpenDocument doc(dir, "Compte");
    Add(doc.store, 1, "one");
    // A renaming and a change in one batch: two entries in one write, whose sync fails.
    StoreFaults::FailNextFdatasync();
    EXPECT_THROW(
        {
            MacResourceBatch batch(doc.store);
            doc.store.SetResourceName(kCATE, 1, (const unsigned char*)"\006nouveau");
            doc.store.SetResource(kCATE, 1, kPPC, "ONE", 3);
        },
        CPException);
    // A crash now: the journal ends after the first record, with no sound entry beyond.
    std::string bytes;
    int16_t err;
    bool damaged = true;
    ASSERT_TRUE(PlatformReplayForkJournal(SidecarForkBytes(dir, "Compte"),
                                          ReadRaw(PlatformForkJournalPath(doc.spec)), &bytes, &err, &damaged));
    EXPECT_FALSE(damaged);
    PlatformResourceFork durable;
    ASSERT_TRUE(PlatformResourceFork::Parse(bytes, durable, err));
    ASSERT_TRUE(durable.Find(kCATE, 1));
    EXPECT_EQ(durable.Find(kCATE, 1)->data, "one");
}

// Index of the first line at or after `from` equal to `line`, or -1.
int IndexOf(const std::vector<std::string>& trace, const std::string& line, size_t from = 0) {
    for (size_t i = from; i < trace.size(); ++i)
        if (trace[i] == line) return int(i);
    return -1;
}

TEST(StoreDurability, MovingAFileWithAnOpenForkSyncsTheFoldersAfterTheJournalMoves) {
    TempFolder dir;
    ASSERT_EQ(PlatformDirCreate(dir.Spec("Archives")), kNoErr);
    OpenDocument doc(dir, "Compte");
    Add(doc.store, 1, "one");
    const std::string folder = dir.path;
    struct Step {
        const char* what;
        std::function<int16_t()> run;
        std::string journal;             // where the journal arrives
        std::vector<std::string> synced; // folders synced after it arrived
    };
    const std::vector<Step> steps = {
        {"rename",
         [&] { return PlatformRename(dir.Spec("Compte"), (const unsigned char*)"\007Courant"); },
         dir.Path("._._Courant.journal"),
         {folder}},
        {"move",
         [&] { return PlatformCatMove(dir.Spec("Courant"), dir.Spec("Archives")); },
         dir.Path("Archives/._._Courant.journal"),
         {folder, dir.Path("Archives")}},
    };
    for (const Step& step : steps) {
        StoreFaults::StartTrace();
        ASSERT_EQ(step.run(), kNoErr) << step.what;
        const std::vector<std::string> trace = StoreFaults::StopTrace();
        const int moved = IndexOf(trace, "rename " + step.journal);
        ASSERT_GE(moved, 0) << step.what;
        for (const std::string& f : step.synced)
            EXPECT_GE(IndexOf(trace, "fsync " + f, size_t(moved)), 0) << step.what << " " << f;
    }
    // The open fork went along: its next write lands in the moved journal.
    Add(doc.store, 2, "two");
    PlatformAppleDouble sidecar;
    int16_t err;
    ASSERT_TRUE(PlatformAppleDouble::Parse(ReadRaw(dir.Path("Archives/._Courant")), sidecar, err));
    std::string bytes;
    ASSERT_TRUE(PlatformReplayForkJournal(sidecar.ResourceFork(),
                                          ReadRaw(dir.Path("Archives/._._Courant.journal")), &bytes, &err));
    PlatformResourceFork durable;
    ASSERT_TRUE(PlatformResourceFork::Parse(bytes, durable, err));
    EXPECT_TRUE(durable.Find(kCATE, 2));
}

TEST(StoreDurability, ExchangingAFileWhoseForkIsOpenKeepsEachForkWithItsContents) {
    TempFolder dir;
    OpenDocument a(dir, "A");
    Add(a.store, 1, "from A");
    {
        OpenDocument b(dir, "B");
        Add(b.store, 2, "from B");
    }
    const std::string folder = dir.path;
    StoreFaults::StartTrace();
    ASSERT_EQ(PlatformExchangeFiles(dir.Spec("A"), dir.Spec("B")), kNoErr);
    const std::vector<std::string> trace = StoreFaults::StopTrace();
    // Synced after the last of the exchanges.
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), "fsync " + folder);

    // A's contents are now at B, and the open fork writes there.
    Add(a.store, 3, "later");
    a.stream.CloseResources();
    const PlatformResourceFork atB = DurableFork(dir, "B"), atA = DurableFork(dir, "A");
    EXPECT_TRUE(atB.Find(kCATE, 1));
    EXPECT_TRUE(atB.Find(kCATE, 3));
    EXPECT_FALSE(atB.Find(kCATE, 2));
    EXPECT_TRUE(atA.Find(kCATE, 2));
    EXPECT_FALSE(atA.Find(kCATE, 1));
    EXPECT_FALSE(dir.Has("._._A.journal"));
    EXPECT_FALSE(dir.Has("._._B.journal"));
}

TEST(StoreDurability, ACopyOfAnOpenDocumentIsOnDiskWhenItReturns) {
    TempFolder dir;
    OpenDocument doc(dir, "Compte");
    Add(doc.store, 1, "one");
    StoreFaults::StartTrace();
    ASSERT_EQ(PlatformCopyFile(doc.spec, dir.spec, (const unsigned char*)"\005Copie"), kNoErr);
    const std::vector<std::string> trace = StoreFaults::StopTrace();
    const int data = IndexOf(trace, "fsync " + dir.Path("Copie"));
    const int sidecar = IndexOf(trace, "rename " + dir.Path("._Copie"));
    EXPECT_GE(data, 0);
    EXPECT_LT(data, sidecar);
    EXPECT_GE(IndexOf(trace, "fsync " + dir.path, size_t(std::max(sidecar, 0))), 0);
    EXPECT_TRUE(DurableFork(dir, "Copie").Find(kCATE, 1));
}

} // namespace
