#include "groupreports/VUVUserTdB.h"

#include "business/VUVUserFactures.h"
#include "business/VUVUserTiersDetailFilters.h"
#include "business/VUVUserTiersSets.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserDetailFilters.h"
#include "mainwindow/VUVTableView.h"
#include "records/VUVCompteDisplaySets.h"
#include "ui/CPWindow.h"

namespace {

constexpr uint32_t kVUVTdBTableID = 2;
constexpr long kVUVTdBTableResizing = 2 | 16;
constexpr EtatFacture kDevis = 1, kFactures = 3;
constexpr MontantType kAllAmounts = 2;
constexpr short kNoColour = -1, kBySign = -2;

enum Row : short {
    kRecettes = 1, kDepenses, kAutres, kResultat, kCumul, kClients, kFournisseurs, kAssocies, kAutresTiers,
    kTousTiers, kEncoursClients, kEncoursFournisseurs, kEncours, kFacturesRow, kDevisRow, kConvertis,
    kOuvertes, kEchues,
};

// What a sub-line of a display mode shows: its name (list 350), symbol and colour.
struct LineStyle {
    short name;
    unsigned char symbol;
    short colour;
};
constexpr LineStyle kModes[4][3] = {
    {{1, ' ', kBySign}, {0, 0, kNoColour}, {0, 0, kNoColour}},
    {{1, 'M', kBySign}, {72, 'Q', kBySign}, {0, 0, kNoColour}},
    {{56, 'N', 8}, {58, '1', 9}, {0, 0, kNoColour}},
    {{56, 'N', 8}, {58, '1', 9}, {60, '2', 10}},
};

const LineStyle* StyleOf(short mode, short line) {
    if (mode < 1 || mode > 4 || line < 1 || line > VUVUserTdB::LinesOfMode(mode)) return nullptr;
    return &kModes[mode - 1][line - 1];
}

void PeriodBounds(const CPMonthPeriod& period, short yearsBack, uint16_t* bm, uint16_t* by, uint16_t* em,
                  uint16_t* ey) {
    period.GetBeginMonthYear(*bm, *by);
    period.GetEndMonthYear(*em, *ey);
    *by = uint16_t(*by - yearsBack);
    *ey = uint16_t(*ey - yearsBack);
}

double Ratio(double part, double whole) { return whole == 0.0 ? 0.0 : 100.0 * part / whole; }

} // namespace

// ---------------------------------------------------------------- headers

void VUVUserTdBRows::GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) {
    if (position >= 1 && position <= kVUVTdBRows) {
        CPString(kVUVTdBRowsStrings, position).GetString(text);
        if (style) *style = IsBoldRow(position) ? 1 : 0;
        return;
    }
    CPTableHeader::GetHeaderName(position, text, style, colour);
}

bool VUVUserTdBRows::HasSeparator(short position) {
    return position == kClients || position == kEncoursClients || position == kFacturesRow || position == kOuvertes;
}

bool VUVUserTdBRows::IsBoldRow(short row) {
    return row == kResultat || row == kCumul || row == kTousTiers || row == kEncours || row == kFacturesRow ||
           row == kEchues;
}

VUVUserTdBColumns::VUVUserTdBColumns(VUVUserTdB& module, CPTable& table)
    : VUVUserMonthsColumns(table, module, false), mTdB(module) {}

short VUVUserTdBColumns::GetNbOfHeaders() {
    return short(GetNbOfDataHeaders() + 1 + (mTdB.GetShowMoyenne() ? 1 : 0));
}

void VUVUserTdBColumns::GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) {
    const short months = GetNbOfDataHeaders();
    if (position == months + 1) {
        CPString(kCPTableStrings, kCPTableTotalIndex).GetString(text);
        if (style) *style = 1;
        return;
    }
    if (position == months + 2) {
        // The average, titled as the other month tables title theirs.
        CPString(short(375), short(71)).GetString(text);
        return;
    }
    VUVUserMonthsColumns::GetHeaderName(position, text, style, colour);
}

// ---------------------------------------------------------------- table

VUVUserTdBTable::VUVUserTdBTable(VUVUserPreferences& group, VUVUserTdB& module)
    : VUVUserLinesTable(group, module, false), mTdB(module) {}

bool VUVUserTdBTable::TotauxConcernMe(uint32_t code) {
    return code == kVUVTotauxPreloaded || code == kVUVTotauxCompteLoaded || code == kVUVTotauxTdBChanged;
}

bool VUVUserTdBTable::CellToData(short column, short yearsBack, uint16_t* month, uint16_t* year) {
    uint16_t bm = 1, by = 1904, em = 1, ey = 1904;
    PeriodBounds(mTdB.GetPeriod(), yearsBack, &bm, &by, &em, &ey);
    if (column < 1) return false;
    const int32_t index = int32_t(bm) + column - 2;
    *month = uint16_t(index % 12 + 1);
    *year = uint16_t(by + index / 12);
    return *year < ey || (*year == ey && *month <= em);
}

