#include "records/VUVBusinessDataStructures.h"

#include "records/Categorie.h"
#include "records/Facture.h"
#include "records/UserCompte.h"

#include "core/CPException.h"

#include <cstddef>
#include <cstring>

namespace {

using namespace VUVRowNames;

const VUVPropertyRow kTauxTVARows[] = {
    VUVNameRow(),
    VUVStoredRow(C("taux"), kNum, offsetof(TauxTVA, taux), 8),
    VUVStoredRow(C("cpt "), kPStr, offsetof(TauxTVA, noCompte), sizeof(CPComptaNoCompte)),
    VUVStoredRow(C("affe"), kEnum, offsetof(TauxTVA, affectation), 1),
    VUVStoredRow(C("tyTx"), kEnum, offsetof(TauxTVA, typeOfTaux), 1),
    VUVStoredRow(C("tTVA"), kEnum, offsetof(TauxTVA, typeOfTVA), 1),
    VUVStoredRow(C("immo"), kBool, offsetof(TauxTVA, immobilisation), 1),
};

#define VUV_DECLARATION_ROW(code, field) VUVStoredRow(C(code), kNum, offsetof(DeclarationTVA, field), 8)
const VUVPropertyRow kDeclarationTVARows[] = {
    VUVNameRow(),
    VUVStoredRow(C("anne"), kShrt, offsetof(DeclarationTVA, annee), 2),
    VUVStoredRow(C("peri"), kShrt, offsetof(DeclarationTVA, periode), 2),
    VUV_DECLARATION_ROW("vent", ventes),
    VUV_DECLARATION_ROW("acqu", acquiCEE),
    VUV_DECLARATION_ROW("livr", livraisonCEE),
    VUV_DECLARATION_ROW("expo", exportHorsCEE),
    VUV_DECLARATION_ROW("basN", baseN),
    VUV_DECLARATION_ROW("tvaN", tvaN),
    VUV_DECLARATION_ROW("basR", baseR),
    VUV_DECLARATION_ROW("tvaR", tvaR),
    VUV_DECLARATION_ROW("dedI", tvaDedImmo),
    VUV_DECLARATION_ROW("ded ", tvaDed),
    VUV_DECLARATION_ROW("cred", tvaCredit),
    VUV_DECLARATION_ROW("reve", tvaReversee),
};
#undef VUV_DECLARATION_ROW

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
    VUVStoredRow(C("gopt"), kLong, offsetof(VUVExternLink, options), 4),
    VUVStoredRow(C("lopt"), kLong, offsetof(VUVExternLink, linkOptions), 4),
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

void VUVExternLinkDataStructure::GetProperty(const VUVExternLink* record, int16_t index, void* value) const {
    if (index == kSecretProperty) {
        static_cast<unsigned char*>(value)[0] = 0;
        return;
    }
    CPResourceStructure_T<VUVExternLink>::GetProperty(record, index, value);
}

void VUVExternLinkDataStructure::SetProperty(VUVExternLink* record, int16_t index, const void* value) const {
    if (index != kSecretProperty) CPResourceStructure_T<VUVExternLink>::SetProperty(record, index, value);
}

// ---- Invoices

namespace {

// The invoice's fixed parts laid end to end, so that one row table addresses them.
#pragma pack(push, 2)
struct FactureFlat {
    FactureHeader header;
    FactureAddress facturation;
    FactureAddress livraison;
    FactureExtra extra;
};
#pragma pack(pop)

enum : int16_t { kTargetTiers, kTargetAffaires, kTargetModes, kTargetTVAs };

#define VUV_FACTURE_FIELD(code, type, field)                                                                 \
    VUVStoredRow(C(code), type, offsetof(FactureFlat, header) + offsetof(FactureHeader, field),              \
                 sizeof(FactureHeader::field))
#define VUV_FACTURE_REF(code, field, target)                                                                 \
    VUVReferenceRow(C(code), offsetof(FactureFlat, header) + offsetof(FactureHeader, field), target)
#define VUV_FACTURE_EXTRA(code, field)                                                                       \
    VUVStoredRow(C(code), kPStr, offsetof(FactureFlat, extra) + offsetof(FactureExtra, field),               \
                 sizeof(FactureExtra::field))
#define VUV_LIGNE_ROWS                                                                                       \
    VUVStoredRow(C("llib"), kPStr, offsetof(LigneFacture, libelle), sizeof(LigneFacture::libelle)),          \
        VUVStoredRow(C("lref"), kPStr, offsetof(LigneFacture, reference), sizeof(LigneFacture::reference)),  \
        VUVStoredRow(C("lqte"), kNum, offsetof(LigneFacture, quantity), 8),                                  \
        VUVStoredRow(C("lpu "), kNum, offsetof(LigneFacture, pu), 8),                                        \
        VUVStoredRow(C("lrem"), kNum, offsetof(LigneFacture, remise), 8),                                    \
        VUVReferenceRow(C("ltva"), offsetof(LigneFacture, tauxTVA), kTargetTVAs),                            \
        VUVStoredRow(C("leco"), kNum, offsetof(LigneFacture, ecoParticipation), 8)

#define VUV_UNDEFINED_7                                                                                      \
    VUVUndefinedRow(), VUVUndefinedRow(), VUVUndefinedRow(), VUVUndefinedRow(), VUVUndefinedRow(),           \
        VUVUndefinedRow(), VUVUndefinedRow()

const VUVPropertyRow kFactureRows[] = {
    VUV_FACTURE_FIELD("date", kDate, date),
    VUV_FACTURE_FIELD("nfac", kPStr, numero),
    VUV_FACTURE_FIELD("libe", kPStr, libelle),
    VUV_FACTURE_FIELD("refc", kPStr, reference),
    VUV_FACTURE_REF("clie", client, kTargetTiers),
    VUV_FACTURE_FIELD("livr", kBool, hasLivraison),
    VUV_FACTURE_FIELD("etat", kEnum, etat),
    VUV_FACTURE_FIELD("ddev", kDate, date_devis),
    VUV_FACTURE_FIELD("ndev", kPStr, no_devis),
    VUV_FACTURE_FIELD("dbl ", kDate, date_bl),
    VUV_FACTURE_FIELD("nbl ", kPStr, no_bl),
    VUV_FACTURE_FIELD("devi", kLong, devise),
    VUV_FACTURE_FIELD("ht  ", kNum, total_ht),
    VUV_FACTURE_FIELD("tva ", kNum, total_tva),
    VUV_FACTURE_FIELD("ttc ", kNum, total_ttc),
    VUV_FACTURE_FIELD("moda", kEnum, modalite),
    VUV_FACTURE_FIELD("eche", kDate, echeance),
    VUV_FACTURE_FIELD("sold", kNum, solde),
    VUV_FACTURE_FIELD("regl", kBool, soldee),
    VUV_FACTURE_FIELD("nrel", kShrt, relances),
    VUV_FACTURE_FIELD("rel1", kDate, relance1),
    VUV_FACTURE_FIELD("rel2", kDate, relance2),
    VUV_FACTURE_FIELD("rel3", kDate, relance3),
    VUV_FACTURE_FIELD("cpte", kShrt, compte),
    VUV_FACTURE_FIELD("oper", kLong, operation),
    VUV_FACTURE_REF("mode", mode, kTargetModes),
    VUV_FACTURE_FIELD("prev", kBool, prevu),
    VUV_FACTURE_REF("affa", affaire, kTargetAffaires),
    VUV_FACTURE_FIELD("mois", kShrt, mois),
    VUV_FACTURE_FIELD("edev", kEnum, etatDevis),
    VUV_ADDRESS_ROWS(offsetof(FactureFlat, facturation), "fsoc", "fnom", "fpre", "fad1", "fad2", "fcp ", "fvil",
                     "fpay"),
    VUV_ADDRESS_ROWS(offsetof(FactureFlat, livraison), "lsoc", "lnom", "lpre", "lad1", "lad2", "lcp ", "lvil",
                     "lpay"),
    VUV_FACTURE_EXTRA("nii ", nii),
    VUV_FACTURE_EXTRA("com1", commentaire1),
    VUV_FACTURE_EXTRA("com2", commentaire2),
    VUV_FACTURE_EXTRA("com3", commentaire3),
    VUV_FACTURE_EXTRA("com4", commentaire4),
    VUV_UNDEFINED_7,
    VUVSpecialRow(C("nlig"), kLong, kCPComputedPropertyOffset, 4, 4),
};
static_assert(Count(kFactureRows) == kVUVFactureNbLignesProperty);

const VUVPropertyRow kLigneFactureRows[] = {
    VUV_UNDEFINED_7, VUV_UNDEFINED_7, VUV_UNDEFINED_7, VUV_UNDEFINED_7, VUV_UNDEFINED_7, VUV_UNDEFINED_7,
    VUV_UNDEFINED_7, VUVUndefinedRow(), VUVUndefinedRow(), VUV_LIGNE_ROWS, VUVUndefinedRow(),
};
static_assert(Count(kLigneFactureRows) == kVUVFactureNbLignesProperty);

// A number of lines beyond this is no invoice: refused rather than allocated.
constexpr int32_t kMaxLignes = 10000;

FactureFlat Flatten(const Facture& facture) {
    return {facture.header, facture.facturation, facture.livraison, facture.extra};
}

} // namespace

VUVFactureDataStructure::VUVFactureDataStructure(CPResourceSet* tiers, CPResourceSet* affaires,
                                                 CPResourceSet* modes, CPResourceSet* tvas)
    : VUVDataStructure(kFactureRows, Count(kFactureRows), kVUVFacturePropertyNames, sizeof(FactureFlat)),
      mTargets{tiers, affaires, modes, tvas} {}

void VUVFactureDataStructure::GetProperty(const void* record, int16_t index, void* value) const {
    const auto& facture = *static_cast<const Facture*>(record);
    if (index == kVUVFactureNbLignesProperty) {
        const int32_t count = int32_t(facture.lignes.GetNumItems());
        std::memcpy(value, &count, sizeof(count));
        return;
    }
    const FactureFlat flat = Flatten(facture);
    VUVDataStructure::GetProperty(&flat, index, value);
}

void VUVFactureDataStructure::SetProperty(void* record, int16_t index, const void* value) const {
    auto& facture = *static_cast<Facture*>(record);
    if (index == kVUVFactureNbLignesProperty) {
        int32_t count = 0;
        std::memcpy(&count, value, sizeof(count));
        if (count < 0 || count > kMaxLignes) throw CPException(kParamErr);
        facture.lignes.Clear();
        const LigneFacture ligne;
        for (int32_t n = 0; n < count; ++n) facture.lignes.AddItem(ligne);
        return;
    }
    FactureFlat flat = Flatten(facture);
    VUVDataStructure::SetProperty(&flat, index, value);
    facture.header = flat.header;
    facture.facturation = flat.facturation;
    facture.livraison = flat.livraison;
    facture.extra = flat.extra;
}

CPResourceSet* VUVFactureDataStructure::GetTargetSet(int16_t target) const {
    return target >= 0 && target < 4 ? mTargets[target] : nullptr;
}

VUVLigneFactureDataStructure::VUVLigneFactureDataStructure(CPResourceSet* tvas)
    : VUVDataStructure(kLigneFactureRows, Count(kLigneFactureRows), kVUVFacturePropertyNames,
                       sizeof(LigneFacture)),
      mTVAs(tvas) {}

CPResourceSet* VUVLigneFactureDataStructure::GetTargetSet(int16_t target) const {
    return target == kTargetTVAs ? mTVAs : nullptr;
}

VUVDeclarationTVADataStructure::VUVDeclarationTVADataStructure(CPResourceSet* declarations)
    : VUVSharedDataStructure(kDeclarationTVARows, Count(kDeclarationTVARows), kVUVDeclarationTVAPropertyNames,
                             sizeof(DeclarationTVA), declarations, {}) {}
