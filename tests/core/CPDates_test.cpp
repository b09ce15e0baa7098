#include "core/CPDates.h"

#include "platform/Clock.h"
#include "platform/International.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

uint32_t At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    const PlatformDateTime f{
        int16_t(year), int16_t(month), int16_t(day), int16_t(hour), int16_t(minute), int16_t(second), 0};
    return PlatformDateToSeconds(f);
}

std::string Show(uint32_t date) {
    PlatformDateTime f;
    PlatformSecondsToDate(date, f);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
    return buf;
}

class CPDatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformResetIntl();
        PlatformSetTestClock(std::nullopt);
    }
    void TearDown() override {
        PlatformResetIntl();
        PlatformSetTestClock(std::nullopt);
    }

    static void Today(int year, int month, int day) {
        PlatformSetTestClock(At(year, month, day, 14, 30, 15));
    }

    static void UseShortDate(int order, bool leadingZeros, bool century, char sep = '/') {
        PlatformIntlSettings s = PlatformIntlSettings::French();
        s.dateOrder = order;
        s.shortDateLeadingZeros = leadingZeros;
        s.shortDateCentury = century;
        s.dateSep = sep;
        PlatformSetIntl(s);
    }
};

struct ReadCase {
    const char* text;
    uint32_t expected; // 1 for refused
};
constexpr uint32_t kRefused = 1;

void CheckReads(const ReadCase* cases, size_t count, bool previousMonth = false) {
    for (size_t i = 0; i < count; ++i) {
        const ReadCase& c = cases[i];
        uint32_t date = 12345;
        const bool ok = MacStringToDate(Pascal(c.text).b, date, previousMonth);
        if (c.expected == kRefused) {
            EXPECT_FALSE(ok) << "'" << c.text << "'";
            EXPECT_EQ(date, 12345u) << "'" << c.text << "'"; // left alone
        } else {
            EXPECT_TRUE(ok) << "'" << c.text << "'";
            EXPECT_EQ(Show(date), Show(c.expected)) << "'" << c.text << "'";
        }
    }
}

TEST_F(CPDatesTest, ReadsDayMonthYearTexts) {
    Today(2005, 1, 10);
    const ReadCase cases[] = {
        {"", 0},
        {"5/12", At(2004, 12, 5)}, // the window: December is last year's
        {"5/6", At(2005, 6, 5)},
        {"5", At(2005, 1, 5)},
        {"31/12/05", At(2005, 12, 31)},
        {"31.12.2005", At(2005, 12, 31)},
        {"31 12 2005", At(2005, 12, 31)},
        {"31-12-05", At(2005, 12, 31)},
        {"311205", At(2005, 12, 31)},
        {"  31/12/05  ", At(2005, 12, 31)},
        {"31/12/05 garbage", At(2005, 12, 31)},
        {"29/2/2004", At(2004, 2, 29)},
        {"31/2/2004", kRefused},
        {"31/4/2005", kRefused},
        {"29/2/2005", kRefused},
        {"32/1/05", kRefused},
        {"0/1/05", kRefused},
        {"1/13/05", kRefused},
        {"1/0/05", kRefused},
        {"1/1/0", At(2000, 1, 1)},
        {"1/1/49", kRefused}, // past the date type
        {"1/1/50", At(1950, 1, 1)},
        {"1/1/99", At(1999, 1, 1)},
        {"1/1/1905", At(1905, 1, 1)},
        {"1/1/1904", kRefused},
        {"1/1/205", kRefused},
        {"6/2/40", At(2040, 2, 6)}, // the last day the date type holds
        {"7/2/40", kRefused},
        {"1/1/41", kRefused},
        {"31/12/2040", kRefused},
        {"1/1/9999", kRefused},
    };
    CheckReads(cases, std::size(cases));
}

TEST_F(CPDatesTest, MissingFieldsComeFromToday) {
    Today(2005, 3, 15);
    const ReadCase march[] = {
        {"/12", At(2004, 12, 15)}, {"12/", At(2005, 3, 12)},  {"   ", At(2005, 3, 15)},
        {"//05", At(2005, 3, 15)}, {"1/10", At(2004, 10, 1)}, {"1/9", At(2005, 9, 1)},
        {"1/1", At(2005, 1, 1)},
    };
    CheckReads(march, std::size(march));

    Today(2005, 12, 20);
    const ReadCase december[] = {
        {"1/1", At(2006, 1, 1)},
        {"1/6", At(2006, 6, 1)},
        {"1/7", At(2005, 7, 1)},
    };
    CheckReads(december, std::size(december));
}

