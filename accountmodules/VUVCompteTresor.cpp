#include "accountmodules/VUVCompteTresor.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteActions.h"
#include "account/VUVCompteDetailFilters.h"
#include "account/VUVCompteVariables.h"
#include "accountmodules/VUVCompteTresorSimu.h"
#include "accountmodules/VUVCompteTresorViews.h"
#include "core/CPDates.h"
#include "core/CPElision.h"
#include "core/CPFormula.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVDetail.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVPrint.h"
#include "records/Categorie.h"
#include "records/Operation.h"
#include "records/Schedules.h"
#include "records/SortComparators.h"
#include "records/VUVCompteDisplaySets.h"
#include "records/VUVCompteMessages.h"
#include "records/VUVCompteReferenceSets.h"
#include "records/VUVCompteTotaux.h"
#include "records/VUVOperationAutoSets.h"
#include "ui/CPDialDialog.h"
#include "ui/CPPopUpButton.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kDay = 86400;
// Texts: prompts and the progress (353), the window title (360), the formula error (258),
// the simulation list (439).
enum : short {
    kPromptStrings = 353, kBuildingIndex = 87,
    kTitleStrings = 360, kTitleIndex = 12,
    kFormulaStrings = 258, kFormulaFailedIndex = 10,
    kSimuStrings = 439, kEnabledText = 10, kKindTexts = 11, kCategorieNextText = 14, kUnitTexts = 15,
    kDeleteQuestion = 20, kTodayText = 21, kActionsTitle = 40,
};
// The header's pop-ups: the actions (local menu 76) and the display currency.
enum : short { kActionsMenuID = 76, kPopUpHeight = 24, kDevisePopUpWidth = 140, kActionsPopUpWidth = 120 };
// The image is addressed with signed 16-bit pixels.
constexpr double kMaxPixels = 32767;

uint32_t Today() {
    const uint32_t now = CPGetDate();
    return CPGetDate(uint16_t(CPGetDayOfMonth(now)), uint16_t(CPGetMonth(now)), uint16_t(CPGetYear(now)));
}

// Zoom z pixels for 2,000 units, and below 1 one step finer each: 1/2, 1/3, ...
double VerticalScale(int32_t vertZoom) {
    const double z = vertZoom >= 1 ? double(vertZoom) : 1.0 / (2.0 - vertZoom);
    return z * 0.5 / 1000;
}

void SetPascal(unsigned char* out, const std::string& text) {
    out[0] = uint8_t(std::min<size_t>(text.size(), 255));
    std::memcpy(out + 1, text.data(), out[0]);
}
std::string Chars(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Passes the first alert of a walk on and keeps the others: a formula that fails fails
// for every occurrence, and one message says it.
class OnceAlerts : public CPQuestions {
public:
    OnceAlerts() : mNext(CPAsk()) {}
    void Alert(const PlatformMessage& message) override {
        if (!mShown) mNext.Alert(message);
        mShown = true;
    }
    void Warning(const PlatformMessage& message) override {
        if (!mShown) mNext.Warning(message);
        mShown = true;
    }
    bool Shown() const { return mShown; }

private:
    CPQuestions& mNext;
    bool mShown = false;
};

} // namespace

// ---------------------------------------------------------------- life

VUVCompteTresor::VUVCompteTresor(VUVCompte& compte, bool registered)
    : VUVCompteModule(compte, kVUVCompteTresorModuleID), mRegistered(registered) {
    if (VUVCompteTotaux* totaux = compte.GetTotaux()) mSimulation = totaux->GetFinalTresorCumul();
    if (mRegistered) compte.SetModuleWindow(kVUVTresorModule, this);
    compte.GetPrefs(mPrefs);
    // A damaged record keeps the current year and the default zooms.
    if (mPrefs.period.begin != 0 && mPrefs.period.end >= mPrefs.period.begin)
        mPeriod = CPMonthPeriod(mPrefs.period.begin, mPrefs.period.end);
    const VUVCompteTresorPrefs defaults;
    if (mPrefs.horizZoom < 1 || mPrefs.horizZoom > kVUVCompteTresorMaxHorizZoom) mPrefs.horizZoom = defaults.horizZoom;
    if (mPrefs.vertZoom < kVUVCompteTresorMinVertZoom - 1) mPrefs.vertZoom = defaults.vertZoom;
    VUVModule::SetDeviseCode(mPrefs.devise);
    VUVModule::SetShowStatus(mPrefs.showPrevu != 0, mPrefs.showEngage != 0, mPrefs.showPointe != 0);
    if (auto* set = compte.GetSimulations()) set->AddListener(this, true);
    if (auto* set = compte.GetCategories()) set->AddListener(this, true);
    if (auto* set = compte.GetOpAutomatiques()) set->AddListener(this, true);
    if (VUVCompteTotaux* totaux = compte.GetTotaux()) totaux->AddListener(this, true);
    mSimuHeader = std::make_unique<VUVCompteTresorSimuHeader>(compte, *this);
}

VUVCompteTresor::~VUVCompteTresor() {
    StoreDividerPosition();
    DeleteSimulationViews();
    // Inner panes first: a pane leaves the one that holds it.
    for (auto it = mOwnViews.rbegin(); it != mOwnViews.rend(); ++it) {
        (*it)->DetachFromParent();
        delete *it;
    }
    mOwnViews.clear();
    mCurveView = mRuleView = mHeaderView = nullptr;
    mScrollView = mDivider = mSimuPane = nullptr;
    mDeviseMenu = mActionsMenu = nullptr;
    mSimuHeader.reset();
    if (!mRegistered) return;
    VUVCompte& compte = GetCompte();
    mPrefs.period.begin = mPeriod.GetBeginDate();
    mPrefs.period.end = mPeriod.GetEndDate();
    compte.SetPrefs(mPrefs);
    if (compte.GetCompteTresor() == this) compte.SetModuleWindow(kVUVTresorModule, nullptr);
}

unsigned char* VUVCompteTresor::GraphTitle(unsigned char* title) {
    return GetNamedTitle(kTitleStrings, kTitleIndex, title);
}

void VUVCompteTresor::ICompteTresor(CPWindow* window) {
    ICompteModule(window);
    const bool own = OwnsWindow() && GetWindow();
    if (own) {
        unsigned char title[256] = {0};
        GetWindow()->SetName(GraphTitle(title));
        MakeOwnViews();
    }
    // Opened showing the simulation, its lines are there at once.
    if (HasSimulation()) ShowSimulation(true);
    Calibrate();
    MoveCursorToDate(Today());
    SelectionChanged();
    if (auto* curve = dynamic_cast<VUVCompteTresorView*>(mCurveView)) curve->ScrollToCursor();
    if (own) {
        GetWindow()->LoadPosition();
        GetWindow()->Show();
        FitToView();
    }
}

