#include "accountmodules/VUVCompteFiltres.h"

#include "account/VUVCompteDetailFilters.h"
#include "accountmodules/VUVCompteBilan.h"
#include "core/CPDates.h"
#include "core/CPElision.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVPrint.h"
#include "mainwindow/VUVWindow.h"
#include "mainwindow/VUVWindowCommands.h"
#include "platform/System.h"
#include "records/Operation.h"
#include "records/Schedules.h"
#include "records/VUVCompteTotaux.h"
#include "records/VUVFilterSets.h"
#include "records/VUVSelectionCriteria.h"
#include "records/VUVSelectionMask.h"
#include "ui/CPTableSelection.h"
#include "ui/CPTableView.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <string>

namespace {

// Texts: line names (350), the set and filter questions (358), "no set" (359), the
// window's title (360), the average column (375), the period prompts and the set
// chooser (353).
enum : short {
    kLineStrings = 350,
    kFiltresStrings = 358, kNewSetIndex = 1, kNewFiltreIndex = 7, kNewFiltreNameIndex = 8, kNoDetailIndex = 10, kChooseAffectationIndex = 26, kNoAffectationUseIndex = 27,
    kChooseCategorieIndex = 28, kNoCategorieUseIndex = 29, kChooseSetIndex = 15, kNoAffectationIndex = 30,
    kNoCategorieIndex = 31,
    kSetsStrings = 359, kNoSetIndex = 50,
    kTitleStrings = 360, kTitleIndex = 11,
    kColumnStrings = 375, kAverageIndex = 71,
    kPromptStrings = 353, kTargetSetIndex = 77,
};
constexpr uint32_t kFilterMessage = CPFourCC("FILT");
// The filters' menu goes in front of the bar's third menu, as the balance's does.
constexpr short kMenusBefore = 3;
constexpr MontantType kMontantBoth = 2;

std::string Chars(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

void SetPascal(unsigned char* out, const std::string& text) {
    out[0] = uint8_t(std::min<size_t>(text.size(), 255));
    std::memcpy(out + 1, text.data(), out[0]);
}


// The detail filters behind the cells: windows own them through the table view.
template <class F> using CellFilter = CPCellViewerOf<F>;

// The account's settings of the analysis.
VUVCompteFiltresPrefs ReadPrefs(VUVCompte& compte) {
    VUVCompteFiltresPrefs prefs;
    compte.GetPrefs(prefs);
    return VUVValidAnalysisPrefs(prefs);
}

} // namespace

// ---------------------------------------------------------------- headers

// ---------------------------------------------------------------- table

VUVCompteFiltresTable::VUVCompteFiltresTable(VUVCompte& compte, VUVCompteFiltres& module)
    : VUVAnalysisModuleTable(compte, module), mColumns(*this, module),
      mRows(*this, *compte.GetFiltersSets(), *compte.GetFilters()) {
    // The filters are the first header: a row's months are evaluated together.
    SetFirstHeader(&mRows);
    SetSecondHeader(&mColumns);
    mModule.AddListener(this, true);
    if (VUVCompteTotaux* totaux = mCompte.GetTotaux()) totaux->AddListener(this, true);
    UseBuffer(&mBuffer);
}

VUVCompteFiltresTable::~VUVCompteFiltresTable() = default;

short VUVCompteFiltresTable::GetNbOfMonths() const {
    return short(std::max<int32_t>(mModule.GetPeriod().GetNbOfMonths(), 0));
}

bool VUVCompteFiltresTable::BoldColumn(short column) {
    return column == GetNbOfMonths() + kVUVFiltresTotalColumn;
}

short VUVCompteFiltresTable::MonthColumns() { return GetNbOfMonths(); }

bool VUVCompteFiltresTable::CellToData(short row, short column, short yearShift, uint16_t* month, uint16_t* year,
                                       short* filter) {
    uint16_t m0 = 1, y0 = 1904, m1 = 1, y1 = 1904;
    mModule.GetPeriod().GetBeginMonthYear(m0, y0);
    mModule.GetPeriod().GetEndMonthYear(m1, y1);
    y0 = uint16_t(y0 + yearShift);
    y1 = uint16_t(y1 + yearShift);
    if (column < 1) return false;
    VUVAnalysisMonthOfColumn(column, m0, y0, month, year);
    const short filters = mRows.GetNbOfDataHeaders();
    if (row < 1 || row > filters + 1) return false;
    *filter = row <= filters ? mRows.GetHeaderID(row) : short(0);
    return *year < y1 || (*year == y1 && *month <= m1);
}

void VUVCompteFiltresTable::BeforeEvaluatingData(short row) {
    const short filters = mRows.GetNbOfDataHeaders();
    const short filter = row >= 1 && row <= filters ? mRows.GetHeaderID(row) : short(0);
    mData.Load(mCompte.GetTotaux(), filter, mModule.GetPeriod(), mModule.GetDisplayMode());
    ReadCompteDevise();
}

double VUVCompteFiltresTable::EvaluateNumData(short, short column, short line, RGBColor*, unsigned char*,
                                              CPHJustif*) {
    MontantSet amounts;
    if (!mData.LineAmounts(mModule.GetDisplayMode(), line, column, GetNbOfMonths(), &amounts)) return 0;
    return AmountsValue(amounts);
}

CPCellViewer* VUVCompteFiltresTable::OpenCell(short row, short column, short line, bool) {
    const short mode = mModule.GetDisplayMode();
    const short filters = mRows.GetNbOfDataHeaders();
    if (row > filters) {
        mModule.DisplayMessage(CPString(kFiltresStrings, kNoDetailIndex));
        return nullptr;
    }
    const bool statuses = mode == kVUVBilanStatuses;
    short mask = 0;
    if (mModule.ShowPrevu() && !(statuses && (line == 2 || line == 3))) mask |= 1;
    if (mModule.ShowEngage() && !(statuses && (line == 1 || line == 3))) mask |= 2;
    if (mModule.ShowPointe() && !(statuses && (line == 1 || line == 2))) mask |= 4;
    const MontantType kind = mode == kVUVBilanSides && line == 1   ? MontantType(kMontantDebit)
                             : mode == kVUVBilanSides && line == 2 ? MontantType(kMontantCredit)
                                                                   : kMontantBoth;
    const short yearShift = short(line >= 1 && line <= 3 && VUVBilanByYear(mode) ? 1 - line : 0);
    VUVFiltresCellMonths cell;
    if (!VUVFiltresCellOf(*this, mModule.GetPeriod(), GetNbOfMonths(), row, column, yearShift, &cell)) return nullptr;
    if (cell.oneMonth)
        return new CellFilter<VUVCompteFiltresFiltreMonthDetailFilter>(mModule, true, mask, kind, cell.filter, cell.m0,
                                                                       cell.y0, TvaFilter(0));
    return new CellFilter<VUVCompteFiltresFiltreMonthsDetailFilter>(mModule, true, mask, kind, cell.filter, cell.m0,
                                                                    cell.y0, cell.m1, cell.y1, TvaFilter(0));
}

void VUVCompteFiltresTable::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void*) {
    if (broadcastClass == kVUVModuleMessage && sender == static_cast<CPBroadcaster*>(&mModule)) {
        if (code == kVUVModuleDeviseChanged || code == kVUVModuleStatusChanged) CellsChanged();
    } else if (broadcastClass == kFilterMessage && sender == static_cast<CPBroadcaster*>(&mModule)) {
        NbOfHeadersChanged(&mRows);
        CellsChanged();
    } else if (broadcastClass == kVUVTotauxMessage) {
        if (code == kVUVTotauxReset) CellsCleared();
        else if (code == kVUVTotauxPreloaded || code == kVUVTotauxCompteLoaded || code == kVUVTotauxFiltreChanged)
            CellsChanged();
    }
}

