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

// A scheduled operation and a simulation item convert the same texts and dates.
template <class T> static void ScheduleFields(T& r, const CPRecordCoder& code) {
    code.Texts(r.libelle, r.montant);
    r.next = code.Date(r.next);
    r.dateLimit = code.Date(r.dateLimit);
}

KAMBRIO_RECORD_CODING(OperationAuto, ScheduleFields<OperationAuto>)

// ---------------------------------------------------------------------------
// GenerateAuto

void GenerateAuto::ByteSwap() {
    dateEngage = CPByteSwap(dateEngage);
    dataID = CPByteSwap(dataID);
}

static void GenerateAutoFields(GenerateAuto& r, const CPRecordCoder& code) {
    code.Texts(r.libelle);
    r.dateEngage = code.Date(r.dateEngage);
}

KAMBRIO_RECORD_CODING(GenerateAuto, GenerateAutoFields)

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

static void OpPredefinieFields(OpPredefinie& r, const CPRecordCoder& code) {
    code.Texts(r.libelle, r.montant);
    r.date = code.Date(r.date);
}

KAMBRIO_RECORD_CODING(OpPredefinie, OpPredefinieFields)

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

static void SousOpPredefinieFields(SousOpPredefinie& r, const CPRecordCoder& code) {
    code.Texts(r.libelle, r.montant);
}

KAMBRIO_RECORD_CODING(SousOpPredefinie, SousOpPredefinieFields)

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

KAMBRIO_RECORD_CODING(Simulation, ScheduleFields<Simulation>)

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
