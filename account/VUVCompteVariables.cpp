#include "account/VUVCompteVariables.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "records/OperationAuto.h"

#include <cstdio>

namespace {

enum : int16_t {
    kFnNbOperations = 2,
    kFnSoldePointe = 3,
    kFnSoldeEngage = 4,
    kFnSoldePrevu = 5,
    kFnMontant = 6,
    kFnMontantVentile = 7,
    kFnResteAVentiler = 8,
    kFnNbVentilations = 9,
    kFnOccurrences = 10,
};

enum : int16_t {
    kVarBanque = 1,
    kVarCompte = 2,
    kVarNumeroCompte = 3,
    kVarSens = 4,
    kVarMois = 5,
    kVarMoisSuivant = 6,
    kVarMoisPrecedent = 7,
    kVarNoMois = 8,
    kVarNoMoisSuivant = 9,
    kVarNoMoisPrecedent = 10,
    kVarTrimestre = 11,
    kVarAn = 12,
    kVarAnnee = 13,
    kVarTitre = 14,
    kVarSensTitre = 15,
    kVarQuantite = 16,
    kVarSsLibelle = 17,
    kVarSsSens = 18,
    kVarSsMois = 19,
    kVarAutoDate = 20,
    kVarAutoDateAbregee = 21,
    kVarAutoAn = 22,
    kVarAutoAnnee = 23,
    kVarAutoTrimestre = 24,
    kVarAutoNoMois = 25,
    kVarAutoNoMoisPrecedent = 26,
    kVarAutoNoMoisSuivant = 27,
    kVarAutoMois = 28,
    kVarAutoMoisPrecedent = 29,
    kVarAutoMoisSuivant = 30,
    kVarAutoJour = 31,
    kVarAutoJourSemaine = 32,
    kVarAutoOccurrence = 33,
};

// Words of the variables (list 359).
enum : short {
    kWordsStrings = 359,
    kWordDebit = 30,
    kWordCredit = 31,
    kWordVente = 32,
    kWordAchat = 33,
    kWordPremier = 34,
    kWordNieme = 35,
};

int16_t NextMonth(int16_t m) {
    return m >= 12 ? 1 : int16_t(m + 1);
}
int16_t PreviousMonth(int16_t m) {
    return m <= 1 ? 12 : int16_t(m - 1);
}

void Number(long n, unsigned char* value) {
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%ld", n);
    value[0] = uint8_t(length);
    std::memcpy(value + 1, text, size_t(length));
}

void Word(short index, unsigned char* value) {
    CPStrCopy(CPString(kWordsStrings, index), value);
}

// "1er", "2e": the ordinal word with ^1 the number.
void Ordinal(int n, unsigned char* value) {
    CPString text(kWordsStrings, n == 1 ? kWordPremier : kWordNieme);
    Str255 number;
    Number(n, number);
    CPStrInsertVar(text, 1, number);
    CPStrCopy(text, value);
}

} // namespace

// ---- the account's own names

bool VUVCompte::EvaluateFunction(const unsigned char* name, const ParamStack& params, double& result, bool& ok) {
    for (int16_t index = kVUVCompteFirstFunction; index <= kVUVCompteLastFunction; ++index) {
        if (!CPFunctionCompare(name, kVUVCompteFunctionsStrings, index)) continue;
        MontantSet soldes;
        GetSoldesValues(&soldes);
        switch (index) {
        case kFnNbOperations: result = GetNbOfOperations(); break;
        case kFnSoldePointe: result = soldes.pointe; break;
        case kFnSoldeEngage: result = soldes.engage; break;
        default: result = soldes.prevu; break;
        }
        ok = true;
        return true;
    }
    // One function per currency of the group: x read in that currency, given in the
    // account's. The group names its first functions after its currencies; a
    // currency's symbol also calls it, with one parameter.
    if (VUVUserPreferences* group = VUVGetUserPreferences()) {
        VUVUserDevisesSet* devises = group->GetDevises();
        const short count = devises ? devises->GetResourcesCount() : 0;
        for (short i = 1; i <= count && i > 0; ++i) {
            const short id = devises->GetNthResource(i, true);
            FunctionInfos infos{};
            group->GetFunctionsInfos(i, infos);
            bool converts = false;
            if (infos.name[0] != 0 && CPEqualString(infos.name, name, false)) {
                if (params.count != 1) {
                    ok = false;
                    return true;
                }
                converts = true;
            } else if (params.count == 1) {
                Devise devise;
                converts = devises->ReadResource(id, &devise) && devise.symbol[0] != 0 &&
                           CPEqualString(devise.symbol, name, true);
            }
            if (!converts) continue;
            const double v = group->MontantToDevise(GetCompteDevise(), params.params[0]);
            result = group->DeviseToMontant(group->DeviseIdToCode(id), v);
            ok = true;
            return true;
        }
    }
    return CPFunctionsProvider::EvaluateFunction(name, params, result, ok);
}

