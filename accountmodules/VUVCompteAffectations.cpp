#include "accountmodules/VUVCompteAffectations.h"

#include "accountmodules/VUVCompteAffectationsFilters.h"
#include "accountmodules/VUVCompteBilan.h"
#include "core/CPElision.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVWindow.h"
#include "mainwindow/VUVWindowCommands.h"
#include "records/Categorie.h"
#include "records/VUVCompteReferenceSets.h"
#include "ui/CPTableView.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Texts: line names (350), the window's title (360) and its VAT part (375), the
// allocation upkeep (355).
enum : short {
    kLineStrings = 350,
    kTitleStrings = 360, kTitleAffectations = 9,
    kTvaStrings = 375, kTvaExcluded = 48, kTvaIncluded = 50,
    kAffectationStrings = 355,
};
// The show-view id of the module's own window.
constexpr long kShowViewID = 2003;
// The allocations' own menu, put in front of the bar's third menu as the balance's is.
enum : short { kAffectationsMenu = 139, kAffectationsMenusBefore = 3 };
// The allocations pane of the account's parameters.
constexpr short kAffectationsPane = 5;

const VUVAnalysisRecords kAffectationsUpkeep = {kAffectationStrings, kAffectationsPane,
                                                &VUVCompte::AffectationIsUsed, &VUVCompte::RenameAffectation,
                                                &VUVCompte::ChangeAffectation};

std::string Chars(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

void SetPascal(unsigned char* out, const std::string& text) {
    out[0] = uint8_t(std::min<size_t>(text.size(), 255));
    std::memcpy(out + 1, text.data(), out[0]);
}

// The detail filters behind the cells: windows own them through the table view.
template <class F> using CellFilter = CPCellViewerOf<F>;

// The settings the account keeps.
VUVCompteAffectationsPrefs ReadPrefs(VUVCompte& compte) {
    VUVCompteAffectationsPrefs prefs;
    compte.GetPrefs(prefs);
    return VUVValidAnalysisPrefs(prefs);
}

} // namespace

// ---------------------------------------------------------------- columns

VUVCompteAffectationsColumns::VUVCompteAffectationsColumns(VUVCompteAffectations& module, CPTable& table)
    : CPTableHeader(table, false), mModule(module) {}

short VUVCompteAffectationsColumns::GetNbOfDataHeaders() {
    return VUVAnalysisNbOfColumns(mModule.GetPeriod(), mModule.GetShowObjectifs());
}

void VUVCompteAffectationsColumns::GetHeaderName(short position, unsigned char* text, unsigned char* style,
                                                 RGBColor*) {
    VUVAnalysisColumnName(mModule.GetPeriod(), position, text, style);
}

// ---------------------------------------------------------------- table

VUVCompteAffectationsTable::VUVCompteAffectationsTable(VUVCompte& compte, VUVCompteAffectations& module)
    : VUVAnalysisMonthsTable(compte, module), mTotaux(module.GetTotaux()), mColumns(module, *this),
      mRows(module.GetAffectations(), *this) {
    // The allocations are the first header: a row's months are read together.
    SetFirstHeader(&mRows);
    SetSecondHeader(&mColumns);
    mModule.AddListener(this, true);
    mTotaux.AddListener(this, true);
    UseBuffer(&mBuffer);
}

VUVCompteAffectationsTable::~VUVCompteAffectationsTable() = default;

void VUVCompteAffectationsTable::LoadTotals(short affectation, uint16_t m0, uint16_t y0, uint16_t m1, uint16_t y1,
                                            ExtMontantSet* total) {
    mTotaux.TotauxToArray(affectation, m0, y0, m1, y1, mItems, total);
}

void VUVCompteAffectationsTable::BeforeEvaluatingData(short row) {
    const short count = GetNbOfAffectations();
    mAffectation = row >= 1 && row <= count ? mRows.GetHeaderID(row) : 0;
    LoadRow(mAffectation);
    mRow.objectif = 0;
    Affectation record;
    if (mAffectation != 0 && mModule.GetAffectations().ReadResource(mAffectation, &record, sizeof record))
        mRow.objectif = record.objectif;
}

