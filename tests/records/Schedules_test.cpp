#include "records/Schedules.h"

#include "core/CPDates.h"
#include "platform/Clock.h"
#include "platform/System.h"
#include "records/OperationAuto.h"
#include "records/Titre.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

constexpr uint32_t kDay = 86400;

CPDate D(int y, int m, int d, int hour = 0, int minute = 0) {
    return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + uint32_t(hour * 3600 + minute * 60);
}

std::string Text(CPDate date) {
    PlatformDateTime f{};
    PlatformSecondsToDate(date, f);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
    return buf;
}

// Every test runs on a fixed clock and no modifier key held.
class ScheduleTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformSetTestClock(D(2010, 6, 15, 12, 0));
        PlatformSetModifierKeys(0);
    }
    void TearDown() override {
        PlatformSetTestClock(std::nullopt);
        PlatformSetModifierKeys(0);
    }
};

struct OffsetCase {
    CPDate date;
    int16_t count;
    TimeUnit unit;
    CPDate expected;
};

TEST_F(ScheduleTest, DateOffsetClampsMonthsQuartersAndYearsToTheMonthEnd) {
    const std::vector<OffsetCase> cases = {
        {D(2007, 1, 31), 1, kTimeMonths, D(2007, 2, 28)},
        {D(2008, 1, 31), 1, kTimeMonths, D(2008, 2, 29)},
        {D(2008, 3, 31), -1, kTimeMonths, D(2008, 2, 29)},
        {D(2007, 3, 31), -1, kTimeMonths, D(2007, 2, 28)},
        {D(2008, 1, 30), 3, kTimeMonths, D(2008, 4, 30)},
        {D(2008, 1, 15), 13, kTimeMonths, D(2009, 2, 15)},
        {D(2008, 1, 15), -13, kTimeMonths, D(2006, 12, 15)},
        {D(2008, 12, 31), -12, kTimeMonths, D(2007, 12, 31)},
        {D(2008, 12, 31), 0, kTimeMonths, D(2008, 12, 31)},
        {D(2008, 5, 31), 120, kTimeMonths, D(2018, 5, 31)},
        {D(2007, 11, 30), 1, kTimeQuarters, D(2008, 2, 29)},
        {D(2008, 11, 30), 1, kTimeQuarters, D(2009, 2, 28)},
        {D(2008, 3, 15), -2, kTimeQuarters, D(2007, 9, 15)},
        {D(2008, 8, 31), 4, kTimeQuarters, D(2009, 8, 31)},
        {D(2008, 6, 10), -3, kTimeYears, D(2005, 6, 10)},
        {D(2008, 2, 29), 1, kTimeYears, D(2009, 2, 28)},
        {D(2008, 2, 29), 4, kTimeYears, D(2012, 2, 29)},
        // The time of day is kept.
        {D(2008, 1, 31, 10, 30), 1, kTimeMonths, D(2008, 2, 29, 10, 30)},
        {D(2008, 1, 31, 10, 30), 1, kTimeYears, D(2009, 1, 31, 10, 30)},
        // Plain seconds, signed.
        {D(2008, 3, 1), -2, kTimeDays, D(2008, 3, 1) - 2 * kDay},
        {D(2008, 3, 1), 2, kTimeWeeks, D(2008, 3, 15)},
        {D(2008, 3, 1), 5, kTimeHours, D(2008, 3, 1, 5)},
        {D(2008, 3, 1), -90, kTimeMinutes, D(2008, 2, 29, 22, 30)},
        {D(2008, 3, 1), -1, kTimeSeconds, D(2008, 3, 1) - 1},
        {100, -1, kTimeDays, uint32_t(100 - kDay)}, // wraps as unsigned 32-bit
        // Unknown units change nothing.
        {D(2008, 3, 1), 5, 8, D(2008, 3, 1)},
        {D(2008, 3, 1), 5, 255, D(2008, 3, 1)},
    };
    for (const OffsetCase& c : cases) {
        EXPECT_EQ(Text(DateOffset(c.date, c.count, c.unit)), Text(c.expected))
            << Text(c.date) << " by " << c.count << " of unit " << int(c.unit);
    }
}

struct NextCase {
    const char* name;
    CPDate next;
    uint16_t nextDay;
    int16_t periode;
    TimeUnit unit;
    std::vector<CPDate> expected; // next after each call
    uint16_t dayAfter;
};

