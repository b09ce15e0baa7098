#include "mainwindow/VUVUserTableModule.h"

#include "core/CPDates.h"
#include "core/CPElision.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserTotaux.h"
#include "mainwindow/VUVPrint.h"
#include "mainwindow/VUVTableView.h"
#include "platform/kit/PlatformControl.h"
#include "records/VUVCompteDisplaySets.h"
#include "records/Schedules.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPTableView.h"
#include "ui/CPWindow.h"

#include <algorithm>

// ---------------------------------------------------------------- module

VUVUserTableModule::VUVUserTableModule(VUVUserPreferences& group, ModuleGlobal kind, short id, short slot,
                                       bool registered)
    : VUVUserModule(group, kind, id), mPeriod(VUVCurrentYearPeriod().begin, VUVCurrentYearPeriod().end),
      mSlot(slot), mRegistered(registered) {
    if (mRegistered) group.UserModuleSlot(mSlot) = this;
}

VUVUserTableModule::~VUVUserTableModule() {
    if (mFrontView) mFrontView->RemoveListener(this);
    if (mRegistered && GetUserPrefs().UserModuleSlot(mSlot) == this) GetUserPrefs().UserModuleSlot(mSlot) = nullptr;
}

void VUVUserTableModule::SetPeriodFrom(uint32_t begin, uint32_t end) {
    // A damaged record keeps the current year rather than an empty or reversed period.
    if (begin == 0 || end < begin) return;
    mPeriod = CPMonthPeriod(begin, end);
}

void VUVUserTableModule::SaveSettingsIfRegistered() {
    if (!mRegistered || mSaved) return;
    mSaved = true;
    WriteSettings();
}

void VUVUserTableModule::IUserTableModule(CPWindow* window, short titleIndex) {
    IModule(window);
    IUserModule();
    if (OwnsWindow() && GetWindow()) {
        unsigned char title[256] = {0};
        CPString(kVUVModuleTitleStrings, titleIndex).GetString(title);
        unsigned char name[256] = {0};
        GetUserPrefs().GetName(name);
        CPStrInsertName(title, 1, name);
        GetWindow()->SetName(title);
        GetWindow()->LoadPosition();
        GetWindow()->Show();
    }
}

void VUVUserTableModule::SetTableView(CPTableView* view) {
    if (mFrontView) mFrontView->RemoveListener(this);
    mFrontView = view;
    if (mFrontView) mFrontView->AddListener(this, true);
    if (mFrontView && GetCellLines() > 0) mFrontView->SetNbOfLines(GetCellLines());
}

void VUVUserTableModule::CellLinesChanged() {
    if (mFrontView && GetCellLines() > 0) mFrontView->SetNbOfLines(GetCellLines());
    GetTable().CellsChanged();
}

void VUVUserTableModule::ColumnsChanged() {
    GetTable().NbOfHeadersChanged(&GetColumnsHeader());
    GetTable().CellsChanged();
}

namespace {
constexpr long kOwnDeviseWidth = 160, kOwnBarMargin = 8;
// Resizing: the currency pop-up follows the window's right edge, the table its size.
constexpr long kOwnFollowRight = 2, kOwnFollowSize = 16 | 32;
} // namespace

VUVUserTableModule::OwnViewPlace VUVUserTableModule::GetOwnViewPlace() {
    OwnViewPlace place;
    VUVUserPreferences& group = GetUserPrefs();
    place.infos = group.GetTablePrefs();
    place.positions = dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos());
    place.pageSetups = dynamic_cast<VUVPageSetupSet*>(group.GetPageSetup());
    if (!OwnsWindow() || !GetWindow() || !place.infos || !place.positions || !place.pageSetups) return place;
    place.window = GetWindow();
    Rect frame{};
    place.window->GetContainerFrame(&frame);
    place.width = frame.right - frame.left;
    place.height = frame.bottom - frame.top;
    return place;
}

