#include "records/Facture.h"

// FactureHeader

void FactureHeader::ByteSwap() {
    date = CPByteSwap(date);
    client = CPByteSwap(client);
    date_devis = CPByteSwap(date_devis);
    date_bl = CPByteSwap(date_bl);
    total_ht = CPByteSwap(total_ht);
    total_tva = CPByteSwap(total_tva);
    total_ttc = CPByteSwap(total_ttc);
    echeance = CPByteSwap(echeance);
    solde = CPByteSwap(solde);
    relances = CPByteSwap(relances);
    relance1 = CPByteSwap(relance1);
    relance2 = CPByteSwap(relance2);
    relance3 = CPByteSwap(relance3);
    compte = CPByteSwap(compte);
    operation = CPByteSwap(operation);
    mode = CPByteSwap(mode);
    affaire = CPByteSwap(affaire);
    mois = CPByteSwap(mois);
    note = CPByteSwap(note);
    pj = CPByteSwap(pj);
    affectation = CPByteSwap(affectation);
}

static void FactureHeaderFields(FactureHeader& r, const CPRecordCoder& code) {
    code.Part(r.header);
    code.Texts(r.numero, r.libelle, r.reference, r.no_devis, r.no_bl);
    r.date = code.Date(r.date);
    r.date_devis = code.Date(r.date_devis);
    r.date_bl = code.Date(r.date_bl);
    r.echeance = code.Date(r.echeance);
    r.relance1 = code.Date(r.relance1);
    r.relance2 = code.Date(r.relance2);
    r.relance3 = code.Date(r.relance3);
}

KAMBRIO_RECORD_CODING(FactureHeader, FactureHeaderFields)

// LigneFacture

void LigneFacture::ByteSwap() {
    facture = CPByteSwap(facture);
    article = CPByteSwap(article);
    quantity = CPByteSwap(quantity);
    pu = CPByteSwap(pu);
    remise = CPByteSwap(remise);
    tauxTVA = CPByteSwap(tauxTVA);
    ecoParticipation = CPByteSwap(ecoParticipation);
}

static void LigneFactureFields(LigneFacture& r, const CPRecordCoder& code) {
    code.Part(r.header);
    code.Texts(r.libelle, r.reference);
}

KAMBRIO_RECORD_CODING(LigneFacture, LigneFactureFields)

// FactureAddress

static void FactureAddressFields(FactureAddress& r, const CPRecordCoder& code) {
    code.Texts(r.societe, r.nom, r.prenom, r.adresse1, r.adresse2, r.cp, r.ville, r.pays);
}

void FactureAddress::Encode(const CPDataEncoding& encoding) {
    FactureAddressFields(*this, CPRecordCoder(encoding, true));
}

void FactureAddress::Decode(const CPDataEncoding& encoding) {
    FactureAddressFields(*this, CPRecordCoder(encoding, false));
}

bool FactureAddress::IsEmpty() const {
    return !societe[0] && !nom[0] && !prenom[0] && !adresse1[0] && !adresse2[0] && !cp[0] && !ville[0] &&
           !pays[0];
}

// FactureExtra

static void FactureExtraFields(FactureExtra& r, const CPRecordCoder& code) {
    code.Texts(r.nii, r.commentaire1, r.commentaire2, r.commentaire3, r.commentaire4);
}

void FactureExtra::Encode(const CPDataEncoding& encoding) {
    FactureExtraFields(*this, CPRecordCoder(encoding, true));
}

void FactureExtra::Decode(const CPDataEncoding& encoding) {
    FactureExtraFields(*this, CPRecordCoder(encoding, false));
}

bool FactureExtra::IsEmpty() const {
    return !nii[0] && !commentaire1[0] && !commentaire2[0] && !commentaire3[0] && !commentaire4[0];
}
