// Categories, analytic allocations and VAT rates: tables of an account, shared
// with the group under the same layouts.
#pragma once

#include "records/RecordConventions.h"

using AffectationTVA = uint8_t; // how the VAT of a rate is allocated
using TypeOfTauxTVA = uint8_t;
using TypeOfTVA = uint8_t;

#pragma pack(push, 2)

struct Categorie {
    Categorie() = default;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    TypeOfCategorie type = 1;
    uint8_t reserved[9] = {};
    Montant objectif = 0; // budget target
    CPResID colorID = 0;
    CPComptaNoCompte noCompte = {}; // number in the chart of accounts
    Boolean dontExportTiers = 0;
    Boolean dontExportAchatVente = 0;
    uint8_t pad1 = 0;
};
static_assert(sizeof(Categorie) == 38);
static_assert(offsetof(Categorie, type) == 0);
static_assert(offsetof(Categorie, reserved) == 1);
static_assert(offsetof(Categorie, objectif) == 10);
static_assert(offsetof(Categorie, colorID) == 18);
static_assert(offsetof(Categorie, noCompte) == 20);
static_assert(offsetof(Categorie, dontExportTiers) == 35);
static_assert(offsetof(Categorie, dontExportAchatVente) == 36);

// An analytic allocation.
struct Affectation : CPSwapOnlyRecord<Affectation> {
    Affectation() = default;

    void ByteSwap() {
        objectif = CPByteSwap(objectif);
        colorID = CPByteSwap(colorID);
    }

    Montant objectif = 0;
    CPResID colorID = 0;
};
static_assert(sizeof(Affectation) == 10);
static_assert(offsetof(Affectation, objectif) == 0);
static_assert(offsetof(Affectation, colorID) == 8);

// A VAT rate.
struct TauxTVA {
    TauxTVA() = default;

    void ByteSwap(); // taux only
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
    // The rate in percent, 0 for the kinds that carry no VAT.
    double GetTaux() const;

    numeric taux = 19.6; // rate in percent
    // Former category link, never swapped: stored files carry it in an Intel
    // machine's byte order.
    CPResID oldCategorie = 0;
    AffectationTVA affectation = 1;
    TypeOfTauxTVA typeOfTaux = 1;
    TypeOfTVA typeOfTVA = 1;
    Boolean immobilisation = 0; // VAT on fixed assets
    CPComptaNoCompte noCompte = {};
    uint8_t pad1 = 0;
};
static_assert(sizeof(TauxTVA) == 30);
static_assert(offsetof(TauxTVA, taux) == 0);
static_assert(offsetof(TauxTVA, oldCategorie) == 8);
static_assert(offsetof(TauxTVA, affectation) == 10);
static_assert(offsetof(TauxTVA, typeOfTaux) == 11);
static_assert(offsetof(TauxTVA, typeOfTVA) == 12);
static_assert(offsetof(TauxTVA, immobilisation) == 13);
static_assert(offsetof(TauxTVA, noCompte) == 14);

#pragma pack(pop)
