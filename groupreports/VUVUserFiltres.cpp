#include "groupreports/VUVUserFiltres.h"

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
#include "records/VUVCompteDisplaySets.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kFiltresTableID = 2;
constexpr long kFiltresTableResizing = 2 | 16;
constexpr short kLineStrings = 350;
// The message of a total or cumul cell; the prompt of the set chooser; "no set".
constexpr short kFiltresStrings = 358, kNoDetailIndex = 10, kChooseSetIndex = 15, kNewSetIndex = 1,
                kEmptyNameIndex = 2, kUsedNameIndex = 3, kDeleteSetIndex = 4, kNoSetShownIndex = 5,
                kRenameSetIndex = 6, kDeleteFilterIndex = 9;
constexpr short kSetsStrings = 359, kNoSetIndex = 50;
// Positions after the months.
enum : short { kTotalColumn = 1, kAverageColumn = 2 };

MontantSet ByStatus(const ExtMontantSet& s) { return MontantSet(s.Prevu(), s.Engage(), s.Pointe()); }
bool ByYear(short mode) { return mode == kVUVBilanTwoYears || mode == kVUVBilanThreeYears; }

// The detail a cell opens, as the table hands it to its view.
template <class Filter> class FiltresCellFilter : public Filter, public CPCellViewer {
public:
    using Filter::Filter;
};

} // namespace

// ---------------------------------------------------------------- headers

void VUVUserFiltresRows::StripNumber(unsigned char* name) {
    if (name[0] == 0 || name[1] != '[') return;
    for (short i = 2; i <= name[0]; ++i) {
        if (name[i] != ']') continue;
        const short rest = short(name[0] - i);
        std::memmove(name + 1, name + i + 1, size_t(rest));
        name[0] = uint8_t(rest);
        return;
    }
}

void VUVUserFiltresRows::GetHeaderName(short position, unsigned char* text, unsigned char* style,
                                       RGBColor* colour) {
    CPSubResourceTableHeader::GetHeaderName(position, text, style, colour);
    if (position >= 1 && position <= GetNbOfDataHeaders()) StripNumber(text);
}

short VUVUserFiltresColumns::GetNbOfDataHeaders() {
    const int32_t months = std::max<int32_t>(mModule.GetPeriod().GetNbOfMonths(), 0);
    return short(months + 1 + (mModule.GetShowAverage() ? 1 : 0));
}

void VUVUserFiltresColumns::GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor*) {
    const short months = short(std::max<int32_t>(mModule.GetPeriod().GetNbOfMonths(), 0));
    if (style) *style = 0;
    text[0] = 0;
    uint16_t month = 0, year = 0;
    if (position >= 1 && position <= months &&
        VUVUserMonthsColumns::PositionToMonth(mModule.GetPeriod(), position, &month, &year)) {
        unsigned char name[256] = {0}, shortYear[256] = {0};
        CPGetMonthName(int16_t(month), name);
        CPGetShortYear(int16_t(year), shortYear);
        CPStrCopy(name, text);
        if (text[0] < 255) CPStrConcat(text, CPString(" "));
        CPStrConcat(text, shortYear);
        return;
    }
    if (position == months + kTotalColumn) {
        CPString(kCPTableStrings, kCPTableTotalIndex).GetString(text);
        if (style) *style = 1;
    } else if (position == months + kAverageColumn) {
        CPString(kVUVMonthsAverageStrings, kVUVMonthsAverageIndex).GetString(text);
    }
}

// ---------------------------------------------------------------- table

VUVUserFiltresTable::VUVUserFiltresTable(VUVUserPreferences& group, VUVUserFiltres& module)
    : VUVUserModuleTable(group, module), mFiltres(module) {}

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
    uint16_t m0 = 1, y0 = 1904, m1 = 1, y1 = 1904;
    mFiltres.GetPeriod().GetBeginMonthYear(m0, y0);
    mFiltres.GetPeriod().GetEndMonthYear(m1, y1);
    const short years = ByYear(mFiltres.GetDisplayMode()) ? 3 : 1;
    CPArray_T<FiltreTotalItem> items;
    for (short back = 0; back < 3; ++back) {
        mMonths[back].clear();
        mTotals[back].Clear();
        if (back >= years || filter == 0 || !mTotaux || GetNbOfMonths() == 0) continue;
        mTotaux->FiltreTotauxToArray(filter, m0, uint16_t(y0 - back), m1, uint16_t(y1 - back), items,
                                     &mTotals[back]);
        mMonths[back].reserve(items.GetNumItems());
        for (uint32_t i = 1; i <= items.GetNumItems(); ++i) {
            FiltreTotalItem item;
            items.GetArrayItem(i, item);
            mMonths[back].push_back(item.montant);
        }
    }
}

