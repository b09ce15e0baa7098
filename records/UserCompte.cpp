#include "records/UserCompte.h"

#include "platform/Clock.h"

namespace {

template <class R> void SwapFor(R& record, const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) record.ByteSwap();
}

// Records without texts or dates: Encode and Decode only swap.
#define KAMBRIO_SWAP_ONLY_CODING(R)                                                                          \
    void R::Encode(const CPDataEncoding& encoding) {                                                         \
        SwapFor(*this, encoding);                                                                            \
    }                                                                                                        \
    void R::Decode(const CPDataEncoding& encoding) {                                                         \
        SwapFor(*this, encoding);                                                                            \
    }

} // namespace

// UserCompte

void UserCompte::ByteSwap() {
    historique = CPByteSwap(historique);
    alias = CPByteSwap(alias);
    reports.ByteSwap();
    sums.ByteSwap();
    plusValues.ByteSwap();
    devise = CPByteSwap(devise);
    encours = CPByteSwap(encours);
    lockDate = CPByteSwap(lockDate);
    soldeInternet = CPByteSwap(soldeInternet);
}

void UserCompte::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(password, sizeof password, encoding);
    CPRecordEncodeText(ownerName, sizeof ownerName, encoding);
    CPRecordEncodeText(bankName, sizeof bankName, encoding);
    historique = CPEncodeDate(historique, encoding);
    lockDate = CPEncodeDate(lockDate, encoding);
    SwapFor(*this, encoding);
}

void UserCompte::Decode(const CPDataEncoding& encoding) {
    SwapFor(*this, encoding);
    CPRecordDecodeText(password, sizeof password, encoding);
    CPRecordDecodeText(ownerName, sizeof ownerName, encoding);
    CPRecordDecodeText(bankName, sizeof bankName, encoding);
    historique = CPDecodeDate(historique, encoding);
    lockDate = CPDecodeDate(lockDate, encoding);
}

// Devise

void Devise::ByteSwap() {
    taux = CPByteSwap(taux);
    base = CPByteSwap(base);
}

void Devise::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(symbol, sizeof symbol, encoding);
    SwapFor(*this, encoding);
}

void Devise::Decode(const CPDataEncoding& encoding) {
    SwapFor(*this, encoding);
    CPRecordDecodeText(symbol, sizeof symbol, encoding);
}

// UserTiers

void UserTiers::ByteSwap() {
    objectif = CPByteSwap(objectif);
    colorID = CPByteSwap(colorID);
    remise = CPByteSwap(remise);
    externLinkID = CPByteSwap(externLinkID);
    personExternID = CPByteSwap(personExternID);
    companyExternID = CPByteSwap(companyExternID);
    directoryID = CPByteSwap(directoryID);
}

void UserTiers::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(noCompte, sizeof noCompte, encoding);
    CPRecordEncodeText(nii, sizeof nii, encoding);
    facturation.Encode(encoding);
    livraison.Encode(encoding);
    CPRecordEncodeText(siren, sizeof siren, encoding);
    CPRecordEncodeText(etablissement, sizeof etablissement, encoding);
    CPRecordEncodeText(code, sizeof code, encoding);
    CPRecordEncodeText(conditions, sizeof conditions, encoding);
    CPRecordEncodeText(genre, sizeof genre, encoding);
    CPRecordEncodeText(nom, sizeof nom, encoding);
    CPRecordEncodeText(prenom, sizeof prenom, encoding);
    CPRecordEncodeText(telephone, sizeof telephone, encoding);
    CPRecordEncodeText(portable, sizeof portable, encoding);
    CPRecordEncodeText(fax, sizeof fax, encoding);
    CPRecordEncodeText(email, sizeof email, encoding);
    CPRecordEncodeText(web, sizeof web, encoding);
    CPRecordEncodeText(banqueName, sizeof banqueName, encoding);
    CPRecordEncodeText(banqueBIC, sizeof banqueBIC, encoding);
    CPRecordEncodeText(banquePrefixIBAN, sizeof banquePrefixIBAN, encoding);
    CPRecordEncodeText(banqueEtablissement, sizeof banqueEtablissement, encoding);
    CPRecordEncodeText(banqueGuichet, sizeof banqueGuichet, encoding);
    CPRecordEncodeText(banqueNoCompte, sizeof banqueNoCompte, encoding);
    CPRecordEncodeText(banqueCleRIB, sizeof banqueCleRIB, encoding);
    SwapFor(*this, encoding);
}

