#include "accountmodules/VUVCompteBilan.h"

#include "account/VUVCompteDetailFilters.h"
#include "core/CPDates.h"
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
#include "ui/CPWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Texts: line names (350), window titles (360), the extra columns' titles (375), the
// prompts (353), the category upkeep (354), the formula error (351).
enum : short {
    kLineStrings = 350, kLineNet = 1, kLineDepenses = 4, kLineRecettes = 7, kLinePrevu = 22, kLineEngage = 25,
    kLinePointe = 28, kLineYearN = 56, kLineYearN1 = 58, kLineYearN2 = 60,
    kTitleStrings = 360, kTitleBilan = 5,
    kColumnStrings = 375, kColumnMoyenne = 71, kColumnObjectif = 72, kColumnEcart = 73,
    kPromptStrings = 353, kPromptPeriodBegin = 56, kPromptPeriodLength = 57, kPromptObjectif = 58,
    kCategorieStrings = 354, kCategorieRename = 1, kCategorieMerge = 2, kCategorieUsed = 3, kCategorieDelete = 4,
    kCategorieGroup = 5,
    kAlertStrings = 351, kFormulaError = 22,
};
// The group's colours of the lines.
enum : short {
    kColourText = 0, kColourDepenses = 1, kColourRecettes = 2, kColourPrevu = 3, kColourEngage = 4,
    kColourPointe = 5, kColourYearN = 8, kColourYearN1 = 9, kColourYearN2 = 10,
};
// Positions after the months: total, average, target, gap.
enum : short { kTotalColumn = 1, kMoyenneColumn = 2, kObjectifColumn = 3, kEcartColumn = 4 };
// The module's number (print format and help) and the show-view ids by kind.
constexpr short kVUVCompteBilanNumber = 1001;
constexpr long kShowViewIDs[4] = {2000, 2001, 2002, 2004};
constexpr uint32_t kModuleTypes[4] = {CPFourCC("eBil"), CPFourCC("eBiD"), CPFourCC("eBiR"), CPFourCC("eBiE")};
// The account's show commands of the four kinds.
constexpr uint32_t kShowCommands[4] = {1104, 1116, 1117, 1118};
// The table's display settings, kept in the account under the module number.
constexpr uint32_t kDisplayInfosType = CPFourCC("TDIS");
constexpr long kFollowSize = 16 | 32;
// The balance's own menu, put in front of the bar's third menu as the register's is.
enum : short { kBilanMenu = 135, kBilanMenusBefore = 3 };
// Detail filters of both signs.
constexpr MontantType kMontantBoth = 2;

std::string Chars(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

void SetPascal(unsigned char* out, const std::string& text) {
    out[0] = uint8_t(std::min<size_t>(text.size(), 255));
    std::memcpy(out + 1, text.data(), out[0]);
}

// A list text with "^1" replaced.
void Param(short list, short index, const unsigned char* value, unsigned char* out) {
    std::string text = Chars(CPString(list, index));
    if (const size_t at = text.find("^1"); at != std::string::npos) text.replace(at, 2, value ? Chars(value) : "");
    SetPascal(out, text);
}

void SetColour(short index, RGBColor* colour) {
    if (!colour) return;
    if (VUVUserPreferences* group = VUVGetUserPreferences()) group->GetColor(index, *colour, nullptr);
}

// Month c (from 1) of a period beginning in (m0, y0).
void MonthOfColumn(short column, uint16_t m0, uint16_t y0, uint16_t* month, uint16_t* year) {
    const int32_t n = int32_t(m0) - 1 + column - 1;
    *month = uint16_t(n % 12 + 1);
    *year = uint16_t(y0 + n / 12);
}

// The detail filters behind the cells: windows own them through the table view.
template <class F> class CellFilter : public F, public CPCellViewer {
public:
    using F::F;
};

MontantSet ByStatus(const ExtMontantSet& s) { return MontantSet(s.Prevu(), s.Engage(), s.Pointe()); }

} // namespace

short VUVBilanLinesOf(short mode) {
    switch (mode) {
    case kVUVBilanSides:
    case kVUVBilanTwoYears: return 2;
    case kVUVBilanStatuses:
    case kVUVBilanThreeYears: return 3;
    default: return 1;
    }
}

short VUVBilanLineNameIndex(short mode, short line) {
    switch (mode) {
    case kVUVBilanSides: return line == 1 ? kLineDepenses : kLineRecettes;
    case kVUVBilanStatuses: return line == 1 ? kLinePrevu : line == 2 ? kLineEngage : kLinePointe;
    case kVUVBilanTwoYears: return line == 1 ? kLineYearN : kLineYearN1;
    case kVUVBilanThreeYears: return line == 1 ? kLineYearN : line == 2 ? kLineYearN1 : kLineYearN2;
    default: return kLineNet;
    }
}

