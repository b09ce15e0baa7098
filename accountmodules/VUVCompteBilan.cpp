#include "accountmodules/VUVCompteBilan.h"

#include "mainwindow/VUVCompteAnalysis.h"

#include "account/VUVCompteDetailFilters.h"
#include "core/CPDates.h"
#include "core/CPElision.h"
#include "core/CPFormula.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVWindow.h"
#include "mainwindow/VUVWindowCommands.h"
#include "records/Schedules.h"
#include "records/VUVCompteTotaux.h"
#include "ui/CPTableSelection.h"
#include "ui/CPTableView.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Texts: line names (350), window titles (360), the category upkeep (354), the formula
// error (351).
enum : short {
    kLineStrings = 350,
    kTitleStrings = 360, kTitleBilan = 5,
    kCategorieStrings = 354,
    kAlertStrings = 351, kFormulaError = 22,
};
// The module's number (print format and help) and the show-view ids by kind.
constexpr short kVUVCompteBilanNumber = 1001;
constexpr long kShowViewIDs[4] = {2000, 2001, 2002, 2004};
constexpr uint32_t kModuleTypes[4] = {CPFourCC("eBil"), CPFourCC("eBiD"), CPFourCC("eBiR"), CPFourCC("eBiE")};
// The account's show commands of the four kinds.
constexpr uint32_t kShowCommands[4] = {1104, 1116, 1117, 1118};
// The balance's own menu, put in front of the bar's third menu as the register's is.
enum : short { kBilanMenu = 135, kBilanMenusBefore = 3 };

// The detail filters behind the cells: windows own them through the table view.
template <class F> using CellFilter = CPCellViewerOf<F>;

} // namespace

// ---------------------------------------------------------------- headers

VUVCompteBilanRows::VUVCompteBilanRows(VUVCompteBilan& module, CPResourceSet_T<Categorie>& set, CPTable& table)
    : CPResourceTableHeader(table, set, true), mModule(module) {}

VUVCompteBilanColumns::VUVCompteBilanColumns(VUVCompteBilan& module, CPTable& table)
    : CPTableHeader(table, false), mModule(module) {}

short VUVCompteBilanColumns::GetNbOfDataHeaders() {
    return VUVAnalysisNbOfColumns(mModule.GetPeriod(), mModule.GetShowObjectifs());
}

void VUVCompteBilanColumns::GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor*) {
    VUVAnalysisColumnName(mModule.GetPeriod(), position, text, style);
}

// ---------------------------------------------------------------- table

VUVCompteBilanTable::VUVCompteBilanTable(VUVCompte& compte, VUVCompteBilan& module)
    : VUVAnalysisMonthsTable(compte, module), mColumns(module, *this),
      mRows(std::make_unique<VUVCompteBilanRows>(module, module.GetCategories(), *this)) {
    // The categories are the first header: a row's months are evaluated together.
    SetFirstHeader(mRows.get());
    SetSecondHeader(&mColumns);
    mCompte.AddListener(this, true);
    mModule.AddListener(this, true);
    if (VUVCompteTotaux* totaux = mCompte.GetTotaux()) totaux->AddListener(this, true);
    UseBuffer(&mBuffer);
}

VUVCompteBilanTable::~VUVCompteBilanTable() = default;

void VUVCompteBilanTable::LoadTotals(short categorie, uint16_t m0, uint16_t y0, uint16_t m1, uint16_t y1,
                                     ExtMontantSet* total) {
    if (VUVCompteTotaux* totaux = mCompte.GetTotaux())
        totaux->CategoriesTotauxToArray(categorie, m0, y0, m1, y1, mItems, total);
}

void VUVCompteBilanTable::BeforeEvaluatingData(short category) {
    const short count = GetRows().CPResourceTableHeader::GetNbOfDataHeaders();
    mCategorie = category >= 1 && category <= count ? GetRows().GetHeaderID(category) : 0;
    LoadRow(mCategorie);
    mRow.objectif = 0;
    if (mCategorie != 0) {
        Categorie record;
        mModule.GetCategories().GetResource(mCategorie, &record);
        mRow.objectif = record.objectif;
    }
}

MontantSet VUVCompteBilanTable::SetupLineValue(short mode, short line, const ExtMontantSet& source) {
    return VUVAnalysisLineValue(mode, line, source);
}