template <class R> void CheckSetNextDate(const NextCase& c) {
    R r;
    r.next = c.next;
    r.nextDay = c.nextDay;
    r.periode = c.periode;
    r.periodeUnit = c.unit;
    for (CPDate expected : c.expected) {
        CPDate returned;
        if constexpr (std::is_same_v<R, OperationAuto>)
            returned = r.SetNextDate();
        else
            returned = VUVSchedule::SetNextDate(r);
        EXPECT_EQ(Text(returned), Text(expected)) << c.name;
        EXPECT_EQ(returned, CPDate(r.next)) << c.name;
    }
    EXPECT_EQ(r.nextDay, c.dayAfter) << c.name;
}

TEST_F(ScheduleTest, SetNextDateReappliesTheDayOnlyForMonthsQuartersAndYears) {
    const std::vector<NextCase> cases = {
        {"monthly from the 31st",
         D(2008, 1, 31),
         0,
         1,
         kTimeMonths,
         {D(2008, 2, 29), D(2008, 3, 31), D(2008, 4, 30)},
         31},
        {"monthly, day kept on the 31st",
         D(2007, 4, 30),
         31,
         1,
         kTimeMonths,
         {D(2007, 5, 31), D(2007, 6, 30)},
         31},
        {"every two months",
         D(2007, 12, 31),
         0,
         2,
         kTimeMonths,
         {D(2008, 2, 29), D(2008, 4, 30), D(2008, 6, 30)},
         31},
        {"backwards", D(2008, 3, 31), 0, -1, kTimeMonths, {D(2008, 2, 29), D(2008, 1, 31)}, 31},
        {"quarterly from the 30th",
         D(2007, 11, 30),
         0,
         1,
         kTimeQuarters,
         {D(2008, 2, 29), D(2008, 5, 30), D(2008, 8, 30)},
         30},
        {"yearly from 29 February",
         D(2008, 2, 29),
         0,
         1,
         kTimeYears,
         {D(2009, 2, 28), D(2010, 2, 28), D(2011, 2, 28), D(2012, 2, 29)},
         29},
        {"every two weeks",
         D(2008, 1, 31),
         0,
         2,
         kTimeWeeks,
         {D(2008, 2, 14), D(2008, 2, 28), D(2008, 3, 13)},
         31},
        {"daily", D(2008, 1, 31), 0, 1, kTimeDays, {D(2008, 2, 1), D(2008, 2, 2)}, 31},
        {"hourly", D(2008, 1, 31, 23), 0, 1, kTimeHours, {D(2008, 2, 1), D(2008, 2, 1, 1)}, 31},
        {"every 30 minutes", D(2008, 1, 31), 0, 30, kTimeMinutes, {D(2008, 1, 31, 0, 30)}, 31},
        {"every 10 seconds", D(2008, 1, 31), 0, 10, kTimeSeconds, {D(2008, 1, 31) + 10}, 31},
        {"unknown unit", D(2008, 1, 31), 0, 1, 9, {D(2008, 1, 31)}, 31},
    };
    for (const NextCase& c : cases) {
        CheckSetNextDate<OperationAuto>(c);
        CheckSetNextDate<Simulation>(c);
    }
}

TEST_F(ScheduleTest, GetNextDateLooksAheadWithoutChangingTheRecord) {
    OperationAuto op;
    op.next = D(2008, 2, 29);
    op.nextDay = 31;
    EXPECT_EQ(Text(VUVSchedule::GetNextDate(op, 1, kTimeMonths)), Text(D(2008, 3, 31)));
    EXPECT_EQ(Text(VUVSchedule::GetNextDate(op, 2, kTimeQuarters)), Text(D(2008, 8, 31)));
    EXPECT_EQ(Text(VUVSchedule::GetNextDate(op, 2, kTimeWeeks)), Text(D(2008, 3, 14)));
    EXPECT_EQ(Text(VUVSchedule::GetNextDate(op, 0, kTimeMonths)), Text(D(2008, 2, 29)));
    EXPECT_EQ(CPDate(op.next), D(2008, 2, 29));
    EXPECT_EQ(op.nextDay, 31);

    // No day chosen yet: the day of next is used and not stored.
    Simulation simu;
    simu.next = D(2008, 1, 30);
    EXPECT_EQ(Text(VUVSchedule::GetNextDate(simu, 1, kTimeMonths)), Text(D(2008, 2, 29)));
    EXPECT_EQ(Text(VUVSchedule::GetNextDate(simu, 2, kTimeMonths)), Text(D(2008, 3, 30)));
    EXPECT_EQ(simu.nextDay, 0);
}