// ---------------------------------------------------------------- module

VUVCompteFiltres::VUVCompteFiltres(VUVCompte& compte, bool registered)
    : VUVCompteAnalysisModule(compte, kVUVCompteFiltresNumber, ReadPrefs(compte)), mRegistered(registered),
      mTable(compte, *this) {
    if (mRegistered) compte.SetModuleWindow(kVUVFiltresModule, this);
}

VUVCompteFiltres::~VUVCompteFiltres() { LeaveCompte(mRegistered, kVUVFiltresModule); }

void VUVCompteFiltres::ICompteFiltres(CPWindow* window) {
    const bool own = window == nullptr;
    ICompteModule(window);
    GetCompte().GetFiltersSets()->AddListener(this, true);
    CPWindow* w = GetWindow();
    if (w && own) {
        unsigned char name[256] = {0}, title[256] = {0};
        GetCompte().GetName(name);
        CPString(kTitleStrings, kTitleIndex).GetString(title);
        CPStrInsertName(title, 1, name);
        w->SetName(title);
        if (mOwnContent.Build(*this, mTable, mTable.GetTopLeft(), mTable.GetColumns(), mTable.GetRows(),
                              kVUVCompteFiltresNumber)) {
            SetTableView(mOwnContent.GetTableView());
            SetMenuDevise(mPrefs.devise);
        }
    }
    SetDisplayMode(mPrefs.displayMode);
    SelectFiltersSet(mPrefs.setID);
    if (w && own) w->Show();
}

