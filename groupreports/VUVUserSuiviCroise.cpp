#include "groupreports/VUVUserSuiviCroise.h"

#include "accountmodules/VUVAnalysisLinesTable.h"
#include "accountmodules/VUVCompteBilan.h"
#include "accountmodules/VUVCompteBilanCroise.h"
#include "business/VUVUserTiersHandler.h"
#include "business/VUVUserTiersSets.h"
#include "core/CPDates.h"
#include "core/CPElision.h"
#include "core/CPException.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserRecordSets.h"
#include "mainwindow/VUVPrint.h"
#include "mainwindow/VUVTableView.h"
#include "records/Operation.h"
#include "records/VUVCompteDisplaySets.h"
#include "ui/CPTableSelection.h"

#include <algorithm>
#include <type_traits>

namespace {

VUVCompte* AsCroiseCompte(VUVCompteServices& compte) {
    return dynamic_cast<VUVCompte*>(&compte);
}

} // namespace

// ---------------------------------------------------------------- totals

VUVUserSuiviCroiseTotaux::VUVUserSuiviCroiseTotaux(VUVUserPreferences& group, VUVUserResourceHandler& rows,
                                                   VUVUserResourceHandler& columns)
    : VUVUserModuleOperationTotalizer_T<VUVOperation2ResTotalizer>(group), mRows(rows), mColumns(columns) {
    mModule = kModuleBilan;
    // Listens to both sets; loads nothing before its period is known.
    SetResourceSet(rows.GetUserResourceSet(), columns.GetUserResourceSet());
}

void VUVUserSuiviCroiseTotaux::Start(uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth, uint16_t toYear,
                                     bool ttc) {
    if (!mStarted) {
        mStarted = true;
        mTotalTTC = ttc;
        SetPeriod(fromMonth, fromYear, toMonth, toYear);
        return;
    }
    SetPeriod(fromMonth, fromYear, toMonth, toYear);
    SetTotalTTC(ttc);
}

void VUVUserSuiviCroiseTotaux::Preload() {
    if (mStarted) VUVUserModuleOperationTotalizer_T::Preload();
}

template <class Walk> void VUVUserSuiviCroiseTotaux::Walking(Walk walk) {
    mCaching = true;
    mRowIDs.clear();
    mColumnIDs.clear();
    try {
        walk();
    } catch (...) {
        mCaching = false;
        throw;
    }
    mCaching = false;
}

void VUVUserSuiviCroiseTotaux::AddCompte(VUVUserCompteServices& compte, bool bulk) {
    Walking([&] { VUVUserModuleOperationTotalizer_T::AddCompte(compte, bulk); });
}

void VUVUserSuiviCroiseTotaux::RemoveCompte(VUVUserCompteServices& compte, bool bulk) {
    Walking([&] { VUVUserModuleOperationTotalizer_T::RemoveCompte(compte, bulk); });
}

short VUVUserSuiviCroiseTotaux::GroupID(VUVUserResourceHandler& handler, Cache& cache, VUVCompteServices& compte,
                                        short id) {
    if (id == 0) return 0;
    if (mCaching)
        if (auto it = cache.find(id); it != cache.end()) return it->second;
    VUVCompte* document = AsCroiseCompte(compte);
    // The account's record of the handler's kind, named as a record of the handler's
    // set (or view); anything else is undefined.
    short result = 0;
    if (document) {
        CPResourceSet* own = handler.GetCompteResourceSet(*document);
        CPResourceSet* group = handler.GetUserResourceSet();
        if (own && group && own->ResourceExists(id)) {
            Str255 name = {};
            own->GetResourceName(id, name);
            if (name[0] != 0 && group->ResourceExists(name)) result = group->GetResourceID(name);
        }
    }
    if (mCaching) cache.emplace(id, result);
    return result;
}

short VUVUserSuiviCroiseTotaux::GetResourceID1(VUVCompteServices& compte, Operation& op) {
    VUVCompte* document = AsCroiseCompte(compte);
    return document ? GroupID(mRows, mRowIDs, compte, mRows.GetCompteID(*document, op)) : short(0);
}

short VUVUserSuiviCroiseTotaux::GetResourceID2(VUVCompteServices& compte, Operation& op) {
    VUVCompte* document = AsCroiseCompte(compte);
    return document ? GroupID(mColumns, mColumnIDs, compte, mColumns.GetCompteID(*document, op)) : short(0);
}

short VUVUserSuiviCroiseTotaux::GetResourceID1(VUVCompteServices& compte, Operation& op, SousOperation& line) {
    VUVCompte* document = AsCroiseCompte(compte);
    return document ? GroupID(mRows, mRowIDs, compte, mRows.GetCompteID(*document, op, line)) : short(0);
}

