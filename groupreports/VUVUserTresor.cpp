#include "groupreports/VUVUserTresor.h"

#include "core/CPDates.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserDetailFilters.h"
#include "group/VUVUserTotaux.h"
#include "mainwindow/VUVDetail.h"
#include "records/VUVCompteDisplaySets.h"
#include "groupreports/VUVUserTresorView.h"
#include "records/Schedules.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kDay = 86400;
constexpr short kPeriodPromptStrings = 353;
constexpr short kPeriodBeginPromptIndex = 56;
constexpr short kPeriodLengthPromptIndex = 57;
constexpr short kModuleTitleStrings = 360;
constexpr short kCommandKey = 0x100;
constexpr unsigned char kLeftArrow = 28, kRightArrow = 29, kUpArrow = 30, kDownArrow = 31;
constexpr short kMonthsOfCommand[] = {3, 6, 9, 12, 24};

double VerticalScale(int32_t vertZoom) { return vertZoom * 0.25 / 1000; }

} // namespace

VUVUserTresor::VUVUserTresor(VUVUserPreferences& group, bool registered)
    : VUVUserModule(group, kModuleTresor, kVUVTresorModuleID), mRegistered(registered),
      mPeriod(mPrefs.period.begin, mPrefs.period.end) {
    if (mRegistered) group.UserModuleSlot(kVUVUserTresorModule) = this;
    group.GetPrefs(&mPrefs);
    // A damaged record keeps the current year rather than an empty or reversed period.
    if (mPrefs.period.begin != 0 && mPrefs.period.end >= mPrefs.period.begin)
        mPeriod = CPMonthPeriod(mPrefs.period.begin, mPrefs.period.end);
    mPrefs.horizZoom = short(std::clamp<int32_t>(mPrefs.horizZoom, 1, kVUVTresorMaxHorizZoom));
    if (mPrefs.vertZoom < 1) mPrefs.vertZoom = 1;
    VUVModule::SetDeviseCode(mPrefs.devise);
    VUVModule::SetShowStatus(mPrefs.showPrevu != 0, mPrefs.showEngage != 0, mPrefs.showPointe != 0);
}

VUVUserTresor::~VUVUserTresor() {
    if (mMenu > 0) CPMenuBar().RemoveMenu(mMenu);
    mMenu = 0;
    if (mOwnView) {
        mOwnView->DetachFromParent();
        delete mOwnView;
        mOwnView = nullptr;
    }
    if (!mRegistered) return;
    VUVUserPreferences& group = GetUserPrefs();
    mPrefs.period.begin = mPeriod.GetBeginDate();
    mPrefs.period.end = mPeriod.GetEndDate();
    group.SetPrefs(mPrefs);
    if (group.UserModuleSlot(kVUVUserTresorModule) == this) group.UserModuleSlot(kVUVUserTresorModule) = nullptr;
}

void VUVUserTresor::IUserTresor(CPWindow* window) {
    IModule(window);
    IUserModule();
    Calibrate();
    const uint32_t now = CPGetDate();
    MoveCursorToDate(CPGetDate(uint16_t(CPGetDayOfMonth(now)), uint16_t(CPGetMonth(now)), uint16_t(CPGetYear(now))));
    SelectionChanged();
    if (OwnsWindow() && GetWindow()) {
        unsigned char title[256] = {0};
        CPString(kModuleTitleStrings, kVUVTresorTitleIndex).GetString(title);
        unsigned char name[256] = {0};
        GetUserPrefs().GetName(name);
        CPStrInsertVar(title, 1, name);
        GetWindow()->SetName(title);
        Rect frame{};
        GetWindow()->GetContainerFrame(&frame);
        mOwnView = new VUVUserTresorView(*this, GetWindow(), nullptr, 1, 0, 0, frame.right - frame.left,
                                         frame.bottom - frame.top, 2 | 16);
        GetWindow()->LoadPosition();
        GetWindow()->Show();
    }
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
    calibration.fitWidth = uint16_t(std::max<short>(0, mFitWidth));
    calibration.fitHeight = uint16_t(std::max<short>(0, mFitHeight));
    if (VUVUserTotaux* totaux = GetUserPrefs().GetUserTotaux()) totaux->GetTresorDrawingData(&calibration, &mDrawing);
    mCursor = std::clamp<int32_t>(mCursor, 0, std::max<int32_t>(0, mDrawing.width - 1));
    if (mRangeEnd) mRangeEnd = std::clamp<int32_t>(mRangeEnd, 0, std::max<int32_t>(0, mDrawing.width - 1));
}

void VUVUserTresor::FitTo(short width, short height) {
    if (width == mFitWidth && height == mFitHeight) return;
    mFitWidth = width;
    mFitHeight = height;
    const uint32_t cursor = GetCursorDate();
    const uint32_t rangeEnd = mRangeEnd ? PositionToDate(mRangeEnd) : 0;
    Calibrate();
    MoveCursorToDate(cursor);
    if (rangeEnd) SetRangeEnd(DateToPosition(rangeEnd));
}

bool VUVUserTresor::Fits(const CPPeriod& period, int32_t horizZoom, int32_t vertZoom) const {
    const double days = double(period.GetEndDate() - period.GetBeginDate()) / kDay;
    const double height = (mDrawing.graphTop - mDrawing.graphBottom) * VerticalScale(vertZoom);
    return days * horizZoom <= kVUVTresorMaxPixels && height <= kVUVTresorMaxPixels;
}

// ---------------------------------------------------------------- days and positions

uint32_t VUVUserTresor::PositionToDate(int32_t position) const {
    return TresorXToDate(mDrawing, position);
}