short VUVCompteFiltres::GetSetID() { return VUVExistingFiltresSet(GetCompte().GetFiltersSets(), mPrefs.setID); }

void VUVCompteFiltres::SelectFiltersSet(short id) {
    mPrefs.setID = VUVExistingFiltresSet(GetCompte().GetFiltersSets(), id, mSetName);
    mTable.GetRows().SetSupResID(mPrefs.setID);
    short shown = mPrefs.setID;
    BroadcastMessage(kFilterMessage, 1, &shown);
}

void VUVCompteFiltres::DoCmdSelectFiltersSet(short n) {
    if (mTableView && mTableView->GetSelection()) mTableView->GetSelection()->ClearSelection();
    CPResourceSet* sets = GetCompte().GetFiltersSets();
    const short count = sets ? sets->GetResourcesCount() : 0;
    SelectFiltersSet(n >= 1 && n <= count ? sets->GetNthResource(n, true) : short(0));
}

void VUVCompteFiltres::SetPeriod(const CPMonthPeriod& period) {
    mPeriod = period;
    PeriodMoved(true);
}

void VUVCompteFiltres::PeriodMoved(bool rowsToo) {
    mTable.NbOfHeadersChanged(&mTable.GetColumns());
    if (rowsToo) mTable.NbOfHeadersChanged(&mTable.GetRows());
    mTable.CellsChanged();
    PeriodChanged();
}

bool VUVCompteFiltres::DoCmdDefinePeriodLength(int32_t months) {
    if (!VUVAnalysisSetPeriodLength(mPeriod, months)) return false;
    PeriodMoved(false);
    return true;
}

void VUVCompteFiltres::GoToNextPeriod() {
    VUVAnalysisNextPeriod(mPeriod);
    PeriodMoved(true);
}

void VUVCompteFiltres::GoToPrevPeriod() {
    VUVAnalysisPrevPeriod(mPeriod);
    PeriodMoved(true);
}

void VUVCompteFiltres::SetDisplayMode(short mode) {
    mPrefs.displayMode = mode >= kVUVBilanNet && mode <= kVUVBilanThreeYears ? mode : short(kVUVBilanNet);
    if (mTableView) mTableView->SetNbOfLines(VUVBilanLinesOf(mPrefs.displayMode));
    mTable.CellsChanged();
    DisplayModeChanged();
}

void VUVCompteFiltres::SetShowAverage(bool show) {
    mPrefs.showAverage = show;
    mTable.NbOfHeadersChanged(&mTable.GetColumns());
    mTable.CellsChanged();
}