short VUVUserSuiviCroiseTotaux::GetResourceID2(VUVCompteServices& compte, Operation& op, SousOperation& line) {
    VUVCompte* document = AsCroiseCompte(compte);
    return document ? GroupID(mColumns, mColumnIDs, compte, mColumns.GetCompteID(*document, op, line)) : short(0);
}

// ---------------------------------------------------------------- headers

VUVUserSuiviCroiseHeader::VUVUserSuiviCroiseHeader(CPTable& table, VUVUserResourceHandler& handler, bool first,
                                                   bool undefined)
    : CPResourceTableHeader(table, *handler.GetUserResourceSet(), first), mUndefined(undefined),
      mUndefinedIndex(dynamic_cast<VUVUserCategorieHandler*>(&handler)     ? 1
                      : dynamic_cast<VUVUserAffectationHandler*>(&handler) ? 2
                      : dynamic_cast<VUVUserTiersHandler*>(&handler)       ? 3
                                                                           : 4) {}

void VUVUserSuiviCroiseHeader::GetHeaderName(short position, unsigned char* text, unsigned char* style,
                                             RGBColor* colour) {
    if (mUndefined && position == fSet.GetResourcesCount() + 1) {
        CPString(kVUVCroiseStrings, mUndefinedIndex).GetString(text);
        if (style) *style = 2; // italic: no record of the set
        return;
    }
    CPResourceTableHeader::GetHeaderName(position, text, style, colour);
}

// ---------------------------------------------------------------- table

VUVUserSuiviCroiseTable::VUVUserSuiviCroiseTable(VUVUserPreferences& group, VUVUserSuiviCroise& module)
    : VUVUserLinesTable(group, module, false), mCroise(module), mUndefinedRow(module.HasUndefinedRow()),
      mUndefinedColumn(module.HasUndefinedColumn()),
      mColumns(*this, module.GetHandler2(), false, module.HasUndefinedColumn()),
      mRows(*this, module.GetHandler1(), true, module.HasUndefinedRow()) {
    // The rows are the first header: a row's cells are fetched together.
    SetFirstHeader(&mRows);
    SetSecondHeader(&mColumns);
    for (short back = 0; back < 3; ++back) module.GetTotaux(back).AddListener(this, true);
}

VUVUserSuiviCroiseTable::~VUVUserSuiviCroiseTable() {
    for (short back = 0; back < 3; ++back) mCroise.GetTotaux(back).RemoveListener(this);
}

void VUVUserSuiviCroiseTable::GetNumContext(short* decimals, bool* thousands) {
    *decimals = mGroup.GetResultsDecimals();
    *thousands = mGroup.GetThousands();
}

void VUVUserSuiviCroiseTable::BeforeEvaluatingData(short row) {
    const short id = row >= 1 && row <= GetNbOfRowRecords() ? mRows.GetHeaderID(row) : short(0);
    // The shown columns only: a hidden undefined column counts in no total.
    mColumnIDs.Clear();
    const short columns = GetNbOfColumnRecords();
    for (short c = 1; c <= columns; ++c) mColumnIDs.AddItem(mColumns.GetHeaderID(c));
    if (mUndefinedColumn) mColumnIDs.AddItem(short(0));
    const short years = mCroise.GetDisplayMode() > kVUVBilanStatuses ? 3 : 1;
    for (short back = 0; back < 3; ++back) {
        if (back < years) {
            mCroise.GetTotaux(back).TotauxToArray(id, mColumnIDs, mItems[back], &mTotals[back]);
        } else {
            mItems[back].Clear();
            mTotals[back].Clear();
        }
    }
}

double VUVUserSuiviCroiseTable::EvaluateNumData(short, short column, short line, RGBColor*, unsigned char*,
                                                CPHJustif*) {
    const short mode = mCroise.GetDisplayMode();
    if (line < 1 || line > VUVBilanLinesOf(mode)) return 0;
    const MontantSet amounts = VUVCroiseLineAmounts(mode, line, column, mItems, mTotals);
    return mCroise.LocalDeviseToDevise(uint32_t(0), Fold(amounts), 0, 0);
}

VUVLineLook VUVUserSuiviCroiseTable::LineLook(short line) {
    return VUVBilanLineLook(mCroise.GetDisplayMode(), line);
}

short VUVUserSuiviCroiseTable::NumberColour(short line, double value) {
    return VUVBilanCellColour(mCroise.GetDisplayMode(), line, value);
}

bool VUVUserSuiviCroiseTable::DataToCell(short rowID, short columnID, short* row, short* column) {
    const short r = mRows.GetHeaderIndex(rowID), c = mColumns.GetHeaderIndex(columnID);
    if (r < 1 || c < 1) return false;
    *row = r;
    *column = c;
    return true;
}