void VUVCompteTresor::MakeOwnViews() {
    CPWindow* w = GetWindow();
    Rect frame{};
    w->GetContainerFrame(&frame);
    const long width = frame.right - frame.left, height = frame.bottom - frame.top;
    const long below = height - kVUVCompteTresorHeaderHeight;
    auto* header = new VUVCompteTresorHeaderView(GetCompte(), *this, w, nullptr, 1, 0, 0, width,
                                                 kVUVCompteTresorHeaderHeight, kVUVTresorFollowWidth);
    // At the header's right end, the actions and the display currency.
    const long popupTop = (long(kVUVCompteTresorHeaderHeight) - long(kPopUpHeight)) / 2;
    auto* devise = new VUVDevisesPopUpButton(VUVGetUserPreferences(), this, nullptr, kVUVCompteTresorDeviseCommand, w,
                                             nullptr, 10, width - kDevisePopUpWidth - 10, popupTop, kDevisePopUpWidth,
                                             kPopUpHeight, kVUVTresorFollowRight);
    auto* actions = new CPPullDownButton(this, nullptr, kVUVCompteTresorActionsCommand, w, nullptr, 11,
                                         width - kDevisePopUpWidth - kActionsPopUpWidth - 20, popupTop,
                                         kActionsPopUpWidth, kPopUpHeight, kVUVTresorFollowRight, 0);
    // The title (the pull-down's item 0), then the two adjustments as the local menu
    // names them.
    unsigned char title[256] = {0};
    CPString(kSimuStrings, kActionsTitle).GetString(title);
    actions->SetTitle(title);
    CPMenu local(kActionsMenuID, false, false);
    for (short item = 1; item <= local.GetNbOfItems(); ++item) {
        unsigned char name[256] = {0};
        local.GetItem(item, name);
        actions->AddItem(name, true, false, true);
    }
    mDeviseMenu = devise;
    mActionsMenu = actions;
    SetMenuDevise(mPrefs.devise);
    // Under the header the divider: the scroller of the curves above, the simulation's
    // lines below (folded away while the simulation is hidden).
    auto* divider = new VUVCompteTresorViewDivider(*this, w, nullptr, 7, 0, kVUVCompteTresorHeaderHeight, width,
                                                   below, kVUVTresorFollowSize);
    auto* scroller = new VUVCompteTresorScrollView(GetCompte(), *this, w, divider, 8, 0, 0, width, below,
                                                   kVUVTresorFollowSize);
    // The curves first: the scroller scrolls the first pane it holds both ways.
    auto* curve = new VUVCompteTresorView(GetCompte(), *this, w, scroller, 3, kVUVCompteTresorRuleWidth, 0,
                                          width - kVUVCompteTresorRuleWidth, below, kVUVTresorFollowSize);
    auto* rule = new VUVCompteTresorRuleView(GetCompte(), *this, w, scroller, 2, 0, 0, kVUVCompteTresorRuleWidth,
                                             below, kVUVTresorFollowHeight);
    scroller->SetScrollingView(curve);
    auto* lines = new CPContainerView(w, divider, 9, 0, 0, width, 0, kVUVTresorFollowSize);
    mOwnViews = {header, devise, actions, divider, scroller, curve, rule, lines};
    mHeaderView = header;
    mSimuPane = lines;
    divider->CollapseSubView(2, false);
    // The curve takes the keys: the arrows move the day.
    if (PlatformWindow* platform = w->GetCocoaWindow()) platform->MakeFirstResponder(curve->GetCocoaView());
}

void VUVCompteTresor::MakeSimulationViews() {
    auto* divider = dynamic_cast<VUVCompteTresorViewDivider*>(mDivider);
    if (mSimuListView || !mSimuPane || !divider || !GetWindow()) return;
    CPWindow* w = GetWindow();
    divider->UncollapseSubView(2, false);
    // The lines get the height they had, within what the divider allows.
    divider->SetSecondHeight(mPrefs.simuOffset);
    const long width = mSimuPane->GetWidth(), height = mSimuPane->GetHeight();
    const long listHeight = std::max<long>(0, height - kVUVTresorSimuBottomHeight);
    new VUVCompteTresorSimuListView(GetCompte(), *this, w, mSimuPane, 4, 0, 0, width, listHeight,
                                    kVUVTresorFollowSize);
    // The corner over the right end of the list's titles, the bar under the list.
    new VUVCompteTresorSimuDisplayView(GetCompte(), *this, w, mSimuPane, 5, width - kVUVTresorSimuCornerSize, 0,
                                       kVUVTresorSimuCornerSize, GetLineHeight(), kVUVTresorFollowRight);
    new VUVCompteTresorSimuBottomView(GetCompte(), *this, w, mSimuPane, 6, 0, listHeight, width,
                                      kVUVTresorSimuBottomHeight, kVUVTresorFollowBottom, false);
}

void VUVCompteTresor::DeleteSimulationViews() {
    if (!mSimuListView) return;
    StoreDividerPosition();
    // Each clears its place in the module as it goes.
    for (CPView* view : {mSimuBottomView, mSimuDisplayView, mSimuListView}) {
        if (!view) continue;
        view->DetachFromParent();
        delete view;
    }
    mSimuListView = nullptr;
    if (auto* divider = dynamic_cast<VUVCompteTresorViewDivider*>(mDivider)) divider->CollapseSubView(2, false);
}

void VUVCompteTresor::StoreDividerPosition() {
    auto* divider = dynamic_cast<VUVCompteTresorViewDivider*>(mDivider);
    if (!divider || !mSimuListView || divider->IsSubViewCollapsed(2)) return;
    if (const short height = divider->GetSecondHeight(); height > 0) mPrefs.simuOffset = height;
}

uint32_t VUVCompteTresor::GetMenuDevise() { return VUVGetMenuDevise(GetDeviseMenuControl(), 0); }

void VUVCompteTresor::SetMenuDevise(uint32_t code) { VUVSetMenuDevise(GetDeviseMenuControl(), code); }

