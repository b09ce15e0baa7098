#include "accountmodules/TresorCumul.h"

#include "core/CPDates.h"
#include "core/CPStream.h"
#include "records/Operation.h"

#include <algorithm>
#include <cmath>

int32_t TresorCumul::sCompareCumulItems(const void* key, const TresorCumulItem& item, uint32_t, void*) {
    return int32_t(static_cast<const TresorCumulItem*>(key)->date - item.date);
}

void TresorCumul::Clear() {
    CPArray_T<TresorCumulItem>::Clear();
    mReport = 0;
    mMin = mMax = 0;
    mExtremesValid = true;
    mPeriodBegin = mPeriodEnd = 0;
    mPeriodMin = mPeriodMax = 0;
    mPeriodValid = false;
}

void TresorCumul::PutTo(CPStream& stream, const CPDataEncoding& encoding) const {
    stream.WriteData(&mMin, int32_t(sizeof mMin));
    stream.WriteData(&mMax, int32_t(sizeof mMax));
    stream.WriteBool(mExtremesValid);
    CPArray::PutTo(stream, encoding);
}

void TresorCumul::GetFrom(CPStream& stream, const CPDataEncoding& encoding) {
    double min = 0, max = 0;
    bool valid = false;
    stream.ReadData(&min, int32_t(sizeof min));
    stream.ReadData(&max, int32_t(sizeof max));
    stream.ReadBool(valid);
    // The carried-forward value and the period are not part of the form.
    const double report = mReport;
    const uint32_t begin = mPeriodBegin, end = mPeriodEnd;
    CPArray::GetFrom(stream, encoding);
    mReport = report;
    mPeriodBegin = begin;
    mPeriodEnd = end;
    mMin = min;
    mMax = max;
    mExtremesValid = valid;
    mPeriodValid = false;
}

void TresorCumul::AddOperation(const Operation& op, bool quiet) {
    AddMontant(op.GetDatePointe(), op.montant, quiet);
}

void TresorCumul::RemoveOperation(const Operation& op) {
    RemoveMontant(op.GetDatePointe(), op.montant);
}

void TresorCumul::BeginBulkLoad() {
    if (mBulk) return;
    mBulk = true;
    mBulkIndex.clear();
    for (uint32_t i = 1; i <= mCount; ++i)
        mBulkIndex.emplace(reinterpret_cast<const TresorCumulItem*>(ItemPtr(i))->date, i);
}

void TresorCumul::EndBulkLoad() {
    if (!mBulk) return;
    mBulk = false;
    if (mCount) SortArray(nullptr, &sCompareCumulItems);
    mBulkIndex.clear();
}

void TresorCumul::AddMontant(uint32_t date, double amount, bool quiet) {
    TresorCumulItem item;
    item.date = date;
    item.count = 1;
    item.balance = amount;
    if (mBulk && quiet) {
        auto [it, added] = mBulkIndex.try_emplace(date, mCount + 1);
        if (added) {
            AddItem(item);
        } else {
            auto* stored = reinterpret_cast<TresorCumulItem*>(ItemPtr(it->second));
            ++stored->count;
            stored->balance += amount;
        }
        Invalidate();
        return;
    }
    uint32_t index = 0;
    bool exact = false;
    const bool wasEmpty = mCount == 0;
    if (!wasEmpty && FindSortedItem(&item, nullptr, &sCompareCumulItems, &index, &exact)) {
        if (exact) {
            TresorCumulItem stored;
            GetArrayItem(index, stored);
            ++stored.count;
            stored.balance += amount;
            SetArrayItem(index, stored);
        } else {
            if (!quiet && index > 1) {
                TresorCumulItem before;
                GetArrayItem(index - 1, before);
                item.balance = amount + before.balance;
            }
            InsertItem(index, item);
        }
        if (!quiet) CumuleTresorItem(index + 1, amount);
        Invalidate();
        return;
    }
    if (!quiet && !wasEmpty) {
        TresorCumulItem last;
        GetArrayItem(mCount, last);
        item.balance = amount + last.balance;
    }
    AddItem(item);
    if (quiet) {
        Invalidate();
        return;
    }
    // The common case of a new last date: widen the extremes in place.
    if (mExtremesValid) {
        mMin = std::min(mMin, item.balance);
        mMax = std::max(mMax, item.balance);
    }
    if (mPeriodValid && CPCompareDates(date, mPeriodEnd) <= 0) {
        mPeriodMin = std::min(mPeriodMin, item.balance);
        mPeriodMax = std::max(mPeriodMax, item.balance);
    }
}

void TresorCumul::RemoveMontant(uint32_t date, double amount) {
    TresorCumulItem key;
    key.date = date;
    uint32_t index = 0;
    bool exact = false;
    if (mCount == 0 || !FindSortedItem(&key, nullptr, &sCompareCumulItems, &index, &exact)) return;
    if (exact) {
        TresorCumulItem stored;
        GetArrayItem(index, stored);
        if (--stored.count == 0)
            DeleteItem(index);
        else
            SetArrayItem(index, stored);
    }
    CumuleTresorItem(index, -amount);
    Invalidate();
}