short VUVBilanLineColour(short mode, short line) {
    switch (mode) {
    case kVUVBilanSides: return line == 1 ? kColourDepenses : kColourRecettes;
    case kVUVBilanStatuses: return line == 1 ? kColourPrevu : line == 2 ? kColourEngage : kColourPointe;
    case kVUVBilanTwoYears: return line == 1 ? kColourYearN : kColourYearN1;
    case kVUVBilanThreeYears: return line == 1 ? kColourYearN : line == 2 ? kColourYearN1 : kColourYearN2;
    default: return kColourText;
    }
}

unsigned char VUVBilanLineSymbol(short mode, short line) {
    switch (mode) {
    case kVUVBilanNet: return ' ';
    case kVUVBilanStatuses: return line == 1 ? '?' : line == 2 ? 0xA5 : 0xC3; // bullet, check mark (Mac Roman)
    case kVUVBilanTwoYears:
    case kVUVBilanThreeYears: return line == 1 ? 'N' : line == 2 ? '1' : '2';
    default: return 0;
    }
}

short VUVBilanCellColour(short mode, short line, double value) {
    switch (mode) {
    case kVUVBilanSides:
        return line == 1 || line == 2 ? short(line == 1 ? kColourDepenses : kColourRecettes) : short(-1);
    case kVUVBilanStatuses: return line >= 1 && line <= 3 ? short(kColourPrevu + line - 1) : short(-1);
    case kVUVBilanTwoYears: return line == 1 || line == 2 ? short(kColourYearN + line - 1) : short(-1);
    case kVUVBilanThreeYears: return line >= 1 && line <= 3 ? short(kColourYearN + line - 1) : short(-1);
    default: return value < 0 ? kColourDepenses : kColourRecettes;
    }
}

// ---------------------------------------------------------------- headers

VUVCompteBilanRows::VUVCompteBilanRows(VUVCompteBilan& module, CPResourceSet_T<Categorie>& set, CPTable& table)
    : CPResourceTableHeader(table, set, true), mModule(module) {}

VUVCompteBilanColumns::VUVCompteBilanColumns(VUVCompteBilan& module, CPTable& table)
    : CPTableHeader(table, false), mModule(module) {}

short VUVCompteBilanColumns::GetNbOfDataHeaders() {
    const int32_t months = std::max<int32_t>(mModule.GetPeriod().GetNbOfMonths(), 0);
    return short(months + 1 + (mModule.GetShowObjectifs() ? 3 : 0));
}

void VUVCompteBilanColumns::GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor*) {
    const short months = short(mModule.GetPeriod().GetNbOfMonths());
    if (style) *style = 0;
    if (position >= 1 && position <= months) {
        uint16_t m0 = 0, y0 = 0, month = 0, year = 0;
        mModule.GetPeriod().GetBeginMonthYear(m0, y0);
        MonthOfColumn(position, m0, y0, &month, &year);
        unsigned char name[256] = {0}, shortYear[16] = {0};
        CPGetMonthName(int16_t(month), name);
        CPGetShortYear(int16_t(year), shortYear);
        SetPascal(text, Chars(name) + " " + Chars(shortYear));
        return;
    }
    const short k = short(position - months);
    switch (k) {
    case kTotalColumn: SetPascal(text, Chars(CPString(kCPTableStrings, kCPTableTotalIndex))); break;
    case kMoyenneColumn: SetPascal(text, Chars(CPString(kColumnStrings, kColumnMoyenne))); break;
    case kObjectifColumn: SetPascal(text, Chars(CPString(kColumnStrings, kColumnObjectif))); break;
    case kEcartColumn: SetPascal(text, Chars(CPString(kColumnStrings, kColumnEcart))); break;
    default: text[0] = 0; return;
    }
    if (style && (k == kTotalColumn || k == kEcartColumn)) *style = 1;
}

// ---------------------------------------------------------------- table

VUVCompteBilanTable::VUVCompteBilanTable(VUVCompte& compte, VUVCompteBilan& module)
    : CPTable(nullptr), mCompte(compte), mModule(module), mColumns(module, *this),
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

void VUVCompteBilanTable::GetNumContext(short* decimals, bool* thousands) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (decimals) *decimals = group ? group->GetResultsDecimals() : 2;
    if (thousands) *thousands = group ? group->GetThousands() : false;
}

