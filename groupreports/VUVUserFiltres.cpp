#include "groupreports/VUVUserFiltres.h"

#include "account/VUVCompte.h"
#include "accountmodules/VUVAnalysisLinesTable.h"
#include "accountmodules/VUVCompteBilan.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserDetailFilters.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserTotaux.h"
#include "mainwindow/VUVTableView.h"
#include "platform/MacRoman.h"
#include "platform/System.h"
#include "platform/kit/PlatformControl.h"
#include "records/Operation.h"
#include "records/VUVCompteDisplaySets.h"
#include "records/VUVSelectionCriteria.h"
#include "records/VUVSelectionMask.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr uint32_t kFiltresTableID = 2;
// The message of a total or cumul cell; the prompt of the set chooser; "no set".
constexpr short kFiltresStrings = 358, kNoDetailIndex = 10, kChooseSetIndex = 15, kNewSetIndex = 1,
                kNewFilterIndex = 7, kNewFilterNameIndex = 8, kChooseAffectationIndex = 11, kNoAffectationSetIndex = 12, kChooseCategorieIndex = 13,
                kNoCategorieSetIndex = 14,
                // The pop-ups of the own window: the set pop-up's head items and name,
                // the actions' title, items and name.
                kSetItemsIndex = 16, kSetPopUpNameIndex = 19, kActionsTitleIndex = 20, kActionItemsIndex = 21,
                kActionsNameIndex = 25;
constexpr short kComptePrompts = 353, kTargetSetIndex = 77;
// The set pop-up: new, delete, rename, a separator, no set, then the sets.
enum : short { kNewSetItem = 1, kDeleteSetItem = 2, kRenameSetItem = 3, kNoSetItem = 5, kFirstSetItem = 6 };
constexpr long kSetPopUpWidth = 260, kActionsWidth = 200;
constexpr short kSetsStrings = 359, kNoSetIndex = 50;

// The detail a cell opens, as the table hands it to its view.
template <class Filter> class FiltresCellFilter : public Filter, public CPCellViewer {
public:
    using Filter::Filter;
};

} // namespace

// ---------------------------------------------------------------- headers

// ---------------------------------------------------------------- table

VUVUserFiltresTable::VUVUserFiltresTable(VUVUserPreferences& group, VUVUserFiltres& module)
    : VUVUserLinesTable(group, module, true), mFiltres(module) {}

short VUVUserFiltresTable::GetNbOfMonths() const {
    return short(std::max<int32_t>(mFiltres.GetPeriod().GetNbOfMonths(), 0));
}

bool VUVUserFiltresTable::TotauxConcernMe(uint32_t code) {
    return code == kVUVTotauxPreloaded || code == kVUVTotauxCompteLoaded || code == kVUVTotauxFiltreChanged;
}

bool VUVUserFiltresTable::CellToData(short row, short column, short yearsBack, uint16_t* month, uint16_t* year,
                                     short* filter) {
    CPMonthPeriod moved(mFiltres.GetPeriod());
    uint16_t m0 = 1, y0 = 1904, m1 = 1, y1 = 1904;
    moved.GetBeginMonthYear(m0, y0);
    moved.GetEndMonthYear(m1, y1);
    y0 = uint16_t(y0 + yearsBack);
    y1 = uint16_t(y1 + yearsBack);
    if (column < 1) return false;
    const int32_t n = int32_t(m0) - 1 + column - 1;
    *month = uint16_t(n % 12 + 1);
    *year = uint16_t(y0 + n / 12);
    const short filters = mFiltres.GetFiltresRows().GetNbOfDataHeaders();
    *filter = row >= 1 && row <= filters ? mFiltres.GetFiltresRows().GetHeaderID(row) : short(0);
    return *year < y1 || (*year == y1 && *month <= m1);
}

void VUVUserFiltresTable::BeforeEvaluatingData(short row) {
    const short filters = mFiltres.GetFiltresRows().GetNbOfDataHeaders();
    const short filter = row >= 1 && row <= filters ? mFiltres.GetFiltresRows().GetHeaderID(row) : short(0);
    mData.Load(mTotaux, filter, mFiltres.GetPeriod(), mFiltres.GetDisplayMode());
}

