#include "records/Operation.h"

#include "account/VUVCompteServices.h"
#include "core/CPException.h"
#include "platform/Clock.h"
#include "records/VUVCompteDefaultValues.h"

// The month that a default month code gives for `now`: relative codes from
// today's month; a month 1 to 12 as it stands; anything else the current month.
static CPMonth MonthOfDefaultCode(DefaultMonth code, CPDate now) {
    PlatformDateTime today;
    PlatformSecondsToDate(now, today);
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

void Operation::Encode(const CPDataEncoding& encoding) {
    header.Encode(encoding);
    CPRecordEncodeText(libelle, sizeof libelle, encoding);
    CPRecordEncodeText(noCheque, sizeof noCheque, encoding);
    CPRecordEncodeText(releve, sizeof releve, encoding);
    CPRecordEncodeText(noPiece, sizeof noPiece, encoding);
    date = CPEncodeDate(date, encoding);
    datePointe = CPEncodeDate(datePointe, encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void Operation::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    header.Decode(encoding);
    CPRecordDecodeText(libelle, sizeof libelle, encoding);
    CPRecordDecodeText(noCheque, sizeof noCheque, encoding);
    CPRecordDecodeText(releve, sizeof releve, encoding);
    CPRecordDecodeText(noPiece, sizeof noPiece, encoding);
    date = CPDecodeDate(date, encoding);
    datePointe = CPDecodeDate(datePointe, encoding);
}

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

void SousOperation::Encode(const CPDataEncoding& encoding) {
    header.Encode(encoding);
    CPRecordEncodeText(libelle, sizeof libelle, encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void SousOperation::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    header.Decode(encoding);
    CPRecordDecodeText(libelle, sizeof libelle, encoding);
}