bool VUVUserSuiviCroiseTable::CellToData(short row, short column, short* rowID, short* columnID) {
    *rowID = row >= 1 && row <= GetNbOfRowRecords() ? mRows.GetHeaderID(row) : short(0);
    *columnID = column >= 1 && column <= GetNbOfColumnRecords() ? mColumns.GetHeaderID(column) : short(0);
    return true;
}

CPCellViewer* VUVUserSuiviCroiseTable::OpenCell(short row, short column, short line, bool) {
    if (row < 1 || column < 1) return nullptr;
    const short rows = short(GetNbOfRowRecords() + (mUndefinedRow ? 1 : 0));
    const short columns = short(GetNbOfColumnRecords() + (mUndefinedColumn ? 1 : 0));
    if (row > rows + 1 || column > columns + 1) return nullptr;
    short rowID = 0, columnID = 0;
    CellToData(row, column, &rowID, &columnID);
    const VUVCroiseDetail d = mCroise.DetailOf(line);
    if (row <= rows && column <= columns) return mCroise.MakeCellFilter(rowID, columnID, d);
    if (row <= rows) return mCroise.MakeRowTotalFilter(rowID, d);
    if (column <= columns) return mCroise.MakeColumnTotalFilter(columnID, d);
    return mCroise.MakeTotalFilter(d);
}

void VUVUserSuiviCroiseTable::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass == kVUVTotauxMessage) {
        short year = -1;
        for (short back = 0; back < 3; ++back)
            if (sender == static_cast<CPBroadcaster*>(&mCroise.GetTotaux(back))) year = back;
        // The group's own totals engine has nothing of these pairs.
        if (year < 0) return;
        if (code == kVUVTotalizerCellChanged && data) {
            // One pair moved: when it shows, the cells are evaluated again when next drawn,
            // once for a burst of changes rather than once for each.
            if (year > 0 && mCroise.GetDisplayMode() <= kVUVBilanStatuses) return;
            const auto* change = static_cast<const VUV2ResTotalChange*>(data);
            short row = 0, column = 0;
            if (BufferIsValid() && DataToCell(change->resource1, change->resource2, &row, &column)) CellsCleared();
            return;
        }
        if (code == kVUVTotauxReset)
            CellsCleared();
        else if (code == kVUVTotauxPreloaded || code == kVUVTotalizerCompteChanged)
            CellsChanged();
        return;
    }
    VUVUserModuleTable::ListenTo(sender, broadcastClass, code, data);
}

// ---------------------------------------------------------------- module

VUVUserSuiviCroise::VUVUserSuiviCroise(VUVUserPreferences& group, VUVCroiseSide rows, bool undefinedRow,
                                       VUVCroiseSide columns, bool undefinedColumn, short titleIndex, short moduleID,
                                       short slot, bool registered)
    : VUVUserSettingsModule_T(group, kModuleSuiviCroise, moduleID, slot, registered), mSide1(std::move(rows)),
      mSide2(std::move(columns)), mHandler1(*mSide1), mHandler2(*mSide2), mUndefinedRow(undefinedRow),
      mUndefinedColumn(undefinedColumn), mTitleIndex(titleIndex),
      mTotaux{std::make_unique<VUVUserSuiviCroiseTotaux>(group, mHandler1, mHandler2),
              std::make_unique<VUVUserSuiviCroiseTotaux>(group, mHandler1, mHandler2),
              std::make_unique<VUVUserSuiviCroiseTotaux>(group, mHandler1, mHandler2)},
      mTable(group, *this) {
    ReadPrefs();
    PeriodChanged();
}

void VUVUserSuiviCroise::ReadPrefs() {
    // The group's shared record; one whose mode is out of range is no record of ours.
    VUVCompteBilanCroisePrefs prefs;
    GetUserPrefs().GetPrefs(&prefs);
    if (prefs.displayMode < kVUVBilanNet || prefs.displayMode > kVUVBilanThreeYears) prefs = VUVCompteBilanCroisePrefs();
    mPrefs = prefs;
    SetPeriodFrom(mPrefs.period.begin, mPrefs.period.end);
    // Two years of months at most, as the period commands give.
    if (GetPeriod().GetNbOfMonths() < 1 || GetPeriod().GetNbOfMonths() > 24) GetPeriod().SetNbOfMonths(12);
    ShowSettings();
}

void VUVUserSuiviCroise::ReadSharedSettings() {
    const bool ttc = GetDisplayTTC();
    ReadPrefs();
    SetMenuDevise(mPrefs.devise);
    SetDisplayMode(mPrefs.displayMode);
    // The totals reload for the new VAT choice only when it changed.
    if (GetDisplayTTC() != ttc) SetDisplayTTC(GetDisplayTTC());
}

