#include "groupreports/VUVUserMonthsReport.h"

#include "accountmodules/VUVAnalysisLinesTable.h"
#include "core/CPDates.h"
#include "core/CPFormula.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "mainwindow/VUVTableView.h"
#include "records/VUVCompteDisplaySets.h"
#include "records/Schedules.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <algorithm>

namespace {

// Texts: the target prompt (353).
enum : short { kPromptStrings = 353, kPromptObjectif = 58 };
// Positions after the months: total, average, target, gap.
enum : short { kTotalColumn = 1, kMoyenneColumn = 2, kObjectifColumn = 3, kEcartColumn = 4 };
// The month reports' menu: the account balance's one, whose commands are the same.
constexpr short kReportMenuID = 135;
// The own window's table view follows the window's size.
constexpr long kFollowSize = 16 | 32;

MontantSet ByStatus(const ExtMontantSet& s) { return MontantSet(s.Prevu(), s.Engage(), s.Pointe()); }


} // namespace

// ---------------------------------------------------------------- columns

VUVUserMonthsReportColumns::VUVUserMonthsReportColumns(CPTable& table, VUVUserMonthsReport& report)
    : CPTableHeader(table, false), mReport(report) {}

short VUVUserMonthsReportColumns::GetNbOfDataHeaders() {
    return VUVAnalysisNbOfColumns(mReport.GetPeriod(), mReport.GetShowObjectifs());
}

void VUVUserMonthsReportColumns::GetHeaderName(short position, unsigned char* text, unsigned char* style,
                                               RGBColor*) {
    VUVAnalysisColumnName(mReport.GetPeriod(), position, text, style);
}

// ---------------------------------------------------------------- table

VUVUserMonthsReportTable::VUVUserMonthsReportTable(VUVUserPreferences& group, VUVUserMonthsReport& report,
                                                   CPResourceSet& records)
    : VUVUserLinesTable(group, report, true), mReport(report), mRecords(records), mColumns(*this, report),
      mRows(*this, records) {
    // The records are the first header: a row's months are evaluated together.
    SetFirstHeader(&mRows);
    SetSecondHeader(&mColumns);
}

short VUVUserMonthsReportTable::GetNbOfMonths() const {
    return short(std::max<int32_t>(mReport.GetPeriod().GetNbOfMonths(), 0));
}

void VUVUserMonthsReportTable::GetNumContext(short* decimals, bool* thousands) {
    *decimals = mGroup.GetResultsDecimals();
    *thousands = mGroup.GetThousands();
}

void VUVUserMonthsReportTable::BeforeEvaluatingData(short row) {
    mRecord = row >= 1 && row <= GetNbOfRecords() ? mRows.GetHeaderID(row) : short(0);
    uint16_t m0 = 1, y0 = 1904, m1 = 1, y1 = 1904;
    mReport.GetPeriod().GetBeginMonthYear(m0, y0);
    mReport.GetPeriod().GetEndMonthYear(m1, y1);
    const short years = mReport.GetDisplayMode() > kVUVBilanStatuses ? 3 : 1;
    for (short back = 0; back < 3; ++back) {
        mMonths[back].clear();
        mTotals[back].Clear();
        if (back < years)
            LoadRow(mRecord, m0, uint16_t(y0 - back), m1, uint16_t(y1 - back), mMonths[back], mTotals[back]);
    }
    mTarget = mRecord != 0 ? GetTarget(mRecord) : 0.0;
}

double VUVUserMonthsReportTable::EvaluateNumData(short, short column, short line, RGBColor*, unsigned char*,
                                                 CPHJustif*) {
    const short mode = mReport.GetDisplayMode();
    const bool byYear = VUVBilanByYear(mode);
    const short months = GetNbOfMonths();
    if (line < 1 || line > VUVBilanLinesOf(mode)) return 0;
    const short year = short(byYear ? line - 1 : 0);
    auto lineOf = [&](const ExtMontantSet& source) {
        return byYear ? ByStatus(source) : SetupLineValue(mode, line, source);
    };
    MontantSet amounts;
    if (column >= 1 && column <= months) {
        const std::vector<ExtMontantSet>& items = mMonths[year];
        if (size_t(column) <= items.size()) amounts = lineOf(items[size_t(column - 1)]);
    } else {
        const MontantSet total = lineOf(mTotals[year]);
        const MontantSet none;
        const MontantSet average = months >= 1 ? total / MontantSet(months, months, months) : none;
        // A target is a reconciled amount on the side of its sign.
        ExtMontantSet targetSet;
        targetSet.Add(kOpPointe, mTarget, mTarget > 0);
        const MontantSet target = SetupLineValue(mode, line, targetSet);
        switch (column - months) {
        case kTotalColumn: amounts = total; break;
        case kMoyenneColumn: amounts = average; break;
        case kObjectifColumn: amounts = target; break;
        case kEcartColumn: amounts = average - target; break;
        default: return 0;
        }
    }
    // The exact amount: the text shows it at the result decimals, and the total row
    // adds exact amounts, not amounts already rounded.
    const double value = Fold(amounts);
    return mReport.LocalDeviseToDevise(uint32_t(0), value, 0, 0);
}

