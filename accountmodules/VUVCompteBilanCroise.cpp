#include "accountmodules/VUVCompteBilanCroise.h"

#include "accountmodules/VUVCompteBilan.h"
#include "core/CPDates.h"
#include "core/CPElision.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVWindowCommands.h"
#include "records/Schedules.h"
#include "ui/CPTableSelection.h"
#include "ui/CPTableView.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <string>

namespace {

// The module's number (print format, table settings) and its texts: the title (360),
// the category upkeep (354) and the allocation upkeep (355), the period prompts (353).
constexpr short kVUVCompteBilanCroiseNumber = 1033;
enum : short {
    kLineStrings = 350,
    kUndefinedStrings = 5833, kUndefinedCategorie = 1, kUndefinedAffectation = 2,
    kTitleStrings = 360, kTitleCroise = 10,
    kCategorieStrings = 354, kAffectationStrings = 355,
    kUpkeepRename = 1, kUpkeepMerge = 2, kUpkeepUsed = 3, kUpkeepDelete = 4, kUpkeepGroup = 5,
};
// The account's settings panes of the categories and of the allocations.
enum : short { kCategoriesPane = 4, kAllocationsPane = 5 };
// The cross tables' menu, put in front of the bar's third menu.
enum : short { kCroiseMenu = 9083, kCroiseMenusBefore = 3 };
constexpr MontantType kMontantBoth = 2;

// The detail filters behind the cells: windows own them through the table view.
template <class F> using CellFilter = CPCellViewerOf<F>;

// How many years the mode shows: the period, then one and two years earlier.
short YearsShown(short mode) {
    return mode == kVUVBilanThreeYears ? short(3) : mode == kVUVBilanTwoYears ? short(2) : short(1);
}

// The account's settings of the table.
VUVCompteBilanCroisePrefs ReadPrefs(VUVCompte& compte) {
    VUVCompteBilanCroisePrefs prefs;
    compte.GetPrefs(prefs);
    prefs = VUVValidAnalysisPrefs(prefs);
    prefs.display_ttc = prefs.display_ttc != 0;
    return prefs;
}

void ReadName(CPResourceSet* set, short id, unsigned char* name) {
    name[0] = 0;
    if (id != 0 && set && set->ResourceExists(id)) set->GetResourceName(id, name);
}

} // namespace

// ---------------------------------------------------------------- headers

void VUVCompteBilanCroiseHeader::GetHeaderName(short position, unsigned char* text, unsigned char* style,
                                               RGBColor* colour) {
    if (position == GetNbOfRecords() + 1) {
        CPString(kUndefinedStrings, mUndefinedIndex).GetString(text);
        if (style) *style = 2; // italic: no record
        return;
    }
    CPResourceTableHeader::GetHeaderName(position, text, style, colour);
}

// ---------------------------------------------------------------- table

VUVCompteBilanCroiseTable::VUVCompteBilanCroiseTable(VUVCompte& compte, VUVCompteBilanCroise& module)
    : VUVAnalysisModuleTable(compte, module), mColumns(*this, module.GetAffectations(), false, kUndefinedAffectation),
      mRows(*this, module.GetCategories(), true, kUndefinedCategorie) {
    // The categories are the first header: a row's cells are fetched together.
    SetFirstHeader(&mRows);
    SetSecondHeader(&mColumns);
    mModule.AddListener(this, true);
    for (short back = 0; back < 3; ++back) mModule.GetTotaux(back).AddListener(this, true);
    UseBuffer(&mBuffer);
}

VUVCompteBilanCroiseTable::~VUVCompteBilanCroiseTable() {
    for (short back = 0; back < 3; ++back) mModule.GetTotaux(back).RemoveListener(this);
    mModule.RemoveListener(this);
}

bool VUVCompteBilanCroiseTable::BoldColumn(short column) {
    return column > mColumns.GetNbOfDataHeaders();
}

short VUVCompteBilanCroiseTable::MonthColumns() { return short(mColumns.GetNbOfDataHeaders()); }

