// Every stored record against its layout table: size, field offsets, and what
// ByteSwap, Encode and Decode do to each field under the big-endian Mac encoding
// and the Windows encoding (texts converted, dates moved, numbers reversed, the
// rest left alone), and that Decode gives the record back.
#include "records/CompteInfos.h"
#include "records/Facture.h"
#include "records/MontantSet.h"
#include "records/Operation.h"
#include "records/UserCompte.h"
#include "records/VUVCompteDefaultValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum Kind {
    kByte,    // one-byte field: never converted
    kNum,     // 2-, 4- or 8-byte number: reversed as a whole
    kAmounts, // nested amount type: each double reversed
    kDate,    // 4-byte date: moved to the encoding's base, reversed
    kKeep,    // multi-byte field that is never swapped (currency codes, ...)
    kText,    // length-prefixed text
    kAddress, // nested FactureAddress: eight texts
    kHeader,  // nested data header
};

struct Field {
    const char* name;
    size_t offset;
    size_t width;
    size_t tabled;
    Kind kind;
};

#define FLD(T, f, off, kind)                                                                                 \
    Field {                                                                                                  \
#f, offsetof(T, f), sizeof(T::f), off, kind                                                          \
    }

using Bytes = std::vector<unsigned char>;
using SwapFn = void (*)(Bytes&);
using CodeFn = void (*)(Bytes&, const CPDataEncoding&);

struct RecordDesc {
    const char* name;
    size_t size;
    size_t tabledSize;
    std::vector<Field> fields;
    SwapFn swap = nullptr;
    CodeFn encode = nullptr;
    CodeFn decode = nullptr;
};

template <class T> T FromBytes(const Bytes& b) {
    T r;
    std::memcpy(static_cast<void*>(&r), b.data(), sizeof r);
    return r;
}

template <class T> void ToBytes(const T& r, Bytes& b) {
    std::memcpy(b.data(), static_cast<const void*>(&r), sizeof r);
}

template <class T> RecordDesc Describe(const char* name, size_t tabledSize, std::vector<Field> fields) {
    RecordDesc s{name, sizeof(T), tabledSize, std::move(fields)};
    if constexpr (requires(T t) { t.ByteSwap(); })
        s.swap = [](Bytes& b) {
            T r = FromBytes<T>(b);
            r.ByteSwap();
            ToBytes(r, b);
        };
    if constexpr (requires(T t, const CPDataEncoding& e) { t.Encode(e); }) {
        s.encode = [](Bytes& b, const CPDataEncoding& e) {
            T r = FromBytes<T>(b);
            r.Encode(e);
            ToBytes(r, b);
        };
        s.decode = [](Bytes& b, const CPDataEncoding& e) {
            T r = FromBytes<T>(b);
            r.Decode(e);
            ToBytes(r, b);
        };
    }
    return s;
}