bool VUVCompteAffectationsTable::CellToData(short row, short column, short yearShift, uint16_t* month,
                                            uint16_t* year, short* affectation) {
    uint16_t m0 = 0, y0 = 0, m1 = 0, y1 = 0;
    PeriodMonths(yearShift, &m0, &y0, &m1, &y1);
    VUVAnalysisMonthOfColumn(column, m0, y0, month, year);
    const short count = GetNbOfAffectations();
    if (row >= 1 && row <= count)
        *affectation = mRows.GetHeaderID(row);
    else if (row == count + 1)
        *affectation = 0;
    else
        return false;
    return column >= 1 && (*year < y1 || (*year == y1 && *month <= m1));
}

bool VUVCompteAffectationsTable::DataToCell(uint16_t month, uint16_t year, short affectation, short* row,
                                            short* column) {
    const short count = GetNbOfAffectations();
    const short position = affectation == 0 ? short(count + 1) : mRows.GetHeaderIndex(affectation);
    if (position < 1 || position > count + 1 || !mModule.GetPeriod().IsInPeriod(month, year)) return false;
    uint16_t m0 = 0, y0 = 0;
    mModule.GetPeriod().GetBeginMonthYear(m0, y0);
    *row = position;
    *column = short((int32_t(year) - y0) * 12 + int32_t(month) - m0 + 1);
    return true;
}

void VUVCompteAffectationsTable::EditObjectif(short affectation) {
    Affectation record;
    if (!mModule.GetAffectations().ReadResource(affectation, &record, sizeof record)) return;
    unsigned char name[256] = {0};
    mModule.GetAffectations().GetResourceName(affectation, name);
    short decimals = 2;
    bool thousands = false;
    GetNumContext(&decimals, &thousands);
    double objectif = record.objectif;
    switch (VUVAskObjectif(name, decimals, thousands, objectif, nullptr)) {
    case VUVObjectifAnswer::kCancelled: return;
    case VUVObjectifAnswer::kUnreadable: CPBeep(); return;
    case VUVObjectifAnswer::kChanged: break;
    }
    record.objectif = objectif;
    mModule.GetAffectations().SetResource(affectation, &record, sizeof record);
    CellsChanged();
}

CPCellViewer* VUVCompteAffectationsTable::OpenCell(short row, short column, short line, bool) {
    const short months = short(mModule.GetPeriod().GetNbOfMonths());
    const short count = GetNbOfAffectations();
    const VUVAnalysisDetail d = VUVAnalysisDetailOf(mModule, mModule.GetDisplayMode(), line, mModule.GetPeriod());
    // Amounts with VAT list the lines whole; without, their net part.
    const bool ttc = mModule.GetDisplayTTC();
    const bool split = !ttc;
    const TvaFilter tva = ttc ? TvaFilter(2) : TvaFilter(0);
    const bool month = column >= 1 && column <= months;
    const bool period = column == months + kVUVAnalysisTotalColumn || column == months + kVUVAnalysisMoyenneColumn;

    if (row >= 1 && row <= count + 1) {
        const short id = row <= count ? mRows.GetHeaderID(row) : short(0);
        if (month) {
            uint16_t m = 0, y = 0;
            short affectation = 0;
            if (!CellToData(row, column, d.yearShift, &m, &y, &affectation)) return nullptr;
            if (id == 0) return new CellFilter<VUVCompteAffectationsMonthDetailFilter>(mCompte, split, d.mask, d.type, tva, m, y);
            return new CellFilter<VUVCompteAffectationsAffectationMonthDetailFilter>(mCompte, split, d.mask, d.type,
                                                                                     tva, id, m, y);
        }
        if (period) {
            if (id == 0)
                return new CellFilter<VUVCompteAffectationsMonthsDetailFilter>(mCompte, split, d.mask, d.type, tva,
                                                                               d.m0, d.y0, d.m1, d.y1);
            return new CellFilter<VUVCompteAffectationsAffectationMonthsDetailFilter>(
                mCompte, split, d.mask, d.type, tva, id, d.m0, d.y0, d.m1, d.y1);
        }
        if (id != 0 && column == months + kVUVAnalysisObjectifColumn) EditObjectif(id);
        return nullptr;
    }
    // The total row sums every row, the undefined one included: every line of the
    // account in the month or the period; the cumulative row, every line from the
    // period's first month to the cell's.
    const bool total = row == count + 2, cumul = row == count + 3;
    if (month && (total || cumul)) {
        uint16_t m = 0, y = 0;
        VUVAnalysisMonthOfColumn(column, d.m0, d.y0, &m, &y);
        if (total) return new CellFilter<VUVCompteBilanMonthDetailFilter>(mModule, split, d.mask, d.type, m, y, tva);
        return new CellFilter<VUVCompteBilanMonthsDetailFilter>(mModule, split, d.mask, d.type, d.m0, d.y0, m, y, tva);
    }
    if (period && total)
        return new CellFilter<VUVCompteBilanMonthsDetailFilter>(mModule, split, d.mask, d.type, d.m0, d.y0, d.m1, d.y1,
                                                                tva);
    return nullptr;
}

