// Date rules shared by every scheduled or period-based feature: offsets by time
// units with month-end clamping, the schedule of scheduled operations and
// simulation items, accounting months, the date groups of lists, month periods
// moved from the keyboard and the split ratios of securities.
#pragma once

#include "core/CPDates.h"
#include "core/CPPeriod.h"
#include "records/OperationAuto.h"
#include "records/RecordConventions.h"
#include "records/Titre.h"

#include <algorithm>
#include <cstdint>

// date moved by count units. Months, quarters and years keep the day of month
// where the target month has it, else take its last day; a unit above 7 leaves
// the date unchanged; seconds to weeks wrap as unsigned 32-bit.
CPDate DateOffset(CPDate date, int16_t count, TimeUnit unit);

// The year of accounting month (1-12) in the twelve months running from five
// months before to six months after the month of date.
uint16_t MonthDateToYear(uint16_t month, CPDate date);

// Date groups of list rows, relative to today.
enum : int16_t {
    kDateGroupNone = 0,
    kDateGroupOlderYears = 1,
    kDateGroupLastYear = 2,
    kDateGroupOlderMonths = 4,
    kDateGroupLastMonth = 5,
    kDateGroupOlderDays = 6,
    kDateGroupYesterday = 7,
    kDateGroupToday = 8,
    kDateGroupTomorrow = 9,
    kDateGroupLaterDays = 10,
    kDateGroupNextMonth = 11,
    kDateGroupLaterMonths = 12,
    kDateGroupNextYear = 13,
    kDateGroupLaterYears = 14
};
int16_t GetDateGroup(CPDate date);
// The far past and far future are grouped year by year.
bool IsTheSameDateGroup(CPDate a, CPDate b);

// Moves a month period from the keyboard: option shifts it by one month, shift
// lengthens (next) or shortens (previous, never below one month) it, no modifier
// moves it by its own length.
void VUVMoveToNextPeriod(CPMonthPeriod& period);
void VUVMoveToPreviousPeriod(CPMonthPeriod& period);

// ---------------------------------------------------------------------------
// Schedule rules. Scheduled operations and simulation items carry the same
// schedule fields under the same names; these templates serve both records so
// both follow one set of rules. Packed fields are read and written by value.

namespace VUVSchedule {

// Day re-applied to occurrences by month, quarter or year; beyond 31 it means
// the month's end anyway, and keeping it small keeps the 16-bit day positive.
inline int16_t ClampedDay(uint16_t day) {
    return int16_t(std::min<uint16_t>(day, 31));
}

inline bool KeepsDayOfMonth(TimeUnit unit) {
    return unit == kTimeMonths || unit == kTimeQuarters || unit == kTimeYears;
}

// Advances next by the schedule's step, remembering the day of month first.
template <class R> CPDate SetNextDate(R& r) {
    uint16_t nextDay = r.nextDay;
    if (nextDay == 0) {
        nextDay = uint16_t(CPGetDayOfMonth(r.next));
        r.nextDay = nextDay;
    }
    const TimeUnit unit = r.periodeUnit;
    CPDate next = DateOffset(r.next, r.periode, unit);
    if (nextDay != 0 && KeepsDayOfMonth(unit)) next = CPSetDayOfMonth(next, ClampedDay(nextDay));
    r.next = next;
    return next;
}

// The date count units after next, the schedule's day re-applied; r unchanged.
template <class R> CPDate GetNextDate(const R& r, int16_t count, TimeUnit unit) {
    const CPDate next = r.next;
    uint16_t day = r.nextDay;
    if (day == 0) day = uint16_t(CPGetDayOfMonth(next));
    CPDate date = DateOffset(next, count, unit);
    if (day != 0 && KeepsDayOfMonth(unit)) date = CPSetDayOfMonth(date, ClampedDay(day));
    return date;
}

// Months outside 1-12 are never enabled and never change the filter.
template <class R> bool IsValidMonth(const R& r, uint16_t month) {
    if (month < 1 || month > 12) return false;
    const AutoMonthFilter filter = r.monthFilter;
    return (filter >> (month - 1)) & 1u;
}

template <class R> void SetMonthFilter(R& r, uint16_t month, bool on) {
    if (month < 1 || month > 12) return;
    const AutoMonthFilter bit = AutoMonthFilter(1) << (month - 1);
    const AutoMonthFilter filter = r.monthFilter;
    r.monthFilter = on ? (filter | bit) : (filter & ~bit);
}

// The month filter plays no part: the generation loop skips disabled months
// but still advances next.
template <class R> bool CanBeGenerated(const R& r) {
    if (r.hasDateLimit) {
        const CPDate next = r.next, limit = r.dateLimit;
        if (next > limit) return false;
    }
    if (r.hasNbrLimit) {
        const int16_t number = r.number, limit = r.numberLimit;
        return number < limit;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Security splits. Only the first nbOfSplits entries count, never more than the
// record holds whatever the stored count says. Both sums start at 0; true when
// some split was counted. Callers scale quantities by toSum / fromSum.

// Splits dated after begin and on or before end (calendar days).
bool GetSplitValues(const Titre& titre, CPDate begin, CPDate end, uint32_t& fromSum, uint32_t& toSum);
// Splits dated on or before date.
bool GetSplitValues(const Titre& titre, CPDate date, uint32_t& fromSum, uint32_t& toSum);
// Persistent-array comparator of two TitreSplit: calendar-day order of their dates.
int32_t CompareSplits(const void* a, const void* b, uint32_t key, void* data);

} // namespace VUVSchedule
