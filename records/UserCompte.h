// The group's own records: its list of accounts and the tables all accounts share
// (currencies, third parties, deals, articles, budget posts, category families,
// external links), the schedule calendar, the user's address, VAT returns and
// fixed assets.
#pragma once

#include "records/Facture.h"
#include "records/MontantSet.h"
#include "records/RecordConventions.h"

#pragma pack(push, 2)

// An account in the group's list.
struct UserCompte {
    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    CPDate historique = 0;
    CPResID alias = 0; // alias of the account file
    Boolean save = 1;  // the account takes part in the group's backups
    // Included in: balances, income and expense, filters, budget, cash flow,
    // securities and business reports.
    Boolean solde = 1;
    Boolean bilan = 1;
    Boolean filters = 1;
    Boolean budget = 1;
    Boolean tresor = 1;
    Boolean titres = 1;
    Boolean pro = 1;
    MontantSet reports;
    MontantSet sums;
    MontantSet plusValues;
    CPResID devise = 0; // a Devise id
    Boolean hasPassword = 0;
    CPCryptVersion crypt = 1;
    Str255 password = {}; // scrambled
    Montant encours = 0;
    Boolean echeancier = 1; // shown in the group calendar
    VUVTypeOfCompte type = 1;
    Str32 ownerName = {};
    uint8_t pad1 = 0;
    CPBanqueName bankName = {};
    uint8_t pad2 = 0;
    CPDate lockDate = 0;
    Montant soldeInternet = 0;
};

static_assert(sizeof(UserCompte) == 454);
static_assert(offsetof(UserCompte, historique) == 0);
static_assert(offsetof(UserCompte, alias) == 4);
static_assert(offsetof(UserCompte, save) == 6);
static_assert(offsetof(UserCompte, solde) == 7);
static_assert(offsetof(UserCompte, bilan) == 8);
static_assert(offsetof(UserCompte, filters) == 9);
static_assert(offsetof(UserCompte, budget) == 10);
static_assert(offsetof(UserCompte, tresor) == 11);
static_assert(offsetof(UserCompte, titres) == 12);
static_assert(offsetof(UserCompte, pro) == 13);
static_assert(offsetof(UserCompte, reports) == 14);
static_assert(offsetof(UserCompte, sums) == 38);
static_assert(offsetof(UserCompte, plusValues) == 62);
static_assert(offsetof(UserCompte, devise) == 86);
static_assert(offsetof(UserCompte, hasPassword) == 88);
static_assert(offsetof(UserCompte, crypt) == 89);
static_assert(offsetof(UserCompte, password) == 90);
static_assert(offsetof(UserCompte, encours) == 346);
static_assert(offsetof(UserCompte, echeancier) == 354);
static_assert(offsetof(UserCompte, type) == 355);
static_assert(offsetof(UserCompte, ownerName) == 356);
static_assert(offsetof(UserCompte, bankName) == 390);
static_assert(offsetof(UserCompte, lockDate) == 442);
static_assert(offsetof(UserCompte, soldeInternet) == 446);

// A currency.
struct Devise {
    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    numeric taux = 1.0;   // exchange rate
    numeric base = 1.0;   // amount of the group's currency that taux refers to
    Monnaie monnaie = {}; // kept as stored, never converted
    DevSymbol symbol = {};
    uint8_t pad1 = 0;
};

static_assert(sizeof(Devise) == 54);
static_assert(offsetof(Devise, taux) == 0);
static_assert(offsetof(Devise, base) == 8);
static_assert(offsetof(Devise, monnaie) == 16);
static_assert(offsetof(Devise, symbol) == 48);

// A third party.
struct UserTiers {
    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
    // Its ids in an outside address book, kept in the group's external-id set
    // (records/Identifiers.h holds the rules).
    template <class Set> bool GetPersonExternID(Set& set, unsigned char* out) const;
    template <class Set> bool GetCompanyExternID(Set& set, unsigned char* out) const;
    template <class Set> bool SetPersonExternID(Set& set, const unsigned char* text);
    template <class Set> bool SetCompanyExternID(Set& set, const unsigned char* text);

