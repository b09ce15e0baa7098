// What the cash graph's panes need of the module they show, so that one set of panes
// serves the account's forecast and the group's cash position: the drawing data and
// the cumulations behind it, the day cursor and range, the currency the amounts are
// counted in, and the places where each pane registers itself.
#pragma once

#include "core/CPPeriod.h"
#include "mainwindow/VUVPeriodCommands.h"
#include "records/TresorCumul.h"
#include "records/VUVCompteBilanPrefs.h"

#include <cstdint>

class CPPane;
class CPView;
class VUVDetail;
class VUVModule;
class VUVTotaux;

class VUVTresorGraph : public VUVPeriodCommands {
public:
    VUVTresorGraph() : mPeriod(mPrefs.period.begin, mPrefs.period.end) {}
    virtual ~VUVTresorGraph() = default;

    const VUVCompteTresorPrefs& GetPrefs() const { return mPrefs; }
    CPMonthPeriod& GetPeriod() { return mPeriod; }

    // The module itself: its broadcasts, its statuses and its display currency.
    virtual VUVModule& GetGraphModule() = 0;
    // The totals engine whose cash cumulations are drawn; null when there is none.
    virtual VUVTotaux* GetGraphTotaux() = 0;
    // The currency the cumulations are counted in.
    virtual uint32_t GetGraphDevise() = 0;

    virtual const TresorDrawingData& GetDrawingData() const { return mDrawing; }
    virtual bool GetShowGrid() const { return mPrefs.showGrid != 0; }
    // The scales and the image worked out from the settings and the curve's pane.
    virtual void Calibrate() = 0;
    // The curves fill what the scroller shows of them: when its size changed since the
    // last calibration, the scales are worked out again and the cursor and range keep
    // their days.
    virtual void FitToView();
    // The scales worked out again, the cursor and range keeping their days.
    void Recalibrate();
    // What the curve view shows of the image: the scroller's area right of the scale.
    void VisibleCurveSize(short* width, short* height) const;
    // Pixel x of the image stands for first day + ((x + 1) days) / zoom; day d for
    // ((d - first day) in whole days) x zoom - 1.
    uint32_t PositionToDate(int32_t position) const { return TresorXToDate(mDrawing, position); }
    int32_t DateToPosition(uint32_t date) const { return date == 0 ? 0 : TresorDayToX(mDrawing, date); }

    virtual int32_t GetCursorPos() const { return mCursor; }
    virtual int32_t GetRangeEnd() const { return mRangeEnd; }
    uint32_t GetCursorDate() const { return PositionToDate(mCursor); }
    virtual void MoveCursorToDate(uint32_t date) = 0;
    // The cursor kept inside the image; the range cleared.
    virtual void MoveCursorToPos(int32_t position);
    // 0 clears the range; a position is kept inside the image.
    virtual void SetRangeEnd(int32_t position);
    // The cursor's date, and with a range its other end (the two in order): true then.
    virtual bool GetSelection(uint32_t* first, uint32_t* last) const;
    // The cursor on first, and with last (not 0) the range to it.
    virtual void SetSelection(uint32_t first, uint32_t last) = 0;
    virtual void SelectionChanged() = 0;
    virtual bool HandleKeyDown(unsigned char character, short modifiers) = 0;
    // The period shown, in whole months.
    virtual CPMonthPeriod& GetGraphPeriod() { return mPeriod; }
    // The operations behind the cursor's day, or with a range and not dayOnly the range's.
    virtual VUVDetail* DoCmdDetail(bool dayOnly) = 0;

    // A day along, and the zooms a step, as the keys and the menus ask.
    // The cursor a day on, not past the period's end.
    virtual void DoNextDay();
    virtual void DoPreviousDay() = 0;
    virtual void DoElargir() = 0;
    virtual void DoRetrecir() = 0;
    virtual void DoAgrandir() = 0;
    virtual void DoReduire() = 0;

    // A fourth curve beside the three statuses (the account's simulation).
    virtual bool HasSimulation() const { return false; }
    virtual TresorCumul* GetSimulationCurve() { return nullptr; }
    virtual double GetSimulatedBalance(uint32_t) { return 0; }

    virtual CPView* GetTresorMainView() const { return mCurveView; }
    virtual void SetTresorMainView(CPView* view) { mCurveView = view; }
    virtual CPView* GetTresorRuleView() const { return mRuleView; }
    virtual void SetTresorRuleView(CPView* view) { mRuleView = view; }
    virtual CPPane* GetTresorScrollView() const { return mScrollView; }
    virtual void SetTresorScrollView(CPPane* view) { mScrollView = view; }
    virtual CPView* GetHeaderView() const { return mHeaderView; }
    virtual void SetHeaderView(CPView* view) { mHeaderView = view; }

protected:
    const CPMonthPeriod& GetCommandsPeriod() const override { return mPeriod; }

    VUVCompteTresorPrefs mPrefs;
    CPMonthPeriod mPeriod;
    TresorDrawingData mDrawing;
    short mFitWidth = 0, mFitHeight = 0; // the curve view's size at the last calibration
    int32_t mCursor = 0;
    int32_t mRangeEnd = 0;
    CPView* mCurveView = nullptr;
    CPView* mRuleView = nullptr;
    CPPane* mScrollView = nullptr;
    CPView* mHeaderView = nullptr;
};

// The graph's keys: alone the arrows move the day; with shift, left and right move the
// range's far end a day (the range starting at the cursor); with the command key they
// zoom. False for any other key.
bool VUVTresorHandleKeyDown(VUVTresorGraph& graph, unsigned char character, short modifiers);
