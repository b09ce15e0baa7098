#include "records/VUVCompteBanqueInfos.h"

namespace {

void BanqueTexts(VUVCompteBanqueInfos& r, const CPRecordCoder& code) {
    code.Texts(r.banque, r.etablissement, r.guichet, r.numeroCompte, r.cleRIB, r.adresse, r.cp, r.ville,
               r.horaires);
    for (int i = 0; i < VUVCompteBanqueInfos::kContactsCount; ++i) {
        VUVCompteBanqueContact& c = r.contacts[i];
        code.Texts(c.Function, c.Name, c.Phone);
    }
    code.Texts(r.bic, r.prefixIBAN, r.noEmetteur);
}

} // namespace

// ---------------------------------------------------------------------------
// VUVCompteBanqueInfos

void VUVCompteBanqueInfos::Encode(const CPDataEncoding& encoding) {
    BanqueTexts(*this, CPRecordCoder(encoding, true));
}

void VUVCompteBanqueInfos::Decode(const CPDataEncoding& encoding) {
    BanqueTexts(*this, CPRecordCoder(encoding, false));
}

// ---------------------------------------------------------------------------
// LibelleTelematique

void LibelleTelematique::ByteSwap() {
    mode = CPByteSwap(mode);
    mois = CPByteSwap(mois);
    categorie = CPByteSwap(categorie);
    tva = CPByteSwap(tva);
    tiers = CPByteSwap(tiers);
    affaire = CPByteSwap(affaire);
    affectation = CPByteSwap(affectation);
}

static void LibelleTelematiqueFields(LibelleTelematique& r, const CPRecordCoder& code) {
    code.Texts(r.libelle);
}

KAMBRIO_RECORD_CODING(LibelleTelematique, LibelleTelematiqueFields)