    TypeOfTiers type = 1;
    uint8_t pad1 = 0;
    CPComptaNoCompte noCompte = {};
    uint8_t pad2 = 0;
    Montant objectif = 0;
    CPResID colorID = 0;
    int16_t remise = 0; // discount in percent
    CodeNII nii = {};
    FactureAddress facturation;
    Boolean hasLivraison = 0;
    uint8_t pad3 = 0;
    FactureAddress livraison;
    Boolean honoraires = 0;
    uint8_t pad4 = 0;
    CPSocieteNumeroSIREN siren = {};
    CPSocieteEtablissement etablissement = {};
    CPResID externLinkID = 0;
    CPResID personExternID = 0;
    CPResID companyExternID = 0;
    CPCodeTiers code = {};
    uint8_t pad5 = 0;
    Str255 conditions = {};
    Genre genre = {};
    Nom nom = {};
    Prenom prenom = {};
    Telephone telephone = {};
    uint8_t pad6 = 0;
    Telephone portable = {};
    uint8_t pad7 = 0;
    Telephone fax = {};
    uint8_t pad8 = 0;
    Email email = {};
    uint8_t pad9 = 0;
    WebURL web = {};
    uint8_t pad10 = 0;
    CPBanqueName banqueName = {};
    uint8_t pad11 = 0;
    CPBanqueBIC banqueBIC = {};
    CPBanquePrefixIBAN banquePrefixIBAN = {};
    uint8_t pad12 = 0;
    CPBanqueEtablissement banqueEtablissement = {};
    CPBanqueGuichet banqueGuichet = {};
    CPBanqueNumeroCompte banqueNoCompte = {};
    CPBanqueCleRIB banqueCleRIB = {};
    Boolean generique = 0;
    CPResID directoryID = 0;
};

static_assert(sizeof(UserTiers) == 1464);
static_assert(offsetof(UserTiers, type) == 0);
static_assert(offsetof(UserTiers, noCompte) == 2);
static_assert(offsetof(UserTiers, objectif) == 18);
static_assert(offsetof(UserTiers, colorID) == 26);
static_assert(offsetof(UserTiers, remise) == 28);
static_assert(offsetof(UserTiers, nii) == 30);
static_assert(offsetof(UserTiers, facturation) == 62);
static_assert(offsetof(UserTiers, hasLivraison) == 376);
static_assert(offsetof(UserTiers, livraison) == 378);
static_assert(offsetof(UserTiers, honoraires) == 692);
static_assert(offsetof(UserTiers, siren) == 694);
static_assert(offsetof(UserTiers, etablissement) == 704);
static_assert(offsetof(UserTiers, externLinkID) == 710);
static_assert(offsetof(UserTiers, personExternID) == 712);
static_assert(offsetof(UserTiers, companyExternID) == 714);
static_assert(offsetof(UserTiers, code) == 716);
static_assert(offsetof(UserTiers, conditions) == 728);
static_assert(offsetof(UserTiers, genre) == 984);
static_assert(offsetof(UserTiers, nom) == 1000);
static_assert(offsetof(UserTiers, prenom) == 1032);
static_assert(offsetof(UserTiers, telephone) == 1064);
static_assert(offsetof(UserTiers, portable) == 1096);
static_assert(offsetof(UserTiers, fax) == 1128);
static_assert(offsetof(UserTiers, email) == 1160);
static_assert(offsetof(UserTiers, web) == 1262);
static_assert(offsetof(UserTiers, banqueName) == 1364);
static_assert(offsetof(UserTiers, banqueBIC) == 1416);
static_assert(offsetof(UserTiers, banquePrefixIBAN) == 1428);
static_assert(offsetof(UserTiers, banqueEtablissement) == 1434);
static_assert(offsetof(UserTiers, banqueGuichet) == 1440);
static_assert(offsetof(UserTiers, banqueNoCompte) == 1446);
static_assert(offsetof(UserTiers, banqueCleRIB) == 1458);
static_assert(offsetof(UserTiers, generique) == 1461);
static_assert(offsetof(UserTiers, directoryID) == 1462);

// A deal.
struct UserAffaire : CPSwapOnlyRecord<UserAffaire> {
    void ByteSwap();

    Montant objectif = 0;
    CPResID colorID = 0;
};

static_assert(sizeof(UserAffaire) == 10);
static_assert(offsetof(UserAffaire, objectif) == 0);
static_assert(offsetof(UserAffaire, colorID) == 8);

// An article sold in invoices.
struct Article {
    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    ReferenceArticle reference = {};
    uint8_t pad1 = 0;
    Montant pu = 0; // unit price excluding tax
    CPResID tva = 0;
    CPResID categorie = 0;
    Boolean catalogue = 1;
    uint8_t pad2 = 0;
    CPResID colorID = 0;
    CodeBarreArticle codeBarre = {};
    Montant prixAchat = 0;
    Montant ecoParticipation = 0;
    int16_t decimalesQte = -1; // never swapped
};