double VUVUserFiltresTable::EvaluateNumData(short, short column, short line, RGBColor*, unsigned char*,
                                            CPHJustif*) {
    MontantSet amounts;
    if (!mData.LineAmounts(mFiltres.GetDisplayMode(), line, column, GetNbOfMonths(), &amounts)) return 0;
    return mModule.LocalDeviseToDevise(uint32_t(0), Fold(amounts), 0, 0);
}

VUVLineLook VUVUserFiltresTable::LineLook(short line) {
    return VUVBilanLineLook(mFiltres.GetDisplayMode(), line);
}

short VUVUserFiltresTable::NumberColour(short line, double value) {
    return VUVBilanCellColour(mFiltres.GetDisplayMode(), line, value);
}

bool VUVUserFiltresTable::BoldCell(short, short column) {
    return column == GetNbOfMonths() + kVUVFiltresTotalColumn;
}

CPCellViewer* VUVUserFiltresTable::OpenCell(short row, short column, short line, bool) {
    const short mode = mFiltres.GetDisplayMode();
    const short filters = mFiltres.GetFiltresRows().GetNbOfDataHeaders();
    if (row > filters) {
        mFiltres.DisplayMessage(CPString(kFiltresStrings, kNoDetailIndex));
        return nullptr;
    }
    const short yearsBack = short(line >= 1 && VUVBilanByYear(mode) ? 1 - line : 0);
    const short mask = mFiltres.DetailStatusMask(line, mode == kVUVBilanStatuses);
    const MontantType kind = VUVUserTableModule::DetailAmountKind(line, mode == kVUVBilanSides);
    VUVFiltresCellMonths cell;
    if (!VUVFiltresCellOf(*this, mFiltres.GetPeriod(), GetNbOfMonths(), row, column, yearsBack, &cell)) return nullptr;
    if (cell.oneMonth)
        return new FiltresCellFilter<VUVUserFiltresFiltreMonthDetailFilter>(mGroup, true, mask, kind, cell.filter,
                                                                           cell.m0, cell.y0, TvaFilter(0));
    return new FiltresCellFilter<VUVUserFiltresFiltreMonthsDetailFilter>(mGroup, true, mask, kind, cell.filter,
                                                                        cell.m0, cell.y0, cell.m1, cell.y1,
                                                                        TvaFilter(0));
}

// ---------------------------------------------------------------- module

VUVUserFiltres::VUVUserFiltres(VUVUserPreferences& group, bool registered)
    : VUVUserTableModule_T<VUVCompteFiltresPrefs>(group, kModuleFiltres, kVUVFiltresModuleID,
                                                  kVUVUserFiltresModule, registered),
      mTable(group, *this), mTopLeft(mTable), mColumns(mTable, *this),
      mRows(mTable, *group.GetFiltersSets(), *group.GetFilters()) {
    if (mPrefs.displayMode < kVUVBilanNet || mPrefs.displayMode > kVUVBilanThreeYears)
        mPrefs.displayMode = kVUVBilanNet;
}

VUVUserFiltres::~VUVUserFiltres() {
    SetTableView(nullptr);
    mActionsPopUp.reset();
    mSetPopUp.reset();
    ReleaseOwnViews();
}

CPControl* VUVUserFiltres::GetActionsMenuControl() { return mActionsPopUp.get(); }

// A pop-up named for screen readers and for the event scripts.
static void NamePopUp(PlatformPopUpButton* button, short index, const char* identifier) {
    if (!button) return;
    button->SetIdentifier(identifier);
    Str255 text = {0};
    CPString(kFiltresStrings, index).GetString(text);
    button->SetAccessibleName(PlatformMacRomanToUTF8(std::string(reinterpret_cast<const char*>(text + 1), text[0])));
}

