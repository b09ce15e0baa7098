#include "groupreports/VUVUserTresor.h"

#include "core/CPDates.h"
#include "core/CPElision.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserDetailFilters.h"
#include "group/VUVUserTotaux.h"
#include "mainwindow/VUVDetail.h"
#include "records/VUVCompteDisplaySets.h"
#include "groupreports/VUVUserTresorView.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVPrint.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Schedules.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kDay = 86400;
constexpr short kModuleTitleStrings = 360;
constexpr short kPopUpHeight = 24, kDevisePopUpWidth = 140;
// Resizing: the header follows the width, the scale the height, the graph both, the
// currency pop-up the right edge.
constexpr long kFollowWidth = 16, kFollowHeight = 32, kFollowSize = 16 | 32, kFollowRight = 2;

double VerticalScale(int32_t vertZoom) { return vertZoom * 0.25 / 1000; }

} // namespace

VUVUserTresor::VUVUserTresor(VUVUserPreferences& group, bool registered)
    : VUVUserModule(group, kModuleTresor, kVUVTresorModuleID), mRegistered(registered) {
    if (mRegistered) group.UserModuleSlot(kVUVUserTresorModule) = this;
    group.GetPrefs(&mPrefs);
    // A damaged record keeps the current year rather than an empty or reversed period.
    if (mPrefs.period.begin != 0 && mPrefs.period.end >= mPrefs.period.begin)
        mPeriod = CPMonthPeriod(mPrefs.period.begin, mPrefs.period.end);
    mPrefs.horizZoom = short(std::clamp<int32_t>(mPrefs.horizZoom, 1, kVUVTresorMaxHorizZoom));
    if (mPrefs.vertZoom < 1) mPrefs.vertZoom = 1;
    VUVModule::SetDeviseCode(mPrefs.devise);
    VUVModule::SetShowStatus(mPrefs.showPrevu != 0, mPrefs.showEngage != 0, mPrefs.showPointe != 0);
    // The graph follows the operations while it is open.
    if (VUVUserTotaux* totaux = group.GetUserTotaux()) totaux->AddListener(this, true);
}

VUVUserTresor::~VUVUserTresor() {
    // Inner panes first: a pane leaves the one that holds it.
    for (auto it = mOwnViews.rbegin(); it != mOwnViews.rend(); ++it) {
        (*it)->DetachFromParent();
        delete *it;
    }
    mOwnViews.clear();
    mCurveView = mRuleView = mHeaderView = nullptr;
    mScrollView = nullptr;
    mDeviseMenu = nullptr;
    if (!mRegistered) return;
    VUVUserPreferences& group = GetUserPrefs();
    mPrefs.period.begin = mPeriod.GetBeginDate();
    mPrefs.period.end = mPeriod.GetEndDate();
    group.SetPrefs(mPrefs);
    if (group.UserModuleSlot(kVUVUserTresorModule) == this) group.UserModuleSlot(kVUVUserTresorModule) = nullptr;
}

unsigned char* VUVUserTresor::GraphTitle(unsigned char* title) {
    return GetNamedTitle(kModuleTitleStrings, kVUVTresorTitleIndex, title);
}

void VUVUserTresor::IUserTresor(CPWindow* window) {
    IModule(window);
    IUserModule();
    const bool own = OwnsWindow() && GetWindow();
    if (own) {
        unsigned char title[256] = {0};
        GetWindow()->SetName(GraphTitle(title));
        MakeTresorViews(GetWindow());
    }
    Calibrate();
    const uint32_t now = CPGetDate();
    MoveCursorToDate(CPGetDate(uint16_t(CPGetDayOfMonth(now)), uint16_t(CPGetMonth(now)), uint16_t(CPGetYear(now))));
    SelectionChanged();
    if (auto* curve = dynamic_cast<VUVTresorCurveView*>(mCurveView)) curve->ScrollToCursor();
    if (own) {
        GetWindow()->LoadPosition();
        GetWindow()->Show();
        FitToView();
    }
}