void VUVCompteBilanCroiseTable::BeforeEvaluatingData(short row) {
    mCategorie = row >= 1 && row <= mRows.GetNbOfRecords() ? mRows.GetHeaderID(row) : short(0);
    mColumnIDs.Clear();
    const short affectations = mColumns.GetNbOfRecords();
    for (short c = 1; c <= affectations; ++c) mColumnIDs.AddItem(mColumns.GetHeaderID(c));
    mColumnIDs.AddItem(short(0));
    const short years = YearsShown(mModule.GetDisplayMode());
    for (short back = 0; back < 3; ++back) {
        if (back < years) {
            mModule.GetTotaux(back).TotauxToArray(mCategorie, mColumnIDs, mItems[back], &mSums[back]);
        } else {
            mItems[back].Clear();
            mSums[back].Clear();
        }
    }
    ReadCompteDevise();
}

double VUVCompteBilanCroiseTable::EvaluateNumData(short, short column, short line, RGBColor*, unsigned char*,
                                                  CPHJustif*) {
    const short mode = mModule.GetDisplayMode();
    if (line < 1 || line > VUVBilanLinesOf(mode)) return 0;
    const MontantSet amounts = VUVCroiseLineAmounts(mode, line, column, mItems, mSums);
    return AmountsValue(amounts);
}

MontantSet VUVCroiseLineAmounts(short mode, short line, short column, const CPArray_T<VUV2ResTotalItem> (&items)[3],
                                const ExtMontantSet (&sums)[3]) {
    const short year = short(VUVBilanByYear(mode) ? line - 1 : 0);
    ExtMontantSet source = sums[year];
    if (column >= 1 && uint32_t(column) <= items[year].GetNumItems()) {
        VUV2ResTotalItem item;
        items[year].GetArrayItem(uint32_t(column), item);
        source = item.montant;
    }
    return VUVAnalysisLineValue(mode, line, source);
}

bool VUVCompteBilanCroiseTable::CellToData(short row, short column, short* categorie, short* affectation) {
    *categorie = row >= 1 && row <= mRows.GetNbOfRecords() ? mRows.GetHeaderID(row) : short(0);
    *affectation = column >= 1 && column <= mColumns.GetNbOfRecords() ? mColumns.GetHeaderID(column) : short(0);
    return true;
}

bool VUVCompteBilanCroiseTable::DataToCell(short categorie, short affectation, short* row, short* column) {
    const short r = mRows.GetHeaderIndex(categorie), c = mColumns.GetHeaderIndex(affectation);
    if (r < 1 || c < 1) return false;
    *row = r;
    *column = c;
    return true;
}

CPCellViewer* VUVCompteBilanCroiseTable::OpenCell(short row, short column, short line, bool) {
    const short categories = mRows.GetNbOfRecords(), affectations = mColumns.GetNbOfRecords();
    // Records and undefined lines, then the totals.
    if (row < 1 || column < 1 || row > categories + 2 || column > affectations + 2) return nullptr;
    const short mode = mModule.GetDisplayMode();
    const short yearShift = short(line >= 1 && VUVBilanByYear(mode) ? 1 - line : 0);
    const bool byStatus = mode == kVUVBilanStatuses && line >= 1;
    VUVCompteCroiseDetail d;
    d.statusMask = 0;
    if (mModule.ShowPrevu() && !(byStatus && line != 1)) d.statusMask |= 1;
    if (mModule.ShowEngage() && !(byStatus && line != 2)) d.statusMask |= 2;
    if (mModule.ShowPointe() && !(byStatus && line != 3)) d.statusMask |= 4;
    d.montantType = mode == kVUVBilanSides && line == 1   ? MontantType(kMontantDebit)
                    : mode == kVUVBilanSides && line == 2 ? MontantType(kMontantCredit)
                                                          : kMontantBoth;
    const bool ttc = mModule.GetDisplayTTC();
    d.tvaSplit = !ttc;
    d.tvaFilter = ttc ? TvaFilter(2) : TvaFilter(0);
    mModule.GetPeriod().GetBeginMonthYear(d.firstMonth, d.firstYear);
    mModule.GetPeriod().GetEndMonthYear(d.lastMonth, d.lastYear);
    d.firstYear = uint16_t(d.firstYear + yearShift);
    d.lastYear = uint16_t(d.lastYear + yearShift);

    short categorie = 0, affectation = 0;
    CellToData(row, column, &categorie, &affectation);
    const bool totalRow = row == categories + 2, totalColumn = column == affectations + 2;
    // The undefined lines open what bears no category or no allocation, as they count it.
    if (!totalRow && !totalColumn)
        return new CellFilter<VUVCompteBilanCroiseDetailFilter>(mCompte, categorie, affectation, d);
    if (!totalRow) return new CellFilter<VUVCompteBilanCroiseCategorieDetailFilter>(mCompte, categorie, d);
    if (!totalColumn) return new CellFilter<VUVCompteBilanCroiseAffectationDetailFilter>(mCompte, affectation, d);
    return new CellFilter<VUVCompteBilanCroiseTotalDetailFilter>(mCompte, d);
}