double VUVCompteBilanTable::GetNumData(short category, short column, short line, RGBColor* colour,
                                       unsigned char* style, CPHJustif* justif) {
    const double value = CPTable::GetNumData(category, column, line, colour, style, justif);
    const short months = short(mModule.GetPeriod().GetNbOfMonths());
    if (style) *style = (column == months + kTotalColumn || column == months + kEcartColumn) ? 1 : 0;
    return SetupCellStyle(line, value, colour);
}

double VUVCompteBilanTable::GetNumTotal(short column, short line, RGBColor* colour, unsigned char* style,
                                        CPHJustif* justif) {
    const double value = CPTable::GetNumTotal(column, line, colour, style, justif);
    if (style) *style = 1;
    return SetupCellStyle(line, value, colour);
}

double VUVCompteBilanTable::GetNumCumul(short column, short line, RGBColor* colour, unsigned char* style,
                                        CPHJustif* justif) {
    // A running total means something only over the months.
    const short months = short(mModule.GetPeriod().GetNbOfMonths());
    const double value = column <= months ? CPTable::GetNumCumul(column, line, colour, style, justif) : 0;
    if (style) *style = 1;
    return SetupCellStyle(line, value, colour);
}

unsigned char* VUVCompteBilanTable::GetLineName(short line, unsigned char* text, RGBColor* colour) {
    const short mode = mModule.GetDisplayMode();
    SetPascal(text, Chars(CPString(kLineStrings, VUVBilanLineNameIndex(mode, line))));
    SetColour(VUVBilanLineColour(mode, line), colour);
    return text;
}

unsigned char VUVCompteBilanTable::GetLineSymbol(short line, RGBColor* colour) {
    const short mode = mModule.GetDisplayMode();
    const unsigned char symbol = VUVBilanLineSymbol(mode, line);
    if (symbol == 0) return CPTable::GetLineSymbol(line, colour);
    SetColour(VUVBilanLineColour(mode, line), colour);
    return symbol;
}

void VUVCompteBilanTable::LoadYear(short categorie, short yearsBack, CPArray_T<CatTotalItem>& months,
                                   ExtMontantSet& total) {
    uint16_t m0 = 0, y0 = 0, m1 = 0, y1 = 0;
    mModule.GetPeriod().GetBeginMonthYear(m0, y0);
    mModule.GetPeriod().GetEndMonthYear(m1, y1);
    months.Clear();
    total.Clear();
    if (VUVCompteTotaux* totaux = mCompte.GetTotaux())
        totaux->CategoriesTotauxToArray(categorie, m0, uint16_t(y0 - yearsBack), m1, uint16_t(y1 - yearsBack),
                                        months, &total);
}

void VUVCompteBilanTable::BeforeEvaluatingData(short category) {
    const short count = GetRows().CPResourceTableHeader::GetNbOfDataHeaders();
    mCategorie = category >= 1 && category <= count ? GetRows().GetHeaderID(category) : 0;
    LoadYear(mCategorie, 0, mMonths[0], mTotals[0]);
    if (mModule.GetDisplayMode() > kVUVBilanStatuses) {
        LoadYear(mCategorie, 1, mMonths[1], mTotals[1]);
        LoadYear(mCategorie, 2, mMonths[2], mTotals[2]);
    }
    VUVUserPreferences* group = VUVGetUserPreferences();
    mCompteDevise = group ? group->GetCompteDeviseCode(mCompte) : mCompte.GetCompteDevise();
    mObjectif = 0;
    if (mCategorie != 0) {
        Categorie record;
        mModule.GetCategories().GetResource(mCategorie, &record);
        mObjectif = record.objectif;
    }
}

const ExtMontantSet& VUVCompteBilanTable::YearTotal(short line) const {
    return mTotals[std::clamp<short>(short(line - 1), 0, 2)];
}

const CPArray_T<CatTotalItem>& VUVCompteBilanTable::YearMonths(short line) const {
    return mMonths[std::clamp<short>(short(line - 1), 0, 2)];
}

MontantSet VUVCompteBilanTable::SetupLineValue(short mode, short line, const ExtMontantSet& source) {
    switch (mode) {
    case kVUVBilanNet:
    case kVUVBilanTwoYears:
    case kVUVBilanThreeYears: return ByStatus(source);
    case kVUVBilanSides:
        if (line == 1) return source.depense;
        if (line == 2) return source.recette;
        return MontantSet();
    case kVUVBilanStatuses:
        if (line == 1) return MontantSet(source.Prevu(), 0, 0);
        if (line == 2) return MontantSet(0, source.Engage(), 0);
        if (line == 3) return MontantSet(0, 0, source.Pointe());
        return MontantSet();
    default: return MontantSet();
    }
}

