// Due scheduled operations of an account and the balance-threshold crossings it gives
// the group's schedule.
#include "account/VUVCompte.h"
#include "account/VUVCompteWindows.h"
#include "account/VUVCompteVariables.h"
#include "account/VUVDocumentHooks.h"
#include "core/CPDates.h"
#include "core/CPFormula.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPVariables.h"
#include "group/VUVUserPreferences.h"
#include "platform/Collation.h"
#include "records/Schedules.h"
#include "records/TVA.h"
#include "records/VUVCompteTotaux.h"
#include "records/VUVOperationAutoSets.h"
#include "records/VUVQuotavia.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

bool VUVCompte::sSearchEcheancierSeuilItem(const void* key, const VUVUserEcheancierItem& item, uint32_t,
                                           void*) {
    const auto& a = *static_cast<const VUVUserEcheancierItem*>(key);
    return a.type == item.type && a.compteID == item.compteID && a.dataID == item.dataID &&
           CPAreSameDates(a.date, item.date) && CPEqualString(a.libelle, item.libelle, true);
}

bool VUVCompte::sSearchEcheancierItem(const void* key, const VUVUserEcheancierItem& item, uint32_t index,
                                      void* data) {
    const auto& a = *static_cast<const VUVUserEcheancierItem*>(key);
    return a.status == item.status && sSearchEcheancierSeuilItem(key, item, index, data);
}

void VUVCompte::AddEcheancierSeuilEvents(CPArray_T<VUVUserEcheancierItem>& events, uint32_t lastPointe) {
    const VUVCompteEcheancierPrefs& prefs = mEcheancierPrefs;
    const bool positif = prefs.hasSeuilSoldePositif, negatif = prefs.hasSeuilSoldeNegatif;
    if (!positif && !negatif) return;
    const double seuilPositif = prefs.seuilSoldePositif, seuilNegatif = prefs.seuilSoldeNegatif;

    // Both scans compare against the reconciled balance at the last reconciliation.
    TresorCumul& enBanque = mTotaux->GetEnBanqueTresorCumul();
    uint32_t index = 0;
    enBanque.GetTresorDateIndex(lastPointe, &index);
    double start = 0;
    if (!enBanque.GetTresorValue(index, &start)) start = 0;

    Str255 name;
    GetName(name);
    // The days of the committed crossings: a crossing of the final cumulation on one of
    // them is the same event (the operations' events never match a crossing).
    std::vector<uint32_t> committedDays;
    auto byDay = [](uint32_t a, uint32_t b) { return CPCompareDates(a, b) < 0; };
    auto scan = [&](const TresorCumul& cumul, OpStatus status, bool onlyNew) {
        double prev = start;
        for (uint32_t i = 1; i <= cumul.GetNumItems(); ++i) {
            double value = 0;
            uint32_t date = 0;
            cumul.GetTresorValue(i, &value);
            cumul.GetTresorDate(i, &date);
            int32_t extra = 0;
            if (positif && value > seuilPositif && prev <= seuilPositif)
                extra = 1;
            else if (negatif && value < seuilNegatif && prev >= seuilNegatif)
                extra = -1;
            prev = value;
            if (extra == 0) continue;
            VUVUserEcheancierItem item;
            item.type = 2;
            item.dataID = 0;
            item.date = date;
            item.montant = value;
            item.status = status;
            item.extra = extra;
            CPStrCopy(name, item.libelle, 31);
            if (onlyNew && std::binary_search(committedDays.begin(), committedDays.end(), date, byDay)) continue;
            if (!onlyNew) committedDays.push_back(date);
            events.AddItem(item);
        }
    };
    scan(mTotaux->GetReelTresorCumul(), kOpEngage, false);
    std::sort(committedDays.begin(), committedDays.end(), byDay);
    scan(mTotaux->GetFinalTresorCumul(), kOpPrevu, true);
}

// ---- open events