void VUVCompteTresor::DoUserActionsPopUpMenu() {
    CPControl* popup = GetActionsMenuControl();
    if (!popup) return;
    const long chosen = popup->GetValue();
    popup->SetValue(0);
    if (chosen == 1) DoCommand(kVUVCompteTresorAdjustDatesCommand);
    else if (chosen == 2) DoCommand(kVUVCompteTresorAdjustPrevuesCommand);
}

void VUVCompteTresor::SetTextFont(short font) {
    if (font == mTextFont) return;
    mTextFont = font;
    BroadcastMessage(kVUVCompteTresorMessage, kVUVCompteTresorFontChanged, nullptr);
}

void VUVCompteTresor::SetTextSize(short size) {
    size = std::clamp<short>(size, 6, 72);
    if (size == mTextSize) return;
    mTextSize = size;
    BroadcastMessage(kVUVCompteTresorMessage, kVUVCompteTresorFontChanged, nullptr);
}

void VUVCompteTresor::RefreshViews() {
    for (CPView* view : {mHeaderView, mRuleView, mCurveView})
        if (view) view->Refresh();
    if (mSimuListView) mSimuListView->Refresh();
    if (mSimuBottomView) mSimuBottomView->Refresh();
}

// ---------------------------------------------------------------- scales

void VUVCompteTresor::Calibrate() {
    TresorCalibrateData calibration;
    calibration.verticalScale = VerticalScale(mPrefs.vertZoom);
    calibration.horizontalScale = mPrefs.horizZoom;
    calibration.showFinal = ShowPrevu();
    calibration.showEngage = ShowEngage();
    calibration.showPointe = ShowPointe();
    calibration.period = &mPeriod;
    calibration.simulation = HasSimulation() ? &mSimulation : nullptr;
    VisibleCurveSize(&mFitWidth, &mFitHeight);
    calibration.fitWidth = uint16_t(mFitWidth);
    calibration.fitHeight = uint16_t(mFitHeight);
    if (VUVCompteTotaux* totaux = GetCompte().GetTotaux()) totaux->GetTresorDrawingData(&calibration, &mDrawing);
    mCursor = std::clamp<int32_t>(mCursor, 0, std::max<int32_t>(0, mDrawing.width - 1));
    if (mRangeEnd) mRangeEnd = std::clamp<int32_t>(mRangeEnd, 0, std::max<int32_t>(0, mDrawing.width - 1));
    if (auto* header = dynamic_cast<VUVCompteTresorHeaderView*>(mHeaderView)) header->Update();
    if (auto* curve = dynamic_cast<VUVCompteTresorView*>(mCurveView)) curve->ImageChanged();
    RefreshViews();
}

VUVTotaux* VUVCompteTresor::GetGraphTotaux() { return GetCompte().GetTotaux(); }

uint32_t VUVCompteTresor::GetGraphDevise() { return GetCompte().GetCompteDevise(); }

void VUVCompteTresor::MoveCursorToDate(uint32_t date) {
    MoveCursorToPos(DateToPosition(date));
}

void VUVCompteTresor::SetSelection(uint32_t first, uint32_t last) {
    MoveCursorToDate(first);
    SetRangeEnd(last ? DateToPosition(last) : 0);
    if (mCurveView) mCurveView->Refresh();
}

void VUVCompteTresor::SelectionChanged() {
    BroadcastMessage(kVUVCompteTresorMessage, kVUVCompteTresorSelectionChanged, nullptr);
}

double VUVCompteTresor::GetSimulatedBalance(uint32_t date) {
    return mSimulation.GetBalanceAt(date);
}

// ---------------------------------------------------------------- days and zooms

void VUVCompteTresor::DoPreviousDay() {
    const uint32_t date = GetCursorDate() - kDay;
    // Position -1 would stand for the first day itself: the image starts one day in.
    if (date < mPeriod.GetBeginDate() || DateToPosition(date) < 0) return;
    MoveCursorToDate(date);
    SelectionChanged();
}

// After a zoom the cursor is on its day again: the header tells it and the curve shows it.
void VUVCompteTresor::CursorKept() {
    SelectionChanged();
    if (auto* curve = dynamic_cast<VUVCompteTresorView*>(mCurveView)) curve->ScrollToCursor();
}

// Zooms step from what is shown: a scale raised to fill the view is the one widened
// or enlarged, and one cannot narrow or reduce below the view.
void VUVCompteTresor::DoElargir() {
    const double days = double(mPeriod.GetEndDate() - mPeriod.GetBeginDate()) / kDay;
    const short shown = short(std::max<int32_t>(mPrefs.horizZoom, mDrawing.horizontalScale));
    if (shown >= kVUVCompteTresorMaxHorizZoom || days * (shown + 1) > kMaxPixels) return;
    const uint32_t cursor = GetCursorDate();
    mPrefs.horizZoom = short(shown + 1);
    Calibrate();
    MoveCursorToDate(cursor);
    CursorKept();
}

void VUVCompteTresor::DoRetrecir() {
    if (mPrefs.horizZoom < 2 || mDrawing.fittedWidth) return;
    const uint32_t cursor = GetCursorDate();
    --mPrefs.horizZoom;
    Calibrate();
    MoveCursorToDate(cursor);
    CursorKept();
}

void VUVCompteTresor::DoAgrandir() {
    short next = short(mPrefs.vertZoom + 2);
    // From a fitted scale, the first step above it.
    if (mDrawing.fittedHeight)
        next = short(std::max<double>(next, std::floor(mDrawing.verticalScale * 2000) + 2));
    // No bound but the 16-bit image.
    if ((mDrawing.graphTop - mDrawing.graphBottom) * VerticalScale(next) > kMaxPixels) return;
    mPrefs.vertZoom = next;
    Calibrate();
}

void VUVCompteTresor::DoReduire() {
    if (mPrefs.vertZoom <= kVUVCompteTresorMinVertZoom || mDrawing.fittedHeight) return;
    mPrefs.vertZoom = short(mPrefs.vertZoom - 2);
    Calibrate();
}

void VUVCompteTresor::SetShowGrid(bool shown) {
    mPrefs.showGrid = shown ? 1 : 0;
    BroadcastMessage(kVUVCompteTresorMessage, kVUVCompteTresorGridSwitched, nullptr);
    RefreshViews();
}

// ---------------------------------------------------------------- period

void VUVCompteTresor::PeriodMoved() {
    PeriodChanged();
    Calibrate();
    BroadcastMessage(kVUVCompteTresorMessage, kVUVCompteTresorPeriodChanged, &mPeriod);
}