TEST_F(ScheduleTest, MonthFilterSetsAndClearsOneMonthEach) {
    OperationAuto op;
    for (uint16_t m = 1; m <= 12; ++m)
        EXPECT_TRUE(VUVSchedule::IsValidMonth(op, m)) << m;
    VUVSchedule::SetMonthFilter(op, 2, false);
    VUVSchedule::SetMonthFilter(op, 12, false);
    EXPECT_EQ(AutoMonthFilter(op.monthFilter), 0xFFFFF7FDu);
    for (uint16_t m = 1; m <= 12; ++m)
        EXPECT_EQ(VUVSchedule::IsValidMonth(op, m), m != 2 && m != 12) << m;
    for (uint16_t m = 1; m <= 12; ++m)
        EXPECT_EQ(op.IsValidMonth(m), m != 2 && m != 12) << m;
    VUVSchedule::SetMonthFilter(op, 2, true);
    EXPECT_EQ(AutoMonthFilter(op.monthFilter), 0xFFFFF7FFu);

    // Months outside 1-12 are never enabled and leave the filter alone.
    Simulation simu;
    simu.monthFilter = 0;
    VUVSchedule::SetMonthFilter(simu, 0, true);
    VUVSchedule::SetMonthFilter(simu, 13, true);
    EXPECT_EQ(AutoMonthFilter(simu.monthFilter), 0u);
    VUVSchedule::SetMonthFilter(simu, 1, true);
    EXPECT_EQ(AutoMonthFilter(simu.monthFilter), 1u);
    op.monthFilter = 0xFFFFFFFFu;
    EXPECT_FALSE(VUVSchedule::IsValidMonth(op, 0));
    EXPECT_FALSE(VUVSchedule::IsValidMonth(op, 13));
}

struct LimitCase {
    const char* name;
    bool hasDateLimit;
    CPDate dateLimit;
    bool hasNbrLimit;
    int16_t numberLimit;
    int16_t number;
    bool expected;
};

TEST_F(ScheduleTest, CanBeGeneratedHonoursDateAndCountLimits) {
    const CPDate next = D(2008, 5, 31, 9, 0);
    const std::vector<LimitCase> cases = {
        {"no limit", false, 0, false, 0, 500, true},
        {"limit equals next", true, next, false, 0, 0, true},
        {"limit one second before next", true, next - 1, false, 0, 0, false},
        {"limit earlier the same day", true, D(2008, 5, 31), false, 0, 0, false},
        {"unused date limit", false, next - 1, false, 0, 0, true},
        {"count below limit", false, 0, true, 3, 2, true},
        {"count reached", false, 0, true, 3, 3, false},
        {"count beyond", false, 0, true, 3, 7, false},
        {"zero allowed", false, 0, true, 0, 0, false},
        {"unused count limit", false, 0, false, 3, 3, true},
        {"date fine, count reached", true, next, true, 1, 1, false},
        {"date passed, count fine", true, next - 1, true, 5, 1, false},
    };
    for (const LimitCase& c : cases) {
        OperationAuto op;
        op.next = next;
        op.monthFilter = 0; // plays no part
        op.hasDateLimit = c.hasDateLimit;
        op.dateLimit = c.dateLimit;
        op.hasNbrLimit = c.hasNbrLimit;
        op.numberLimit = c.numberLimit;
        op.number = c.number;
        EXPECT_EQ(VUVSchedule::CanBeGenerated(op), c.expected) << c.name;
        EXPECT_EQ(op.CanBeGenerated(), c.expected) << c.name;
        Simulation simu;
        simu.next = next;
        simu.hasDateLimit = c.hasDateLimit;
        simu.dateLimit = c.dateLimit;
        simu.hasNbrLimit = c.hasNbrLimit;
        simu.numberLimit = c.numberLimit;
        simu.number = c.number;
        EXPECT_EQ(VUVSchedule::CanBeGenerated(simu), c.expected) << c.name;
    }
}