const std::vector<RecordDesc>& AllRecords() {
    static const std::vector<RecordDesc> descs = {
        // Amount types
        Describe<MontantSet>("MontantSet", 24,
                             {FLD(MontantSet, prevu, 0, kNum), FLD(MontantSet, engage, 8, kNum),
                              FLD(MontantSet, pointe, 16, kNum)}),
        Describe<ExtMontant>("ExtMontant", 16,
                             {FLD(ExtMontant, recette, 0, kNum), FLD(ExtMontant, depense, 8, kNum)}),
        Describe<ExtMontantSet>(
            "ExtMontantSet", 48,
            {FLD(ExtMontantSet, depense, 0, kAmounts), FLD(ExtMontantSet, recette, 24, kAmounts)}),
        Describe<YearExtMontant>("YearExtMontant", 192, {FLD(YearExtMontant, montants, 0, kAmounts)}),
        Describe<TvaMontant>("TvaMontant", 16, {FLD(TvaMontant, ht, 0, kNum), FLD(TvaMontant, tva, 8, kNum)}),

        // Data header
        Describe<CompteDataHeader>(
            "CompteDataHeader", 18,
            {FLD(CompteDataHeader, marker, 0, kNum), FLD(CompteDataHeader, type, 4, kByte),
             FLD(CompteDataHeader, deleted, 5, kByte), FLD(CompteDataHeader, creation, 6, kDate),
             FLD(CompteDataHeader, modification, 10, kDate), FLD(CompteDataHeader, dataID, 14, kNum)}),

        // Account data area
        Describe<CompteInfos>("CompteInfos", 382,
                              {FLD(CompteInfos, header, 0, kHeader),
                               FLD(CompteInfos, fileVersion, 18, kByte),
                               FLD(CompteInfos, creatorAppVersion, 19, kByte),
                               FLD(CompteInfos, modificationAppVersion, 20, kByte),
                               FLD(CompteInfos, crypt, 21, kByte),
                               FLD(CompteInfos, passWord, 22, kText),
                               FLD(CompteInfos, report, 278, kAmounts),
                               FLD(CompteInfos, total, 302, kAmounts),
                               FLD(CompteInfos, tvaTotaux, 326, kAmounts),
                               FLD(CompteInfos, autoIncrement, 342, kNum),
                               FLD(CompteInfos, nbOfOperations, 344, kNum),
                               FLD(CompteInfos, autoGenerate, 346, kByte),
                               FLD(CompteInfos, linked, 347, kByte),
                               FLD(CompteInfos, linkID, 348, kNum),
                               FLD(CompteInfos, compteTVA, 350, kByte),
                               FLD(CompteInfos, compteTitres, 351, kByte),
                               FLD(CompteInfos, historiqueDate, 352, kDate),
                               FLD(CompteInfos, historiqueOffset, 356, kNum),
                               FLD(CompteInfos, devise, 360, kKeep),
                               FLD(CompteInfos, reload, 364, kByte),
                               FLD(CompteInfos, lastReloadDate, 366, kDate),
                               FLD(CompteInfos, reserved, 370, kDate),
                               FLD(CompteInfos, converted, 374, kByte),
                               FLD(CompteInfos, typeOfCompte, 375, kByte),
                               FLD(CompteInfos, lockDate, 376, kDate),
                               FLD(CompteInfos, compteNoPiece, 380, kByte)}),
        Describe<Operation>("Operation", 252,
                            {FLD(Operation, header, 0, kHeader),
                             FLD(Operation, date, 18, kDate),
                             FLD(Operation, libelle, 22, kText),
                             FLD(Operation, fictive, 122, kByte),
                             FLD(Operation, montant, 124, kNum),
                             FLD(Operation, tva, 132, kNum),
                             FLD(Operation, montantTva, 134, kNum),
                             FLD(Operation, sousOpsNbr, 142, kNum),
                             FLD(Operation, montantSousOp, 144, kNum),
                             FLD(Operation, mode, 152, kNum),
                             FLD(Operation, noCheque, 154, kText),
                             FLD(Operation, categorie, 162, kNum),
                             FLD(Operation, mois, 164, kNum),
                             FLD(Operation, status, 166, kByte),
                             FLD(Operation, datePointe, 168, kDate),
                             FLD(Operation, releve, 172, kText),
                             FLD(Operation, isATitre, 178, kByte),
                             FLD(Operation, titre, 180, kNum),
                             FLD(Operation, quantity, 182, kNum),
                             FLD(Operation, virementId, 190, kNum),
                             FLD(Operation, virementKey, 192, kNum),
                             FLD(Operation, virementTargetKey, 196, kNum),
                             FLD(Operation, note, 200, kNum),
                             FLD(Operation, pj, 202, kNum),
                             FLD(Operation, montantTvaSousOp, 204, kNum),
                             FLD(Operation, tiers, 212, kNum),
                             FLD(Operation, affaire, 214, kNum),
                             FLD(Operation, deviseOrigine, 216, kKeep),
                             FLD(Operation, montantOrigine, 220, kNum),
                             FLD(Operation, facture, 228, kNum),
                             FLD(Operation, affectation, 232, kNum),
                             FLD(Operation, automatique, 234, kNum),
                             FLD(Operation, noPiece, 236, kText),
                             FLD(Operation, pourcentagePerso, 250, kNum)}),
        Describe<SousOperation>(
            "SousOperation", 168,
            {FLD(SousOperation, header, 0, kHeader), FLD(SousOperation, operation, 18, kNum),
             FLD(SousOperation, libelle, 20, kText), FLD(SousOperation, montant, 120, kNum),
             FLD(SousOperation, tva, 128, kNum), FLD(SousOperation, montantTva, 130, kNum),
             FLD(SousOperation, categorie, 138, kNum), FLD(SousOperation, mois, 140, kNum),
             FLD(SousOperation, pieceJointe, 142, kByte), FLD(SousOperation, tiers, 144, kNum),
             FLD(SousOperation, affaire, 146, kNum), FLD(SousOperation, deviseOrigine, 148, kKeep),
             FLD(SousOperation, montantOrigine, 152, kNum), FLD(SousOperation, affectation, 160, kNum),
             FLD(SousOperation, note, 162, kNum), FLD(SousOperation, pj, 164, kNum),
             FLD(SousOperation, pourcentagePerso, 166, kNum)}),
        Describe<VUVCompteDefaultValues>(
            "VUVCompteDefaultValues", 14,
            {FLD(VUVCompteDefaultValues, debCred, 0, kByte), FLD(VUVCompteDefaultValues, status, 1, kByte),
             FLD(VUVCompteDefaultValues, mode, 2, kNum), FLD(VUVCompteDefaultValues, categorie, 4, kNum),
             FLD(VUVCompteDefaultValues, mois, 6, kNum), FLD(VUVCompteDefaultValues, tvaDep, 8, kNum),
             FLD(VUVCompteDefaultValues, tvaRec, 10, kNum),
             FLD(VUVCompteDefaultValues, affectation, 12, kNum)}),

        // Group records
        Describe<UserCompte>(
            "UserCompte", 454,
            {FLD(UserCompte, historique, 0, kDate),     FLD(UserCompte, alias, 4, kNum),
             FLD(UserCompte, save, 6, kByte),           FLD(UserCompte, solde, 7, kByte),
             FLD(UserCompte, bilan, 8, kByte),          FLD(UserCompte, filters, 9, kByte),
             FLD(UserCompte, budget, 10, kByte),        FLD(UserCompte, tresor, 11, kByte),
             FLD(UserCompte, titres, 12, kByte),        FLD(UserCompte, pro, 13, kByte),
             FLD(UserCompte, reports, 14, kAmounts),    FLD(UserCompte, sums, 38, kAmounts),
             FLD(UserCompte, plusValues, 62, kAmounts), FLD(UserCompte, devise, 86, kNum),
             FLD(UserCompte, hasPassword, 88, kByte),   FLD(UserCompte, crypt, 89, kByte),
             FLD(UserCompte, password, 90, kText),      FLD(UserCompte, encours, 346, kNum),
             FLD(UserCompte, echeancier, 354, kByte),   FLD(UserCompte, type, 355, kByte),
             FLD(UserCompte, ownerName, 356, kText),    FLD(UserCompte, bankName, 390, kText),
             FLD(UserCompte, lockDate, 442, kDate),     FLD(UserCompte, soldeInternet, 446, kNum)}),
        Describe<Devise>("Devise", 54,
                         {FLD(Devise, taux, 0, kNum), FLD(Devise, base, 8, kNum),
                          // the name is kept as stored: never converted
                          FLD(Devise, monnaie, 16, kKeep), FLD(Devise, symbol, 48, kText)}),
        Describe<UserTiers>("UserTiers", 1464,
                            {FLD(UserTiers, type, 0, kByte),
                             FLD(UserTiers, noCompte, 2, kText),
                             FLD(UserTiers, objectif, 18, kNum),
                             FLD(UserTiers, colorID, 26, kNum),
                             FLD(UserTiers, remise, 28, kNum),
                             FLD(UserTiers, nii, 30, kText),
                             FLD(UserTiers, facturation, 62, kAddress),
                             FLD(UserTiers, hasLivraison, 376, kByte),
                             FLD(UserTiers, livraison, 378, kAddress),
                             FLD(UserTiers, honoraires, 692, kByte),
                             FLD(UserTiers, siren, 694, kText),
                             FLD(UserTiers, etablissement, 704, kText),
                             FLD(UserTiers, externLinkID, 710, kNum),
                             FLD(UserTiers, personExternID, 712, kNum),
                             FLD(UserTiers, companyExternID, 714, kNum),
                             FLD(UserTiers, code, 716, kText),
                             FLD(UserTiers, conditions, 728, kText),
                             FLD(UserTiers, genre, 984, kText),
                             FLD(UserTiers, nom, 1000, kText),
                             FLD(UserTiers, prenom, 1032, kText),
                             FLD(UserTiers, telephone, 1064, kText),
                             FLD(UserTiers, portable, 1096, kText),
                             FLD(UserTiers, fax, 1128, kText),
                             FLD(UserTiers, email, 1160, kText),
                             FLD(UserTiers, web, 1262, kText),
                             FLD(UserTiers, banqueName, 1364, kText),
                             FLD(UserTiers, banqueBIC, 1416, kText),
                             FLD(UserTiers, banquePrefixIBAN, 1428, kText),
                             FLD(UserTiers, banqueEtablissement, 1434, kText),
                             FLD(UserTiers, banqueGuichet, 1440, kText),
                             FLD(UserTiers, banqueNoCompte, 1446, kText),
                             FLD(UserTiers, banqueCleRIB, 1458, kText),
                             FLD(UserTiers, generique, 1461, kByte),
                             FLD(UserTiers, directoryID, 1462, kNum)}),
        Describe<UserAffaire>("UserAffaire", 10,
                              {FLD(UserAffaire, objectif, 0, kNum), FLD(UserAffaire, colorID, 8, kNum)}),
        Describe<Article>("Article", 80,
                          {FLD(Article, reference, 0, kText), FLD(Article, pu, 14, kNum),
                           FLD(Article, tva, 22, kNum), FLD(Article, categorie, 24, kNum),
                           FLD(Article, catalogue, 26, kByte), FLD(Article, colorID, 28, kNum),
                           FLD(Article, codeBarre, 30, kText), FLD(Article, prixAchat, 62, kNum),
                           FLD(Article, ecoParticipation, 70, kNum), FLD(Article, decimalesQte, 78, kKeep)}),
        Describe<Poste>("Poste", 22,
                        {FLD(Poste, colorID, 0, kNum), FLD(Poste, reserved1, 2, kNum),
                         FLD(Poste, reserved2, 6, kNum), FLD(Poste, reserved3, 10, kNum),
                         FLD(Poste, reserved4, 14, kNum), FLD(Poste, reserved5, 18, kNum)}),
        Describe<BudgetItem>("BudgetItem", 12,
                             {FLD(BudgetItem, month, 0, kNum), FLD(BudgetItem, year, 2, kNum),
                              FLD(BudgetItem, montant, 4, kNum)}),
        Describe<PosteExtra>("PosteExtra", 20,
                             {FLD(PosteExtra, reserved1, 0, kNum), FLD(PosteExtra, reserved2, 4, kNum),
                              FLD(PosteExtra, reserved3, 8, kNum), FLD(PosteExtra, reserved4, 12, kNum),
                              FLD(PosteExtra, reserved5, 16, kNum)}),
        Describe<PosteExtraItem>(
            "PosteExtraItem", 84,
            {FLD(PosteExtraItem, month, 0, kNum), FLD(PosteExtraItem, year, 2, kNum),
             FLD(PosteExtraItem, note, 4, kNum), FLD(PosteExtraItem, reserved1, 6, kNum),
             FLD(PosteExtraItem, reserved2, 8, kNum), FLD(PosteExtraItem, reserved3, 12, kNum),
             FLD(PosteExtraItem, reserved4, 16, kNum), FLD(PosteExtraItem, formula, 20, kText)}),
        Describe<UserCatFamily>(
            "UserCatFamily", 18,
            {FLD(UserCatFamily, noCompte, 0, kText), FLD(UserCatFamily, colorID, 16, kNum)}),
        Describe<VUVExternLink>(
            "VUVExternLink", 1548,
            {FLD(VUVExternLink, type, 0, kByte), FLD(VUVExternLink, options, 2, kNum),
             FLD(VUVExternLink, linkOptions, 6, kNum), FLD(VUVExternLink, param1, 10, kText),
             FLD(VUVExternLink, param2, 266, kText), FLD(VUVExternLink, param3, 522, kText),
             FLD(VUVExternLink, param4, 778, kText), FLD(VUVExternLink, param5, 1034, kText),
             FLD(VUVExternLink, crypt, 1290, kByte), FLD(VUVExternLink, password, 1292, kText)}),
        Describe<VUVExternID>("VUVExternID", 256, {FLD(VUVExternID, id, 0, kText)}),
        Describe<VUVUserEcheancierHeader>("VUVUserEcheancierHeader", 40,
                                          {FLD(VUVUserEcheancierHeader, version, 0, kNum),
                                           FLD(VUVUserEcheancierHeader, date, 4, kDate),
                                           FLD(VUVUserEcheancierHeader, reserved1, 8, kNum),
                                           FLD(VUVUserEcheancierHeader, reserved2, 12, kNum),
                                           FLD(VUVUserEcheancierHeader, reserved3, 16, kNum),
                                           FLD(VUVUserEcheancierHeader, reserved4, 20, kNum),
                                           FLD(VUVUserEcheancierHeader, reserved5, 24, kNum),
                                           FLD(VUVUserEcheancierHeader, reserved6, 28, kNum),
                                           FLD(VUVUserEcheancierHeader, reserved7, 32, kNum),
                                           FLD(VUVUserEcheancierHeader, reserved8, 36, kNum)}),
        Describe<VUVUserEcheancierItem>(
            "VUVUserEcheancierItem", 66,
            {FLD(VUVUserEcheancierItem, type, 0, kByte), FLD(VUVUserEcheancierItem, compteID, 2, kNum),
             FLD(VUVUserEcheancierItem, dataID, 4, kNum), FLD(VUVUserEcheancierItem, date, 8, kDate),
             FLD(VUVUserEcheancierItem, libelle, 12, kText), FLD(VUVUserEcheancierItem, montant, 46, kNum),
             FLD(VUVUserEcheancierItem, status, 54, kByte), FLD(VUVUserEcheancierItem, position, 56, kNum),
             FLD(VUVUserEcheancierItem, extra, 58, kNum), FLD(VUVUserEcheancierItem, reserved, 62, kNum)}),
        Describe<VUVUserAddress>(
            "VUVUserAddress", 406,
            {FLD(VUVUserAddress, company, 0, kText), FLD(VUVUserAddress, lastName, 32, kText),
             FLD(VUVUserAddress, firstName, 64, kText), FLD(VUVUserAddress, address1, 96, kText),
             FLD(VUVUserAddress, address2, 128, kText), FLD(VUVUserAddress, cp, 160, kText),
             FLD(VUVUserAddress, town, 192, kText), FLD(VUVUserAddress, country, 224, kText),
             FLD(VUVUserAddress, phone, 256, kText), FLD(VUVUserAddress, fax, 288, kText),
             FLD(VUVUserAddress, email, 320, kText), FLD(VUVUserAddress, siren, 384, kText),
             FLD(VUVUserAddress, etablissement, 394, kText), FLD(VUVUserAddress, codeAPE, 400, kText)}),
        Describe<DeclarationTVA>("DeclarationTVA", 180,
                                 {FLD(DeclarationTVA, annee, 0, kNum),
                                  FLD(DeclarationTVA, periode, 2, kNum),
                                  FLD(DeclarationTVA, ventes, 4, kNum),
                                  FLD(DeclarationTVA, acquiCEE, 12, kNum),
                                  FLD(DeclarationTVA, livraisonCEE, 20, kNum),
                                  FLD(DeclarationTVA, exportHorsCEE, 28, kNum),
                                  FLD(DeclarationTVA, baseN, 36, kNum),
                                  FLD(DeclarationTVA, tvaN, 44, kNum),
                                  FLD(DeclarationTVA, baseR, 52, kNum),
                                  FLD(DeclarationTVA, tvaR, 60, kNum),
                                  FLD(DeclarationTVA, tvaAcquiCEE, 68, kNum),
                                  FLD(DeclarationTVA, tvaDedImmo, 76, kNum),
                                  FLD(DeclarationTVA, tvaDed, 84, kNum),
                                  FLD(DeclarationTVA, tvaCredit, 92, kNum),
                                  FLD(DeclarationTVA, tvaDemandeRemboursement, 100, kNum),
                                  FLD(DeclarationTVA, tvaDue, 108, kNum),
                                  FLD(DeclarationTVA, tvaCreditAReporter, 116, kNum),
                                  FLD(DeclarationTVA, tvaAReverser, 124, kNum),
                                  FLD(DeclarationTVA, tvaReversee, 132, kNum),
                                  FLD(DeclarationTVA, tvaRemboursee, 140, kNum),
                                  FLD(DeclarationTVA, baseN_dom, 148, kNum),
                                  FLD(DeclarationTVA, tvaN_dom, 156, kNum),
                                  FLD(DeclarationTVA, baseR_dom, 164, kNum),
                                  FLD(DeclarationTVA, tvaR_dom, 172, kNum)}),
        Describe<Immobilisation>(
            "Immobilisation", 44,
            {FLD(Immobilisation, dateAchat, 0, kDate), FLD(Immobilisation, montantAchat, 4, kNum),
             FLD(Immobilisation, type, 12, kByte), FLD(Immobilisation, duree, 14, kNum),
             FLD(Immobilisation, pourcentagePro, 18, kNum), FLD(Immobilisation, sortie, 26, kByte),
             FLD(Immobilisation, dateSortie, 28, kDate), FLD(Immobilisation, montantCession, 32, kNum),
             FLD(Immobilisation, colorID, 40, kNum), FLD(Immobilisation, calcul360, 42, kByte)}),
        Describe<UserTitre>("UserTitre", 6,
                            {FLD(UserTitre, compte, 0, kNum), FLD(UserTitre, titre, 4, kNum)}),

        // Invoices
        Describe<FactureHeader>(
            "FactureHeader", 270,
            {FLD(FactureHeader, header, 0, kHeader),       FLD(FactureHeader, date, 18, kDate),
             FLD(FactureHeader, numero, 22, kText),        FLD(FactureHeader, libelle, 36, kText),
             FLD(FactureHeader, reference, 136, kText),    FLD(FactureHeader, client, 150, kNum),
             FLD(FactureHeader, hasLivraison, 152, kByte), FLD(FactureHeader, etat, 153, kByte),
             FLD(FactureHeader, date_devis, 154, kDate),   FLD(FactureHeader, no_devis, 158, kText),
             FLD(FactureHeader, date_bl, 172, kDate),      FLD(FactureHeader, no_bl, 176, kText),
             FLD(FactureHeader, devise, 190, kKeep),       FLD(FactureHeader, total_ht, 194, kNum),
             FLD(FactureHeader, total_tva, 202, kNum),     FLD(FactureHeader, total_ttc, 210, kNum),
             FLD(FactureHeader, modalite, 218, kByte),     FLD(FactureHeader, echeance, 220, kDate),
             FLD(FactureHeader, solde, 224, kNum),         FLD(FactureHeader, soldee, 232, kByte),
             FLD(FactureHeader, relances, 234, kNum),      FLD(FactureHeader, relance1, 236, kDate),
             FLD(FactureHeader, relance2, 240, kDate),     FLD(FactureHeader, relance3, 244, kDate),
             FLD(FactureHeader, compte, 248, kNum),        FLD(FactureHeader, operation, 250, kNum),
             FLD(FactureHeader, mode, 254, kNum),          FLD(FactureHeader, prevu, 256, kByte),
             FLD(FactureHeader, affaire, 258, kNum),       FLD(FactureHeader, mois, 260, kNum),
             FLD(FactureHeader, note, 262, kNum),          FLD(FactureHeader, pj, 264, kNum),
             FLD(FactureHeader, affectation, 266, kNum),   FLD(FactureHeader, etatDevis, 268, kByte)}),
        Describe<LigneFacture>(
            "LigneFacture", 172,
            {FLD(LigneFacture, header, 0, kHeader), FLD(LigneFacture, facture, 18, kNum),
             FLD(LigneFacture, libelle, 22, kText), FLD(LigneFacture, reference, 122, kText),
             FLD(LigneFacture, article, 136, kNum), FLD(LigneFacture, quantity, 138, kNum),
             FLD(LigneFacture, pu, 146, kNum), FLD(LigneFacture, remise, 154, kNum),
             FLD(LigneFacture, tauxTVA, 162, kNum), FLD(LigneFacture, ecoParticipation, 164, kNum)}),
        Describe<FactureAddress>("FactureAddress", 314, {FLD(FactureAddress, societe, 0, kAddress)}),
        Describe<FactureExtra>("FactureExtra", 288,
                               {FLD(FactureExtra, nii, 0, kText), FLD(FactureExtra, commentaire1, 32, kText),
                                FLD(FactureExtra, commentaire2, 96, kText),
                                FLD(FactureExtra, commentaire3, 160, kText),
                                FLD(FactureExtra, commentaire4, 224, kText)}),
        Describe<FactureTVATotal>("FactureTVATotal", 24,
                                  {FLD(FactureTVATotal, taux, 0, kNum),
                                   FLD(FactureTVATotal, totalHT, 8, kNum),
                                   FLD(FactureTVATotal, totalTVA, 16, kNum)}),
    };
    return descs;
}