bool VUVCompte::EvaluateVariable(const unsigned char* name, unsigned char* value) {
    switch (FindVariable(name)) {
    case kVarBanque: {
        VUVCompteBanqueInfos infos;
        GetBanqueInfos(&infos);
        CPStrCopy(infos.banque, value);
        return true;
    }
    case kVarCompte: GetName(value); return true;
    case kVarNumeroCompte: {
        VUVCompteBanqueInfos infos;
        GetBanqueInfos(&infos);
        CPStrCopy(infos.numeroCompte, value);
        return true;
    }
    default: return CPVariablesProvider::EvaluateVariable(name, value);
    }
}

// ---- functions of one record

VUVOperationFunctions::VUVOperationFunctions(VUVCompte* compte, Operation* op)
    : CPFunctionsProvider(compte, kVUVCompteFunctionsStrings, kFnMontant, kFnNbVentilations), mOperation(op) {}

bool VUVOperationFunctions::EvaluateFunction(const unsigned char* name, const ParamStack& params, double& result,
                                             bool& ok) {
    for (int16_t index = mFirst; index <= mLast; ++index) {
        if (!CPFunctionCompare(name, mListId, index)) continue;
        const double montant = mOperation->montant, ventile = mOperation->montantSousOp;
        switch (index) {
        case kFnMontant: result = montant; break;
        case kFnMontantVentile: result = ventile; break;
        case kFnResteAVentiler: result = montant - ventile; break;
        default: result = mOperation->sousOpsNbr; break;
        }
        ok = true;
        return true;
    }
    return CPFunctionsProvider::EvaluateFunction(name, params, result, ok);
}

VUVSsOperationFunctions::VUVSsOperationFunctions(VUVOperationFunctions* next, Operation* op, SousOperation* sousOp,
                                                 double montant)
    : CPFunctionsProvider(next, 0), mOperation(op), mSousOperation(sousOp), mMontant(montant) {}

bool VUVSsOperationFunctions::EvaluateFunction(const unsigned char* name, const ParamStack& params, double& result,
                                               bool& ok) {
    if (CPFunctionCompare(name, kVUVCompteFunctionsStrings, kFnResteAVentiler)) {
        const double montant = mOperation->montant, ventile = mOperation->montantSousOp;
        result = montant - ventile + mMontant;
        ok = true;
        return true;
    }
    return CPFunctionsProvider::EvaluateFunction(name, params, result, ok);
}

VUVOpAutoFunctions::VUVOpAutoFunctions(VUVCompte* compte, VUVOperationFunctions*, OperationAuto* autoOp)
    : CPFunctionsProvider(compte, kVUVCompteFunctionsStrings, kFnOccurrences, kFnOccurrences), mAuto(autoOp) {}

bool VUVOpAutoFunctions::EvaluateFunction(const unsigned char* name, const ParamStack& params, double& result,
                                          bool& ok) {
    if (CPFunctionCompare(name, mListId, kFnOccurrences)) {
        result = mAuto->number;
        ok = true;
        return true;
    }
    return CPFunctionsProvider::EvaluateFunction(name, params, result, ok);
}

VUVSimulationFunctions::VUVSimulationFunctions(VUVCompte* compte, VUVOperationFunctions*, Simulation* simulation)
    : CPFunctionsProvider(compte, kVUVCompteFunctionsStrings, kFnOccurrences, kFnOccurrences),
      mSimulation(simulation) {}

bool VUVSimulationFunctions::EvaluateFunction(const unsigned char* name, const ParamStack& params, double& result,
                                              bool& ok) {
    if (CPFunctionCompare(name, mListId, kFnOccurrences)) {
        result = mSimulation->number;
        ok = true;
        return true;
    }
    return CPFunctionsProvider::EvaluateFunction(name, params, result, ok);
}

// ---- variables of one record

VUVOperationVariables::VUVOperationVariables(VUVCompte* compte, Operation* op)
    : CPVariablesProvider(compte, kVUVCompteVariablesStrings, kVarSens, kVarQuantite), mCompte(compte),
      mOperation(op) {}