void VUVCompteAffectationsTable::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code,
                                          void* data) {
    if (broadcastClass == kVUVModuleMessage && sender == static_cast<CPBroadcaster*>(&mModule)) {
        if (code == kVUVModuleDeviseChanged || code == kVUVModuleStatusChanged) CellsChanged();
        return;
    }
    if (broadcastClass != kVUVTotauxMessage || sender != static_cast<CPBroadcaster*>(&mTotaux)) return;
    switch (code) {
    case kVUVTotauxReset: CellsCleared(); break;
    case kVUVTotauxPreloaded:
    case kVUVTotalizerCompteChanged: CellsChanged(); break;
    case kVUVTotalizerCellChanged: {
        // One allocation's month moved: only its row is read again (and the totals).
        const auto* change = static_cast<const VUVResTimeTotalChange*>(data);
        if (!change) return CellsChanged();
        // An out-of-date buffer is computed whole when next read.
        if (!BufferIsValid()) return;
        const short count = GetNbOfAffectations();
        const short position = change->resource == 0 ? short(count + 1) : mRows.GetHeaderIndex(change->resource);
        if (position < 1 || position > count + 1) return;
        UpdateBufferColumn(position);
        BroadcastMessage(kCPTableMessage, kCPTableCellsChanged, nullptr);
        break;
    }
    default: break;
    }
}

// ---------------------------------------------------------------- module

VUVCompteAffectations::VUVCompteAffectations(VUVCompte& compte, bool registered)
    : VUVCompteAnalysisModule(compte, kVUVCompteAffectationsNumber, ReadPrefs(compte)), mRegistered(registered),
      mAffectations(*compte.GetAffectations()), mTotaux(compte), mTable(compte, *this) {
    if (mRegistered) compte.SetModuleWindow(kVUVAffectationsModule, this);
}

VUVCompteAffectations::~VUVCompteAffectations() { LeaveCompte(mRegistered, kVUVAffectationsModule); }

void VUVCompteAffectations::ICompteAffectations(CPWindow* window) {
    const bool own = window == nullptr;
    ICompteModule(window);
    CPWindow* w = GetWindow();
    if (w && own) {
        if (auto* vw = dynamic_cast<VUVWindow*>(w)) vw->SetShowViewID(kShowViewID);
        if (mOwnContent.Build(*this, mTable, mTable.GetTopLeft(), mTable.GetColumns(), mTable.GetRows(),
                              kVUVCompteAffectationsNumber)) {
            SetTableView(mOwnContent.GetTableView());
            SetMenuDevise(mPrefs.devise);
        }
    }
    SetDisplayMode(mPrefs.displayMode);
    SetDisplayTTC(mPrefs.display_ttc != 0);
    if (w && own) w->Show();
}

void VUVCompteAffectations::UpdateWindowTitle() {
    CPWindow* w = GetWindow();
    if (!w || !OwnsWindow()) return;
    unsigned char name[256] = {0};
    GetCompte().GetName(name);
    unsigned char named[256] = {0};
    CPString(kTitleStrings, kTitleAffectations).GetString(named);
    std::string title = Chars(CPStrInsertName(named, 1, name));
    title += " - " + Chars(CPString(kTvaStrings, GetDisplayTTC() ? kTvaIncluded : kTvaExcluded));
    unsigned char text[256] = {0};
    SetPascal(text, title);
    w->SetName(text);
}

void VUVCompteAffectations::SetDisplayMode(short mode) {
    mPrefs.displayMode = mode >= kVUVBilanNet && mode <= kVUVBilanThreeYears ? mode : short(kVUVBilanNet);
    if (mTableView) mTableView->SetNbOfLines(VUVBilanLinesOf(mPrefs.displayMode));
    mTable.CellsChanged();
    DisplayModeChanged();
}

