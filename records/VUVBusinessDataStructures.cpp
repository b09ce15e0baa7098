#include "records/VUVBusinessDataStructures.h"

#include "records/Categorie.h"
#include "records/Facture.h"
#include "records/UserCompte.h"

#include <cstddef>

namespace {

constexpr uint32_t C(const char (&s)[5]) {
    return CPFourCC(s);
}

constexpr uint32_t kPStr = kCPPStrProperty;
constexpr uint32_t kNum = kCPNumProperty;
constexpr uint32_t kShrt = kCPShortProperty;
constexpr uint32_t kBool = kCPBoolProperty;
constexpr uint32_t kEnum = kCPEnumProperty;

template <size_t N> constexpr int16_t Count(const VUVPropertyRow (&)[N]) {
    return int16_t(N);
}

const VUVPropertyRow kTauxTVARows[] = {
    VUVNameRow(),
    VUVStoredRow(C("taux"), kNum, offsetof(TauxTVA, taux), 8),
    VUVStoredRow(C("cpt "), kPStr, offsetof(TauxTVA, noCompte), sizeof(CPComptaNoCompte)),
    VUVStoredRow(C("affe"), kEnum, offsetof(TauxTVA, affectation), 1),
    VUVStoredRow(C("tyTx"), kEnum, offsetof(TauxTVA, typeOfTaux), 1),
    VUVStoredRow(C("tTVA"), kEnum, offsetof(TauxTVA, typeOfTVA), 1),
    VUVStoredRow(C("immo"), kBool, offsetof(TauxTVA, immobilisation), 1),
};

// The eight text fields of an address at its offset in the third party.
#define VUV_ADDRESS_ROWS(base, c1, c2, c3, c4, c5, c6, c7, c8)                                               \
    VUVStoredRow(C(c1), kPStr, (base) + offsetof(FactureAddress, societe), sizeof(Societe)),                 \
        VUVStoredRow(C(c2), kPStr, (base) + offsetof(FactureAddress, nom), sizeof(Nom)),                     \
        VUVStoredRow(C(c3), kPStr, (base) + offsetof(FactureAddress, prenom), sizeof(Prenom)),               \
        VUVStoredRow(C(c4), kPStr, (base) + offsetof(FactureAddress, adresse1), sizeof(Adresse)),            \
        VUVStoredRow(C(c5), kPStr, (base) + offsetof(FactureAddress, adresse2), sizeof(Adresse)),            \
        VUVStoredRow(C(c6), kPStr, (base) + offsetof(FactureAddress, cp), sizeof(CodePostal)),               \
        VUVStoredRow(C(c7), kPStr, (base) + offsetof(FactureAddress, ville), sizeof(Ville)),                 \
        VUVStoredRow(C(c8), kPStr, (base) + offsetof(FactureAddress, pays), sizeof(Pays))

#define VUV_TIERS_TEXT(code, field)                                                                          \
    VUVStoredRow(C(code), kPStr, offsetof(UserTiers, field), sizeof(UserTiers::field))

const VUVPropertyRow kTiersRows[] = {
    VUVNameRow(),
    VUVStoredRow(C("type"), kEnum, offsetof(UserTiers, type), 1),
    VUV_TIERS_TEXT("ncpt", noCompte),
    VUVStoredRow(C("remi"), kShrt, offsetof(UserTiers, remise), 2),
    VUV_TIERS_TEXT("nii ", nii),
    VUV_ADDRESS_ROWS(offsetof(UserTiers, facturation), "fsoc", "fnom", "fpre", "fad1", "fad2", "fcp ", "fvil",
                     "fpay"),
    VUVStoredRow(C("livr"), kBool, offsetof(UserTiers, hasLivraison), 1),
    VUV_ADDRESS_ROWS(offsetof(UserTiers, livraison), "lsoc", "lnom", "lpre", "lad1", "lad2", "lcp ", "lvil",
                     "lpay"),
    VUVStoredRow(C("hono"), kBool, offsetof(UserTiers, honoraires), 1),
    VUV_TIERS_TEXT("sire", siren),
    VUV_TIERS_TEXT("etab", etablissement),
    VUV_TIERS_TEXT("code", code),
    VUV_TIERS_TEXT("cond", conditions),
    VUV_TIERS_TEXT("genr", genre),
    VUV_TIERS_TEXT("nom ", nom),
    VUV_TIERS_TEXT("pren", prenom),
    VUV_TIERS_TEXT("tel ", telephone),
    VUV_TIERS_TEXT("port", portable),
    VUV_TIERS_TEXT("fax ", fax),
    VUV_TIERS_TEXT("mail", email),
    VUV_TIERS_TEXT("web ", web),
    VUV_TIERS_TEXT("bnom", banqueName),
    VUV_TIERS_TEXT("bbic", banqueBIC),
    VUV_TIERS_TEXT("biba", banquePrefixIBAN),
    VUV_TIERS_TEXT("beta", banqueEtablissement),
    VUV_TIERS_TEXT("bgui", banqueGuichet),
    VUV_TIERS_TEXT("bcpt", banqueNoCompte),
    VUV_TIERS_TEXT("bcle", banqueCleRIB),
    VUVStoredRow(C("objt"), kNum, offsetof(UserTiers, objectif), 8),
    VUVStoredRow(C("colr"), kShrt, offsetof(UserTiers, colorID), 2),
};
static_assert(sizeof(kTiersRows) / sizeof(kTiersRows[0]) == 44);

const VUVPropertyRow kAffaireRows[] = {
    VUVNameRow(),
    VUVStoredRow(C("objt"), kNum, offsetof(UserAffaire, objectif), 8),
    VUVStoredRow(C("colr"), kShrt, offsetof(UserAffaire, colorID), 2),
};

// The scrambled password of a link is no property: it never travels.
const VUVPropertyRow kExternLinkRows[] = {
    VUVNameRow(),
    VUVStoredRow(C("type"), kEnum, offsetof(VUVExternLink, type), 1),
    VUVStoredRow(C("gopt"), kCPLongProperty, offsetof(VUVExternLink, options), 4),
    VUVStoredRow(C("lopt"), kCPLongProperty, offsetof(VUVExternLink, linkOptions), 4),
    VUVStoredRow(C("par1"), kPStr, offsetof(VUVExternLink, param1), 256),
    VUVStoredRow(C("par2"), kPStr, offsetof(VUVExternLink, param2), 256),
    VUVStoredRow(C("par3"), kPStr, offsetof(VUVExternLink, param3), 256),
    VUVStoredRow(C("par4"), kPStr, offsetof(VUVExternLink, param4), 256),
    VUVStoredRow(C("par5"), kPStr, offsetof(VUVExternLink, param5), 256),
};

} // namespace

VUVTauxTVADataStructure::VUVTauxTVADataStructure(CPResourceSet* tvas)
    : VUVSharedDataStructure(kTauxTVARows, Count(kTauxTVARows), kVUVTauxTVAPropertyNames, sizeof(TauxTVA),
                             tvas, {}) {}

VUVTiersDataStructure::VUVTiersDataStructure(CPResourceSet* tiers)
    : VUVSharedDataStructure(kTiersRows, Count(kTiersRows), kVUVTiersPropertyNames, sizeof(UserTiers), tiers,
                             {}) {}

VUVAffaireDataStructure::VUVAffaireDataStructure(CPResourceSet* affaires)
    : VUVSharedDataStructure(kAffaireRows, Count(kAffaireRows), kVUVAffairePropertyNames, sizeof(UserAffaire),
                             affaires, {}) {}

VUVExternLinkDataStructure::VUVExternLinkDataStructure(CPResourceSet_T<VUVExternLink>* links)
    : CPResourceStructure_T<VUVExternLink>(kExternLinkRows, Count(kExternLinkRows), kVUVExternLinkPropertyNames,
                                           links) {}