// The eight texts of a FactureAddress: offset and size within it.
constexpr struct {
    size_t offset, size;
} kAddressTexts[] = {{0, 32}, {32, 32}, {64, 32}, {96, 71}, {168, 71}, {240, 9}, {250, 31}, {282, 31}};

// Calls `text(offset, size)` for every text of the field.
template <class F> void ForEachText(const Field& f, F text) {
    if (f.kind == kText)
        text(f.offset, f.width);
    else if (f.kind == kAddress)
        for (auto t : kAddressTexts)
            text(f.offset + t.offset, t.size);
}

uint32_t GetU32(const Bytes& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
void PutU32(Bytes& b, size_t at, uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}
void Reverse(Bytes& b, size_t at, size_t n) {
    std::reverse(b.begin() + at, b.begin() + at + n);
}

// Distinct bytes everywhere, then a short text with accented characters in every
// text field (Mac Roman: é, A, ç).
Bytes Scribble(const RecordDesc& desc) {
    Bytes b(desc.size);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = uint8_t(i * 13 + 7);
    const unsigned char sample[] = {0x8E, 'A', 0x8D};
    for (const Field& f : desc.fields)
        ForEachText(f, [&](size_t at, size_t size) {
            size_t n = std::min<size_t>(size - 1, 3);
            b[at] = uint8_t(n);
            std::memcpy(&b[at + 1], sample, n);
        });
    return b;
}

// What the layout table says a conversion gives: texts and dates converted when
// `convert`, numbers reversed when `swap` (the data header only with `withHeader`).
Bytes Expected(const RecordDesc& desc, Bytes b, const CPDataEncoding& e, bool convert, bool swap,
               bool withHeader) {
    for (const Field& f : desc.fields) {
        if (convert) {
            ForEachText(f, [&](size_t at, size_t) {
                for (size_t i = 1; i <= b[at]; ++i)
                    b[at + i] = CPEncodeChar(b[at + i], e);
            });
            if (f.kind == kDate) PutU32(b, f.offset, CPEncodeDate(GetU32(b, f.offset), e));
            if (f.kind == kHeader && withHeader)
                for (size_t at : {f.offset + 6, f.offset + 10})
                    PutU32(b, at, CPEncodeDate(GetU32(b, at), e));
        }
        if (!swap) continue;
        switch (f.kind) {
        case kNum:
        case kDate:
            Reverse(b, f.offset, f.width);
            break;
        case kAmounts:
            for (size_t at = f.offset; at < f.offset + f.width; at += 8)
                Reverse(b, at, 8);
            break;
        case kHeader:
            if (withHeader)
                for (size_t at : {0, 6, 10, 14})
                    Reverse(b, f.offset + at, 4);
            break;
        default:
            break;
        }
    }
    return b;
}

std::string FirstDifference(const Bytes& got, const Bytes& want) {
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i]) return "first difference at offset " + std::to_string(i);
    return "";
}

