#include "groupreports/VUVUserTVA.h"

#include "account/VUVDocumentHooks.h"
#include "group/VUVUserReportMakers.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPElision.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserModuleWindows.h"
#include "group/VUVUserReportMakers.h"
#include "group/VUVUserSets.h"
#include "groupreports/VUVDeclarationTVADialog.h"
#include "groupreports/VUVUserTVADetailFilters.h"
#include "groupreports/VUVUserTVAListes.h"
#include "mainwindow/VUVTableView.h"
#include "records/Operation.h"
#include "records/OperationAuto.h"
#include "records/Schedules.h"
#include "records/TVA.h"
#include "records/VUVCompteMessages.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

enum : short { kTVATableID = 2, kTVATableResizing = 0x0F };

void SetPString(unsigned char* out, const std::string& text) {
    const size_t n = std::min<size_t>(text.size(), 255);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, text.data(), n);
}

} // namespace

// ---------------------------------------------------------------- rows and lines

short VUVTVALines::Count() const { return short(19 + (taux ? 2 : 0) + (dom ? (taux ? 6 : 4) : 0)); }

short VUVTVALines::LineToIndex(short row) const {
    if (row < 1 || row > Count()) return 0;
    short line = row;
    if (!taux && row >= 7) {
        line = short(row + 1);
        if (line >= 10) ++line;
    }
    if (!dom) {
        if (line > 10) line = short(line + 6);
    } else if (!taux && line >= 13) {
        ++line;
        if (line >= 16) ++line;
    }
    return line;
}

bool VUVTVALines::IndexToLine(short line, short* row) const {
    for (short r = 1, count = Count(); r <= count; ++r)
        if (LineToIndex(r) == line) {
            if (row) *row = r;
            return true;
        }
    return false;
}

bool VUVTVALines::IsBold(short line) { return line == 17 || line == 21 || line == 23 || line == 24 || line == 25; }

bool VUVTVALines::HasSeparator(short line) {
    return line == 5 || line == 11 || line == 18 || line == 23 || line == 24 || line == 26;
}

double VUVTVALineValue(const DeclarationTVA& d, short line, short valueLine) {
    auto rate = [valueLine](double tax, double base) {
        if (valueLine > 2 || std::fabs(base) < 0.0001) return 0.0;
        return 100.0 * tax / base;
    };
    switch (line) {
    case 1: return d.ventes;
    case 2: return d.acquiCEE;
    case 3: return d.exportHorsCEE;
    case 4: return d.livraisonCEE;
    case 5: return d.baseN;
    case 6: return d.tvaN;
    case 7: return rate(d.tvaN, d.baseN);
    case 8: return d.baseR;
    case 9: return d.tvaR;
    case 10: return rate(d.tvaR, d.baseR);
    case 11: return d.baseN_dom;
    case 12: return d.tvaN_dom;
    case 13: return rate(d.tvaN_dom, d.baseN_dom);
    case 14: return d.baseR_dom;
    case 15: return d.tvaR_dom;
    case 16: return rate(d.tvaR_dom, d.baseR_dom);
    case 17: return d.tvaN + d.tvaR + d.tvaN_dom + d.tvaR_dom;
    case 18: return d.tvaDed;
    case 19: return d.tvaDedImmo;
    case 20: return d.tvaCredit;
    case 21: return d.tvaDed + d.tvaDedImmo + d.tvaCredit;
    case 22: return d.tvaAcquiCEE;
    case 23: return d.tvaDue;
    case 24: return d.tvaAReverser;
    case 25: return d.tvaReversee;
    case 26: return d.tvaDemandeRemboursement;
    case 27: return d.tvaRemboursee;
    default: return 0;
    }
}

// ---------------------------------------------------------------- table

VUVUserTVATable::VUVUserTVATable(VUVUserPreferences& group, VUVUserTVA& module)
    : VUVUserModuleTable(group, module), mTVA(module) {}

void VUVUserTVATable::BeforeEvaluatingData() { mDeviseRef = mGroup.GetDeviseRef(); }

void VUVUserTVATable::BeforeEvaluatingData(short period) {
    if (!mTVA.GetTVAItem(period, mItem)) mItem = VUVCalculTVAItem();
}