double VUVCompteBilanTable::EvaluateNumData(short, short column, short line, RGBColor*, unsigned char*,
                                            CPHJustif*) {
    const short mode = mModule.GetDisplayMode();
    const bool byYear = mode == kVUVBilanTwoYears || mode == kVUVBilanThreeYears;
    const short months = short(std::max<int32_t>(mModule.GetPeriod().GetNbOfMonths(), 0));
    // Lines beyond the mode's show nothing.
    if (line > VUVBilanLinesOf(mode)) return 0;
    auto lineOf = [&](const ExtMontantSet& source) {
        return byYear ? ByStatus(source) : SetupLineValue(mode, line, source);
    };
    MontantSet amounts;
    if (column <= months) {
        const CPArray_T<CatTotalItem>& items = byYear ? YearMonths(line) : mMonths[0];
        CatTotalItem item;
        if (uint32_t(column) <= items.GetNumItems()) {
            items.GetArrayItem(uint32_t(column), item);
            amounts = lineOf(item.montant);
        }
    } else {
        const MontantSet total = lineOf(byYear ? YearTotal(line) : mTotals[0]);
        const MontantSet average = months >= 1 ? total / MontantSet(months, months, months) : MontantSet();
        ExtMontantSet target;
        target.Add(kOpPointe, mObjectif, mObjectif > 0);
        switch (column - months) {
        case kTotalColumn: amounts = total; break;
        case kMoyenneColumn: amounts = average; break;
        case kObjectifColumn: amounts = SetupLineValue(byYear ? short(kVUVBilanNet) : mode, line, target); break;
        case kEcartColumn: amounts = average - SetupLineValue(byYear ? short(kVUVBilanNet) : mode, line, target); break;
        default: return 0;
        }
    }
    double value = (mModule.ShowPrevu() ? double(amounts.prevu) : 0) +
                   (mModule.ShowEngage() ? double(amounts.engage) : 0) +
                   (mModule.ShowPointe() ? double(amounts.pointe) : 0);
    VUVUserPreferences* group = VUVGetUserPreferences();
    value = CPArrondi(value, uint16_t(group ? group->GetResultsDecimals() : 2));
    return mModule.LocalDeviseToDevise(mCompteDevise, value, 0, 0);
}

double VUVCompteBilanTable::SetupCellStyle(short line, double value, RGBColor* colour) {
    const short tint = VUVBilanCellColour(mModule.GetDisplayMode(), line, value);
    if (tint >= 0) SetColour(tint, colour);
    return value;
}