bool VUVOperationVariables::EvaluateVariable(const unsigned char* name, unsigned char* value) {
    const int16_t index = FindVariable(name);
    if (index == 0) return CPVariablesProvider::EvaluateVariable(name, value);
    const Operation& op = *mOperation;
    const double montant = op.montant;
    const int16_t mois = op.mois;
    const int16_t year = CPGetYear(op.date);
    const bool titre = op.isATitre && mCompte->GetTitres()->ResourceExists(short(op.titre));
    switch (index) {
    case kVarSens: Word(montant < 0 ? kWordDebit : kWordCredit, value); return true;
    case kVarMois: CPGetMonthName(mois, value); return true;
    case kVarMoisSuivant: CPGetMonthName(NextMonth(mois), value); return true;
    case kVarMoisPrecedent: CPGetMonthName(PreviousMonth(mois), value); return true;
    case kVarNoMois: Number(mois, value); return true;
    case kVarNoMoisSuivant: Number(NextMonth(mois), value); return true;
    case kVarNoMoisPrecedent: Number(PreviousMonth(mois), value); return true;
    case kVarTrimestre: Number((mois - 1) / 3 + 1, value); return true;
    case kVarAn: Number(year % 100, value); return true;
    case kVarAnnee: Number(year, value); return true;
    case kVarTitre:
        if (!titre) return false;
        mCompte->GetTitres()->GetResourceName(short(op.titre), value);
        return true;
    case kVarSensTitre:
        if (!titre) return false;
        Word(montant < 0 ? kWordAchat : kWordVente, value);
        return true;
    default: // quantity
        if (!titre) return false;
        MacNumToStr(op.quantity, value, 4, true);
        return true;
    }
}

VUVSsOperationVariables::VUVSsOperationVariables(CPVariablesProvider* next, Operation* op, SousOperation* sousOp)
    : CPVariablesProvider(next, kVUVCompteVariablesStrings, kVarSsLibelle, kVarSsMois), mOperation(op),
      mSousOperation(sousOp) {}

bool VUVSsOperationVariables::EvaluateVariable(const unsigned char* name, unsigned char* value) {
    switch (FindVariable(name)) {
    case kVarSsLibelle: CPStrCopy(mOperation->libelle, value); return true;
    case kVarSsSens: Word(mSousOperation->montant < 0 ? kWordDebit : kWordCredit, value); return true;
    case kVarSsMois: CPGetMonthName(mSousOperation->mois, value); return true;
    default: return CPVariablesProvider::EvaluateVariable(name, value);
    }
}

VUVOpAutoVariables::VUVOpAutoVariables(VUVCompte*, VUVOperationVariables* next, OperationAuto* autoOp)
    : CPVariablesProvider(next, kVUVCompteVariablesStrings, kVarAutoDate, kVarAutoOccurrence), mAuto(autoOp) {}

bool VUVOpAutoVariables::EvaluateVariable(const unsigned char* name, unsigned char* value) {
    const int16_t index = FindVariable(name);
    if (index == 0) return CPVariablesProvider::EvaluateVariable(name, value);
    const CPDate next = mAuto->next;
    const int16_t month = CPGetMonth(next), year = CPGetYear(next);
    switch (index) {
    case kVarAutoDate: CPDateToShortString(next, value); return true;
    case kVarAutoDateAbregee: CPDateToAbbrevString(next, value); return true;
    case kVarAutoAn: {
        // The last two digits as written: 2008 gives "08".
        Str255 digits;
        Number(year, digits);
        if (digits[0] < 3)
            value[0] = 0;
        else
            CPStrCopy(digits, short(digits[0] - 1), value, 2);
        return true;
    }
    case kVarAutoAnnee: Number(year, value); return true;
    case kVarAutoTrimestre: Ordinal((month + 2) / 3, value); return true;
    case kVarAutoNoMois: Number(month, value); return true;
    case kVarAutoNoMoisPrecedent: Number(PreviousMonth(month), value); return true;
    case kVarAutoNoMoisSuivant: Number(NextMonth(month), value); return true;
    case kVarAutoMois: CPGetMonthName(month, value); return true;
    case kVarAutoMoisPrecedent: CPGetMonthName(PreviousMonth(month), value); return true;
    case kVarAutoMoisSuivant: CPGetMonthName(NextMonth(month), value); return true;
    case kVarAutoJour: Number(CPGetDayOfMonth(next), value); return true;
    case kVarAutoJourSemaine: CPGetDayName(CPGetDayOfWeek(next), value); return true;
    default: Ordinal(mAuto->number + 1, value); return true;
    }
}