VUVLineLook VUVUserMonthsReportTable::LineLook(short line) {
    return VUVBilanLineLook(mReport.GetDisplayMode(), line);
}

short VUVUserMonthsReportTable::NumberColour(short line, double value) {
    return VUVBilanCellColour(mReport.GetDisplayMode(), line, value);
}

bool VUVUserMonthsReportTable::BoldCell(short, short column) {
    const short months = GetNbOfMonths();
    return column == months + kTotalColumn || column == months + kEcartColumn;
}

bool VUVUserMonthsReportTable::CellToData(short row, short column, short yearsBack, uint16_t* month,
                                          uint16_t* year, short* id) {
    if (row < 1 || row > GetNbOfRecords() || column < 1) return false;
    uint16_t m0 = 1, y0 = 1904, m1 = 1, y1 = 1904;
    mReport.GetPeriod().GetBeginMonthYear(m0, y0);
    mReport.GetPeriod().GetEndMonthYear(m1, y1);
    y0 = uint16_t(y0 + yearsBack);
    y1 = uint16_t(y1 + yearsBack);
    VUVAnalysisMonthOfColumn(column, m0, y0, month, year);
    *id = mRows.GetHeaderID(row);
    return *year < y1 || (*year == y1 && *month <= m1);
}

bool VUVUserMonthsReportTable::DataToCell(uint16_t month, uint16_t year, short id, short* row, short* column) {
    if (id == 0) return false;
    uint16_t m0 = 1, y0 = 1904, m1 = 1, y1 = 1904;
    mReport.GetPeriod().GetBeginMonthYear(m0, y0);
    mReport.GetPeriod().GetEndMonthYear(m1, y1);
    const int32_t at = int32_t(year) * 12 + month, first = int32_t(y0) * 12 + m0, last = int32_t(y1) * 12 + m1;
    if (at < first || at > last) return false;
    const short position = mRows.GetHeaderIndex(id);
    if (position < 1 || position > GetNbOfRecords()) return false;
    *row = position;
    *column = short(at - first + 1);
    return true;
}

bool VUVUserMonthsReportTable::PlaceOf(short row, short column, const CellDetail& detail, CellPlace* place) {
    const short records = GetNbOfRecords(), months = GetNbOfMonths();
    place->month = column >= 1 && column <= months;
    place->period = column == months + kTotalColumn || column == months + kMoyenneColumn;
    place->target = column == months + kObjectifColumn;
    place->record = row >= 1 && row <= records;
    place->total = row == records + 1;
    place->cumul = row == records + 2;
    if (!place->month) return true;
    if (!place->record) {
        VUVAnalysisMonthOfColumn(column, detail.fromMonth, detail.fromYear, &place->monthOf, &place->yearOf);
        return true;
    }
    short id = 0;
    return CellToData(row, column, detail.yearsBack, &place->monthOf, &place->yearOf, &id);
}

VUVUserMonthsReportTable::CellDetail VUVUserMonthsReportTable::DetailOf(short line) const {
    const short mode = mReport.GetDisplayMode();
    CellDetail d;
    d.yearsBack = short(line >= 1 && VUVBilanByYear(mode) ? 1 - line : 0);
    uint16_t m0 = 1, y0 = 1904, m1 = 1, y1 = 1904;
    mReport.GetPeriod().GetBeginMonthYear(m0, y0);
    mReport.GetPeriod().GetEndMonthYear(m1, y1);
    d.fromMonth = m0;
    d.fromYear = uint16_t(y0 + d.yearsBack);
    d.toMonth = m1;
    d.toYear = uint16_t(y1 + d.yearsBack);
    d.mask = mReport.DetailStatusMask(line, mode == kVUVBilanStatuses);
    d.kind = VUVUserTableModule::DetailAmountKind(line, mode == kVUVBilanSides);
    return d;
}

