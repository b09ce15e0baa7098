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

void FactureHeader::Encode(const CPDataEncoding& encoding) {
    header.Encode(encoding);
    CPRecordEncodeText(numero, sizeof numero, encoding);
    CPRecordEncodeText(libelle, sizeof libelle, encoding);
    CPRecordEncodeText(reference, sizeof reference, encoding);
    CPRecordEncodeText(no_devis, sizeof no_devis, encoding);
    CPRecordEncodeText(no_bl, sizeof no_bl, encoding);
    date = CPEncodeDate(date, encoding);
    date_devis = CPEncodeDate(date_devis, encoding);
    date_bl = CPEncodeDate(date_bl, encoding);
    echeance = CPEncodeDate(echeance, encoding);
    relance1 = CPEncodeDate(relance1, encoding);
    relance2 = CPEncodeDate(relance2, encoding);
    relance3 = CPEncodeDate(relance3, encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void FactureHeader::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    header.Decode(encoding);
    CPRecordDecodeText(numero, sizeof numero, encoding);
    CPRecordDecodeText(libelle, sizeof libelle, encoding);
    CPRecordDecodeText(reference, sizeof reference, encoding);
    CPRecordDecodeText(no_devis, sizeof no_devis, encoding);
    CPRecordDecodeText(no_bl, sizeof no_bl, encoding);
    date = CPDecodeDate(date, encoding);
    date_devis = CPDecodeDate(date_devis, encoding);
    date_bl = CPDecodeDate(date_bl, encoding);
    echeance = CPDecodeDate(echeance, encoding);
    relance1 = CPDecodeDate(relance1, encoding);
    relance2 = CPDecodeDate(relance2, encoding);
    relance3 = CPDecodeDate(relance3, encoding);
}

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

void LigneFacture::Encode(const CPDataEncoding& encoding) {
    header.Encode(encoding);
    CPRecordEncodeText(libelle, sizeof libelle, encoding);
    CPRecordEncodeText(reference, sizeof reference, encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void LigneFacture::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    header.Decode(encoding);
    CPRecordDecodeText(libelle, sizeof libelle, encoding);
    CPRecordDecodeText(reference, sizeof reference, encoding);
}

// FactureAddress

void FactureAddress::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(societe, sizeof societe, encoding);
    CPRecordEncodeText(nom, sizeof nom, encoding);
    CPRecordEncodeText(prenom, sizeof prenom, encoding);
    CPRecordEncodeText(adresse1, sizeof adresse1, encoding);
    CPRecordEncodeText(adresse2, sizeof adresse2, encoding);
    CPRecordEncodeText(cp, sizeof cp, encoding);
    CPRecordEncodeText(ville, sizeof ville, encoding);
    CPRecordEncodeText(pays, sizeof pays, encoding);
}

void FactureAddress::Decode(const CPDataEncoding& encoding) {
    CPRecordDecodeText(societe, sizeof societe, encoding);
    CPRecordDecodeText(nom, sizeof nom, encoding);
    CPRecordDecodeText(prenom, sizeof prenom, encoding);
    CPRecordDecodeText(adresse1, sizeof adresse1, encoding);
    CPRecordDecodeText(adresse2, sizeof adresse2, encoding);
    CPRecordDecodeText(cp, sizeof cp, encoding);
    CPRecordDecodeText(ville, sizeof ville, encoding);
    CPRecordDecodeText(pays, sizeof pays, encoding);
}

bool FactureAddress::IsEmpty() const {
    return !societe[0] && !nom[0] && !prenom[0] && !adresse1[0] && !adresse2[0] && !cp[0] && !ville[0] &&
           !pays[0];
}

// FactureExtra

void FactureExtra::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(nii, sizeof nii, encoding);
    CPRecordEncodeText(commentaire1, sizeof commentaire1, encoding);
    CPRecordEncodeText(commentaire2, sizeof commentaire2, encoding);
    CPRecordEncodeText(commentaire3, sizeof commentaire3, encoding);
    CPRecordEncodeText(commentaire4, sizeof commentaire4, encoding);
}

void FactureExtra::Decode(const CPDataEncoding& encoding) {
    CPRecordDecodeText(nii, sizeof nii, encoding);
    CPRecordDecodeText(commentaire1, sizeof commentaire1, encoding);
    CPRecordDecodeText(commentaire2, sizeof commentaire2, encoding);
    CPRecordDecodeText(commentaire3, sizeof commentaire3, encoding);
    CPRecordDecodeText(commentaire4, sizeof commentaire4, encoding);
}

bool FactureExtra::IsEmpty() const {
    return !nii[0] && !commentaire1[0] && !commentaire2[0] && !commentaire3[0] && !commentaire4[0];
}
