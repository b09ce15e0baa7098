#include "records/Operation.h"

#include "core/CPException.h"
#include "platform/Clock.h"
#include "records/Identifiers.h"
#include "records/MonthCode.h"
#include "records/VUVCompteDefaultValues.h"
#include "records/VUVCompteServices.h"

CPMonth MonthOfDefaultCode(DefaultMonth code, CPDate date) {
    PlatformDateTime today;
    PlatformSecondsToDate(date, today);
    switch (code) {
    case kMonthPrevious:
        return today.month == 1 ? 12 : CPMonth(today.month - 1);
    case kMonthNext:
        return today.month == 12 ? 1 : CPMonth(today.month + 1);
    default:
        return code >= 1 && code <= 12 ? code : today.month;
    }
}

// The header is built first: its creation time is the operation's date.
Operation::Operation() : date(header.creation) {}

CPDate Operation::GetDatePointe() const {
    return OperationFields::GetDatePointe(*this);
}

Operation::Operation(VUVCompteServices* compte, bool titre) : date(header.creation) {
    VUVCompteDefaultValues defaults;
    compte->GetDefaultValues(&defaults);

    tva = defaults.debCred != kMontantDebit ? defaults.tvaRec : defaults.tvaDep;
    mode = defaults.mode;
    categorie = defaults.categorie;
    affectation = defaults.affectation;
    status = defaults.status;
    mois = MonthOfDefaultCode(defaults.mois, date);
    isATitre = titre ? 1 : 0;
}

void Operation::ByteSwap() {
    date = CPByteSwap(date);
    montant = CPByteSwap(montant);
    tva = CPByteSwap(tva);
    montantTva = CPByteSwap(montantTva);
    sousOpsNbr = CPByteSwap(sousOpsNbr);
    montantSousOp = CPByteSwap(montantSousOp);
    mode = CPByteSwap(mode);
    categorie = CPByteSwap(categorie);
    mois = CPByteSwap(mois);
    datePointe = CPByteSwap(datePointe);
    titre = CPByteSwap(titre);
    quantity = CPByteSwap(quantity);
    virementId = CPByteSwap(virementId);
    virementKey = CPByteSwap(virementKey);
    virementTargetKey = CPByteSwap(virementTargetKey);
    note = CPByteSwap(note);
    pj = CPByteSwap(pj);
    montantTvaSousOp = CPByteSwap(montantTvaSousOp);
    tiers = CPByteSwap(tiers);
    affaire = CPByteSwap(affaire);
    montantOrigine = CPByteSwap(montantOrigine);
    facture = CPByteSwap(facture);
    affectation = CPByteSwap(affectation);
    automatique = CPByteSwap(automatique);
    pourcentagePerso = CPByteSwap(pourcentagePerso);
}

static void OperationFields(Operation& r, const CPRecordCoder& code) {
    code.Part(r.header);
    code.Texts(r.libelle, r.noCheque, r.releve, r.noPiece);
    r.date = code.Date(r.date);
    r.datePointe = code.Date(r.datePointe);
}

KAMBRIO_RECORD_CODING(Operation, OperationFields)

SousOperation::SousOperation(const Operation& op) {
    // A wider number would be cut and tie the line to another operation.
    if (op.header.dataID > kMaxOperationNumber) throw CPException(kParamErr);
    header.dataID = DataID(op.sousOpsNbr + 1);
    operation = uint16_t(op.header.dataID);
    categorie = op.categorie;
    mois = op.mois;
    tva = op.tva;
    tiers = op.tiers;
    affaire = op.affaire;
    affectation = op.affectation;
}

void SousOperation::ByteSwap() {
    operation = CPByteSwap(operation);
    montant = CPByteSwap(montant);
    tva = CPByteSwap(tva);
    montantTva = CPByteSwap(montantTva);
    categorie = CPByteSwap(categorie);
    mois = CPByteSwap(mois);
    tiers = CPByteSwap(tiers);
    affaire = CPByteSwap(affaire);
    montantOrigine = CPByteSwap(montantOrigine);
    affectation = CPByteSwap(affectation);
    note = CPByteSwap(note);
    pj = CPByteSwap(pj);
    pourcentagePerso = CPByteSwap(pourcentagePerso);
}

static void SousOperationFields(SousOperation& r, const CPRecordCoder& code) {
    code.Part(r.header);
    code.Texts(r.libelle);
}

KAMBRIO_RECORD_CODING(SousOperation, SousOperationFields)
