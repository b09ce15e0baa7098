#include "account/VUVCompteIndex.h"
#include "core/CPDates.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"
#include "tests/support/CompteRecorder.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

uint32_t Day(int d) {
    return CPGetDate(uint16_t(d), 3, 2026);
}

struct CompteIndexTest : ::testing::Test {
    CompteIndexTest() { compte.Open(); }

    int32_t Add(uint32_t date) {
        Operation op;
        op.date = date;
        op.montant = 1;
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        return id;
    }
    // The ids walked from the date in [from, to].
    std::vector<int32_t> Walk(VUVCompteIndex& index, uint32_t start, uint32_t from, uint32_t to) {
        std::vector<int32_t> ids;
        Operation op;
        op.date = start;
        int32_t id = 0;
        short position = 0;
        for (bool more = index.GetFirstOperation(from, to, &op, &id, &position); more;
             more = index.GetNextOperation(from, to, &op, &id, &position)) {
            Operation stored;
            compte.GetOperation(id, &stored);
            EXPECT_EQ(uint32_t(op.date), uint32_t(stored.date)); // the operation is read too
            ids.push_back(id);
        }
        return ids;
    }

    FakeContainer container;
    MemoryCompte compte;
};

TEST_F(CompteIndexTest, FollowsTheAccountAndWalksARangeInDateThenIdOrder) {
    const int32_t late = Add(Day(20));
    VUVCompteIndex index(compte);
    index.Preload();
    const int32_t a = Add(Day(10));
    const int32_t b = Add(Day(10)); // same date: after a, its id is larger
    const int32_t early = Add(Day(5));
    EXPECT_EQ(Walk(index, Day(1), Day(1), Day(31)), (std::vector<int32_t>{early, a, b, late}));
    EXPECT_EQ(Walk(index, Day(6), Day(6), Day(15)), (std::vector<int32_t>{a, b}));

    // Moved, then deleted: the index follows the broadcasts.
    Operation op;
    compte.GetOperation(early, &op);
    op.date = Day(25);
    compte.ModifyOperation(early, op);
    compte.DeleteOperation(a);
    EXPECT_EQ(Walk(index, Day(1), Day(1), Day(31)), (std::vector<int32_t>{b, late, early}));
}

TEST_F(CompteIndexTest, RemovingWithAStaleDateLeavesTheItem) {
    const int32_t id = Add(Day(10));
    VUVCompteIndex index(compte);
    index.Preload();
    Operation op;
    compte.GetOperation(id, &op);
    op.date = Day(11);
    index.RemoveOperation(compte, id, op);
    EXPECT_EQ(index.GetCount(), 1u);
}

TEST_F(CompteIndexTest, TheWalkStopsAtTheLastItemAndOutsideTheRange) {
    Add(Day(10));
    const int32_t last = Add(Day(12));
    VUVCompteIndex index(compte);
    index.Preload();
    Operation op;
    op.date = Day(12);
    int32_t id = 0;
    short position = 0;
    ASSERT_TRUE(index.GetFirstOperation(Day(1), Day(31), &op, &id, &position));
    EXPECT_EQ(id, last);
    EXPECT_EQ(position, 2);
    id = -1;
    EXPECT_FALSE(index.GetNextOperation(Day(1), Day(31), &op, &id, &position));
    EXPECT_EQ(id, -1);
    EXPECT_EQ(position, 2);
    op.date = Day(13); // after every item
    EXPECT_FALSE(index.GetFirstOperation(Day(1), Day(31), &op, &id, &position));
    op.date = Day(1);
    EXPECT_FALSE(index.GetFirstOperation(Day(11), Day(31), &op, &id, &position));
}

TEST_F(CompteIndexTest, StreamsItsItemsAndRefusesANewerVersion) {
    Add(Day(10));
    Add(Day(3));
    VUVCompteIndex index(compte);
    index.Preload();
    CPHandleStream stream;
    index.PutTo(stream, CPMacPowerPCEncoding());
    EXPECT_EQ(stream.GetLength(), 4 + 8 + 2 * 12);

    VUVCompteIndex copy(compte);
    stream.SetMarker(0, kCPFromStart);
    copy.GetFrom(stream, CPMacPowerPCEncoding());
    EXPECT_EQ(Walk(copy, Day(1), Day(1), Day(31)), Walk(index, Day(1), Day(1), Day(31)));

    CPHandleStream newer;
    newer.WriteVersion(2, CPMacPowerPCEncoding());
    index.PutTo(newer, CPMacPowerPCEncoding());
    newer.SetMarker(0, kCPFromStart);
    VUVCompteIndex refused(compte);
    refused.Preload();
    EXPECT_EQ(ThrownCode([&] { refused.GetFrom(newer, CPMacPowerPCEncoding()); }),
              kThrownBareCode + kCPBadResourceSetVersion);
    EXPECT_EQ(refused.GetCount(), 2u);
}

TEST_F(CompteIndexTest, IgnoresOtherAccounts) {
    MemoryCompte other("Autre");
    other.Open();
    VUVCompteIndex index(compte);
    other.AddListener(&index, true);
    Operation op;
    int32_t id = 0;
    other.AddOperation(op, &id, false);
    EXPECT_EQ(index.GetCount(), 0u);
}

} // namespace