short VUVCompteFiltres::GetSelectedFilter(short* position) {
    CPTableSelection* selection = mTableView ? mTableView->GetSelection() : nullptr;
    if (!selection) return 0;
    const bool asRows = mTableView->GetMainHeaderKind() == kCPRowHeader;
    // A cell names its filter too, so that the keys, which move a cell, reach the
    // filter commands.
    if (selection->GetSelectionKind() != (asRows ? kCPRowsSelection : kCPColumnsSelection) &&
        selection->GetSelectionKind() != kCPCellsSelection)
        return 0;
    CPTableSelectionItem item;
    if (!selection->GetNthItem(1, item)) return 0;
    const short at = item.GetRange(CPTableHeaderKind(mTableView->GetMainHeaderKind()));
    if (at < 1 || at > mTable.GetRows().GetNbOfDataHeaders()) return 0;
    if (position) *position = at;
    return mTable.GetRows().GetHeaderID(at);
}

void VUVCompteFiltres::DoCmdNewFiltresSet() {
    if (const short id = VUVNewFiltresSet(*GetCompte().GetFiltersSets())) SelectFiltersSet(id);
}

void VUVCompteFiltres::DoCmdRenameFiltresSet() {
    const short id = GetSetID();
    if (id != 0 && VUVRenameFiltresSet(*GetCompte().GetFiltersSets(), id)) SelectFiltersSet(id);
}

void VUVCompteFiltres::DoCmdDeleteFiltresSet() {
    CPResourceSet* sets = GetCompte().GetFiltersSets();
    const short id = GetSetID();
    if (!VUVConfirmDeleteFiltresSet(id)) return;
    if (mTableView && mTableView->GetSelection()) mTableView->GetSelection()->ClearSelection();
    VUVRemoveFiltresOfSet(*sets, *GetCompte().GetFilters(), id);
    SelectFiltersSet(0);
    sets->RemoveResource(id);
}

void VUVCompteFiltres::PlaceFiltre(short filter, short set, short position) {
    CPResourceSet* sets = GetCompte().GetFiltersSets();
    if (set != 0 && !sets->ResourceExists(set)) return;
    // Reading the set's line brings the tree up to date with the filters first.
    sets->GetResourceIndex(set, true);
    short parent = -1;
    if (!sets->GetSupResourceID(filter, parent) || parent != set) sets->SetSupResourceID(filter, set);
    const short parentLine = sets->GetResourceIndex(set, true);
    const short count = sets->GetSubResourcesCount(set);
    short line = 0;
    if (count < 1 || !sets->GetSubResourceIndex(filter, line)) return;
    sets->MoveResourceTo(line, short(parentLine + std::clamp<short>(position, 1, count)));
}

void VUVCompteFiltres::DoCmdNewFiltre() {
    // The interactive forms are the untyped set's.
    CPResourceSet& filters = *GetCompte().GetFilters();
    Str255 name = {0};
    CPString(kFiltresStrings, kNewFiltreNameIndex).GetString(name);
    if (!CPAskDialog(kFiltresStrings, kNewFiltreIndex, name) || name[0] == 0) return;
    short id = 0, position = 0;
    if (!filters.AddNewResource(&id, name, &position) || id == 0) return;
    PlaceFiltre(id, GetSetID(), 1);
}

void VUVCompteFiltres::DoCmdEditFiltre() {
    const short id = GetSelectedFilter();
    if (id == 0) return;
    Str255 name = {0};
    CPResourceSet& filters = *GetCompte().GetFilters();
    filters.GetResourceName(id, name);
    filters.ModifyResource(id, name, nullptr);
}

void VUVCompteFiltres::DoCmdRenameFiltre() {
    const short id = GetSelectedFilter();
    if (id == 0) return;
    Str255 name = {0};
    CPResourceSet& filters = *GetCompte().GetFilters();
    filters.GetResourceName(id, name);
    filters.RenameResource(id, name);
}