void VUVCompteTresor::GoToNextPeriod() {
    VUVMoveToNextPeriod(mPeriod);
    PeriodMoved();
}

void VUVCompteTresor::GoToPrevPeriod() {
    VUVMoveToPreviousPeriod(mPeriod);
    PeriodMoved();
}

void VUVCompteTresor::DoCmdDefinePeriodLength(short months) {
    if (months < 1) return;
    CPMonthPeriod longer = mPeriod;
    longer.SetNbOfMonths(months);
    // At the widest zoom a long period would pass the 16-bit image: the zoom gives way.
    const double days = double(longer.GetEndDate() - longer.GetBeginDate()) / kDay;
    while (mPrefs.horizZoom > 1 && days * mPrefs.horizZoom > kMaxPixels) --mPrefs.horizZoom;
    mPeriod = longer;
    PeriodMoved();
    if (GetCursorDate() > mPeriod.GetEndDate()) {
        MoveCursorToDate(mPeriod.GetEndDate());
        SelectionChanged();
    }
}

bool VUVCompteTresor::SetPeriodBegin(uint32_t date) {
    if (date == 0) return false;
    const int32_t months = mPeriod.GetNbOfMonths();
    mPeriod.SetBeginDate(date);
    mPeriod.SetNbOfMonths(months);
    PeriodMoved();
    if (GetCursorDate() < mPeriod.GetBeginDate()) {
        MoveCursorToDate(mPeriod.GetBeginDate());
        SelectionChanged();
    }
    return true;
}

// ---------------------------------------------------------------- settings

void VUVCompteTresor::SetShowStatus(bool prevu, bool engage, bool pointe) {
    mPrefs.showPrevu = prevu ? 1 : 0;
    mPrefs.showEngage = engage ? 1 : 0;
    mPrefs.showPointe = pointe ? 1 : 0;
    VUVCompteModule::SetShowStatus(prevu, engage, pointe);
    Calibrate();
}

void VUVCompteTresor::SetDeviseCode(uint32_t code) {
    mPrefs.devise = code;
    VUVCompteModule::SetDeviseCode(code);
    SetMenuDevise(code);
    RefreshViews();
}

// ---------------------------------------------------------------- operations

void VUVCompteTresor::Preload() {
    // The simulation already starts from every operation: a preload would count them twice.
    mPreloading = true;
    try {
        VUVCompteModule::Preload();
    } catch (...) {
        mPreloading = false;
        throw;
    }
    mPreloading = false;
}

void VUVCompteTresor::AddOperation(int32_t id, Operation& op) {
    VUVCompteModule::AddOperation(id, op);
    if (!mPreloading) mSimulation.AddOperation(op, false);
}

void VUVCompteTresor::ModifyOperation(int32_t id, Operation& oldOp, Operation& newOp) {
    VUVCompteModule::ModifyOperation(id, oldOp, newOp);
    mSimulation.RemoveOperation(oldOp);
    mSimulation.AddOperation(newOp, false);
}

void VUVCompteTresor::DeleteOperation(int32_t id, Operation& op) {
    VUVCompteModule::DeleteOperation(id, op);
    mSimulation.RemoveOperation(op);
}

// ---------------------------------------------------------------- simulation lines

const TresorSimuDataItem* VUVCompteTresor::GetSimulationItem(size_t n) const {
    return n >= 1 && n <= mLines.size() ? &mLines[n - 1] : nullptr;
}

size_t VUVCompteTresor::FindSimulation(TresorSimuDataType kind, short id) const {
    for (size_t i = 0; i < mLines.size(); ++i) {
        const TresorSimuDataItem& line = mLines[i];
        if (kind == kTresorSimuFree ? line.simulationId == id : (line.kind == kind && line.resId == id)) return i + 1;
    }
    return 0;
}

size_t VUVCompteTresor::FindSimulation(short simulationId) const {
    return FindSimulation(kTresorSimuFree, simulationId);
}

void VUVCompteTresor::ShowSimulation(bool show) {
    if (show && !mSimulationInitialised) InitSimulation();
    mPrefs.showSimulation = show ? 1 : 0;
    if (OwnsWindow() && mCurveView) {
        if (show)
            MakeSimulationViews();
        else
            DeleteSimulationViews();
    }
    RefreshViews();
}

void VUVCompteTresor::InitSimulation() {
    const uint32_t today = Today();
    mForecast = CPPeriod(today, today + kVUVCompteTresorForecastSeconds);
    CPDialDialog dial(kPromptStrings, kBuildingIndex, 0, 2);
    // One running-balance pass at the end rather than one per occurrence.
    mSimulation.SetDeferred(true);
    mBuilding = true;
    try {
        VUVCompte& compte = GetCompte();
        if (VUVCompteOpAutosSet* autos = compte.GetOpAutomatiques()) {
            dial.SetLimits(0, 33);
            const short count = autos->GetResourcesCount();
            for (short i = 1; i <= count && i > 0; ++i) {
                const short id = autos->GetNthResource(i, true);
                OperationAuto record;
                if (autos->ReadResource(id, &record)) AddAutoItem(id, record, false);
                dial.SetValue(short(100 * i / count));
            }
        }
        if (VUVCompteCategoriesSet* categories = compte.GetCategories()) {
            dial.SetLimits(34, 66);
            const short count = categories->GetResourcesCount();
            for (short i = 1; i <= count && i > 0; ++i) {
                const short id = categories->GetNthResource(i, true);
                Categorie record;
                if (id > 0 && categories->ReadResource(id, &record)) AddCategorieItem(id, record, false);
                dial.SetValue(short(100 * i / count));
            }
        }
        if (VUVCompteSimulationsSet* simulations = compte.GetSimulations()) {
            dial.SetLimits(67, 100);
            std::vector<short> orphans;
            const short count = simulations->GetResourcesCount();
            for (short i = 1; i <= count && i > 0; ++i) {
                const short id = simulations->GetNthResource(i, true);
                Simulation record;
                if (simulations->ReadResource(id, &record) && AddSimulationRecordItem(id, record) == 0)
                    orphans.push_back(id);
                dial.SetValue(short(100 * i / count));
            }
            // A state kept for a line that no longer exists.
            mSimulationInitialised = true;
            for (short id : orphans) simulations->RemoveResource(id);
        }
    } catch (...) {
        mBuilding = false;
        mSimulation.SetDeferred(false);
        throw;
    }
    mBuilding = false;
    mSimulationInitialised = true;
    mSimulation.SetDeferred(false);
    // In the list's order: by kind (free simulations first), then by name.
    SortSimulationItems(mSortColumn, mSortAscending, mSortSecondColumn, mSortSecondAscending);
}