void VUVCompteBilanCroiseTable::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code,
                                         void* data) {
    if (broadcastClass == kVUVModuleMessage && sender == static_cast<CPBroadcaster*>(&mModule)) {
        if (code == kVUVModuleDeviseChanged || code == kVUVModuleStatusChanged) CellsCleared();
        return;
    }
    if (broadcastClass != kVUVTotauxMessage) return;
    short year = -1;
    for (short back = 0; back < 3; ++back)
        if (sender == static_cast<CPBroadcaster*>(&mModule.GetTotaux(back))) year = back;
    if (year < 0) return;
    // Whole changes leave the buffer to be computed once, when next read: opening the
    // table or moving its period goes through several of them in a row.
    if (code == kVUVTotalizerCellChanged)
        PairChanged(year, static_cast<const VUV2ResTotalChange*>(data));
    else if (code == kVUVTotauxReset || code == kVUVTotauxPreloaded || code == kVUVTotalizerCompteChanged)
        CellsCleared();
}

void VUVCompteBilanCroiseTable::PairChanged(short year, const VUV2ResTotalChange* change) {
    if (!change) return CellsCleared();
    // A year the mode does not show changes nothing; an out-of-date buffer is computed
    // whole when next read.
    if (year > 0 && !VUVBilanByYear(mModule.GetDisplayMode())) return;
    if (!BufferIsValid()) return;
    short row = 0, column = 0;
    if (!DataToCell(change->resource1, change->resource2, &row, &column)) return;
    // Only the category's row is evaluated again (and the totals).
    UpdateBufferColumn(row);
    BroadcastMessage(kCPTableMessage, kCPTableCellsChanged, nullptr);
}

// ---------------------------------------------------------------- module

VUVCompteBilanCroise::VUVCompteBilanCroise(VUVCompte& compte, bool registered)
    : VUVCompteAnalysisModule(compte, kVUVCompteBilanCroiseNumber, ReadPrefs(compte)), mRegistered(registered),
      mCategories(*compte.GetCategories()), mAffectations(*compte.GetAffectations()),
      mTotaux{std::make_unique<VUVCompteBilanCroiseTotaux>(compte), std::make_unique<VUVCompteBilanCroiseTotaux>(compte),
              std::make_unique<VUVCompteBilanCroiseTotaux>(compte)},
      mTable(compte, *this) {
    // The VAT choice first, while no range is set: each total then walks the account
    // once, when its range comes.
    for (auto& totaux : mTotaux) totaux->SetTotalTTC(GetDisplayTTC());
    if (mRegistered) compte.SetModuleWindow(kVUVBilanCroiseModule, this);
    PeriodChanged();
}

VUVCompteBilanCroise::~VUVCompteBilanCroise() { LeaveCompte(mRegistered, kVUVBilanCroiseModule); }

void VUVCompteBilanCroise::ICompteBilanCroise(CPWindow* window) {
    const bool own = window == nullptr;
    ICompteModule(window);
    CPWindow* w = GetWindow();
    if (w && own &&
        mOwnContent.Build(*this, mTable, mTable.GetTopLeft(), mTable.GetColumns(), mTable.GetRows(),
                          kVUVCompteBilanCroiseNumber)) {
        SetTableView(mOwnContent.GetTableView());
        SetMenuDevise(mPrefs.devise);
    }
    SetDisplayMode(mPrefs.displayMode);
    SetDisplayTTC(mPrefs.display_ttc != 0);
    UpdateWindowTitle();
    if (w && own) w->Show();
}

unsigned char* VUVCompteBilanCroise::GetWindowTitle(unsigned char* title) {
    GetNamedTitle(kTitleStrings, kTitleCroise, title);
    CPStrConcat(title, CPString(" - "));
    return VUVAppendPeriodMonths(title, mPeriod);
}

void VUVCompteBilanCroise::UpdateWindowTitle() {
    CPWindow* window = GetWindow();
    if (!window) return;
    unsigned char title[256] = {0};
    window->SetName(GetWindowTitle(title));
}

void VUVCompteBilanCroise::PeriodChanged() {
    LoadShownYears();
    UpdateWindowTitle();
    mTable.CellsCleared();
}