void VUVCompteFiltres::DoCmdDuplicateFiltre() {
    short position = 0;
    const short id = GetSelectedFilter(&position);
    if (id == 0) return;
    Str255 name = {0};
    CPResourceSet& filters = *GetCompte().GetFilters();
    filters.GetResourceName(id, name);
    short copy = 0, at = 0;
    if (!filters.DuplicateResource(id, name, false, &copy, &at) || copy == 0) return;
    PlaceFiltre(copy, GetSetID(), short(position + 1));
}

void VUVCompteFiltres::DoCmdCopyFiltre() {
    const short id = GetSelectedFilter();
    CPResourceSet* sets = GetCompte().GetFiltersSets();
    VUVCompteFiltersSet* filters = GetCompte().GetFilters();
    short target = GetSetID();
    if (id == 0 || !CPChooseResource(CPString(kPromptStrings, kTargetSetIndex), sets, target, false,
                                     gResourceSetDialogPos) ||
        target == 0)
        return;
    PlaceFiltre(VUVCopyFiltre(*filters, id), target, 1);
}

void VUVCompteFiltres::DoCmdMoveFiltre() {
    const short id = GetSelectedFilter();
    CPResourceSet* sets = GetCompte().GetFiltersSets();
    short target = GetSetID();
    if (id == 0 || !CPChooseResource(CPString(kPromptStrings, kTargetSetIndex), sets, target, false,
                                     gResourceSetDialogPos) ||
        target == 0)
        return;
    if (mTableView && mTableView->GetSelection()) mTableView->GetSelection()->ClearSelection();
    PlaceFiltre(id, target, 1);
    SelectFiltersSet(GetSetID());
}

void VUVCompteFiltres::DoCmdDeleteFiltre() {
    const short id = GetSelectedFilter();
    if (id == 0 || !VUVConfirmDeleteFiltre(*GetCompte().GetFilters(), id)) return;
    if (mTableView && mTableView->GetSelection()) mTableView->GetSelection()->ClearSelection();
    GetCompte().GetFilters()->RemoveResource(id);
}

void VUVCompteFiltres::DoCmdMoveFiltre(bool up) {
    short position = 0;
    const short id = GetSelectedFilter(&position);
    if (id == 0) return;
    const short set = GetSetID();
    const short count = mTable.GetRows().GetNbOfDataHeaders();
    if ((up && position <= 1) || (!up && position >= count)) {
        PlatformBeep();
        return;
    }
    const short to = short(up ? position - 1 : position + 1);
    PlaceFiltre(id, set, to);
    if (CPTableSelection* selection = mTableView ? mTableView->GetSelection() : nullptr) {
        selection->ClearSelection();
        if (mTableView->GetMainHeaderKind() == kCPRowHeader) selection->SelectRow(to, 0);
        else selection->SelectColumn(to, 0);
    }
}