VUVUserSuiviCroise::~VUVUserSuiviCroise() {
    // Its own window's view reads the table: it goes first.
    if (mOwnContent.GetTableView()) {
        SetTableView(nullptr);
        mOwnContent.Clear();
    }
    SaveSettingsIfRegistered();
}

void VUVUserSuiviCroise::WriteSettings() {
    VUVCompteBilanCroisePrefs prefs = mPrefs;
    prefs.period.begin = GetPeriod().GetBeginDate();
    prefs.period.end = GetPeriod().GetEndDate();
    GetUserPrefs().SetPrefs(prefs);
}

void VUVUserSuiviCroise::GetPrefs(VUVCompteBilanCroisePrefs* prefs) const {
    *prefs = mPrefs;
}

void VUVUserSuiviCroise::IUserSuiviCroise(CPWindow* window) {
    IUserTableModule(window, mTitleIndex);
    if (OwnsWindow() && GetWindow() && !mOwnContent.GetTableView()) {
        VUVUserPreferences& group = GetUserPrefs();
        auto* positions = dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos());
        auto* pageSetups = dynamic_cast<VUVPageSetupSet*>(group.GetPageSetup());
        if (positions && pageSetups && group.GetTablePrefs() &&
            mOwnContent.Build(*this, *group.GetTablePrefs(), *positions, *pageSetups, mTable, GetTopLeft(),
                              GetColumnsHeader(), GetRowsHeader(), GetModuleID())) {
            SetTableView(mOwnContent.GetTableView());
            SetMenuDevise(mPrefs.devise);
        }
    }
    SetDisplayMode(mPrefs.displayMode);
    SetDisplayTTC(mPrefs.display_ttc != 0);
}

void VUVUserSuiviCroise::SetDisplayMode(short mode) {
    mPrefs.displayMode = mode >= kVUVBilanNet && mode <= kVUVBilanThreeYears ? mode : short(kVUVBilanNet);
    CellLinesChanged();
    DisplayModeChanged();
}

void VUVUserSuiviCroise::SetDisplayTTC(bool ttc) {
    mPrefs.display_ttc = ttc;
    for (auto& totaux : mTotaux) totaux->SetTotalTTC(ttc);
    UpdateWindowTitle();
}

void VUVUserSuiviCroise::PeriodChanged() {
    uint16_t m1 = 1, y1 = 1904, m2 = 1, y2 = 1904;
    GetPeriod().GetBeginMonthYear(m1, y1);
    GetPeriod().GetEndMonthYear(m2, y2);
    for (short back = 0; back < 3; ++back)
        mTotaux[back]->Start(m1, uint16_t(y1 - back), m2, uint16_t(y2 - back), mPrefs.display_ttc != 0);
    UpdateWindowTitle();
    mTable.CellsChanged();
}

unsigned char* VUVUserSuiviCroise::GetWindowTitle(unsigned char* title) {
    GetNamedTitle(kVUVModuleTitleStrings, mTitleIndex, title);
    CPStrConcat(title, CPString(" - "));
    return VUVAppendPeriodMonths(title, GetPeriod());
}

unsigned char* VUVUserSuiviCroise::GetDescription(unsigned char* text) {
    unsigned char suffix[256] = {0};
    GetWindowTitle(text);
    CPStrConcat(text, CPString(" - "));
    CPString(kVUVCroiseVATStrings, GetDisplayTTC() ? kVUVCroiseTTCIndex : kVUVCroiseHTIndex).GetString(suffix);
    CPStrConcat(text, suffix);
    return text;
}

void VUVUserSuiviCroise::UpdateWindowTitle() {
    unsigned char title[256] = {0};
    GetDescription(title);
    CPStrCopy(title, mSubtitle);
    if (CPWindow* window = GetWindow(); window && OwnsWindow()) window->SetName(title);
}

const unsigned char* VUVUserSuiviCroise::GetPrintSubtitle() {
    return mSubtitle;
}

void VUVUserSuiviCroise::PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) {
    // The header carries the window's title in place of the group's name alone.
    Rect header, footer;
    VUVGetDefaultHeaderRect(rect, &header);
    VUVGetDefaultFooterRect(rect, &footer);
    VUVPrintDefaultHeader(doc, page, env, header, mSubtitle, nullptr);
    if (CPTableView* view = GetFrontTableView()) view->PrintContents(doc, page, env, VUVGetDefaultContentRect(rect));
    VUVPrintDefaultFooter(doc, page, env, footer);
}

// ---------------------------------------------------------------- selection and records

// The rows' records are selected along the view's main side, the columns' across it.
std::vector<short> VUVUserSuiviCroise::SelectedRecords(bool first) {
    CPResourceTableHeader& header = first ? static_cast<CPResourceTableHeader&>(mTable.GetRows())
                                          : static_cast<CPResourceTableHeader&>(mTable.GetColumns());
    const short count = first ? mTable.GetNbOfRowRecords() : mTable.GetNbOfColumnRecords();
    return VUVSelectedRecordIDs(GetFrontTableView(), first, header, count);
}