void UserTiers::Decode(const CPDataEncoding& encoding) {
    SwapFor(*this, encoding);
    CPRecordDecodeText(noCompte, sizeof noCompte, encoding);
    CPRecordDecodeText(nii, sizeof nii, encoding);
    facturation.Decode(encoding);
    livraison.Decode(encoding);
    CPRecordDecodeText(siren, sizeof siren, encoding);
    CPRecordDecodeText(etablissement, sizeof etablissement, encoding);
    CPRecordDecodeText(code, sizeof code, encoding);
    CPRecordDecodeText(conditions, sizeof conditions, encoding);
    CPRecordDecodeText(genre, sizeof genre, encoding);
    CPRecordDecodeText(nom, sizeof nom, encoding);
    CPRecordDecodeText(prenom, sizeof prenom, encoding);
    CPRecordDecodeText(telephone, sizeof telephone, encoding);
    CPRecordDecodeText(portable, sizeof portable, encoding);
    CPRecordDecodeText(fax, sizeof fax, encoding);
    CPRecordDecodeText(email, sizeof email, encoding);
    CPRecordDecodeText(web, sizeof web, encoding);
    CPRecordDecodeText(banqueName, sizeof banqueName, encoding);
    CPRecordDecodeText(banqueBIC, sizeof banqueBIC, encoding);
    CPRecordDecodeText(banquePrefixIBAN, sizeof banquePrefixIBAN, encoding);
    CPRecordDecodeText(banqueEtablissement, sizeof banqueEtablissement, encoding);
    CPRecordDecodeText(banqueGuichet, sizeof banqueGuichet, encoding);
    CPRecordDecodeText(banqueNoCompte, sizeof banqueNoCompte, encoding);
    CPRecordDecodeText(banqueCleRIB, sizeof banqueCleRIB, encoding);
}

// UserAffaire

void UserAffaire::ByteSwap() {
    objectif = CPByteSwap(objectif);
    colorID = CPByteSwap(colorID);
}

KAMBRIO_SWAP_ONLY_CODING(UserAffaire)

// Article

void Article::ByteSwap() {
    // decimalesQte stays as it is.
    pu = CPByteSwap(pu);
    tva = CPByteSwap(tva);
    categorie = CPByteSwap(categorie);
    colorID = CPByteSwap(colorID);
    prixAchat = CPByteSwap(prixAchat);
    ecoParticipation = CPByteSwap(ecoParticipation);
}

void Article::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(reference, sizeof reference, encoding);
    CPRecordEncodeText(codeBarre, sizeof codeBarre, encoding);
    SwapFor(*this, encoding);
}

void Article::Decode(const CPDataEncoding& encoding) {
    SwapFor(*this, encoding);
    CPRecordDecodeText(reference, sizeof reference, encoding);
    CPRecordDecodeText(codeBarre, sizeof codeBarre, encoding);
}

// Poste, BudgetItem, PosteExtra, PosteExtraItem

void Poste::ByteSwap() {
    colorID = CPByteSwap(colorID);
    reserved1 = CPByteSwap(reserved1);
    reserved2 = CPByteSwap(reserved2);
    reserved3 = CPByteSwap(reserved3);
    reserved4 = CPByteSwap(reserved4);
    reserved5 = CPByteSwap(reserved5);
}

KAMBRIO_SWAP_ONLY_CODING(Poste)

void BudgetItem::ByteSwap() {
    month = CPByteSwap(month);
    year = CPByteSwap(year);
    montant = CPByteSwap(montant);
}

KAMBRIO_SWAP_ONLY_CODING(BudgetItem)

void PosteExtra::ByteSwap() {
    reserved1 = CPByteSwap(reserved1);
    reserved2 = CPByteSwap(reserved2);
    reserved3 = CPByteSwap(reserved3);
    reserved4 = CPByteSwap(reserved4);
    reserved5 = CPByteSwap(reserved5);
}

KAMBRIO_SWAP_ONLY_CODING(PosteExtra)