void VUVCompteFiltres::GenerateSet(bool fromCategorie) {
    VUVCompte& compte = GetCompte();
    CPResourceSet* chosenSet = fromCategorie ? static_cast<CPResourceSet*>(compte.GetCategories())
                                             : static_cast<CPResourceSet*>(compte.GetAffectations());
    CPResourceSet* namedSet = fromCategorie ? static_cast<CPResourceSet*>(compte.GetAffectations())
                                            : static_cast<CPResourceSet*>(compte.GetCategories());
    short chosen = 0;
    if (!CPChooseResource(CPString(kFiltresStrings, fromCategorie ? kChooseCategorieIndex : kChooseAffectationIndex),
                          chosenSet, chosen, false, gResourceSetDialogPos) ||
        chosen == 0)
        return;
    Str255 setName = {0};
    chosenSet->GetResourceName(chosen, setName);
    if (!VUVAskFiltresSetName(*compte.GetFiltersSets(), kNewSetIndex, 0, setName)) return;

    // What goes with the chosen one, once each, in order of first appearance: an
    // operation's own pair, and a split line's when it names another than its
    // operation's.
    std::vector<short> found;
    std::bitset<65536> seen;
    auto collect = [&](short id) {
        if (seen.test(uint16_t(id))) return;
        seen.set(uint16_t(id));
        found.push_back(id);
    };
    Operation op;
    int32_t opId = 0;
    for (bool more = compte.GetFirstOperation(op, opId); more; more = compte.GetNextOperation(op, opId)) {
        const short mine = fromCategorie ? op.categorie : op.affectation;
        const short other = fromCategorie ? op.affectation : op.categorie;
        if (mine == chosen) collect(other);
        if (op.sousOpsNbr <= 0) continue;
        SousOperation line;
        int32_t lineId = 0;
        for (bool next = compte.GetFirstSousOperation(op, &line, &lineId); next;
             next = compte.GetNextSousOperation(op, &line, &lineId)) {
            const short lineMine = fromCategorie ? line.categorie : line.affectation;
            const short lineOther = fromCategorie ? line.affectation : line.categorie;
            if (lineMine == chosen && lineOther != other) collect(lineOther);
        }
    }
    if (found.empty()) {
        CPAlertDialog(kFiltresStrings, fromCategorie ? kNoCategorieUseIndex : kNoAffectationUseIndex);
        return;
    }
    CPResourceSet* sets = compte.GetFiltersSets();
    VUVCompteFiltersSet* filters = compte.GetFilters();
    const short set = VUVAddFiltresSet(*sets, setName);
    for (short id : found) {
        const short filter = filters->GetUniqueID();
        Str255 name = {0};
        if (id == 0 || !namedSet->ResourceExists(id)) {
            // A filter of the operations with no allocation (category) says so in its
            // own words, plainer in a list of filters than the set's word for none.
            CPString(kFiltresStrings, fromCategorie ? kNoAffectationIndex : kNoCategorieIndex).GetString(name);
        } else {
            namedSet->GetResourceName(id, name);
        }
        SetPascal(name, "[" + std::to_string(filter) + "]" + Chars(name));
        VUVSelectionMask mask;
        const short categorie = fromCategorie ? chosen : id, affectation = fromCategorie ? id : chosen;
        mask.SetList(&VUVSelectionMask::cate, NewIdList(&categorie, 1));
        mask.SetList(&VUVSelectionMask::affe, NewIdList(&affectation, 1));
        filters->AddResource(filter, name, mask, nullptr);
        sets->SetSupResourceID(filter, set);
    }
    SelectFiltersSet(set);
}

void VUVCompteFiltres::DoCmdNewCategorieFiltresSet() {
    GenerateSet(true);
}

void VUVCompteFiltres::DoCmdNewAffectationFiltresSet() {
    GenerateSet(false);
}

bool VUVCompteFiltres::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    auto set = [&](bool on) {
        if (enabled) *enabled = on;
        return true;
    };
    auto mark = [&](bool on) {
        if (enabled) *enabled = true;
        if (checked) *checked = on;
        return true;
    };
    if (VUVAnalysisPeriodCommandState(mPeriod, command, enabled, checked)) return true;
    const short sets = GetCompte().GetFiltersSets()->GetResourcesCount();
    switch (command) {
    case kVUVCompteFiltresShowCommand: return mark(GetWindow() && GetWindow()->IsInFront());
    case kVUVCmdNewFiltre:
    case kVUVCmdNewFiltresSet:
    case kVUVCmdAffectationFiltresSet:
    case kVUVCmdCategorieFiltresSet: return set(true);
    case kVUVCmdChooseFiltresSet: return set(sets > 0);
    case kVUVCmdEditFiltre:
    case kVUVCmdDuplicateFiltre:
    case kVUVCmdRenameFiltre:
    case kVUVCmdDeleteFiltre:
    case kVUVCmdFiltreUp:
    case kVUVCmdFiltreDown: return set(GetSelectedFilter() != 0);
    case kVUVCmdCopyFiltre:
    case kVUVCmdMoveFiltre: return set(GetSelectedFilter() != 0 && sets > 0);
    case kVUVCmdRenameFiltresSet:
    case kVUVCmdDeleteFiltresSet: return set(GetSetID() != 0);
    case kVUVCmdFiltresAverage: return mark(GetShowAverage());
    default: break;
    }
    return GetAnalysisCommandState(command, enabled, checked);
}

