#include "groupreports/VUVUserTitres.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteDetailFilters.h"
#include "account/VUVRatesReport.h"
#include "core/CPDates.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserCompteServices.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserTitresSet.h"
#include "group/VUVUserTotaux.h"
#include "mainwindow/VUVTableView.h"
#include "platform/System.h"
#include "records/VUVCompteDisplaySets.h"
#include "register/VUVEntryDialogs.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <cmath>

namespace {

constexpr uint32_t kTitresTableID = 2;
constexpr short kAllStatuses = kVUVMaskPrevu | kVUVMaskEngage | kVUVMaskPointe;

constexpr short kTitresStrings = 440, kUpdatingRates = 15;

// Columns whose total row shows nothing: prices and percentages do not add up.
bool HasNoTotal(short column) {
    return column == 2 || column == 8 || column == 10 || column == 11 || column == 14;
}

bool IsBoldColumn(short column) { return column == 1 || column == 7 || column == 9 || column == 13; }

double Sum(const MontantSet& set) { return set.prevu + set.engage + set.pointe; }

bool HasCode(const Titre& titre) { return titre.codeISIN[0] != 0 || titre.codeSICOVAM[0] != 0; }

// The detail a cell opens, as the table hands it to its view.
class TitresCellFilter : public VUVCompteTitresDetailFilter, public CPCellViewer {
public:
    using VUVCompteTitresDetailFilter::VUVCompteTitresDetailFilter;
};

} // namespace

// ---------------------------------------------------------------- headers

VUVUserTitresRows::VUVUserTitresRows(CPTable& table, VUVUserTitresSet& titres)
    : CPResourceTableHeader(table, titres, true) {}

void VUVUserTitresColumns::GetHeaderName(short position, unsigned char* text, unsigned char* style,
                                         RGBColor* colour) {
    if (position < 1 || position > kVUVTitresColumns) {
        CPTableHeader::GetHeaderName(position, text, style, colour);
        return;
    }
    CPString(kVUVTitresColumnStrings, position).GetString(text);
    Str255 date = {0};
    if (position == 1 || position == 2) CPStrInsertVar(text, 1, CPDateToStr(mModule.GetPeriod().GetBeginDate(), date));
    if (position == 9 || position == 10) CPStrInsertVar(text, 1, CPDateToStr(mModule.GetPeriod().GetEndDate(), date));
    if (style) *style = IsBoldColumn(position) ? 1 : 0;
}

bool VUVUserTitresColumns::HasSeparator(short position) {
    // After the start, the movements, the gain and the end.
    return position == 4 || position == 6 || position == 10 || position == 12;
}

// ---------------------------------------------------------------- table

VUVUserTitresTable::VUVUserTitresTable(VUVUserPreferences& group, VUVUserTitres& module)
    : VUVUserModuleTable(group, module), mTitres(module) {}

bool VUVUserTitresTable::IsQuantityColumn(short column) {
    return column == 1 || column == 3 || column == 5 || column == 9;
}

bool VUVUserTitresTable::IsPercentageColumn(short column) { return column == 8 || column == 14; }

void VUVUserTitresTable::GetNumContext(short, short second, short* decimals, bool* thousands) {
    VUVUserModuleTable::GetNumContext(decimals, thousands);
    if (IsQuantityColumn(second)) *decimals = mGroup.GetTitresQtyDecimals();
}

VUVTitresRowValues VUVUserTitresTable::RowValues(short entry) {
    VUVTitresRowValues v;
    v.entry = entry;
    VUVUserTitresSet* titres = mGroup.GetTitres();
    VUVUserCompteServices* compte = nullptr;
    if (!titres || !titres->GetCompte(entry, &compte) || !compte) return v;
    titres->GetResource(entry, &v.titre);
    const CPPeriod period = mTitres.GetTitresPeriod();

    // Prices taken after the period's end are brought back to its units by the splits
    // between the two dates.
    uint32_t from = 0, to = 0;
    for (short n = 0; n < v.titre.nbOfSplits && n < Titre::kMaxSplits; ++n) {
        const TitreSplit& split = v.titre.splits[n];
        if (CPCompareDates(split.date, period.GetEndDate()) > 0 && CPCompareDates(split.date, v.titre.dateMAJ) <= 0) {
            from += uint32_t(std::max<int16_t>(split.from, 0));
            to += uint32_t(std::max<int16_t>(split.to, 0));
        }
    }
    if (from != 0 && to != 0) {
        v.titre.coursAchat = v.titre.coursAchat * double(to) / double(from);
        v.titre.coursVente = v.titre.coursVente * double(to) / double(from);
    }

    if (auto* totaux = mGroup.GetUserTotaux()) {
        totaux->GetTitrePeriodTotal(period, entry, &v.totals);
        totaux->GetTitrePeriodFisc(period, entry, &v.gain, &v.gainPercentage, &v.startPrice, &v.endPrice,
                                   mModule.ShowPrevu(), mModule.ShowEngage(), mModule.ShowPointe());
    }
    // The engine gives its totals, average prices and gain in the reference currency;
    // the price read from the account is in the account's: brought to the reference
    // too, so that value and latent gain mix no currencies.
    v.price = v.titre.coursVente;
    const uint32_t devise = compte->GetCompteDevise();
    if (devise != 0 && mGroup.DeviseCodeToId(devise) != 1) v.price = mGroup.DeviseToMontant(devise, v.price);

    // The value counts every status, whatever is shown.
    const double held = float(Sum(v.totals.quantite));
    v.value = held * v.price;
    const double cost = held * v.endPrice;
    v.latentGain = v.value - cost;
    v.latentPercentage = std::fabs(cost) >= 0.0001 ? float(v.latentGain * 100 / cost) : 0.0f;
    return v;
}