bool VUVUserSuiviCroise::SelectedRecord(bool first, short* id) {
    CPTableView* view = GetFrontTableView();
    if (!view || !view->GetSelection()) return false;
    CPTableSelection& selection = *view->GetSelection();
    const bool rowsMain = view->GetMainHeaderKind() == kCPRowHeader;
    const bool alongRows = first == rowsMain;
    if (selection.GetSelectionKind() != (alongRows ? kCPRowsSelection : kCPColumnsSelection)) return false;
    CPTableSelectionItem item;
    if (!selection.GetNthItem(1, item)) return false;
    const short position = item.GetRange(alongRows ? kCPRowHeader : kCPColumnHeader);
    const short count = first ? mTable.GetNbOfRowRecords() : mTable.GetNbOfColumnRecords();
    if (position < 1 || position > count) return false;
    *id = first ? mTable.GetRows().GetHeaderID(position) : mTable.GetColumns().GetHeaderID(position);
    return true;
}

bool VUVUserSuiviCroise::GetSelectedResource1(short* id) {
    return SelectedRecord(true, id);
}

bool VUVUserSuiviCroise::GetSelectedResource2(short* id) {
    return SelectedRecord(false, id);
}

void VUVUserSuiviCroise::DoCmdEdit() {
    short id = 0;
    if (GetSelectedResource1(&id))
        mHandler1.EditResource(id);
    else if (GetSelectedResource2(&id))
        mHandler2.EditResource(id);
}

void VUVUserSuiviCroise::DoCmdRename() {
    short id = 0;
    if (GetSelectedResource1(&id))
        mHandler1.RenameResource(id, nullptr);
    else if (GetSelectedResource2(&id))
        mHandler2.RenameResource(id, nullptr);
}

void VUVUserSuiviCroise::DoCmdDelete() {
    short id = 0;
    if (GetSelectedResource1(&id))
        mHandler1.DeleteResource(id);
    else if (GetSelectedResource2(&id))
        mHandler2.DeleteResource(id);
}

void VUVUserSuiviCroise::DoCmdGroup() {
    const bool first = Resource1Selected();
    if (!first && !Resource2Selected()) return;
    CPArray_T<short> ids;
    for (short id : SelectedRecords(first)) ids.AddItem(id);
    (first ? mHandler1 : mHandler2).GroupResources(ids);
}

// ---------------------------------------------------------------- details

VUVCroiseDetail VUVUserSuiviCroise::DetailOf(short line) const {
    const short mode = mPrefs.displayMode;
    VUVCroiseDetail d;
    // A year line opens the same months that many years back.
    const short back = short(line >= 1 && VUVBilanByYear(mode) ? line - 1 : 0);
    uint16_t m1 = 1, y1 = 1904, m2 = 1, y2 = 1904;
    const_cast<VUVUserSuiviCroise*>(this)->GetPeriod().GetBeginMonthYear(m1, y1);
    const_cast<VUVUserSuiviCroise*>(this)->GetPeriod().GetEndMonthYear(m2, y2);
    d.fromMonth = m1;
    d.fromYear = uint16_t(y1 - back);
    d.toMonth = m2;
    d.toYear = uint16_t(y2 - back);
    d.mask = DetailStatusMask(line, mode == kVUVBilanStatuses);
    d.kind = DetailAmountKind(line, mode == kVUVBilanSides);
    d.tva = GetDisplayTTC() ? 2 : 0;
    d.net = !GetDisplayTTC();
    return d;
}

CPCellViewer* VUVUserSuiviCroise::MakeCellFilter(short rowID, short columnID, const VUVCroiseDetail& d) {
    return new VUVUserSuiviCroiseCellDetailFilter(GetUserPrefs(), d, mSide1, rowID, mSide2, columnID);
}

CPCellViewer* VUVUserSuiviCroise::MakeRowTotalFilter(short rowID, const VUVCroiseDetail& d) {
    return new VUVUserSuiviCroiseLineTotalDetailFilter(GetUserPrefs(), d, mSide1, rowID, mSide2, mUndefinedColumn);
}

CPCellViewer* VUVUserSuiviCroise::MakeColumnTotalFilter(short columnID, const VUVCroiseDetail& d) {
    return new VUVUserSuiviCroiseLineTotalDetailFilter(GetUserPrefs(), d, mSide2, columnID, mSide1, mUndefinedRow);
}

CPCellViewer* VUVUserSuiviCroise::MakeTotalFilter(const VUVCroiseDetail& d) {
    return new VUVUserSuiviCroiseTotalDetailFilter(GetUserPrefs(), d, mSide1, mUndefinedRow, mSide2,
                                                   mUndefinedColumn);
}