bool VUVCompteFiltres::DoCommand(uint32_t command) {
    bool changed = false;
    if (VUVAnalysisPeriodCommand(mPeriod, command, &changed)) {
        if (changed) PeriodMoved(true);
        return true;
    }
    switch (command) {
    case kVUVCmdNewFiltre: DoCmdNewFiltre(); return true;
    case kVUVCmdEditFiltre: DoCmdEditFiltre(); return true;
    case kVUVCmdDuplicateFiltre: DoCmdDuplicateFiltre(); return true;
    case kVUVCmdRenameFiltre: DoCmdRenameFiltre(); return true;
    case kVUVCmdCopyFiltre: DoCmdCopyFiltre(); return true;
    case kVUVCmdMoveFiltre: DoCmdMoveFiltre(); return true;
    case kVUVCmdNewFiltresSet: DoCmdNewFiltresSet(); return true;
    case kVUVCmdRenameFiltresSet: DoCmdRenameFiltresSet(); return true;
    case kVUVCmdDeleteFiltresSet: DoCmdDeleteFiltresSet(); return true;
    case kVUVCmdAffectationFiltresSet: DoCmdNewAffectationFiltresSet(); return true;
    case kVUVCmdDeleteFiltre: DoCmdDeleteFiltre(); return true;
    case kVUVCmdFiltreUp: DoCmdMoveFiltre(true); return true;
    case kVUVCmdFiltreDown: DoCmdMoveFiltre(false); return true;
    case kVUVCmdCategorieFiltresSet: DoCmdNewCategorieFiltresSet(); return true;
    case kVUVCmdChooseFiltresSet: {
        CPResourceSet* sets = GetCompte().GetFiltersSets();
        short id = GetSetID();
        if (CPChooseResource(CPString(kFiltresStrings, kChooseSetIndex), sets, id, true, gResourceSetDialogPos)) {
            if (mTableView && mTableView->GetSelection()) mTableView->GetSelection()->ClearSelection();
            SelectFiltersSet(id);
        }
        return true;
    }
    case kVUVCmdFiltresAverage: SetShowAverage(!GetShowAverage()); return true;
    default: break;
    }
    return DoAnalysisCommand(command);
}

void VUVCompteFiltres::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass == kCPResourceSetMessage &&
        sender == static_cast<CPBroadcaster*>(GetCompte().GetFiltersSets())) {
        // A set renamed or gone: the shown set's name follows, a deleted set shows none.
        const short shown = GetSetID();
        if (shown != 0) GetCompte().GetFiltersSets()->GetResourceName(shown, mSetName);
        else if (mPrefs.setID != 0) SelectFiltersSet(0);
        return;
    }
    VUVCompteAnalysisModule::ListenTo(sender, broadcastClass, code, data);
}

void VUVCompteFiltres::InstallMenus() {
    InstallOwnMenus(kMenusBefore, kVUVCompteFiltresMenuID);
}

void VUVCompteFiltres::PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) {
    unsigned char name[256] = {0}, subtitle[256] = {0};
    GetCompte().GetName(name);
    if (GetSetID() != 0) CPStrCopy(mSetName, subtitle);
    else CPString(kSetsStrings, kNoSetIndex).GetString(subtitle);
    VUVPrintBetweenBands(mTableView, doc, page, env, rect, name, subtitle);
}

void VUVShowCompteFiltres(VUVCompte& compte) {
    VUVShowCompteModule(
        compte.GetCompteFiltres(), [&] { return new VUVCompteFiltres(compte, true); },
        [](VUVCompteFiltres& filtres) { filtres.ICompteFiltres(nullptr); });
}