double VUVUserTitresTable::CellValue(const VUVTitresRowValues& v, short column, short line) const {
    if (line != 1) return 0;
    double value = 0;
    switch (column) {
    case 1: value = Fold(v.totals.quantiteInitiale); break;
    case 2: value = v.startPrice; break;
    case 3: value = Fold(v.totals.quantiteAchetee); break;
    case 4: value = Fold(v.totals.totalAchats); break;
    case 5: value = Fold(v.totals.quantiteVendue); break;
    case 6: value = Fold(v.totals.totalVentes); break;
    case 7: value = v.gain; break;
    case 8: return v.gainPercentage;
    case 9: value = Fold(v.totals.quantite); break;
    case 10: value = v.endPrice; break;
    case 11: value = v.price; break;
    case 12: value = v.value; break;
    case 13: value = v.latentGain; break;
    case 14: return v.latentPercentage;
    default: return 0;
    }
    if (IsQuantityColumn(column)) return value;
    return mModule.LocalDeviseToDevise(0, value, 0, 0);
}

void VUVUserTitresTable::BeforeEvaluatingData(short row) {
    mEvaluating = true;
    mRow = RowValues(mTitres.GetRowsHeader().GetHeaderID(row));
}

void VUVUserTitresTable::AfterEvaluatingData(short) { mEvaluating = false; }

void VUVUserTitresTable::BeforeEvaluatingData() {
    if (VUVTotaux* totaux = mGroup.GetUserTotaux()) mFiscBatch.emplace(*totaux);
}

void VUVUserTitresTable::AfterEvaluatingData() { mFiscBatch.reset(); }

double VUVUserTitresTable::EvaluateNumData(short, short column, short line, RGBColor*, unsigned char*, CPHJustif*) {
    return CellValue(mRow, column, line);
}

double VUVUserTitresTable::GetNumData(short row, short column, short line, RGBColor* colour, unsigned char* style,
                                      CPHJustif* justif) {
    const double value = CPTable::GetNumData(row, column, line, colour, style, justif);
    if (colour) *colour = Colour(value > 0 ? 2 : 1);
    if (style) {
        *style = IsBoldColumn(column) ? 1 : 0;
        if (column == 11) {
            Titre titre;
            const short id = mTitres.GetRowsHeader().GetHeaderID(row);
            if (VUVUserTitresSet* titres = mGroup.GetTitres(); titres && titres->ResourceExists(id)) {
                titres->GetResource(id, &titre);
                if (titre.dateMAJ != 0 && CPCompareDates(titre.dateMAJ, CPGetDate()) == 0) *style = 1;
            }
        }
    }
    return value;
}

double VUVUserTitresTable::GetNumTotal(short column, short line, RGBColor* colour, unsigned char* style,
                                       CPHJustif* justif) {
    double value = CPTable::GetNumTotal(column, line, colour, style, justif);
    if (HasNoTotal(column)) value = 0;
    if (colour) *colour = Colour(value > 0 ? 2 : 1);
    if (style) *style = IsBoldColumn(column) ? 1 : 0;
    return value;
}

void VUVUserTitresTable::TrimText(short column, unsigned char* text) {
    if (mGroup.GetTitresQtyDecimals() < 1 || text[0] == 0) return;
    const bool quantity = IsQuantityColumn(column), percentage = IsPercentageColumn(column);
    if (!quantity && !percentage) return;
    // Only a fraction loses its zeros: "120" with no decimals stays as it is.
    bool fraction = false;
    for (short i = 1; i <= text[0]; ++i) fraction |= text[i] == ',' || text[i] == '.';
    if (fraction) {
        while (text[0] > 0 && text[text[0]] == '0') --text[0];
        const bool separator = text[0] > 0 && (text[text[0]] == ',' || text[text[0]] == '.');
        if (separator && percentage) {
            text[text[0]] = '%';
            return;
        }
        if (separator) --text[0];
    }
    if (percentage && text[0] > 0 && text[0] < 255 && text[text[0]] >= '0' && text[text[0]] <= '9')
        text[++text[0]] = '%';
}