namespace {

// The number after the action letter of a transfer event's name.
uint32_t EventKey(const unsigned char* name) {
    std::string digits(reinterpret_cast<const char*>(name + 2), name[0] > 1 ? name[0] - 1 : 0);
    return uint32_t(std::strtoul(digits.c_str(), nullptr, 10));
}

// A transfer event's record as a stream of its text; false when it has none.
bool ReadEventData(CPResourceSet& set, short id, CPHandleStream& data) {
    const uint32_t size = set.GetResourceSize(id);
    if (size == 0) return false;
    std::vector<unsigned char> bytes(size);
    set.GetResource(id, bytes.data(), size);
    int32_t n = int32_t(size);
    data.WriteData(bytes.data(), &n);
    data.SetMarker(0, kCPFromStart);
    return true;
}

constexpr double kNullAmount = 0.0001;
// The failed amount formula of a scheduled operation (^1 the formula).
enum : short { kVUVFormuleErrorStrings = 258, kVUVFormuleFailedIndex = 10 };
// The amount asked for a predefined split (^1 its label).
enum : short { kVUVPredSplitPromptStrings = 353, kVUVPredSplitPromptIndex = 8 };

// The month an occurrence is attributed to: -2 its own, -1 the next, -3 the previous.
int16_t MonthOfCode(int16_t code, uint32_t date) {
    const int16_t month = CPGetMonth(date);
    switch (code) {
    case kMonthCurrent:
        return month;
    case kMonthNext:
        return month == 12 ? 1 : int16_t(month + 1);
    case kMonthPrevious:
        return month == 1 ? 12 : int16_t(month - 1);
    default:
        return code;
    }
}

// Advances the schedule; false when it cannot move forward (no step), so that no
// loop over its occurrences runs for ever.
bool Advance(OperationAuto& autoOp) {
    const CPDate before = autoOp.next;
    return autoOp.SetNextDate() > before;
}

// Moves next past the months the filter excludes; false when no month is allowed or
// the schedule cannot move.
bool SkipExcludedMonths(OperationAuto& autoOp, bool& moved) {
    moved = false;
    if ((AutoMonthFilter(autoOp.monthFilter) & 0xFFFu) == 0) return false;
    while (!autoOp.IsValidMonth(uint16_t(CPGetMonth(autoOp.next)))) {
        if (!Advance(autoOp)) return false;
        moved = true;
    }
    return true;
}

// The functions of the operation being made and those of its schedule, side by side.
class AutoFormulaFunctions : public CPFunctionsProvider {
public:
    AutoFormulaFunctions(VUVOperationFunctions& op, VUVOpAutoFunctions& autoOp)
        : CPFunctionsProvider(nullptr, 0), mOp(op), mAuto(autoOp) {}
    bool EvaluateFunction(const unsigned char* name, const ParamStack& params, double& result,
                          bool& ok) override {
        return mAuto.EvaluateFunction(name, params, result, ok) ||
               mOp.EvaluateFunction(name, params, result, ok);
    }

private:
    VUVOperationFunctions& mOp;
    VUVOpAutoFunctions& mAuto;
};

} // namespace

bool VUVCompte::TodayEventsDisplayed(bool set) {
    const bool was = mTodayEventsDisplayed;
    if (set) mTodayEventsDisplayed = true;
    return was;
}

int32_t VUVCompte::sCompareOpenEventsArrayItems(const void* key, const VUVOpenEvent& item, uint32_t, void*) {
    const auto& a = *static_cast<const VUVOpenEvent*>(key);
    if (a.date != item.date) return a.date < item.date ? -1 : 1;
    if (a.kind != item.kind) return a.kind < item.kind ? -1 : 1;
    return PlatformCompareText(a.libelle, item.libelle);
}

double VUVCompte::CalculateTVA(double montant, short tva, bool net) {
    TauxTVA taux;
    if (tva == 0 || !GetTVAs()->ReadResource(tva, &taux)) return 0;
    const double rate = GetTaux(taux);
    VUVUserPreferences* group = VUVGetUserPreferences();
    const uint16_t decimals = uint16_t(group ? group->GetDecimals() : 2);
    if (net) return CPArrondi(rate * montant / 100, decimals);
    return montant - CPArrondi(montant * 100 / (100 + rate), decimals);
}

