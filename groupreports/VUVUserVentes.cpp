#include "groupreports/VUVUserVentes.h"

#include "business/VUVUserFactures.h"
#include "business/VUVUserTiersSets.h"
#include "core/CPString.h"
#include "mainwindow/VUVTableView.h"
#include "records/VUVCompteDisplaySets.h"
#include "ui/CPWindow.h"

namespace {

constexpr uint32_t kVUVVentesTableID = 2;
constexpr long kVUVVentesTableResizing = 2 | 16;
constexpr short kVUVVentesViewSettingsID = 1027;
constexpr EtatFacture kInvoices = 3;

// What a sub-line of a display mode shows: quantities or amounts, of how many years
// back, its name (list 640), its symbol (0: the name's first letter) and its colour
// (-1: by the value's sign).
struct LineStyle {
    bool quantity;
    short yearsBack;
    short name;
    unsigned char symbol;
    short colour;
};
constexpr short kBySign = -1;
constexpr LineStyle kModes[7][3] = {
    {{false, 0, 1, ' ', kBySign}},
    {{true, 0, 2, ' ', kBySign}},
    {{false, 0, 1, 0, kBySign}, {true, 0, 2, 0, kBySign}},
    {{false, 0, 3, 'N', 8}, {false, 1, 5, '1', 9}},
    {{true, 0, 4, 'N', 8}, {true, 1, 6, '1', 9}},
    {{false, 0, 3, 'N', 8}, {false, 1, 5, '1', 9}, {false, 2, 7, '2', 10}},
    {{true, 0, 4, 'N', 8}, {true, 1, 6, '1', 9}, {true, 2, 8, '2', 10}},
};

const LineStyle* StyleOf(short mode, short line) {
    if (mode < 1 || mode > 7 || line < 1 || line > VUVUserVentes::LinesOfMode(mode)) return nullptr;
    return &kModes[mode - 1][line - 1];
}

void PeriodBounds(const CPMonthPeriod& period, short yearsBack, uint16_t* bm, uint16_t* by, uint16_t* em,
                  uint16_t* ey) {
    period.GetBeginMonthYear(*bm, *by);
    period.GetEndMonthYear(*em, *ey);
    *by = uint16_t(*by - yearsBack);
    *ey = uint16_t(*ey - yearsBack);
}

} // namespace

// ---------------------------------------------------------------- columns

VUVUserVentesColumns::VUVUserVentesColumns(VUVUserVentes& module, CPTable& table)
    : VUVUserMonthsAverageColumns(table, module, false), mVentes(module) {}

bool VUVUserVentesColumns::AverageShown() {
    return mVentes.GetShowMoyenne();
}

// ---------------------------------------------------------------- table

VUVUserVentesTable::VUVUserVentesTable(VUVUserPreferences& group, VUVUserVentes& module)
    : VUVUserLinesTable(group, module, false), mVentes(module) {}

bool VUVUserVentesTable::TotauxConcernMe(uint32_t code) {
    return code == kVUVTotauxPreloaded || code == kVUVTotauxVentesChanged;
}

bool VUVUserVentesTable::CellToData(short row, short column, short yearsBack, uint16_t* month, uint16_t* year,
                                    short* id) {
    uint16_t bm = 1, by = 1904, em = 1, ey = 1904;
    PeriodBounds(mVentes.GetPeriod(), yearsBack, &bm, &by, &em, &ey);
    if (column < 1 || row < 1) return false;
    const int32_t index = int32_t(bm) + column - 2;
    *month = uint16_t(index % 12 + 1);
    *year = uint16_t(by + index / 12);
    const short records = mVentes.GetRowsSet().GetResourcesCount();
    *id = row <= records ? mVentes.GetRowsHeader().GetHeaderID(row) : short(0);
    return row <= records && (*year < ey || (*year == ey && *month <= em));
}

void VUVUserVentesTable::BeforeEvaluatingData() {
    const int32_t n = mVentes.GetPeriod().GetNbOfMonths();
    mMonths = short(n < 0 ? 0 : n);
}