// ---------------------------------------------------------------- commands

bool VUVUserSuiviCroise::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    auto answer = [&](bool on) {
        *enabled = on;
        return true;
    };
    auto named = [&](VUVUserResourceHandler& handler, bool sort) {
        unsigned char name[256] = {0};
        if (sort)
            handler.GetSortCommandName(name);
        else
            handler.GetPreferencesCommandName(name);
        SetCommandName(command, name);
        return answer(true);
    };
    switch (command) {
    case kVUVCroiseDeleteCommand:
    case kVUVCroiseEditCommand:
    case kVUVCroiseRenameCommand:
    case kVUVCroiseMergeCommand: return answer(Resource1Selected() || Resource2Selected());
    case kVUVCroiseHTCommand:
    case kVUVCroiseTTCCommand:
        if (checked) *checked = GetDisplayTTC() == (command == kVUVCroiseTTCCommand);
        return answer(true);
    case kVUVCroiseRecords1Command: return named(mHandler1, false);
    case kVUVCroiseSort1Command: return named(mHandler1, true);
    case kVUVCroiseRecords2Command: return named(mHandler2, false);
    case kVUVCroiseSort2Command: return named(mHandler2, true);
    case kVUVCroiseTargetsCommand:
        if (checked) *checked = mPrefs.showObjectifs != 0;
        return answer(true);
    default: break;
    }
    if (command >= kVUVCroiseMode1Command && command < kVUVCroiseMode1Command + 5) {
        if (checked) *checked = GetDisplayMode() == short(command - kVUVCroiseMode1Command + 1);
        return answer(true);
    }
    return VUVUserTableModule::GetCommandState(command, enabled, checked);
}

bool VUVUserSuiviCroise::DoCommand(uint32_t command) {
    switch (command) {
    case kVUVCroiseDeleteCommand: DoCmdDelete(); return true;
    case kVUVCroiseHTCommand: SetDisplayTTC(false); return true;
    case kVUVCroiseTTCCommand: SetDisplayTTC(true); return true;
    case kVUVCroiseEditCommand: DoCmdEdit(); return true;
    case kVUVCroiseRenameCommand: DoCmdRename(); return true;
    case kVUVCroiseMergeCommand: DoCmdGroup(); return true;
    case kVUVCroiseRecords1Command: DoCmdEditResource1(); return true;
    case kVUVCroiseSort1Command: DoCmdSortResource1(); return true;
    case kVUVCroiseRecords2Command: DoCmdEditResource2(); return true;
    case kVUVCroiseSort2Command: DoCmdSortResource2(); return true;
    // Reported with the targets flag; the cross tables have no targets.
    case kVUVCroiseTargetsCommand: return true;
    default: break;
    }
    if (command >= kVUVCroiseMode1Command && command < kVUVCroiseMode1Command + 5) {
        SetDisplayMode(short(command - kVUVCroiseMode1Command + 1));
        return true;
    }
    return VUVUserTableModule::DoCommand(command);
}

// ---------------------------------------------------------------- add-ons

VUVCroiseRecordTest::VUVCroiseRecordTest(VUVCroiseSide side, short id)
    : mSide(std::move(side)), mHandler(*mSide), mSet(mHandler.GetUserResourceSet()), mID(id) {
    if (mID != 0 && mSet && mSet->ResourceExists(mID)) mSet->GetResourceName(mID, mName);
    if (mSet) mSet->AddListener(this, true);
}

VUVCroiseRecordTest::~VUVCroiseRecordTest() {
    if (mSet) mSet->RemoveListener(this);
}

void VUVCroiseRecordTest::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t, void*) {
    // Renamed or deleted: the name of the id is read again.
    if (broadcastClass != kCPResourceSetMessage || mID == 0 || !mSet || sender != static_cast<CPBroadcaster*>(mSet))
        return;
    mName[0] = 0;
    if (mSet->ResourceExists(mID)) mSet->GetResourceName(mID, mName);
}

bool VUVCroiseRecordTest::Concerned(VUVCompte& compte, short compteID) {
    // The undefined line: the lines the table puts there.
    if (mID == 0) return compteID == 0 || !mHandler.CompteIDExistsInUserSet(compte, compteID);
    if (compteID == 0 || mName[0] == 0) return false;
    CPResourceSet* own = mHandler.GetCompteResourceSet(compte);
    if (!own || !own->ResourceExists(compteID)) return false;
    Str255 name = {};
    own->GetResourceName(compteID, name);
    return CPEqualString(name, mName, false);
}