size_t VUVCompteTresor::AddAutoItem(short id, const OperationAuto& record, bool enabled) {
    TresorSimuDataItem line;
    line.kind = kTresorSimuAuto;
    line.resId = id;
    line.autoOp = record;
    line.enabled = enabled;
    mLines.push_back(std::move(line));
    LoadSimulationItem(mLines.back(), enabled);
    LinesChanged();
    return mLines.size();
}

size_t VUVCompteTresor::AddCategorieItem(short id, const Categorie& record, bool enabled) {
    TresorSimuDataItem line;
    line.kind = kTresorSimuCategorie;
    line.resId = id;
    line.objectif = record.objectif;
    line.unit = kTimeWeeks;
    line.enabled = enabled;
    mLines.push_back(std::move(line));
    LoadSimulationItem(mLines.back(), enabled);
    LinesChanged();
    return mLines.size();
}

size_t VUVCompteTresor::AddSimulationRecordItem(short id, const Simulation& record) {
    const TresorSimuDataType type = record.type;
    if (type == kTresorSimuAuto || type == kTresorSimuCategorie) {
        const size_t n = FindSimulation(type, record.resID);
        if (n == 0) return 0;
        TresorSimuDataItem& line = mLines[n - 1];
        line.simulationId = id;
        line.enabled = record.enabled != 0;
        LoadSimulationItem(line, line.enabled);
        LinesChanged();
        return n;
    }
    TresorSimuDataItem line;
    line.kind = kTresorSimuFree;
    line.simulationId = id;
    line.simulation = record;
    line.enabled = record.enabled != 0;
    mLines.push_back(std::move(line));
    LoadSimulationItem(mLines.back(), mLines.back().enabled);
    LinesChanged();
    return mLines.size();
}

size_t VUVCompteTresor::AddSimulationItem(TresorSimuDataType kind, short id) {
    VUVCompte& compte = GetCompte();
    switch (kind) {
    case kTresorSimuAuto: {
        OperationAuto record;
        auto* set = compte.GetOpAutomatiques();
        return set && set->ReadResource(id, &record) ? AddAutoItem(id, record, true) : 0;
    }
    case kTresorSimuCategorie: {
        Categorie record;
        auto* set = compte.GetCategories();
        return set && set->ReadResource(id, &record) ? AddCategorieItem(id, record, true) : 0;
    }
    default: {
        Simulation record;
        auto* set = compte.GetSimulations();
        return set && set->ReadResource(id, &record) ? AddSimulationRecordItem(id, record) : 0;
    }
    }
}

void VUVCompteTresor::ModifySimulationItem(TresorSimuDataType kind, short id) {
    VUVCompte& compte = GetCompte();
    const size_t n = FindSimulation(kind, id);
    if (n == 0) {
        Categorie record;
        auto* set = compte.GetCategories();
        if (kind == kTresorSimuCategorie && set && set->ReadResource(id, &record) && record.objectif != 0)
            AddCategorieItem(id, record, false);
        return;
    }
    TresorSimuDataItem& line = mLines[n - 1];
    LoadSimulationItem(line, false);
    switch (line.kind) {
    case kTresorSimuAuto:
        if (auto* set = compte.GetOpAutomatiques()) set->ReadResource(line.resId, &line.autoOp);
        break;
    case kTresorSimuCategorie: {
        Categorie record;
        if (auto* set = compte.GetCategories(); set && set->ReadResource(line.resId, &record))
            line.objectif = record.objectif;
        if (line.objectif == 0) {
            mLines.erase(mLines.begin() + long(n - 1));
            LinesChanged();
            return;
        }
        break;
    }
    default:
        if (auto* set = compte.GetSimulations()) set->ReadResource(line.simulationId, &line.simulation);
        break;
    }
    if (line.simulationId != 0) {
        Simulation state;
        if (auto* set = compte.GetSimulations(); set && set->ReadResource(line.simulationId, &state))
            line.enabled = state.enabled != 0;
    }
    LoadSimulationItem(line, line.enabled);
    LinesChanged();
}

bool VUVCompteTresor::LineRecordExists(const TresorSimuDataItem& line) {
    VUVCompte& compte = GetCompte();
    switch (line.kind) {
    case kTresorSimuAuto: return compte.GetOpAutomatiques() && compte.GetOpAutomatiques()->ResourceExists(line.resId);
    case kTresorSimuCategorie: return compte.GetCategories() && compte.GetCategories()->ResourceExists(line.resId);
    default: return compte.GetSimulations() && compte.GetSimulations()->ResourceExists(line.simulationId);
    }
}

void VUVCompteTresor::CheckSimulationItems() {
    bool changed = false;
    for (size_t i = 0; i < mLines.size();) {
        TresorSimuDataItem& line = mLines[i];
        if (LineRecordExists(line)) {
            // The state of a scheduled operation or category went: the line keeps its flag.
            if (line.kind != kTresorSimuFree && line.simulationId != 0 && GetCompte().GetSimulations() &&
                !GetCompte().GetSimulations()->ResourceExists(line.simulationId))
                line.simulationId = 0;
            ++i;
            continue;
        }
        // What the line put in the simulation goes with it.
        LoadSimulationItem(line, false);
        mLines.erase(mLines.begin() + long(i));
        changed = true;
    }
    if (!changed) return;
    // The positions the list had selected now point elsewhere.
    mSelectedLines.clear();
    LinesChanged();
}

void VUVCompteTresor::SaveSimulationItem(size_t n) {
    VUVCompteSimulationsSet* set = GetCompte().GetSimulations();
    if (!set || n < 1 || n > mLines.size()) return;
    TresorSimuDataItem& line = mLines[n - 1];
    Simulation record;
    const short id = line.simulationId;
    if (id == 0 || !set->ReadResource(id, &record)) {
        record = Simulation();
        record.type = line.kind;
        record.enabled = line.enabled ? 1 : 0;
        if (line.kind != kTresorSimuFree) record.resID = line.resId;
        const short newId = set->GetUniqueID();
        // Known before the set tells it, so that its broadcast finds the line.
        line.simulationId = newId;
        unsigned char name[256] = {0};
        set->AddResource(newId, name, record, nullptr);
        return;
    }
    record.enabled = line.enabled ? 1 : 0;
    set->SetResource(id, record);
}