double VUVUserTVATable::EvaluateNumData(short, short row, short line, RGBColor*, unsigned char*, CPHJustif*) {
    const VUVUserCalculTVAPrefs& prefs = mTVA.GetTVAPrefs();
    const DeclarationTVA& d = line == 1 ? mItem.calculee : line == 2 && prefs.showDeclarations ? mItem.declaree
                                                                                               : mItem.restant;
    const double value = VUVTVAAmount(VUVTVALineValue(d, mTVA.LineToIndex(row), line));
    const short lineNo = mTVA.LineToIndex(row);
    // Apparent rates are no amounts.
    if (lineNo == 7 || lineNo == 10 || lineNo == 13 || lineNo == 16) return value;
    return mTVA.LocalDeviseToDevise(mDeviseRef, value, 0, 0);
}

void VUVUserTVATable::BeforeGettingData(short period) {
    if (!mTVA.GetTVAItem(period, mItem)) mItem = VUVCalculTVAItem();
    mDeviseRef = mGroup.GetDeviseRef();
    CPTable::BeforeGettingData(period);
}

double VUVUserTVATable::GetNumData(short period, short row, short line, RGBColor* colour, unsigned char* style,
                                   CPHJustif* justif) {
    const double value = CPTable::GetNumData(period, row, line, colour, style, justif);
    if (style) {
        *style = VUVTVALines::IsBold(mTVA.LineToIndex(row)) ? 1 : 0;
        if (line == 2 && mItem.prevision) *style |= 2;
    }
    if (colour) *colour = Colour(value >= 0 ? 2 : 1);
    return value;
}

unsigned char* VUVUserTVATable::GetLineName(short line, unsigned char* text, RGBColor*) {
    const short index = line == 2 && !mTVA.GetTVAPrefs().showDeclarations ? 3 : line;
    CPString(kVUVTVAQuestionStrings, index).GetString(text);
    return text;
}

unsigned char VUVUserTVATable::GetLineSymbol(short line, RGBColor*) {
    const short index = line == 2 && !mTVA.GetTVAPrefs().showDeclarations ? 3 : line;
    return static_cast<unsigned char>(66 + index);
}

CPCellViewer* VUVUserTVATable::OpenCell(short period, short row, short, bool) {
    VUVCalculTVAItem item;
    if (!mTVA.GetTVAItem(period, item)) return nullptr;
    const short line = mTVA.LineToIndex(row);
    const bool alert = line == 5 || line == 6 || line == 8 || line == 9 || line == 17 || line == 18 || line == 19 ||
                       line == 22;
    if (line == 20 || line == 24) {
        CPBeep();
        return nullptr;
    }
    std::unique_ptr<VUVUserTVADetailFilter> filter;
    const bool p = item.prevision;
    VUVUserPreferences& g = mGroup;
    switch (line) {
    case 1: filter = std::make_unique<VUVUserTVAVentesDetailFilter>(g, item, p); break;
    case 2:
    case 22: filter = std::make_unique<VUVUserTVABaseAcquiCEEDetailFilter>(g, item, p); break;
    case 3: filter = std::make_unique<VUVUserTVAExportHorsCEEDetailFilter>(g, item, p); break;
    case 4: filter = std::make_unique<VUVUserTVALivraisonsCEEDetailFilter>(g, item, p); break;
    case 5: filter = std::make_unique<VUVUserTVABaseNDetailFilter>(g, item, p); break;
    case 6: filter = std::make_unique<VUVUserTVATaxeNDetailFilter>(g, item, p); break;
    case 8: filter = std::make_unique<VUVUserTVABaseRDetailFilter>(g, item, p); break;
    case 9: filter = std::make_unique<VUVUserTVATaxeRDetailFilter>(g, item, p); break;
    case 11: filter = std::make_unique<VUVUserTVADOMBaseNDetailFilter>(g, item, p); break;
    case 12: filter = std::make_unique<VUVUserTVADOMTaxeNDetailFilter>(g, item, p); break;
    case 14: filter = std::make_unique<VUVUserTVADOMBaseRDetailFilter>(g, item, p); break;
    case 15: filter = std::make_unique<VUVUserTVADOMTaxeRDetailFilter>(g, item, p); break;
    case 17: filter = std::make_unique<VUVUserTVATotalTaxesDetailFilter>(g, item, p); break;
    case 18: filter = std::make_unique<VUVUserTVADedDetailFilter>(g, item, p); break;
    case 19: filter = std::make_unique<VUVUserTVADedImmoDetailFilter>(g, item, p); break;
    case 21: filter = std::make_unique<VUVUserTVATotalDedDetailFilter>(g, item, p); break;
    case 23: filter = std::make_unique<VUVUserTVADueDetailFilter>(g, item, p); break;
    case 25: filter = std::make_unique<VUVUserTVAReverseeDetailFilter>(g, item, p); break;
    default: return nullptr;
    }
    if (alert && item.autoLiquidation) CPAlertDialog(kVUVTVAStrings, kVUVTVAAlertIndex);
    return filter.release();
}