void VUVUserFiltres::InitSetPopUp(CPPopUpButton& popUp) {
    for (short item = 0; item < 3; ++item)
        popUp.AddItem(CPString(kFiltresStrings, short(kSetItemsIndex + item)), true, false, true);
    popUp.AddSeparator(true);
    NamePopUp(popUp.GetPlatformPopUpButton(), kSetPopUpNameIndex, "ensembles");
}

void VUVUserFiltres::IUserFiltres(CPWindow* window) {
    VUVUserPreferences& group = GetUserPrefs();
    if (VUVUserTotaux* totaux = group.GetUserTotaux()) totaux->LoadFiltres();
    IUserTableModule(window, kVUVFiltresTitleIndex);
    if (OwnsWindow() && GetWindow()) {
        // The set pop-up and the filter actions at the left of the bar above the table.
        mSetPopUp = std::make_unique<CPPopUpButton>(this, nullptr, kVUVFiltresSetPopupCommand, GetWindow(), nullptr,
                                                    kFiltresTableID + 1, 8, kOwnBarTop, kSetPopUpWidth,
                                                    kOwnPopUpHeight, 0, 0);
        InitSetPopUp(*mSetPopUp);
        mActionsPopUp = std::make_unique<CPPullDownButton>(this, nullptr, kVUVFiltresActionsPopupCommand,
                                                           GetWindow(), nullptr, kFiltresTableID + 2,
                                                           16 + kSetPopUpWidth, kOwnBarTop, kActionsWidth,
                                                           kOwnPopUpHeight, 0, 0);
        for (short item = 0; item < 4; ++item)
            mActionsPopUp->AddItem(CPString(kFiltresStrings, short(kActionItemsIndex + item)), true, false, true);
        mActionsPopUp->SetTitle(CPString(kFiltresStrings, kActionsTitleIndex));
        NamePopUp(mActionsPopUp->GetPlatformPullDownButton(), kActionsNameIndex, "actions");
        MakeOwnTableView(mTopLeft, kFiltresTableID);
    }
    if (CPResourceSet* sets = group.GetFiltersSets()) sets->AddListener(this, true);
    SetDisplayMode(mPrefs.displayMode);
    FiltersSetsChanged();
    SelectFiltersSet(mPrefs.setID);
}

short VUVUserFiltres::GetSetID() { return VUVExistingFiltresSet(GetUserPrefs().GetFiltersSets(), mPrefs.setID); }

void VUVUserFiltres::SelectFiltersSet(short id) {
    mPrefs.setID = VUVExistingFiltresSet(GetUserPrefs().GetFiltersSets(), id, mSetName);
    SetMenuSet(mPrefs.setID);
    mRows.SetSupResID(mPrefs.setID);
    mTable.NbOfHeadersChanged(&mRows);
    mTable.CellsChanged();
}

short VUVUserFiltres::GetMenuSet() {
    CPResourceSet* sets = GetUserPrefs().GetFiltersSets();
    CPPopUpButton* popUp = GetFiltersSetPopUpMenu();
    if (!popUp || !sets) return GetSetID();
    const long item = popUp->GetValue();
    if (item < kFirstSetItem || item - kFirstSetItem + 1 > sets->GetResourcesCount()) return 0;
    return sets->GetNthResource(short(item - kFirstSetItem + 1), false);
}

void VUVUserFiltres::SetMenuSet(short id) {
    CPResourceSet* sets = GetUserPrefs().GetFiltersSets();
    CPPopUpButton* popUp = GetFiltersSetPopUpMenu();
    if (!popUp || !sets) return;
    short item = kNoSetItem;
    if (id != 0 && sets->ResourceExists(id)) item = short(kFirstSetItem + sets->GetResourceIndex(id) - 1);
    if (item > popUp->GetNbOfItems()) item = kNoSetItem;
    popUp->SetValue(item);
}

