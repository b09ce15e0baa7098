#include "records/OperationAuto.h"

// ---------------------------------------------------------------------------
// OperationAuto

void OperationAuto::ByteSwap() {
    next = CPByteSwap(next);
    nextDay = CPByteSwap(nextDay);
    periode = CPByteSwap(periode);
    monthFilter = CPByteSwap(monthFilter);
    dateLimit = CPByteSwap(dateLimit);
    numberLimit = CPByteSwap(numberLimit);
    number = CPByteSwap(number);
    before = CPByteSwap(before);
    tva = CPByteSwap(tva);
    mode = CPByteSwap(mode);
    categorie = CPByteSwap(categorie);
    mois = CPByteSwap(mois);
    sousOpsID = CPByteSwap(sousOpsID);
    placementEmpruntID = CPByteSwap(placementEmpruntID);
    tiers = CPByteSwap(tiers);
    affaire = CPByteSwap(affaire);
    virement = CPByteSwap(virement);
    affectation = CPByteSwap(affectation);
}

void OperationAuto::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(libelle, sizeof(libelle), encoding);
    CPRecordEncodeText(montant, sizeof(montant), encoding);
    next = CPEncodeDate(next, encoding);
    dateLimit = CPEncodeDate(dateLimit, encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void OperationAuto::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPRecordDecodeText(libelle, sizeof(libelle), encoding);
    CPRecordDecodeText(montant, sizeof(montant), encoding);
    next = CPDecodeDate(next, encoding);
    dateLimit = CPDecodeDate(dateLimit, encoding);
}

// ---------------------------------------------------------------------------
// GenerateAuto

void GenerateAuto::ByteSwap() {
    dateEngage = CPByteSwap(dateEngage);
    dataID = CPByteSwap(dataID);
}

void GenerateAuto::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(libelle, sizeof(libelle), encoding);
    dateEngage = CPEncodeDate(dateEngage, encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void GenerateAuto::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPRecordDecodeText(libelle, sizeof(libelle), encoding);
    dateEngage = CPDecodeDate(dateEngage, encoding);
}

// ---------------------------------------------------------------------------
// OpPredefinie

void OpPredefinie::ByteSwap() {
    tva = CPByteSwap(tva);
    date = CPByteSwap(date);
    mode = CPByteSwap(mode);
    categorie = CPByteSwap(categorie);
    mois = CPByteSwap(mois);
    sousOpsID = CPByteSwap(sousOpsID);
    tiers = CPByteSwap(tiers);
    affaire = CPByteSwap(affaire);
    virement = CPByteSwap(virement);
    affectation = CPByteSwap(affectation);
}

void OpPredefinie::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(libelle, sizeof(libelle), encoding);
    CPRecordEncodeText(montant, sizeof(montant), encoding);
    date = CPEncodeDate(date, encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void OpPredefinie::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPRecordDecodeText(libelle, sizeof(libelle), encoding);
    CPRecordDecodeText(montant, sizeof(montant), encoding);
    date = CPDecodeDate(date, encoding);
}

// ---------------------------------------------------------------------------
// SousOpPredefinie

void SousOpPredefinie::ByteSwap() {
    tva = CPByteSwap(tva);
    categorie = CPByteSwap(categorie);
    mois = CPByteSwap(mois);
    tiers = CPByteSwap(tiers);
    affaire = CPByteSwap(affaire);
    affectation = CPByteSwap(affectation);
}

void SousOpPredefinie::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(libelle, sizeof(libelle), encoding);
    CPRecordEncodeText(montant, sizeof(montant), encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void SousOpPredefinie::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPRecordDecodeText(libelle, sizeof(libelle), encoding);
    CPRecordDecodeText(montant, sizeof(montant), encoding);
}

// ---------------------------------------------------------------------------
// Simulation

void Simulation::ByteSwap() {
    resID = CPByteSwap(resID);
    next = CPByteSwap(next);
    nextDay = CPByteSwap(nextDay);
    periode = CPByteSwap(periode);
    monthFilter = CPByteSwap(monthFilter);
    dateLimit = CPByteSwap(dateLimit);
    numberLimit = CPByteSwap(numberLimit);
    number = CPByteSwap(number);
    placementEmpruntID = CPByteSwap(placementEmpruntID);
}

void Simulation::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(libelle, sizeof(libelle), encoding);
    CPRecordEncodeText(montant, sizeof(montant), encoding);
    next = CPEncodeDate(next, encoding);
    dateLimit = CPEncodeDate(dateLimit, encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void Simulation::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPRecordDecodeText(libelle, sizeof(libelle), encoding);
    CPRecordDecodeText(montant, sizeof(montant), encoding);
    next = CPDecodeDate(next, encoding);
    dateLimit = CPDecodeDate(dateLimit, encoding);
}

// ---------------------------------------------------------------------------
// PlacementEmprunt

void PlacementEmprunt::ByteSwap() {
    montant = CPByteSwap(montant);
    taux = CPByteSwap(taux);
    duree = CPByteSwap(duree);
    frais = CPByteSwap(frais);
    assurance = CPByteSwap(assurance);
    resultat = CPByteSwap(resultat);
}

// No texts or dates.
void PlacementEmprunt::Encode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void PlacementEmprunt::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}
