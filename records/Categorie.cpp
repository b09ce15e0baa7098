#include "records/Categorie.h"

// ---------------------------------------------------------------------------
// Categorie

void Categorie::ByteSwap() {
    objectif = CPByteSwap(objectif);
    colorID = CPByteSwap(colorID);
}

void Categorie::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(noCompte, sizeof(noCompte), encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void Categorie::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPRecordDecodeText(noCompte, sizeof(noCompte), encoding);
}

// ---------------------------------------------------------------------------
// TauxTVA

void TauxTVA::ByteSwap() {
    taux = CPByteSwap(taux);
}

void TauxTVA::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(noCompte, sizeof(noCompte), encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void TauxTVA::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPRecordDecodeText(noCompte, sizeof(noCompte), encoding);
}