VUVTableView* VUVUserTableModule::MakeOwnTableView(CPTableTopLeft& corner, uint32_t tableID) {
    const OwnViewPlace place = GetOwnViewPlace();
    if (!place.window || mOwnView) return nullptr;
    VUVUserPreferences& group = GetUserPrefs();
    CPWindow* window = place.window;
    const long width = place.width, height = place.height;
    mOwnDevise = std::make_unique<VUVDevisesPopUpButton>(
        &group, this, nullptr, kVUVDeviseMenuCommand, window, nullptr, tableID + 100,
        std::max(kOwnBarMargin, width - kOwnDeviseWidth - kOwnBarMargin), long(kOwnBarTop), kOwnDeviseWidth,
        long(kOwnPopUpHeight), kOwnFollowRight);
    if (PlatformPopUpButton* button = mOwnDevise->GetPlatformPopUpButton()) button->SetIdentifier("devise");
    SetMenuDevise(ReadDevise());
    mOwnView = new VUVTableView(*this, GetTable(), *place.infos, GetModuleID(), *place.positions, *place.pageSetups,
                                corner, GetColumnsHeader(), GetRowsHeader(), window, nullptr, tableID, 0, kOwnBarHeight,
                                width, std::max(40L, height - long(kOwnBarHeight)), kOwnFollowSize);
    mOwnView->ITableView();
    SetTableView(mOwnView);
    return mOwnView;
}

void VUVUserTableModule::ReleaseOwnViews() {
    if (mFrontView == mOwnView) SetTableView(nullptr);
    mOwnDevise.reset();
    if (mOwnView) {
        mOwnView->DetachFromParent();
        delete mOwnView;
        mOwnView = nullptr;
    }
}

CPControl* VUVUserTableModule::GetDeviseMenuControl() { return mOwnDevise.get(); }

void VUVUserTableModule::DevisesChanged() {
    if (mOwnDevise) mOwnDevise->LoadDevises();
    VUVUserModule::DevisesChanged();
}

uint32_t VUVUserTableModule::GetMenuDevise() {
    CPControl* popup = GetDeviseMenuControl();
    return popup ? VUVGetMenuDevise(*popup, GetUserPrefs()) : ReadDevise();
}

void VUVUserTableModule::SetMenuDevise(uint32_t code) {
    CPControl* popup = GetDeviseMenuControl();
    if (!popup) return;
    VUVUserPreferences& group = GetUserPrefs();
    VUVSetMenuDevise(*popup, group, code ? code : group.DeviseIdToCode(1));
}

void VUVUserTableModule::SetShowStatus(bool prevu, bool engage, bool pointe) {
    StoreStatus(prevu, engage, pointe);
    VUVModule::SetShowStatus(prevu, engage, pointe);
}

void VUVUserTableModule::SetDeviseCode(uint32_t code) {
    StoreDevise(code);
    VUVModule::SetDeviseCode(code);
    SetMenuDevise(code);
}

short VUVUserTableModule::DetailStatusMask(short subLine, bool byStatus) const {
    short mask = 0;
    const bool any = !byStatus || subLine == 0;
    if (ShowPrevu() && (any || subLine == 1)) mask |= kVUVMaskPrevu;
    if (ShowEngage() && (any || subLine == 2)) mask |= kVUVMaskEngage;
    if (ShowPointe() && (any || subLine == 3)) mask |= kVUVMaskPointe;
    return mask;
}

MontantType VUVUserTableModule::DetailAmountKind(short subLine, bool byDirection) {
    if (byDirection && subLine == 1) return 0;
    if (byDirection && subLine == 2) return 1;
    return 2;
}

// ---------------------------------------------------------------- period

void VUVUserTableModule::PeriodMoved(bool rowsToo) {
    GetTable().NbOfHeadersChanged(&GetColumnsHeader());
    if (rowsToo) GetTable().NbOfHeadersChanged(&GetRowsHeader());
    GetTable().CellsChanged();
    PeriodChanged();
}