// ---- dictionary names

VUVDicoVariables::VUVDicoVariables(VUVCompte* compte, CPVariablesProvider* next)
    : CPVariablesProvider(next, 0), mCompte(compte) {}

int16_t VUVDicoVariables::GetNbOfVariables() {
    const int16_t own = mCompte->GetDico()->GetResourcesCount();
    return int16_t(own + (mNext ? mNext->GetNbOfVariables() : 0));
}

void VUVDicoVariables::GetVariablesInfos(int16_t n, VariablesInfos& infos) {
    const int16_t own = mCompte->GetDico()->GetResourcesCount();
    if (n > own) {
        if (mNext)
            mNext->GetVariablesInfos(int16_t(n - own), infos);
        else
            infos = VariablesInfos{};
        return;
    }
    infos = VariablesInfos{};
    infos.variable = true;
    if (n < 1) return;
    Str255 name = {};
    mCompte->GetDico()->GetNthResource(n, name);
    CPStrCopy(name, infos.name, 31);
}

// ---- document templates

namespace {

enum : short { kDocVariablesStrings = 400, kDocVariablesCount = 26 };

bool IsEmptyAddress(const VUVUserAddress& a) {
    return a.company[0] == 0 && a.lastName[0] == 0 && a.firstName[0] == 0 && a.address1[0] == 0 &&
           a.address2[0] == 0 && a.town[0] == 0;
}

void CpVille(const VUVUserAddress& a, unsigned char* value) {
    CPStrCopy(a.cp, value);
    CPStrConcat(value, reinterpret_cast<const unsigned char*>("\001 "));
    CPStrConcat(value, a.town);
}

} // namespace

bool VUVCompte::sCompteDocVariables(const unsigned char* name, unsigned char* value, void* data, uint32_t) {
    auto* compte = static_cast<VUVCompte*>(data);
    int16_t index = 0;
    for (int16_t i = 1; i <= kDocVariablesCount && index == 0; ++i)
        if (CPEqualString(CPString(kDocVariablesStrings, i), name, false)) index = i;
    if (index == 0) return false;

    VUVCompteBanqueInfos banque;
    compte->GetBanqueInfos(&banque);
    const short contactIndex = compte->GetCurrentContact();
    const VUVCompteBanqueContact& contact =
        banque.contacts[contactIndex >= 0 && contactIndex < VUVCompteBanqueInfos::kContactsCount ? contactIndex : 0];
    VUVUserAddress address;
    compte->GetUserAddress(&address);
    if (IsEmptyAddress(address)) {
        if (VUVUserPreferences* group = VUVGetUserPreferences()) group->GetUserAddress(&address);
    }
    const bool hasAddress2 = address.address2[0] != 0;
    value[0] = 0;
    switch (index) {
    case 1: CPStrCopy(banque.banque, value); break;
    case 2: CPStrCopy(banque.bic, value); break;
    case 3: compte->GetCompteRIB(value); break;
    case 8: compte->GetCompteIBAN(value); break;
    case 4: CPStrCopy(banque.etablissement, value); break;
    case 5: CPStrCopy(banque.guichet, value); break;
    case 6: CPStrCopy(banque.numeroCompte, value); break;
    case 7: CPStrCopy(banque.cleRIB, value); break;
    case 9: CPStrCopy(banque.adresse, value); break;
    case 10: CPStrCopy(banque.cp, value); break;
    case 11: CPStrCopy(banque.ville, value); break;
    case 12: CPStrCopy(contact.Name, value); break;
    case 13: CPStrCopy(contact.Function, value); break;
    case 14: CPStrCopy(contact.Phone, value); break;
    case 15: CPStrCopy(address.company, value); break;
    case 16: CPStrCopy(address.firstName, value); break;
    case 17: CPStrCopy(address.lastName, value); break;
    case 18: CPStrCopy(address.address1, value); break;
    case 19:
        if (hasAddress2)
            CPStrCopy(address.address2, value);
        else
            CpVille(address, value);
        break;
    case 20:
        if (hasAddress2)
            CpVille(address, value);
        else
            CPStrCopy(address.country, value);
        break;
    case 21:
        if (hasAddress2) CPStrCopy(address.country, value);
        break;
    case 22: CPStrCopy(address.town, value); break;
    case 23: CPStrCopy(address.phone, value); break;
    case 24: CPStrCopy(address.fax, value); break;
    case 25: CPStrCopy(address.email, value); break;
    default: CPDateToShortString(CPGetDate(), value); break;
    }
    return true;
}