namespace {

// A line passes the other kind's side of a total: any line when the undefined line is
// shown, else one with a record of the handler's set.
bool CroiseKnown(VUVUserResourceHandler& handler, bool undefinedShown, VUVCompte& compte, short compteID) {
    return undefinedShown || (compteID != 0 && handler.CompteIDExistsInUserSet(compte, compteID));
}

} // namespace

VUVUserSuiviCroiseTotalFilterAddOn::VUVUserSuiviCroiseTotalFilterAddOn(VUVCroiseSide rows, bool undefinedRow,
                                                                       VUVCroiseSide columns, bool undefinedColumn)
    : mRows(std::move(rows)), mColumns(std::move(columns)), mUndefinedRow(undefinedRow),
      mUndefinedColumn(undefinedColumn) {}

bool VUVUserSuiviCroiseTotalFilterAddOn::OperationIsConcerned(VUVCompte& compte, int32_t, Operation& op) {
    return CroiseKnown(*mRows, mUndefinedRow, compte, mRows.handler->GetCompteID(compte, op)) &&
           CroiseKnown(*mColumns, mUndefinedColumn, compte, mColumns.handler->GetCompteID(compte, op));
}

bool VUVUserSuiviCroiseTotalFilterAddOn::SousOperationIsConcerned(VUVCompte& compte, int32_t, Operation& op, int32_t,
                                                                  SousOperation& line) {
    return CroiseKnown(*mRows, mUndefinedRow, compte, mRows.handler->GetCompteID(compte, op, line)) &&
           CroiseKnown(*mColumns, mUndefinedColumn, compte, mColumns.handler->GetCompteID(compte, op, line));
}

VUVUserSuiviCroiseLineTotalFilterAddOn::VUVUserSuiviCroiseLineTotalFilterAddOn(VUVCroiseSide fixed, short id,
                                                                               VUVCroiseSide other,
                                                                               bool otherUndefined)
    : mFixed(std::move(fixed), id), mOther(std::move(other)), mOtherUndefined(otherUndefined) {}

unsigned char* VUVUserSuiviCroiseLineTotalFilterAddOn::AddToFilterName(unsigned char* title) {
    return mFixed.GetID() != 0 ? VUVAppendFilterText(title, mFixed.GetName()) : title;
}

bool VUVUserSuiviCroiseLineTotalFilterAddOn::OperationIsConcerned(VUVCompte& compte, int32_t, Operation& op) {
    return mFixed.Concerned(compte, op) &&
           CroiseKnown(*mOther, mOtherUndefined, compte, mOther.handler->GetCompteID(compte, op));
}

bool VUVUserSuiviCroiseLineTotalFilterAddOn::SousOperationIsConcerned(VUVCompte& compte, int32_t, Operation& op,
                                                                      int32_t, SousOperation& line) {
    return mFixed.Concerned(compte, op, line) &&
           CroiseKnown(*mOther, mOtherUndefined, compte, mOther.handler->GetCompteID(compte, op, line));
}

VUVUserSuiviCroiseCellFilterAddOn::VUVUserSuiviCroiseCellFilterAddOn(VUVCroiseSide rows, short rowID,
                                                                     VUVCroiseSide columns, short columnID)
    : mRow(std::move(rows), rowID), mColumn(std::move(columns), columnID) {}

unsigned char* VUVUserSuiviCroiseCellFilterAddOn::AddToFilterName(unsigned char* title) {
    if (mRow.GetID() != 0) VUVAppendFilterText(title, mRow.GetName());
    if (mColumn.GetID() != 0) VUVAppendFilterText(title, mColumn.GetName());
    return title;
}

bool VUVUserSuiviCroiseCellFilterAddOn::OperationIsConcerned(VUVCompte& compte, int32_t, Operation& op) {
    return mRow.Concerned(compte, op) && mColumn.Concerned(compte, op);
}

bool VUVUserSuiviCroiseCellFilterAddOn::SousOperationIsConcerned(VUVCompte& compte, int32_t, Operation& op, int32_t,
                                                                 SousOperation& line) {
    return mRow.Concerned(compte, op, line) && mColumn.Concerned(compte, op, line);
}

// ---------------------------------------------------------------- the tables