void VUVUserTresor::MakeTresorViews(CPWindow* w) {
    if (!w || mCurveView) return;
    Rect frame{};
    w->GetContainerFrame(&frame);
    const long width = frame.right - frame.left, height = frame.bottom - frame.top;
    const long below = std::max<long>(0, height - kVUVTresorHeaderHeight);
    auto* header = new VUVUserTresorHeaderView(GetUserPrefs(), *this, w, nullptr, 1, 0, 0, width,
                                               kVUVTresorHeaderHeight, kFollowWidth);
    // At the header's right end, the display currency.
    const long popupTop = (long(kVUVTresorHeaderHeight) - long(kPopUpHeight)) / 2;
    auto* devise = new VUVDevisesPopUpButton(&GetUserPrefs(), this, nullptr, kVUVTresorDeviseCommand, w, nullptr, 10,
                                             width - kDevisePopUpWidth - 10, popupTop, kDevisePopUpWidth,
                                             kPopUpHeight, kFollowRight);
    mDeviseMenu = devise;
    SetMenuDevise(mPrefs.devise);
    auto* scroller = new VUVUserTresorScrollView(GetUserPrefs(), *this, w, nullptr, 2, 0, kVUVTresorHeaderHeight,
                                                 width, below, kFollowSize);
    // The graph first: the scroller scrolls the first pane it holds both ways.
    auto* curve = new VUVUserTresorView(GetUserPrefs(), *this, w, scroller, 3, kVUVTresorRuleWidth, 0,
                                        width - kVUVTresorRuleWidth, below, kFollowSize);
    auto* rule = new VUVUserTresorRuleView(GetUserPrefs(), *this, w, scroller, 4, 0, 0, kVUVTresorRuleWidth, below,
                                           kFollowHeight);
    scroller->SetScrollingView(curve);
    mOwnViews = {header, devise, scroller, curve, rule};
    mHeaderView = header;
    // The graph takes the keys: the arrows move the day.
    if (PlatformWindow* platform = w->GetCocoaWindow()) platform->MakeFirstResponder(curve->GetCocoaView());
}

VUVTotaux* VUVUserTresor::GetGraphTotaux() { return GetUserPrefs().GetUserTotaux(); }

uint32_t VUVUserTresor::GetGraphDevise() { return GetUserPrefs().DeviseIdToCode(1); }

void VUVUserTresor::RefreshViews() {
    for (CPView* view : {mHeaderView, mRuleView, mCurveView})
        if (view) view->Refresh();
}

uint32_t VUVUserTresor::GetMenuDevise() {
    CPControl* popup = GetDeviseMenuControl();
    return popup ? VUVGetMenuDevise(*popup, GetUserPrefs()) : 0;
}

void VUVUserTresor::SetMenuDevise(uint32_t code) {
    if (CPControl* popup = GetDeviseMenuControl()) VUVSetMenuDevise(*popup, GetUserPrefs(), code);
}

void VUVUserTresor::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    // Totals reset, loaded, an account loaded or the cash changed: the scales and the
    // curves are worked out again, the cursor and range keeping their days.
    if (broadcastClass == kVUVTotauxMessage && sender == static_cast<CPBroadcaster*>(GetUserPrefs().GetUserTotaux()) &&
        (code == 1 || code == 2 || code == 3 || code == kVUVTotauxTresorChanged)) {
        Recalibrate();
        return;
    }
    VUVUserModule::ListenTo(sender, broadcastClass, code, data);
}

// ---------------------------------------------------------------- scales

void VUVUserTresor::Calibrate() {
    mPrefs.horizZoom = short(std::clamp<int32_t>(mPrefs.horizZoom, 1, kVUVTresorMaxHorizZoom));
    TresorCalibrateData calibration;
    calibration.verticalScale = VerticalScale(mPrefs.vertZoom);
    calibration.horizontalScale = mPrefs.horizZoom;
    calibration.showFinal = ShowPrevu();
    calibration.showEngage = ShowEngage();
    calibration.showPointe = ShowPointe();
    calibration.period = &mPeriod;
    VisibleCurveSize(&mFitWidth, &mFitHeight);
    calibration.fitWidth = uint16_t(mFitWidth);
    calibration.fitHeight = uint16_t(mFitHeight);
    if (VUVUserTotaux* totaux = GetUserPrefs().GetUserTotaux()) totaux->GetTresorDrawingData(&calibration, &mDrawing);
    mCursor = std::clamp<int32_t>(mCursor, 0, std::max<int32_t>(0, mDrawing.width - 1));
    if (mRangeEnd) mRangeEnd = std::clamp<int32_t>(mRangeEnd, 0, std::max<int32_t>(0, mDrawing.width - 1));
    if (auto* header = dynamic_cast<VUVTresorHeaderView*>(mHeaderView)) header->Update();
    if (auto* curve = dynamic_cast<VUVTresorCurveView*>(mCurveView)) curve->ImageChanged();
    RefreshViews();
}

bool VUVUserTresor::Fits(const CPPeriod& period, int32_t horizZoom, int32_t vertZoom) const {
    const double days = double(period.GetEndDate() - period.GetBeginDate()) / kDay;
    const double height = (mDrawing.graphTop - mDrawing.graphBottom) * VerticalScale(vertZoom);
    return days * horizZoom <= kVUVTresorMaxPixels && height <= kVUVTresorMaxPixels;
}

// ---------------------------------------------------------------- days and positions