void VUVUserTVATable::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass == kVUVUserModuleMessage && sender == static_cast<CPBroadcaster*>(&mTVA)) {
        if (code == kVUVUserModuleReset || code == kVUVUserModulePreloaded) CellsChanged();
        return;
    }
    VUVUserModuleTable::ListenTo(sender, broadcastClass, code, data);
}

// ---------------------------------------------------------------- headers

VUVUserTVAColumns::VUVUserTVAColumns(VUVUserTVA& module, CPTable& table) : CPTableHeader(table, true), mModule(module) {}

short VUVUserTVAColumns::GetNbOfDataHeaders() { return mModule.GetNbOfTVAItems(); }

void VUVUserTVAColumns::GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) {
    VUVCalculTVAItem item;
    if (!mModule.GetTVAItem(position, item)) {
        CPTableHeader::GetHeaderName(position, text, style, colour);
        return;
    }
    text[0] = 0;
    item.GetName(text);
    if (style) *style = uint8_t((item.declarationID ? 1 : 0) | (item.prevision ? 2 : 0));
}

VUVUserTVARows::VUVUserTVARows(VUVUserTVA& module, CPTable& table) : CPTableHeader(table, false), mModule(module) {}

short VUVUserTVARows::GetNbOfDataHeaders() { return mModule.GetNbOfLines(); }

void VUVUserTVARows::GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor*) {
    const short line = mModule.LineToIndex(position);
    text[0] = 0;
    if (line) CPString(kVUVTVAStrings, line).GetString(text);
    if (style) *style = VUVTVALines::IsBold(line) ? 1 : 0;
}

bool VUVUserTVARows::HasSeparator(short position) { return VUVTVALines::HasSeparator(mModule.LineToIndex(position)); }

// ---------------------------------------------------------------- module

VUVUserTVA::VUVUserTVA(VUVUserPreferences& group)
    : VUVUserTableModule(group, kModuleTVA, kVUVTVAModuleID, kVUVUserTVAModule, true), mCalcul(group),
      mTable(group, *this), mTopLeft(mTable), mColumns(*this, mTable), mRows(*this, mTable) {
    VUVModule::SetDeviseCode(mCalcul.GetPrefs().devise);
}

VUVUserTVA::~VUVUserTVA() {
    SetTableView(nullptr);
    ReleaseOwnViews();
    if (mDeclarations) mDeclarations->RemoveListener(this);
    SaveSettingsIfRegistered();
}

uint32_t VUVUserTVA::GetModuleType() { return CPFourCC("eTva"); }

void VUVUserTVA::WriteSettings() {
    VUVUserCalculTVAPrefs stored;
    GetUserPrefs().GetPrefs(&stored);
    const VUVUserCalculTVAPrefs& own = mCalcul.GetPrefs();
    stored.showDeclarations = own.showDeclarations;
    stored.showEncours = own.showEncours;
    stored.previsionnel = own.previsionnel;
    stored.dom = own.dom;
    GetUserPrefs().SetPrefs(stored);
}

void VUVUserTVA::IUserTVA(CPWindow* window) {
    IModule(window);
    IUserModule();
    mCalcul.Update();
    if (OwnsWindow() && GetWindow()) {
        MakeWindowTableView(mTable, kVUVTVAModuleID, mTopLeft, mColumns, mRows, kTVATableID, 0, kTVATableResizing);
        AdjustWindowName();
        GetWindow()->LoadPosition();
        GetWindow()->Show();
    }
    mDeclarations = GetUserPrefs().GetDeclarationsTVA();
    if (mDeclarations) mDeclarations->AddListener(this, true);
}

short VUVUserTVA::GetNbOfValueLines() const {
    const VUVUserCalculTVAPrefs& prefs = mCalcul.GetPrefs();
    return short(1 + (prefs.showDeclarations ? 1 : 0) + (prefs.showEncours ? 1 : 0));
}

void VUVUserTVA::AdjustNbOfLines() { CellLinesChanged(); }

void VUVUserTVA::AdjustWindowName() {
    if (!OwnsWindow() || !GetWindow()) return;
    unsigned char title[256] = {0};
    CPString(kVUVModuleTitleStrings, mCalcul.GetPrefs().previsionnel ? kVUVTVAPrevisionTitleIndex : kVUVTVATitleIndex)
        .GetString(title);
    unsigned char name[256] = {0};
    GetUserPrefs().GetName(name);
    CPStrInsertName(title, 1, name);
    GetWindow()->SetName(title);
}