// Each year the mode shows is totalled over its months; the others hold no range, so they
// walk nothing and follow no change until the mode shows them.
void VUVCompteBilanCroise::LoadShownYears() {
    uint16_t m1 = 1, y1 = 1904, m2 = 1, y2 = 1904;
    mPeriod.GetBeginMonthYear(m1, y1);
    mPeriod.GetEndMonthYear(m2, y2);
    const short years = YearsShown(GetDisplayMode());
    for (short back = 0; back < 3; ++back) {
        if (back < years)
            mTotaux[back]->SetPeriod(m1, uint16_t(y1 - back), m2, uint16_t(y2 - back));
        else
            mTotaux[back]->SetPeriod(0, 0, 0, 0);
    }
}

void VUVCompteBilanCroise::DoCmdCategories() {
    GetCompte().SetDefaultPrefsPane(kCategoriesPane);
    GetCompte().EditParametres();
}

void VUVCompteBilanCroise::DoCmdAffectations() {
    GetCompte().SetDefaultPrefsPane(kAllocationsPane);
    GetCompte().EditParametres();
}

void VUVCompteBilanCroise::SetDisplayMode(short mode) {
    mPrefs.displayMode = mode >= kVUVBilanNet && mode <= kVUVBilanThreeYears ? mode : short(kVUVBilanNet);
    if (mTableView) mTableView->SetNbOfLines(VUVBilanLinesOf(mPrefs.displayMode));
    LoadShownYears();
    mTable.CellsCleared();
    DisplayModeChanged();
}

void VUVCompteBilanCroise::SetDisplayTTC(bool ttc) {
    mPrefs.display_ttc = ttc;
    for (auto& totaux : mTotaux) totaux->SetTotalTTC(ttc);
}

void VUVCompteBilanCroise::SetPeriod(const CPMonthPeriod& period) {
    mPeriod = period;
    PeriodMoved();
}

void VUVCompteBilanCroise::PeriodMoved() {
    if (mPeriod.GetNbOfMonths() > kVUVBilanMaxMonths) mPeriod.SetNbOfMonths(kVUVBilanMaxMonths);
    PeriodChanged();
}

bool VUVCompteBilanCroise::DoCmdDefinePeriodLength(int32_t months) {
    if (!VUVAnalysisSetPeriodLength(mPeriod, months)) return false;
    PeriodMoved();
    return true;
}

void VUVCompteBilanCroise::GoToNextPeriod() {
    VUVAnalysisNextPeriod(mPeriod);
    PeriodMoved();
}

void VUVCompteBilanCroise::GoToPrevPeriod() {
    VUVAnalysisPrevPeriod(mPeriod);
    PeriodMoved();
}

// ---------------------------------------------------------------- selection and records

bool VUVCompteBilanCroise::SelectedRecord(bool categories, short* id) {
    const std::vector<short> ids = SelectedRecords(categories);
    if (ids.empty()) return false;
    *id = ids.front();
    return true;
}

// The categories are selected along the view's main side, the allocations across it.
std::vector<short> VUVCompteBilanCroise::SelectedRecords(bool categories) {
    VUVCompteBilanCroiseHeader& header = categories ? static_cast<VUVCompteBilanCroiseHeader&>(mTable.GetRows())
                                                    : static_cast<VUVCompteBilanCroiseHeader&>(mTable.GetColumns());
    return VUVSelectedRecordIDs(mTableView, categories, header, header.GetNbOfRecords());
}

bool VUVCompteBilanCroise::GetSelectedCategorie(short* id) { return SelectedRecord(true, id); }
bool VUVCompteBilanCroise::GetSelectedAffectation(short* id) { return SelectedRecord(false, id); }

bool VUVCompteBilanCroise::CategorieSelected() {
    short id = 0;
    return GetSelectedCategorie(&id);
}

bool VUVCompteBilanCroise::AffectationSelected() {
    short id = 0;
    return GetSelectedAffectation(&id);
}

void VUVCompteBilanCroise::DoCmdEdit() {
    short id = 0;
    const bool categorie = GetSelectedCategorie(&id);
    if (!categorie && !GetSelectedAffectation(&id)) return;
    CPResourceSet& set = categorie ? static_cast<CPResourceSet&>(mCategories) : mAffectations;
    unsigned char name[256] = {0};
    set.GetResourceName(id, name);
    set.ModifyResource(id, name, nullptr);
}