bool VUVCompte::AutoToOperation(OperationAuto& autoOp, short id, Operation* op, OpStatus status,
                                bool interactive) {
    (void)interactive; // asked only when choosing a transfer target
    op->automatique = id;
    op->date = autoOp.next;
    op->status = status;
    op->mode = autoOp.mode;
    op->categorie = autoOp.categorie;
    op->affectation = autoOp.affectation;
    op->tiers = autoOp.tiers;
    op->affaire = autoOp.affaire;
    op->virementKey = 0;
    op->mois = MonthOfCode(autoOp.mois, autoOp.next);
    op->virementId = autoOp.virement;
    op->fictive = autoOp.fictive;

    double montant = 0;
    if (!autoOp.fictive) {
        int16_t error = 0, position = 0, length = 0;
        VUVOperationFunctions opFunctions(this, op);
        VUVOpAutoFunctions autoFunctions(this, &opFunctions, &autoOp);
        AutoFormulaFunctions functions(opFunctions, autoFunctions);
        if (!CPEvaluateFormule(autoOp.montant, &functions, montant, error, position, length)) {
            CPString text{kVUVFormuleErrorStrings, kVUVFormuleFailedIndex};
            CPStrInsertVar(text, 1, autoOp.montant);
            CPAlertDialog(text);
            op->montant = 0;
            return false;
        }
        if (autoOp.debCred == kMontantDebit) montant = -montant;
    }
    op->montant = montant;
    op->tva = autoOp.tva;
    op->montantTva = CalculateTVA(montant, autoOp.tva, false);

    Str255 libelle;
    CPStrCopy(autoOp.libelle, libelle);
    VUVOperationVariables opVariables(this, op);
    VUVOpAutoVariables autoVariables(this, &opVariables, &autoOp);
    CPEvaluateString(libelle, true, &autoVariables, kCPVariableOpen, kCPVariableClose);
    CPStrCopy(libelle, op->libelle, 99);

    uint32_t datePointe = 0;
    if (DateToDatePointe(op->date, op->mode, montant > 0 ? kMontantCredit : kMontantDebit, &datePointe))
        op->datePointe = datePointe;
    std::memset(&op->releve, 0, sizeof(op->releve));
    return true;
}

