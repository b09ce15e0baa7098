#include "core/CPPeriod.h"

#include "core/CPDates.h"
#include "core/CPStream.h"

namespace {

constexpr uint32_t kSecondsPerDay = 86400;

// Day 1 of a month at 00:00; a month of 13 is January of the next year.
uint32_t FirstOfMonth(int32_t month, int32_t year) {
    PlatformDateTime fields{};
    fields.year = int16_t(year);
    fields.month = int16_t(month);
    fields.day = 1;
    return PlatformDateToSeconds(fields);
}

} // namespace

// ---- CPPeriod

CPPeriod::CPPeriod() : mBegin(CPGetDate()), mEnd(mBegin) {}

CPPeriod::CPPeriod(uint32_t begin, uint32_t end) : mBegin(begin), mEnd(end) {}

CPPeriod::CPPeriod(const CPPeriod& other) : mBegin(other.GetBeginDate()), mEnd(other.GetEndDate()) {}

CPPeriod& CPPeriod::operator=(const CPPeriod& other) {
    SetBeginDate(other.GetBeginDate());
    SetEndDate(other.GetEndDate());
    return *this;
}

uint32_t CPPeriod::GetNbOfDays() const {
    return (mEnd - mBegin) / kSecondsPerDay;
}

bool CPPeriod::IsInPeriod(uint32_t date) const {
    return mBegin <= date && date <= mEnd;
}

bool CPPeriod::IsBeforePeriod(uint32_t date) const {
    return date < mBegin;
}

bool CPPeriod::IsAfterPeriod(uint32_t date) const {
    return date > mEnd;
}

void CPPeriod::PutTo(CPStream& stream, const CPDataEncoding& encoding) const {
    bool swap = CPNeedByteSwapping(encoding);
    for (uint32_t date : {GetBeginDate(), GetEndDate()}) {
        uint32_t v = CPEncodeDate(date, encoding);
        stream.WriteLong(swap ? __builtin_bswap32(v) : v);
    }
}

void CPPeriod::GetFrom(CPStream& stream, const CPDataEncoding& encoding) {
    bool swap = CPNeedByteSwapping(encoding);
    uint32_t dates[2] = {0, 0};
    for (uint32_t& date : dates) {
        stream.ReadLong(date);
        if (swap) date = __builtin_bswap32(date);
        date = CPDecodeDate(date, encoding);
    }
    // Through the setters, so that a month period derives its months again.
    SetBeginDate(dates[0]);
    SetEndDate(dates[1]);
}

bool operator==(const CPPeriod& a, const CPPeriod& b) {
    return a.GetBeginDate() == b.GetBeginDate() && a.GetEndDate() == b.GetEndDate();
}

bool operator!=(const CPPeriod& a, const CPPeriod& b) {
    return !(a == b);
}

// ---- CPMonthPeriod

CPMonthPeriod::CPMonthPeriod() {
    // The dates stay "now"; both ends name the current month.
    CPMonthPeriod::SetBeginDate(mBegin);
    CPMonthPeriod::SetEndDate(mEnd);
}

CPMonthPeriod::CPMonthPeriod(uint32_t begin, uint32_t end) : CPPeriod(begin, end) {
    CPMonthPeriod::SetBeginDate(begin);
    CPMonthPeriod::SetEndDate(end);
}

CPMonthPeriod::CPMonthPeriod(const CPPeriod& period)
    : CPMonthPeriod(period.GetBeginDate(), period.GetEndDate()) {}

CPMonthPeriod::CPMonthPeriod(uint16_t beginMonth, uint16_t beginYear, uint16_t endMonth, uint16_t endYear)
    : CPPeriod(0, 0) {
    CPMonthPeriod::SetBeginMonthYear(beginMonth, beginYear);
    CPMonthPeriod::SetEndMonthYear(endMonth, endYear);
}

void CPMonthPeriod::SetBeginDate(uint32_t date) {
    mBegin = date;
    mBeginMonth = uint16_t(CPGetMonth(date));
    mBeginYear = uint16_t(CPGetYear(date));
}

void CPMonthPeriod::SetEndDate(uint32_t date) {
    mEnd = date;
    mEndMonth = uint16_t(CPGetMonth(date));
    mEndYear = uint16_t(CPGetYear(date));
}

void CPMonthPeriod::SetBeginMonthYear(uint16_t month, uint16_t year) {
    mBegin = FirstOfMonth(month, year);
    mBeginMonth = month;
    mBeginYear = year;
}

void CPMonthPeriod::GetBeginMonthYear(uint16_t& month, uint16_t& year) const {
    month = mBeginMonth;
    year = mBeginYear;
}

void CPMonthPeriod::SetEndMonthYear(uint16_t month, uint16_t year) {
    mEnd = FirstOfMonth(int32_t(month) + 1, year) - kSecondsPerDay;
    mEndMonth = month;
    mEndYear = year;
}

void CPMonthPeriod::GetEndMonthYear(uint16_t& month, uint16_t& year) const {
    month = mEndMonth;
    year = mEndYear;
}

bool CPMonthPeriod::IsInPeriod(uint16_t month, uint16_t year) const {
    int32_t key = int32_t(year) * 12 + month;
    return int32_t(mBeginYear) * 12 + mBeginMonth <= key && key <= int32_t(mEndYear) * 12 + mEndMonth;
}

bool CPMonthPeriod::IsBeforePeriod(uint16_t month, uint16_t year) const {
    return year < mBeginYear || (year == mBeginYear && month <= mBeginMonth);
}

bool CPMonthPeriod::IsAfterPeriod(uint16_t month, uint16_t year) const {
    return year > mEndYear || (year == mEndYear && month >= mEndMonth);
}

int32_t CPMonthPeriod::GetNbOfMonths() const {
    return int32_t(mEndMonth) + 1 - mBeginMonth + 12 * (int32_t(mEndYear) - mBeginYear);
}

void CPMonthPeriod::SetNbOfMonths(int32_t n) {
    int32_t k = int32_t(mBeginMonth) - 2 + n;
    int32_t years = k >= 0 ? k / 12 : -((11 - k) / 12); // floor division
    SetEndMonthYear(uint16_t(k - years * 12 + 1), uint16_t(mBeginYear + years));
}