bool VUVCompteBilanTable::CellToData(short category, short column, short yearShift, uint16_t* month,
                                     uint16_t* year, short* categorie) {
    uint16_t m0 = 0, y0 = 0, m1 = 0, y1 = 0;
    mModule.GetPeriod().GetBeginMonthYear(m0, y0);
    mModule.GetPeriod().GetEndMonthYear(m1, y1);
    y0 = uint16_t(y0 + yearShift);
    y1 = uint16_t(y1 + yearShift);
    MonthOfColumn(column, m0, y0, month, year);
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
    const short mode = mModule.GetDisplayMode();
    const bool byYear = mode == kVUVBilanTwoYears || mode == kVUVBilanThreeYears;
    const short months = short(mModule.GetPeriod().GetNbOfMonths());
    const short categories = GetRows().CPResourceTableHeader::GetNbOfDataHeaders();
    const short yearShift = short(line >= 1 && byYear ? 1 - line : 0);

    short mask = 0;
    if (mModule.ShowPrevu() && !(mode == kVUVBilanStatuses && line >= 1 && line != 1)) mask |= 1;
    if (mModule.ShowEngage() && !(mode == kVUVBilanStatuses && line >= 1 && line != 2)) mask |= 2;
    if (mModule.ShowPointe() && !(mode == kVUVBilanStatuses && line >= 1 && line != 3)) mask |= 4;
    const MontantType type = mode == kVUVBilanSides && line == 1   ? MontantType(kMontantDebit)
                             : mode == kVUVBilanSides && line == 2 ? MontantType(kMontantCredit)
                                                                   : MontantType(kMontantBoth);
    uint16_t m0 = 0, y0 = 0, m1 = 0, y1 = 0;
    mModule.GetPeriod().GetBeginMonthYear(m0, y0);
    mModule.GetPeriod().GetEndMonthYear(m1, y1);
    y0 = uint16_t(y0 + yearShift);
    y1 = uint16_t(y1 + yearShift);
    const TypeOfCategorie kind = TypeOfCategorie(mModule.GetKind());
    const bool total = category == categories + 1, cumul = category == categories + 2;

    if (category >= 1 && category <= categories) {
        const short id = GetRows().GetHeaderID(category);
        if (column >= 1 && column <= months) {
            uint16_t month = 0, year = 0;
            short categorie = 0;
            if (!CellToData(category, column, yearShift, &month, &year, &categorie)) return nullptr;
            return new CellFilter<VUVCompteBilanCatMonthDetailFilter>(mCompte, true, mask, type, id, month, year, 0);
        }
        if (column == months + kTotalColumn || column == months + kMoyenneColumn)
            return new CellFilter<VUVCompteBilanCatMonthsDetailFilter>(mCompte, true, mask, type, m0, y0, m1, y1, id,
                                                                       0);
        if (column == months + kObjectifColumn && flag) {
            Categorie record;
            mModule.GetCategories().GetResource(id, &record);
            unsigned char name[256] = {0}, value[256] = {0}, prompt[256] = {0};
            mModule.GetCategories().GetResourceName(id, name);
            short decimals = 2;
            bool thousands = false;
            GetNumContext(&decimals, &thousands);
            MacNumToStr(record.objectif, value, decimals, thousands);
            Param(kPromptStrings, kPromptObjectif, name, prompt);
            if (!CPAskDialog(prompt, value)) return nullptr;
            double result = 0;
            int16_t error = 0, position = 0, length = 0;
            if (!CPEvaluateFormule(value, nullptr, result, error, position, length)) {
                CPErrorDialog(error, kAlertStrings, kFormulaError);
                return nullptr;
            }
            record.objectif = result;
            mModule.GetCategories().SetResource(id, record);
            CellsChanged();
        }
        return nullptr;
    }
    if (!total && !cumul) return nullptr;
    if (column >= 1 && column <= months) {
        uint16_t month = 0, year = 0;
        MonthOfColumn(column, m0, y0, &month, &year);
        if (total)
            return new CellFilter<VUVCompteBilanCatsMonthDetailFilter>(mCompte, true, mask, type, kind, month, year,
                                                                       0);
        return new CellFilter<VUVCompteBilanCatsMonthsDetailFilter>(mCompte, true, mask, type, m0, y0, month, year,
                                                                    kind, 0);
    }
    if (total && (column == months + kTotalColumn || column == months + kMoyenneColumn))
        return new CellFilter<VUVCompteBilanCatsMonthsDetailFilter>(mCompte, true, mask, type, m0, y0, m1, y1, kind,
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

// The account's settings of the balances; a mode or a period that no balance could
// have written gives the default.
VUVCompteBilanPrefs ReadPrefs(VUVCompte& compte, TypeOfBilan kind) {
    VUVCompteBilanPrefs prefs;
    compte.GetPrefs(kind, prefs);
    const VUVCompteBilanPrefs defaults;
    if (prefs.displayMode < kVUVBilanNet || prefs.displayMode > kVUVBilanThreeYears)
        prefs.displayMode = defaults.displayMode;
    const CPMonthPeriod period(prefs.period.begin, prefs.period.end);
    if (prefs.period.end < prefs.period.begin || period.GetNbOfMonths() < 1 ||
        period.GetNbOfMonths() > kVUVBilanMaxMonths)
        prefs.period = defaults.period;
    return prefs;
}

} // namespace

VUVCompteBilan::VUVCompteBilan(VUVCompte& compte, TypeOfBilan kind, CPResourceSet_T<Categorie>& categories,
                               bool registered)
    : VUVCompteModule(compte, kVUVCompteBilanNumber), mRegistered(registered), mKind(kind),
      mCategories(categories), mPrefs(ReadPrefs(compte, kind)), mTable(compte, *this) {
    mPeriod.SetBeginDate(mPrefs.period.begin);
    mPeriod.SetEndDate(mPrefs.period.end);
    if (mRegistered && kind <= 3) compte.SetModuleWindow(VUVCompteModuleWindow(kVUVBilan0 + kind), this);
}

VUVCompteBilan::~VUVCompteBilan() {
    VUVRemoveWindowMenus(&mEditMenu, &mBilanMenu);
    // The view reads the table: it goes first.
    if (mOwnView) {
        mOwnView->DetachFromParent();
        mOwnView.reset();
    }
    if (mRegistered) {
        mPrefs.period.begin = mPeriod.GetBeginDate();
        mPrefs.period.end = mPeriod.GetEndDate();
        GetCompte().SetPrefs(mKind, mPrefs);
        if (mKind <= 3 && GetCompte().GetCompteBilan(mKind) == this)
            GetCompte().SetModuleWindow(VUVCompteModuleWindow(kVUVBilan0 + mKind), nullptr);
    }
}

void VUVCompteBilan::ICompteBilan(CPWindow* window) {
    ICompteModule();
    const bool own = window == nullptr;
    IModule(window);
    CPWindow* w = GetWindow();
    if (w && own) {
        unsigned char name[256] = {0}, title[256] = {0};
        GetCompte().GetName(name);
        Param(kTitleStrings, short(kTitleBilan + std::min<int>(mKind, 3)), name, title);
        w->SetName(title);
        if (auto* vw = dynamic_cast<VUVWindow*>(w)) vw->SetShowViewID(kShowViewIDs[std::min<int>(mKind, 3)]);
        Rect frame{};
        w->GetContainerFrame(&frame);
        if (CPResourceStorage* storage = GetCompte().GetResourceStorage())
            mDisplayInfos = std::make_unique<VUVTableView::DisplayInfosSet>(*storage, kDisplayInfosType);
        if (mDisplayInfos && GetCompte().GetWindowPos() && GetCompte().GetPageSetup()) {
            mOwnView = std::make_unique<VUVTableView>(
                *this, mTable, *mDisplayInfos, kVUVCompteBilanNumber, *GetCompte().GetWindowPos(),
                *GetCompte().GetPageSetup(), mTable.GetTopLeft(), mTable.GetColumns(), mTable.GetRows(), w, nullptr,
                1, 0, 0, frame.right - frame.left, frame.bottom - frame.top, kFollowSize);
            mOwnView->ITableView();
            SetTableView(mOwnView.get());
        }
    }
    CheckCategories();
    SetDisplayMode(mPrefs.displayMode);
    if (w && own) w->Show();
}

void VUVCompteBilan::CheckCategories() {
    VUVCompteTotaux* totaux = GetCompte().GetTotaux();
    if (!totaux) return;
    PlatformDateTime now;
    PlatformSecondsToDate(CPGetDate(), now);
    // The 24 months before the current one.
    CPMonthPeriod span(uint16_t(now.month), uint16_t(now.year - 2), uint16_t(now.month), uint16_t(now.year));
    span.SetNbOfMonths(24);
    uint16_t m0 = 0, y0 = 0, m1 = 0, y1 = 0;
    span.GetBeginMonthYear(m0, y0);
    span.GetEndMonthYear(m1, y1);
    const short count = mTable.GetRows().CPResourceTableHeader::GetNbOfDataHeaders();
    std::vector<short> undefined;
    for (short n = 1; n <= count; ++n) {
        const short id = mTable.GetRows().GetHeaderID(n);
        Categorie record;
        mCategories.GetResource(id, &record);
        if (record.type == 0) undefined.push_back(id);
    }
    for (short id : undefined) {
        CPArray_T<CatTotalItem> items;
        ExtMontantSet total;
        totaux->CategoriesTotauxToArray(id, m0, y0, m1, y1, items, &total);
        Categorie record;
        mCategories.GetResource(id, &record);
        record.type = double(total) > 0 ? 2 : 1;
        mCategories.SetResource(id, record);
    }
}

void VUVCompteBilan::SetTableView(CPTableView* view) {
    if (mTableView == view) return;
    mTableView = view;
    if (mTableView) mTableView->AddListener(this, true);
}

void VUVCompteBilan::SetShowStatus(bool prevu, bool engage, bool pointe) {
    mPrefs.showPrevu = prevu;
    mPrefs.showEngage = engage;
    mPrefs.showPointe = pointe;
    VUVCompteModule::SetShowStatus(prevu, engage, pointe);
}

void VUVCompteBilan::SetDeviseCode(uint32_t code) {
    mPrefs.devise = code;
    VUVCompteModule::SetDeviseCode(code);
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
    if (months < 1 || months > kVUVBilanMaxMonths) return false;
    mPeriod.SetNbOfMonths(months);
    PeriodMoved(false);
    return true;
}

void VUVCompteBilan::GoToNextPeriod() {
    VUVMoveToNextPeriod(mPeriod);
    if (mPeriod.GetNbOfMonths() > kVUVBilanMaxMonths) mPeriod.SetNbOfMonths(kVUVBilanMaxMonths);
    PeriodMoved(true);
}

void VUVCompteBilan::GoToPrevPeriod() {
    VUVMoveToPreviousPeriod(mPeriod);
    PeriodMoved(true);
}

void VUVCompteBilan::DoCmdSort() {
    mCategories.SortResources();
}

bool VUVCompteBilan::GetSelectedCategorie(short* id) {
    if (!mTableView || !mTableView->GetSelection()) return false;
    CPTableSelection& selection = *mTableView->GetSelection();
    const short count = mTable.GetRows().CPResourceTableHeader::GetNbOfDataHeaders();
    // The categories are the first header, shown along the main header's side.
    const CPTableSelectionKind wanted =
        mTableView->GetMainHeaderKind() == kCPRowHeader ? kCPRowsSelection : kCPColumnsSelection;
    if (selection.GetSelectionKind() != wanted && selection.GetSelectionKind() != kCPCellsSelection) return false;
    CPTableSelectionItem item;
    if (!selection.GetNthItem(1, item)) return false;
    const short position = item.GetRange(CPTableHeaderKind(mTableView->GetMainHeaderKind()));
    if (position < 1 || position > count) return false;
    *id = mTable.GetRows().GetHeaderID(position);
    return true;
}

void VUVCompteBilan::DoCmdGroup() {
    if (!mTableView || !mTableView->GetSelection()) return;
    CPTableSelection& selection = *mTableView->GetSelection();
    const CPTableHeaderKind side = CPTableHeaderKind(mTableView->GetMainHeaderKind());
    const short count = mTable.GetRows().CPResourceTableHeader::GetNbOfDataHeaders();
    std::vector<short> ids;
    for (short n = 1; n <= selection.GetNbOfItems(); ++n) {
        CPTableSelectionItem item;
        if (!selection.GetNthItem(n, item)) continue;
        const short position = item.GetRange(side);
        if (position >= 1 && position <= count) ids.push_back(mTable.GetRows().GetHeaderID(position));
    }
    if (ids.empty()) return;
    short target = ids.front();
    PlatformPoint where{};
    if (!CPAsk().ChooseRecord(CPString(kCategorieStrings, kCategorieGroup), *GetCompte().GetCategories(), target,
                              false, false, where) ||
        target == 0)
        return;
    for (short id : ids) {
        if (id == target) continue;
        GetCompte().ChangeCategorie(id, target);
        GetCompte().GetCategories()->RemoveResource(id);
    }
}

bool VUVCompteBilan::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    short id = 0;
    auto set = [&](bool on, bool check, bool setCheck) {
        if (enabled) *enabled = on;
        if (checked && setCheck) *checked = check;
        return true;
    };
    switch (command) {
    case kVUVCmdDeleteCategorie:
    case kVUVCmdEditCategorie:
    case kVUVCmdRenameCategorie:
    case kVUVCmdGroupCategories: return set(GetSelectedCategorie(&id), false, false);
    case kVUVCmdCategories:
    case kVUVCmdSortCategories:
    case kVUVCmdPeriodBegin:
    case kVUVCmdPeriodLength:
    case kVUVCmdPrevPeriod:
    case kVUVCmdNextPeriod:
    case kVUVCmdMenuDevise: return set(true, false, false);
    case kVUVCmdShowObjectifs: return set(true, GetShowObjectifs(), true);
    default: break;
    }
    if (command >= kVUVCmdDisplayMode1 && command < kVUVCmdDisplayMode1 + 5)
        return set(true, GetDisplayMode() == short(command - kVUVCmdDisplayMode1 + 1), true);
    static constexpr int32_t kLengths[5] = {3, 6, 9, 12, 24};
    if (command >= kVUVCmdPeriod3 && command < kVUVCmdPeriod3 + 5)
        return set(true, mPeriod.GetNbOfMonths() == kLengths[command - kVUVCmdPeriod3], true);
    for (TypeOfBilan kind = 0; kind < 4; ++kind) {
        if (command != kShowCommands[kind]) continue;
        // Enabled in the balance of that kind, checked while its window is in front;
        // the account and the group have the last word.
        const bool on = kind == mKind;
        if (enabled) *enabled = on;
        if (checked) *checked = on && GetWindow() && GetWindow()->IsInFront();
        return VUVCompteModule::GetCommandState(command, enabled, checked);
    }
    if (mTableView && mTableView->GetCommandState(command, enabled, checked)) return true;
    return VUVCompteModule::GetCommandState(command, enabled, checked);
}