void VUVUserVentesTable::BeforeEvaluatingData(short row) {
    const short mode = mVentes.GetDisplayMode();
    const short records = mVentes.GetRowsSet().GetResourcesCount();
    mId = row >= 1 && row <= records ? mVentes.GetRowsHeader().GetHeaderID(row) : short(0);
    for (Sums& s : mYears) {
        s.months.assign(size_t(mMonths), VentesTotalItem());
        s.amount = s.quantity = 0;
    }
    VUVUserTotaux* totaux = mGroup.GetUserTotaux();
    if (!totaux || mId == 0) return;
    const short years = mode == 6 || mode == 7 ? 3 : mode == 4 || mode == 5 ? 2 : 1;
    for (short back = 0; back < years; ++back) {
        uint16_t bm = 1, by = 1904, em = 1, ey = 1904;
        PeriodBounds(mVentes.GetPeriod(), back, &bm, &by, &em, &ey);
        Sums& s = mYears[back];
        mVentes.TotauxToArray(*totaux, mId, bm, by, em, ey, mItems, &s.amount, &s.quantity);
        // Each item to its own month, whatever the array's length or order.
        for (uint32_t i = 1, count = mItems.GetNumItems(); i <= count; ++i) {
            VentesTotalItem item;
            mItems.GetArrayItem(i, item);
            const int32_t at = (int32_t(item.year) - by) * 12 + int32_t(item.month) - bm;
            if (at >= 0 && at < mMonths) s.months[size_t(at)] = item;
        }
    }
}

double VUVUserVentesTable::EvaluateNumData(short, short column, short line, RGBColor*, unsigned char*, CPHJustif*) {
    const LineStyle* style = StyleOf(mVentes.GetDisplayMode(), line);
    if (!style || column < 1 || column > mMonths) return 0;
    const VentesTotalItem& item = mYears[style->yearsBack].months[size_t(column - 1)];
    if (style->quantity) return item.quantity;
    return mModule.LocalDeviseToDevise(0, item.amount, 0, 0);
}

bool VUVUserVentesTable::ShowsAverageRow() {
    return mVentes.GetShowMoyenne();
}

VUVLineLook VUVUserVentesTable::LineLook(short line) {
    const LineStyle* style = StyleOf(mVentes.GetDisplayMode(), line);
    if (!style) return {};
    const short colour = style->colour == kBySign ? 0 : style->colour;
    unsigned char symbol = style->symbol;
    if (!symbol) {
        // The legend's first letter.
        unsigned char name[256] = {0};
        CPString(kVUVVentesLinesStrings, style->name).GetString(name);
        symbol = name[0] ? name[1] : ' ';
    }
    return {kVUVVentesLinesStrings, style->name, colour, symbol, colour};
}

short VUVUserVentesTable::NumberColour(short line, double value) {
    const LineStyle* style = StyleOf(mVentes.GetDisplayMode(), line);
    if (!style) return -1;
    return style->colour == kBySign ? SignColour(value) : style->colour;
}

bool VUVUserVentesTable::BoldCell(short, short column) {
    return column == MonthColumns() + 1;
}

// The running sum has no total nor average.
short VUVUserVentesTable::MonthColumns() {
    return mVentes.GetColumnsHeader().GetNbOfDataHeaders();
}

bool VUVUserVentesTable::CellRequest(short row, short column, short line, VUVFacturesRequest* request) {
    const short mode = mVentes.GetDisplayMode();
    const short back = mode >= 4 && line >= 1 ? short(line - 1) : short(0);
    const short records = mVentes.GetRowsSet().GetResourcesCount();
    const short months = mVentes.GetColumnsHeader().GetNbOfDataHeaders();
    const short headers = mVentes.GetColumnsHeader().GetNbOfHeaders();
    if (row < 1 || row > records + 2 || column < 1 || column > headers) return false;
    // The total and cumul rows read their month through the first row: none without one.
    if (records == 0) return false;
    const bool monthColumn = column <= months;
    uint16_t bm = 1, by = 1904, em = 1, ey = 1904;
    PeriodBounds(mVentes.GetPeriod(), back, &bm, &by, &em, &ey);
    uint16_t month = 0, year = 0;
    short id = 0;
    if (monthColumn && !CellToData(row <= records ? row : short(1), column, back, &month, &year, &id)) return false;
    *request = VUVFacturesRequest{};
    request->etat = kInvoices;
    request->moisVente = true;
    if (row <= records) {
        mVentes.SetRequestID(*request, mVentes.GetRowsHeader().GetHeaderID(row));
        if (monthColumn) {
            request->fromYear = year;
            request->fromMonth = month;
        } else {
            // The total and the average stand for the period's months, not every date.
            request->fromYear = by;
            request->fromMonth = bm;
            request->toYear = ey;
            request->toMonth = em;
        }
        return true;
    }
    if (!monthColumn) return false;
    if (row == records + 1) {
        request->fromYear = year;
        request->fromMonth = month;
    } else {
        request->fromYear = by;
        request->fromMonth = bm;
        request->toYear = year;
        request->toMonth = month;
    }
    return true;
}