void VUVUserFiltres::FiltersSetsChanged() {
    CPResourceSet* sets = GetUserPrefs().GetFiltersSets();
    CPPopUpButton* popUp = GetFiltersSetPopUpMenu();
    if (popUp && sets) {
        popUp->RemoveItems();
        popUp->AddItem(CPString(kSetsStrings, kNoSetIndex), true, false, false);
        const short count = sets->GetResourcesCount();
        for (short n = 1; n <= count; ++n) {
            Str255 name = {0};
            sets->GetResourceName(sets->GetNthResource(n, false), name);
            popUp->AddItem(name, true, false, false);
        }
    }
    if (GetSetID() != 0) SetMenuSet(GetSetID());
    else if (mPrefs.setID != 0) SelectFiltersSet(0);
    else SetMenuSet(0);
}

void VUVUserFiltres::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    CPResourceSet* sets = GetUserPrefs().GetFiltersSets();
    if (broadcastClass == kCPResourceSetMessage && sets && sender == static_cast<CPBroadcaster*>(sets) &&
        code != kCPStartLoading && code != kCPStartMoving && code != kCPEndMoving)
        FiltersSetsChanged();
    VUVUserTableModule::ListenTo(sender, broadcastClass, code, data);
}

void VUVUserFiltres::SetDisplayMode(short mode) {
    mPrefs.displayMode = mode >= kVUVBilanNet && mode <= kVUVBilanThreeYears ? mode : short(kVUVBilanNet);
    CellLinesChanged();
}

void VUVUserFiltres::SetShowAverage(bool show) {
    mPrefs.showAverage = show;
    mTable.NbOfHeadersChanged(&mColumns);
    mTable.CellsChanged();
}

const unsigned char* VUVUserFiltres::GetPrintSubtitle() {
    if (GetSetID() == 0) CPString(kSetsStrings, kNoSetIndex).GetString(mSetName);
    return mSetName;
}

short VUVUserFiltres::GetSelectedFilter() {
    CPTableView* view = GetFrontTableView();
    CPTableSelection* selection = view ? view->GetSelection() : nullptr;
    if (!selection) return 0;
    const bool filtersAsRows = view->GetMainHeaderKind() == kCPRowHeader;
    const CPTableSelectionKind wanted = filtersAsRows ? kCPRowsSelection : kCPColumnsSelection;
    if (selection->GetSelectionKind() != wanted) return 0;
    const short filters = mRows.GetNbOfDataHeaders();
    for (short n = 1; n <= selection->GetNbOfItems(); ++n) {
        CPTableSelectionItem item;
        if (!selection->GetNthItem(n, item)) continue;
        const short position = filtersAsRows ? item.row : item.column;
        if (position >= 1 && position <= filters) return mRows.GetHeaderID(position);
    }
    return 0;
}

void VUVUserFiltres::DoCmdNewSet() {
    CPResourceSet* sets = GetUserPrefs().GetFiltersSets();
    if (const short id = sets ? VUVNewFiltresSet(*sets) : short(0)) SelectFiltersSet(id);
}

void VUVUserFiltres::DoCmdRenameSet() {
    CPResourceSet* sets = GetUserPrefs().GetFiltersSets();
    const short id = GetSetID();
    if (sets && id != 0 && VUVRenameFiltresSet(*sets, id)) SelectFiltersSet(id);
}

void VUVUserFiltres::DoCmdDeleteSet() {
    CPResourceSet* sets = GetUserPrefs().GetFiltersSets();
    CPResourceSet* filters = GetUserPrefs().GetFilters();
    const short id = GetSetID();
    if (!sets || !filters || !VUVConfirmDeleteFiltresSet(id)) return;
    if (CPTableView* view = GetFrontTableView(); view && view->GetSelection()) view->GetSelection()->ClearSelection();
    VUVRemoveFiltresOfSet(*sets, *filters, id);
    SelectFiltersSet(0);
    sets->RemoveResource(id);
}

void VUVUserFiltres::DoCmdDeleteFilter() {
    CPResourceSet* filters = GetUserPrefs().GetFilters();
    const short id = GetSelectedFilter();
    if (!filters || id == 0 || !VUVConfirmDeleteFiltre(*filters, id)) return;
    if (CPTableView* view = GetFrontTableView(); view && view->GetSelection()) view->GetSelection()->ClearSelection();
    filters->RemoveResource(id);
}