void VUVUserTableModule::GoToNextPeriod() {
    VUVMoveToNextPeriod(mPeriod);
    PeriodMoved(true);
}

void VUVUserTableModule::GoToPrevPeriod() {
    VUVMoveToPreviousPeriod(mPeriod);
    PeriodMoved(true);
}

void VUVUserTableModule::DoCmdDefinePeriodLength(short months) {
    if (months < 1) return;
    mPeriod.SetNbOfMonths(months);
    PeriodMoved(false);
}

bool VUVUserTableModule::SetPeriodBegin(uint32_t date) {
    if (date == 0) return false;
    const int32_t months = mPeriod.GetNbOfMonths();
    mPeriod.SetBeginDate(date);
    mPeriod.SetNbOfMonths(months);
    PeriodMoved(true);
    return true;
}

// ---------------------------------------------------------------- commands and messages

void VUVUserTableModule::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    // Only the front view's selection is the module's one.
    if (broadcastClass == kCPTableViewMessage && code == kCPTableViewSelection) {
        if (mFrontView && sender == static_cast<CPBroadcaster*>(mFrontView)) SelectionChanged();
        return;
    }
    VUVUserModule::ListenTo(sender, broadcastClass, code, data);
}

bool VUVUserTableModule::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command == kVUVDeviseMenuCommand) {
        *enabled = true;
        return true;
    }
    if (GetPeriodCommandState(command, enabled, checked)) return true;
    if (mFrontView && mFrontView->GetCommandState(command, enabled, checked)) return true;
    return VUVUserModule::GetCommandState(command, enabled, checked);
}

bool VUVUserTableModule::DoCommand(uint32_t command) {
    if (command == kVUVDeviseMenuCommand) {
        SetDeviseCode(GetMenuDevise());
        return true;
    }
    if (DoPeriodCommand(command)) return true;
    if (mFrontView && mFrontView->DoCommand(command)) return true;
    return VUVUserModule::DoCommand(command);
}

// ---------------------------------------------------------------- printing

void VUVUserTableModule::Paginate(Rect page, short* across, short* down, bool* acrossFirst) {
    if (!mFrontView) {
        *across = *down = 0;
        return;
    }
    mFrontView->Paginate(VUVGetDefaultContentRect(page), across, down, acrossFirst);
}

void VUVUserTableModule::PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) {
    Rect header, footer;
    VUVGetDefaultHeaderRect(rect, &header);
    VUVGetDefaultFooterRect(rect, &footer);
    unsigned char name[256] = {0};
    GetUserPrefs().GetName(name);
    VUVPrintDefaultHeader(doc, page, env, header, name, GetPrintSubtitle());
    if (mFrontView) mFrontView->PrintContents(doc, page, env, VUVGetDefaultContentRect(rect));
    VUVPrintDefaultFooter(doc, page, env, footer);
}

// ---------------------------------------------------------------- table

VUVUserModuleTable::VUVUserModuleTable(VUVUserPreferences& group, VUVUserTableModule& module)
    : CPTable(nullptr), mGroup(group), mModule(module), mTotaux(group.GetUserTotaux()) {
    UseBuffer(&mBuffer);
    mGroup.AddListener(this, true);
    mModule.AddListener(this, true);
    if (mTotaux) mTotaux->AddListener(this, true);
}

VUVUserModuleTable::~VUVUserModuleTable() {
    if (mTotaux) mTotaux->RemoveListener(this);
    mModule.RemoveListener(this);
    mGroup.RemoveListener(this);
}

void VUVUserModuleTable::GetNumContext(short* decimals, bool* thousands) {
    *decimals = mGroup.GetDecimals();
    *thousands = mGroup.GetThousands();
}

void VUVUserModuleTable::GetNumContext(short, short, short* decimals, bool* thousands) {
    GetNumContext(decimals, thousands);
}