CPCellViewer* VUVUserVentesTable::OpenCell(short row, short column, short line, bool) {
    VUVFacturesRequest request;
    if (CellRequest(row, column, line, &request)) mVentes.ShowFactures(request);
    return nullptr;
}

// ---------------------------------------------------------------- module

VUVUserVentes::VUVUserVentes(VUVUserPreferences& group, short id, short slot, bool registered,
                             const VUVVentesPrefs& prefs)
    : VUVUserTableModule(group, kVUVVentesModuleKind, id, slot, registered), mPrefs(prefs), mTable(group, *this),
      mTopLeft(mTable), mColumns(*this, mTable) {
    SetPeriodFrom(mPrefs.period.begin, mPrefs.period.end);
    VUVModule::SetDeviseCode(mPrefs.devise);
}

VUVUserVentes::~VUVUserVentes() { ReleaseParts(); }

void VUVUserVentes::MakeRows() { mRows = std::make_unique<VUVUserVentesRows>(mTable, GetRowsSet()); }

void VUVUserVentes::ReleaseParts() {
    SetTableView(nullptr);
    ReleaseOwnViews();
    mRows.reset();
}

void VUVUserVentes::WriteSettings() {
    mPrefs.period.begin = GetPeriod().GetBeginDate();
    mPrefs.period.end = GetPeriod().GetEndDate();
    StorePrefs();
}

void VUVUserVentes::IUserVentes(CPWindow* window) {
    // Loaded once, the sales totals follow the invoices as they change.
    if (VUVUserTotaux* totaux = GetUserPrefs().GetUserTotaux(); totaux && !totaux->IsVentesLoaded())
        totaux->LoadVentes();
    IUserTableModule(window, kVUVVentesTitleIndex);
    MakeWindowTableView(mTable, kVUVVentesViewSettingsID, mTopLeft, mColumns, *mRows, kVUVVentesTableID, 0,
                        kVUVVentesTableResizing);
    SetDisplayMode(mPrefs.displayMode);
}

short VUVUserVentes::LinesOfMode(short mode) {
    return mode == 6 || mode == 7 ? 3 : mode >= 3 && mode <= 5 ? 2 : 1;
}

void VUVUserVentes::SetDisplayMode(short mode) {
    mPrefs.displayMode = mode;
    CellLinesChanged();
    DisplayModeChanged();
}

void VUVUserVentes::SetShowMoyenne(bool on) {
    mPrefs.showMoyenne = on;
    ColumnsChanged();
}

void VUVUserVentes::ShowFactures(const VUVFacturesRequest& request) {
    VUVShowUserFactures(GetUserPrefs(), request);
}

bool VUVUserVentes::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    const short mode = mPrefs.displayMode;
    auto state = [&](bool on, bool check) {
        *enabled = on;
        if (checked) *checked = check;
        return true;
    };
    switch (command) {
    case kVUVVentesAmountsCommand: return state(true, mode == 1 || mode == 4 || mode == 6);
    case kVUVVentesQuantitiesCommand: return state(true, mode == 2 || mode == 5 || mode == 7);
    case kVUVVentesBothCommand: return state(mode == 1 || mode == 2, mode == 3);
    case kVUVVentesOneYearCommand: return state(true, mode <= 3);
    case kVUVVentesTwoYearsCommand: return state(true, mode == 4 || mode == 5);
    case kVUVVentesThreeYearsCommand: return state(true, mode == 6 || mode == 7);
    case kVUVVentesAverageCommand: return state(true, GetShowMoyenne());
    default: break;
    }
    if (command == GetShowCommand()) return state(true, GetWindow() && GetWindow()->IsInFront());
    return VUVUserTableModule::GetCommandState(command, enabled, checked);
}

