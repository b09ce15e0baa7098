#include "records/Schedules.h"

#include "core/CPSystemHelpers.h"
#include "platform/Clock.h"

namespace {

constexpr uint32_t kUnitSeconds[] = {1, 60, 3600, 86400, 604800};

constexpr uint16_t kOptionKey = 0x0800;
constexpr uint16_t kShiftKey = 0x0200;

// The date moved to month (1-12) of year, keeping the time of day and the day of
// month where that month has it, else its last day.
CPDate MoveToMonth(PlatformDateTime fields, int32_t year, int32_t month) {
    const int16_t day = fields.day;
    fields.year = int16_t(year);
    fields.month = int16_t(month);
    for (int16_t d = day;; --d) {
        fields.day = d;
        const CPDate date = PlatformDateToSeconds(fields);
        if (d <= 27) return date;
        PlatformDateTime check{};
        PlatformSecondsToDate(date, check);
        if (check.month == month) return date;
    }
}

} // namespace

CPDate DateOffset(CPDate date, int16_t count, TimeUnit unit) {
    if (unit > kTimeYears) return date;
    if (unit <= kTimeWeeks) return date + uint32_t(int64_t(count) * kUnitSeconds[unit]);

    PlatformDateTime fields{};
    PlatformSecondsToDate(date, fields);
    if (unit == kTimeYears) {
        // Clamped like months, so that 29 February moves to 28 February.
        return MoveToMonth(fields, int32_t(fields.year) + count, fields.month);
    }
    const int16_t months = unit == kTimeQuarters ? int16_t(count * 3) : count;
    int32_t m = int16_t(fields.month + months);
    int32_t year = fields.year;
    // Same as stepping a year at a time while the month is out of 1-12.
    if (m > 12) {
        year += (m - 1) / 12;
        m = (m - 1) % 12 + 1;
    } else if (m < 1) {
        const int32_t back = (12 - m) / 12;
        year -= back;
        m += back * 12;
    }
    return MoveToMonth(fields, year, m);
}

uint16_t MonthDateToYear(uint16_t month, CPDate date) {
    const int32_t current = CPGetMonth(date);
    const int32_t shift = ((int32_t(month) + 17 - current) % 12 + 12) % 12;
    const int32_t v = current + shift - 5;
    int32_t year = CPGetYear(date);
    if (v > 12)
        ++year;
    else if (v < 1)
        --year;
    return uint16_t(year);
}

int16_t GetDateGroup(CPDate date) {
    if (date == 0) return kDateGroupNone;
    const CPDate today = CPGetDate();
    const uint16_t year = uint16_t(CPGetYear(date)), thisYear = uint16_t(CPGetYear(today));
    if (year < thisYear) return year == uint16_t(thisYear - 1) ? kDateGroupLastYear : kDateGroupOlderYears;
    if (year > thisYear) return year == uint16_t(thisYear + 1) ? kDateGroupNextYear : kDateGroupLaterYears;

    const uint16_t month = uint16_t(CPGetMonth(date)), thisMonth = uint16_t(CPGetMonth(today));
    if (month < thisMonth)
        return month == uint16_t(thisMonth - 1) ? kDateGroupLastMonth : kDateGroupOlderMonths;
    if (month > thisMonth)
        return month == uint16_t(thisMonth + 1) ? kDateGroupNextMonth : kDateGroupLaterMonths;

    const uint16_t day = uint16_t(CPGetDayOfMonth(date)), thisDay = uint16_t(CPGetDayOfMonth(today));
    if (day < thisDay) return day == uint16_t(thisDay - 1) ? kDateGroupYesterday : kDateGroupOlderDays;
    if (day > thisDay) return day == uint16_t(thisDay + 1) ? kDateGroupTomorrow : kDateGroupLaterDays;
    return kDateGroupToday;
}

bool IsTheSameDateGroup(CPDate a, CPDate b) {
    const int16_t group = GetDateGroup(a);
    if (group != GetDateGroup(b)) return false;
    if (group == kDateGroupOlderYears || group == kDateGroupLaterYears) return CPGetYear(a) == CPGetYear(b);
    return true;
}

namespace {

void MovePeriod(CPMonthPeriod& period, bool forward) {
    const uint16_t modifiers = CPGetKeyModifiers();
    const int32_t n = period.GetNbOfMonths();
    const int16_t sign = forward ? 1 : -1;
    if (modifiers & kOptionKey) {
        period.SetBeginDate(DateOffset(period.GetBeginDate(), sign, kTimeMonths));
        period.SetNbOfMonths(n);
    } else if (modifiers & kShiftKey) {
        period.SetNbOfMonths(forward ? n + 1 : std::max<int32_t>(n - 1, 1));
    } else {
        period.SetBeginDate(DateOffset(period.GetBeginDate(), int16_t(sign * n), kTimeMonths));
        period.SetNbOfMonths(n);
    }
}

} // namespace

void VUVMoveToNextPeriod(CPMonthPeriod& period) {
    MovePeriod(period, true);
}

void VUVMoveToPreviousPeriod(CPMonthPeriod& period) {
    MovePeriod(period, false);
}

namespace VUVSchedule {

namespace {

bool SumSplits(const Titre& titre, const CPDate* begin, CPDate end, uint32_t& fromSum, uint32_t& toSum) {
    fromSum = 0;
    toSum = 0;
    bool found = false;
    const int32_t count = std::clamp<int32_t>(titre.nbOfSplits, 0, Titre::kMaxSplits);
    for (int32_t i = 0; i < count; ++i) {
        const TitreSplit& split = titre.splits[i];
        const CPDate date = split.date;
        if (begin && CPCompareDates(date, *begin) <= 0) continue;
        if (CPCompareDates(date, end) > 0) continue;
        const int16_t from = split.from, to = split.to;
        fromSum += uint32_t(int32_t(from));
        toSum += uint32_t(int32_t(to));
        found = true;
    }
    return found;
}

} // namespace

bool GetSplitValues(const Titre& titre, CPDate begin, CPDate end, uint32_t& fromSum, uint32_t& toSum) {
    return SumSplits(titre, &begin, end, fromSum, toSum);
}

bool GetSplitValues(const Titre& titre, CPDate date, uint32_t& fromSum, uint32_t& toSum) {
    return SumSplits(titre, nullptr, date, fromSum, toSum);
}

int32_t CompareSplits(const void* a, const void* b, uint32_t /*key*/, void* /*data*/) {
    const CPDate da = static_cast<const TitreSplit*>(a)->date;
    const CPDate db = static_cast<const TitreSplit*>(b)->date;
    return CPCompareDates(da, db);
}

} // namespace VUVSchedule

bool OperationAuto::CanBeGenerated() const {
    return VUVSchedule::CanBeGenerated(*this);
}

bool OperationAuto::IsValidMonth(uint16_t month) const {
    return VUVSchedule::IsValidMonth(*this, month);
}

CPDate OperationAuto::SetNextDate() {
    return VUVSchedule::SetNextDate(*this);
}