bool VUVCompteBilanTable::CellToData(short category, short column, short yearShift, uint16_t* month,
                                     uint16_t* year, short* categorie) {
    uint16_t m0 = 0, y0 = 0, m1 = 0, y1 = 0;
    PeriodMonths(yearShift, &m0, &y0, &m1, &y1);
    VUVAnalysisMonthOfColumn(column, m0, y0, month, year);
    const short count = GetRows().CPResourceTableHeader::GetNbOfDataHeaders();
    if (category >= 1 && category <= count)
        *categorie = GetRows().GetHeaderID(category);
    else if (category == count + 1 && mModule.GetKind() == 0)
        *categorie = 0;
    else
        return false;
    return *year < y1 || (*year == y1 && *month <= m1);
}

CPCellViewer* VUVCompteBilanTable::OpenCell(short category, short column, short line, bool flag) {
    const short months = short(mModule.GetPeriod().GetNbOfMonths());
    const short categories = GetRows().CPResourceTableHeader::GetNbOfDataHeaders();
    const VUVAnalysisDetail detail =
        VUVAnalysisDetailOf(mModule, mModule.GetDisplayMode(), line, mModule.GetPeriod());
    const short yearShift = detail.yearShift, mask = detail.mask;
    const MontantType type = detail.type;
    const uint16_t m0 = detail.m0, y0 = detail.y0, m1 = detail.m1, y1 = detail.y1;
    const TypeOfCategorie kind = TypeOfCategorie(mModule.GetKind());
    const bool total = category == categories + 1, cumul = category == categories + 2;

    if (category >= 1 && category <= categories) {
        const short id = GetRows().GetHeaderID(category);
        if (column >= 1 && column <= months) {
            uint16_t month = 0, year = 0;
            short categorie = 0;
            if (!CellToData(category, column, yearShift, &month, &year, &categorie)) return nullptr;
            return new CellFilter<VUVCompteBilanCatMonthDetailFilter>(mModule, true, mask, type, id, month, year, 0);
        }
        if (column == months + kVUVAnalysisTotalColumn || column == months + kVUVAnalysisMoyenneColumn)
            return new CellFilter<VUVCompteBilanCatMonthsDetailFilter>(mModule, true, mask, type, m0, y0, m1, y1, id,
                                                                       0);
        if (column == months + kVUVAnalysisObjectifColumn && flag) {
            Categorie record;
            mModule.GetCategories().GetResource(id, &record);
            unsigned char name[256] = {0};
            mModule.GetCategories().GetResourceName(id, name);
            short decimals = 2, error = 0;
            bool thousands = false;
            GetNumContext(&decimals, &thousands);
            double objectif = record.objectif;
            const VUVObjectifAnswer answer = VUVAskObjectif(name, decimals, thousands, objectif, &error);
            if (answer == VUVObjectifAnswer::kUnreadable) CPErrorDialog(error, kAlertStrings, kFormulaError);
            if (answer != VUVObjectifAnswer::kChanged) return nullptr;
            record.objectif = objectif;
            mModule.GetCategories().SetResource(id, record);
            CellsChanged();
        }
        return nullptr;
    }
    if (!total && !cumul) return nullptr;
    if (column >= 1 && column <= months) {
        uint16_t month = 0, year = 0;
        VUVAnalysisMonthOfColumn(column, m0, y0, &month, &year);
        if (total)
            return new CellFilter<VUVCompteBilanCatsMonthDetailFilter>(mModule, true, mask, type, kind, month, year,
                                                                       0);
        return new CellFilter<VUVCompteBilanCatsMonthsDetailFilter>(mModule, true, mask, type, m0, y0, month, year,
                                                                    kind, 0);
    }
    if (total && (column == months + kVUVAnalysisTotalColumn || column == months + kVUVAnalysisMoyenneColumn))
        return new CellFilter<VUVCompteBilanCatsMonthsDetailFilter>(mModule, true, mask, type, m0, y0, m1, y1, kind,
                                                                    0);
    return nullptr;
}

void VUVCompteBilanTable::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass == kVUVModuleMessage && sender == static_cast<CPBroadcaster*>(&mModule)) {
        if (code == kVUVModuleDeviseChanged || code == kVUVModuleStatusChanged) CellsChanged();
    } else if (broadcastClass == kVUVTotauxMessage) {
        if (code == kVUVTotauxCategorieChanged) CategorieChanged(static_cast<const CatMonthItemChange*>(data));
        else if (code == kVUVTotauxReset) CellsCleared();
    }
}