short VUVUserTdBTable::YearsOf(short line) const {
    const short mode = mTdB.GetDisplayMode();
    if (!StyleOf(mode, line)) return -1;
    return mode >= 3 ? short(line - 1) : short(0);
}

void VUVUserTdBTable::BeforeEvaluatingData() {
    const int32_t n = mTdB.GetPeriod().GetNbOfMonths();
    mMonths = short(n < 0 ? 0 : n);
    const short mode = mTdB.GetDisplayMode();
    for (short back = 0; back < 3; ++back) {
        mYears[back].clear();
        mSums[back] = TdBTotalItem();
    }
    VUVUserTotaux* totaux = mGroup.GetUserTotaux();
    if (!totaux) return;
    const short years = mode == 4 ? 3 : mode == 3 ? 2 : 1;
    for (short back = 0; back < years; ++back) {
        uint16_t bm = 1, by = 1904, em = 1, ey = 1904;
        PeriodBounds(mTdB.GetPeriod(), back, &bm, &by, &em, &ey);
        mYears[back].assign(size_t(mMonths), TdBTotalItem());
        totaux->TdBTotauxToArray(bm, by, em, ey, mItems, &mSums[back]);
        for (uint32_t i = 1, count = mItems.GetNumItems(); i <= count; ++i) {
            TdBTotalItem item;
            mItems.GetArrayItem(i, item);
            const int32_t at = (int32_t(item.year) - by) * 12 + int32_t(item.month) - bm;
            if (at >= 0 && at < mMonths) mYears[back][size_t(at)] = item;
        }
    }
}

double VUVUserTdBTable::RowValue(short row, const TdBTotalItem& item, bool counts) const {
    if (counts) {
        switch (row) {
        case kFacturesRow: return item.factures.count;
        case kDevisRow: return item.devis.count;
        case kConvertis:
            return item.devis.count == 0 ? 0.0 : double(100 * item.devisConvertis.count / item.devis.count);
        case kOuvertes: return item.facturesOuvertes.count;
        case kEchues: return item.facturesEchues.count;
        default: return 0;
        }
    }
    const MontantSet clients = item.clients, fournisseurs = item.fournisseurs;
    // Planned and committed only, each when shown: what is still to be settled.
    auto encours = [this](const MontantSet& set) {
        return (mModule.ShowPrevu() ? set.prevu : 0.0) + (mModule.ShowEngage() ? set.engage : 0.0);
    };
    switch (row) {
    case kRecettes: return Fold(item.recettes);
    case kDepenses: return Fold(item.depenses);
    case kAutres: return Fold(item.autres);
    case kResultat: {
        const MontantSet all = item.categories;
        return all.prevu + all.engage + all.pointe;
    }
    case kClients: return Fold(clients);
    case kFournisseurs: return Fold(fournisseurs);
    case kAssocies: return Fold(item.associes);
    case kAutresTiers: return Fold(item.autresTiers);
    case kTousTiers: return Fold(item.tiers);
    case kEncoursClients: return encours(clients);
    case kEncoursFournisseurs: return encours(fournisseurs);
    case kEncours: return encours(clients) + encours(fournisseurs);
    case kFacturesRow: return item.factures.amount;
    case kDevisRow: return item.devis.amount;
    case kConvertis: return Ratio(item.devisConvertis.amount, item.devis.amount);
    case kOuvertes: return item.facturesOuvertes.amount;
    case kEchues: return item.facturesEchues.amount;
    default: return 0;
    }
}

double VUVUserTdBTable::Value(short row, short column, short line) {
    const short years = YearsOf(line);
    if (years < 0 || row < 1 || row > kVUVTdBRows) return 0;
    const bool counts = mTdB.GetDisplayMode() == 2 && line == 2;
    const bool convert = !counts && row != kConvertis;
    auto shown = [&](double v) { return convert ? mModule.LocalDeviseToDevise(0, v, 0, 0) : v; };
    if (column >= 1 && column <= mMonths) {
        const std::vector<TdBTotalItem>& months = mYears[years];
        if (size_t(column) > months.size()) return 0;
        if (row == kCumul && !counts) {
            double sum = 0;
            for (short c = 1; c <= column; ++c) sum += RowValue(kResultat, months[size_t(c - 1)], false);
            return shown(sum);
        }
        return shown(RowValue(row, months[size_t(column - 1)], counts));
    }
    if (column == mMonths + 1) return row == kCumul ? 0.0 : shown(RowValue(row, mSums[years], counts));
    return 0;
}

double VUVUserTdBTable::EvaluateNumData(short row, short column, short line, RGBColor*, unsigned char*, CPHJustif*) {
    return Value(row, column, line);
}