void VUVUserMonthsReportTable::EditTarget(short id) {
    if (id == 0 || !mRecords.ResourceExists(id)) return;
    unsigned char name[256] = {0}, value[256] = {0}, prompt[256] = {0};
    mRecords.GetResourceName(id, name);
    MacNumToStr(GetTarget(id), value, mGroup.GetDecimals(), mGroup.GetThousands());
    CPString(kPromptStrings, kPromptObjectif).GetString(prompt);
    CPStrInsertVar(prompt, 1, name);
    if (!CPAskDialog(prompt, value)) return;
    double result = 0;
    int16_t error = 0, position = 0, length = 0;
    if (!CPEvaluateFormule(value, nullptr, result, error, position, length)) {
        CPBeep();
        return;
    }
    SetTarget(id, result);
}

// ---------------------------------------------------------------- module

VUVUserMonthsReport::VUVUserMonthsReport(VUVUserPreferences& group, ModuleGlobal kind, short id, short slot,
                                         bool registered, CPResourceSet& records, const VUVUserReportRecords& upkeep)
    : VUVUserSettingsModule_T(group, kind, id, slot, registered), mRecords(records), mUpkeep(upkeep) {}

VUVUserMonthsReport::~VUVUserMonthsReport() {
    DropOwnView();
}

void VUVUserMonthsReport::DropOwnView() {
    if (!GetOwnTableView()) return;
    SetTableView(nullptr);
    ReleaseOwnViews();
}

void VUVUserMonthsReport::TakeSettings(const VUVPeriodModuleTTCPrefs& prefs) {
    mPrefs = prefs;
    if (mPrefs.displayMode < kVUVBilanNet || mPrefs.displayMode > kVUVBilanThreeYears) mPrefs.displayMode = 1;
    SetPeriodFrom(mPrefs.period.begin, mPrefs.period.end);
    // Two years of months at most, as the period commands give.
    if (GetPeriod().GetNbOfMonths() < 1 || GetPeriod().GetNbOfMonths() > 24) GetPeriod().SetNbOfMonths(12);
    ShowSettings();
}

VUVPeriodModuleTTCPrefs VUVUserMonthsReport::SettingsToWrite() {
    VUVPeriodModuleTTCPrefs prefs = mPrefs;
    prefs.period.begin = GetPeriod().GetBeginDate();
    prefs.period.end = GetPeriod().GetEndDate();
    return prefs;
}

void VUVUserMonthsReport::IUserMonthsReport(CPWindow* window, short titleIndex) {
    IUserTableModule(window, titleIndex);
    if (!GetOwnTableView())
        MakeWindowTableView(GetReportTable(), GetModuleID(), GetTopLeft(), GetColumnsHeader(), GetRowsHeader(), 1, 0,
                            kFollowSize);
    SetDisplayMode(mPrefs.displayMode);
}

void VUVUserMonthsReport::SetDisplayMode(short mode) {
    mPrefs.displayMode = mode >= kVUVBilanNet && mode <= kVUVBilanThreeYears ? mode : short(kVUVBilanNet);
    CellLinesChanged();
    DisplayModeChanged();
}

void VUVUserMonthsReport::SetShowObjectifs(bool show) {
    mPrefs.showObjectifs = show;
    GetTable().NbOfHeadersChanged(&GetColumnsHeader());
    GetTable().CellsChanged();
}

short VUVUserMonthsReport::GetModuleMenuID() {
    return kReportMenuID;
}

std::vector<short> VUVUserMonthsReport::GetSelectedRecords() {
    std::vector<short> ids;
    CPTableView* view = GetFrontTableView();
    if (!view || !view->GetSelection()) return ids;
    CPTableSelection& selection = *view->GetSelection();
    // The records are the first header, along the view's main side.
    const bool asRows = view->GetMainHeaderKind() == kCPRowHeader;
    if (selection.GetSelectionKind() != (asRows ? kCPRowsSelection : kCPColumnsSelection)) return ids;
    const short count = GetReportTable().GetNbOfRecords();
    for (short n = 1; n <= selection.GetNbOfItems(); ++n) {
        CPTableSelectionItem item;
        if (!selection.GetNthItem(n, item)) continue;
        const short position = item.GetRange(asRows ? kCPRowHeader : kCPColumnHeader);
        if (position >= 1 && position <= count) ids.push_back(GetReportTable().GetRows().GetHeaderID(position));
    }
    return ids;
}