double VUVUserFiltresTable::EvaluateNumData(short, short column, short line, RGBColor*, unsigned char*,
                                            CPHJustif*) {
    const short mode = mFiltres.GetDisplayMode();
    const bool byYear = ByYear(mode);
    const short months = GetNbOfMonths();
    if (line < 1 || line > VUVBilanLinesOf(mode)) return 0;
    const short year = short(byYear ? line - 1 : 0);
    auto lineOf = [&](const ExtMontantSet& source) {
        return byYear ? ByStatus(source) : VUVCompteBilanTable::SetupLineValue(mode, line, source);
    };
    MontantSet amounts;
    if (column >= 1 && column <= months) {
        const std::vector<ExtMontantSet>& items = mMonths[year];
        if (size_t(column) <= items.size()) amounts = lineOf(items[size_t(column - 1)]);
    } else if (column == months + kTotalColumn) {
        amounts = lineOf(mTotals[year]);
    } else if (column == months + kAverageColumn) {
        // Over every month of the period, whether it had operations or not.
        if (months >= 1) amounts = lineOf(mTotals[year]) / MontantSet(months, months, months);
    } else {
        return 0;
    }
    const double value = CPArrondi(Fold(amounts), uint16_t(mGroup.GetResultsDecimals()));
    return mModule.LocalDeviseToDevise(uint32_t(0), value, 0, 0);
}

double VUVUserFiltresTable::Styled(short line, double value, RGBColor* colour) {
    const short tint = VUVBilanCellColour(mFiltres.GetDisplayMode(), line, value);
    if (colour && tint >= 0) *colour = Colour(tint);
    return value;
}

double VUVUserFiltresTable::GetNumData(short row, short column, short line, RGBColor* colour, unsigned char* style,
                                       CPHJustif* justif) {
    const double value = CPTable::GetNumData(row, column, line, colour, style, justif);
    if (style) *style = column == GetNbOfMonths() + kTotalColumn ? 1 : 0;
    return Styled(line, value, colour);
}

double VUVUserFiltresTable::GetNumTotal(short column, short line, RGBColor* colour, unsigned char* style,
                                        CPHJustif* justif) {
    const double value = CPTable::GetNumTotal(column, line, colour, style, justif);
    if (style) *style = 1;
    return Styled(line, value, colour);
}

double VUVUserFiltresTable::GetNumCumul(short column, short line, RGBColor* colour, unsigned char* style,
                                        CPHJustif* justif) {
    // A running total means something only over the months.
    const double value = column <= GetNbOfMonths() ? CPTable::GetNumCumul(column, line, colour, style, justif) : 0;
    if (style) *style = 1;
    return Styled(line, value, colour);
}

unsigned char* VUVUserFiltresTable::GetLineName(short line, unsigned char* text, RGBColor* colour) {
    const short mode = mFiltres.GetDisplayMode();
    CPString(kLineStrings, VUVBilanLineNameIndex(mode, line)).GetString(text);
    if (colour) *colour = Colour(VUVBilanLineColour(mode, line));
    return text;
}

unsigned char VUVUserFiltresTable::GetLineSymbol(short line, RGBColor* colour) {
    const short mode = mFiltres.GetDisplayMode();
    const unsigned char symbol = VUVBilanLineSymbol(mode, line);
    if (symbol == 0) return CPTable::GetLineSymbol(line, colour);
    if (colour) *colour = Colour(VUVBilanLineColour(mode, line));
    return symbol;
}

