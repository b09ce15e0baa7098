// The entries an accounting export is made of: a journal entry, a line of a
// receipts-and-expenses book (whole, or on one of its accounts), the per-rate VAT of
// an operation with splits, and the property tables through which the column-mapped
// layouts read and write entries and chart accounts.
#pragma once

#include "core/CPComptaReleveItem.h"
#include "records/VUVDataStructures.h"
#include "records/VUVExportComptableInfos.h"

#include <cstdint>

// String lists of the property names of an entry and of a chart account.
enum : short { kCPComptaEcriturePropertyNames = 280, kCPComptaComptePropertyNames = 281 };

// One journal entry. The constructor clears it and dates it today.
struct CPComptaEcriture {
    CPComptaEcriture();

    // Debit and credit change places; the euro amount changes sign.
    void SwitchDebCred();

    int32_t mouvement = 0;
    uint32_t date = 0;
    CPComptaJournal journal = {};
    CPComptaCompte compte;
    Str255 libelle = {};
    double debit = 0;
    double credit = 0;
    CPComptaDevise devise = {};
    double montantEuro = 0;
    CPComptaNoPiece noPiece = {};
    unsigned char codeComplementaire[4] = {}; // three characters, filled by the entries import only
    CPComptaCompte compteCentralisateur; // collective account (the entry's own account otherwise)
    CPComptaCompte compteAuxiliaire;     // third party's own account under it
};

// One line of a receipts-and-expenses book. The constructor clears it and dates it today.
struct CPComptaDepenseRecette {
    CPComptaDepenseRecette();

    int32_t mouvement = 0;
    uint32_t date = 0;
    CPComptaJournal journal = {};
    Str255 libelle = {};
    CPComptaCompte compte; // category account
    double montant = 0;    // signed, VAT included; negative for an expense
    double montantTva = 0;
    double tauxTva = 0;    // percent
    Str255 nomTva = {};
    int16_t pourcentagePro = 100;
    Str255 mode = {};
    CPComptaNoPiece noPiece = {};
    CPComptaCompte compteTiers;
    CPComptaCompte compteBanque;
    bool pointe = false;
};

// The same line on one of its three accounts.
struct CPComptaDepRecEcriture {
    CPComptaDepRecEcriture();

    int32_t mouvement = 0;
    uint32_t date = 0;
    Str255 libelle = {};
    CPComptaJournal journal = {};
    CPComptaCompte compte;
    double montant = 0;
    double montantTva = 0;
    double tauxTva = 0;
    Str255 nomTva = {};
    int16_t pourcentagePro = 100;
    Str255 mode = {};
    CPComptaNoPiece noPiece = {};
    bool pointe = false;
};

// The VAT of one rate within an operation whose VAT lies in its splits.
struct KMBTVAMultipleItem {
    int16_t tva = 0; // VAT rate id
    double base = 0;
    double taxe = 0;
};

// The kinds of account a number's class gives.
enum : short {
    kCPCompteAutre = 0,
    kCPCompteCharge = 1,
    kCPCompteProduit = 2,
    kCPCompteImmobilisation = 3,
    kCPCompteTva = 4,
    kCPCompteClient = 5,
    kCPCompteFournisseur = 6,
};
// 6x expense, 7x income, 2x fixed asset, 445x VAT, 411x client, 401x supplier: a
// number is classed only when it is longer than the prefix that classes it.
short CPComptaGetTypeOfCompte(const CPComptaCompte& compte);

// The 13 properties of an entry (names in list 280): date, journal, account number,
// account label, label, debit, credit, currency, euro amount, piece, movement,
// collective account, auxiliary account.
class CPComptaEcritureStructure : public VUVDataStructure {
public:
    CPComptaEcritureStructure();

protected:
    CPResourceSet* GetTargetSet(int16_t) const override { return nullptr; }
};

// The 2 properties of a chart account (names in list 281): number, label.
class CPComptaCompteStructure : public VUVDataStructure {
public:
    CPComptaCompteStructure();

protected:
    CPResourceSet* GetTargetSet(int16_t) const override { return nullptr; }
};