static_assert(sizeof(Article) == 80);
static_assert(offsetof(Article, reference) == 0);
static_assert(offsetof(Article, pu) == 14);
static_assert(offsetof(Article, tva) == 22);
static_assert(offsetof(Article, categorie) == 24);
static_assert(offsetof(Article, catalogue) == 26);
static_assert(offsetof(Article, colorID) == 28);
static_assert(offsetof(Article, codeBarre) == 30);
static_assert(offsetof(Article, prixAchat) == 62);
static_assert(offsetof(Article, ecoParticipation) == 70);
static_assert(offsetof(Article, decimalesQte) == 78);

// A budget post.
struct Poste : CPSwapOnlyRecord<Poste> {
    void ByteSwap();

    CPResID colorID = 0;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    int32_t reserved3 = 0;
    int32_t reserved4 = 0;
    int32_t reserved5 = 0;
};

static_assert(sizeof(Poste) == 22);
static_assert(offsetof(Poste, colorID) == 0);
static_assert(offsetof(Poste, reserved1) == 2);
static_assert(offsetof(Poste, reserved2) == 6);
static_assert(offsetof(Poste, reserved3) == 10);
static_assert(offsetof(Poste, reserved4) == 14);
static_assert(offsetof(Poste, reserved5) == 18);

// The budget amount of a post for one month.
struct BudgetItem : CPSwapOnlyRecord<BudgetItem> {
    BudgetItem() = default;
    BudgetItem(CPMonth m, CPYear y) : month(m), year(y) {}

    void ByteSwap();

    CPMonth month = 0;
    CPYear year = 0;
    Montant montant = 0;
};

static_assert(sizeof(BudgetItem) == 12);
static_assert(offsetof(BudgetItem, month) == 0);
static_assert(offsetof(BudgetItem, year) == 2);
static_assert(offsetof(BudgetItem, montant) == 4);

struct PosteExtra : CPSwapOnlyRecord<PosteExtra> {
    void ByteSwap();

    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    int32_t reserved3 = 0;
    int32_t reserved4 = 0;
    int32_t reserved5 = 0;
};

static_assert(sizeof(PosteExtra) == 20);

// Note and formula of a budget post for one month.
struct PosteExtraItem {
    PosteExtraItem() = default;
    PosteExtraItem(CPMonth m, CPYear y) : month(m), year(y) {}

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    CPMonth month = 0;
    CPYear year = 0;
    CPResID note = 0;
    CPResID reserved1 = 0;
    int32_t reserved2 = 0;
    int32_t reserved3 = 0;
    int32_t reserved4 = 0;
    BudgetFormula formula = {}; // computes the month's amount
};

static_assert(sizeof(PosteExtraItem) == 84);
static_assert(offsetof(PosteExtraItem, month) == 0);
static_assert(offsetof(PosteExtraItem, year) == 2);
static_assert(offsetof(PosteExtraItem, note) == 4);
static_assert(offsetof(PosteExtraItem, reserved1) == 6);
static_assert(offsetof(PosteExtraItem, reserved2) == 8);
static_assert(offsetof(PosteExtraItem, reserved3) == 12);
static_assert(offsetof(PosteExtraItem, reserved4) == 16);
static_assert(offsetof(PosteExtraItem, formula) == 20);

// A family of categories.
struct UserCatFamily {
    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    CPComptaNoCompte noCompte = {};
    uint8_t pad1 = 0;
    CPResID colorID = 0;
};

static_assert(sizeof(UserCatFamily) == 18);
static_assert(offsetof(UserCatFamily, noCompte) == 0);
static_assert(offsetof(UserCatFamily, colorID) == 16);

// The link of third parties to an outside address book.
struct VUVExternLink {
    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    VUVExternLinkType type = 1;
    uint8_t pad1 = 0;
    int32_t options = 0;
    int32_t linkOptions = 0;
    Str255 param1 = {};
    Str255 param2 = {};
    Str255 param3 = {};
    Str255 param4 = {};
    Str255 param5 = {};
    CPCryptVersion crypt = 1;
    uint8_t pad2 = 0;
    Str255 password = {}; // scrambled
};

static_assert(sizeof(VUVExternLink) == 1548);
static_assert(offsetof(VUVExternLink, type) == 0);
static_assert(offsetof(VUVExternLink, options) == 2);
static_assert(offsetof(VUVExternLink, linkOptions) == 6);
static_assert(offsetof(VUVExternLink, param1) == 10);
static_assert(offsetof(VUVExternLink, param2) == 266);
static_assert(offsetof(VUVExternLink, param3) == 522);
static_assert(offsetof(VUVExternLink, param4) == 778);
static_assert(offsetof(VUVExternLink, param5) == 1034);
static_assert(offsetof(VUVExternLink, crypt) == 1290);
static_assert(offsetof(VUVExternLink, password) == 1292);

