// The cash-flow forecast of one account: day by day over a period of whole months,
// the balance counting reconciled operations only, committed and reconciled ones, and
// every operation, and on request a fourth curve, the simulation: the all-status
// balance plus the future occurrences of scheduled operations, the objectives of
// categories and free simulated entries, over five years from the day the lines are
// built. The module keeps the settings, the simulation lines and their cumulation,
// scales the graph through the totals engine and keeps the day cursor or the range
// of days as pixels of the graph's image.
#pragma once

#include "core/CPPeriod.h"
#include "accountmodules/VUVTresorGraph.h"
#include "mainwindow/VUVCompteModule.h"
#include "records/OperationAuto.h"
#include "records/TresorCumul.h"
#include "records/VUVCompteBilanPrefs.h"

#include <memory>
#include <utility>
#include <vector>

class CPControl;
class CPPane;
class CPView;
class VUVCompteTresorSimuHeader;
class VUVDetail;
class VUVDetailFilter;
struct Categorie;

enum : uint32_t {
    kVUVCompteTresorDeleteCommand = 21,
    kVUVCompteTresorDetailCommand = 1050,
    kVUVCompteTresorShowCommand = 1101,
    kVUVCompteTresorAdjustDatesCommand = 3109,
    kVUVCompteTresorAdjustPrevuesCommand = 3121,
    kVUVCompteTresorGridCommand = 3300,
    kVUVCompteTresorPrevDayCommand = 3301,
    kVUVCompteTresorNextDayCommand = 3302,
    kVUVCompteTresorElargirCommand = 3303,
    kVUVCompteTresorRetrecirCommand = 3304,
    kVUVCompteTresorAgrandirCommand = 3305,
    kVUVCompteTresorReduireCommand = 3306,
    kVUVCompteTresorSimulationCommand = 3307,
    kVUVCompteTresorNewSimulationCommand = 3308,
    kVUVCompteTresorActionsCommand = 3310,
    kVUVCompteTresorDeviseCommand = 9200,

    kVUVCompteTresorMessage = CPFourCC("TRES"),
    kVUVCompteTresorPeriodChanged = 1,
    kVUVCompteTresorGridSwitched = 2,
    kVUVCompteTresorSelectionChanged = 3,
    kVUVCompteTresorFontChanged = 4,
    // The simulation lines were added to, changed, removed or sorted.
    kVUVCompteTresorLinesChanged = 5,
};

enum : short {
    kVUVCompteTresorModuleID = 1005,
    kVUVCompteTresorMaxHorizZoom = 40,
    kVUVCompteTresorMinVertZoom = -10,
    // The forecast's own menu while its window is in front.
    kVUVCompteTresorMenuID = 9071,
};

// Days of the forecast, from the day its lines are built.
constexpr uint32_t kVUVCompteTresorForecastSeconds = 157680000; // 1,825 days

// The kinds of lines: a free simulated entry, a scheduled operation, a category.
constexpr TresorSimuDataType kTresorSimuFree = 0, kTresorSimuAuto = 1, kTresorSimuCategorie = 2;

// One line of the simulation. What an enabled line put into the simulation curve is
// kept with it, so that taking it out removes exactly that, whatever its formula or
// the account answer at that moment.
struct TresorSimuDataItem {
    TresorSimuDataType kind = kTresorSimuFree;
    bool enabled = false;
    short simulationId = 0; // the record keeping the line's state, or the free simulation; 0 none yet
    short resId = 0;        // the scheduled operation or the category
    Simulation simulation;  // kind 0
    OperationAuto autoOp;   // kind 1
    double objectif = 0;    // kind 2: the category's monthly objective
    TimeUnit unit = kTimeWeeks; // kind 2: one amount per step of this unit
    std::vector<std::pair<uint32_t, double>> added; // (day, amount) in the simulation curve
};

class VUVCompteTresor : public VUVCompteModule, public VUVTresorGraph {
public:
    // registered: the account's forecast; its settings are written back at the end.
    VUVCompteTresor(VUVCompte& compte, bool registered);
    ~VUVCompteTresor() override;

    // The module, then its window: with none given it makes its own, with the curve,
    // its amount scale, its header and, when the simulation is shown, its lines.
    virtual void ICompteTresor(CPWindow* window);

    bool IsRegistered() const { return mRegistered; }
    uint32_t GetBeginDate() const { return mForecast.GetBeginDate(); }
    uint32_t GetEndDate() const { return mForecast.GetEndDate(); }
    bool HasSimulation() const override { return mPrefs.showSimulation != 0; }
    bool IsSimulationInitialised() const { return mSimulationInitialised; }
    TresorCumul& GetSimulationCumul() { return mSimulation; }
    TresorCumul* GetSimulationCurve() override { return &mSimulation; }