VUVCroiseSide VUVMakeCroiseSide(VUVUserPreferences& group, VUVCroiseKind kind) {
    auto categories = [&]() -> CPResourceSet_T<Categorie>& {
        auto* set = dynamic_cast<CPResourceSet_T<Categorie>*>(group.GetCategories());
        if (!set) throw CPException(kParamErr);
        return *set;
    };
    auto tiers = [&]() -> CPResourceSet& {
        if (!group.GetTiers()) throw CPException(kParamErr);
        return *group.GetTiers();
    };
    // A handler over a view of the group's set: the view lives as long as the handler.
    auto over = [&](auto view) {
        VUVCroiseSide side;
        auto handler = [&]() -> std::shared_ptr<VUVUserResourceHandler> {
            if constexpr (std::is_base_of_v<VUVUserKindCategoriesSet, typename decltype(view)::element_type>)
                return std::make_shared<VUVUserCategorieHandler>(group, *view);
            else
                return std::make_shared<VUVUserTiersHandler>(group, *view);
        }();
        side.view = std::move(view);
        side.handler = std::move(handler);
        return side;
    };
    switch (kind) {
    case VUVCroiseKind::kCategories: return {nullptr, std::make_shared<VUVUserCategorieHandler>(group)};
    case VUVCroiseKind::kDepenses: return over(std::make_shared<VUVUserDepensesCategoriesSet>(categories()));
    case VUVCroiseKind::kRecettes: return over(std::make_shared<VUVUserRecettesCategoriesSet>(categories()));
    case VUVCroiseKind::kAffectations: return {nullptr, std::make_shared<VUVUserAffectationHandler>(group)};
    case VUVCroiseKind::kTiers: return {nullptr, std::make_shared<VUVUserTiersHandler>(group)};
    case VUVCroiseKind::kClients: return over(std::make_shared<VUVUserClientsSet>(tiers()));
    case VUVCroiseKind::kFournisseurs: return over(std::make_shared<VUVUserFournisseursSet>(tiers()));
    case VUVCroiseKind::kAffaires: return {nullptr, std::make_shared<VUVUserAffairesHandler>(group)};
    }
    throw CPException(kParamErr);
}

VUVUserSuiviCroiseMember::VUVUserSuiviCroiseMember(VUVUserPreferences& group, const VUVSuiviCroiseConfig& config,
                                                   bool registered)
    : VUVUserSuiviCroise(group, VUVMakeCroiseSide(group, config.rows), config.undefinedRow,
                         VUVMakeCroiseSide(group, config.columns), config.undefinedColumn, config.titleIndex,
                         config.moduleID, config.slot, registered) {}

using CroiseK = VUVCroiseKind;
const VUVSuiviCroiseConfig VUVUserAffectationsTiersSuiviCroise::kConfig{
    CroiseK::kAffectations, false, CroiseK::kTiers, true, 47, 1034, kVUVUserSuiviCroiseModules + 0};
const VUVSuiviCroiseConfig VUVUserAffectationsAffairesSuiviCroise::kConfig{
    CroiseK::kAffectations, false, CroiseK::kAffaires, false, 46, 1034, kVUVUserSuiviCroiseModules + 1};
const VUVSuiviCroiseConfig VUVUserAffectationsCategoriesSuiviCroise::kConfig{
    CroiseK::kAffectations, false, CroiseK::kCategories, false, 45, 1034, kVUVUserSuiviCroiseModules + 2};
const VUVSuiviCroiseConfig VUVUserCategoriesAffairesSuiviCroise::kConfig{
    CroiseK::kCategories, true, CroiseK::kAffaires, true, 62, 1051, kVUVUserSuiviCroiseModules + 3};
const VUVSuiviCroiseConfig VUVUserCategoriesAffectationsSuiviCroise::kConfig{
    CroiseK::kCategories, true, CroiseK::kAffectations, true, 61, 1051, kVUVUserSuiviCroiseModules + 4};
const VUVSuiviCroiseConfig VUVUserDepensesAffairesSuiviCroise::kConfig{
    CroiseK::kDepenses, false, CroiseK::kAffaires, true, 56, 1050, kVUVUserSuiviCroiseModules + 5};
const VUVSuiviCroiseConfig VUVUserDepensesAffectationsSuiviCroise::kConfig{
    CroiseK::kDepenses, false, CroiseK::kAffectations, true, 55, 1050, kVUVUserSuiviCroiseModules + 6};
const VUVSuiviCroiseConfig VUVUserDepensesFournisseursSuiviCroise::kConfig{
    CroiseK::kDepenses, false, CroiseK::kFournisseurs, false, 57, 1050, kVUVUserSuiviCroiseModules + 7};
const VUVSuiviCroiseConfig VUVUserRecettesAffairesSuiviCroise::kConfig{
    CroiseK::kRecettes, false, CroiseK::kAffaires, true, 51, 1049, kVUVUserSuiviCroiseModules + 8};
const VUVSuiviCroiseConfig VUVUserRecettesAffectationsSuiviCroise::kConfig{
    CroiseK::kRecettes, false, CroiseK::kAffectations, true, 50, 1049, kVUVUserSuiviCroiseModules + 9};
const VUVSuiviCroiseConfig VUVUserRecettesClientsSuiviCroise::kConfig{
    CroiseK::kRecettes, false, CroiseK::kClients, false, 52, 1049, kVUVUserSuiviCroiseModules + 10};
