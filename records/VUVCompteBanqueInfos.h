// The bank side of an account: its bank's details and the rules that fill in
// downloaded statement lines by their label.
#pragma once

#include "records/RecordConventions.h"

using Horaires = unsigned char[101];
using CBNumber = unsigned char[20];
using CPBanqueNumeroEmetteur = unsigned char[7];
using ContactFunction = unsigned char[41];
using ContactName = unsigned char[31];
using PhoneNumber = unsigned char[21];

#pragma pack(push, 2)

// A contact at the bank; converted by its VUVCompteBanqueInfos.
struct VUVCompteBanqueContact {
    VUVCompteBanqueContact() = default;

    ContactFunction Function = {};
    uint8_t pad1 = 0;
    ContactName Name = {};
    uint8_t pad2 = 0;
    PhoneNumber Phone = {};
    uint8_t pad3 = 0;
};
static_assert(sizeof(VUVCompteBanqueContact) == 96);
static_assert(offsetof(VUVCompteBanqueContact, Function) == 0);
static_assert(offsetof(VUVCompteBanqueContact, Name) == 42);
static_assert(offsetof(VUVCompteBanqueContact, Phone) == 74);

// The account's bank details: texts only, nothing to swap.
struct VUVCompteBanqueInfos {
    static constexpr int kContactsCount = 3;

    VUVCompteBanqueInfos() = default;

    void ByteSwap() {}
    // Every text but oldCB1 and oldCB2, which stay as stored.
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    CPBanqueName banque = {};
    uint8_t pad1 = 0;
    CPBanqueEtablissement etablissement = {};
    CPBanqueGuichet guichet = {};
    CPBanqueNumeroCompte numeroCompte = {};
    CPBanqueCleRIB cleRIB = {};
    uint8_t pad2 = 0;
    Adresse adresse = {};
    uint8_t pad3 = 0;
    CodePostal cp = {};
    uint8_t pad4 = 0;
    Ville ville = {};
    uint8_t pad5 = 0;
    Horaires horaires = {};
    uint8_t pad6 = 0;
    CBNumber oldCB1 = {};
    CBNumber oldCB2 = {};
    VUVCompteBanqueContact contacts[kContactsCount];
    CPBanqueBIC bic = {};
    CPBanquePrefixIBAN prefixIBAN = {};
    uint8_t pad7 = 0;
    CPBanqueNumeroEmetteur noEmetteur = {};
    uint8_t pad8 = 0;
};
static_assert(sizeof(VUVCompteBanqueInfos) == 650);
static_assert(offsetof(VUVCompteBanqueInfos, banque) == 0);
static_assert(offsetof(VUVCompteBanqueInfos, etablissement) == 52);
static_assert(offsetof(VUVCompteBanqueInfos, guichet) == 58);
static_assert(offsetof(VUVCompteBanqueInfos, numeroCompte) == 64);
static_assert(offsetof(VUVCompteBanqueInfos, cleRIB) == 76);
static_assert(offsetof(VUVCompteBanqueInfos, adresse) == 80);
static_assert(offsetof(VUVCompteBanqueInfos, cp) == 152);
static_assert(offsetof(VUVCompteBanqueInfos, ville) == 162);
static_assert(offsetof(VUVCompteBanqueInfos, horaires) == 194);
static_assert(offsetof(VUVCompteBanqueInfos, oldCB1) == 296);
static_assert(offsetof(VUVCompteBanqueInfos, oldCB2) == 316);
static_assert(offsetof(VUVCompteBanqueInfos, contacts) == 336);
static_assert(offsetof(VUVCompteBanqueInfos, bic) == 624);
static_assert(offsetof(VUVCompteBanqueInfos, prefixIBAN) == 636);
static_assert(offsetof(VUVCompteBanqueInfos, noEmetteur) == 642);

// What to fill in when a downloaded statement line carries this label.
struct LibelleTelematique {
    LibelleTelematique() = default;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    Str255 libelle = {};
    CPResID mode = 0;
    LibMinitelMonth mois = kMonthNext;
    CPResID categorie = 0;
    Boolean pointe = 1; // mark the operation reconciled
    uint8_t pad1 = 0;
    CPResID tva = 0;
    CPResID tiers = 0;
    CPResID affaire = 0;
    CPResID affectation = 0;
};
static_assert(sizeof(LibelleTelematique) == 272);
static_assert(offsetof(LibelleTelematique, libelle) == 0);
static_assert(offsetof(LibelleTelematique, mode) == 256);
static_assert(offsetof(LibelleTelematique, mois) == 258);
static_assert(offsetof(LibelleTelematique, categorie) == 260);
static_assert(offsetof(LibelleTelematique, pointe) == 262);
static_assert(offsetof(LibelleTelematique, tva) == 264);
static_assert(offsetof(LibelleTelematique, tiers) == 266);
static_assert(offsetof(LibelleTelematique, affaire) == 268);
static_assert(offsetof(LibelleTelematique, affectation) == 270);

#pragma pack(pop)