    // ---- scales and selection
    void Calibrate() override;
    void MoveCursorToDate(uint32_t date) override;
    void SetSelection(uint32_t first, uint32_t last) override;
    void SelectionChanged() override;
    virtual void PeriodChanged() {}

    // ---- the cursor day's figures
    // The simulated balance of the day: the curve's value then, or before its first
    // item the value it starts from.
    double GetSimulatedBalance(uint32_t date) override;

    // ---- commands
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
    bool SetPeriodBegin(uint32_t date) override;
    // The operations of the cursor's day, or with a range and not dayOnly of the range.
    VUVDetail* DoCmdDetail(bool dayOnly) override;
    virtual VUVDetail* MakeDetail(VUVDetailFilter* filter);
    // The statuses the detail lists: 1 planned, 2 committed, 4 reconciled.
    virtual short GetDetailStatusMask() { return 7; }
    virtual void DoUserAdjustDatesPointe();
    void DoUserAdjustOpPrevues();
    bool HandleKeyDown(unsigned char character, short modifiers) override;

    // ---- simulation
    virtual void ShowSimulation(bool show);
    void InitSimulation();
    size_t GetNbOfSimulationItems() const { return mLines.size(); }
    // n from 1; null outside.
    const TresorSimuDataItem* GetSimulationItem(size_t n) const;
    // The line of that kind and record (kinds 1 and 2), or of that simulation record
    // (kind 0, any kind of line); 0 when none.
    size_t FindSimulation(TresorSimuDataType kind, short id) const;
    size_t FindSimulation(short simulationId) const;
    // Switches a line on or off, keeping its state in the simulations; the previous state.
    bool SetSimulationItemState(size_t n, bool enabled);
    // The selected lines (from 1): the free simulations go after one question, the
    // others beep and stay.
    void DoDeleteSimulation(const std::vector<size_t>& lines);
    void DoNewSimulation();
    // The lines the simulation list has selected, for command 21.
    void SetSelectedSimulationItems(std::vector<size_t> lines) { mSelectedLines = std::move(lines); }
    const std::vector<size_t>& GetSelectedSimulationItems() const { return mSelectedLines; }
    // The texts of a line's cells, as the list shows them and sorts by them.
    void GetLineString(const TresorSimuDataItem& line, short column, unsigned char* text);
    void SortSimulationItems(short column, bool ascending, short secondColumn, bool secondAscending);
    void GetSortColumn(short* column, bool* ascending, short* secondColumn, bool* secondAscending) const;

    // ---- what the graph's panes read
    VUVModule& GetGraphModule() override { return *this; }
    VUVTotaux* GetGraphTotaux() override;
    uint32_t GetGraphDevise() override;

    // ---- VUVModule / VUVCompteModule
    void SetShowStatus(bool prevu, bool engage, bool pointe) override;
    bool ShowPrevu() const override { return mPrefs.showPrevu != 0; }
    bool ShowEngage() const override { return mPrefs.showEngage != 0; }
    bool ShowPointe() const override { return mPrefs.showPointe != 0; }
    void SetDeviseCode(uint32_t code) override;
    uint32_t GetDeviseCode() override { return mPrefs.devise; }
    uint32_t GetModuleType() override { return CPFourCC("eTre"); }
    void Preload() override;
    void AddOperation(int32_t id, Operation& op) override;
    void ModifyOperation(int32_t id, Operation& oldOp, Operation& newOp) override;
    void DeleteOperation(int32_t id, Operation& op) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    short GetModuleMenuID() override { return kVUVCompteTresorMenuID; }
    // Printing: the curve under the standard header, in as many pages across and down
    // as its image needs.
    void Paginate(Rect page, short* across, short* down, bool* acrossFirst) override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override;
    // "Trésorerie de" the graph's name, into title (its window's title and its pages').
    unsigned char* GraphTitle(unsigned char* title);

    // The module's own window: the curve, for tests and the desktop. Each pane writes
    // itself here as it is made and takes itself out as it goes.
    CPView* GetCurveView() const { return mCurveView; }
    CPPane* GetDivider() const { return mDivider; }
    void SetDivider(CPPane* divider) { mDivider = divider; }
    CPView* GetFillerView() const { return mFillerView; }
    void SetFillerView(CPView* view) { mFillerView = view; }
    CPView* GetSimulationListView() const { return mSimuListView; }
    void SetSimulationListView(CPView* view) { mSimuListView = view; }
    // What holds the simulation's lines, below the divider.
    CPPane* GetSimulationPane() const { return mSimuPane; }
    CPPane* GetSimulationHeaderView() const { return mSimuHeaderView; }
    void SetSimulationHeaderView(CPPane* view) { mSimuHeaderView = view; }