bool VUVUserFiltres::PutFirstInSet(short filter, short set) {
    CPResourceSet* sets = GetUserPrefs().GetFiltersSets();
    if (!sets || filter == 0) return false;
    try {
        // A filter just added reaches the tree when the tree is checked.
        sets->CheckIndex();
        short line = 0;
        if (!sets->GetSubResourceIndex(filter, line)) return false;
        // The set's line in the tree (0 is the root, for filters in no set: they follow
        // the tree's end marker).
        if (set == 0) return sets->SetSupResourceID(filter, 0);
        const short setLine = sets->GetResourceIndex(set, true);
        sets->MoveResourceTo(line, line > setLine ? short(setLine + 1) : setLine);
        short parent = -1;
        return sets->GetSupResourceID(filter, parent) && parent == set;
    } catch (short) {
        return false;
    }
}

void VUVUserFiltres::SelectFilter(short filter) {
    CPTableView* view = GetFrontTableView();
    CPTableSelection* selection = view ? view->GetSelection() : nullptr;
    const short position = mRows.GetHeaderIndex(filter);
    if (!selection || position == 0) return;
    if (view->GetMainHeaderKind() == kCPRowHeader) selection->SelectRow(position, 0);
    else selection->SelectColumn(position, 0);
}

void VUVUserFiltres::DoCmdNewFilter() {
    CPResourceSet* filters = GetUserPrefs().GetFilters();
    if (!filters) return;
    Str255 name = {0};
    CPString(kFiltresStrings, kNewFilterNameIndex).GetString(name);
    if (!CPAskDialog(kFiltresStrings, kNewFilterIndex, name)) return;
    short id = 0;
    if (!filters->AddNewResource(&id, name, nullptr) || id == 0) return;
    if (GetSetID() != 0) PutFirstInSet(id, GetSetID());
    SelectFilter(id);
}

void VUVUserFiltres::DoCmdEditFilter() {
    CPResourceSet* filters = GetUserPrefs().GetFilters();
    const short id = GetSelectedFilter();
    if (!filters || id == 0) return;
    Str255 name = {0};
    filters->ModifyResource(id, name, nullptr);
}

void VUVUserFiltres::DoCmdRenameFilter() {
    CPResourceSet* filters = GetUserPrefs().GetFilters();
    const short id = GetSelectedFilter();
    if (!filters || id == 0) return;
    Str255 name = {0};
    filters->GetResourceName(id, name);
    filters->RenameResource(id, name);
}

void VUVUserFiltres::DoCmdDuplicateFilter() {
    CPResourceSet* filters = GetUserPrefs().GetFilters();
    CPResourceSet* sets = GetUserPrefs().GetFiltersSets();
    const short id = GetSelectedFilter();
    if (!filters || !sets || id == 0) return;
    Str255 name = {0};
    filters->GetResourceName(id, name);
    short copy = 0;
    if (!filters->DuplicateResource(id, name, false, &copy, nullptr) || copy == 0) return;
    // Right after the original: first in the set, then down past it.
    try {
        sets->CheckIndex();
        short original = 0, line = 0;
        if (sets->GetSubResourceIndex(id, original) && sets->GetSubResourceIndex(copy, line))
            sets->MoveResourceTo(line, line > original ? short(original + 1) : original);
    } catch (short) {
    }
    SelectFilter(copy);
}