void PosteExtraItem::ByteSwap() {
    month = CPByteSwap(month);
    year = CPByteSwap(year);
    note = CPByteSwap(note);
    reserved1 = CPByteSwap(reserved1);
    reserved2 = CPByteSwap(reserved2);
    reserved3 = CPByteSwap(reserved3);
    reserved4 = CPByteSwap(reserved4);
}

void PosteExtraItem::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(formula, sizeof formula, encoding);
    SwapFor(*this, encoding);
}

void PosteExtraItem::Decode(const CPDataEncoding& encoding) {
    SwapFor(*this, encoding);
    CPRecordDecodeText(formula, sizeof formula, encoding);
}

// UserCatFamily

void UserCatFamily::ByteSwap() {
    colorID = CPByteSwap(colorID);
}

void UserCatFamily::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(noCompte, sizeof noCompte, encoding);
    SwapFor(*this, encoding);
}

void UserCatFamily::Decode(const CPDataEncoding& encoding) {
    SwapFor(*this, encoding);
    CPRecordDecodeText(noCompte, sizeof noCompte, encoding);
}

// VUVExternLink, VUVExternID

void VUVExternLink::ByteSwap() {
    options = CPByteSwap(options);
    linkOptions = CPByteSwap(linkOptions);
}

void VUVExternLink::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(param1, sizeof param1, encoding);
    CPRecordEncodeText(param2, sizeof param2, encoding);
    CPRecordEncodeText(param3, sizeof param3, encoding);
    CPRecordEncodeText(param4, sizeof param4, encoding);
    CPRecordEncodeText(param5, sizeof param5, encoding);
    CPRecordEncodeText(password, sizeof password, encoding);
    SwapFor(*this, encoding);
}

void VUVExternLink::Decode(const CPDataEncoding& encoding) {
    SwapFor(*this, encoding);
    CPRecordDecodeText(param1, sizeof param1, encoding);
    CPRecordDecodeText(param2, sizeof param2, encoding);
    CPRecordDecodeText(param3, sizeof param3, encoding);
    CPRecordDecodeText(param4, sizeof param4, encoding);
    CPRecordDecodeText(param5, sizeof param5, encoding);
    CPRecordDecodeText(password, sizeof password, encoding);
}

void VUVExternID::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(id, sizeof id, encoding);
}
void VUVExternID::Decode(const CPDataEncoding& encoding) {
    CPRecordDecodeText(id, sizeof id, encoding);
}

// VUVUserEcheancierHeader, VUVUserEcheancierItem

void VUVUserEcheancierHeader::ByteSwap() {
    version = CPByteSwap(version);
    date = CPByteSwap(date);
    reserved1 = CPByteSwap(reserved1);
    reserved2 = CPByteSwap(reserved2);
    reserved3 = CPByteSwap(reserved3);
    reserved4 = CPByteSwap(reserved4);
    reserved5 = CPByteSwap(reserved5);
    reserved6 = CPByteSwap(reserved6);
    reserved7 = CPByteSwap(reserved7);
    reserved8 = CPByteSwap(reserved8);
}

void VUVUserEcheancierHeader::Encode(const CPDataEncoding& encoding) {
    date = CPEncodeDate(date, encoding);
    SwapFor(*this, encoding);
}

void VUVUserEcheancierHeader::Decode(const CPDataEncoding& encoding) {
    SwapFor(*this, encoding);
    date = CPDecodeDate(date, encoding);
}

void VUVUserEcheancierItem::ByteSwap() {
    compteID = CPByteSwap(compteID);
    dataID = CPByteSwap(dataID);
    date = CPByteSwap(date);
    montant = CPByteSwap(montant);
    position = CPByteSwap(position);
    extra = CPByteSwap(extra);
    reserved = CPByteSwap(reserved);
}

void VUVUserEcheancierItem::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(libelle, sizeof libelle, encoding);
    date = CPEncodeDate(date, encoding);
    SwapFor(*this, encoding);
}

void VUVUserEcheancierItem::Decode(const CPDataEncoding& encoding) {
    SwapFor(*this, encoding);
    CPRecordDecodeText(libelle, sizeof libelle, encoding);
    date = CPDecodeDate(date, encoding);
}