CPCellViewer* VUVUserFiltresTable::OpenCell(short row, short column, short line, bool) {
    const short mode = mFiltres.GetDisplayMode();
    const short filters = mFiltres.GetFiltresRows().GetNbOfDataHeaders();
    if (row > filters) {
        mFiltres.DisplayMessage(CPString(kFiltresStrings, kNoDetailIndex));
        return nullptr;
    }
    const short yearsBack = short(line >= 1 && ByYear(mode) ? 1 - line : 0);
    const short mask = mFiltres.DetailStatusMask(line, mode == kVUVBilanStatuses);
    const MontantType kind = VUVUserTableModule::DetailAmountKind(line, mode == kVUVBilanSides);
    const short months = GetNbOfMonths();
    uint16_t month = 0, year = 0;
    short filter = 0;
    if (column >= 1 && column <= months) {
        if (!CellToData(row, column, yearsBack, &month, &year, &filter) || filter == 0) return nullptr;
        return new FiltresCellFilter<VUVUserFiltresFiltreMonthDetailFilter>(mGroup, true, mask, kind, filter, month,
                                                                           year, TvaFilter(0));
    }
    if (column != months + kTotalColumn && column != months + kAverageColumn) return nullptr;
    if (!CellToData(row, 1, yearsBack, &month, &year, &filter) || filter == 0) return nullptr;
    uint16_t m0 = 1, y0 = 1904, m1 = 1, y1 = 1904;
    mFiltres.GetPeriod().GetBeginMonthYear(m0, y0);
    mFiltres.GetPeriod().GetEndMonthYear(m1, y1);
    return new FiltresCellFilter<VUVUserFiltresFiltreMonthsDetailFilter>(
        mGroup, true, mask, kind, filter, m0, uint16_t(y0 + yearsBack), m1, uint16_t(y1 + yearsBack), TvaFilter(0));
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
    if (mOwnView) {
        mOwnView->DetachFromParent();
        delete mOwnView;
    }
}

void VUVUserFiltres::IUserFiltres(CPWindow* window) {
    VUVUserPreferences& group = GetUserPrefs();
    if (VUVUserTotaux* totaux = group.GetUserTotaux()) totaux->LoadFiltres();
    IUserTableModule(window, kVUVFiltresTitleIndex);
    if (OwnsWindow() && GetWindow()) {
        auto* positions = dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos());
        auto* pageSetups = dynamic_cast<VUVPageSetupSet*>(group.GetPageSetup());
        if (positions && pageSetups && group.GetTablePrefs()) {
            Rect frame{};
            GetWindow()->GetContainerFrame(&frame);
            mOwnView = new VUVTableView(*this, mTable, *group.GetTablePrefs(), kVUVFiltresModuleID, *positions,
                                        *pageSetups, mTopLeft, mColumns, mRows, GetWindow(), nullptr,
                                        kFiltresTableID, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                                        kFiltresTableResizing);
            mOwnView->ITableView();
            SetTableView(mOwnView);
        }
    }
    SetDisplayMode(mPrefs.displayMode);
    SelectFiltersSet(mPrefs.setID);
}

short VUVUserFiltres::GetSetID() {
    CPResourceSet* sets = GetUserPrefs().GetFiltersSets();
    return mPrefs.setID != 0 && sets && sets->ResourceExists(mPrefs.setID) ? mPrefs.setID : short(0);
}

void VUVUserFiltres::SelectFiltersSet(short id) {
    CPResourceSet* sets = GetUserPrefs().GetFiltersSets();
    if (id != 0 && sets && sets->ResourceExists(id)) {
        mPrefs.setID = id;
        sets->GetResourceName(id, mSetName);
    } else {
        mPrefs.setID = 0;
        mSetName[0] = 0;
    }
    mRows.SetSupResID(mPrefs.setID);
    mTable.NbOfHeadersChanged(&mRows);
    mTable.CellsChanged();
}