void VUVUserFiltres::DoCmdCopyFilter(bool move) {
    VUVUserPreferences& group = GetUserPrefs();
    auto* filters = dynamic_cast<CPResourceSet_T<VUVSelectionMask>*>(group.GetFilters());
    CPResourceSet* sets = group.GetFiltersSets();
    const short id = GetSelectedFilter();
    if (!filters || !sets || id == 0 || sets->GetResourcesCount() == 0) return;
    short target = GetSetID();
    PlatformPoint* position = group.GetEnumerationPos();
    if (!CPChooseResource(CPString(kComptePrompts, kTargetSetIndex), sets, target, false,
                          position ? *position : gResourceSetDialogPos) ||
        target == 0 || !sets->ResourceExists(target))
        return;
    if (move) {
        if (CPTableView* view = GetFrontTableView(); view && view->GetSelection())
            view->GetSelection()->ClearSelection();
        PutFirstInSet(id, target);
        SelectFiltersSet(GetSetID());
        return;
    }
    PutFirstInSet(VUVCopyFiltre(*filters, id), target);
}

void VUVUserFiltres::DoCmdMoveFilter(short by) {
    CPResourceSet* sets = GetUserPrefs().GetFiltersSets();
    const short id = GetSelectedFilter(), set = GetSetID();
    if (!sets || id == 0 || set == 0) return;
    const short count = sets->GetSubResourcesCount(set);
    short place = 0, line = 0;
    if (!sets->GetSubResourceIndex(set, id, place) || !sets->GetSubResourceIndex(id, line)) return;
    if ((by < 0 && place <= 1) || (by > 0 && place >= count)) {
        PlatformBeep();
        return;
    }
    sets->MoveResourceTo(line, short(line + (by < 0 ? -1 : 1)));
    SelectFilter(id);
}

std::vector<short> VUVUserFiltres::FindAutomaticSetRecords(VUVUserPreferences& group, short chosen,
                                                          bool fromCategorie) {
    std::vector<short> found;
    std::unordered_set<short> seen;
    CPResourceSet* chosenSet = fromCategorie ? group.GetCategories() : group.GetAffectations();
    if (!chosenSet || chosen == 0 || !chosenSet->ResourceExists(chosen)) return found;
    auto keep = [&](short id) {
        if (id != 0 && seen.insert(id).second) found.push_back(id);
    };
    for (short position = 1, count = group.GetNbOfComptes(); position <= count; ++position) {
        VUVUserCompteServices* open = nullptr;
        if (!group.GetNthCompte(position, &open, false) || !open) open = group.OpenCompte(position, true, false);
        auto* compte = dynamic_cast<VUVCompte*>(open);
        if (!compte) continue;
        const short mine = fromCategorie ? compte->UserToCompteCategorie(group, chosen, false, false)
                                         : compte->UserToCompteAffectation(group, chosen, false, false);
        if (mine == 0) continue;
        // Each account record is mapped back once, however many operations carry it.
        std::unordered_map<short, short> toGroup;
        auto other = [&](short categorie, short affectation) {
            if ((fromCategorie ? categorie : affectation) != mine) return;
            const short theirs = fromCategorie ? affectation : categorie;
            if (theirs == 0) return;
            auto at = toGroup.find(theirs);
            if (at == toGroup.end()) {
                const short mapped = fromCategorie ? compte->CompteToUserAffectation(group, theirs, false, false)
                                                   : compte->CompteToUserCategorie(group, theirs, false, false);
                at = toGroup.emplace(theirs, mapped).first;
            }
            keep(at->second);
        };
        Operation op;
        int32_t opId = 0;
        for (bool more = compte->GetFirstOperation(op, opId); more; more = compte->GetNextOperation(op, opId)) {
            other(op.categorie, op.affectation);
            if (op.sousOpsNbr <= 0) continue;
            SousOperation line;
            int32_t lineId = 0;
            for (bool next = compte->GetFirstSousOperation(op, &line, &lineId); next;
                 next = compte->GetNextSousOperation(op, &line, &lineId))
                other(line.categorie, line.affectation);
        }
    }
    return found;
}