void VUVUserTVA::Reset() {
    AdjustWindowName();
    mCalcul.Reset();
    AdjustNbOfLines();
    VUVUserTableModule::Reset();
    mTable.CellsChanged();
}

void VUVUserTVA::Preload() {
    VUVUserTableModule::Preload();
    FiguresChanged();
}

void VUVUserTVA::FiguresChanged() {
    mCalcul.Update();
    mTable.CellsChanged();
    const bool newPeriods = mCalcul.TakeNewPeriods();
    mTable.NbOfHeadersChanged(&mColumns);
    (void)newPeriods;
    mTable.NbOfHeadersChanged(&mRows);
}

void VUVUserTVA::ReloadAll() {
    Reset();
    Preload();
}

void VUVUserTVA::PreloadCompte(VUVUserCompteServices& compte) {
    mCalcul.PreloadCompte(compte);
    compte.GetCompteBroadcaster().AddListener(this, true);
    if (CPResourceSet* rates = compte.GetTVAs()) rates->AddListener(this, true);
}

void VUVUserTVA::UnLoadCompte(VUVUserCompteServices& compte) {
    compte.GetCompteBroadcaster().RemoveListener(this);
    if (CPResourceSet* rates = compte.GetTVAs()) rates->RemoveListener(this);
    // Everything again from the other accounts: nothing is taken off account by account.
    VUVUserPreferences& group = GetUserPrefs();
    AdjustWindowName();
    mCalcul.Reset();
    VUVUserTableModule::Reset();
    for (const short position : GetComptesPositions()) {
        VUVUserCompteServices* other = nullptr;
        if (group.GetNthCompte(position, &other, false) && other && other != &compte && !other->IsBeingClosed())
            PreloadCompte(*other);
    }
    FiguresChanged();
}

void VUVUserTVA::SetDeviseCode(uint32_t code) {
    VUVUserTableModule::SetDeviseCode(code);
    mTable.CellsChanged();
}

void VUVUserTVA::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    VUVUserPreferences& group = GetUserPrefs();
    if (broadcastClass == kVUVCompteMessage) {
        auto* compte = dynamic_cast<VUVUserCompteServices*>(sender);
        if (compte && !compte->IsBeingClosed() && group.ModuleIsChecked(*compte, kModuleTVA)) {
            // Unreconciled lines are dated by today: a new day dates them all again.
            if (mCalcul.DayChanged()) {
                ReloadAll();
                return;
            }
            mCalcul.CompteMessage(*compte, code, data);
            FiguresChanged();
            return;
        }
    }
    if (broadcastClass == kVUVUserMessage && sender == static_cast<CPBroadcaster*>(&group)) {
        if (code == kVUVUserCompteOpened || code == kVUVUserCompteClosing) {
            auto* compte = static_cast<VUVUserCompteServices*>(data);
            if (compte && group.ModuleIsChecked(*compte, kModuleTVA)) {
                if (code == kVUVUserCompteOpened) {
                    PreloadCompte(*compte);
                    FiguresChanged();
                } else {
                    UnLoadCompte(*compte);
                }
            }
            return;
        }
    }
    if (broadcastClass == kCPResourceSetMessage) {
        const bool returns = sender == static_cast<CPBroadcaster*>(mDeclarations);
        const bool devises = sender == static_cast<CPBroadcaster*>(group.GetDevises());
        if ((returns && code >= kCPResourceAdded && code <= kCPResourceRemoved) ||
            (devises && code >= kCPResourceChanged && code <= kCPResourceRemoved)) {
            ReloadAll();
        } else if (!returns && !devises && code >= kCPResourceChanged && code <= kCPResourceRemoved) {
            // A counted account's VAT rates: every line of that rate counts again.
            ReloadAll();
            return;
        }
    }
    VUVUserTableModule::ListenTo(sender, broadcastClass, code, data);
}

// ---------------------------------------------------------------- selection

bool VUVUserTVA::TVASelected() {
    CPTableView* view = GetFrontTableView();
    if (!view || !view->GetSelection()) return false;
    const CPTableSelectionKind kind = view->GetSelection()->GetSelectionKind();
    const short header = view->GetMainHeaderKind();
    return (header == kCPRowHeader && kind == kCPRowsSelection) ||
           (header == kCPColumnHeader && kind == kCPColumnsSelection);
}