void VUVCompteBilanCroise::DoCmdRename() {
    short id = 0;
    const bool categorie = GetSelectedCategorie(&id);
    if (!categorie && !GetSelectedAffectation(&id)) return;
    CPResourceSet& set = categorie ? static_cast<CPResourceSet&>(mCategories) : mAffectations;
    const short strings = categorie ? kCategorieStrings : kAffectationStrings;
    unsigned char name[256] = {0};
    set.GetResourceName(id, name);
    if (!CPAskDialog(strings, kUpkeepRename, name) || name[0] == 0) return;
    // Another record's name merges the two: confirmed first.
    if (set.ResourceExists(name) && set.GetResourceID(name) != id &&
        !CPAsk().Confirm(CPListMessage(strings, kUpkeepMerge)))
        return;
    if (categorie)
        GetCompte().RenameCategorie(id, name);
    else
        GetCompte().RenameAffectation(id, name);
}

void VUVCompteBilanCroise::DoCmdDelete() {
    short id = 0;
    const bool categorie = GetSelectedCategorie(&id);
    if (!categorie && !GetSelectedAffectation(&id)) return;
    CPResourceSet& set = categorie ? static_cast<CPResourceSet&>(mCategories) : mAffectations;
    const short strings = categorie ? kCategorieStrings : kAffectationStrings;
    unsigned char text[256] = {0}, name[256] = {0};
    const bool used = categorie ? GetCompte().CategorieIsUsed(id, text) : GetCompte().AffectationIsUsed(id, text);
    if (used) {
        CPAsk().Alert(CPListMessage(strings, kUpkeepUsed, text));
        return;
    }
    set.GetResourceName(id, name);
    if (CPAsk().Confirm(CPListMessage(strings, kUpkeepDelete, name))) set.RemoveResource(id);
}

void VUVCompteBilanCroise::DoCmdGroup() {
    const bool categorie = CategorieSelected();
    if (!categorie && !AffectationSelected()) return;
    const std::vector<short> ids = SelectedRecords(categorie);
    CPResourceSet& set = categorie ? static_cast<CPResourceSet&>(mCategories) : mAffectations;
    short target = ids.front();
    PlatformPoint where{};
    if (VUVUserPreferences* group = VUVGetUserPreferences())
        if (PlatformPoint* remembered = group->GetEnumerationPos()) where = *remembered;
    const short strings = categorie ? kCategorieStrings : kAffectationStrings;
    if (!CPAsk().ChooseRecord(CPString(strings, kUpkeepGroup), set, target, false, false, where) || target == 0 ||
        !set.ResourceExists(target))
        return;
    for (short id : ids) {
        if (id == target) continue;
        if (categorie)
            GetCompte().ChangeCategorie(id, target);
        else
            GetCompte().ChangeAffectation(id, target);
        set.RemoveResource(id);
    }
}

// ---------------------------------------------------------------- commands

bool VUVCompteBilanCroise::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    auto answer = [&](bool on, bool check = false, bool setCheck = false) {
        if (enabled) *enabled = on;
        if (checked && setCheck) *checked = check;
        return true;
    };
    // The records' commands are named after their sets.
    auto named = [&](CPResourceSet& set, bool sort) {
        unsigned char name[256] = {0}, setName[256] = {0};
        set.GetResourceSetName(setName);
        if (sort) CPStrCopy(CPString("Trier les "), name);
        CPStrConcat(name, setName);
        SetCommandName(command, name);
        return answer(true);
    };
    switch (command) {
    case kVUVCroiseCmdDelete:
    case kVUVCroiseCmdEdit:
    case kVUVCroiseCmdRename:
    case kVUVCroiseCmdGroup: return answer(CategorieSelected() || AffectationSelected());
    case kVUVCroiseCmdShow:
        // The account's command, checked while the table's window is in front.
        if (enabled) *enabled = true;
        if (checked) *checked = GetWindow() && GetWindow()->IsInFront();
        return VUVCompteModule::GetCommandState(command, enabled, checked);
    case kVUVCroiseCmdHT:
    case kVUVCroiseCmdTTC: return answer(true, GetDisplayTTC() == (command == kVUVCroiseCmdTTC), true);
    case kVUVCroiseCmdCategories: return named(mCategories, false);
    case kVUVCroiseCmdSortCategories: return named(mCategories, true);
    case kVUVCroiseCmdAffectations: return named(mAffectations, false);
    case kVUVCroiseCmdSortAffectations: return named(mAffectations, true);
    default: break;
    }
    if (VUVAnalysisPeriodCommandState(mPeriod, command, enabled, checked)) return true;
    return GetAnalysisCommandState(command, enabled, checked);
}