void TresorCumul::CumuleTresorItem(uint32_t first, double amount) {
    if (first == 0) first = 1;
    for (uint32_t i = first; i <= mCount; ++i) {
        auto* item = reinterpret_cast<TresorCumulItem*>(ItemPtr(i));
        item->balance += amount;
    }
}

void TresorCumul::CumuleTresorItems() {
    double sum = 0;
    for (uint32_t i = 1; i <= mCount; ++i) {
        auto* item = reinterpret_cast<TresorCumulItem*>(ItemPtr(i));
        sum += item->balance;
        item->balance = sum;
    }
    CalculateTresorMinAndMax();
}

void TresorCumul::CalculateTresorMinAndMax() {
    mMin = mMax = 0;
    mPeriodMin = mPeriodMax = 0;
    for (uint32_t i = 1; i <= mCount; ++i) {
        const auto* item = reinterpret_cast<const TresorCumulItem*>(ItemPtr(i));
        mMin = std::min(mMin, item->balance);
        mMax = std::max(mMax, item->balance);
        if (CPCompareDates(item->date, mPeriodBegin) >= 0 && CPCompareDates(item->date, mPeriodEnd) <= 0) {
            mPeriodMin = std::min(mPeriodMin, item->balance);
            mPeriodMax = std::max(mPeriodMax, item->balance);
        }
    }
    mExtremesValid = true;
    mPeriodValid = true;
}

void TresorCumul::ScanPeriod(uint32_t first, uint32_t last) {
    mPeriodMin = mPeriodMax = 0;
    for (uint32_t i = first; i <= last && i <= mCount; ++i) {
        const auto* item = reinterpret_cast<const TresorCumulItem*>(ItemPtr(i));
        mPeriodMin = std::min(mPeriodMin, item->balance);
        mPeriodMax = std::max(mPeriodMax, item->balance);
    }
    mPeriodValid = true;
}

void TresorCumul::CalculateTresorMinAndMax(const CPPeriod& period) {
    if (mPeriodValid && mPeriodBegin == period.GetBeginDate() && mPeriodEnd == period.GetEndDate()) return;
    mPeriodBegin = period.GetBeginDate();
    mPeriodEnd = period.GetEndDate();
    uint32_t first = 0, last = 0;
    GetTresorDateIndex(mPeriodBegin, &first);
    GetTresorDateIndex(mPeriodEnd, &last);
    // An end before every item scans nothing.
    if (last == 0) {
        mPeriodMin = mPeriodMax = 0;
        mPeriodValid = true;
        return;
    }
    ScanPeriod(first == 0 ? 1 : first, last);
}

double TresorCumul::GetTresorMinValue() {
    if (!mExtremesValid) CalculateTresorMinAndMax();
    return mReport + mMin;
}

double TresorCumul::GetTresorMaxValue() {
    if (!mExtremesValid) CalculateTresorMinAndMax();
    return mReport + mMax;
}

double TresorCumul::GetTresorMinValue(const CPPeriod& period) {
    CalculateTresorMinAndMax(period);
    return mReport + mPeriodMin;
}

double TresorCumul::GetTresorMaxValue(const CPPeriod& period) {
    CalculateTresorMinAndMax(period);
    return mReport + mPeriodMax;
}

void TresorCumul::GetTresorDateIndex(uint32_t date, uint32_t* index) const {
    if (mCount == 0) {
        *index = 0;
        return;
    }
    TresorCumulItem key;
    key.date = date;
    uint32_t found = 0;
    bool exact = false;
    if (!FindSortedItem(&key, nullptr, &sCompareCumulItems, &found, &exact))
        *index = mCount;
    else
        *index = exact ? found : found - 1;
}

bool TresorCumul::GetTresorValue(uint32_t index, double* value) const {
    if (index == 0) {
        *value = mReport;
        return true;
    }
    if (index > mCount) return false;
    *value = mReport + reinterpret_cast<const TresorCumulItem*>(ItemPtr(index))->balance;
    return true;
}

bool TresorCumul::GetTresorDate(uint32_t index, uint32_t* date) const {
    if (index == 0 || index > mCount) return false;
    *date = reinterpret_cast<const TresorCumulItem*>(ItemPtr(index))->date;
    return true;
}

double TresorCumul::GetBalanceAt(uint32_t date) const {
    uint32_t index = 0;
    GetTresorDateIndex(date, &index);
    double value = mReport;
    GetTresorValue(index, &value);
    return value;
}

double GetGraphMax(double x) {
    if (x == 0) return 0;
    const double p = std::pow(10.0, std::floor(std::log10(x)));
    return p * std::ceil(x / p);
}

double GetCoefficient(double x) {
    if (x == 0) return 0;
    const double p = std::pow(10.0, std::floor(std::log10(x)));
    return std::ceil(x / p);
}