void VUVCompteBilanTable::CategorieChanged(const CatMonthItemChange* change) {
    // One category's month moved: only its row is evaluated again (and the totals);
    // a category this balance does not show changes nothing.
    if (!change) return CellsChanged();
    // An out-of-date buffer is computed whole when next read.
    if (!BufferIsValid()) return;
    const short count = GetRows().CPResourceTableHeader::GetNbOfDataHeaders();
    const short position = change->id != 0 ? GetRows().GetHeaderIndex(change->id) : 0;
    if (position < 1 || position > count) return;
    UpdateBufferColumn(position);
    BroadcastMessage(kCPTableMessage, kCPTableCellsChanged, nullptr);
}

// ---------------------------------------------------------------- module

namespace {

// The account's settings of the balances.
VUVCompteBilanPrefs ReadPrefs(VUVCompte& compte, TypeOfBilan kind) {
    VUVCompteBilanPrefs prefs;
    compte.GetPrefs(kind, prefs);
    return VUVValidAnalysisPrefs(prefs);
}

} // namespace

VUVCompteBilan::VUVCompteBilan(VUVCompte& compte, TypeOfBilan kind, CPResourceSet_T<Categorie>& categories,
                               bool registered)
    : VUVCompteAnalysisModule(compte, kVUVCompteBilanNumber, ReadPrefs(compte, kind)), mRegistered(registered),
      mKind(kind), mCategories(categories), mTable(compte, *this) {
    if (mRegistered && kind <= 3) compte.SetModuleWindow(VUVCompteModuleWindow(kVUVBilan0 + kind), this);
}

VUVCompteBilan::~VUVCompteBilan() {
    LeaveCompte(mRegistered, mKind <= 3 ? kVUVBilan0 + mKind : -1,
                [this](const VUVCompteBilanPrefs& prefs) { GetCompte().SetPrefs(mKind, prefs); });
}

void VUVCompteBilan::ICompteBilan(CPWindow* window) {
    const bool own = window == nullptr;
    ICompteModule(window);
    CPWindow* w = GetWindow();
    if (w && own) {
        unsigned char name[256] = {0}, title[256] = {0};
        GetCompte().GetName(name);
        CPString(kTitleStrings, short(kTitleBilan + std::min<int>(mKind, 3))).GetString(title);
        w->SetName(CPStrInsertName(title, 1, name));
        if (auto* vw = dynamic_cast<VUVWindow*>(w)) vw->SetShowViewID(kShowViewIDs[std::min<int>(mKind, 3)]);
        if (mOwnContent.Build(*this, mTable, mTable.GetTopLeft(), mTable.GetColumns(), mTable.GetRows(),
                              kVUVCompteBilanNumber)) {
            SetTableView(mOwnContent.GetTableView());
            SetMenuDevise(mPrefs.devise);
        }
    }
    CheckCategories();
    SetDisplayMode(mPrefs.displayMode);
    if (w && own) w->Show();
}

void VUVCompteBilan::CheckCategories() {
    VUVCompteTotaux* totaux = GetCompte().GetTotaux();
    if (!totaux) return;
    std::vector<short> ids;
    for (short n = 1, count = mTable.GetRows().CPResourceTableHeader::GetNbOfDataHeaders(); n <= count; ++n)
        ids.push_back(mTable.GetRows().GetHeaderID(n));
    VUVTypeUntypedCategories(*totaux, mCategories, ids);
}

uint32_t VUVCompteBilan::GetModuleType() {
    return mKind <= 3 ? kModuleTypes[mKind] : 0;
}

void VUVCompteBilan::SetDisplayMode(short mode) {
    mPrefs.displayMode = mode >= kVUVBilanNet && mode <= kVUVBilanThreeYears ? mode : short(kVUVBilanNet);
    if (mTableView) mTableView->SetNbOfLines(VUVBilanLinesOf(mPrefs.displayMode));
    mTable.CellsChanged();
    DisplayModeChanged();
}

void VUVCompteBilan::SetShowObjectifs(bool show) {
    mPrefs.showObjectifs = show;
    mTable.NbOfHeadersChanged(&mTable.GetColumns());
    mTable.CellsChanged();
}

void VUVCompteBilan::SetPeriod(const CPMonthPeriod& period) {
    mPeriod = period;
    PeriodMoved(true);
}

void VUVCompteBilan::PeriodMoved(bool) {
    mTable.NbOfHeadersChanged(&mTable.GetColumns());
    mTable.CellsChanged();
    PeriodChanged();
}

