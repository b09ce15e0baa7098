// Settings of the accounting features: the accounting-entry export, the chart and
// entries import and the accountant's file. Default journals and accounts come
// from string list 421.
#pragma once

#include "records/RecordConventions.h"

using CPComptaJournal = unsigned char[5]; // journal code, up to 4 characters
using NomComptable = unsigned char[64];
using CPExportComptaFormat = uint8_t;
using CPImportComptaFormat = uint8_t;
using CPPlanComptableFormat = uint8_t;
using KMBANouveauxMethod = uint8_t;

#pragma pack(push, 2)

// An account of the chart of accounts: texts only.
struct CPComptaCompte {
    CPComptaCompte() = default;
    // The number cut to its first 14 characters, the label whole.
    CPComptaCompte(const unsigned char* number, const unsigned char* label);

    void ByteSwap() {}
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    CPComptaNoCompte numero = {};
    uint8_t pad1 = 0;
    Str255 intitule = {};
};
static_assert(sizeof(CPComptaCompte) == 272);
static_assert(offsetof(CPComptaCompte, numero) == 0);
static_assert(offsetof(CPComptaCompte, intitule) == 16);

// The accounting-entry export.
struct VUVExportComptableInfos {
    // The flag chooses the default bank journal (list 421 item 3 when true, else 6).
    explicit VUVExportComptableInfos(bool banqueJournal);

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    CPExportComptaFormat formatEcritures = 0;
    Boolean exportSelection = 1;
    CPDate exportFrom = 0;
    CPDate exportUpto = 0;
    Boolean exportAchatVente = 1;
    Boolean exportBanque = 1;
    CPComptaJournal journalAchat = {};
    uint8_t pad1 = 0;
    CPComptaJournal journalVente = {};
    uint8_t pad2 = 0;
    CPComptaJournal journalANBanque = {};
    uint8_t pad3 = 0;
    CPComptaJournal journalOD = {};
    uint8_t pad4 = 0;
    CPComptaCompte compteClient;
    CPComptaCompte compteFournisseur;
    CPComptaCompte compteBanque;
    CPComptaCompte compteCharges;
    CPComptaCompte compteProduits;
    CPComptaCompte compteTvaDeductible;
    CPComptaCompte compteTvaRecuperee;
    CPPlanComptableFormat formatPlan = 0;
    ReportWhichComptes whichComptes = 1;
    KMBANouveauxMethod aNouveaux = 0;
    uint8_t pad5 = 0;
};
static_assert(sizeof(VUVExportComptableInfos) == 1944);
static_assert(offsetof(VUVExportComptableInfos, formatEcritures) == 0);
static_assert(offsetof(VUVExportComptableInfos, exportSelection) == 1);
static_assert(offsetof(VUVExportComptableInfos, exportFrom) == 2);
static_assert(offsetof(VUVExportComptableInfos, exportUpto) == 6);
static_assert(offsetof(VUVExportComptableInfos, exportAchatVente) == 10);
static_assert(offsetof(VUVExportComptableInfos, exportBanque) == 11);
static_assert(offsetof(VUVExportComptableInfos, journalAchat) == 12);
static_assert(offsetof(VUVExportComptableInfos, journalVente) == 18);
static_assert(offsetof(VUVExportComptableInfos, journalANBanque) == 24);
static_assert(offsetof(VUVExportComptableInfos, journalOD) == 30);
static_assert(offsetof(VUVExportComptableInfos, compteClient) == 36);
static_assert(offsetof(VUVExportComptableInfos, compteFournisseur) == 308);
static_assert(offsetof(VUVExportComptableInfos, compteBanque) == 580);
static_assert(offsetof(VUVExportComptableInfos, compteCharges) == 852);
static_assert(offsetof(VUVExportComptableInfos, compteProduits) == 1124);
static_assert(offsetof(VUVExportComptableInfos, compteTvaDeductible) == 1396);
static_assert(offsetof(VUVExportComptableInfos, compteTvaRecuperee) == 1668);
static_assert(offsetof(VUVExportComptableInfos, formatPlan) == 1940);
static_assert(offsetof(VUVExportComptableInfos, whichComptes) == 1941);
static_assert(offsetof(VUVExportComptableInfos, aNouveaux) == 1942);

// The chart and entries import: nothing to swap.
struct VUVImportComptableInfos {
    VUVImportComptableInfos();

    void ByteSwap() {}
    void Encode(const CPDataEncoding& encoding) { compteBanque.Encode(encoding); }
    void Decode(const CPDataEncoding& encoding) { compteBanque.Decode(encoding); }

    Boolean notUsed1 = 1;
    CPPlanComptableFormat formatPlan = 1;
    Boolean importExistingComptes = 0;
    Boolean createTva = 0;
    Boolean notUsed2 = 1;
    CPImportComptaFormat formatEcritures = 0;
    CPComptaCompte compteBanque;
};
static_assert(sizeof(VUVImportComptableInfos) == 278);
static_assert(offsetof(VUVImportComptableInfos, notUsed1) == 0);
static_assert(offsetof(VUVImportComptableInfos, formatPlan) == 1);
static_assert(offsetof(VUVImportComptableInfos, importExistingComptes) == 2);
static_assert(offsetof(VUVImportComptableInfos, createTva) == 3);
static_assert(offsetof(VUVImportComptableInfos, notUsed2) == 4);
static_assert(offsetof(VUVImportComptableInfos, formatEcritures) == 5);
static_assert(offsetof(VUVImportComptableInfos, compteBanque) == 6);

// The accountant's file.
struct VUVDossierComptableInfos {
    VUVDossierComptableInfos() = default;

    void ByteSwap() {
        debutExercice = CPByteSwap(debutExercice);
        finExercice = CPByteSwap(finExercice);
    }
    // The two dates are swapped but never date-converted.
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    CPDate debutExercice = 0;
    CPDate finExercice = 0;
    Societe cabinet = {};        // the accounting firm
    NomComptable comptable = {}; // the accountant
    Boolean optionLetter = 1;
    Boolean optionListePieces = 1;
    Boolean optionModificationsTVA = 1;
    Boolean optionEmployes = 0;
};
static_assert(sizeof(VUVDossierComptableInfos) == 108);
static_assert(offsetof(VUVDossierComptableInfos, debutExercice) == 0);
static_assert(offsetof(VUVDossierComptableInfos, finExercice) == 4);
static_assert(offsetof(VUVDossierComptableInfos, cabinet) == 8);
static_assert(offsetof(VUVDossierComptableInfos, comptable) == 40);
static_assert(offsetof(VUVDossierComptableInfos, optionLetter) == 104);
static_assert(offsetof(VUVDossierComptableInfos, optionListePieces) == 105);
static_assert(offsetof(VUVDossierComptableInfos, optionModificationsTVA) == 106);
static_assert(offsetof(VUVDossierComptableInfos, optionEmployes) == 107);

#pragma pack(pop)
