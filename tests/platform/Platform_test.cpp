#include "platform/Clock.h"
#include "platform/International.h"
#include "platform/MacRoman.h"
#include "platform/MemoryHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

TEST(PlatformClock, FieldsAndSecondsAgree) {
    struct Case {
        PlatformDateTime fields;
        uint32_t seconds;
        int16_t dayOfWeek;
    } cases[] = {
        {{1904, 1, 1, 0, 0, 0, 0}, 0, 6},                          // a Friday
        {{1970, 1, 1, 0, 0, 0, 0}, kSecondsFrom1904To1970, 5},     // a Thursday
        {{2005, 2, 5, 12, 30, 15, 0}, 3190451415u, 7},             // a Saturday
        {{2040, 2, 6, 6, 28, 15, 0}, 0xFFFFFFFFu, 2},              // the last second a date holds
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlatformDateToSeconds(c.fields), c.seconds);
        PlatformDateTime back{};
        PlatformSecondsToDate(c.seconds, back);
        EXPECT_EQ(back.year, c.fields.year);
        EXPECT_EQ(back.month, c.fields.month);
        EXPECT_EQ(back.day, c.fields.day);
        EXPECT_EQ(back.hour, c.fields.hour);
        EXPECT_EQ(back.second, c.fields.second);
        EXPECT_EQ(back.dayOfWeek, c.dayOfWeek);
    }
}

TEST(PlatformClock, OutOfRangeFieldsCarryOver) {
    auto at = [](int y, int m, int d) {
        return PlatformDateToSeconds(PlatformDateTime{int16_t(y), int16_t(m), int16_t(d), 0, 0, 0, 0});
    };
    EXPECT_EQ(at(2005, 1, 32), at(2005, 2, 1));
    EXPECT_EQ(at(2005, 13, 1), at(2006, 1, 1));
    EXPECT_EQ(at(2005, 0, 1), at(2004, 12, 1));
    EXPECT_EQ(at(2005, -11, 1), at(2004, 1, 1));
    EXPECT_EQ(at(2005, 3, 0), at(2005, 2, 28));
}

TEST(PlatformClock, TestClockIsFixed) {
    PlatformSetTestClock(1000u);
    EXPECT_EQ(PlatformNow(), 1000u);
    EXPECT_EQ(PlatformTickCount(), 60000u);
    PlatformSetTestClock(std::nullopt);
    EXPECT_GT(PlatformNow(), 3700000000u);  // after 2021
}

TEST(PlatformMacRoman, EveryByteRoundTripsThroughUTF8) {
    for (int c = 0; c < 256; ++c) {
        std::string one(1, char(c)), back;
        EXPECT_TRUE(PlatformUTF8ToMacRoman(PlatformMacRomanToUTF8(one), back)) << c;
        EXPECT_EQ(back, one) << c;
    }
    EXPECT_EQ(PlatformMacRomanToUTF8("\x8E\xDB"), "\xC3\xA9\xE2\x82\xAC");  // é €
    // All of them in one text: runs of ASCII between the others come across whole.
    std::string all, back;
    for (int c = 0; c < 256; ++c) all += char(c);
    EXPECT_TRUE(PlatformUTF8ToMacRoman(PlatformMacRomanToUTF8(all + all), back));
    EXPECT_EQ(back, all + all);
    std::string out;
    EXPECT_FALSE(PlatformUTF8ToMacRoman("ab\xC3", out));  // cut short after a run
    EXPECT_EQ(out, "ab?");
    EXPECT_FALSE(PlatformUTF8ToMacRoman("a\xE4\xB8\xAD" "b", out));  // a CJK character
    EXPECT_EQ(out, "a?b");
    EXPECT_FALSE(PlatformUTF8ToMacRoman("\xC0\xAF", out));  // overlong
    EXPECT_FALSE(PlatformUTF8ToMacRoman("\xE2\x82", out));  // cut short
}