void VUVCompteAffectations::SetShowObjectifs(bool show) {
    mPrefs.showObjectifs = show;
    mTable.NbOfHeadersChanged(&mTable.GetColumns());
    mTable.CellsChanged();
}

void VUVCompteAffectations::SetDisplayTTC(bool ttc) {
    mPrefs.display_ttc = ttc;
    // A change reloads every total, which tells the table.
    mTotaux.SetTotalTTC(ttc);
    UpdateWindowTitle();
}

void VUVCompteAffectations::SetPeriod(const CPMonthPeriod& period) {
    mPeriod = period;
    PeriodMoved();
}

void VUVCompteAffectations::PeriodMoved() {
    // The totalizer holds every month: the cells are read again, nothing reloads.
    mTable.NbOfHeadersChanged(&mTable.GetColumns());
    mTable.CellsChanged();
    PeriodChanged();
}

bool VUVCompteAffectations::DoCmdDefinePeriodLength(int32_t months) {
    if (!VUVAnalysisSetPeriodLength(mPeriod, months)) return false;
    PeriodMoved();
    return true;
}

void VUVCompteAffectations::GoToNextPeriod() {
    VUVAnalysisNextPeriod(mPeriod);
    PeriodMoved();
}

void VUVCompteAffectations::GoToPrevPeriod() {
    VUVAnalysisPrevPeriod(mPeriod);
    PeriodMoved();
}

bool VUVCompteAffectations::GetSelectedAffectation(short* id) {
    const std::vector<short> ids =
        VUVAnalysisSelectedRecords(mTableView, mTable.GetRows(), mTable.GetNbOfAffectations(), true);
    if (ids.empty()) return false;
    *id = ids.front();
    return true;
}

void VUVCompteAffectations::DoCmdAffectations() {
    VUVAnalysisRecordCommand(GetCompte(), mAffectations, mAffectations, kAffectationsUpkeep, kVUVCmdCategories,
                             mTableView, mTable.GetRows(), mTable.GetNbOfAffectations());
}

bool VUVCompteAffectations::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (VUVAnalysisRecordCommandState(command, mTableView, mTable.GetRows(), mTable.GetNbOfAffectations(),
                                      enabled) ||
        VUVAnalysisPeriodCommandState(mPeriod, command, enabled, checked))
        return true;
    auto set = [&](bool on, bool check) {
        if (enabled) *enabled = on;
        if (checked) *checked = check;
        return true;
    };
    switch (command) {
    case kVUVCmdAffectationsHT: return set(true, !GetDisplayTTC());
    case kVUVCmdAffectationsTTC: return set(true, GetDisplayTTC());
    case kVUVCmdShowObjectifs: return set(true, GetShowObjectifs());
    case kVUVCmdShowAffectations:
        // Checked while its window is in front; the account has the last word.
        if (enabled) *enabled = true;
        if (checked) *checked = GetWindow() && GetWindow()->IsInFront();
        return VUVCompteModule::GetCommandState(command, enabled, checked);
    default: break;
    }
    return GetAnalysisCommandState(command, enabled, checked);
}

bool VUVCompteAffectations::DoCommand(uint32_t command) {
    if (VUVAnalysisRecordCommand(GetCompte(), mAffectations, mAffectations, kAffectationsUpkeep, command, mTableView,
                                 mTable.GetRows(), mTable.GetNbOfAffectations()))
        return true;
    bool changed = false;
    if (VUVAnalysisPeriodCommand(mPeriod, command, &changed)) {
        if (changed) PeriodMoved();
        return true;
    }
    switch (command) {
    case kVUVCmdAffectationsHT: SetDisplayTTC(false); return true;
    case kVUVCmdAffectationsTTC: SetDisplayTTC(true); return true;
    case kVUVCmdShowObjectifs: SetShowObjectifs(!GetShowObjectifs()); return true;
    default: break;
    }
    return DoAnalysisCommand(command);
}

void VUVCompteAffectations::InstallMenus() {
    InstallOwnMenus(kAffectationsMenusBefore, kAffectationsMenu);
}

void VUVShowCompteAffectations(VUVCompte& compte) {
    VUVShowCompteModule(
        compte.GetCompteAffectations(), [&] { return new VUVCompteAffectations(compte, true); },
        [](VUVCompteAffectations& affectations) { affectations.ICompteAffectations(nullptr); });
}