double VUVUserModuleTable::Fold(const MontantSet& set) const {
    return (mModule.ShowPrevu() ? set.prevu : 0.0) + (mModule.ShowEngage() ? set.engage : 0.0) +
           (mModule.ShowPointe() ? set.pointe : 0.0);
}

RGBColor VUVUserModuleTable::Colour(short index) const {
    PlatformRGBColor colour{};
    mGroup.GetColor(index, &colour, nullptr);
    return RGBColor{colour.red, colour.green, colour.blue};
}

void VUVUserModuleTable::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void*) {
    if (broadcastClass == kVUVModuleMessage && sender == static_cast<CPBroadcaster*>(&mModule)) {
        if (code == kVUVModuleDeviseChanged || code == kVUVModuleStatusChanged) CellsChanged();
        return;
    }
    if (broadcastClass == kVUVTotauxMessage && mTotaux && sender == static_cast<CPBroadcaster*>(mTotaux)) {
        if (code == kVUVTotauxReset)
            CellsCleared();
        else if (TotauxConcernMe(code))
            CellsChanged();
        return;
    }
    if (broadcastClass == kVUVUserMessage && sender == static_cast<CPBroadcaster*>(&mGroup) && code == kVUVUserClosing) {
        // The engine goes with the group.
        if (mTotaux) mTotaux->RemoveListener(this);
        mTotaux = nullptr;
    }
}

// ---------------------------------------------------------------- month columns

VUVUserMonthsColumns::VUVUserMonthsColumns(CPTable& table, VUVUserTableModule& module, bool first)
    : CPTableHeader(table, first), mModule(module) {}

short VUVUserMonthsColumns::GetNbOfDataHeaders() {
    const int32_t n = mModule.GetPeriod().GetNbOfMonths();
    return short(n < 0 ? 0 : n);
}

bool VUVUserMonthsColumns::PositionToMonth(const CPMonthPeriod& period, short position, uint16_t* month,
                                           uint16_t* year) {
    uint16_t beginMonth = 1, beginYear = 1904;
    period.GetBeginMonthYear(beginMonth, beginYear);
    if (position < 1) return false;
    const int32_t index = int32_t(beginMonth) + position - 2;
    *month = uint16_t(index % 12 + 1);
    *year = uint16_t(beginYear + index / 12);
    uint16_t endMonth = 1, endYear = 1904;
    period.GetEndMonthYear(endMonth, endYear);
    return *year < endYear || (*year == endYear && *month <= endMonth);
}

void VUVUserMonthsColumns::GetHeaderName(short position, unsigned char* text, unsigned char* style,
                                         RGBColor* colour) {
    uint16_t month = 0, year = 0;
    if (position <= GetNbOfDataHeaders() && PositionToMonth(mModule.GetPeriod(), position, &month, &year)) {
        unsigned char name[256] = {0}, shortYear[256] = {0};
        CPGetMonthName(int16_t(month), name);
        CPGetShortYear(int16_t(year), shortYear);
        CPStrCopy(name, text);
        CPStrConcat(text, CPString(" "));
        CPStrConcat(text, shortYear);
        return;
    }
    CPTableHeader::GetHeaderName(position, text, style, colour);
    if (style && position == GetNbOfDataHeaders() + 1) *style = 1; // bold total
}

short VUVUserMonthsAverageColumns::GetNbOfHeaders() {
    return short(GetNbOfDataHeaders() + 1 + (AverageShown() ? 1 : 0));
}

void VUVUserMonthsAverageColumns::GetHeaderName(short position, unsigned char* text, unsigned char* style,
                                                RGBColor* colour) {
    if (position == GetNbOfDataHeaders() + 2) {
        CPString(kVUVMonthsAverageStrings, kVUVMonthsAverageIndex).GetString(text);
        return;
    }
    if (position == GetNbOfDataHeaders() + 1) {
        CPString(kCPTableStrings, kCPTableTotalIndex).GetString(text);
        if (style) *style = 1;
        return;
    }
    VUVUserMonthsColumns::GetHeaderName(position, text, style, colour);
}