namespace {

// The operations the account's schedules give up to date (and those proposed ahead
// within a schedule's lead time).
void AddScheduleEvents(VUVCompte& compte, uint32_t date, CPArray_T<VUVOpenEvent>& events) {
    VUVCompteOpAutosSet* autos = compte.GetOpAutomatiques();
    const short autoCount = autos->GetResourcesCount();
    for (short n = 1; n <= autoCount && n > 0; ++n) {
        const short id = autos->GetNthResource(n, true);
        OperationAuto autoOp;
        if (!autos->ReadResource(id, &autoOp)) continue;
        bool repeat = false;
        while (autoOp.CanBeGenerated()) {
            VUVOpenEvent event;
            Operation op(&compte, false);
            if (CPCompareDates(autoOp.next, date) > 0) {
                // Not due yet: proposed only within the schedule's lead time.
                if (!autoOp.createBefore ||
                    CPCompareDates(date,
                                   DateOffset(autoOp.next, int16_t(-autoOp.before), autoOp.beforeUnit)) < 0)
                    break;
                if (!compte.AutoToOperation(autoOp, id, &op, kOpPrevu, false)) break;
                event.action = kOpenEventCreatePrevu;
                event.status = kOpPrevu;
            } else if (!autoOp.doNotConvert) {
                if (!compte.AutoToOperation(autoOp, id, &op, kOpEngage, false)) break;
                event.action = kOpenEventCreateEngage;
                event.status = kOpEngage;
            } else {
                if (!compte.AutoToOperation(autoOp, id, &op, kOpPrevu, false)) break;
                event.action = kOpenEventCreatePrevu;
                event.status = kOpPrevu;
            }
            event.kind = kOpenEventOperation;
            event.date = autoOp.next;
            CPStrCopy(op.libelle, event.libelle);
            event.sourceID = id;
            event.followUp = repeat;
            if (autoOp.IsValidMonth(uint16_t(CPGetMonth(autoOp.next)))) {
                events.InsertSortedItem(event, nullptr, &VUVCompte::sCompareOpenEventsArrayItems);
                autoOp.number = int16_t(autoOp.number + 1);
            }
            if (!Advance(autoOp)) break;
            repeat = true;
        }
    }
}

// The planned operations generated earlier that are due to be committed; the records of
// those deleted or committed by hand since are marked for deletion.
void AddGeneratedEvents(VUVCompte& compte, uint32_t date, CPArray_T<VUVOpenEvent>& events) {
    VUVCompteOpGeneratesSet* generates = compte.GetOpAutoGenerates();
    const short generateCount = generates->GetResourcesCount();
    for (short n = 1; n <= generateCount && n > 0; ++n) {
        const short id = generates->GetNthResource(n, true);
        GenerateAuto generate;
        if (!generates->ReadResource(id, &generate) || generate.toBeDeleted) continue;
        Operation op;
        int32_t opId = 0;
        // Deleted or committed by hand since: nothing left to commit.
        if (!compte.FindOperation(DataID(generate.dataID), &op, &opId) || op.header.deleted ||
            op.status != kOpPrevu) {
            generate.toBeDeleted = 1;
            generates->SetResource(id, generate);
            continue;
        }
        if (op.date != generate.dateEngage) {
            generate.dateEngage = op.date;
            generates->SetResource(id, generate);
        }
        if (CPCompareDates(date, generate.dateEngage) < 0) continue;
        VUVOpenEvent event;
        event.kind = kOpenEventOperation;
        event.action = kOpenEventCommitGenerated;
        event.date = generate.dateEngage;
        event.status = kOpEngage;
        CPStrCopy(generate.libelle, event.libelle);
        event.sourceID = id;
        events.InsertSortedItem(event, nullptr, &VUVCompte::sCompareOpenEventsArrayItems);
    }
}

// Transfers another account left while this one was closed: the action from the first
// letter of the record's name, the key from the number after it.
void AddTransferEvents(VUVCompte& compte, CPArray_T<VUVOpenEvent>& events) {
    VUVCompteEventsSet* virements = compte.GetVirementEvts();
    const short virementCount = virements->GetResourcesCount();
    for (short n = 1; n <= virementCount && n > 0; ++n) {
        const short id = virements->GetNthResource(n, true);
        if (id == 0) continue;
        Str255 name = {};
        virements->GetResourceName(id, name);
        VUVOpenEvent event;
        event.kind = kOpenEventVirement;
        event.sourceID = id;
        if (name[0] > 0) {
            switch (name[1]) {
            case 'A':
                event.action = kOpenEventVirementCreate;
                break;
            case 'M':
                event.action = kOpenEventVirementUpdate;
                break;
            case 'C':
                event.action = kOpenEventVirementCommit;
                break;
            case 'D':
                event.action = kOpenEventVirementDelete;
                break;
            default:
                break;
            }
            event.key = int32_t(EventKey(name));
        }
        CPHandleStream data;
        Operation op(&compte, false);
        if (ReadEventData(*virements, id, data) && compte.ConvertEventToVirement(data, op)) {
            event.date = op.date;
            event.status = op.status;
            CPStrCopy(op.libelle, event.libelle);
        }
        events.InsertSortedItem(event, nullptr, &VUVCompte::sCompareOpenEventsArrayItems);
    }
}

} // namespace

void VUVCompte::BuildOpenEventsArray(bool, uint32_t date, CPArray_T<VUVOpenEvent>& events) {
    events.Clear();

    AddScheduleEvents(*this, date, events);
    AddGeneratedEvents(*this, date, events);
    AddTransferEvents(*this, events);

    VUVCompteTitresPrefs titres;
    GetPrefs(titres);
    if (titres.autoUpdate && !VUVQuotaviaIsPresent()) {
        VUVOpenEvent event;
        event.kind = kOpenEventTitres;
        event.date = CPGetDate();
        events.InsertSortedItem(event, nullptr, &sCompareOpenEventsArrayItems);
    }
}

bool VUVCompte::EditOpenEventsArray(CPArray_T<VUVOpenEvent>& events) {
    const auto edit = gDocumentHooks.compte.openEvents;
    return edit && edit(this, events);
}