// An identifier of a third party in an outside address book.
struct VUVExternID {
    void ByteSwap() {} // text only
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    Str255 id = {};
};

static_assert(sizeof(VUVExternID) == 256);

// Header of the group's schedule calendar.
struct VUVUserEcheancierHeader {
    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    int32_t version = 1;
    CPDate date = 0;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    int32_t reserved3 = 0;
    int32_t reserved4 = 0;
    int32_t reserved5 = 0;
    int32_t reserved6 = 0;
    int32_t reserved7 = 0;
    int32_t reserved8 = 0;
};

static_assert(sizeof(VUVUserEcheancierHeader) == 40);
static_assert(offsetof(VUVUserEcheancierHeader, version) == 0);
static_assert(offsetof(VUVUserEcheancierHeader, date) == 4);
static_assert(offsetof(VUVUserEcheancierHeader, reserved1) == 8);
static_assert(offsetof(VUVUserEcheancierHeader, reserved8) == 36);

// One event of the schedule calendar.
struct VUVUserEcheancierItem {
    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    VUVUserEcheancierType type = 0;
    uint8_t pad1 = 0;
    CPResID compteID = 0; // a UserCompte id
    DataID dataID = 0;
    CPDate date = 0;
    Str32 libelle = {};
    uint8_t pad2 = 0;
    Montant montant = 0;
    OpStatus status = 0;
    uint8_t pad3 = 0;
    int16_t position = 0;
    int32_t extra = 0;
    int32_t reserved = 0;
};

static_assert(sizeof(VUVUserEcheancierItem) == 66);
static_assert(offsetof(VUVUserEcheancierItem, type) == 0);
static_assert(offsetof(VUVUserEcheancierItem, compteID) == 2);
static_assert(offsetof(VUVUserEcheancierItem, dataID) == 4);
static_assert(offsetof(VUVUserEcheancierItem, date) == 8);
static_assert(offsetof(VUVUserEcheancierItem, libelle) == 12);
static_assert(offsetof(VUVUserEcheancierItem, montant) == 46);
static_assert(offsetof(VUVUserEcheancierItem, status) == 54);
static_assert(offsetof(VUVUserEcheancierItem, position) == 56);
static_assert(offsetof(VUVUserEcheancierItem, extra) == 58);
static_assert(offsetof(VUVUserEcheancierItem, reserved) == 62);

// The user's own address and company numbers: texts only.
struct VUVUserAddress {
    void ByteSwap() {}
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
    bool IsEmpty() const;

    Str31 company = {};
    Str31 lastName = {};
    Str31 firstName = {};
    Str31 address1 = {};
    Str31 address2 = {};
    Str31 cp = {};
    Str31 town = {};
    Str31 country = {};
    Str31 phone = {};
    Str31 fax = {};
    Str63 email = {};
    CPSocieteNumeroSIREN siren = {};
    CPSocieteEtablissement etablissement = {};
    CPSocieteCodeAPE codeAPE = {};
};

static_assert(sizeof(VUVUserAddress) == 406);
static_assert(offsetof(VUVUserAddress, company) == 0);
static_assert(offsetof(VUVUserAddress, lastName) == 32);
static_assert(offsetof(VUVUserAddress, firstName) == 64);
static_assert(offsetof(VUVUserAddress, address1) == 96);
static_assert(offsetof(VUVUserAddress, address2) == 128);
static_assert(offsetof(VUVUserAddress, cp) == 160);
static_assert(offsetof(VUVUserAddress, town) == 192);
static_assert(offsetof(VUVUserAddress, country) == 224);
static_assert(offsetof(VUVUserAddress, phone) == 256);
static_assert(offsetof(VUVUserAddress, fax) == 288);
static_assert(offsetof(VUVUserAddress, email) == 320);
static_assert(offsetof(VUVUserAddress, siren) == 384);
static_assert(offsetof(VUVUserAddress, etablissement) == 394);
static_assert(offsetof(VUVUserAddress, codeAPE) == 400);

// One VAT return.
struct DeclarationTVA : CPSwapOnlyRecord<DeclarationTVA> {
    // The current year and month (the period within the year).
    DeclarationTVA();

    void ByteSwap();

