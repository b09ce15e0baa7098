#include "business/VUVTiersDialogs.h"

#include "core/CPString.h"
#include "records/Categorie.h"
#include "records/UserCompte.h"
#include "records/VUVEntryEditors.h"
#include "records/VUVRecordHooks.h"
#include "register/VUVDialogLoop.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"

#include <algorithm>

namespace {

constexpr short kMaxName = 255, kMaxNoCompte = 14;
constexpr short kKindsMenu = 60;  // client, supplier, employee, other, partner
constexpr short kTauxDecimals = 2;

// A text item over a fixed-size field of the record: at most size - 1 characters.
template <size_t N>
std::unique_ptr<CPDialogTextItem> FieldItem(CPDialog* dialog, short item, const unsigned char (&field)[N]) {
    unsigned char text[256];
    CPStrCopy(field, text, short(N - 1));
    return std::make_unique<CPDialogTextItem>(dialog, item, text, false, false, short(N - 1));
}

// A pop-up whose first entry is value first.
short ItemOf(int value, int first, int count) {
    return short(std::clamp(value, first, first + count - 1) - first + 1);
}

template <class Dialog, class Store> bool RunEditor(Dialog& dialog, Point& own, Store store) {
    return VUVRunEntryDialog(dialog, own, store, [&](short item) { return VUVDefaultAction(dialog, item); });
}

} // namespace

// ---- third party

VUVTiersDlg::VUVTiersDlg(const unsigned char* name, const UserTiers& tiers, short decimals, bool thousands)
    : CPDialog(kVUVTiersDialogId, CPUpdateFilter) {
    if (!GetDialog()) return;
    mName = std::make_unique<CPDialogTextItem>(this, kTiersName, name, true, true, kMaxName);
    mKind = std::make_unique<CPDialogPopUpItem>(this, kTiersKind, kKindsMenu, ItemOf(tiers.type, 1, 5));
    mNoCompte = FieldItem(this, kTiersNoCompte, tiers.noCompte);
    const FactureAddress& a = tiers.facturation;
    mSociete = FieldItem(this, kTiersSociete, a.societe);
    mNom = FieldItem(this, kTiersNom, a.nom);
    mPrenom = FieldItem(this, kTiersPrenom, a.prenom);
    mAdresse1 = FieldItem(this, kTiersAdresse1, a.adresse1);
    mAdresse2 = FieldItem(this, kTiersAdresse2, a.adresse2);
    mCodePostal = FieldItem(this, kTiersCodePostal, a.cp);
    mVille = FieldItem(this, kTiersVille, a.ville);
    mPays = FieldItem(this, kTiersPays, a.pays);
    mSiren = FieldItem(this, kTiersSiren, tiers.siren);
    mEtablissement = FieldItem(this, kTiersEtablissement, tiers.etablissement);
    mHonoraires = std::make_unique<CPDialogCheckBox>(this, kTiersHonoraires, tiers.honoraires != 0);
    mObjectif = std::make_unique<CPDialogNumTextItem>(this, kTiersObjectif, double(tiers.objectif), decimals,
                                                      thousands, false);
    mName->SelectAllText();
}

VUVTiersDlg::~VUVTiersDlg() = default;

bool VUVTiersDlg::Store(unsigned char* name, UserTiers& tiers) {
    if (!IsValidDialog()) return false;
    mName->GetText(name);
    tiers.type = TypeOfTiers(mKind->GetValue());
    mNoCompte->GetField(tiers.noCompte);
    FactureAddress& a = tiers.facturation;
    mSociete->GetField(a.societe);
    mNom->GetField(a.nom);
    mPrenom->GetField(a.prenom);
    mAdresse1->GetField(a.adresse1);
    mAdresse2->GetField(a.adresse2);
    mCodePostal->GetField(a.cp);
    mVille->GetField(a.ville);
    mPays->GetField(a.pays);
    mSiren->GetField(tiers.siren);
    mEtablissement->GetField(tiers.etablissement);
    tiers.honoraires = mHonoraires->GetValue();
    tiers.objectif = mObjectif->GetNum();
    return true;
}

bool VUVTiersDlg::Edit(unsigned char* name, UserTiers& tiers) {
    return RunEditor(*this, mOwnPlace, [&] { return Store(name, tiers); });
}

bool VUVTiersDialog(unsigned char* name, UserTiers& record, short decimals, bool thousands, PlatformPoint) {
    VUVTiersDlg dialog(name, record, decimals, thousands);
    return dialog.Edit(name, record);
}

// ---- VAT rate

VUVTauxTVADlg::VUVTauxTVADlg(const unsigned char* name, const TauxTVA& taux, bool thousands)
    : CPDialog(kVUVTauxTVADialogId, CPUpdateFilter) {
    if (!GetDialog()) return;
    mName = std::make_unique<CPDialogTextItem>(this, kTauxTVAName, name, true, true, kMaxName);
    mTaux = std::make_unique<CPDialogNumTextItem>(this, kTauxTVATaux, double(taux.taux), kTauxDecimals, thousands,
                                                  false);
    mAffectation = std::make_unique<CPDialogPopUpItem>(this, kTauxTVAAffectation, kVUVAffectationTVAMenu,
                                                       ItemOf(taux.affectation, 1, 7));
    mTypeOfTaux = std::make_unique<CPDialogPopUpItem>(this, kTauxTVATypeOfTaux, kVUVTypeOfTauxTVAMenu,
                                                      ItemOf(taux.typeOfTaux, 0, 5));
    mTypeOfTVA = std::make_unique<CPDialogPopUpItem>(this, kTauxTVATypeOfTVA, kVUVTypeOfTVAMenu,
                                                     ItemOf(taux.typeOfTVA, 0, 3));
    mImmobilisation = std::make_unique<CPDialogCheckBox>(this, kTauxTVAImmobilisation, taux.immobilisation != 0);
    mNoCompte = FieldItem(this, kTauxTVANoCompte, taux.noCompte);
    mName->SelectAllText();
}

VUVTauxTVADlg::~VUVTauxTVADlg() = default;

bool VUVTauxTVADlg::Store(unsigned char* name, TauxTVA& taux) {
    if (!IsValidDialog()) return false;
    mName->GetText(name);
    taux.taux = mTaux->GetNum();
    taux.affectation = AffectationTVA(mAffectation->GetValue());
    taux.typeOfTaux = TypeOfTauxTVA(mTypeOfTaux->GetValue() - 1);
    taux.typeOfTVA = TypeOfTVA(mTypeOfTVA->GetValue() - 1);
    taux.immobilisation = mImmobilisation->GetValue();
    mNoCompte->GetField(taux.noCompte);
    return true;
}

bool VUVTauxTVADlg::Edit(unsigned char* name, TauxTVA& taux) {
    return RunEditor(*this, mOwnPlace, [&] { return Store(name, taux); });
}

bool VUVTauxTVADialog(unsigned char* name, TauxTVA& record, bool, short, bool thousands, PlatformPoint) {
    VUVTauxTVADlg dialog(name, record, thousands);
    return dialog.Edit(name, record);
}

void VUVInstallBusinessDialogs() {
    gRecordHooks.entryEditors.tauxTVA = &VUVTauxTVADialog;
}