bool VUVCompteTresor::SetSimulationItemState(size_t n, bool enabled) {
    if (n < 1 || n > mLines.size()) return false;
    const bool previous = mLines[n - 1].enabled;
    if (previous == enabled) return previous;
    mLines[n - 1].enabled = enabled;
    // The set's broadcast brings the line's occurrences in or out.
    const uint64_t loads = mLineLoads;
    SaveSimulationItem(n);
    // Without a set to tell it, the line moves the curve itself.
    if (loads == mLineLoads && n <= mLines.size()) LoadSimulationItem(mLines[n - 1], mLines[n - 1].enabled);
    LinesChanged();
    Calibrate();
    return previous;
}

void VUVCompteTresor::DoDeleteSimulation(const std::vector<size_t>& selected) {
    std::vector<TresorSimuDataItem> lines;
    for (size_t n : selected)
        if (const TresorSimuDataItem* line = GetSimulationItem(n)) lines.push_back(*line);
    if (!lines.empty() && CPYesOrNotDialog(kSimuStrings, kDeleteQuestion)) {
        VUVCompteSimulationsSet* set = GetCompte().GetSimulations();
        for (const TresorSimuDataItem& copy : lines) {
            if (copy.kind != kTresorSimuFree || !set || !set->ResourceExists(copy.simulationId)) {
                CPBeep();
                continue;
            }
            // The removal's broadcast drops the line and what it put in the curve.
            set->RemoveResource(copy.simulationId);
        }
    }
    Calibrate();
}

void VUVCompteTresor::DoNewSimulation() {
    VUVCompteSimulationsSet* set = GetCompte().GetSimulations();
    if (!set) return;
    unsigned char name[256] = {0};
    set->GetNewResourceName(name);
    short id = 0, position = 0;
    set->AddNewResource(&id, name, &position);
}

void VUVCompteTresor::LinesChanged() {
    BroadcastMessage(kVUVCompteTresorMessage, kVUVCompteTresorLinesChanged, nullptr);
    if (mSimuListView) mSimuListView->Refresh();
}

// ---------------------------------------------------------------- occurrences

double VUVCompteTresor::SimulationAmount(Simulation& simulation, Operation& op, bool& failed) {
    if (simulation.montant[0] == 0) return 0;
    VUVCompte& compte = GetCompte();
    VUVOperationFunctions opFunctions(&compte, &op);
    VUVSimulationFunctions functions(&compte, &opFunctions, &simulation);
    double value = 0;
    int16_t error = 0, position = 0, length = 0;
    if (!CPEvaluateFormule(simulation.montant, &functions, value, error, position, length)) {
        if (!failed) {
            CPString text{kFormulaStrings, kFormulaFailedIndex};
            CPStrInsertVar(text, 1, simulation.montant);
            CPAlertDialog(text);
        }
        failed = true;
        return 0;
    }
    return simulation.debCred != kMontantDebit ? value : -value;
}

void VUVCompteTresor::GenerateOccurrences(TresorSimuDataItem& line) {
    line.added.clear();
    const uint32_t begin = mForecast.GetBeginDate(), end = mForecast.GetEndDate();
    if (begin == 0) return;
    switch (line.kind) {
    case kTresorSimuAuto: {
        OperationAuto copy = line.autoOp;
        OnceAlerts once;
        CPScopedQuestions scope(&once);
        while (copy.CanBeGenerated() && copy.next <= end) {
            Operation op;
            GetCompte().AutoToOperation(copy, line.resId, &op, kOpPrevu, false);
            if (copy.IsValidMonth(uint16_t(CPGetMonth(copy.next)))) {
                line.added.emplace_back(uint32_t(op.GetDatePointe()), double(op.montant));
                copy.number = int16_t(copy.number + 1);
            }
            const uint32_t previous = copy.next;
            // A step that does not move on (period 0, unknown unit) ends the walk.
            if (copy.SetNextDate() <= previous) break;
        }
        break;
    }
    case kTresorSimuFree: {
        Simulation copy = line.simulation;
        if (copy.next == 0) copy.next = begin;
        bool failed = false;
        while (VUVSchedule::CanBeGenerated(copy) && copy.next <= end) {
            Operation op;
            op.date = op.datePointe = copy.next;
            op.status = kOpPrevu;
            op.montant = SimulationAmount(copy, op, failed);
            if (VUVSchedule::IsValidMonth(copy, uint16_t(CPGetMonth(copy.next)))) {
                line.added.emplace_back(uint32_t(op.GetDatePointe()), double(op.montant));
                copy.number = int16_t(copy.number + 1);
            }
            const uint32_t previous = copy.next;
            if (VUVSchedule::SetNextDate(copy) <= previous) break;
        }
        break;
    }
    default: {
        double amount = 0;
        switch (line.unit) {
        case kTimeWeeks: amount = line.objectif * 0.23076923076923078; break; // 12 / 52
        case kTimeDays: amount = line.objectif / 30; break;
        case kTimeMonths: amount = line.objectif; break;
        default: return;
        }
        if (amount == 0) return;
        for (uint32_t d = begin; d <= end;) {
            line.added.emplace_back(d, amount);
            const uint32_t next = DateOffset(d, 1, line.unit);
            if (next <= d) break;
            d = next;
        }
        break;
    }
    }
}

void VUVCompteTresor::LoadSimulationItem(TresorSimuDataItem& line, bool add) {
    // What the line put in before goes first: a line is never counted twice.
    ++mLineLoads;
    if (line.added.size() > 16) mSimulation.SetDeferred(true);
    for (const auto& [date, amount] : line.added) mSimulation.RemoveMontant(date, amount);
    line.added.clear();
    if (add) {
        GenerateOccurrences(line);
        if (line.added.size() > 16) mSimulation.SetDeferred(true);
        for (const auto& [date, amount] : line.added) mSimulation.AddMontant(date, amount, false);
    }
    if (mSimulation.IsDeferred() && !mBuilding) mSimulation.SetDeferred(false);
    if (mCurveView) mCurveView->Refresh();
}

// ---------------------------------------------------------------- the lines' texts