void VUVUserFiltres::DoCmdAutomaticSet(bool fromCategorie) {
    VUVUserPreferences& group = GetUserPrefs();
    CPResourceSet* chosenSet = fromCategorie ? group.GetCategories() : group.GetAffectations();
    CPResourceSet* listedSet = fromCategorie ? group.GetAffectations() : group.GetCategories();
    auto* filters = dynamic_cast<CPResourceSet_T<VUVSelectionMask>*>(group.GetFilters());
    CPResourceSet* sets = group.GetFiltersSets();
    if (!chosenSet || !listedSet || !filters || !sets) return;
    short chosen = 0;
    PlatformPoint* position = group.GetEnumerationPos();
    if (!CPChooseResource(CPString(kFiltresStrings, fromCategorie ? kChooseCategorieIndex : kChooseAffectationIndex),
                          chosenSet, chosen, false, position ? *position : gResourceSetDialogPos) ||
        chosen == 0)
        return;
    Str255 name = {0};
    chosenSet->GetResourceName(chosen, name);
    if (!VUVAskFiltresSetName(*sets, kNewSetIndex, 0, name)) return;
    const std::vector<short> records = FindAutomaticSetRecords(group, chosen, fromCategorie);
    if (records.empty()) {
        CPAlertDialog(kFiltresStrings, fromCategorie ? kNoCategorieSetIndex : kNoAffectationSetIndex);
        return;
    }
    const short set = VUVAddFiltresSet(*sets, name);
    for (short record : records) {
        const short id = filters->GetUniqueID();
        Str255 filterName = {0}, recordName = {0};
        const std::string number = "[" + std::to_string(id) + "]";
        filterName[0] = uint8_t(number.size());
        std::memcpy(filterName + 1, number.data(), number.size());
        listedSet->GetResourceName(record, recordName);
        CPStrConcat(filterName, recordName);
        VUVSelectionMask mask;
        const short categorie = fromCategorie ? chosen : record, affectation = fromCategorie ? record : chosen;
        mask.SetList(&VUVSelectionMask::cate, NewIdList(&categorie, 1));
        mask.SetList(&VUVSelectionMask::affe, NewIdList(&affectation, 1));
        filters->MakeUniqueName(filterName);
        filters->AddResource(id, filterName, mask, nullptr);
        sets->SetSupResourceID(id, set);
    }
    SelectFiltersSet(set);
}

void VUVUserFiltres::DoSetPopUp() {
    CPPopUpButton* popUp = GetFiltersSetPopUpMenu();
    if (!popUp) return;
    switch (popUp->GetValue()) {
    case kNewSetItem: DoCmdNewSet(); break;
    case kDeleteSetItem: DoCmdDeleteSet(); break;
    case kRenameSetItem: DoCmdRenameSet(); break;
    default: SelectFiltersSet(GetMenuSet()); break;
    }
    // A command item chosen leaves the pop-up on the shown set.
    SetMenuSet(GetSetID());
}

void VUVUserFiltres::DoActionsPopUp() {
    CPControl* actions = GetActionsMenuControl();
    if (!actions) return;
    const long item = actions->GetValue();
    actions->SetValue(0);
    static constexpr uint32_t kActions[] = {kVUVFiltresNewFilterCommand, kVUVFiltresEditFilterCommand,
                                            kVUVFiltresRenameFilterCommand, kVUVFiltresDeleteFilterCommand};
    if (item >= 1 && item <= long(std::size(kActions))) DoCommand(kActions[item - 1]);
}