TEST_F(CPDatesTest, PreviousMonthMovesTheReference) {
    Today(2005, 1, 10);
    const ReadCase cases[] = {
        {"5", At(2004, 12, 5)},
        {"5/6", At(2005, 6, 5)}, // June is ahead of the December reference
        {"5/7", At(2004, 7, 5)},
        {"", 0},
    };
    CheckReads(cases, std::size(cases), true);
}

TEST_F(CPDatesTest, ReadsTextsInEachSystemOrder) {
    Today(2005, 1, 10);
    const struct {
        int order;
        const char* text;
        uint32_t expected;
    } cases[] = {
        {0, "12/5/05", At(2005, 12, 5)},
        {0, "2/29/04", At(2004, 2, 29)},
        {0, "29/2/04", kRefused},
        {0, "12", At(2004, 12, 10)}, // the window again, with the month typed first
        {2, "05/12/31", At(2005, 12, 31)},
        {2, "2005/12/31", At(2005, 12, 31)}, // a year typed with its century
        {2, "2005-1-2", At(2005, 1, 2)},
        {2, "2005", At(2005, 1, 10)},
        {2, "1904/12/31", kRefused},
        {2, "051231", At(2005, 12, 31)}, // six digits together: two by two
        {5, "2005/31/12", At(2005, 12, 31)},
        {2, "/12/31", At(2004, 12, 31)}, // year decided once the month is read
        {2, "/6/1", At(2005, 6, 1)},
        {3, "12/05/31", At(2005, 12, 31)},
        {3, "12//31", At(2004, 12, 31)},
        {4, "31/05/12", At(2005, 12, 31)},
        {4, "31//12", At(2004, 12, 31)},
        {5, "05/31/12", At(2005, 12, 31)},
        {5, "/31/12", At(2004, 12, 31)},
    };
    for (const auto& c : cases) {
        UseShortDate(c.order, true, true);
        const ReadCase one{c.text, c.expected};
        CheckReads(&one, 1);
    }
}

TEST_F(CPDatesTest, ReadsNumbersFromTheStartOfTheText) {
    const struct {
        const char* text;
        int16_t maxDigits;
        int16_t number;
        const char* rest;
    } cases[] = {
        {"31/12/05", 2, 31, "12/05"}, {"311205", 2, 31, "1205"}, {"123", 2, 12, "3"},
        {"12ab", 2, 12, "b"},         {"/12", 2, -1, "12"},      {"", 2, -1, ""},
        {"2005/", 4, 2005, ""},       {"5", 4, 5, ""},           {"1 2", 2, 1, "2"},
    };
    for (const auto& c : cases) {
        Pascal text(c.text);
        EXPECT_EQ(StringToDateNumber(text.b, c.maxDigits), c.number) << c.text;
        EXPECT_EQ(Text(text.b), c.rest) << c.text;
    }
}

TEST_F(CPDatesTest, StoresFieldsInTheSystemOrder) {
    const PlatformDateTime reference{2005, 3, 15, 0, 0, 0, 0};
    PlatformDateTime fields{};
    int16_t state = 0;
    EXPECT_TRUE(StringToDateSetValue(fields, state, 31, reference));
    EXPECT_EQ(state, 1);
    EXPECT_TRUE(StringToDateSetValue(fields, state, -1, reference));
    EXPECT_EQ(state, 2);
    EXPECT_EQ(fields.month, 3);
    EXPECT_TRUE(StringToDateSetValue(fields, state, 7, reference));
    EXPECT_EQ(fields.year, 2007);
    EXPECT_TRUE(StringToDateSetValue(fields, state, 8, reference)); // no follower: the year again
    EXPECT_EQ(state, 3);
    EXPECT_EQ(fields.year, 2008);
    EXPECT_EQ(fields.day, 31);

    state = 0;
    EXPECT_FALSE(StringToDateSetValue(fields, state, 32, reference));
    EXPECT_FALSE(StringToDateSetValue(fields, state, 0, reference));
    state = 1;
    EXPECT_FALSE(StringToDateSetValue(fields, state, 13, reference));
}

TEST_F(CPDatesTest, ValidDates) {
    const struct {
        int16_t year, month, day;
        bool valid;
    } cases[] = {
        {2004, 2, 29, true}, {2005, 2, 29, false},  {2005, 4, 31, false}, {2005, 12, 31, true},
        {1905, 1, 1, true},  {1904, 12, 31, false}, {2040, 2, 6, true},   {2040, 2, 7, false},
        {2041, 1, 1, false}, {2176, 3, 10, false},  {2005, 0, 1, false},  {2005, 13, 1, false},
        {2005, 1, 0, false}, {2005, 1, 32, false},
    };
    for (const auto& c : cases) {
        const PlatformDateTime f{c.year, c.month, c.day, 0, 0, 0, 0};
        EXPECT_EQ(IsAValidDate(f), c.valid) << c.year << "-" << c.month << "-" << c.day;
    }

    const struct {
        const char* text;
        bool valid;
    } texts[] = {{"12/05/2005", true}, {"12 05", true},       {"12/05/2005x", true},
                 {"", true},           {"12-05-2005", false}, {"a1", false}};
    for (const auto& t : texts)
        EXPECT_EQ(CPIsValidDateStr(Pascal(t.text).b), t.valid) << t.text;
}

