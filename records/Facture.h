// Invoices, quotes and delivery notes: the blocks of a group's data area (header,
// lines, addresses, extra texts) and the whole invoice in memory.
#pragma once

#include "core/CPArray.h"
#include "graphics/CPDocVariablesProvider.h"
#include "records/RecordConventions.h"

class VUVUserPreferences;

#pragma pack(push, 2)

struct FactureHeader {
    FactureHeader() = default;
    explicit FactureHeader(VUVUserPreferences*) {} // the group gives no other defaults

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    UserDataHeader header{kFactureHeaderDataType}; // dataID: the invoice's number in the group
    CPDate date = 0;
    NumeroFacture numero = {};
    uint8_t pad1 = 0;
    Libelle libelle = {};
    ReferenceFacture reference = {}; // the client's reference
    uint8_t pad2 = 0;
    CPResID client = 0; // a UserTiers id
    Boolean hasLivraison = 0;
    EtatFacture etat = 3;
    CPDate date_devis = 0;
    NumeroDevis no_devis = {};
    uint8_t pad3 = 0;
    CPDate date_bl = 0;
    NumeroBonLivraison no_bl = {};
    uint8_t pad4 = 0;
    DeviseCode devise = 0; // never swapped
    Montant total_ht = 0;
    Montant total_tva = 0;
    Montant total_ttc = 0;
    ModaliteReglement modalite = 1;
    uint8_t pad5 = 0;
    CPDate echeance = 0;
    Montant solde = 0;
    Boolean soldee = 0;
    uint8_t pad6 = 0;
    int16_t relances = 0;
    CPDate relance1 = 0;
    CPDate relance2 = 0;
    CPDate relance3 = 0;
    CPResID compte = 0;    // a UserCompte id
    int32_t operation = 0; // the payment operation's number in that account
    CPResID mode = 0;
    Boolean prevu = 0;
    uint8_t pad7 = 0;
    CPResID affaire = 0;
    CPMonth mois = 1;
    CPResID note = 0;
    CPResID pj = 0;
    CPResID affectation = 0;
    EtatDevis etatDevis = 1;
    uint8_t pad8 = 0;
};

static_assert(sizeof(FactureHeader) == 270);
static_assert(offsetof(FactureHeader, header) == 0);
static_assert(offsetof(FactureHeader, date) == 18);
static_assert(offsetof(FactureHeader, numero) == 22);
static_assert(offsetof(FactureHeader, libelle) == 36);
static_assert(offsetof(FactureHeader, reference) == 136);
static_assert(offsetof(FactureHeader, client) == 150);
static_assert(offsetof(FactureHeader, hasLivraison) == 152);
static_assert(offsetof(FactureHeader, etat) == 153);
static_assert(offsetof(FactureHeader, date_devis) == 154);
static_assert(offsetof(FactureHeader, no_devis) == 158);
static_assert(offsetof(FactureHeader, date_bl) == 172);
static_assert(offsetof(FactureHeader, no_bl) == 176);
static_assert(offsetof(FactureHeader, devise) == 190);
static_assert(offsetof(FactureHeader, total_ht) == 194);
static_assert(offsetof(FactureHeader, total_tva) == 202);
static_assert(offsetof(FactureHeader, total_ttc) == 210);
static_assert(offsetof(FactureHeader, modalite) == 218);
static_assert(offsetof(FactureHeader, echeance) == 220);
static_assert(offsetof(FactureHeader, solde) == 224);
static_assert(offsetof(FactureHeader, soldee) == 232);
static_assert(offsetof(FactureHeader, relances) == 234);
static_assert(offsetof(FactureHeader, relance1) == 236);
static_assert(offsetof(FactureHeader, relance2) == 240);
static_assert(offsetof(FactureHeader, relance3) == 244);
static_assert(offsetof(FactureHeader, compte) == 248);
static_assert(offsetof(FactureHeader, operation) == 250);
static_assert(offsetof(FactureHeader, mode) == 254);
static_assert(offsetof(FactureHeader, prevu) == 256);
static_assert(offsetof(FactureHeader, affaire) == 258);
static_assert(offsetof(FactureHeader, mois) == 260);
static_assert(offsetof(FactureHeader, note) == 262);
static_assert(offsetof(FactureHeader, pj) == 264);
static_assert(offsetof(FactureHeader, affectation) == 266);
static_assert(offsetof(FactureHeader, etatDevis) == 268);

struct LigneFacture {
    LigneFacture() = default;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
    // The net total, rounded to the decimals given (the group's).
    double GetTotalHT(int16_t decimals) const;