TEST_F(ScheduleTest, MonthDateToYearTakesTheWindowAroundTheDate) {
    for (uint16_t m = 1; m <= 12; ++m) {
        EXPECT_EQ(MonthDateToYear(m, D(2008, 3, 20)), m <= 9 ? 2008 : 2007) << m;
        EXPECT_EQ(MonthDateToYear(m, D(2008, 12, 1)), m <= 6 ? 2009 : 2008) << m;
        EXPECT_EQ(MonthDateToYear(m, D(2008, 6, 30)), 2008) << m;
        EXPECT_EQ(MonthDateToYear(m, D(2008, 7, 1)), m == 1 ? 2009 : 2008) << m;
    }
    EXPECT_EQ(MonthDateToYear(8, D(2008, 1, 10)), 2007);
    EXPECT_EQ(MonthDateToYear(7, D(2008, 1, 10)), 2008);
}

struct GroupCase {
    CPDate today;
    CPDate date;
    int16_t group;
};

TEST_F(ScheduleTest, GetDateGroupPlacesDatesAroundToday) {
    const CPDate today = D(2010, 6, 15, 12, 0);
    const std::vector<GroupCase> cases = {
        {today, 0, 0},
        {today, D(2007, 12, 31), 1},
        {today, D(1950, 1, 1), 1},
        {today, D(2009, 1, 1), 2},
        {today, D(2009, 12, 31, 23, 59), 2},
        {today, D(2010, 1, 1), 4},
        {today, D(2010, 4, 30), 4},
        {today, D(2010, 5, 1), 5},
        {today, D(2010, 5, 31), 5},
        {today, D(2010, 6, 1), 6},
        {today, D(2010, 6, 13, 23, 59), 6},
        {today, D(2010, 6, 14), 7},
        {today, D(2010, 6, 15), 8},
        {today, D(2010, 6, 15, 23, 59), 8},
        {today, D(2010, 6, 16), 9},
        {today, D(2010, 6, 17), 10},
        {today, D(2010, 6, 30), 10},
        {today, D(2010, 7, 1), 11},
        {today, D(2010, 8, 1), 12},
        {today, D(2010, 12, 31), 12},
        {today, D(2011, 1, 1), 13},
        {today, D(2012, 1, 1), 14},
        // Last month and yesterday are only looked for inside this year and month.
        {D(2010, 1, 1), D(2009, 12, 31), 2},
        {D(2010, 6, 1), D(2010, 5, 31), 5},
        {D(2010, 6, 30), D(2010, 7, 1), 11},
        {D(2010, 12, 31), D(2011, 1, 1), 13},
    };
    for (const GroupCase& c : cases) {
        PlatformSetTestClock(c.today);
        EXPECT_EQ(GetDateGroup(c.date), c.group) << Text(c.date) << " on " << Text(c.today);
    }

    // Group 3 is never produced.
    PlatformSetTestClock(today);
    for (CPDate date = D(2007, 1, 1); date < D(2014, 1, 1); date += 3 * kDay)
        ASSERT_NE(GetDateGroup(date), 3) << Text(date);
}

TEST_F(ScheduleTest, FarPastAndFarFutureAreGroupedByYear) {
    EXPECT_FALSE(IsTheSameDateGroup(D(2007, 5, 1), D(2006, 5, 1)));
    EXPECT_TRUE(IsTheSameDateGroup(D(2006, 1, 1), D(2006, 12, 31)));
    EXPECT_FALSE(IsTheSameDateGroup(D(2012, 3, 1), D(2013, 3, 1)));
    EXPECT_TRUE(IsTheSameDateGroup(D(2013, 3, 1), D(2013, 11, 1)));
    EXPECT_TRUE(IsTheSameDateGroup(D(2009, 1, 1), D(2009, 12, 1))); // last year
    EXPECT_TRUE(IsTheSameDateGroup(D(2010, 2, 1), D(2010, 3, 1)));  // earlier this year
    EXPECT_FALSE(IsTheSameDateGroup(D(2010, 6, 14), D(2010, 6, 15)));
    EXPECT_TRUE(IsTheSameDateGroup(0, 0));
}

struct MoveCase {
    const char* name;
    uint16_t modifiers;
    bool forward;
    int32_t months; // length before
    uint16_t beginMonth, beginYear;
    int32_t monthsAfter;
};