void VUVUserFiltres::SetDisplayMode(short mode) {
    mPrefs.displayMode = mode >= kVUVBilanNet && mode <= kVUVBilanThreeYears ? mode : short(kVUVBilanNet);
    if (CPTableView* view = GetFrontTableView()) view->SetNbOfLines(VUVBilanLinesOf(mPrefs.displayMode));
    mTable.CellsChanged();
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

void VUVUserFiltres::SetTableView(CPTableView* view) {
    VUVUserTableModule::SetTableView(view);
    if (view) view->SetNbOfLines(VUVBilanLinesOf(mPrefs.displayMode));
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

bool VUVUserFiltres::AskSetName(short prompt, short except, unsigned char* name) {
    CPResourceSet* sets = GetUserPrefs().GetFiltersSets();
    if (!sets) return false;
    for (;;) {
        if (!CPAskDialog(kFiltresStrings, prompt, name)) return false;
        if (name[0] == 0) {
            CPAlertDialog(kFiltresStrings, kEmptyNameIndex);
            continue;
        }
        const short other = sets->ResourceExists(name) ? sets->GetResourceID(name) : short(0);
        if (other != 0 && other != except) {
            CPAlertDialog(kFiltresStrings, kUsedNameIndex);
            continue;
        }
        return true;
    }
}

void VUVUserFiltres::DoCmdNewSet() {
    CPResourceSet* sets = GetUserPrefs().GetFiltersSets();
    Str255 name = {0};
    if (!sets || !AskSetName(kNewSetIndex, 0, name)) return;
    const short id = sets->GetUniqueID();
    const int32_t none = 0;
    sets->AddResource(id, name, &none, sizeof none, nullptr);
    SelectFiltersSet(id);
}

void VUVUserFiltres::DoCmdRenameSet() {
    CPResourceSet* sets = GetUserPrefs().GetFiltersSets();
    const short id = GetSetID();
    if (!sets || id == 0) return;
    Str255 name = {0};
    sets->GetResourceName(id, name);
    if (!AskSetName(kRenameSetIndex, id, name)) return;
    sets->SetResourceName(id, name);
    SelectFiltersSet(id);
}

void VUVUserFiltres::DoCmdDeleteSet() {
    CPResourceSet* sets = GetUserPrefs().GetFiltersSets();
    CPResourceSet* filters = GetUserPrefs().GetFilters();
    const short id = GetSetID();
    if (!sets || !filters) return;
    if (id == 0) {
        CPAlertDialog(kFiltresStrings, kNoSetShownIndex);
        return;
    }
    if (!CPYesOrNotDialog(kFiltresStrings, kDeleteSetIndex)) return;
    if (CPTableView* view = GetFrontTableView(); view && view->GetSelection()) view->GetSelection()->ClearSelection();
    // The filters go from the group, not only from the set.
    for (short left = sets->GetSubResourcesCount(id); left > 0;) {
        const short child = sets->GetNthSubResource(id, 1);
        if (child == 0 || !filters->ResourceExists(child)) break;
        filters->RemoveResource(child);
        const short now = sets->GetSubResourcesCount(id);
        if (now >= left) break;
        left = now;
    }
    SelectFiltersSet(0);
    sets->RemoveResource(id);
}

void VUVUserFiltres::DoCmdDeleteFilter() {
    CPResourceSet* filters = GetUserPrefs().GetFilters();
    const short id = GetSelectedFilter();
    if (!filters || id == 0) return;
    Str255 name = {0}, question = {0};
    filters->GetResourceName(id, name);
    // What an automatic set put before its ']' is left out, wherever the bracket opens.
    for (short i = 1; i <= name[0]; ++i) {
        if (name[i] != ']') continue;
        const short rest = short(name[0] - i);
        std::memmove(name + 1, name + i + 1, size_t(rest));
        name[0] = uint8_t(rest);
        break;
    }
    CPString(kFiltresStrings, kDeleteFilterIndex).GetString(question);
    CPStrInsertVar(question, 1, name);
    if (!CPYesOrNotDialog(question)) return;
    if (CPTableView* view = GetFrontTableView(); view && view->GetSelection()) view->GetSelection()->ClearSelection();
    filters->RemoveResource(id);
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
    case kVUVFiltresDeleteFilterCommand: *enabled = GetSelectedFilter() != 0; return true;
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
    if (VUVModule* shown = group.GetUserFiltres()) {
        if (shown->GetWindow()) shown->GetWindow()->MoveToFront();
        return shown;
    }
    auto* filtres = new VUVUserFiltres(group, true);
    filtres->IUserFiltres(nullptr);
    return filtres;
}