TEST_F(CPDatesTest, WritesPaddedShortDates) {
    const struct {
        int order;
        bool zeros, century;
        char sep;
        uint32_t date;
        const char* expected;
    } cases[] = {
        {1, true, true, '/', At(2005, 2, 5), "05/02/05"},
        {1, false, true, '/', At(2005, 2, 5), "05/02/05"},  // 5/2/2005
        {1, false, false, '/', At(2005, 2, 5), "05/02/05"}, // 5/2/5
        {1, true, false, '/', At(2005, 2, 5), "05/02/05"},
        {1, false, true, '/', At(2005, 2, 15), "15/02/05"},
        {1, false, true, '/', At(2005, 12, 25), "25/12/05"},
        {0, false, true, '/', At(2005, 12, 25), "12/25/05"},
        {0, false, true, '/', At(2005, 1, 5), "01/05/05"},
        {2, false, true, '/', At(2005, 2, 5), "2005/02/05"}, // 2005/2/5
        {2, false, true, '/', At(2005, 1, 15), "2005/01/15"},
        {2, false, true, '/', At(2005, 12, 5), "2005/12/05"},
        {2, true, true, '/', At(2005, 2, 5), "2005/02/05"},
        {2, false, false, '/', At(2005, 2, 5), "05/02/05"},
        {1, false, true, '.', At(2005, 2, 5), "5.2.2005"}, // only '/' texts are padded
        {1, true, true, '/', 0, ""},
    };
    for (const auto& c : cases) {
        UseShortDate(c.order, c.zeros, c.century, c.sep);
        unsigned char out[256];
        EXPECT_EQ(Text(MacDateToString(c.date, out)), c.expected) << Show(c.date) << " order " << c.order;
    }

    // The French default reads back what it writes.
    PlatformResetIntl();
    Today(2005, 6, 1);
    for (uint32_t date : {At(2005, 2, 5), At(1999, 12, 31), At(2040, 2, 6)}) {
        unsigned char out[256];
        uint32_t back = 0;
        ASSERT_TRUE(MacStringToDate(MacDateToString(date, out), back, false)) << Show(date);
        EXPECT_EQ(back, date);
    }
}

TEST_F(CPDatesTest, SystemDateAndTimeTexts) {
    const uint32_t date = At(2005, 2, 5, 14, 5, 33);
    unsigned char out[256];
    EXPECT_EQ(Text(CPDateToShortString(date, out)), "05/02/2005");
    EXPECT_EQ(Text(CPDateToLongString(date, out)), "samedi 5 f\x8Evrier 2005");
    EXPECT_EQ(Text(CPDateToAbbrevString(date, out)), "sam. 5 f\x8Evr. 2005");
    EXPECT_EQ(Text(CPTimeToString(date, out)), "14:05");
}