void VUVCompteTresor::GetLineString(const TresorSimuDataItem& line, short column, unsigned char* text) {
    text[0] = 0;
    VUVCompte& compte = GetCompte();
    auto unitText = [](TimeUnit unit, int16_t periode, unsigned char* out) {
        std::string s = periode > 1 ? std::to_string(periode) + " " : std::string();
        if (unit >= kTimeDays && unit <= kTimeYears) s += Chars(CPString(kSimuStrings, short(kUnitTexts + unit - kTimeDays)));
        else if (periode <= 1) s.clear();
        SetPascal(out, s);
    };
    auto amountText = [](const unsigned char* montant, MontantType debCred, unsigned char* out) {
        std::string s = Chars(montant);
        if (debCred == kMontantDebit && !s.empty()) s = "-" + s;
        SetPascal(out, s);
    };
    auto dateText = [](uint32_t date, unsigned char* out) {
        out[0] = 0;
        if (date) CPDateToShortString(date, out);
    };
    switch (column) {
    case 1:
        if (line.enabled) CPString(kSimuStrings, kEnabledText).GetString(text);
        return;
    case 2: CPString(kSimuStrings, short(kKindTexts + std::min<int>(line.kind, 2))).GetString(text); return;
    case 3:
        switch (line.kind) {
        case kTresorSimuAuto:
            if (auto* set = compte.GetOpAutomatiques(); set && set->ResourceExists(line.resId))
                set->GetResourceName(line.resId, text);
            return;
        case kTresorSimuCategorie:
            if (auto* set = compte.GetCategories(); set && set->ResourceExists(line.resId))
                set->GetResourceName(line.resId, text);
            return;
        default:
            if (auto* set = compte.GetSimulations(); set && set->ResourceExists(line.simulationId))
                set->GetResourceName(line.simulationId, text);
            return;
        }
    case 4:
        switch (line.kind) {
        case kTresorSimuAuto: dateText(line.autoOp.next, text); return;
        case kTresorSimuCategorie: CPString(kSimuStrings, kCategorieNextText).GetString(text); return;
        default:
            if (line.simulation.next == 0) CPString(kSimuStrings, kTodayText).GetString(text);
            else dateText(line.simulation.next, text);
            return;
        }
    case 5:
        if (line.kind == kTresorSimuAuto && line.autoOp.hasDateLimit) dateText(line.autoOp.dateLimit, text);
        else if (line.kind == kTresorSimuFree && line.simulation.hasDateLimit) dateText(line.simulation.dateLimit, text);
        else dateText(mForecast.GetEndDate(), text);
        return;
    case 6:
        switch (line.kind) {
        case kTresorSimuAuto: unitText(line.autoOp.periodeUnit, line.autoOp.periode, text); return;
        case kTresorSimuCategorie: unitText(line.unit, 1, text); return;
        default: unitText(line.simulation.periodeUnit, line.simulation.periode, text); return;
        }
    case 7:
        switch (line.kind) {
        case kTresorSimuAuto: amountText(line.autoOp.montant, line.autoOp.debCred, text); return;
        case kTresorSimuFree: amountText(line.simulation.montant, line.simulation.debCred, text); return;
        default: {
            VUVUserPreferences* group = VUVGetUserPreferences();
            MacNumToStr(line.objectif * 12 / 52, text, group ? group->GetDecimals() : 2,
                        group ? group->GetThousands() : true);
            return;
        }
        }
    default: return;
    }
}

void VUVCompteTresor::GetSortColumn(short* column, bool* ascending, short* secondColumn, bool* secondAscending) const {
    *column = mSortColumn;
    *ascending = mSortAscending;
    *secondColumn = mSortSecondColumn;
    *secondAscending = mSortSecondAscending;
}

void VUVCompteTresor::SortSimulationItems(short column, bool ascending, short secondColumn, bool secondAscending) {
    mSortColumn = column;
    mSortAscending = ascending;
    mSortSecondColumn = secondColumn;
    mSortSecondAscending = secondAscending;
    // Each line's cells once, then the lines in order of their texts, as shown.
    struct Key {
        size_t position;
        std::string first, second;
    };
    auto cell = [&](const TresorSimuDataItem& line, short c) -> std::string {
        if (c == 1) return line.enabled ? "1" : "0";
        if (c == 2) return std::string(1, char('0' + line.kind));
        if (c < 3 || c > 7) return {};
        unsigned char text[256] = {0};
        GetLineString(line, c, text);
        return Chars(text);
    };
    std::vector<Key> keys;
    keys.reserve(mLines.size());
    for (size_t i = 0; i < mLines.size(); ++i)
        keys.push_back({i, cell(mLines[i], column), secondColumn == 1 ? std::string() : cell(mLines[i], secondColumn)});
    auto compare = [](const std::string& a, const std::string& b) {
        unsigned char pa[256] = {0}, pb[256] = {0};
        SetPascal(pa, a);
        SetPascal(pb, b);
        return int(VUVSortCompareText(pa, pb));
    };
    std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        int r = compare(a.first, b.first);
        if (!ascending) r = -r;
        if (r == 0) {
            r = compare(a.second, b.second);
            if (!secondAscending) r = -r;
        }
        return r < 0;
    });
    std::vector<TresorSimuDataItem> sorted;
    sorted.reserve(mLines.size());
    for (const Key& k : keys) sorted.push_back(std::move(mLines[k.position]));
    mLines = std::move(sorted);
    LinesChanged();
}

// ---------------------------------------------------------------- broadcasts

void VUVCompteTresor::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    VUVCompte& compte = GetCompte();
    if (broadcastClass == kCPResourceSetMessage && mSimulationInitialised && data) {
        TresorSimuDataType kind = 0xFF;
        if (sender == static_cast<CPBroadcaster*>(compte.GetSimulations())) kind = kTresorSimuFree;
        else if (sender == static_cast<CPBroadcaster*>(compte.GetOpAutomatiques())) kind = kTresorSimuAuto;
        else if (sender == static_cast<CPBroadcaster*>(compte.GetCategories())) kind = kTresorSimuCategorie;
        if (kind != 0xFF) {
            const short id = *static_cast<short*>(data);
            switch (code) {
            case kCPResourceAdded: AddSimulationItem(kind, id); break;
            case kCPResourceChanged: ModifySimulationItem(kind, id); break;
            case kCPResourceRenamed: LinesChanged(); break;
            case kCPResourceRemoved: CheckSimulationItems(); break;
            default: break;
            }
        }
    }
    if (broadcastClass == kVUVTotauxMessage && sender == static_cast<CPBroadcaster*>(compte.GetTotaux()) &&
        (code == 1 || code == 2 || code == kVUVTotauxTresorChanged)) {
        Calibrate();
        return;
    }
    if (broadcastClass == kVUVCompteMessage && code == kVUVCompteReportChanged && compte.GetTotaux())
        mSimulation.SetReportValue(compte.GetTotaux()->GetFinalTresorCumul().GetReportValue());
    VUVCompteModule::ListenTo(sender, broadcastClass, code, data);
}