    UserDataHeader header{kLigneFactureDataType};
    DataID facture = 0;
    LibelleLigneFacture libelle = {}; // text of the line, or a special line code
    ReferenceArticle reference = {};
    uint8_t pad1 = 0;
    CPResID article = 0;
    numeric quantity = 0;
    Montant pu = 0;
    numeric remise = 0; // percent
    CPResID tauxTVA = 0;
    Montant ecoParticipation = 0;
};

static_assert(sizeof(LigneFacture) == 172);
static_assert(offsetof(LigneFacture, header) == 0);
static_assert(offsetof(LigneFacture, facture) == 18);
static_assert(offsetof(LigneFacture, libelle) == 22);
static_assert(offsetof(LigneFacture, reference) == 122);
static_assert(offsetof(LigneFacture, article) == 136);
static_assert(offsetof(LigneFacture, quantity) == 138);
static_assert(offsetof(LigneFacture, pu) == 146);
static_assert(offsetof(LigneFacture, remise) == 154);
static_assert(offsetof(LigneFacture, tauxTVA) == 162);
static_assert(offsetof(LigneFacture, ecoParticipation) == 164);

// Billing or delivery address: texts only, so no byte swap.
struct FactureAddress {
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
    bool IsEmpty() const;

    Societe societe = {};
    Nom nom = {};
    Prenom prenom = {};
    Adresse adresse1 = {};
    uint8_t pad1 = 0;
    Adresse adresse2 = {};
    uint8_t pad2 = 0;
    CodePostal cp = {};
    uint8_t pad3 = 0;
    Ville ville = {};
    uint8_t pad4 = 0;
    Pays pays = {};
    uint8_t pad5 = 0;
};

static_assert(sizeof(FactureAddress) == 314);
static_assert(offsetof(FactureAddress, societe) == 0);
static_assert(offsetof(FactureAddress, nom) == 32);
static_assert(offsetof(FactureAddress, prenom) == 64);
static_assert(offsetof(FactureAddress, adresse1) == 96);
static_assert(offsetof(FactureAddress, adresse2) == 168);
static_assert(offsetof(FactureAddress, cp) == 240);
static_assert(offsetof(FactureAddress, ville) == 250);
static_assert(offsetof(FactureAddress, pays) == 282);

struct FactureExtra {
    void ByteSwap() {} // texts only
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
    bool IsEmpty() const;

    CodeNII nii = {}; // the client's intra-community VAT number
    CommentaireFacture commentaire1 = {};
    CommentaireFacture commentaire2 = {};
    CommentaireFacture commentaire3 = {};
    CommentaireFacture commentaire4 = {};
};

static_assert(sizeof(FactureExtra) == 288);
static_assert(offsetof(FactureExtra, nii) == 0);
static_assert(offsetof(FactureExtra, commentaire1) == 32);
static_assert(offsetof(FactureExtra, commentaire2) == 96);
static_assert(offsetof(FactureExtra, commentaire3) == 160);
static_assert(offsetof(FactureExtra, commentaire4) == 224);

// Total of one VAT rate of an invoice; in memory only.
struct FactureTVATotal {
    numeric taux = 0; // percent
    Montant totalHT = 0;
    Montant totalTVA = 0;
};

static_assert(sizeof(FactureTVATotal) == 24);
static_assert(offsetof(FactureTVATotal, taux) == 0);
static_assert(offsetof(FactureTVATotal, totalHT) == 8);
static_assert(offsetof(FactureTVATotal, totalTVA) == 16);

#pragma pack(pop)

// A whole invoice in memory. Copies own their lines: assignment copies the items.
// A printed document asks it for the text of its template variables.
class Facture : public CPDocVariablesProvider {
public:
    Facture() = default;
    explicit Facture(VUVUserPreferences* prefs) : header(prefs) {}
    Facture(const Facture&) = default;
    Facture& operator=(const Facture&) = default;
    ~Facture() override = default;

    // The date and number of the document's own state (quote, delivery note, invoice).
    CPDate GetDate() const;
    unsigned char* GetNumero(unsigned char* out) const;
    // A template variable, read against the open group; false when no group is open
    // or the name is no variable.
    bool EvaluateVariable(const unsigned char* name, unsigned char* value, uint32_t kind) const override;

    FactureHeader header;
    FactureAddress facturation;
    FactureAddress livraison;
    CPArray_T<LigneFacture> lignes;
    FactureExtra extra;
};