bool VUVUserMonthsReport::GetSelectedRecord(short* id) {
    CPTableView* view = GetFrontTableView();
    if (!view || !view->GetSelection()) return false;
    CPTableSelection& selection = *view->GetSelection();
    const bool asRows = view->GetMainHeaderKind() == kCPRowHeader;
    if (selection.GetSelectionKind() != (asRows ? kCPRowsSelection : kCPColumnsSelection)) return false;
    CPTableSelectionItem item;
    if (!selection.GetNthItem(1, item)) return false;
    const short position = item.GetRange(asRows ? kCPRowHeader : kCPColumnHeader);
    if (position < 1 || position > GetReportTable().GetNbOfRecords()) return false;
    *id = GetReportTable().GetRows().GetHeaderID(position);
    return true;
}

void VUVUserMonthsReport::DoCmdDelete(short id) {
    unsigned char text[256] = {0}, name[256] = {0};
    VUVUserPreferences& group = GetUserPrefs();
    if ((group.*mUpkeep.isUsed)(id, text)) {
        CPAsk().Alert(CPListMessage(mUpkeep.strings, 3, text));
        return;
    }
    mRecords.GetResourceName(id, name);
    if (CPAsk().Confirm(CPListMessage(mUpkeep.strings, 4, name))) mRecords.RemoveResource(id);
}

void VUVUserMonthsReport::DoCmdRename(short id) {
    unsigned char name[256] = {0};
    mRecords.GetResourceName(id, name);
    if (!CPAskDialog(mUpkeep.strings, 1, name) || name[0] == 0) return;
    // A name in use (this record's own included) merges: it is confirmed first.
    if (mRecords.ResourceExists(name) && !CPAsk().Confirm(CPListMessage(mUpkeep.strings, 2))) return;
    (GetUserPrefs().*mUpkeep.rename)(id, name);
}

void VUVUserMonthsReport::DoCmdMerge() {
    const std::vector<short> ids = GetSelectedRecords();
    if (ids.empty()) return;
    short target = ids.front();
    VUVUserPreferences& group = GetUserPrefs();
    PlatformPoint none{};
    PlatformPoint* where = group.GetEnumerationPos();
    if (!CPAsk().ChooseRecord(CPString(mUpkeep.strings, 5), mRecords, target, false, false, where ? *where : none) ||
        target == 0)
        return;
    for (short id : ids) {
        if (id == target) continue;
        (group.*mUpkeep.change)(id, target);
        mRecords.RemoveResource(id);
    }
}

void VUVUserMonthsReport::DoCmdRecords() {
    GetUserPrefs().SetDefaultPrefsPane(mUpkeep.prefsPane);
    GetUserPrefs().EditParametres(nullptr);
}

bool VUVUserMonthsReport::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    short id = 0;
    auto answer = [&](bool on) {
        *enabled = on;
        return true;
    };
    switch (command) {
    case kVUVReportDeleteCommand:
    case kVUVReportEditCommand:
    case kVUVReportRenameCommand:
    case kVUVReportMergeCommand: return answer(GetSelectedRecord(&id));
    case kVUVReportRecordsCommand:
    case kVUVReportSortCommand: return answer(true);
    case kVUVReportTargetsCommand:
        if (checked) *checked = GetShowObjectifs();
        return answer(true);
    default: break;
    }
    if (command >= kVUVReportMode1Command && command < kVUVReportMode1Command + 5) {
        if (checked) *checked = GetDisplayMode() == short(command - kVUVReportMode1Command + 1);
        return answer(true);
    }
    return VUVUserTableModule::GetCommandState(command, enabled, checked);
}

bool VUVUserMonthsReport::DoCommand(uint32_t command) {
    short id = 0;
    switch (command) {
    case kVUVReportDeleteCommand:
        if (GetSelectedRecord(&id)) DoCmdDelete(id);
        return true;
    case kVUVReportEditCommand:
        if (GetSelectedRecord(&id)) {
            unsigned char name[256] = {0};
            mRecords.GetResourceName(id, name);
            mRecords.ModifyResource(id, name, nullptr);
        }
        return true;
    case kVUVReportRenameCommand:
        if (GetSelectedRecord(&id)) DoCmdRename(id);
        return true;
    case kVUVReportMergeCommand: DoCmdMerge(); return true;
    case kVUVReportRecordsCommand: DoCmdRecords(); return true;
    case kVUVReportSortCommand: mRecords.SortResources(); return true;
    case kVUVReportTargetsCommand: SetShowObjectifs(!GetShowObjectifs()); return true;
    default: break;
    }
    if (command >= kVUVReportMode1Command && command < kVUVReportMode1Command + 5) {
        SetDisplayMode(short(command - kVUVReportMode1Command + 1));
        return true;
    }
    return VUVUserTableModule::DoCommand(command);
}