bool VUVCompteBilan::DoCmdDefinePeriodLength(int32_t months) {
    if (!VUVAnalysisSetPeriodLength(mPeriod, months)) return false;
    PeriodMoved(false);
    return true;
}

void VUVCompteBilan::GoToNextPeriod() {
    VUVAnalysisNextPeriod(mPeriod);
    PeriodMoved(true);
}

void VUVCompteBilan::GoToPrevPeriod() {
    VUVAnalysisPrevPeriod(mPeriod);
    PeriodMoved(true);
}

void VUVCompteBilan::DoCmdSort() {
    mCategories.SortResources();
}

namespace {
// The categories' upkeep through the account.
const VUVAnalysisRecords kCategoriesUpkeep = {kCategorieStrings, 4, &VUVCompte::CategorieIsUsed,
                                              &VUVCompte::RenameCategorie, &VUVCompte::ChangeCategorie};
} // namespace

bool VUVCompteBilan::GetSelectedCategorie(short* id) {
    const std::vector<short> ids = VUVAnalysisSelectedRecords(
        mTableView, mTable.GetRows(), mTable.GetRows().CPResourceTableHeader::GetNbOfDataHeaders(), true);
    if (ids.empty()) return false;
    *id = ids.front();
    return true;
}

void VUVCompteBilan::DoCmdGroup() {
    VUVAnalysisRecordCommand(GetCompte(), mCategories, *GetCompte().GetCategories(), kCategoriesUpkeep,
                             kVUVCmdGroupCategories, mTableView, mTable.GetRows(),
                             mTable.GetRows().CPResourceTableHeader::GetNbOfDataHeaders());
}

bool VUVCompteBilan::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    const short count = mTable.GetRows().CPResourceTableHeader::GetNbOfDataHeaders();
    if (VUVAnalysisRecordCommandState(command, mTableView, mTable.GetRows(), count, enabled) ||
        VUVAnalysisPeriodCommandState(mPeriod, command, enabled, checked))
        return true;
    if (command == kVUVCmdShowObjectifs) {
        if (enabled) *enabled = true;
        if (checked) *checked = GetShowObjectifs();
        return true;
    }
    for (TypeOfBilan kind = 0; kind < 4; ++kind) {
        if (command != kShowCommands[kind]) continue;
        // Enabled in the balance of that kind, checked while its window is in front;
        // the account and the group have the last word.
        const bool on = kind == mKind;
        if (enabled) *enabled = on;
        if (checked) *checked = on && GetWindow() && GetWindow()->IsInFront();
        return VUVCompteModule::GetCommandState(command, enabled, checked);
    }
    return GetAnalysisCommandState(command, enabled, checked);
}

bool VUVCompteBilan::DoCommand(uint32_t command) {
    const short count = mTable.GetRows().CPResourceTableHeader::GetNbOfDataHeaders();
    if (VUVAnalysisRecordCommand(GetCompte(), mCategories, *GetCompte().GetCategories(), kCategoriesUpkeep, command,
                                 mTableView, mTable.GetRows(), count))
        return true;
    bool changed = false;
    if (VUVAnalysisPeriodCommand(mPeriod, command, &changed)) {
        if (changed) PeriodMoved(true);
        return true;
    }
    if (command == kVUVCmdShowObjectifs) {
        SetShowObjectifs(!GetShowObjectifs());
        return true;
    }
    return DoAnalysisCommand(command);
}

void VUVCompteBilan::InstallMenus() {
    InstallOwnMenus(kBilanMenusBefore, kBilanMenu);
}

// ---------------------------------------------------------------- kinds

VUVCompteSubBilan::VUVCompteSubBilan(VUVCompte& compte, TypeOfBilan kind, bool registered)
    : std::unique_ptr<VUVCompteBilanCategories>(
          std::make_unique<VUVCompteBilanCategories>(*compte.GetCategories(), TypeOfCategorie(kind))),
      VUVCompteBilan(compte, kind, **static_cast<std::unique_ptr<VUVCompteBilanCategories>*>(this), registered) {}

void VUVShowCompteBilan(VUVCompte& compte, uint8_t kind) {
    if (kind > 3) return;
    VUVShowCompteModule(
        compte.GetCompteBilan(kind),
        [&]() -> VUVCompteBilan* {
            if (kind == 0) return new VUVCompteBilan(compte, 0, *compte.GetCategories(), true);
            return new VUVCompteSubBilan(compte, kind, true);
        },
        [](VUVCompteBilan& bilan) { bilan.ICompteBilan(nullptr); });
}
