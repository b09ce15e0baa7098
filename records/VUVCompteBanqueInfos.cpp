#include "records/VUVCompteBanqueInfos.h"

namespace {

// Text of a record: encode (true) or decode (false), in place.
void ConvertText(unsigned char* field, size_t size, const CPDataEncoding& encoding, bool encode) {
    if (encode)
        CPRecordEncodeText(field, size, encoding);
    else
        CPRecordDecodeText(field, size, encoding);
}

void ConvertBanqueTexts(VUVCompteBanqueInfos& r, const CPDataEncoding& e, bool encode) {
    ConvertText(r.banque, sizeof(r.banque), e, encode);
    ConvertText(r.etablissement, sizeof(r.etablissement), e, encode);
    ConvertText(r.guichet, sizeof(r.guichet), e, encode);
    ConvertText(r.numeroCompte, sizeof(r.numeroCompte), e, encode);
    ConvertText(r.cleRIB, sizeof(r.cleRIB), e, encode);
    ConvertText(r.adresse, sizeof(r.adresse), e, encode);
    ConvertText(r.cp, sizeof(r.cp), e, encode);
    ConvertText(r.ville, sizeof(r.ville), e, encode);
    ConvertText(r.horaires, sizeof(r.horaires), e, encode);
    for (int i = 0; i < VUVCompteBanqueInfos::kContactsCount; ++i) {
        VUVCompteBanqueContact& c = r.contacts[i];
        ConvertText(c.Function, sizeof(c.Function), e, encode);
        ConvertText(c.Name, sizeof(c.Name), e, encode);
        ConvertText(c.Phone, sizeof(c.Phone), e, encode);
    }
    ConvertText(r.bic, sizeof(r.bic), e, encode);
    ConvertText(r.prefixIBAN, sizeof(r.prefixIBAN), e, encode);
    ConvertText(r.noEmetteur, sizeof(r.noEmetteur), e, encode);
}

} // namespace

// ---------------------------------------------------------------------------
// VUVCompteBanqueInfos

void VUVCompteBanqueInfos::Encode(const CPDataEncoding& encoding) {
    ConvertBanqueTexts(*this, encoding, true);
}

void VUVCompteBanqueInfos::Decode(const CPDataEncoding& encoding) {
    ConvertBanqueTexts(*this, encoding, false);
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

void LibelleTelematique::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(libelle, sizeof(libelle), encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void LibelleTelematique::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPRecordDecodeText(libelle, sizeof(libelle), encoding);
}