TEST_F(CPDatesTest, BuildsDatesWithCarry) {
    const struct {
        uint16_t day, month, year;
        uint32_t expected;
    } cases[] = {
        {31, 2, 5, At(2005, 3, 3)},     {1, 0, 10, At(2009, 12, 1)},   {1, 24, 2005, At(2006, 12, 1)},
        {1, 25, 2005, At(2007, 1, 1)},  {1, 13, 2005, At(2006, 1, 1)}, {0, 3, 2004, At(2004, 2, 29)},
        {15, 6, 2005, At(2005, 6, 15)}, {1, 1, 50, At(1950, 1, 1)},    {1, 1, 99, At(1999, 1, 1)},
        {1, 1, 0, At(2000, 1, 1)},      {1, 1, 1999, At(1999, 1, 1)},  {6, 2, 40, At(2040, 2, 6)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Show(CPGetDate(c.day, c.month, c.year)), Show(c.expected))
            << c.day << "/" << c.month << "/" << c.year;
}

TEST_F(CPDatesTest, ReadsFieldsOfDatesAndOfToday) {
    const uint32_t saturday = At(2005, 2, 5, 23, 59, 59);
    EXPECT_EQ(CPGetYear(saturday), 2005);
    EXPECT_EQ(CPGetMonth(saturday), 2);
    EXPECT_EQ(CPGetDayOfMonth(saturday), 5);
    EXPECT_EQ(CPGetDayOfWeek(saturday), 6);
    EXPECT_EQ(CPGetDayOfWeek(At(2005, 2, 6)), 7); // Sunday
    EXPECT_EQ(CPGetDayOfWeek(At(2005, 2, 7)), 1); // Monday

    Today(2005, 2, 6);
    EXPECT_EQ(CPGetDate(), At(2005, 2, 6, 14, 30, 15));
    EXPECT_EQ(CPGetCurrentYear(), 2005);
    EXPECT_EQ(CPGetCurrentMonth(), 2);
    EXPECT_EQ(CPGetCurrentDayOfMonth(), 6);
    EXPECT_EQ(CPGetCurrentDayOfWeek(), 7);
}

TEST_F(CPDatesTest, SettingFieldsKeepsTheTimeAndClampsTheDay) {
    const struct {
        uint32_t got, expected;
    } cases[] = {
        {CPSetYear(At(2004, 2, 29, 14, 30), 2005), At(2005, 3, 1, 14, 30)}, // no clamping
        {CPSetYear(At(2004, 6, 15, 8), 1999), At(1999, 6, 15, 8)},
        {CPSetMonth(At(2004, 3, 31, 9, 15), 2), At(2004, 2, 29, 9, 15)},
        {CPSetMonth(At(2005, 1, 31), 2), At(2005, 2, 28)},
        {CPSetMonth(At(2005, 3, 31), 4), At(2005, 4, 30)},
        {CPSetMonth(At(2005, 3, 15), 4), At(2005, 4, 15)},
        {CPSetMonth(At(2005, 1, 15), 13), At(2006, 1, 15)},
        {CPSetMonth(At(2005, 12, 31), 14), At(2006, 2, 28)},
        {CPSetDayOfMonth(At(2005, 4, 15, 10), 31), At(2005, 4, 30, 10)},
        {CPSetDayOfMonth(At(2004, 2, 10), 31), At(2004, 2, 29)},
        {CPSetDayOfMonth(At(2004, 2, 10), 15), At(2004, 2, 15)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Show(c.got), Show(c.expected));
}

TEST_F(CPDatesTest, ComparesByCalendarDay) {
    EXPECT_EQ(CPCompareDates(At(2005, 3, 1, 23), At(2005, 3, 1, 1)), 0);
    EXPECT_EQ(CPCompareDates(At(2005, 3, 1), At(2004, 12, 31)), 1);
    EXPECT_EQ(CPCompareDates(At(2005, 3, 1), At(2005, 5, 31)), -2);
    EXPECT_EQ(CPCompareDates(At(2005, 3, 10), At(2005, 3, 1)), 9);
    EXPECT_TRUE(CPAreSameDates(At(2005, 3, 1, 23, 59, 59), At(2005, 3, 1)));
    EXPECT_FALSE(CPAreSameDates(At(2005, 3, 2), At(2005, 3, 1, 23, 59, 59)));
}

TEST_F(CPDatesTest, NamesAndSmallHelpers) {
    unsigned char out[256];
    EXPECT_EQ(Text(CPGetDayName(1, out)), "lundi");
    EXPECT_EQ(Text(CPGetDayName(6, out)), "samedi");
    EXPECT_EQ(Text(CPGetDayName(7, out)), "dimanche");
    EXPECT_EQ(Text(CPGetDayName(8, out)), "");
    EXPECT_EQ(Text(CPGetMonthName(2, out)), "F\x8Evrier");
    EXPECT_EQ(Text(CPGetMonthName(12, out)), "D\x8E"
                                             "cembre");
    EXPECT_EQ(Text(CPGetMonthName(0, out)), "");

    PlatformIntlSettings s = PlatformIntlSettings::French();
    s.monthNames[0] = "\x8Et\x8E"; // accented: left as it is
    s.monthNames[1] = "Mois beaucoup trop long";
    PlatformSetIntl(s);
    EXPECT_EQ(Text(CPGetMonthName(1, out)), "\x8Et\x8E");
    EXPECT_EQ(Text(CPGetMonthName(2, out)), "Mois beaucoup t"); // 15 characters at most

    EXPECT_EQ(Text(CPGetShortYear(2005, out)), "05");
    EXPECT_EQ(Text(CPGetShortYear(1999, out)), "99");
    EXPECT_EQ(Text(CPGetShortYear(2000, out)), "00");
    EXPECT_EQ(Text(CPGetShortYear(7, out)), "07");

    const unsigned char set[] = {'/', '-', '.'};
    EXPECT_TRUE(CPCharInSet('.', set, 3));
    EXPECT_FALSE(CPCharInSet('.', set, 2));
    EXPECT_FALSE(CPCharInSet('x', set, 3));
}

} // namespace