bool VUVUserFiltres::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command >= kVUVFiltresMode1Command && command < kVUVFiltresMode1Command + 5) {
        *enabled = true;
        if (checked) *checked = GetDisplayMode() == short(command - kVUVFiltresMode1Command + 1);
        return true;
    }
    switch (command) {
    case kVUVFiltresAverageCommand:
        *enabled = true;
        if (checked) *checked = GetShowAverage();
        return true;
    case kVUVFiltresChooseSetCommand:
        *enabled = GetUserPrefs().GetFiltersSets() && GetUserPrefs().GetFiltersSets()->GetResourcesCount() > 0;
        return true;
    case kVUVFiltresNewSetCommand: *enabled = true; return true;
    case kVUVFiltresRenameSetCommand:
    case kVUVFiltresDeleteSetCommand: *enabled = GetSetID() != 0; return true;
    case kVUVFiltresDeleteFilterCommand:
    case kVUVFiltresEditFilterCommand:
    case kVUVFiltresDuplicateFilterCommand:
    case kVUVFiltresRenameFilterCommand:
    case kVUVFiltresFilterUpCommand:
    case kVUVFiltresFilterDownCommand: *enabled = GetSelectedFilter() != 0; return true;
    case kVUVFiltresCopyFilterCommand:
    case kVUVFiltresMoveFilterCommand:
        *enabled = GetSelectedFilter() != 0 && GetUserPrefs().GetFiltersSets() &&
                   GetUserPrefs().GetFiltersSets()->GetResourcesCount() > 0;
        return true;
    case kVUVFiltresSetPopupCommand:
    case kVUVFiltresActionsPopupCommand:
    case kVUVFiltresNewFilterCommand:
    case kVUVFiltresSetFromAffectationCommand:
    case kVUVFiltresSetFromCategorieCommand: *enabled = true; return true;
    case kVUVFiltresShowCommand:
        *enabled = true;
        if (checked) *checked = GetWindow() && GetWindow()->IsInFront();
        return true;
    default: break;
    }
    return VUVUserTableModule::GetCommandState(command, enabled, checked);
}

bool VUVUserFiltres::DoCommand(uint32_t command) {
    if (command >= kVUVFiltresMode1Command && command < kVUVFiltresMode1Command + 5) {
        SetDisplayMode(short(command - kVUVFiltresMode1Command + 1));
        return true;
    }
    switch (command) {
    case kVUVFiltresAverageCommand: SetShowAverage(!GetShowAverage()); return true;
    case kVUVFiltresNewSetCommand: DoCmdNewSet(); return true;
    case kVUVFiltresRenameSetCommand: DoCmdRenameSet(); return true;
    case kVUVFiltresDeleteSetCommand: DoCmdDeleteSet(); return true;
    case kVUVFiltresDeleteFilterCommand: DoCmdDeleteFilter(); return true;
    case kVUVFiltresNewFilterCommand: DoCmdNewFilter(); return true;
    case kVUVFiltresEditFilterCommand: DoCmdEditFilter(); return true;
    case kVUVFiltresDuplicateFilterCommand: DoCmdDuplicateFilter(); return true;
    case kVUVFiltresRenameFilterCommand: DoCmdRenameFilter(); return true;
    case kVUVFiltresCopyFilterCommand: DoCmdCopyFilter(false); return true;
    case kVUVFiltresMoveFilterCommand: DoCmdCopyFilter(true); return true;
    case kVUVFiltresFilterUpCommand: DoCmdMoveFilter(-1); return true;
    case kVUVFiltresFilterDownCommand: DoCmdMoveFilter(1); return true;
    case kVUVFiltresSetFromAffectationCommand: DoCmdAutomaticSet(false); return true;
    case kVUVFiltresSetFromCategorieCommand: DoCmdAutomaticSet(true); return true;
    case kVUVFiltresSetPopupCommand: DoSetPopUp(); return true;
    case kVUVFiltresActionsPopupCommand: DoActionsPopUp(); return true;
    case kVUVFiltresChooseSetCommand: {
        CPResourceSet* sets = GetUserPrefs().GetFiltersSets();
        short id = GetSetID();
        PlatformPoint* position = GetUserPrefs().GetEnumerationPos();
        if (sets && CPChooseResource(CPString(kFiltresStrings, kChooseSetIndex), sets, id, true,
                                     position ? *position : gResourceSetDialogPos))
            SelectFiltersSet(id);
        return true;
    }
    default: break;
    }
    return VUVUserTableModule::DoCommand(command);
}

VUVModule* VUVShowUserFiltres(VUVUserPreferences& group) {
    return VUVShowUserModule(
        group.GetUserFiltres(), [&] { return new VUVUserFiltres(group, true); }, [](VUVUserFiltres& module) { module.IUserFiltres(nullptr); });
}