bool VUVUserTVA::GetSelectedTVAIndex(short* index) {
    if (!TVASelected()) return false;
    CPTableView* view = GetFrontTableView();
    CPTableSelection* selection = view->GetSelection();
    const bool rows = view->GetMainHeaderKind() == kCPRowHeader;
    for (short k = 1, count = GetNbOfTVAItems(); k <= count; ++k)
        if (rows ? selection->RowIsSelected(k) : selection->ColumnIsSelected(k)) {
            *index = k;
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- switches

void VUVUserTVA::DoCmdShowDeclarations() {
    VUVUserCalculTVAPrefs& prefs = mCalcul.GetPrefs();
    prefs.showDeclarations = !prefs.showDeclarations;
    if (!prefs.showDeclarations) prefs.showEncours = false;
    AdjustNbOfLines();
}

void VUVUserTVA::DoCmdShowEncours() {
    VUVUserCalculTVAPrefs& prefs = mCalcul.GetPrefs();
    prefs.showEncours = !prefs.showEncours;
    if (prefs.showEncours) prefs.showDeclarations = true;
    AdjustNbOfLines();
}

void VUVUserTVA::DoCmdShowTaux() {
    mCalcul.GetPrefs().showTaux = !mCalcul.GetPrefs().showTaux;
    ReloadAll();
}

void VUVUserTVA::DoCmdPrevisionnel() {
    mCalcul.GetPrefs().previsionnel = !mCalcul.GetPrefs().previsionnel;
    ReloadAll();
}

void VUVUserTVA::DoCmdEditDeclarations() { VUVOpenUserDeclarationsTVAListe(GetUserPrefs()); }

// ---------------------------------------------------------------- returns

bool VUVUserTVA::EditDeclaration(DeclarationTVA& declaration, unsigned char* name) {
    return VUVDeclarationTVADialog(GetUserPrefs(), declaration, name);
}

short VUVUserTVA::ProposeDeclaration(DeclarationTVA& proposal) {
    const std::vector<VUVCalculTVAItem>& items = mCalcul.Items();
    short chosen = 0;
    for (size_t i = items.size(); i-- > 0;)
        if (items[i].declarationID != 0) {
            if (i + 1 < items.size()) chosen = short(i + 2);
            break;
        }
    VUVCalculTVAItem item;
    if (chosen == 0) {
        const CPDate lastMonth = DateOffset(CPGetDate(), -1, kTimeMonths);
        const VUVCalculTVAItem probe(mCalcul.GetPrefs().frequence, uint16_t(CPGetYear(lastMonth)),
                                     CPGetMonth(lastMonth));
        const int at = mCalcul.FindItem(probe.annee, probe.periode);
        if (at >= 0) chosen = short(at + 1);
        else if (!items.empty()) chosen = short(items.size());
        else item = probe;
    }
    if (chosen) item = items[size_t(chosen - 1)];
    const uint16_t decimals = uint16_t(GetUserPrefs().GetDecimals());
    proposal = item.restant;
    proposal.annee = CPYear(item.annee);
    proposal.periode = int16_t(item.periode);
    for (VUVTVAField f :
         {VUV_TVA_FIELD(baseN), VUV_TVA_FIELD(tvaN), VUV_TVA_FIELD(baseR), VUV_TVA_FIELD(tvaR),
          VUV_TVA_FIELD(baseN_dom), VUV_TVA_FIELD(tvaN_dom), VUV_TVA_FIELD(baseR_dom),
          VUV_TVA_FIELD(tvaR_dom), VUV_TVA_FIELD(tvaAcquiCEE), VUV_TVA_FIELD(tvaDedImmo),
          VUV_TVA_FIELD(tvaDed)})
        Fig(proposal, f) = CPArrondi(Fig(proposal, f), decimals);
    if (proposal.tvaCredit < 0) proposal.tvaCredit = 0;
    return chosen;
}

VUVCompte* VUVUserTVA::ChoosePaymentCompte(short* rate) {
    VUVUserPreferences& group = GetUserPrefs();
    short id = 0;
    if (!group.ChooseCompte(CPString(kVUVTVAQuestionStrings, kVUVTVAChooseCompteIndex), &id)) return nullptr;
    VUVUserCompteServices* services = nullptr;
    if (!group.GetCompte(id, &services, true) || !services) return nullptr;
    auto* compte = dynamic_cast<VUVCompte*>(services);
    if (!compte) return nullptr;
    CPResourceSet* rates = compte->GetTVAs();
    for (short n = 1, count = rates->GetResourcesCount(); n <= count; ++n) {
        const short rid = rates->GetNthResource(n, true);
        TauxTVA taux;
        if (rid && rates->ReadResource(rid, &taux, sizeof taux) && taux.affectation == kTVAVersements) {
            *rate = rid;
            return compte;
        }
    }
    // No payment rate yet: one is made, and the command ends there.
    TauxTVA taux;
    taux.affectation = kTVAVersements;
    unsigned char name[256] = {0};
    CPString(kVUVTVAQuestionStrings, kVUVTVAPaymentRateNameIndex).GetString(name);
    rates->AddResource(rates->GetUniqueID(), name, &taux, sizeof taux, nullptr);
    return nullptr;
}

bool VUVUserTVA::UpdatePlannedPayments(VUVCompte& compte, const VUVCalculTVAItem& item, double amount, bool ask,
                                       bool* changed) {
    CPResourceSet* rates = compte.GetTVAs();
    struct Planned {
        int32_t id;
        Operation op;
    };
    std::vector<Planned> planned;
    Operation op;
    int32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) {
        if (op.status != kOpPrevu || op.tva == 0) continue;
        if (!item.IsConcerned(op.mois, int16_t(VUVTVAPaymentYear(op.mois, op.date)))) continue;
        TauxTVA taux;
        if (!rates->ReadResource(op.tva, &taux, sizeof taux) || taux.affectation != kTVAVersements) continue;
        planned.push_back({id, op});
    }
    bool updated = false;
    for (Planned& p : planned) {
        if (ask && !CPYesOrNotDialog(kVUVTVAQuestionStrings, kVUVTVAUpdatePaymentIndex)) continue;
        if (amount > 0) {
            Operation after = p.op;
            after.montant = -amount;
            compte.ModifyOperation(p.id, static_cast<const Operation&>(after));
        } else {
            compte.DeleteOperation(p.id);
        }
        updated = true;
    }
    if (changed && updated) *changed = true;
    return ask ? updated : !planned.empty();
}

void VUVUserTVA::AddPlannedPayment(VUVCompte& compte, short rate, const VUVCalculTVAItem& item, double amount,
                                   CPDate date, CPDate pointe) {
    Operation op;
    op.status = kOpPrevu;
    op.tva = rate;
    op.date = date;
    op.mois = CPMonth(CPGetMonth(item.GetLastDay()));
    op.datePointe = pointe;
    op.montant = -amount;
    unsigned char label[256] = {0};
    CPString(kVUVTVAQuestionStrings, kVUVTVAPaymentLabelIndex).GetString(label);
    unsigned char text[32] = {0};
    SetPString(text, std::to_string(item.periode));
    CPStrInsertVar(label, 1, text);
    SetPString(text, std::to_string(item.annee));
    CPStrInsertVar(label, 2, text);
    const size_t n = std::min<size_t>(label[0], sizeof op.libelle - 1);
    op.libelle[0] = uint8_t(n);
    std::memcpy(op.libelle + 1, label + 1, n);
    int32_t id = 0;
    compte.AddOperation(op, &id, false);
}

void VUVUserTVA::DoCmdNewDeclaration() {
    DeclarationTVA proposal;
    const short chosen = ProposeDeclaration(proposal);
    VUVCalculTVAItem item(mCalcul.GetPrefs().frequence, uint16_t(proposal.annee), 1);
    item.periode = uint16_t(proposal.periode);
    if (chosen) GetTVAItem(chosen, item);
    VUVUserPreferences& group = GetUserPrefs();
    // The accounts' reconciliations must reach the period's end.
    for (const short position : GetComptesPositions()) {
        VUVUserCompteServices* services = nullptr;
        if (!group.GetNthCompte(position, &services, false) || !services || services->IsBeingClosed()) continue;
        auto* compte = dynamic_cast<VUVCompte*>(services);
        if (!compte) continue;
        unsigned char name[256] = {0};
        compte->GetName(name);
        if (!compte->DatesPointageAjustees()) {
            unsigned char question[256] = {0};
            CPString(kVUVTVAQuestionStrings, kVUVTVADatesAjusteesIndex).GetString(question);
            CPStrInsertVar(question, 1, name);
            if (!CPYesOrNotDialog(question)) return;
        }
        if (!compte->PointageFaitEnDateDu(item.GetLastDay())) {
            unsigned char question[256] = {0}, day[64] = {0};
            CPString(kVUVTVAQuestionStrings, kVUVTVAPointageIndex).GetString(question);
            CPStrInsertVar(question, 1, name);
            CPStrInsertVar(question, 2, CPDateToShortString(item.GetLastDay(), day));
            if (!CPYesOrNotDialog(question)) return;
        }
    }
    unsigned char name[256] = {0};
    item.GetName(name);
    if (!EditDeclaration(proposal, name)) return;
    // The closing lines follow the figures as edited.
    Calculate(proposal, true);
    if (mDeclarations) mDeclarations->AddResource(mDeclarations->GetUniqueID(), name, &proposal, sizeof proposal,
                                                  nullptr);
    if (!(proposal.tvaDue > 0) || !CPYesOrNotDialog(kVUVTVAQuestionStrings, kVUVTVAPayQuestionIndex)) return;
    short rate = 0;
    VUVCompte* compte = ChoosePaymentCompte(&rate);
    if (!compte) return;
    bool changed = false;
    if (UpdatePlannedPayments(*compte, item, proposal.tvaAReverser, true, &changed)) {
        compte->BringToFront();
        return;
    }
    if (proposal.tvaAReverser > 0) {
        const CPDate next = item.GetFirstNextDay();
        AddPlannedPayment(*compte, rate, item, proposal.tvaAReverser, DateOffset(next, 15, kTimeDays),
                          DateOffset(next, 10, kTimeDays));
        compte->BringToFront();
    }
}

bool VUVUserTVA::GetJustificationSettings(KMBTVAReportInfos* settings) {
    CPTableView* view = GetFrontTableView();
    CPTableSelection* selection = view ? view->GetSelection() : nullptr;
    if (!selection || selection->GetSelectionKind() != kCPColumnsSelection) return false;
    short index = 0, selected = 0;
    for (short k = 1, count = short(view->GetMainHeaderKind() == kCPColumnHeader ? GetNbOfTVAItems() : 0); k <= count;
         ++k)
        if (selection->ColumnIsSelected(k)) {
            index = k;
            ++selected;
        }
    VUVCalculTVAItem item;
    if (selected != 1 || !GetTVAItem(index, item) || !item.GetFirstDay()) return false;
    settings->debut = item.GetFirstDay();
    settings->fin = item.GetLastDay();
    settings->whichComptes = 1;
    settings->sortByDateTva = 1;
    return true;
}

void VUVUserTVA::DoCmdJustification(const KMBTVAReportInfos& settings) { GetUserPrefs().DoUserTVAReport(settings); }

void VUVUserTVA::DoCmdEditDeclaration() {
    short index = 0;
    CPTableView* view = GetFrontTableView();
    if (!view || !view->GetSelection() || view->GetSelection()->GetSelectionKind() != kCPColumnsSelection) return;
    if (!GetSelectedTVAIndex(&index)) return;
    VUVCalculTVAItem item;
    if (!GetTVAItem(index, item) || !mDeclarations) return;
    unsigned char name[256] = {0};
    // A new return starts from the figures of the last one.
    DeclarationTVA last;
    bool any = false;
    for (short n = 1, count = mDeclarations->GetResourcesCount(); n <= count; ++n) {
        const short id = mDeclarations->GetNthResource(n, true);
        DeclarationTVA record;
        if (!id || !mDeclarations->ReadResource(id, &record, sizeof record)) continue;
        if (uint16_t(record.annee) == item.annee && uint16_t(record.periode) == item.periode) {
            mDeclarations->GetResourceName(id, name);
            if (!EditDeclaration(record, name)) return;
            Calculate(record, true);
            mDeclarations->SetResource(id, &record, sizeof record);
            mDeclarations->SetResourceName(id, name);
            return;
        }
        last = record;
        any = true;
    }
    DeclarationTVA proposal = any ? last : DeclarationTVA();
    proposal.annee = CPYear(item.annee);
    proposal.periode = int16_t(item.periode);
    item.GetName(name);
    if (!EditDeclaration(proposal, name)) return;
    Calculate(proposal, true);
    mDeclarations->AddResource(mDeclarations->GetUniqueID(), name, &proposal, sizeof proposal, nullptr);
}

void VUVUserTVA::DoCmdGeneratePrevisionnel() {
    if (!CPConfirmDialog(kVUVTVAQuestionStrings, kVUVTVAGenerateConfirmIndex)) return;
    short rate = 0;
    VUVCompte* compte = ChoosePaymentCompte(&rate);
    if (!compte) return;
    bool changed = false;
    // Copies: the account's messages recompute the periods as payments change.
    const std::vector<VUVCalculTVAItem> items = mCalcul.Items();
    for (const VUVCalculTVAItem& item : items) {
        if (!item.prevision) continue;
        const double amount = item.declaree.tvaAReverser;
        if (UpdatePlannedPayments(*compte, item, amount, false, &changed)) continue;
        if (amount > 0) {
            const CPDate next = item.GetFirstNextDay();
            AddPlannedPayment(*compte, rate, item, amount, DateOffset(next, 18, kTimeDays),
                              DateOffset(next, 1, kTimeMonths));
            changed = true;
        }
    }
    if (changed) compte->BringToFront();
}

// ---------------------------------------------------------------- commands

bool VUVUserTVA::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    const VUVUserCalculTVAPrefs& prefs = mCalcul.GetPrefs();
    auto state = [&](bool on, bool tick) {
        if (enabled) *enabled = on;
        if (checked) *checked = tick;
        return true;
    };
    switch (command) {
    case kVUVTVAShowCommand: return state(true, GetWindow() && GetWindow()->IsInFront());
    case kVUVTVAShowDeclarationsCommand: return state(true, prefs.showDeclarations != 0);
    case kVUVTVAShowEncoursCommand: return state(true, prefs.showEncours != 0);
    case kVUVTVAEditDeclarationsCommand:
    case kVUVTVANewDeclarationCommand: return state(true, false);
    case kVUVTVAShowTauxCommand: return state(true, prefs.showTaux != 0);
    case kVUVTVAEditDeclarationCommand: {
        CPTableView* view = GetFrontTableView();
        short index = 0;
        const bool on = view && view->GetSelection() &&
                        view->GetSelection()->GetSelectionKind() == kCPColumnsSelection &&
                        GetSelectedTVAIndex(&index);
        return state(on, false);
    }
    // The report justifying the one period selected, when the accounting floor installed it.
    case kVUVTVAJustificationCommand: {
        KMBTVAReportInfos settings;
        return state(gDocumentHooks.userReports.previewTVA != nullptr && GetJustificationSettings(&settings),
                     false);
    }
    case kVUVTVAPrevisionnelCommand: return state(true, prefs.previsionnel != 0);
    case kVUVTVAGeneratePrevisionnelCommand: return state(prefs.previsionnel != 0, false);
    // The VAT table has no period of months.
    case kVUVPeriodBeginCommand:
    case kVUVPeriodLengthCommand:
    case kVUVPreviousPeriodCommand:
    case kVUVNextPeriodCommand:
    case kVUVPeriod3Command:
    case kVUVPeriod6Command:
    case kVUVPeriod9Command:
    case kVUVPeriod12Command:
    case kVUVPeriod24Command: return state(false, false);
    default: break;
    }
    return VUVUserTableModule::GetCommandState(command, enabled, checked);
}

