#include "database/CPSimpleDBBlocsHandler.h"

#include "core/CPStream.h"
#include "database/CPSimpleDBProvider.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A block area in memory (base offset 0) and records added by size.
struct Area {
    CPHandleStream stream;
    CPSimpleDBBlocsHandler blocks{stream, 0};
    uint32_t nextID = 1;

    uint32_t Add(uint32_t size, uint32_t appendOnly = 0) {
        CPSimpleDBDataHeader header(CPFourCC("TEST"), kCPSimpleDBBinaryFormat);
        header.info.dataID = nextID++;
        header.info.creation = 1;
        const std::vector<uint8_t> data(size, uint8_t(header.info.dataID));
        uint32_t refnum = 0;
        blocks.AddData(&header, data.data(), size, &refnum, appendOnly);
        return refnum;
    }
    uint32_t Modify(uint32_t refnum, uint32_t size) {
        CPSimpleDBDataHeader header;
        blocks.ReadHeader(refnum, &header);
        const std::vector<uint8_t> data(size, 0x5A);
        uint32_t moved = 0;
        blocks.ModifyData(refnum, &header, data.data(), size, &moved);
        return moved;
    }
    // The tiling as text: "R3 F2 R1" for a 3-block record, a 2-block free run, a record.
    std::string Layout() {
        std::string out;
        uint32_t at = 0;
        if (!blocks.GetFirstRefnum(&at)) return out;
        CPSimpleDBDataHeader header;
        do {
            blocks.ReadHeader(at, &header);
            if (!out.empty()) out += ' ';
            out += (header.info.IsFree() ? "F" : "R") + std::to_string(CPSimpleDBBlocsHandler::GetDataBlocsNbr(header.size));
        } while (blocks.GetNextRefnum(header, &at));
        return out;
    }
};

TEST(CPSimpleDBBlocsHandler, BlockCounts) {
    const struct {
        uint32_t size, blocks, lastFree;
    } cases[] = {{0, 1, 84}, {84, 1, 128}, {85, 2, 127}, {212, 2, 128}, {213, 3, 127}};
    for (const auto& c : cases) {
        uint32_t lastFree = 0;
        EXPECT_EQ(CPSimpleDBBlocsHandler::GetDataBlocsNbr(c.size, &lastFree), c.blocks) << c.size;
        EXPECT_EQ(lastFree, c.lastFree) << c.size;
    }
}

TEST(CPSimpleDBBlocsHandler, EmptyAreaAndFirstRecords) {
    Area area;
    uint32_t refnum = 0, room = 0;
    CPSimpleDBDataInfo info;
    EXPECT_EQ(area.blocks.GetNbOfBlocs(), 0u);
    EXPECT_FALSE(area.blocks.GetFirstData(0, &info, &refnum));
    EXPECT_FALSE(area.blocks.FindFreeBlocs(1, &refnum, &room));
    EXPECT_EQ(area.blocks.GetNbOfData(), 0u);
    EXPECT_EQ(area.Add(84), 1u);
    EXPECT_EQ(area.Add(85), 2u);
    EXPECT_EQ(area.blocks.GetNbOfBlocs(), 3u);
    EXPECT_EQ(area.Layout(), "R1 R2");
}

// Each case builds records of the given sizes, deletes or modifies some, and checks the
// tiling left and the refnums answered.
TEST(CPSimpleDBBlocsHandler, ReleasingAndReusingRuns) {
    {
        SCOPED_TRACE("a one-block last record is cut off");
        Area a;
        a.Add(10), a.Add(10);
        EXPECT_EQ(a.blocks.MakeFreeBlocs(2), 0u);
        EXPECT_EQ(a.Layout(), "R1");
    }
    {
        SCOPED_TRACE("a three-block last record becomes a free run");
        Area a;
        a.Add(10), a.Add(300);
        EXPECT_EQ(a.blocks.MakeFreeBlocs(2), 3u);
        EXPECT_EQ(a.Layout(), "R1 F3");
    }
    {
        SCOPED_TRACE("a record before a free run at the end: the area ends at the record");
        Area a;
        a.Add(10), a.Add(10), a.Add(300);
        a.blocks.MakeFreeBlocs(3);
        EXPECT_EQ(a.blocks.MakeFreeBlocs(2), 0u);
        EXPECT_EQ(a.Layout(), "R1");
    }
    {
        SCOPED_TRACE("neighbours released one after the other merge");
        Area a;
        a.Add(10), a.Add(10), a.Add(200), a.Add(10);
        EXPECT_EQ(a.blocks.MakeFreeBlocs(3), 2u);
        EXPECT_EQ(a.Layout(), "R1 R1 F2 R1");
        EXPECT_EQ(a.blocks.MakeFreeBlocs(2), 3u);
        EXPECT_EQ(a.Layout(), "R1 F3 R1");
        EXPECT_EQ(a.blocks.GetMaxFreeBlocs(1), 4u) << "the record itself and the run after it";
        EXPECT_EQ(a.blocks.GetNbOfData(), 2u);
    }
    {
        SCOPED_TRACE("a free run of 5 takes a 2-block record and keeps 3 free");
        Area a;
        a.Add(10), a.Add(5 * 128 - 44), a.Add(10);
        a.blocks.MakeFreeBlocs(2);
        EXPECT_EQ(a.Add(100), 2u);
        EXPECT_EQ(a.Layout(), "R1 R2 F3 R1");
        EXPECT_EQ(a.Add(10, 1), 8u) << "append only skips the free run";
    }
    {
        SCOPED_TRACE("growing in place over the free block after");
        Area a;
        a.Add(10), a.Add(10), a.Add(10), a.Add(10), a.Add(10);
        a.blocks.MakeFreeBlocs(4);
        EXPECT_EQ(a.Modify(3, 100), 3u);
        EXPECT_EQ(a.Layout(), "R1 R1 R2 R1");
    }
    {
        SCOPED_TRACE("growing moves to the first run with room");
        Area a;
        for (int i = 0; i < 9; ++i) a.Add(10);
        a.Add(200), a.Add(10); // refnum 10 takes 2 blocks
        a.blocks.MakeFreeBlocs(10);
        EXPECT_EQ(a.Modify(3, 100), 10u);
        EXPECT_EQ(a.Layout(), "R1 R1 F1 R1 R1 R1 R1 R1 R1 R2 R1");
    }
    {
        SCOPED_TRACE("growing with no run anywhere appends");
        Area a;
        a.Add(10), a.Add(10), a.Add(10);
        EXPECT_EQ(a.Modify(2, 100), 4u);
        EXPECT_EQ(a.Layout(), "R1 F1 R1 R2");
    }
}

