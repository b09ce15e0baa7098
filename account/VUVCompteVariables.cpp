#include "account/VUVCompteVariables.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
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