int32_t VUVUserTresor::DateToPosition(uint32_t date) const {
    if (date == 0) return 0;
    return TresorDayToX(mDrawing, date);
}

void VUVUserTresor::MoveCursorToDate(uint32_t date) {
    mCursor = std::clamp<int32_t>(DateToPosition(date), 0, std::max<int32_t>(0, mDrawing.width - 1));
    mRangeEnd = 0;
}

void VUVUserTresor::MoveCursorToPos(int32_t position) {
    mCursor = std::clamp<int32_t>(position, 0, std::max<int32_t>(0, mDrawing.width - 1));
    mRangeEnd = 0;
}

void VUVUserTresor::SetRangeEnd(int32_t position) {
    mRangeEnd = position == 0 ? 0 : std::clamp<int32_t>(position, 0, std::max<int32_t>(0, mDrawing.width - 1));
}

bool VUVUserTresor::GetSelection(uint32_t* first, uint32_t* last) const {
    *first = GetCursorDate();
    if (mRangeEnd == 0) {
        *last = 0;
        return false;
    }
    *last = PositionToDate(mRangeEnd);
    if (*last < *first) std::swap(*first, *last);
    return true;
}

void VUVUserTresor::SetSelection(uint32_t first, uint32_t last) {
    MoveCursorToDate(first);
    SetRangeEnd(DateToPosition(last));
}

void VUVUserTresor::SelectionChanged() { BroadcastMessage(kVUVTresorMessage, kVUVTresorSelectionChanged, nullptr); }

void VUVUserTresor::DoNextDay() {
    const uint32_t date = GetCursorDate() + kDay;
    if (date > mPeriod.GetEndDate()) return;
    MoveCursorToDate(date);
    SelectionChanged();
}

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

void VUVUserTresor::DoCmdDefinePeriodLength() {
    int32_t months = mPeriod.GetNbOfMonths();
    if (!CPAskMinMaxLongDialog(kPeriodPromptStrings, kPeriodLengthPromptIndex, months, 1, 24)) return;
    DoCmdDefinePeriodLength(short(months));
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

void VUVUserTresor::DoCmdDefinePeriodBegin() {
    unsigned char text[256] = {0};
    MacDateToString(mPeriod.GetBeginDate(), text);
    unsigned char answer[256] = {0};
    if (!CPAskDialog(kPeriodPromptStrings, kPeriodBeginPromptIndex, text, answer)) return;
    uint32_t date = 0;
    if (answer[0] == 0 || !CPIsValidDateStr(answer) || !MacStringToDate(answer, date, false)) return;
    SetPeriodBegin(date);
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
}

// ---------------------------------------------------------------- menus

void VUVUserTresor::InstallMenus() {
    VUVUserModule::InstallMenus();
    // After the application's first menus, as the other module windows put theirs.
    if (mMenu > 0 || !OwnsWindow()) return;
    const int32_t made = CPMenuBar().InsertMenu(kVUVTresorMenuID, int32_t(kVUVTresorMenuID), 3);
    mMenu = made > 0 ? made : 0;
}

void VUVUserTresor::CleanUpMenus() {
    if (mMenu > 0) CPMenuBar().RemoveMenu(mMenu);
    mMenu = 0;
    VUVUserModule::CleanUpMenus();
}

// ---------------------------------------------------------------- details

VUVDetail* VUVUserTresor::DoCmdDetail(bool dayOnly) {
    uint32_t first = 0, last = 0;
    const bool range = GetSelection(&first, &last);
    // The cursor's own day, whichever end of the range it is.
    if (dayOnly || !range) first = last = GetCursorDate();
    VUVUserPreferences& group = GetUserPrefs();
    auto* filter = new VUVUserTresorDetailFilter(group, false, false, GetDetailStatusMask(), MontantType(2), first, last);
    return VUVDetail::sCreateDetail(group, *this, filter, ListTotauxViewMode(1),
                                    dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos()),
                                    dynamic_cast<VUVPageSetupSet*>(group.GetPageSetup()), true);
}

// ---------------------------------------------------------------- keys and commands

bool VUVUserTresor::HandleKeyDown(unsigned char character, short modifiers) {
    const bool command = (modifiers & kCommandKey) != 0;
    switch (character) {
    case kLeftArrow: command ? DoRetrecir() : DoPreviousDay(); return true;
    case kRightArrow: command ? DoElargir() : DoNextDay(); return true;
    case kUpArrow:
        if (!command) break;
        DoAgrandir();
        return true;
    case kDownArrow:
        if (!command) break;
        DoReduire();
        return true;
    default: break;
    }
    return false;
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
    case kVUVTresorPrevDayCommand:
    case kVUVTresorNextDayCommand:
    case kVUVTresorElargirCommand:
    case kVUVTresorAgrandirCommand:
    case 9105:
    case 9106:
    case 9108:
    case 9109: *enabled = true; return true;
    default: break;
    }
    if (command >= 9110 && command <= 9114) {
        *enabled = true;
        *checked = mPeriod.GetNbOfMonths() == kMonthsOfCommand[command - 9110];
        return true;
    }
    return VUVUserModule::GetCommandState(command, enabled, checked);
}

bool VUVUserTresor::DoCommand(uint32_t command) {
    const bool done = DoTresorCommand(command);
    if (done && mOwnView) mOwnView->Refresh();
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
    case 9105: DoCmdDefinePeriodBegin(); return true;
    case 9106: DoCmdDefinePeriodLength(); return true;
    case 9108: GoToPrevPeriod(); return true;
    case 9109: GoToNextPeriod(); return true;
    default: break;
    }
    if (command >= 9110 && command <= 9114) {
        DoCmdDefinePeriodLength(kMonthsOfCommand[command - 9110]);
        return true;
    }
    return false;
}