    CPYear annee = 0;
    int16_t periode = 0;
    Montant ventes = 0;
    Montant acquiCEE = 0;
    Montant livraisonCEE = 0;
    Montant exportHorsCEE = 0;
    Montant baseN = 0;
    Montant tvaN = 0;
    Montant baseR = 0;
    Montant tvaR = 0;
    Montant tvaAcquiCEE = 0;
    Montant tvaDedImmo = 0;
    Montant tvaDed = 0;
    Montant tvaCredit = 0;
    Montant tvaDemandeRemboursement = 0;
    Montant tvaDue = 0;
    Montant tvaCreditAReporter = 0;
    Montant tvaAReverser = 0;
    Montant tvaReversee = 0;
    Montant tvaRemboursee = 0;
    Montant baseN_dom = 0;
    Montant tvaN_dom = 0;
    Montant baseR_dom = 0;
    Montant tvaR_dom = 0;
};

static_assert(sizeof(DeclarationTVA) == 180);
static_assert(offsetof(DeclarationTVA, annee) == 0);
static_assert(offsetof(DeclarationTVA, periode) == 2);
static_assert(offsetof(DeclarationTVA, ventes) == 4);
static_assert(offsetof(DeclarationTVA, acquiCEE) == 12);
static_assert(offsetof(DeclarationTVA, livraisonCEE) == 20);
static_assert(offsetof(DeclarationTVA, exportHorsCEE) == 28);
static_assert(offsetof(DeclarationTVA, baseN) == 36);
static_assert(offsetof(DeclarationTVA, tvaN) == 44);
static_assert(offsetof(DeclarationTVA, baseR) == 52);
static_assert(offsetof(DeclarationTVA, tvaR) == 60);
static_assert(offsetof(DeclarationTVA, tvaAcquiCEE) == 68);
static_assert(offsetof(DeclarationTVA, tvaDedImmo) == 76);
static_assert(offsetof(DeclarationTVA, tvaDed) == 84);
static_assert(offsetof(DeclarationTVA, tvaCredit) == 92);
static_assert(offsetof(DeclarationTVA, tvaDemandeRemboursement) == 100);
static_assert(offsetof(DeclarationTVA, tvaDue) == 108);
static_assert(offsetof(DeclarationTVA, tvaCreditAReporter) == 116);
static_assert(offsetof(DeclarationTVA, tvaAReverser) == 124);
static_assert(offsetof(DeclarationTVA, tvaReversee) == 132);
static_assert(offsetof(DeclarationTVA, tvaRemboursee) == 140);
static_assert(offsetof(DeclarationTVA, baseN_dom) == 148);
static_assert(offsetof(DeclarationTVA, tvaN_dom) == 156);
static_assert(offsetof(DeclarationTVA, baseR_dom) == 164);
static_assert(offsetof(DeclarationTVA, tvaR_dom) == 172);

// A fixed asset.
struct Immobilisation {
    Immobilisation(); // bought now

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    // The depreciation rules (records/Depreciation.h) on this asset. The figures of
    // the fiscal year holding date are rounded to the open group's decimals; false
    // when nothing applies, or when no group is open to give them.
    bool GetAmortissement(CPDate date, CPDate fiscalYearEnd, double* amortissement, double* cumul,
                          double* valeurNette) const;
    void GetPeriodeAmortissement(CPDate fiscalYearEnd, CPDate* begin, CPDate* end) const;
    double GetTaux() const;
    double GetMontantAchat() const;
    double GetMontantCession() const;

    CPDate dateAchat = 0;
    Montant montantAchat = 0;
    ImmobilisationType type = 0;
    uint8_t pad1 = 0;
    int32_t duree = 60; // months
    numeric pourcentagePro = 100.0;
    Boolean sortie = 0;
    uint8_t pad2 = 0;
    CPDate dateSortie = 0;
    Montant montantCession = 0;
    CPResID colorID = 0;
    Boolean calcul360 = 0; // pro rata on 360 days
    uint8_t pad3 = 0;
};

static_assert(sizeof(Immobilisation) == 44);
static_assert(offsetof(Immobilisation, dateAchat) == 0);
static_assert(offsetof(Immobilisation, montantAchat) == 4);
static_assert(offsetof(Immobilisation, type) == 12);
static_assert(offsetof(Immobilisation, duree) == 14);
static_assert(offsetof(Immobilisation, pourcentagePro) == 18);
static_assert(offsetof(Immobilisation, sortie) == 26);
static_assert(offsetof(Immobilisation, dateSortie) == 28);
static_assert(offsetof(Immobilisation, montantCession) == 32);
static_assert(offsetof(Immobilisation, colorID) == 40);
static_assert(offsetof(Immobilisation, calcul360) == 42);

// A security of one account, in the group's list of securities; in memory only.
struct UserTitre {
    uint32_t compte = 0; // reference to the account
    CPResID titre = 0;   // the security's id in that account
};

static_assert(sizeof(UserTitre) == 6);

#pragma pack(pop)
