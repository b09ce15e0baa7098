#include "records/UserCompte.h"

#include "platform/Clock.h"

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

static void UserCompteFields(UserCompte& r, const CPRecordCoder& code) {
    code.Texts(r.password, r.ownerName, r.bankName);
    r.historique = code.Date(r.historique);
    r.lockDate = code.Date(r.lockDate);
}

KAMBRIO_RECORD_CODING(UserCompte, UserCompteFields)

// Devise

void Devise::ByteSwap() {
    taux = CPByteSwap(taux);
    base = CPByteSwap(base);
}

static void DeviseFields(Devise& r, const CPRecordCoder& code) {
    code.Texts(r.symbol);
}

KAMBRIO_RECORD_CODING(Devise, DeviseFields)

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

static void UserTiersFields(UserTiers& r, const CPRecordCoder& code) {
    code.Texts(r.noCompte, r.nii);
    code.Part(r.facturation);
    code.Part(r.livraison);
    code.Texts(r.siren, r.etablissement, r.code, r.conditions, r.genre, r.nom, r.prenom, r.telephone,
               r.portable, r.fax, r.email, r.web, r.banqueName, r.banqueBIC, r.banquePrefixIBAN,
               r.banqueEtablissement, r.banqueGuichet, r.banqueNoCompte, r.banqueCleRIB);
}

KAMBRIO_RECORD_CODING(UserTiers, UserTiersFields)

// UserAffaire

void UserAffaire::ByteSwap() {
    objectif = CPByteSwap(objectif);
    colorID = CPByteSwap(colorID);
}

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

static void ArticleFields(Article& r, const CPRecordCoder& code) {
    code.Texts(r.reference, r.codeBarre);
}

KAMBRIO_RECORD_CODING(Article, ArticleFields)

// Poste, BudgetItem, PosteExtra, PosteExtraItem

void Poste::ByteSwap() {
    colorID = CPByteSwap(colorID);
    reserved1 = CPByteSwap(reserved1);
    reserved2 = CPByteSwap(reserved2);
    reserved3 = CPByteSwap(reserved3);
    reserved4 = CPByteSwap(reserved4);
    reserved5 = CPByteSwap(reserved5);
}

void BudgetItem::ByteSwap() {
    month = CPByteSwap(month);
    year = CPByteSwap(year);
    montant = CPByteSwap(montant);
}

void PosteExtra::ByteSwap() {
    reserved1 = CPByteSwap(reserved1);
    reserved2 = CPByteSwap(reserved2);
    reserved3 = CPByteSwap(reserved3);
    reserved4 = CPByteSwap(reserved4);
    reserved5 = CPByteSwap(reserved5);
}

void PosteExtraItem::ByteSwap() {
    month = CPByteSwap(month);
    year = CPByteSwap(year);
    note = CPByteSwap(note);
    reserved1 = CPByteSwap(reserved1);
    reserved2 = CPByteSwap(reserved2);
    reserved3 = CPByteSwap(reserved3);
    reserved4 = CPByteSwap(reserved4);
}

static void PosteExtraItemFields(PosteExtraItem& r, const CPRecordCoder& code) {
    code.Texts(r.formula);
}

KAMBRIO_RECORD_CODING(PosteExtraItem, PosteExtraItemFields)

// UserCatFamily

void UserCatFamily::ByteSwap() {
    colorID = CPByteSwap(colorID);
}

static void UserCatFamilyFields(UserCatFamily& r, const CPRecordCoder& code) {
    code.Texts(r.noCompte);
}

KAMBRIO_RECORD_CODING(UserCatFamily, UserCatFamilyFields)

// VUVExternLink, VUVExternID

void VUVExternLink::ByteSwap() {
    options = CPByteSwap(options);
    linkOptions = CPByteSwap(linkOptions);
}

static void VUVExternLinkFields(VUVExternLink& r, const CPRecordCoder& code) {
    code.Texts(r.param1, r.param2, r.param3, r.param4, r.param5, r.password);
}

KAMBRIO_RECORD_CODING(VUVExternLink, VUVExternLinkFields)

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

static void VUVUserEcheancierHeaderFields(VUVUserEcheancierHeader& r, const CPRecordCoder& code) {
    r.date = code.Date(r.date);
}

KAMBRIO_RECORD_CODING(VUVUserEcheancierHeader, VUVUserEcheancierHeaderFields)

void VUVUserEcheancierItem::ByteSwap() {
    compteID = CPByteSwap(compteID);
    dataID = CPByteSwap(dataID);
    date = CPByteSwap(date);
    montant = CPByteSwap(montant);
    position = CPByteSwap(position);
    extra = CPByteSwap(extra);
    reserved = CPByteSwap(reserved);
}

static void VUVUserEcheancierItemFields(VUVUserEcheancierItem& r, const CPRecordCoder& code) {
    code.Texts(r.libelle);
    r.date = code.Date(r.date);
}

KAMBRIO_RECORD_CODING(VUVUserEcheancierItem, VUVUserEcheancierItemFields)

// VUVUserAddress

// No numbers: the texts are all there is to convert.
static void AddressTexts(VUVUserAddress& r, const CPRecordCoder& code) {
    code.Texts(r.company, r.lastName, r.firstName, r.address1, r.address2, r.cp, r.town, r.country, r.phone,
               r.fax, r.email, r.siren, r.etablissement, r.codeAPE);
}

void VUVUserAddress::Encode(const CPDataEncoding& encoding) {
    AddressTexts(*this, CPRecordCoder(encoding, true));
}

void VUVUserAddress::Decode(const CPDataEncoding& encoding) {
    AddressTexts(*this, CPRecordCoder(encoding, false));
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

static void ImmobilisationFields(Immobilisation& r, const CPRecordCoder& code) {
    r.dateAchat = code.Date(r.dateAchat);
    r.dateSortie = code.Date(r.dateSortie);
}

KAMBRIO_RECORD_CODING(Immobilisation, ImmobilisationFields)