TEST(RecordLayout, SizesAndOffsetsFollowTheTables) {
    for (const RecordDesc& desc : AllRecords()) {
        SCOPED_TRACE(desc.name);
        EXPECT_EQ(desc.size, desc.tabledSize);
        size_t end = 0;
        for (const Field& f : desc.fields) {
            EXPECT_EQ(f.offset, f.tabled) << f.name;
            EXPECT_GE(f.offset, end) << f.name << " overlaps the field before it";
            end = f.offset + f.width;
        }
        EXPECT_LE(end, desc.size);
        EXPECT_EQ(desc.size % 2, 0u);
    }
}

TEST(RecordLayout, ByteSwapReversesNumbersOnlyAndUndoesItself) {
    for (const RecordDesc& desc : AllRecords()) {
        if (!desc.swap) continue;
        SCOPED_TRACE(desc.name);
        const Bytes original = Scribble(desc);
        Bytes b = original;
        desc.swap(b);
        const Bytes want = Expected(desc, original, CPMacPowerPCEncoding(), false, true, false);
        EXPECT_EQ(b, want) << FirstDifference(b, want);
        desc.swap(b);
        EXPECT_EQ(b, original);
    }
}

TEST(RecordLayout, EncodeConvertsTheTabledFieldsAndDecodeGivesTheRecordBack) {
    const struct {
        const char* name;
        CPDataEncoding encoding;
    } encodings[] = {{"Mac PowerPC", CPMacPowerPCEncoding()}, {"Windows", CPWindowsEncoding()}};
    for (const auto& [encodingName, e] : encodings) {
        for (const RecordDesc& desc : AllRecords()) {
            if (!desc.encode) continue;
            SCOPED_TRACE(std::string(desc.name) + " / " + encodingName);
            const Bytes original = Scribble(desc);
            Bytes b = original;
            desc.encode(b, e);
            const Bytes want = Expected(desc, original, e, true, desc.swap && CPNeedByteSwapping(e), true);
            EXPECT_EQ(b, want) << FirstDifference(b, want);
            desc.decode(b, e);
            EXPECT_EQ(b, original) << FirstDifference(b, original);
        }
    }
}

} // namespace