void VUVCompte::HandleOpenEvents(bool checkSetting, uint32_t date) {
    if (checkSetting && !GetGenerateOpAuto()) return;
    CPArray_T<VUVOpenEvent> events;
    BuildOpenEventsArray(false, date, events);
    if (events.GetNumItems() > 0 && EditOpenEventsArray(events)) ApplyOpenEventsArray(events);
}

void VUVCompte::ApplyOpenEventsArray(CPArray_T<VUVOpenEvent>& events) {
    VUVStackCompteLoad bulk(*this);
    VUVCompteOpAutosSet* autos = GetOpAutomatiques();
    VUVCompteOpGeneratesSet* generates = GetOpAutoGenerates();
    for (uint32_t i = 1; i <= events.GetNumItems(); ++i) {
        VUVOpenEvent event;
        events.GetArrayItem(i, event);
        if (event.kind == kOpenEventVirement) {
            ApplyVirementEvent(event);
            continue;
        }
        if (event.kind == kOpenEventTitres) {
            if (!event.skip && !event.postpone) {
                VUVCompteTitresPrefs titres;
                GetPrefs(titres);
                AutoUpdateTitres(titres);
            }
            continue;
        }
        if (event.kind != kOpenEventOperation) continue;
        const short id = short(event.sourceID);
        if (event.action == kOpenEventCommitGenerated) {
            GenerateAuto generate;
            if (!generates->ReadResource(id, &generate)) continue;
            if (!event.skip && !event.postpone) {
                Operation op;
                int32_t opId = 0;
                if (FindOperation(DataID(generate.dataID), &op, &opId) && !op.header.deleted &&
                    op.status == kOpPrevu) {
                    op.status = kOpEngage;
                    ModifyOperation(opId, op);
                    if (HandleOperationVirement(opId, op, true, true, true, true)) ModifyOperation(opId, op);
                }
            }
            if (!event.postpone) generates->RemoveResource(id);
            continue;
        }

        OperationAuto autoOp;
        if (!autos->ReadResource(id, &autoOp)) continue;
        bool moved = false;
        const bool valid = SkipExcludedMonths(autoOp, moved);
        if (moved) autos->SetResource(id, autoOp);
        if (!valid || event.postpone) continue;
        if (event.skip) {
            if (Advance(autoOp)) autos->SetResource(id, autoOp);
            continue;
        }
        Operation op(this, false);
        const OpStatus status = event.action == kOpenEventCreateEngage ? kOpEngage : kOpPrevu;
        // A formula that fails makes nothing: the occurrence stays due.
        if (!AutoToOperation(autoOp, id, &op, status, true)) continue;
        int32_t opId = 0;
        AddOperation(op, &opId, false);
        CPArray_T<short> list;
        if (GetOpAutoSousOpsArray(autoOp.sousOpsID, list)) CreateListOfSousOps(opId, list);
        GetOperation(opId, &op);
        const double tvaSousOps = op.montantTvaSousOp;
        if (op.tva == 0 && std::fabs(tvaSousOps) >= kNullAmount) {
            op.montantTva = tvaSousOps;
            ModifyOperation(opId, op);
        }
        if (event.action == kOpenEventCreatePrevu && !autoOp.doNotConvert) {
            // Proposes the commitment of the planned operation when its date comes.
            GenerateAuto generate;
            generate.toBeDeleted = 0;
            generate.dateEngage = autoOp.next;
            generate.dataID = int16_t(op.header.dataID);
            generate.confirmation = 1;
            CPStrCopy(op.libelle, generate.libelle);
            Str255 name;
            CPStrCopy(op.libelle, name);
            generates->AddResource(generates->GetUniqueID(), name, generate, nullptr);
        }
        Advance(autoOp);
        autoOp.number = int16_t(autoOp.number + 1);
        autos->SetResource(id, autoOp);
        if (HandleOperationVirement(opId, op, true, false, true, true)) ModifyOperation(opId, op);
    }
}