void VUVUserTitresTable::GetStringData(short row, short column, short line, unsigned char* text, RGBColor* colour,
                                       unsigned char* style, CPHJustif* justif) {
    CPTable::GetStringData(row, column, line, text, colour, style, justif);
    TrimText(column, text);
}

void VUVUserTitresTable::GetStringTotal(short column, short line, unsigned char* text, RGBColor* colour,
                                        unsigned char* style, CPHJustif* justif) {
    CPTable::GetStringTotal(column, line, text, colour, style, justif);
    TrimText(column, text);
}

CPCellViewer* VUVUserTitresTable::OpenCell(short row, short column, short, bool) {
    // The cell opened names its security; the total row has none.
    VUVUserTitresSet* titres = mGroup.GetTitres();
    if (!titres || row < 1 || row > mTitres.GetRowsHeader().GetNbOfDataHeaders()) return nullptr;
    VUVUserCompteServices* services = nullptr;
    short titreID = 0;
    if (!titres->GetTitreInfos(mTitres.GetRowsHeader().GetHeaderID(row), &services, &titreID)) return nullptr;
    auto* compte = dynamic_cast<VUVCompte*>(services);
    if (!compte) return nullptr;
    MontantType kind = 2;
    switch (column) {
    case 9: case 12: case 13: case 14: kind = 2; break;
    case 5: case 6: kind = 0; break;
    case 3: case 4: kind = 1; break;
    default: return nullptr;
    }
    return new TitresCellFilter(*compte, false, false, kAllStatuses, kind, titreID);
}

// ---------------------------------------------------------------- module

VUVUserTitres::VUVUserTitres(VUVUserPreferences& group, bool registered)
    : VUVUserTableModule_T<VUVCompteTitresPrefs>(group, kModuleTitres, kVUVTitresModuleID, kVUVUserTitresModule,
                                                 registered),
      mTable(group, *this), mTopLeft(mTable), mColumns(mTable, *this), mRows(mTable, *group.GetTitres()) {}

VUVUserTitres::~VUVUserTitres() {
    SetTableView(nullptr);
    ReleaseOwnViews();
}

void VUVUserTitres::IUserTitres(CPWindow* window) {
    VUVUserPreferences& group = GetUserPrefs();
    if (VUVUserTotaux* totaux = group.GetUserTotaux()) totaux->LoadTitres(GetTitresPeriod());
    IUserTableModule(window, kVUVTitresTitleIndex);
    MakeOwnTableView(mTopLeft, kTitresTableID);
    mTable.CellsChanged();
}

bool VUVUserTitres::GetSelectedTitre(short* entry, VUVUserCompteServices** compte, short* titreID) {
    CPTableView* view = GetFrontTableView();
    CPTableSelection* selection = view ? view->GetSelection() : nullptr;
    if (!selection || selection->GetNbOfItems() == 0) return false;
    CPTableSelectionItem item;
    if (!selection->GetNthItem(1, item)) return false;
    const bool titresAsRows = view->GetMainHeaderKind() == kCPRowHeader;
    short position = 0;
    switch (selection->GetSelectionKind()) {
    case kCPRowsSelection: position = titresAsRows ? item.row : 0; break;
    case kCPColumnsSelection: position = titresAsRows ? 0 : item.column; break;
    case kCPCellsSelection: position = titresAsRows ? item.row : item.column; break;
    default: return false;
    }
    if (position < 1 || position > mRows.GetNbOfDataHeaders()) return false;
    VUVUserTitresSet* titres = GetUserPrefs().GetTitres();
    const short id = mRows.GetHeaderID(position);
    if (!titres || !titres->GetTitreInfos(id, compte, titreID)) return false;
    *entry = id;
    return true;
}

bool VUVUserTitres::TitreSelected() {
    short entry = 0, titreID = 0;
    VUVUserCompteServices* compte = nullptr;
    return GetSelectedTitre(&entry, &compte, &titreID);
}

void VUVUserTitres::EditTitre(short entry) {
    VUVUserTitresSet* titres = GetUserPrefs().GetTitres();
    VUVUserCompteServices* compte = nullptr;
    short titreID = 0;
    if (!titres || !titres->GetTitreInfos(entry, &compte, &titreID)) return;
    auto* account = dynamic_cast<VUVCompte*>(compte);
    VUVCompteTitresSet* set = account ? account->GetTitres() : nullptr;
    Titre record;
    if (!set || !set->ReadResource(titreID, &record)) return;
    Str255 name = {0};
    set->GetResourceName(titreID, name);
    if (!VUVCompteTitreDialog(account, name, record, true)) return;
    // Either write tells the group's list, which has the table follow.
    set->SetResource(titreID, record);
    set->SetResourceName(titreID, name);
}

