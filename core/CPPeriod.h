// Date ranges. Dates are unsigned seconds since 1 January 1904, local time; the end
// is the last day of the range, included. The stream form is the two dates (8 bytes)
// in the encoding's date base and integer order.
#pragma once

#include "core/CPArray.h"

class CPPeriod : public CPPersistent {
public:
    CPPeriod(); // now at both ends
    CPPeriod(uint32_t begin, uint32_t end);
    CPPeriod(const CPPeriod& other);
    CPPeriod& operator=(const CPPeriod& other);

    void GetFrom(CPStream& stream, const CPDataEncoding& encoding) override;
    void PutTo(CPStream& stream, const CPDataEncoding& encoding) const override;

    virtual void SetBeginDate(uint32_t date) { mBegin = date; }
    virtual uint32_t GetBeginDate() const { return mBegin; }
    virtual void SetEndDate(uint32_t date) { mEnd = date; }
    virtual uint32_t GetEndDate() const { return mEnd; }
    // Whole days from begin to end: a range whose two dates are equal has 0.
    virtual uint32_t GetNbOfDays() const;
    virtual bool IsInPeriod(uint32_t date) const;
    virtual bool IsBeforePeriod(uint32_t date) const;
    virtual bool IsAfterPeriod(uint32_t date) const;

protected:
    uint32_t mBegin;
    uint32_t mEnd;
};

bool operator==(const CPPeriod& a, const CPPeriod& b);
bool operator!=(const CPPeriod& a, const CPPeriod& b);

// A range of whole months that keeps month (1-12) and year of both ends beside the dates.
class CPMonthPeriod : public CPPeriod {
public:
    CPMonthPeriod(); // the current month at both ends
    CPMonthPeriod(uint32_t begin, uint32_t end);
    explicit CPMonthPeriod(const CPPeriod& period);
    CPMonthPeriod(uint16_t beginMonth, uint16_t beginYear, uint16_t endMonth, uint16_t endYear);
    CPMonthPeriod(const CPMonthPeriod& other) = default;
    CPMonthPeriod& operator=(const CPMonthPeriod& other) = default;

    using CPPeriod::IsAfterPeriod;
    using CPPeriod::IsBeforePeriod;
    using CPPeriod::IsInPeriod;

    void SetBeginDate(uint32_t date) override;
    void SetEndDate(uint32_t date) override;
    // Day 1 of the month at 00:00.
    virtual void SetBeginMonthYear(uint16_t month, uint16_t year);
    virtual void GetBeginMonthYear(uint16_t& month, uint16_t& year) const;
    // The last day of the month at 00:00.
    virtual void SetEndMonthYear(uint16_t month, uint16_t year);
    virtual void GetEndMonthYear(uint16_t& month, uint16_t& year) const;
    virtual bool IsInPeriod(uint16_t month, uint16_t year) const;
    // The begin month itself counts as before, the end month itself as after.
    virtual bool IsBeforePeriod(uint16_t month, uint16_t year) const;
    virtual bool IsAfterPeriod(uint16_t month, uint16_t year) const;

    int32_t GetNbOfMonths() const;
    // n months from the begin month on (1 ends the period in its begin month).
    void SetNbOfMonths(int32_t n);

private:
    uint16_t mBeginMonth = 1;
    uint16_t mBeginYear = 1904;
    uint16_t mEndMonth = 1;
    uint16_t mEndYear = 1904;
};