void VUVCompte::ApplyVirementEvent(const VUVOpenEvent& event) {
    VUVCompteEventsSet* virements = GetVirementEvts();
    const short id = short(event.sourceID);
    Str255 name = {};
    if (!virements->ResourceExists(id)) return;
    virements->GetResourceName(id, name);
    if (event.postpone) return;
    if (!event.skip && name[0] > 0) {
        const uint32_t key = EventKey(name);
        CPHandleStream data;
        ReadEventData(*virements, id, data);
        Operation op(this, false);
        int32_t opId = 0;
        switch (event.action) {
        case kOpenEventVirementCreate:
            if (ConvertEventToVirement(data, op)) {
                op.virementTargetKey = key;
                AddOperation(op, &opId, false);
                AddEventSousOperations(data, opId, op);
            }
            break;
        case kOpenEventVirementUpdate:
            if (FindTargetOperation(key, &opId, &op) && ConvertEventToVirement(data, op)) {
                op.virementTargetKey = key;
                ModifyOperation(opId, op);
                if (HandleOperationVirement(opId, op, true, false, true, true)) ModifyOperation(opId, op);
            }
            break;
        case kOpenEventVirementCommit:
            if (FindTargetOperation(key, &opId, &op) && op.status == kOpPrevu) {
                op.status = kOpEngage;
                ModifyOperation(opId, op);
                if (HandleOperationVirement(opId, op, true, true, true, true)) ModifyOperation(opId, op);
            }
            break;
        case kOpenEventVirementDelete:
            if (FindTargetOperation(key, &opId, &op)) {
                DeleteOperation(opId);
                KillOperationVirement(op, true);
            }
            break;
        default:
            break;
        }
    }
    virements->RemoveResource(id);
}

// ---- predefined splits

bool VUVCompte::SousOpPredToSousOp(short predId, Operation& op, SousOperation* sousOp) {
    SousOpPredefinie pred;
    if (predId == 0 || !GetSousOpPredefinies()->ReadResource(predId, &pred)) return false;
    *sousOp = SousOperation(op);
    sousOp->categorie = pred.opCategorie ? op.categorie : pred.categorie;
    sousOp->affectation = pred.opAffectation ? op.affectation : pred.affectation;
    sousOp->tiers = pred.opTiers ? op.tiers : pred.tiers;
    sousOp->affaire = pred.opAffaire ? op.affaire : pred.affaire;
    const int16_t opMonth = op.mois;
    switch (int16_t(pred.mois)) {
    case kMonthCurrent:
        sousOp->mois = opMonth;
        break;
    case kMonthNext:
        sousOp->mois = opMonth >= 12 ? 1 : int16_t(opMonth + 1);
        break;
    case kMonthPrevious:
        sousOp->mois = opMonth <= 1 ? 12 : int16_t(opMonth - 1);
        break;
    default:
        sousOp->mois = pred.mois;
        break;
    }

    Str255 formula = {};
    if (pred.askForMontant) {
        do {
            if (!CPAskDialog(kVUVPredSplitPromptStrings, kVUVPredSplitPromptIndex, pred.libelle, formula))
                return false;
        } while (formula[0] == 0);
    } else {
        CPStrCopy(pred.montant, formula);
    }
    VUVOperationFunctions opFunctions(this, &op);
    VUVSsOperationFunctions functions(&opFunctions, &op, sousOp, 0);
    double montant = 0;
    int16_t error = 0, position = 0, length = 0;
    if (!CPEvaluateFormule(formula, &functions, montant, error, position, length)) {
        CPString text{kVUVFormuleErrorStrings, kVUVFormuleFailedIndex};
        CPStrInsertVar(text, 1, formula);
        CPAlertDialog(text);
        return false;
    }
    switch (pred.debCred) {
    case kMontantDebit:
        montant = -std::fabs(montant);
        break;
    case kMontantCredit:
        montant = std::fabs(montant);
        break;
    default:
        if (op.montant < 0) montant = -montant;
        break;
    }
    sousOp->montant = montant;
    sousOp->tva = pred.opTva ? op.tva : pred.tva;
    sousOp->montantTva = CalculateTVA(montant, sousOp->tva, false);

    Str255 libelle;
    CPStrCopy(pred.libelle, libelle);
    VUVOperationVariables opVariables(this, &op);
    VUVSsOperationVariables variables(&opVariables, &op, sousOp);
    CPEvaluateString(libelle, true, &variables, kCPVariableOpen, kCPVariableClose);
    CPStrCopy(libelle, sousOp->libelle, 99);
    return true;
}