    // The simulation list's font and size; each change is broadcast ('TRES' 4), and the
    // size gives the list's lines their height (the size + 5).
    short GetTextFont() const { return mTextFont; }
    short GetTextSize() const { return mTextSize; }
    void SetTextFont(short font);
    void SetTextSize(short size);
    short GetLineHeight() const { return short(mTextSize + 5); }
    // The divider's place, kept as the height of the lines below it.
    void StoreDividerPosition();

    // The pop-ups of the window showing the forecast: the display currency and the
    // actions; null when it has none.
    virtual CPControl* GetDeviseMenuControl() { return mDeviseMenu; }
    virtual CPControl* GetActionsMenuControl() { return mActionsMenu; }
    // The currency the pop-up shows (0 without one), and the pop-up set to a currency.
    uint32_t GetMenuDevise();
    void SetMenuDevise(uint32_t code);
    // The action chosen in the actions pop-up (1 the reconciliation dates, 2 the planned
    // operations), then the pop-up back to no choice.
    void DoUserActionsPopUpMenu();
    // The simulation list's columns, made with the module and saved when it goes.
    VUVCompteTresorSimuHeader* GetSimulationHeader() const { return mSimuHeader.get(); }
    // The list's corner button and the bar under it write themselves here.
    CPView* GetSimulationDisplayView() const { return mSimuDisplayView; }
    void SetSimulationDisplayView(CPView* view) { mSimuDisplayView = view; }
    CPView* GetSimulationBottomView() const { return mSimuBottomView; }
    void SetSimulationBottomView(CPView* view) { mSimuBottomView = view; }

protected:
    // The views of the module's own window; a display building its own leaves them.
    virtual void MakeOwnViews();
    virtual void MakeSimulationViews();
    virtual void DeleteSimulationViews();
    void RefreshViews();

private:
    // Adds the lines' occurrences (add) or takes out what they put in.
    void LoadSimulationItem(TresorSimuDataItem& line, bool add);
    void GenerateOccurrences(TresorSimuDataItem& line);
    size_t AddAutoItem(short id, const OperationAuto& record, bool enabled);
    size_t AddCategorieItem(short id, const Categorie& record, bool enabled);
    size_t AddSimulationRecordItem(short id, const Simulation& record);
    size_t AddSimulationItem(TresorSimuDataType kind, short id);
    void ModifySimulationItem(TresorSimuDataType kind, short id);
    void CheckSimulationItems();
    void SaveSimulationItem(size_t n);
    bool LineRecordExists(const TresorSimuDataItem& line);
    // The amount of one occurrence of a free simulation: its formula, 0 when it fails
    // (told once per walk, through failed).
    double SimulationAmount(Simulation& simulation, Operation& op, bool& failed);
    void LinesChanged();
    void PeriodMoved();
    void CursorKept();
    bool DoTresorCommand(uint32_t command);

    bool mRegistered;
    bool mSimulationInitialised = false;
    std::vector<TresorSimuDataItem> mLines;
    TresorCumul mSimulation;
    CPPeriod mForecast{0, 0};
    short mSortColumn = 2;
    bool mSortAscending = true;
    short mSortSecondColumn = 3;
    bool mSortSecondAscending = true;
    bool mPreloading = false;
    bool mBuilding = false; // the lines are being built: one running-balance pass at the end
    uint64_t mLineLoads = 0;
    std::vector<size_t> mSelectedLines;
    CPPane* mDivider = nullptr;
    CPView* mFillerView = nullptr;
    CPPane* mSimuPane = nullptr;
    CPPane* mSimuHeaderView = nullptr;
    CPControl* mDeviseMenu = nullptr;
    CPControl* mActionsMenu = nullptr;
    short mTextFont = 0;
    short mTextSize = 12;
    CPView* mSimuListView = nullptr;
    CPView* mSimuDisplayView = nullptr;
    CPView* mSimuBottomView = nullptr;
    std::unique_ptr<VUVCompteTresorSimuHeader> mSimuHeader;
    std::vector<CPPane*> mOwnViews;
};

// Opens the account's forecast in its own window, or brings it to front.
void VUVShowCompteTresor(VUVCompte& compte);