// The runs kept in memory answer as a walk of the headers does, whatever the changes.
TEST(CPSimpleDBBlocsHandler, RememberedRunsAnswerAsAWalk) {
    Area a;
    std::mt19937 random(7);
    std::vector<uint32_t> live;
    for (int step = 0; step < 400; ++step) {
        const int roll = int(random() % 10);
        if (roll < 5 || live.size() < 3) {
            a.Add(random() % 500);
        } else if (roll < 8) {
            const uint32_t refnum = live[random() % live.size()];
            a.Modify(refnum, random() % 500);
        } else {
            a.blocks.MakeFreeBlocs(live[random() % live.size()]);
        }
        live.clear();
        CPSimpleDBDataInfo info;
        uint32_t at = 0;
        for (bool more = a.blocks.GetFirstData(0, &info, &at); more; more = a.blocks.GetNextData(0, &info, &at))
            live.push_back(at);
        CPSimpleDBBlocsHandler walker(a.stream, 0);
        for (uint32_t count = 1; count <= 6; ++count) {
            uint32_t r1 = 0, r2 = 0, n1 = 0, n2 = 0;
            const bool f1 = a.blocks.FindFreeBlocs(count, &r1, &n1);
            const bool f2 = walker.FindFreeBlocs(count, &r2, &n2);
            ASSERT_EQ(f1, f2) << step << " " << count;
            if (f1) {
                ASSERT_EQ(r1, r2) << step;
                ASSERT_EQ(n1, n2) << step;
            }
        }
    }
}

TEST(CPSimpleDBBlocsHandler, Errors) {
    Area a;
    a.Add(5), a.Add(10);
    uint8_t bytes[16] = {};
    CPSimpleDBDataHeader header;
    CPSimpleDBDataInfo info;
    const struct {
        const char* name;
        short code;
        std::function<void()> call;
    } cases[] = {
        {"refnum 0", kCPSimpleDBRefnumErr, [&] { a.blocks.ReadBlocs(0, 1, &header, nullptr, nullptr, 0); }},
        {"beyond the area", kCPSimpleDBRefnumErr, [&] { a.blocks.ReadBlocs(3, 1, &header, nullptr, nullptr, 0); }},
        {"run beyond the area", kCPSimpleDBRefnumErr, [&] { a.blocks.WriteFreeBlocs(2, 2); }},
        {"too much for the blocks", kCPSimpleDBBlockCountErr, [&] { a.blocks.WriteBlocs(1, 1, &header, bytes, 85); }},
        {"more than the record holds", kCPSimpleDBTooMuchAskedErr, [&] { a.blocks.GetData(1, &info, nullptr, bytes, 10); }},
        {"id 0", kCPSimpleDBZeroIDErr, [&] {
             CPSimpleDBDataHeader h;
             uint32_t r;
             a.blocks.AddData(&h, bytes, 1, &r, 0);
         }},
        {"replay without room", kCPSimpleDBNoRoomErr, [&] {
             CPSimpleDBDataHeader h;
             h.info.dataID = 9;
             a.blocks.DataAdded(h, 1, bytes, 100);
         }},
    };
    for (const auto& c : cases) EXPECT_EQ(ThrownCode(c.call), c.code) << c.name;
    // Fewer bytes than stored are given without a checksum test.
    EXPECT_EQ(ThrownCode([&] { a.blocks.GetData(1, &info, nullptr, bytes, 3); }), kNothingThrown);
    EXPECT_EQ(bytes[0], 1);
}

TEST(CPSimpleDBBlocsHandler, DamageIsReported) {
    Area a;
    a.Add(20), a.Add(20);
    Handle h = a.stream;
    uint8_t data[20];
    CPSimpleDBDataInfo info;
    (*h)[44 + 3] ^= 0x10; // one bit of the first record's data
    EXPECT_EQ(ThrownCode([&] { a.blocks.GetData(1, &info, nullptr, data, 20); }), kCPSimpleDBCheckSumErr);
    EXPECT_EQ(ThrownCode([&] { a.blocks.GetData(2, &info, nullptr, data, 20); }), kNothingThrown);
    (*h)[128] ^= 0x01; // the second record's marker
    EXPECT_EQ(ThrownCode([&] { a.blocks.GetData(2, &info, nullptr, data, 20); }), kCPSimpleDBDataMarkerErr);
}

} // namespace