TEST_F(ScheduleTest, MonthPeriodsMoveWithTheModifierKeys) {
    const std::vector<MoveCase> cases = {
        {"next by its length", 0, true, 3, 4, 2008, 3},
        {"previous by its length", 0, false, 3, 10, 2007, 3},
        {"option: one month on", 0x0800, true, 3, 2, 2008, 3},
        {"option: one month back", 0x0800, false, 3, 12, 2007, 3},
        {"option wins over shift", 0x0A00, true, 3, 2, 2008, 3},
        {"shift: one month longer", 0x0200, true, 3, 1, 2008, 4},
        {"shift: one month shorter", 0x0200, false, 3, 1, 2008, 2},
        {"shift: never below one month", 0x0200, false, 1, 1, 2008, 1},
        {"other keys ignored", 0x0100, true, 12, 1, 2009, 12},
    };
    for (const MoveCase& c : cases) {
        CPMonthPeriod period(1, 2008, 1, 2008);
        period.SetNbOfMonths(c.months);
        PlatformSetModifierKeys(c.modifiers);
        if (c.forward)
            VUVMoveToNextPeriod(period);
        else
            VUVMoveToPreviousPeriod(period);
        uint16_t month = 0, year = 0;
        period.GetBeginMonthYear(month, year);
        EXPECT_EQ(month, c.beginMonth) << c.name;
        EXPECT_EQ(year, c.beginYear) << c.name;
        EXPECT_EQ(period.GetNbOfMonths(), c.monthsAfter) << c.name;
    }
}

Titre SplitTitre() {
    Titre titre;
    titre.nbOfSplits = 3;
    titre.splits[0] = TitreSplit{};
    titre.splits[0].date = D(2005, 1, 10);
    titre.splits[0].from = 1;
    titre.splits[0].to = 2;
    titre.splits[1].date = D(2006, 6, 1);
    titre.splits[1].from = 1;
    titre.splits[1].to = 3;
    titre.splits[2].date = D(2008, 3, 3);
    titre.splits[2].from = 10;
    titre.splits[2].to = 1;
    titre.splits[3].date = D(2007, 1, 1); // beyond nbOfSplits
    titre.splits[3].from = 100;
    titre.splits[3].to = 100;
    return titre;
}

TEST_F(ScheduleTest, SplitValuesSumTheSplitsOfAnInterval) {
    const Titre titre = SplitTitre();
    uint32_t from = 99, to = 99;
    // The begin day itself is excluded, the end day included, by calendar day.
    EXPECT_TRUE(VUVSchedule::GetSplitValues(titre, D(2005, 1, 10, 18), D(2006, 6, 1), from, to));
    EXPECT_EQ(from, 1u);
    EXPECT_EQ(to, 3u);
    EXPECT_TRUE(VUVSchedule::GetSplitValues(titre, D(2005, 1, 9), D(2008, 3, 3), from, to));
    EXPECT_EQ(from, 12u); // summed, not multiplied
    EXPECT_EQ(to, 6u);
    EXPECT_FALSE(VUVSchedule::GetSplitValues(titre, D(2006, 6, 1), D(2008, 3, 2), from, to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 0u);

    from = to = 99;
    EXPECT_TRUE(VUVSchedule::GetSplitValues(titre, D(2006, 6, 1, 8), from, to));
    EXPECT_EQ(from, 2u);
    EXPECT_EQ(to, 5u);
    EXPECT_FALSE(VUVSchedule::GetSplitValues(titre, D(2005, 1, 9), from, to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 0u);
}

TEST_F(ScheduleTest, SplitValuesNeverReadBeyondTheEightSplits) {
    Titre titre = SplitTitre();
    uint32_t from = 0, to = 0;
    titre.nbOfSplits = 30000; // a damaged record
    EXPECT_TRUE(VUVSchedule::GetSplitValues(titre, D(2020, 1, 1), from, to));
    EXPECT_EQ(from, 112u); // the zero-dated splits 4 to 7 count for nothing
    EXPECT_EQ(to, 106u);
    titre.nbOfSplits = -1;
    EXPECT_FALSE(VUVSchedule::GetSplitValues(titre, D(2020, 1, 1), from, to));
}

TEST_F(ScheduleTest, SplitsCompareByCalendarDay) {
    TitreSplit a, b;
    a.date = D(2005, 1, 10, 8);
    b.date = D(2005, 1, 10, 20);
    EXPECT_EQ(VUVSchedule::CompareSplits(&a, &b, 0, nullptr), 0);
    b.date = D(2005, 2, 1);
    EXPECT_LT(VUVSchedule::CompareSplits(&a, &b, 0, nullptr), 0);
    EXPECT_GT(VUVSchedule::CompareSplits(&b, &a, 0, nullptr), 0);
}

} // namespace