bool VUVUserTdBTable::AdjustBufferSize(short* columns, bool* columnTotal, bool* columnCumul, short* dataColumns,
                                       short* rows, bool* rowTotal, bool* rowCumul, short* dataRows) {
    if (!VUVUserModuleTable::AdjustBufferSize(columns, columnTotal, columnCumul, dataColumns, rows, rowTotal, rowCumul,
                                              dataRows))
        return false;
    if (mTdB.GetShowMoyenne()) --*dataRows;
    return true;
}

void VUVUserTdBTable::UpdateBufferTotaux(short dataColumns, bool columnTotal, bool columnCumul, short dataRows,
                                         bool rowTotal, bool rowCumul) {
    VUVUserModuleTable::UpdateBufferTotaux(dataColumns, columnTotal, columnCumul, dataRows, rowTotal, rowCumul);
    const short total = short(dataRows + 1), average = short(dataRows + 2);
    const bool withAverage = mTdB.GetShowMoyenne();
    for (short row = 1; row <= dataColumns && row <= kVUVTdBRows; ++row) {
        for (short line = 1; line <= VUVTableBuffer::kLines; ++line) {
            const double sum = Value(row, total, line);
            mBuffer.SetItemValue({row, total}, line, sum);
            if (!withAverage) continue;
            // The monthly average; the conversion rate is a ratio of averages, which is
            // the ratio of the sums.
            const bool counts = mTdB.GetDisplayMode() == 2 && line == 2;
            const double mean = row == kConvertis ? sum : dataRows < 1 || (row == kCumul && !counts) ? 0.0
                                                                                                : sum / dataRows;
            mBuffer.SetItemValue({row, average}, line, mean);
        }
    }
}

VUVLineLook VUVUserTdBTable::LineLook(short line) {
    const LineStyle* style = StyleOf(mTdB.GetDisplayMode(), line);
    if (!style) return {};
    const short colour = style->colour == kBySign ? 0 : style->colour;
    return {kVUVTdBLinesStrings, style->name, colour, style->symbol, colour};
}

short VUVUserTdBTable::NumberColour(short line, double value) {
    const LineStyle* style = StyleOf(mTdB.GetDisplayMode(), line);
    if (!style) return -1;
    return style->colour == kBySign ? SignColour(value) : style->colour;
}

bool VUVUserTdBTable::BoldCell(short row, short column) {
    return VUVUserTdBRows::IsBoldRow(row) || column == mMonths + 1;
}

short VUVUserTdBTable::MonthColumns() {
    return mMonths;
}

bool VUVUserTdBTable::CellRequest(short row, short column, short line, bool flag, VUVFacturesRequest* request) {
    if (row < kFacturesRow || row > kEchues || !flag || column < 1 || column > mMonths) return false;
    const short mode = mTdB.GetDisplayMode();
    const short back = mode >= 3 && line >= 1 ? short(line - 1) : short(0);
    uint16_t month = 0, year = 0;
    if (!CellToData(column, back, &month, &year)) return false;
    *request = VUVFacturesRequest{};
    request->etat = row == kDevisRow ? kDevis : kFactures;
    request->devisConvertis = row == kConvertis;
    request->nonSoldees = row == kOuvertes;
    request->echues = row == kEchues;
    request->fromYear = year;
    request->fromMonth = month;
    return true;
}