TEST(PlatformIntl, FrenchByDefaultAndReplaceable) {
    PlatformResetIntl();
    const uint32_t date = 3190451415u;  // Saturday 5 February 2005, 12:30:15
    EXPECT_EQ(PlatformShortDateString(date), "05/02/2005");
    EXPECT_EQ(PlatformLongDateString(date), "samedi 5 f\x8Evrier 2005");
    EXPECT_EQ(PlatformTimeString(date), "12:30");
    auto us = PlatformIntl();
    us.dateOrder = 0;
    us.shortDateLeadingZeros = false;
    us.shortDateCentury = false;
    PlatformSetIntl(us);
    EXPECT_EQ(PlatformShortDateString(date), "2/5/05");
    PlatformResetIntl();
    EXPECT_EQ(PlatformIntl().decimalChar, ',');
}

TEST(PlatformHandles, GrownBytesAreZeroWhereverTheRoomComesFrom) {
    Handle h = PlatformNewHandle(3);
    std::memcpy(*h, "abc", 3);
    ASSERT_TRUE(PlatformSetHandleSize(h, 1000));
    (*h)[500] = 7;
    ASSERT_TRUE(PlatformSetHandleSize(h, 10));  // the room stays
    ASSERT_TRUE(PlatformSetHandleSize(h, 600)); // grown within it
    EXPECT_EQ((*h)[500], 0);
    (*h)[599] = 9;
    ASSERT_TRUE(PlatformSetHandleSize(h, 5000)); // grown beyond it: moved
    EXPECT_EQ(std::string(*h, 3), "abc");
    EXPECT_EQ((*h)[599], 9);
    EXPECT_EQ(std::count(*h + 600, *h + 5000, 0), 4400);
    PlatformDisposeHandle(h);
}

TEST(PlatformHandles, ResizeKeepsContentAndTableGivesIds) {
    Handle h = PlatformNewHandle(3);
    std::memcpy(*h, "abc", 3);
    ASSERT_TRUE(PlatformSetHandleSize(h, 1000));
    EXPECT_EQ(std::string(*h, 3), "abc");
    EXPECT_EQ((*h)[999], 0);
    EXPECT_FALSE(PlatformSetHandleSize(h, kPlatformMaxHandleSize + 1));
    EXPECT_EQ(PlatformMemError(), kMemFullErr);

    // Large blocks grow by reallocation: content kept, new bytes zero, even after the
    // block shrank and grows again.
    const size_t large = size_t(3) << 20;
    ASSERT_TRUE(PlatformSetHandleSize(h, large));
    std::memset(*h, 'x', large);
    ASSERT_TRUE(PlatformSetHandleSize(h, large / 2));
    ASSERT_TRUE(PlatformSetHandleSize(h, 4 * large));
    EXPECT_EQ(std::string(*h, 3), "xxx");
    EXPECT_EQ((*h)[large / 2 - 1], 'x');
    EXPECT_EQ(std::count(*h + large / 2, *h + 4 * large, 0), std::ptrdiff_t(4 * large - large / 2));
    // Past 32 MB the block takes pages of its own, then the system moves them: content
    // kept, and bytes it held before shrinking come back cleared each time.
    for (const size_t grown : {12 * large, 25 * large}) {
        const size_t before = PlatformGetHandleSize(h);
        (*h)[before - 1] = 'y';
        ASSERT_TRUE(PlatformSetHandleSize(h, before - large));
        ASSERT_TRUE(PlatformSetHandleSize(h, grown));
        EXPECT_EQ(std::string(*h, 3), "xxx");
        EXPECT_EQ((*h)[large / 2 - 1], 'x');
        EXPECT_EQ(std::count(*h + large / 2, *h + grown, 0), std::ptrdiff_t(grown - large / 2));
    }

    uint32_t id = CPHandleTable::Register(h);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(CPHandleTable::Register(h), id);
    EXPECT_EQ(CPHandleTable::Find(id), h);
    CPHandleTable::Unregister(id);
    EXPECT_EQ(CPHandleTable::Find(id), nullptr);
    EXPECT_EQ(CPHandleTable::Register(nullptr), 0u);
    PlatformDisposeHandle(h);
}
