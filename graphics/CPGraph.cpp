#include "graphics/CPGraph.h"

#include <cmath>
#include <cstring>

namespace {

// Names longer than the 32 characters a stored name holds are cut; the rest is zero.
CPGraphName CutName(const unsigned char* text) {
    CPGraphName name{};
    if (!text)
        return name;
    const int length = text[0] < kCPGraphNameLength ? text[0] : kCPGraphNameLength;
    name[0] = uint8_t(length);
    std::memcpy(name.data() + 1, text + 1, size_t(length));
    return name;
}

void CopyName(const CPGraphName& name, unsigned char* out) {
    std::memcpy(out, name.data(), size_t(name[0]) + 1);
}

// An infinite or undefined value would never end the scale's loops and poisons every
// sum: it counts as 0.
double Finite(double value) {
    return std::isfinite(value) ? value : 0.0;
}

}  // namespace

CPGraph::CPGraph(short nbOfSeries) {
    SetNbOfSeries(nbOfSeries);
}

CPGraph::~CPGraph() {
    CPGraph::Clear();
}

void CPGraph::Clear() {
    ClearSeries();
    mEntryNames.clear();
    mNbOfEntries = 0;
    mMin = mMax = 0;
    mMinMaxValid = true;
    mScaleValid = true;
}

void CPGraph::ClearSeries() {
    mSeriesValues.clear();
    mSeriesInfos.clear();
}

short CPGraph::SetNbOfSeries(short count) {
    const size_t wanted = count > 0 ? size_t(count) : 0;
    while (mSeriesValues.size() < wanted) {
        mSeriesValues.push_back(std::make_unique<std::vector<CPGraphItem>>());
        mSeriesInfos.emplace_back();
    }
    if (mSeriesValues.size() > wanted) {
        mSeriesValues.resize(wanted);
        mSeriesInfos.resize(wanted);
        mMinMaxValid = false;
        mScaleValid = false;
    }
    int16_t data = count;
    Tell(kCPGraphSeriesCount, &data);
    return count;
}

short CPGraph::GetNbOfSeries() const {
    return short(mSeriesValues.size());
}

void CPGraph::SetSerieName(short serie, const unsigned char* name, const RGBColor& color) {
    if (HasSerie(serie)) {
        mSeriesInfos[size_t(serie - 1)].name = CutName(name);
        mSeriesInfos[size_t(serie - 1)].color = color;
    }
    int16_t data = serie;
    Tell(kCPGraphSerieName, &data);
    Tell(kCPGraphSerieColor, &data);
}

unsigned char* CPGraph::GetSerieName(short serie, unsigned char* name) const {
    if (HasSerie(serie) && name)
        CopyName(mSeriesInfos[size_t(serie - 1)].name, name);
    return name;
}

void CPGraph::SetSerieSymbol(short serie, const unsigned char* symbol) {
    if (HasSerie(serie))
        mSeriesInfos[size_t(serie - 1)].symbol = CutName(symbol);
    int16_t data = serie;
    Tell(kCPGraphSerieName, &data);
}

unsigned char* CPGraph::GetSerieSymbol(short serie, unsigned char* symbol) const {
    if (HasSerie(serie) && symbol)
        CopyName(mSeriesInfos[size_t(serie - 1)].symbol, symbol);
    return symbol;
}

RGBColor* CPGraph::GetSerieColor(short serie, RGBColor* color) const {
    if (HasSerie(serie) && color)
        *color = mSeriesInfos[size_t(serie - 1)].color;
    return color;
}

double CPGraph::GetSerieSum(short serie, bool absolute) const {
    if (!HasSerie(serie))
        return 0;
    return GetSerieSum(serie, short(mSeriesValues[size_t(serie - 1)]->size() > 32767
                                        ? 32767
                                        : mSeriesValues[size_t(serie - 1)]->size()),
                       absolute);
}

double CPGraph::GetSerieSum(short serie, short lastEntry, bool absolute) const {
    if (!HasSerie(serie))
        return 0;
    auto& items = *mSeriesValues[size_t(serie - 1)];
    double sum = 0;
    bool stop = false;
    const size_t last = lastEntry > 0 ? std::min(items.size(), size_t(lastEntry)) : 0;
    for (size_t i = 0; i < last && !stop; ++i) {
        CPGraphItem item = items[i];
        (absolute ? AddAbsItemToSum : AddItemToSum)(&item, i + 1, &sum, &stop);
    }
    return sum;
}

void CPGraph::AddItemToSum(CPGraphItem* item, unsigned long, void* data, bool*) {
    *static_cast<double*>(data) += item->value;
}

void CPGraph::AddAbsItemToSum(CPGraphItem* item, unsigned long, void* data, bool*) {
    *static_cast<double*>(data) += std::fabs(item->value);
}

void CPGraph::ClearEntries() {
    for (auto& items : mSeriesValues)
        items->clear();
    mNbOfEntries = 0;
    mMin = mMax = 0;
    mMinMaxValid = true;
    mScaleValid = true;
    uint32_t data = 0;
    Tell(kCPGraphEntriesCleared, &data);
}