void VUVUserTresor::MoveCursorToDate(uint32_t date) {
    mCursor = std::clamp<int32_t>(DateToPosition(date), 0, std::max<int32_t>(0, mDrawing.width - 1));
    mRangeEnd = 0;
}

void VUVUserTresor::SetSelection(uint32_t first, uint32_t last) {
    MoveCursorToDate(first);
    SetRangeEnd(DateToPosition(last));
}

void VUVUserTresor::SelectionChanged() { BroadcastMessage(kVUVTresorMessage, kVUVTresorSelectionChanged, nullptr); }

void VUVUserTresor::DoPreviousDay() {
    const uint32_t date = GetCursorDate() - kDay;
    if (date < mPeriod.GetBeginDate()) return;
    // Position -1 would stand for the first day itself: the image starts one day in.
    if (DateToPosition(date) < 0) return;
    MoveCursorToDate(date);
    SelectionChanged();
}

// ---------------------------------------------------------------- zoom and grid

// Zooms step from what is shown: a scale raised to fill the view is the one widened
// or enlarged, and one cannot narrow or reduce below the view.
void VUVUserTresor::DoElargir() {
    const short shown = short(std::max<int32_t>(mPrefs.horizZoom, mDrawing.horizontalScale));
    if (shown >= kVUVTresorMaxHorizZoom || !Fits(mPeriod, shown + 1, mPrefs.vertZoom)) return;
    const uint32_t cursor = GetCursorDate();
    mPrefs.horizZoom = short(shown + 1);
    Calibrate();
    MoveCursorToDate(cursor);
}

void VUVUserTresor::DoRetrecir() {
    if (mPrefs.horizZoom <= 1 || mDrawing.fittedWidth) return;
    const uint32_t cursor = GetCursorDate();
    --mPrefs.horizZoom;
    Calibrate();
    MoveCursorToDate(cursor);
}

void VUVUserTresor::DoAgrandir() {
    short next = short(mPrefs.vertZoom + 2);
    // From a fitted scale, the first step above it.
    if (mDrawing.fittedHeight)
        next = short(std::max<double>(next, std::floor(mDrawing.verticalScale * 4000) + 2));
    if (!Fits(mPeriod, mPrefs.horizZoom, next)) return;
    mPrefs.vertZoom = next;
    Calibrate();
}

void VUVUserTresor::DoReduire() {
    if (mPrefs.vertZoom <= 1 || mDrawing.fittedHeight) return;
    mPrefs.vertZoom = short(mPrefs.vertZoom > 3 ? mPrefs.vertZoom - 2 : 1);
    Calibrate();
}

void VUVUserTresor::SetShowGrid(bool shown) {
    mPrefs.showGrid = shown ? 1 : 0;
    BroadcastMessage(kVUVTresorMessage, kVUVTresorGridSwitched, nullptr);
}

// ---------------------------------------------------------------- period

void VUVUserTresor::PeriodMoved() {
    PeriodChanged();
    Calibrate();
    BroadcastMessage(kVUVTresorMessage, kVUVTresorPeriodChanged, &mPeriod);
}

void VUVUserTresor::GoToNextPeriod() {
    CPMonthPeriod moved = mPeriod;
    VUVMoveToNextPeriod(moved);
    if (!Fits(moved, mPrefs.horizZoom, mPrefs.vertZoom)) return;
    mPeriod = moved;
    PeriodMoved();
}

void VUVUserTresor::GoToPrevPeriod() {
    CPMonthPeriod moved = mPeriod;
    VUVMoveToPreviousPeriod(moved);
    if (!Fits(moved, mPrefs.horizZoom, mPrefs.vertZoom)) return;
    mPeriod = moved;
    PeriodMoved();
}

void VUVUserTresor::DoCmdDefinePeriodLength(short months) {
    if (months < 1) return;
    CPMonthPeriod longer = mPeriod;
    longer.SetNbOfMonths(months);
    if (!Fits(longer, mPrefs.horizZoom, mPrefs.vertZoom)) return;
    mPeriod = longer;
    Calibrate();
    BroadcastMessage(kVUVTresorMessage, kVUVTresorPeriodChanged, &mPeriod);
    if (GetCursorDate() > mPeriod.GetEndDate()) {
        MoveCursorToDate(mPeriod.GetEndDate());
        SelectionChanged();
    }
}

bool VUVUserTresor::SetPeriodBegin(uint32_t date) {
    if (date == 0) return false;
    const int32_t months = mPeriod.GetNbOfMonths();
    CPMonthPeriod moved = mPeriod;
    moved.SetBeginDate(date);
    moved.SetNbOfMonths(months);
    if (!Fits(moved, mPrefs.horizZoom, mPrefs.vertZoom)) return false;
    mPeriod = moved;
    PeriodMoved();
    if (GetCursorDate() < mPeriod.GetBeginDate()) {
        MoveCursorToDate(mPeriod.GetBeginDate());
        SelectionChanged();
    }
    return true;
}

