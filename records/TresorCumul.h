// The cash position over time: one running balance per date that carries
// operations, relative to a carried-forward value, with lazily computed extremes
// for scaling the cash graph. The totals engine keeps three of them (reconciled
// operations, committed and reconciled, every operation).
#pragma once

#include "core/CPArray.h"
#include "core/CPPeriod.h"

#include <algorithm>
#include <cmath>

#include <unordered_map>

struct Operation;

#pragma pack(push, 2)
struct TresorCumulItem {
    uint32_t date = 0;  // the day key: reconciliation date, else date
    uint32_t count = 0; // operations booked at that date
    double balance = 0; // running balance at the end of the date (a quiet load: that date alone)
};
#pragma pack(pop)
static_assert(sizeof(TresorCumulItem) == 16);
static_assert(offsetof(TresorCumulItem, count) == 4 && offsetof(TresorCumulItem, balance) == 8);

class TresorCumul : public CPArray_T<TresorCumulItem> {
public:
    TresorCumul() = default;
    // A copy has its running balances up to date and is never deferred.
    TresorCumul(const TresorCumul& other);
    TresorCumul& operator=(const TresorCumul& other);

    static int32_t sCompareCumulItems(const void* key, const TresorCumulItem& item, uint32_t, void*);

    // Extremes (8 + 8 bytes, as they are in memory) and the extremes flag, then the
    // items in the array form; the carried-forward value and the period are not stored.
    void GetFrom(CPStream& stream, const CPDataEncoding& encoding) override;
    void PutTo(CPStream& stream, const CPDataEncoding& encoding) const override;
    void Clear() override;

    void AddOperation(const Operation& op, bool quiet);
    void RemoveOperation(const Operation& op);
    void AddMontant(uint32_t date, double amount, bool quiet);
    void RemoveMontant(uint32_t date, double amount);
    // Adds the amount to every balance from index first (1-based) on.
    void CumuleTresorItem(uint32_t first, double amount);
    // Per-date sums into running balances; both sets of extremes recomputed.
    void CumuleTresorItems();

    void CalculateTresorMinAndMax();
    void CalculateTresorMinAndMax(const CPPeriod& period);
    double GetTresorMinValue();
    double GetTresorMaxValue();
    double GetTresorMinValue(const CPPeriod& period);
    double GetTresorMaxValue(const CPPeriod& period);

    // 0 for an empty array; else the item of that date, the last one before it
    // (0 when it precedes them all), or the last one.
    void GetTresorDateIndex(uint32_t date, uint32_t* index) const;
    // Index 0: the carried-forward value; 1 to the count: that value plus the balance.
    bool GetTresorValue(uint32_t index, double* value) const;
    bool GetTresorDate(uint32_t index, uint32_t* date) const;
    // The balance after every operation dated up to and including the date.
    double GetBalanceAt(uint32_t date) const;

    // A quiet walk appends new dates unsorted, found through a hash index, and the
    // items are sorted once at the end.
    void BeginBulkLoad();
    void EndBulkLoad();

    // During a bulk change of the account a booking moves only the amount of its own
    // date: from the first date touched on, the items hold per-date amounts, and the
    // running balances are brought up to date once, by Update (on leaving the mode,
    // or when a reader needs them). GetTresorValue, GetBalanceAt and the extremes
    // answer right in either state; raw item reads need Update first.
    void SetDeferred(bool deferred);
    bool IsDeferred() const { return mDeferred; }
    void Update();
    bool IsUpToDate() const { return mStale == 0; }

    void SetReportValue(double value) { mReport = value; }
    double GetReportValue() const { return mReport; }
    bool ExtremesValid() const { return mExtremesValid; }

private:
    void Invalidate() {
        mExtremesValid = false;
        mPeriodValid = false;
    }
    // Scans items first..last (1-based) into the period extremes.
    void ScanPeriod(uint32_t first, uint32_t last);
    // Items from `from` on hold per-date amounts (those before stay running balances).
    void MakeOwnFrom(uint32_t from);
    TresorCumulItem* Item(uint32_t index) { return reinterpret_cast<TresorCumulItem*>(ItemPtr(index)); }
    void AddDeferred(uint32_t date, double amount);
    void RemoveDeferred(uint32_t date, double amount);

    double mReport = 0;
    double mMin = 0;
    double mMax = 0;
    bool mExtremesValid = true;
    uint32_t mPeriodBegin = 0;
    uint32_t mPeriodEnd = 0;
    double mPeriodMin = 0;
    double mPeriodMax = 0;
    bool mPeriodValid = false;
    bool mBulk = false;
    std::unordered_map<uint32_t, uint32_t> mBulkIndex;
    bool mDeferred = false;
    // 0: every item holds its running balance; else the first item holding only
    // the amount of its own date (all later ones do too). Never set outside the mode.
    uint32_t mStale = 0;
};

// What the cash graph's caller asks for and what it gets back.
struct TresorCalibrateData {
    double verticalScale = 0; // pixels per unit of money
    int16_t horizontalScale = 0; // pixels per day
    bool showPointe = false;
    bool showEngage = false;
    bool showFinal = false;
    uint16_t width = 0;  // out
    uint16_t height = 0; // out
    const CPPeriod* period = nullptr;
    TresorCumul* simulation = nullptr; // an extra curve, or none
    // The visible area the image must at least fill (0: none). A scale that would leave
    // the image narrower or shorter is raised to fill it.
    uint16_t fitWidth = 0;
    uint16_t fitHeight = 0;
};

struct TresorDrawingData {
    double verticalScale = 0;
    uint16_t horizontalScale = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t zeroLine = 0; // pixels from the top of the graph to balance 0
    double lowestValue = 0;
    double highestValue = 0;
    double graphTop = 0;
    double graphBottom = 0;
    double gridStep = 0;
    uint32_t firstDate = 0;
    uint32_t lastDate = 0;
    // The scale was raised to fill the visible area: zooming out shows nothing more.
    bool fittedWidth = false;
    bool fittedHeight = false;
    // Pixels per day as drawn: the zoom, or the width shared out when fitted (then the
    // zoom above is its whole part).
    double dayWidth = 0;
};

// Pixel x (from the image's left edge) of a day, and the moment a pixel stands for:
// x = days from the first day x pixels per day - 1 (rounded up, so that x falls
// back within its day), and first day + (x + 1) / pixels per day.
inline int32_t TresorDayToX(const TresorDrawingData& d, uint32_t date) {
    const double width = d.dayWidth > 0 ? d.dayWidth : std::max<double>(1, d.horizontalScale);
    const int64_t days = (int64_t(date) - int64_t(d.firstDate)) / 86400;
    return int32_t(std::ceil(double(days) * width - 1e-9)) - 1;
}
inline uint32_t TresorXToDate(const TresorDrawingData& d, int32_t x) {
    if (d.dayWidth <= 0 || d.dayWidth == d.horizontalScale) {
        const int64_t zoom = std::max<int64_t>(1, d.horizontalScale);
        return d.firstDate + uint32_t((int64_t(x) + 1) * 86400 / zoom);
    }
    // A shared-out width: the day's own midnight.
    return d.firstDate + uint32_t(int64_t(std::floor(double(int64_t(x) + 1) / d.dayWidth + 1e-9)) * 86400);
}

// Graph scaling helpers: x rounded up to one significant digit, and that digit.
double GetGraphMax(double x);
double GetCoefficient(double x);
