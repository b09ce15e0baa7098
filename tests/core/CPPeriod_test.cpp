#include "core/CPPeriod.h"

#include "core/CPDates.h"
#include "core/CPHandle.h"
#include "core/CPStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Contents(Handle h) {
    size_t n = CPGetHandleSize(h);
    return n ? Bytes(*h, *h + n) : Bytes();
}

uint32_t Day(int d, int m, int y) {
    return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y));
}

TEST(CPPeriod, DaysAndMembership) {
    const uint32_t march1 = Day(1, 3, 2008), march31 = Day(31, 3, 2008);
    CPPeriod march(march1, march31);
    EXPECT_EQ(march.GetNbOfDays(), 30u);
    EXPECT_TRUE(march.IsInPeriod(march31));
    EXPECT_FALSE(march.IsInPeriod(march31 + 12 * 3600));
    EXPECT_TRUE(march.IsAfterPeriod(march31 + 12 * 3600));
    EXPECT_TRUE(march.IsBeforePeriod(march1 - 1));
    EXPECT_FALSE(march.IsBeforePeriod(march1));
    EXPECT_EQ(CPPeriod(march1, march1).GetNbOfDays(), 0u);

    EXPECT_TRUE(march == CPPeriod(march1, march31));
    EXPECT_TRUE(march != CPPeriod(march1, march31 + 1));
    // A month period compares by its dates too.
    EXPECT_TRUE(march == CPMonthPeriod(3, 2008, 3, 2008));

    PlatformSetTestClock(Day(15, 6, 2010) + 3600);
    CPPeriod now;
    EXPECT_EQ(now.GetBeginDate(), Day(15, 6, 2010) + 3600);
    EXPECT_EQ(now.GetEndDate(), now.GetBeginDate());
    CPMonthPeriod thisMonth;
    uint16_t m, y;
    thisMonth.GetEndMonthYear(m, y);
    EXPECT_EQ(m, 6);
    EXPECT_EQ(y, 2010);
    PlatformSetTestClock(std::nullopt);
}

TEST(CPMonthPeriod, MonthsAndTheirEnds) {
    CPMonthPeriod p(3, 2008, 3, 2008);
    EXPECT_EQ(p.GetBeginDate(), Day(1, 3, 2008));
    p.SetEndMonthYear(12, 2008);
    EXPECT_EQ(p.GetEndDate(), Day(31, 12, 2008));
    p.SetEndMonthYear(2, 2008);
    EXPECT_EQ(p.GetEndDate(), Day(29, 2, 2008));

    p.SetNbOfMonths(12);
    uint16_t m, y;
    p.GetEndMonthYear(m, y);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(y, 2009);
    EXPECT_EQ(p.GetNbOfMonths(), 12);
    p.SetNbOfMonths(1);
    EXPECT_EQ(p.GetEndDate(), Day(31, 3, 2008));
    EXPECT_EQ(p.GetNbOfMonths(), 1);

    // The begin month is both inside and "before"; the end month inside and "after".
    CPMonthPeriod q(3, 2008, 2, 2009);
    struct Case {
        uint16_t month, year;
        bool in, before, after;
    };
    const Case cases[] = {
        {3, 2008, true, true, false}, {2, 2008, false, true, false}, {12, 2008, true, false, false},
        {2, 2009, true, false, true}, {3, 2009, false, false, true}, {1, 2007, false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(q.IsInPeriod(c.month, c.year), c.in) << c.month << "/" << c.year;
        EXPECT_EQ(q.IsBeforePeriod(c.month, c.year), c.before) << c.month << "/" << c.year;
        EXPECT_EQ(q.IsAfterPeriod(c.month, c.year), c.after) << c.month << "/" << c.year;
    }

    // Dates set directly carry their months along, also from a plain period.
    CPMonthPeriod fromDates(CPPeriod(Day(14, 7, 2007), Day(2, 1, 2008)));
    fromDates.GetBeginMonthYear(m, y);
    EXPECT_EQ(m, 7);
    EXPECT_EQ(y, 2007);
    EXPECT_EQ(fromDates.GetNbOfMonths(), 7);
}

TEST(CPPeriod, StreamFormIsRebasedToTheEncoding) {
    // 2 January 1970 to 1 January 1971.
    const uint32_t begin = Day(2, 1, 1970), end = Day(1, 1, 1971);
    ASSERT_EQ(begin, 0x7C270200u);
    struct Case {
        const char* name;
        CPDataEncoding encoding;
        Bytes bytes;
        Bytes zeros;
    };
    const Case cases[] = {
        {"native", CPMacIntelEncoding(), {0x00, 0x02, 0x27, 0x7C, 0x00, 0xE4, 0x06, 0x7E}, Bytes(8, 0)},
        {"big-endian", CPMacPowerPCEncoding(), {0x7C, 0x27, 0x02, 0x00, 0x7E, 0x06, 0xE4, 0x00}, Bytes(8, 0)},
        {"windows", CPWindowsEncoding(), {0x80, 0x51, 0x01, 0x00, 0x80, 0x33, 0xE1, 0x01}, Bytes(8, 0)},
    };
    for (const Case& c : cases) {
        CPHandleStream stream;
        stream.WriteObject(CPPeriod(begin, end), c.encoding);
        stream.WriteObject(CPPeriod(0, 0), c.encoding); // no date stays no date
        Bytes expected = c.bytes;
        expected.insert(expected.end(), c.zeros.begin(), c.zeros.end());
        EXPECT_EQ(Contents(stream), expected) << c.name;

        stream.SetMarker(0, kCPFromStart);
        CPPeriod back(1, 1), none(1, 1);
        stream.ReadObject(back, c.encoding);
        stream.ReadObject(none, c.encoding);
        EXPECT_TRUE(back == CPPeriod(begin, end)) << c.name;
        EXPECT_TRUE(none == CPPeriod(0, 0)) << c.name;

        // A month period read back derives its months from the dates.
        stream.SetMarker(0, kCPFromStart);
        CPMonthPeriod months(1, 2000, 1, 2000);
        stream.ReadObject(months, c.encoding);
        uint16_t m, y;
        months.GetEndMonthYear(m, y);
        EXPECT_EQ(m, 1);
        EXPECT_EQ(y, 1971);
    }
}

} // namespace