// ---------------------------------------------------------------- details and actions

VUVDetail* VUVCompteTresor::DoCmdDetail(bool dayOnly) {
    uint32_t first = 0, last = 0;
    const bool range = GetSelection(&first, &last);
    VUVCompte& compte = GetCompte();
    VUVDetailFilter* filter = nullptr;
    if (range && !dayOnly)
        filter = new VUVCompteTresorDetailFilter(compte, false, false, GetDetailStatusMask(), MontantType(2), first, last);
    else
        filter = new VUVCompteTresorDetailFilter(compte, false, false, GetDetailStatusMask(), MontantType(2),
                                                 GetCursorDate(), true);
    return MakeDetail(filter);
}

VUVDetail* VUVCompteTresor::MakeDetail(VUVDetailFilter* filter) {
    VUVCompte& compte = GetCompte();
    return VUVDetail::sCreateDetail(compte, this, filter, compte.GetCompteDevise(), GetDeviseCode(),
                                    ListTotauxViewMode(1), compte.GetWindowPos(), compte.GetPageSetup(), true);
}

void VUVCompteTresor::DoUserAdjustDatesPointe() {
    GetActionHandler().PostToDoAction(new VUVCompteAdjustDatesPointageAction(GetCompte()));
}

void VUVCompteTresor::DoUserAdjustOpPrevues() {
    GetActionHandler().PostToDoAction(new VUVCompteAdjustOpPrevuesAction(GetCompte()));
}

// ---------------------------------------------------------------- menus, keys and commands

bool VUVCompteTresor::HandleKeyDown(unsigned char character, short modifiers) {
    return VUVTresorHandleKeyDown(*this, character, modifiers);
}

bool VUVCompteTresor::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (GetPeriodCommandState(command, enabled, checked)) return true;
    bool on = true, mark = false;
    switch (command) {
    case kVUVCompteTresorDeleteCommand: on = HasSimulation() && !mSelectedLines.empty(); break;
    case kVUVCompteTresorShowCommand: mark = GetWindow() && GetWindow()->IsInFront(); break;
    case kVUVCompteTresorGridCommand: mark = GetShowGrid(); break;
    case kVUVCompteTresorRetrecirCommand: on = mPrefs.horizZoom > 1 && !mDrawing.fittedWidth; break;
    case kVUVCompteTresorElargirCommand:
        on = std::max<int32_t>(mPrefs.horizZoom, mDrawing.horizontalScale) < kVUVCompteTresorMaxHorizZoom;
        break;
    case kVUVCompteTresorReduireCommand:
        on = mPrefs.vertZoom > kVUVCompteTresorMinVertZoom && !mDrawing.fittedHeight;
        break;
    case kVUVCompteTresorSimulationCommand: mark = HasSimulation(); break;
    case kVUVCompteTresorNewSimulationCommand: on = HasSimulation(); break;
    case kVUVCompteTresorDetailCommand:
    case kVUVCompteTresorAdjustDatesCommand:
    case kVUVCompteTresorAdjustPrevuesCommand:
    case kVUVCompteTresorActionsCommand:
    case kVUVCompteTresorDeviseCommand:
    case kVUVCompteTresorPrevDayCommand:
    case kVUVCompteTresorNextDayCommand:
    case kVUVCompteTresorAgrandirCommand: break;
    default: return VUVCompteModule::GetCommandState(command, enabled, checked);
    }
    if (enabled) *enabled = on;
    if (checked) *checked = mark;
    return true;
}

bool VUVCompteTresor::DoCommand(uint32_t command) {
    if (DoTresorCommand(command)) {
        RefreshViews();
        return true;
    }
    return VUVCompteModule::DoCommand(command);
}

bool VUVCompteTresor::DoTresorCommand(uint32_t command) {
    switch (command) {
    case kVUVCompteTresorDeleteCommand:
        if (!HasSimulation()) return false;
        DoDeleteSimulation(mSelectedLines);
        return true;
    case kVUVCompteTresorShowCommand:
        if (!OwnsWindow()) return false;
        MoveToFront();
        return true;
    case kVUVCompteTresorGridCommand: SetShowGrid(!GetShowGrid()); return true;
    case kVUVCompteTresorDetailCommand: DoCmdDetail(false); return true;
    case kVUVCompteTresorAdjustDatesCommand: DoUserAdjustDatesPointe(); return true;
    case kVUVCompteTresorAdjustPrevuesCommand: DoUserAdjustOpPrevues(); return true;
    case kVUVCompteTresorPrevDayCommand: DoPreviousDay(); return true;
    case kVUVCompteTresorNextDayCommand: DoNextDay(); return true;
    case kVUVCompteTresorElargirCommand: DoElargir(); return true;
    case kVUVCompteTresorRetrecirCommand: DoRetrecir(); return true;
    case kVUVCompteTresorAgrandirCommand: DoAgrandir(); return true;
    case kVUVCompteTresorReduireCommand: DoReduire(); return true;
    case kVUVCompteTresorSimulationCommand:
        ShowSimulation(!HasSimulation());
        Calibrate();
        return true;
    case kVUVCompteTresorNewSimulationCommand:
        if (!HasSimulation()) return false;
        DoNewSimulation();
        return true;
    case kVUVCompteTresorActionsCommand: DoUserActionsPopUpMenu(); return true;
    case kVUVCompteTresorDeviseCommand: SetDeviseCode(GetMenuDevise()); return true;
    default: return DoPeriodCommand(command);
    }
}

// ---------------------------------------------------------------- the account's command

void VUVShowCompteTresor(VUVCompte& compte) {
    VUVShowCompteModule(
        compte.GetCompteTresor(), [&] { return new VUVCompteTresor(compte, true); },
        [](VUVCompteTresor& tresor) { tresor.ICompteTresor(nullptr); });
}

// ---------------------------------------------------------------- printing

void VUVCompteTresor::Paginate(Rect page, short* across, short* down, bool* acrossFirst) {
    if (!VUVPaginateTresor(*this, VUVGetDefaultContentRect(page), across, down, acrossFirst))
        VUVCompteModule::Paginate(page, across, down, acrossFirst);
}

void VUVCompteTresor::PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) {
    unsigned char title[256] = {0};
    VUVPrintTresorPage(*this, doc, page, env, r, GraphTitle(title));
}