bool VUVCompteBilan::DoCommand(uint32_t command) {
    short id = 0;
    switch (command) {
    case kVUVCmdDeleteCategorie:
        if (GetSelectedCategorie(&id)) {
            unsigned char text[256] = {0}, name[256] = {0};
            if (GetCompte().CategorieIsUsed(id, text)) {
                CPAsk().Alert(CPListMessage(kCategorieStrings, kCategorieUsed, text));
            } else {
                mCategories.GetResourceName(id, name);
                if (CPAsk().Confirm(CPListMessage(kCategorieStrings, kCategorieDelete, name)))
                    mCategories.RemoveResource(id);
            }
        }
        return true;
    case kVUVCmdEditCategorie:
        if (GetSelectedCategorie(&id)) {
            unsigned char name[256] = {0};
            mCategories.GetResourceName(id, name);
            mCategories.ModifyResource(id, name, nullptr);
        }
        return true;
    case kVUVCmdRenameCategorie:
        if (GetSelectedCategorie(&id)) {
            unsigned char name[256] = {0};
            mCategories.GetResourceName(id, name);
            if (CPAskDialog(kCategorieStrings, kCategorieRename, name) && name[0] > 0) {
                Categorie other;
                short existing = 0;
                const bool taken = GetCompte().GetCategories()->ReadResource(name, &existing, &other, sizeof other) &&
                                   existing != id;
                if (!taken || CPAsk().Confirm(CPListMessage(kCategorieStrings, kCategorieMerge)))
                    GetCompte().RenameCategorie(id, name);
            }
        }
        return true;
    case kVUVCmdGroupCategories: DoCmdGroup(); return true;
    case kVUVCmdCategories:
        GetCompte().SetDefaultPrefsPane(4);
        GetCompte().EditParametres();
        return true;
    case kVUVCmdSortCategories: DoCmdSort(); return true;
    case kVUVCmdPeriodBegin: {
        unsigned char text[256] = {0};
        MacDateToString(mPeriod.GetBeginDate(), text);
        if (CPAskDialog(kPromptStrings, kPromptPeriodBegin, text)) {
            uint32_t date = 0;
            if (MacStringToDate(text, date, false)) {
                const int32_t months = mPeriod.GetNbOfMonths();
                mPeriod.SetBeginDate(date);
                mPeriod.SetNbOfMonths(months);
                PeriodMoved(true);
            }
        }
        return true;
    }
    case kVUVCmdPeriodLength: {
        int32_t months = mPeriod.GetNbOfMonths();
        if (CPAskMinMaxLongDialog(kPromptStrings, kPromptPeriodLength, months, 1, kVUVBilanMaxMonths))
            DoCmdDefinePeriodLength(months);
        return true;
    }
    case kVUVCmdShowObjectifs: SetShowObjectifs(!GetShowObjectifs()); return true;
    case kVUVCmdPrevPeriod: GoToPrevPeriod(); return true;
    case kVUVCmdNextPeriod: GoToNextPeriod(); return true;
    default: break;
    }
    if (command >= kVUVCmdDisplayMode1 && command < kVUVCmdDisplayMode1 + 5) {
        SetDisplayMode(short(command - kVUVCmdDisplayMode1 + 1));
        return true;
    }
    static constexpr int32_t kLengths[5] = {3, 6, 9, 12, 24};
    if (command >= kVUVCmdPeriod3 && command < kVUVCmdPeriod3 + 5) {
        DoCmdDefinePeriodLength(kLengths[command - kVUVCmdPeriod3]);
        return true;
    }
    if (mTableView && mTableView->DoCommand(command)) return true;
    return VUVCompteModule::DoCommand(command);
}

