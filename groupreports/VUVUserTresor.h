// The group's cash position: for each day of a period of whole months, the running
// balance of every account counted for cash, as up to three step curves (every
// status, committed and reconciled, reconciled only). The module keeps the settings,
// scales the graph through the totals engine, and keeps the day cursor and the range
// of days as pixel positions in the graph's image, so that the cursor stays in place
// while the period moves.
#pragma once

#include "accountmodules/VUVTresorGraph.h"
#include "core/CPPeriod.h"
#include "mainwindow/VUVUserModule.h"
#include "records/TresorCumul.h"
#include "records/VUVCompteBilanPrefs.h"

#include <vector>

enum : uint32_t {
    kVUVTresorShowCommand = 2011,
    kVUVTresorDetailCommand = 1050,
    kVUVTresorGridCommand = 3300,
    kVUVTresorPrevDayCommand = 3301,
    kVUVTresorNextDayCommand = 3302,
    kVUVTresorElargirCommand = 3303,
    kVUVTresorRetrecirCommand = 3304,
    kVUVTresorAgrandirCommand = 3305,
    kVUVTresorReduireCommand = 3306,
    kVUVTresorDeviseCommand = 9200,
    kVUVTresorMessage = CPFourCC("TRES"),
    kVUVTresorPeriodChanged = 1,
    kVUVTresorGridSwitched = 2,
    kVUVTresorSelectionChanged = 3,
};

enum : short {
    kVUVTresorModuleID = 1016,
    kVUVTresorTitleIndex = 66,
    kVUVTresorMaxHorizZoom = 40,
    kVUVTresorMenuID = 9016,
    // The header above the graph, the amount scale at its left.
    kVUVTresorHeaderHeight = 40,
    kVUVTresorRuleWidth = 80,
};

// The graph's image is addressed with signed 16-bit pixels.
constexpr double kVUVTresorMaxPixels = 32767;

class CPControl;
class CPView;
class VUVDetail;
class VUVDetailFilter;

class VUVUserTresor : public VUVUserModule, public VUVTresorGraph {
public:
    VUVUserTresor(VUVUserPreferences& group, bool registered);
    ~VUVUserTresor() override;

    void IUserTresor(CPWindow* window);

    bool IsRegistered() const { return mRegistered; }

    void Calibrate() override;
    void MoveCursorToDate(uint32_t date) override;
    void SetSelection(uint32_t first, uint32_t last) override;

    void DoPreviousDay() override;
    void DoElargir() override;
    void DoRetrecir() override;
    void DoAgrandir() override;
    void DoReduire() override;
    void SetShowGrid(bool shown);

    void GoToNextPeriod() override;
    void GoToPrevPeriod() override;
    using VUVPeriodCommands::DoCmdDefinePeriodLength;
    void DoCmdDefinePeriodLength(short months) override;
    // Starts the period at the date, keeping its number of months; false for no date or
    // a period too long for the graph's image.
    bool SetPeriodBegin(uint32_t date) override;

    // Lists the operations behind the cursor's day, or with a range and not dayOnly
    // behind the range, in a detail window; the window opened, or null.
    VUVDetail* DoCmdDetail(bool dayOnly) override;
    // The detail of filter (handed over): a window of its own; a display shows it its way.
    virtual VUVDetail* MakeDetail(VUVDetailFilter* filter);
    // The statuses the detail lists: 1 planned, 2 committed, 4 reconciled.
    virtual short GetDetailStatusMask() { return 7; }

    virtual void PeriodChanged() {}
    void SelectionChanged() override;

    // The arrows move the cursor by a day; with the command key they zoom.
    bool HandleKeyDown(unsigned char character, short modifiers) override;

    void SetShowStatus(bool prevu, bool engage, bool pointe) override;
    void SetDeviseCode(uint32_t code) override;
    // The display currency's pop-up of the window showing the graph; null without one.
    virtual CPControl* GetDeviseMenuControl() { return mDeviseMenu; }
    uint32_t GetMenuDevise();
    void SetMenuDevise(uint32_t code);
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // Printing: under the standard header, the scale at the left of each page and the
    // graph's image over as many pages across and down as it needs.
    void Paginate(Rect page, short* across, short* down, bool* acrossFirst) override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override;
    // "Trésorerie de" the graph's name, into title (its window's title and its pages').
    unsigned char* GraphTitle(unsigned char* title);

    // ---- what the graph's panes read; each pane writes itself here as it is made and
    // takes itself out as it goes.
    VUVModule& GetGraphModule() override { return *this; }
    VUVTotaux* GetGraphTotaux() override;
    uint32_t GetGraphDevise() override;
    // The header, the scroller with the scale and the graph, and the currency pop-up,
    // filling the window's content.
    void MakeTresorViews(CPWindow* window);
    uint32_t GetModuleType() override { return CPFourCC("eTre"); }
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    short GetModuleMenuID() override { return kVUVTresorMenuID; }
    bool DoCommand(uint32_t command) override;

protected:
    int32_t GetMaxPeriodMonths() const override { return 24; }

private:
    // Whether the image would stay within 16-bit pixels.
    bool Fits(const CPPeriod& period, int32_t horizZoom, int32_t vertZoom) const;
    void PeriodMoved();
    void RefreshViews();
    bool DoTresorCommand(uint32_t command);

    bool mRegistered;
    CPControl* mDeviseMenu = nullptr;
    std::vector<CPPane*> mOwnViews;
};