// ---------------------------------------------------------------- settings

void VUVUserTresor::SetShowStatus(bool prevu, bool engage, bool pointe) {
    mPrefs.showPrevu = prevu ? 1 : 0;
    mPrefs.showEngage = engage ? 1 : 0;
    mPrefs.showPointe = pointe ? 1 : 0;
    VUVModule::SetShowStatus(prevu, engage, pointe);
    Calibrate();
}

void VUVUserTresor::SetDeviseCode(uint32_t code) {
    mPrefs.devise = code;
    VUVModule::SetDeviseCode(code);
    SetMenuDevise(code);
}

// ---------------------------------------------------------------- menus

// ---------------------------------------------------------------- details

VUVDetail* VUVUserTresor::DoCmdDetail(bool dayOnly) {
    uint32_t first = 0, last = 0;
    const bool range = GetSelection(&first, &last);
    // The cursor's own day, whichever end of the range it is.
    if (dayOnly || !range) first = last = GetCursorDate();
    VUVUserPreferences& group = GetUserPrefs();
    return MakeDetail(
        new VUVUserTresorDetailFilter(group, false, false, GetDetailStatusMask(), MontantType(2), first, last));
}

VUVDetail* VUVUserTresor::MakeDetail(VUVDetailFilter* filter) {
    VUVUserPreferences& group = GetUserPrefs();
    return VUVDetail::sCreateDetail(group, *this, filter, ListTotauxViewMode(1),
                                    dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos()),
                                    dynamic_cast<VUVPageSetupSet*>(group.GetPageSetup()), true);
}

// ---------------------------------------------------------------- keys and commands

bool VUVUserTresor::HandleKeyDown(unsigned char character, short modifiers) {
    return VUVTresorHandleKeyDown(*this, character, modifiers);
}

bool VUVUserTresor::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    switch (command) {
    case kVUVTresorGridCommand:
        *enabled = true;
        *checked = GetShowGrid();
        return true;
    case kVUVTresorRetrecirCommand:
        *enabled = mPrefs.horizZoom > 1 && !mDrawing.fittedWidth;
        return true;
    case kVUVTresorReduireCommand:
        *enabled = mPrefs.vertZoom > 1 && !mDrawing.fittedHeight;
        return true;
    case kVUVTresorDetailCommand:
    case kVUVTresorDeviseCommand:
    case kVUVTresorPrevDayCommand:
    case kVUVTresorNextDayCommand:
    case kVUVTresorElargirCommand:
    case kVUVTresorAgrandirCommand: *enabled = true; return true;
    default: break;
    }
    return GetPeriodCommandState(command, enabled, checked) || VUVUserModule::GetCommandState(command, enabled, checked);
}

bool VUVUserTresor::DoCommand(uint32_t command) {
    const bool done = DoTresorCommand(command);
    if (done) {
        if (auto* curve = dynamic_cast<VUVTresorCurveView*>(mCurveView)) {
            curve->ShowCursor(true);
            curve->ImageChanged();
        }
        RefreshViews();
    }
    return done || VUVUserModule::DoCommand(command);
}

bool VUVUserTresor::DoTresorCommand(uint32_t command) {
    switch (command) {
    case kVUVTresorGridCommand: SetShowGrid(!GetShowGrid()); return true;
    case kVUVTresorDetailCommand: DoCmdDetail(false); return true;
    case kVUVTresorPrevDayCommand: DoPreviousDay(); return true;
    case kVUVTresorNextDayCommand: DoNextDay(); return true;
    case kVUVTresorElargirCommand: DoElargir(); return true;
    case kVUVTresorRetrecirCommand: DoRetrecir(); return true;
    case kVUVTresorAgrandirCommand: DoAgrandir(); return true;
    case kVUVTresorReduireCommand: DoReduire(); return true;
    case kVUVTresorDeviseCommand: SetDeviseCode(GetMenuDevise()); return true;
    default: return DoPeriodCommand(command);
    }
}

// ---------------------------------------------------------------- printing

void VUVUserTresor::Paginate(Rect page, short* across, short* down, bool* acrossFirst) {
    if (!VUVPaginateTresor(*this, VUVGetDefaultContentRect(page), across, down, acrossFirst))
        VUVUserModule::Paginate(page, across, down, acrossFirst);
}

void VUVUserTresor::PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) {
    unsigned char title[256] = {0};
    VUVPrintTresorPage(*this, doc, page, env, r, GraphTitle(title));
}