void VUVCompteBilan::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass == kCPTableViewMessage && code == kCPTableViewSelection && mTableView &&
        sender == static_cast<CPBroadcaster*>(mTableView)) {
        SelectionChanged();
        return;
    }
    VUVCompteModule::ListenTo(sender, broadcastClass, code, data);
}

void VUVCompteBilan::InstallMenus() {
    VUVCompteModule::InstallMenus();
    if (OwnsWindow()) VUVInstallWindowMenus(kBilanMenusBefore, kBilanMenu, &mEditMenu, &mBilanMenu);
}

void VUVCompteBilan::CleanUpMenus() {
    VUVRemoveWindowMenus(&mEditMenu, &mBilanMenu);
    VUVCompteModule::CleanUpMenus();
}

// ---------------------------------------------------------------- kinds

VUVCompteSubBilan::VUVCompteSubBilan(VUVCompte& compte, TypeOfBilan kind, bool registered)
    : std::unique_ptr<VUVCompteBilanCategories>(
          std::make_unique<VUVCompteBilanCategories>(*compte.GetCategories(), TypeOfCategorie(kind))),
      VUVCompteBilan(compte, kind, **static_cast<std::unique_ptr<VUVCompteBilanCategories>*>(this), registered) {}

void VUVShowCompteBilan(VUVCompte& compte, uint8_t kind) {
    if (kind > 3) return;
    if (VUVModule* open = compte.GetCompteBilan(kind)) {
        open->MoveToFront();
        return;
    }
    VUVCompteBilan* bilan = kind == 0 ? new VUVCompteBilan(compte, 0, *compte.GetCategories(), true)
                                      : new VUVCompteSubBilan(compte, kind, true);
    try {
        bilan->ICompteBilan(nullptr);
    } catch (...) {
        // What was begun is undone, then the failure goes on.
        delete bilan;
        throw;
    }
}
