// The data behind every chart: series of values by entry, with a name, a symbol and a
// colour per series, a name per entry and a colour per value. It keeps the smallest and
// largest value and a power-of-ten scale for the value axis, and tells its listeners of
// every change ('GRAF'). It draws nothing and has no stored form.
#pragma once

#include "core/CPBroadcaster.h"
#include "graphics/CPGraphicEnv.h"
#include "platform/PlatformTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

constexpr uint32_t kCPGraphBroadcast = CPFourCC("GRAF");
enum : uint32_t {
    kCPGraphSeriesCount = 1,   // data: int16_t, the new number of series
    kCPGraphSerieName = 2,     // data: int16_t, the series
    kCPGraphSerieColor = 3,    // data: int16_t, the series (right after 2)
    kCPGraphEntriesCleared = 4, // data: uint32_t, the number of entries (0)
    kCPGraphEntryName = 5,     // data: the stored length-prefixed name
    kCPGraphValue = 6          // data: CPGraphValueChange
};

struct CPGraphValueChange {
    int16_t serie = 0;
    int16_t entry = 0;  // 0 when a whole series was emptied
};

// Names and symbols are length-prefixed Mac Roman texts of at most 32 characters.
constexpr int kCPGraphNameLength = 32;
using CPGraphName = std::array<unsigned char, kCPGraphNameLength + 1>;

struct CPGraphItem {
    double value = 0;
    RGBColor color{0, 0, 0};
};

struct CPGraphSerieInfos {
    CPGraphName name{};
    CPGraphName symbol{};
    RGBColor color{0, 0, 0};
};

class CPGraph : public CPBroadcaster {
public:
    explicit CPGraph(short nbOfSeries);
    ~CPGraph() override;
    CPGraph(const CPGraph&) = delete;
    CPGraph& operator=(const CPGraph&) = delete;

    virtual void Clear();
    virtual void ClearSeries();

    virtual short SetNbOfSeries(short count);
    virtual short GetNbOfSeries() const;
    virtual void SetSerieName(short serie, const unsigned char* name, const RGBColor& color);
    virtual unsigned char* GetSerieName(short serie, unsigned char* name) const;
    virtual void SetSerieSymbol(short serie, const unsigned char* symbol);
    virtual unsigned char* GetSerieSymbol(short serie, unsigned char* symbol) const;
    virtual RGBColor* GetSerieColor(short serie, RGBColor* color) const;
    virtual double GetSerieSum(short serie, bool absolute) const;
    virtual double GetSerieSum(short serie, short lastEntry, bool absolute) const;

    virtual void ClearEntries();
    virtual void ClearEntries(short serie);
    virtual short GetNbOfEntries() const;
    virtual void SetEntryName(short entry, const unsigned char* name);
    virtual unsigned char* GetEntryName(short entry, unsigned char* name) const;

    virtual void SetValue(short serie, short entry, double value, const RGBColor& color);
    virtual void SetValue(short serie, short entry, double value);
    virtual bool GetValue(short serie, short entry, double* value, RGBColor* color) const;
    virtual short GetValue(short serie, short entry, double* value) const;

    virtual double GetMinValue();
    virtual double GetMaxValue();
    virtual double GetMinPow10Value(short* digit, short* exponent);
    virtual double GetMaxPow10Value(short* digit, short* exponent);

    // What lies behind an item; a model over a table opens the cell's detail.
    virtual void OpenGraphItem(short serie, short entry);

    // Between them the changes tell the listeners nothing; the last end (nested calls
    // count) tells them once, as a new count of series, when anything changed: a chart
    // refilled value by value is drawn again once, not once per value.
    void BeginChanges() { ++mHeld; }
    void EndChanges();

    virtual void UpdateMinMaxValues();
    virtual void UpdateCalcValues();

    // Per-item callbacks of the sums: add the value (or its magnitude) to *(double*)data.
    static void AddItemToSum(CPGraphItem* item, unsigned long index, void* data, bool* stop);
    static void AddAbsItemToSum(CPGraphItem* item, unsigned long index, void* data, bool* stop);

private:
    bool HasSerie(short serie) const { return serie >= 1 && serie <= GetNbOfSeries(); }
    void BroadcastValue(short serie, short entry);
    // A change told at once, or kept for the end of the changes held.
    void Tell(uint32_t code, void* data);

    std::vector<std::unique_ptr<std::vector<CPGraphItem>>> mSeriesValues;
    std::vector<CPGraphSerieInfos> mSeriesInfos;
    uint32_t mNbOfEntries = 0;
    std::vector<CPGraphName> mEntryNames;
    double mMin = -1.0;
    double mMax = 1.0;
    bool mMinMaxValid = true;
    int16_t mMinDigit = 0;
    int16_t mMaxDigit = 0;
    int16_t mExponent = 0;
    bool mScaleValid = true;
    int mHeld = 0;
    bool mChangedWhileHeld = false;
};

// Holds a graph's changes for the life of a scope.
class CPGraphChanges {
public:
    explicit CPGraphChanges(CPGraph& graph) : mGraph(graph) { mGraph.BeginChanges(); }
    ~CPGraphChanges() { mGraph.EndChanges(); }
    CPGraphChanges(const CPGraphChanges&) = delete;
    CPGraphChanges& operator=(const CPGraphChanges&) = delete;

private:
    CPGraph& mGraph;
};
