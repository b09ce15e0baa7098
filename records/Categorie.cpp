#include "records/Categorie.h"

// ---------------------------------------------------------------------------
// Categorie

void Categorie::ByteSwap() {
    objectif = CPByteSwap(objectif);
    colorID = CPByteSwap(colorID);
}

static void CategorieFields(Categorie& r, const CPRecordCoder& code) {
    code.Texts(r.noCompte);
}

KAMBRIO_RECORD_CODING(Categorie, CategorieFields)

// ---------------------------------------------------------------------------
// TauxTVA

void TauxTVA::ByteSwap() {
    taux = CPByteSwap(taux);
}

static void TauxTVAFields(TauxTVA& r, const CPRecordCoder& code) {
    code.Texts(r.noCompte);
}

KAMBRIO_RECORD_CODING(TauxTVA, TauxTVAFields)