bool VUVUserVentes::DoCommand(uint32_t command) {
    const short mode = mPrefs.displayMode;
    // Amounts and quantities trade places over the same number of years.
    auto swapped = [mode](short fromBoth) -> short {
        switch (mode) {
        case 1: return 2;
        case 2: return 1;
        case 3: return fromBoth;
        case 4: return 5;
        case 5: return 4;
        case 6: return 7;
        case 7: return 6;
        default: return 1;
        }
    };
    switch (command) {
    case kVUVVentesAmountsCommand: SetDisplayMode(swapped(1)); return true;
    case kVUVVentesQuantitiesCommand: SetDisplayMode(swapped(2)); return true;
    case kVUVVentesBothCommand:
        if (mode == 1 || mode == 2) SetDisplayMode(3);
        return true;
    // A number of years keeps quantities when they are shown over another number.
    case kVUVVentesOneYearCommand: SetDisplayMode(mode == 5 || mode == 7 ? 2 : 1); return true;
    case kVUVVentesTwoYearsCommand: SetDisplayMode(mode == 2 || mode == 7 ? 5 : 4); return true;
    case kVUVVentesThreeYearsCommand: SetDisplayMode(mode == 2 || mode == 5 ? 7 : 6); return true;
    case kVUVVentesAverageCommand: SetShowMoyenne(!GetShowMoyenne()); return true;
    default: break;
    }
    return VUVUserTableModule::DoCommand(command);
}

// ---------------------------------------------------------------- the twins

namespace {

template <class Prefs> VUVVentesPrefs ReadPrefs(VUVUserPreferences& group) {
    Prefs prefs;
    group.GetPrefs(&prefs);
    return prefs;
}

template <class Prefs> void WritePrefs(VUVUserPreferences& group, const VUVVentesPrefs& values) {
    Prefs prefs;
    static_cast<VUVVentesPrefs&>(prefs) = values;
    group.SetPrefs(prefs);
}

} // namespace

VUVUserVentesParArticles::VUVUserVentesParArticles(VUVUserPreferences& group, bool registered)
    : VUVUserVentes(group, kVUVVentesParArticlesModuleID, kVUVUserVentesParArticlesModule, registered,
                    ReadPrefs<VUVUserVentesParArticlesPrefs>(group)),
      mArticles(group.GetArticles()) {
    MakeRows();
}

VUVUserVentesParArticles::~VUVUserVentesParArticles() {
    SaveSettingsIfRegistered();
    ReleaseParts();
}

void VUVUserVentesParArticles::StorePrefs() { WritePrefs<VUVUserVentesParArticlesPrefs>(GetUserPrefs(), mPrefs); }

void VUVUserVentesParArticles::TotauxToArray(VUVUserTotaux& totaux, short id, uint16_t fromMonth, uint16_t fromYear,
                                             uint16_t toMonth, uint16_t toYear, CPArray_T<VentesTotalItem>& items,
                                             double* amount, double* quantity) {
    totaux.VentesParArticlesTotauxToArray(id, fromMonth, fromYear, toMonth, toYear, items, amount, quantity);
}

VUVUserVentesParClients::VUVUserVentesParClients(VUVUserPreferences& group, bool registered)
    : VUVUserVentes(group, kVUVVentesParClientsModuleID, kVUVUserVentesParClientsModule, registered,
                    ReadPrefs<VUVUserVentesParClientsPrefs>(group)),
      mClients(std::make_unique<VUVUserClientsSet>(*group.GetTiers())) {
    MakeRows();
}

VUVUserVentesParClients::~VUVUserVentesParClients() {
    SaveSettingsIfRegistered();
    // The rows listen to the clients: they go first.
    ReleaseParts();
}

CPResourceSet& VUVUserVentesParClients::GetRowsSet() { return *mClients; }

void VUVUserVentesParClients::StorePrefs() { WritePrefs<VUVUserVentesParClientsPrefs>(GetUserPrefs(), mPrefs); }

void VUVUserVentesParClients::TotauxToArray(VUVUserTotaux& totaux, short id, uint16_t fromMonth, uint16_t fromYear,
                                            uint16_t toMonth, uint16_t toYear, CPArray_T<VentesTotalItem>& items,
                                            double* amount, double* quantity) {
    totaux.VentesParClientsTotauxToArray(id, fromMonth, fromYear, toMonth, toYear, items, amount, quantity);
}