// VUVUserAddress

void VUVUserAddress::Encode(const CPDataEncoding& encoding) {
    for (unsigned char* text :
         {company, lastName, firstName, address1, address2, cp, town, country, phone, fax})
        CPRecordEncodeText(text, sizeof(Str31), encoding);
    CPRecordEncodeText(email, sizeof email, encoding);
    CPRecordEncodeText(siren, sizeof siren, encoding);
    CPRecordEncodeText(etablissement, sizeof etablissement, encoding);
    CPRecordEncodeText(codeAPE, sizeof codeAPE, encoding);
}

void VUVUserAddress::Decode(const CPDataEncoding& encoding) {
    for (unsigned char* text :
         {company, lastName, firstName, address1, address2, cp, town, country, phone, fax})
        CPRecordDecodeText(text, sizeof(Str31), encoding);
    CPRecordDecodeText(email, sizeof email, encoding);
    CPRecordDecodeText(siren, sizeof siren, encoding);
    CPRecordDecodeText(etablissement, sizeof etablissement, encoding);
    CPRecordDecodeText(codeAPE, sizeof codeAPE, encoding);
}

bool VUVUserAddress::IsEmpty() const {
    for (const unsigned char* text : {company, lastName, firstName, address1, address2, cp, town, country,
                                      phone, fax, email, siren, etablissement, codeAPE})
        if (text[0]) return false;
    return true;
}

// DeclarationTVA

DeclarationTVA::DeclarationTVA() {
    PlatformDateTime now;
    PlatformSecondsToDate(PlatformNow(), now);
    annee = now.year;
    periode = now.month;
}

void DeclarationTVA::ByteSwap() {
    annee = CPByteSwap(annee);
    periode = CPByteSwap(periode);
    ventes = CPByteSwap(ventes);
    acquiCEE = CPByteSwap(acquiCEE);
    livraisonCEE = CPByteSwap(livraisonCEE);
    exportHorsCEE = CPByteSwap(exportHorsCEE);
    baseN = CPByteSwap(baseN);
    tvaN = CPByteSwap(tvaN);
    baseR = CPByteSwap(baseR);
    tvaR = CPByteSwap(tvaR);
    tvaAcquiCEE = CPByteSwap(tvaAcquiCEE);
    tvaDedImmo = CPByteSwap(tvaDedImmo);
    tvaDed = CPByteSwap(tvaDed);
    tvaCredit = CPByteSwap(tvaCredit);
    tvaDemandeRemboursement = CPByteSwap(tvaDemandeRemboursement);
    tvaDue = CPByteSwap(tvaDue);
    tvaCreditAReporter = CPByteSwap(tvaCreditAReporter);
    tvaAReverser = CPByteSwap(tvaAReverser);
    tvaReversee = CPByteSwap(tvaReversee);
    tvaRemboursee = CPByteSwap(tvaRemboursee);
    baseN_dom = CPByteSwap(baseN_dom);
    tvaN_dom = CPByteSwap(tvaN_dom);
    baseR_dom = CPByteSwap(baseR_dom);
    tvaR_dom = CPByteSwap(tvaR_dom);
}

KAMBRIO_SWAP_ONLY_CODING(DeclarationTVA)

// Immobilisation

Immobilisation::Immobilisation() : dateAchat(PlatformNow()) {}

void Immobilisation::ByteSwap() {
    dateAchat = CPByteSwap(dateAchat);
    montantAchat = CPByteSwap(montantAchat);
    duree = CPByteSwap(duree);
    pourcentagePro = CPByteSwap(pourcentagePro);
    dateSortie = CPByteSwap(dateSortie);
    montantCession = CPByteSwap(montantCession);
    colorID = CPByteSwap(colorID);
}

void Immobilisation::Encode(const CPDataEncoding& encoding) {
    dateAchat = CPEncodeDate(dateAchat, encoding);
    dateSortie = CPEncodeDate(dateSortie, encoding);
    SwapFor(*this, encoding);
}

void Immobilisation::Decode(const CPDataEncoding& encoding) {
    SwapFor(*this, encoding);
    dateAchat = CPDecodeDate(dateAchat, encoding);
    dateSortie = CPDecodeDate(dateSortie, encoding);
}