bool VUVUserTVA::DoCommand(uint32_t command) {
    switch (command) {
    case kVUVTVAShowCommand:
        if (GetWindow()) GetWindow()->MoveToFront();
        return true;
    case kVUVTVAShowDeclarationsCommand: DoCmdShowDeclarations(); return true;
    case kVUVTVAShowEncoursCommand: DoCmdShowEncours(); return true;
    case kVUVTVAEditDeclarationsCommand: DoCmdEditDeclarations(); return true;
    case kVUVTVANewDeclarationCommand: DoCmdNewDeclaration(); return true;
    case kVUVTVAShowTauxCommand: DoCmdShowTaux(); return true;
    case kVUVTVAEditDeclarationCommand: DoCmdEditDeclaration(); return true;
    case kVUVTVAPrevisionnelCommand: DoCmdPrevisionnel(); return true;
    case kVUVTVAGeneratePrevisionnelCommand:
        if (mCalcul.GetPrefs().previsionnel) DoCmdGeneratePrevisionnel();
        return true;
    case kVUVTVAJustificationCommand: {
        KMBTVAReportInfos settings;
        if (GetJustificationSettings(&settings)) DoCmdJustification(settings);
        return true;
    }
    case kVUVPeriodBeginCommand:
    case kVUVPeriodLengthCommand:
    case kVUVPreviousPeriodCommand:
    case kVUVNextPeriodCommand:
    case kVUVPeriod3Command:
    case kVUVPeriod6Command:
    case kVUVPeriod9Command:
    case kVUVPeriod12Command:
    case kVUVPeriod24Command: return true;
    default: break;
    }
    return VUVUserTableModule::DoCommand(command);
}
