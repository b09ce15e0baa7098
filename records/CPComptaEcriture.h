// The entries an accounting export is made of: a journal entry, a line of a
// receipts-and-expenses book, and the per-rate VAT of an operation with splits.
#pragma once

#include "core/CPComptaReleveItem.h"
#include "records/VUVExportComptableInfos.h"

#include <cstdint>

// One journal entry. The constructor clears it and dates it today.
struct CPComptaEcriture {
    CPComptaEcriture();

    int32_t noMouvement = 0;
    uint32_t date = 0;
    CPComptaJournal journal = {};
    CPComptaCompte compte;
    Str255 libelle = {};
    double debit = 0;
    double credit = 0;
    CPComptaDevise devise = {};
    double montantEuro = 0;
    CPComptaNoPiece noPiece = {};
    CPComptaCompte compteGeneral;     // collective account
    CPComptaCompte compteAuxiliaire;  // third party's own account under it
};

// One line of a receipts-and-expenses book. The constructor clears it and dates it today.
struct CPComptaDepenseRecette {
    CPComptaDepenseRecette();

    int32_t numero = 0;
    uint32_t date = 0;
    CPComptaJournal journal = {};
    Str255 libelle = {};
    CPComptaCompte compteCategorie;
    double montant = 0;
    double tva = 0;
    double tauxTva = 0;
    Str255 nomTauxTva = {};
    int16_t pourcentage = 0;
    Str255 nomMode = {};
    CPComptaNoPiece noPiece = {};
    CPComptaCompte compteTiers;
    CPComptaCompte compteBanque;
    uint8_t pointe = 0;
};

// The VAT of one rate within an operation whose VAT lies in its splits.
struct KMBTVAMultipleItem {
    int16_t tva = 0; // VAT rate id
    double base = 0;
    double taxe = 0;
};