void CPGraph::ClearEntries(short serie) {
    if (HasSerie(serie))
        mSeriesValues[size_t(serie - 1)]->clear();
    mMinMaxValid = false;
    mScaleValid = false;
    BroadcastValue(serie, 0);
}

short CPGraph::GetNbOfEntries() const {
    return short(mNbOfEntries);
}

void CPGraph::SetEntryName(short entry, const unsigned char* name) {
    if (entry < 1)
        return;
    CPGraphName stored = CutName(name);
    if (mEntryNames.size() < size_t(entry)) {
        mEntryNames.resize(size_t(entry) - 1);
        mEntryNames.push_back(stored);
    } else {
        mEntryNames[size_t(entry - 1)] = stored;
    }
    Tell(kCPGraphEntryName, stored.data());
}

unsigned char* CPGraph::GetEntryName(short entry, unsigned char* name) const {
    if (!name)
        return name;
    name[0] = 0;
    if (entry >= 1 && size_t(entry) <= mEntryNames.size())
        CopyName(mEntryNames[size_t(entry - 1)], name);
    return name;
}

void CPGraph::SetValue(short serie, short entry, double value, const RGBColor& color) {
    // Entries are numbered from 1: an entry below that is ignored as a missing series is.
    if (HasSerie(serie) && entry >= 1) {
        value = Finite(value);
        auto& items = *mSeriesValues[size_t(serie - 1)];
        if (items.size() < size_t(entry)) {
            items.resize(size_t(entry) - 1);
            items.push_back({value, color});
            if (mNbOfEntries < uint32_t(entry))
                mNbOfEntries = uint32_t(entry);
            if (value < mMin)
                mMin = value;
            if (value > mMax)
                mMax = value;
        } else {
            items[size_t(entry - 1)] = {value, color};
            mMinMaxValid = false;
        }
        mScaleValid = false;
    }
    BroadcastValue(serie, entry);
}

void CPGraph::SetValue(short serie, short entry, double value) {
    double old = 0;
    RGBColor color{0, 0, 0};
    GetValue(serie, entry, &old, &color);
    SetValue(serie, entry, value, color);
}

bool CPGraph::GetValue(short serie, short entry, double* value, RGBColor* color) const {
    if (!HasSerie(serie) || entry < 1)
        return false;
    const auto& items = *mSeriesValues[size_t(serie - 1)];
    if (size_t(entry) > items.size())
        return false;
    if (value)
        *value = items[size_t(entry - 1)].value;
    if (color)
        *color = items[size_t(entry - 1)].color;
    return true;
}

short CPGraph::GetValue(short serie, short entry, double* value) const {
    return GetValue(serie, entry, value, nullptr) ? 1 : 0;
}

double CPGraph::GetMinValue() {
    UpdateMinMaxValues();
    return mMin;
}

double CPGraph::GetMaxValue() {
    UpdateMinMaxValues();
    return mMax;
}

double CPGraph::GetMinPow10Value(short* digit, short* exponent) {
    UpdateCalcValues();
    if (digit)
        *digit = mMinDigit;
    if (exponent)
        *exponent = mExponent;
    return mMinDigit * std::pow(10.0, mExponent);
}

double CPGraph::GetMaxPow10Value(short* digit, short* exponent) {
    UpdateCalcValues();
    if (digit)
        *digit = mMaxDigit;
    if (exponent)
        *exponent = mExponent;
    return mMaxDigit * std::pow(10.0, mExponent);
}

void CPGraph::OpenGraphItem(short, short) {}

void CPGraph::UpdateMinMaxValues() {
    if (mMinMaxValid)
        return;
    mMin = mMax = 0;
    for (const auto& items : mSeriesValues)
        for (const CPGraphItem& item : *items) {
            if (item.value > mMax)
                mMax = item.value;
            if (item.value < mMin)
                mMin = item.value;
        }
    mMinMaxValid = true;
}

void CPGraph::UpdateCalcValues() {
    if (mScaleValid)
        return;
    double a = GetMinValue();
    double b = GetMaxValue();
    int16_t i = 0, j = 0;
    while (a <= -10) {
        a /= 10;
        ++i;
    }
    while (b >= 10) {
        b /= 10;
        ++j;
    }
    mMinDigit = int16_t(std::floor(a));
    mMaxDigit = int16_t(std::ceil(b));
    if (i == j) {
        mExponent = i;
    } else if (i < j) {
        mExponent = j;
        mMinDigit = -1;
    } else {
        mExponent = i;
        mMaxDigit = 1;
    }
    mScaleValid = true;
}

void CPGraph::BroadcastValue(short serie, short entry) {
    CPGraphValueChange data{serie, entry};
    Tell(kCPGraphValue, &data);
}

void CPGraph::Tell(uint32_t code, void* data) {
    if (mHeld > 0) {
        mChangedWhileHeld = true;
        return;
    }
    BroadcastMessage(kCPGraphBroadcast, code, data);
}

void CPGraph::EndChanges() {
    if (mHeld == 0 || --mHeld > 0 || !mChangedWhileHeld) return;
    mChangedWhileHeld = false;
    int16_t count = GetNbOfSeries();
    BroadcastMessage(kCPGraphBroadcast, kCPGraphSeriesCount, &count);
}