namespace {

// One download; a failure counts only for a security the scripts could have found.
bool Download(VUVUserCompteServices& services, short titreID, unsigned char* error, bool* counts) {
    *counts = false;
    auto* compte = dynamic_cast<VUVCompte*>(&services);
    Titre titre;
    if (!compte || !compte->GetTitres() || !compte->GetTitres()->ReadResource(titreID, &titre)) return false;
    if (compte->UpdateRateOnInternet(titreID, error)) return true;
    *counts = HasCode(titre);
    return false;
}

} // namespace

void VUVUserTitres::DoCmdUpdateAll() {
    VUVUserTitresSet* titres = GetUserPrefs().GetTitres();
    if (!titres) return;
    // Each download rewrites its security, which rebuilds the list: the entries are
    // taken first.
    struct Entry {
        VUVUserCompteServices* compte;
        short titreID;
    };
    std::vector<Entry> entries;
    for (short id = 1, count = titres->GetResourcesCount(); id <= count; ++id) {
        Entry e{};
        if (titres->GetTitreInfos(id, &e.compte, &e.titreID) && e.compte) entries.push_back(e);
    }
    int failures = 0;
    Str255 lastError = {0};
    {
        CPProgressDial dial(CPString(kTitresStrings, kUpdatingRates), 0, 0);
        for (size_t n = 0; n < entries.size(); ++n) {
            // A security removed meanwhile is passed over.
            CPResourceSet* set = entries[n].compte->GetTitres();
            if (set && set->ResourceExists(entries[n].titreID)) {
                Str255 error = {0};
                bool counts = false;
                if (!Download(*entries[n].compte, entries[n].titreID, error, &counts) && counts) {
                    ++failures;
                    if (error[0]) CPStrCopy(error, lastError);
                }
            }
            dial.SetValue(short((n + 1) * 100 / entries.size()));
        }
    }
    VUVReportRatesUpdate(failures, lastError);
}

void VUVUserTitres::DoCmdUpdateSelected() {
    short entry = 0, titreID = 0;
    VUVUserCompteServices* compte = nullptr;
    if (!GetSelectedTitre(&entry, &compte, &titreID) || !compte) return;
    Str255 error = {0};
    bool counts = false;
    if (Download(*compte, titreID, error, &counts) || !counts) return;
    VUVReportRatesUpdate(1, error);
}

void VUVUserTitres::DoCmdInfos() {
    short entry = 0, titreID = 0;
    VUVUserCompteServices* compte = nullptr;
    if (!GetSelectedTitre(&entry, &compte, &titreID)) return;
    if (auto* account = dynamic_cast<VUVCompte*>(compte)) {
        Str255 error = {0};
        account->DisplayTitreInfosOnInternet(titreID, nullptr, error);
    }
}

namespace {
// The frame's commands the securities do not take.
bool IsModeCommand(uint32_t command) { return command >= 9100 && command <= 9104; }
} // namespace

bool VUVUserTitres::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    switch (command) {
    case kVUVTitresShowCommand:
        *enabled = true;
        if (checked) *checked = GetWindow() && GetWindow()->IsInFront();
        return true;
    case kVUVTitresNoneCommand: *enabled = false; return true;
    case kVUVTitresUpdateAllCommand: *enabled = IsRegistered(); return true;
    case kVUVTitresInfosCommand:
    case kVUVTitresUpdateCommand:
    case kVUVTitresEditCommand: *enabled = TitreSelected(); return true;
    default: break;
    }
    if (IsModeCommand(command) || command == 9107) return false;
    return VUVUserTableModule::GetCommandState(command, enabled, checked);
}

bool VUVUserTitres::DoCommand(uint32_t command) {
    switch (command) {
    case kVUVTitresNoneCommand: return true;
    case kVUVTitresUpdateAllCommand:
        if (IsRegistered()) DoCmdUpdateAll();
        return true;
    case kVUVTitresInfosCommand: DoCmdInfos(); return true;
    case kVUVTitresUpdateCommand: DoCmdUpdateSelected(); return true;
    case kVUVTitresEditCommand: {
        short entry = 0, titreID = 0;
        VUVUserCompteServices* compte = nullptr;
        if (GetSelectedTitre(&entry, &compte, &titreID)) EditTitre(entry);
        return true;
    }
    default: break;
    }
    if (IsModeCommand(command) || command == 9107) return false;
    return VUVUserTableModule::DoCommand(command);
}

VUVModule* VUVShowUserTitres(VUVUserPreferences& group) {
    return VUVShowUserModule(
        group.GetUserTitres(), [&] { return new VUVUserTitres(group, true); }, [](VUVUserTitres& module) { module.IUserTitres(nullptr); });
}
