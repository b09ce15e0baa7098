#include "records/TresorCumul.h"

#include "core/CPDates.h"
#include "core/CPStream.h"
#include "records/Operation.h"

#include <algorithm>
#include <cmath>

int32_t TresorCumul::sCompareCumulItems(const void* key, const TresorCumulItem& item, uint32_t, void*) {
    return int32_t(static_cast<const TresorCumulItem*>(key)->date - item.date);
}

TresorCumul::TresorCumul(const TresorCumul& other) : CPArray_T<TresorCumulItem>(other) {
    mReport = other.mReport;
    mMin = other.mMin;
    mMax = other.mMax;
    mExtremesValid = other.mExtremesValid;
    mPeriodBegin = other.mPeriodBegin;
    mPeriodEnd = other.mPeriodEnd;
    mPeriodMin = other.mPeriodMin;
    mPeriodMax = other.mPeriodMax;
    mPeriodValid = other.mPeriodValid;
    mStale = other.mStale;
    Update();
}

TresorCumul& TresorCumul::operator=(const TresorCumul& other) {
    if (this == &other) return *this;
    TresorCumul copy(other);
    CPArray_T<TresorCumulItem>::operator=(copy);
    mReport = copy.mReport;
    mMin = copy.mMin;
    mMax = copy.mMax;
    mExtremesValid = copy.mExtremesValid;
    mPeriodBegin = copy.mPeriodBegin;
    mPeriodEnd = copy.mPeriodEnd;
    mPeriodMin = copy.mPeriodMin;
    mPeriodMax = copy.mPeriodMax;
    mPeriodValid = copy.mPeriodValid;
    mBulk = false;
    mBulkIndex.clear();
    mDeferred = false;
    mStale = 0;
    return *this;
}

void TresorCumul::Clear() {
    CPArray_T<TresorCumulItem>::Clear();
    mStale = 0;
    mReport = 0;
    mMin = mMax = 0;
    mExtremesValid = true;
    mPeriodBegin = mPeriodEnd = 0;
    mPeriodMin = mPeriodMax = 0;
    mPeriodValid = false;
}

void TresorCumul::PutTo(CPStream& stream, const CPDataEncoding& encoding) const {
    // The stored form holds running balances.
    if (mStale) {
        TresorCumul(*this).PutTo(stream, encoding);
        return;
    }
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
    mStale = 0;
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

void TresorCumul::SetDeferred(bool deferred) {
    if (!deferred) Update();
    mDeferred = deferred;
}

void TresorCumul::MakeOwnFrom(uint32_t from) {
    if (from == 0) from = 1;
    const uint32_t end = mStale ? mStale : mCount + 1;
    if (from >= end) return;
    // Backwards, so that the item before each one still holds its running balance.
    for (uint32_t i = end - 1; i >= from; --i) {
        const double before = i > 1 ? Item(i - 1)->balance : 0;
        Item(i)->balance -= before;
    }
    mStale = from;
}

void TresorCumul::Update() {
    if (mStale == 0) return;
    double sum = mStale > 1 ? Item(mStale - 1)->balance : 0;
    for (uint32_t i = mStale; i <= mCount; ++i) {
        sum += Item(i)->balance;
        Item(i)->balance = sum;
    }
    mStale = 0;
}

void TresorCumul::AddDeferred(uint32_t date, double amount) {
    TresorCumulItem item;
    item.date = date;
    item.count = 1;
    item.balance = amount;
    uint32_t index = 0;
    bool exact = false;
    Invalidate();
    if (mCount && FindSortedItem(&item, nullptr, &sCompareCumulItems, &index, &exact)) {
        MakeOwnFrom(index);
        if (exact) {
            ++Item(index)->count;
            Item(index)->balance += amount;
        } else {
            InsertItem(index, item);
        }
        return;
    }
    // A new last date: the only item that holds its own amount when none did.
    if (mStale == 0) mStale = mCount + 1;
    AddItem(item);
}

void TresorCumul::RemoveDeferred(uint32_t date, double amount) {
    TresorCumulItem key;
    key.date = date;
    uint32_t index = 0;
    bool exact = false;
    if (mCount == 0 || !FindSortedItem(&key, nullptr, &sCompareCumulItems, &index, &exact)) return;
    MakeOwnFrom(index);
    Invalidate();
    TresorCumulItem* item = Item(index);
    if (exact && --item->count == 0) {
        // What the date still held after this amount goes to the next date, as the
        // running balances after it would have kept it.
        const double rest = item->balance - amount;
        DeleteItem(index);
        if (index <= mCount)
            Item(index)->balance += rest;
        else if (mStale > mCount)
            mStale = 0;
        return;
    }
    item->balance -= amount;
}

void TresorCumul::AddMontant(uint32_t date, double amount, bool quiet) {
    if (mDeferred && !quiet && !mBulk) {
        AddDeferred(date, amount);
        return;
    }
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
    if (mDeferred && !mBulk) {
        RemoveDeferred(date, amount);
        return;
    }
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
    // Per-date sums throughout, whatever a bulk change left.
    if (mStale) MakeOwnFrom(1);
    mStale = 0;
    double sum = 0;
    for (uint32_t i = 1; i <= mCount; ++i) {
        auto* item = reinterpret_cast<TresorCumulItem*>(ItemPtr(i));
        sum += item->balance;
        item->balance = sum;
    }
    CalculateTresorMinAndMax();
}

void TresorCumul::CalculateTresorMinAndMax() {
    Update();
    mMin = mMax = 0;
    mPeriodMin = mPeriodMax = 0;
    // The period's items as the period scan takes them: from the balance in force at
    // its start (the last date on or before it) to the last date on or before its end,
    // so that a period query answers the same whichever scan ran last.
    uint32_t first = 0, last = 0;
    GetTresorDateIndex(mPeriodBegin, &first);
    GetTresorDateIndex(mPeriodEnd, &last);
    if (first == 0) first = 1;
    for (uint32_t i = 1; i <= mCount; ++i) {
        const auto* item = reinterpret_cast<const TresorCumulItem*>(ItemPtr(i));
        mMin = std::min(mMin, item->balance);
        mMax = std::max(mMax, item->balance);
        if (i >= first && i <= last) {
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
    Update();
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
    auto balance = [this](uint32_t i) { return reinterpret_cast<const TresorCumulItem*>(ItemPtr(i))->balance; };
    if (mStale == 0 || index < mStale) {
        *value = mReport + balance(index);
        return true;
    }
    // Within a bulk change: the last running balance plus the later dates' amounts.
    double sum = mStale > 1 ? balance(mStale - 1) : 0;
    for (uint32_t i = mStale; i <= index; ++i) sum += balance(i);
    *value = mReport + sum;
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