bool VUVCompteBilanCroise::DoCommand(uint32_t command) {
    switch (command) {
    case kVUVCroiseCmdDelete: DoCmdDelete(); return true;
    case kVUVCroiseCmdEdit: DoCmdEdit(); return true;
    case kVUVCroiseCmdRename: DoCmdRename(); return true;
    case kVUVCroiseCmdGroup: DoCmdGroup(); return true;
    case kVUVCroiseCmdHT: SetDisplayTTC(false); return true;
    case kVUVCroiseCmdTTC: SetDisplayTTC(true); return true;
    case kVUVCroiseCmdCategories: DoCmdCategories(); return true;
    case kVUVCroiseCmdSortCategories: DoCmdSortCategories(); return true;
    case kVUVCroiseCmdAffectations: DoCmdAffectations(); return true;
    case kVUVCroiseCmdSortAffectations: DoCmdSortAffectations(); return true;
    default: break;
    }
    if (bool moved = false; VUVAnalysisPeriodCommand(mPeriod, command, &moved)) {
        if (moved) PeriodMoved();
        return true;
    }
    return DoAnalysisCommand(command);
}

void VUVCompteBilanCroise::InstallMenus() {
    InstallOwnMenus(kCroiseMenusBefore, kCroiseMenu);
}

void VUVShowCompteBilanCroise(VUVCompte& compte) {
    VUVShowCompteModule(
        compte.GetCompteBilanCroise(), [&] { return new VUVCompteBilanCroise(compte, true); },
        [](VUVCompteBilanCroise& croise) { croise.ICompteBilanCroise(nullptr); });
}

// ---------------------------------------------------------------- add-ons

VUVCompteBilanCroiseFilterAddOn::VUVCompteBilanCroiseFilterAddOn(VUVCompte& compte, short categorie,
                                                                 short affectation)
    : mCategories(compte.GetCategories()), mAffectations(compte.GetAffectations()), mCategorie(categorie),
      mAffectation(affectation) {
    ReadName(mCategories, mCategorie, mCategorieName);
    ReadName(mAffectations, mAffectation, mAffectationName);
    if (mCategories) mCategories->AddListener(this, true);
    if (mAffectations) mAffectations->AddListener(this, true);
}

VUVCompteBilanCroiseFilterAddOn::~VUVCompteBilanCroiseFilterAddOn() {
    if (mCategories) mCategories->RemoveListener(this);
    if (mAffectations) mAffectations->RemoveListener(this);
}

unsigned char* VUVCompteBilanCroiseFilterAddOn::AddToFilterName(unsigned char* title) {
    if (mCategorie != 0) VUVAppendFilterText(title, mCategorieName);
    if (mAffectation != 0) VUVAppendFilterText(title, mAffectationName);
    return title;
}

bool VUVCompteBilanCroiseFilterAddOn::OperationIsConcerned(VUVCompte&, int32_t, Operation& op) {
    return op.categorie == mCategorie && op.affectation == mAffectation;
}

bool VUVCompteBilanCroiseFilterAddOn::SousOperationIsConcerned(VUVCompte&, int32_t, Operation&, int32_t,
                                                               SousOperation& sousOp) {
    return sousOp.categorie == mCategorie && sousOp.affectation == mAffectation;
}

bool VUVCompteBilanCroiseFilterAddOn::OperationTvaIsConcerned(VUVCompte& compte, int32_t id, Operation& op) {
    return OperationIsConcerned(compte, id, op);
}

bool VUVCompteBilanCroiseFilterAddOn::SousOperationTvaIsConcerned(VUVCompte& compte, int32_t id, Operation& op,
                                                                  int32_t sousOpId, SousOperation& sousOp) {
    return SousOperationIsConcerned(compte, id, op, sousOpId, sousOp);
}

void VUVCompteBilanCroiseFilterAddOn::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t, void*) {
    if (broadcastClass != kCPResourceSetMessage) return;
    if (mCategorie != 0 && mCategories && sender == static_cast<CPBroadcaster*>(mCategories))
        ReadName(mCategories, mCategorie, mCategorieName);
    if (mAffectation != 0 && mAffectations && sender == static_cast<CPBroadcaster*>(mAffectations))
        ReadName(mAffectations, mAffectation, mAffectationName);
}

