// What the cash graph's panes need of the module they show, so that one set of panes
// serves the account's forecast and the group's cash position: the drawing data and
// the cumulations behind it, the day cursor and range, the currency the amounts are
// counted in, and the places where each pane registers itself.
#pragma once

#include "records/TresorCumul.h"

#include <cstdint>

class CPMonthPeriod;
class CPPane;
class CPView;
class VUVDetail;
class VUVModule;
class VUVTotaux;

class VUVTresorGraph {
public:
    virtual ~VUVTresorGraph() = default;

    // The module itself: its broadcasts, its statuses and its display currency.
    virtual VUVModule& GetGraphModule() = 0;
    // The totals engine whose cash cumulations are drawn; null when there is none.
    virtual VUVTotaux* GetGraphTotaux() = 0;
    // The currency the cumulations are counted in.
    virtual uint32_t GetGraphDevise() = 0;

    virtual const TresorDrawingData& GetDrawingData() const = 0;
    virtual bool GetShowGrid() const = 0;
    // Works the scales out again when the curve's pane changed size.
    virtual void FitToView() = 0;

    virtual int32_t GetCursorPos() const = 0;
    virtual int32_t GetRangeEnd() const = 0;
    virtual void MoveCursorToPos(int32_t position) = 0;
    virtual void SetRangeEnd(int32_t position) = 0;
    virtual bool GetSelection(uint32_t* first, uint32_t* last) const = 0;
    // The cursor on first, and with last (not 0) the range to it.
    virtual void SetSelection(uint32_t first, uint32_t last) = 0;
    virtual void SelectionChanged() = 0;
    virtual bool HandleKeyDown(unsigned char character, short modifiers) = 0;
    // The period shown, in whole months.
    virtual CPMonthPeriod& GetGraphPeriod() = 0;
    // The operations behind the cursor's day, or with a range and not dayOnly the range's.
    virtual VUVDetail* DoCmdDetail(bool dayOnly) = 0;

    // A day along, and the zooms a step, as the keys and the menus ask.
    virtual void DoNextDay() = 0;
    virtual void DoPreviousDay() = 0;
    virtual void DoElargir() = 0;
    virtual void DoRetrecir() = 0;
    virtual void DoAgrandir() = 0;
    virtual void DoReduire() = 0;

    // A fourth curve beside the three statuses (the account's simulation).
    virtual bool HasSimulation() const { return false; }
    virtual TresorCumul* GetSimulationCurve() { return nullptr; }
    virtual double GetSimulatedBalance(uint32_t) { return 0; }

    virtual CPView* GetTresorMainView() const = 0;
    virtual void SetTresorMainView(CPView* view) = 0;
    virtual CPView* GetTresorRuleView() const = 0;
    virtual void SetTresorRuleView(CPView* view) = 0;
    virtual CPPane* GetTresorScrollView() const = 0;
    virtual void SetTresorScrollView(CPPane* view) = 0;
    virtual CPView* GetHeaderView() const = 0;
    virtual void SetHeaderView(CPView* view) = 0;
};

// The graph's keys: alone the arrows move the day; with shift, left and right move the
// range's far end a day (the range starting at the cursor); with the command key they
// zoom. False for any other key.
bool VUVTresorHandleKeyDown(VUVTresorGraph& graph, unsigned char character, short modifiers);