CPCellViewer* VUVUserTdBTable::OpenCell(short row, short column, short line, bool flag) {
    if (mMonths == 0 && column < 1) return nullptr;
    const short mode = mTdB.GetDisplayMode();
    const short back = mode >= 3 && line >= 1 ? short(line - 1) : short(0);
    short mask = short((mModule.ShowPrevu() ? kVUVMaskPrevu : 0) | (mModule.ShowEngage() ? kVUVMaskEngage : 0) |
                       (mModule.ShowPointe() ? kVUVMaskPointe : 0));
    if (row == kEncoursClients || row == kEncoursFournisseurs) mask = short(mask & ~kVUVMaskPointe);
    // The result and its running sum count every status: so do their details.
    if (row == kResultat || row == kCumul) mask = kVUVMaskPrevu | kVUVMaskEngage | kVUVMaskPointe;
    const short headers = mTdB.GetColumnsHeader().GetNbOfHeaders();
    const bool monthColumn = column >= 1 && column <= mMonths;
    if (column < 1 || column > headers) return nullptr;
    uint16_t month = 0, year = 0;
    if (monthColumn && !CellToData(column, back, &month, &year)) return nullptr;
    uint16_t bm = 1, by = 1904, em = 1, ey = 1904;
    PeriodBounds(mTdB.GetPeriod(), back, &bm, &by, &em, &ey);
    VUVUserPreferences& group = mGroup;
    if (row >= kRecettes && row <= kResultat) {
        const TypeOfCategorie type = row == kRecettes ? 2 : row == kDepenses ? 1 : row == kAutres ? 3 : 0;
        if (monthColumn)
            return new VUVTdBCellFilter<VUVUserBilanCatsMonthDetailFilter>(group, true, mask, kAllAmounts, type,
                                                                           month, year, 0);
        return new VUVTdBCellFilter<VUVUserBilanCatsMonthsDetailFilter>(group, true, mask, kAllAmounts, bm, by, em,
                                                                        ey, type, 0);
    }
    if (row == kCumul) {
        if (!monthColumn) return nullptr;
        return new VUVTdBCellFilter<VUVUserBilanCatsMonthsDetailFilter>(group, true, mask, kAllAmounts, bm, by, month,
                                                                        year, 0, 0);
    }
    if (row >= kClients && row <= kEncoursFournisseurs) {
        static constexpr TypeOfTiers kKinds[] = {kTiersClient, kTiersFournisseur, kTiersAssocie, kTiersAutre, 0,
                                                 kTiersClient, kTiersFournisseur};
        const TypeOfTiers kind = kKinds[row - kClients];
        if (monthColumn)
            return new VUVTdBCellFilter<VUVUserTiersAllTiersMonthDetailFilter>(group, true, mask, kAllAmounts, 0, kind,
                                                                               month, year, kModuleTdB);
        return new VUVTdBCellFilter<VUVUserTiersAllTiersMonthsDetailFilter>(group, true, mask, kAllAmounts, 0, bm, by,
                                                                            em, ey, kind, kModuleTdB);
    }
    if (row == kEncours) {
        CPBeep();
        return nullptr;
    }
    VUVFacturesRequest request;
    if (CellRequest(row, column, line, flag, &request)) mTdB.ShowFactures(request);
    return nullptr;
}

// ---------------------------------------------------------------- module

VUVUserTdB::VUVUserTdB(VUVUserPreferences& group, bool registered)
    : VUVUserTableModule_T<VUVUserTdBPrefs>(group, kModuleTdB, kVUVTdBModuleID, kVUVUserTdBModule, registered),
      mTable(group, *this), mTopLeft(mTable), mColumns(*this, mTable), mRows(mTable) {}

VUVUserTdB::~VUVUserTdB() {
    SetTableView(nullptr);
    ReleaseOwnViews();
}

void VUVUserTdB::IUserTdB(CPWindow* window) {
    if (VUVUserTotaux* totaux = GetUserPrefs().GetUserTotaux()) totaux->LoadTdB();
    IUserTableModule(window, kVUVTdBTitleIndex);
    MakeWindowTableView(mTable, kVUVTdBModuleID, mTopLeft, mColumns, mRows, kVUVTdBTableID, 0, kVUVTdBTableResizing);
    SetDisplayMode(mPrefs.displayMode);
}

short VUVUserTdB::LinesOfMode(short mode) { return mode == 4 ? 3 : mode == 2 || mode == 3 ? 2 : 1; }

void VUVUserTdB::SetDisplayMode(short mode) {
    mPrefs.displayMode = mode;
    CellLinesChanged();
    DisplayModeChanged();
}

void VUVUserTdB::SetShowMoyenne(bool on) {
    mPrefs.showMoyenne = on;
    ColumnsChanged();
}

void VUVUserTdB::ShowFactures(const VUVFacturesRequest& request) {
    VUVShowUserFactures(GetUserPrefs(), request);
}

bool VUVUserTdB::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    const short mode = mPrefs.displayMode;
    auto state = [&](bool check) {
        *enabled = true;
        if (checked) *checked = check;
        return true;
    };
    switch (command) {
    case kVUVTdBMode1Command: return state(mode == 1);
    case kVUVTdBMode2Command: return state(mode == 2);
    case kVUVTdBMode3Command: return state(mode == 3);
    case kVUVTdBMode4Command: return state(mode == 4);
    case kVUVTdBAverageCommand: return state(GetShowMoyenne());
    case kVUVTdBShowCommand: return state(GetWindow() && GetWindow()->IsInFront());
    default: return VUVUserTableModule::GetCommandState(command, enabled, checked);
    }
}

bool VUVUserTdB::DoCommand(uint32_t command) {
    switch (command) {
    case kVUVTdBMode1Command: SetDisplayMode(1); return true;
    case kVUVTdBMode2Command: SetDisplayMode(2); return true;
    case kVUVTdBMode3Command: SetDisplayMode(3); return true;
    case kVUVTdBMode4Command: SetDisplayMode(4); return true;
    case kVUVTdBAverageCommand: SetShowMoyenne(!GetShowMoyenne()); return true;
    default: return VUVUserTableModule::DoCommand(command);
    }
}
