#include "business/VUVImmobilisationDialog.h"

#include "records/Depreciation.h"
#include "records/UserCompte.h"
#include "records/VUVEntryEditors.h"
#include "records/VUVRecordHooks.h"
#include "register/VUVColorChooser.h"
#include "register/VUVDialogLoop.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"

namespace {

constexpr short kMaxName = 255;
// Linear, declining-balance: items 1 and 2 of the local menu.
constexpr short kMethodsMenu = 66;
// Depreciation over at most a century; a share from 0 to 100 percent.
constexpr long kDureeMax = 1200;

} // namespace

VUVImmobilisationDlg::VUVImmobilisationDlg(const unsigned char* name, const Immobilisation& immo, short decimals,
                                           bool thousands)
    : CPDialog(kVUVImmobilisationDialogId, CPUpdateFilter) {
    if (!GetDialog()) return;
    mName = std::make_unique<CPDialogTextItem>(this, kImmoName, name, true, true, kMaxName);
    mDateAchat = std::make_unique<CPDialogDateTextItem>(this, kImmoDateAchat, immo.dateAchat, true, false);
    mMontantAchat = std::make_unique<CPDialogNumTextItem>(this, kImmoMontantAchat, double(immo.montantAchat),
                                                          decimals, thousands, false);
    // A record of neither method shows the first one, which OK then stores.
    mType = std::make_unique<CPDialogPopUpItem>(this, kImmoType, kMethodsMenu,
                                                immo.type == VUVDepreciation::kDegressif ? 2 : 1);
    mDuree = std::make_unique<CPDialogMinMaxLongTextItem>(this, kImmoDuree, long(immo.duree), 1, kDureeMax, false);
    mPourcentagePro = std::make_unique<CPDialogMinMaxNumTextItem>(
        this, kImmoPourcentagePro, double(immo.pourcentagePro), 2, false, 0.0, 100.0, false);
    mCalcul360 = std::make_unique<CPDialogCheckBox>(this, kImmoCalcul360, immo.calcul360 != 0);
    mSortie = std::make_unique<CPDialogCheckBox>(this, kImmoSortie, immo.sortie != 0);
    mDateSortie = std::make_unique<CPDialogDateTextItem>(this, kImmoDateSortie, immo.dateSortie, true, false);
    mMontantCession = std::make_unique<CPDialogNumTextItem>(this, kImmoMontantCession,
                                                            double(immo.montantCession), decimals, thousands, false);
    mColor = std::make_unique<VUVDialogColorItems>(this, kImmoColorOn, kImmoColorName, immo.colorID);
    EnableSortie();
    mName->SelectAllText();
}

VUVImmobilisationDlg::~VUVImmobilisationDlg() = default;

void VUVImmobilisationDlg::EnableSortie() {
    const bool on = mSortie->GetValue();
    SetItemEnable(kImmoDateSortie, on);
    SetItemEnable(kImmoMontantCession, on);
}

void VUVImmobilisationDlg::ItemHit(short item) {
    switch (item) {
    case kImmoColorOn:
    case kImmoColorName: mColor->ItemHit(item, &mPosition); break;
    case kImmoSortie: EnableSortie(); break;
    default: break;
    }
    mColor->Refresh();
}

bool VUVImmobilisationDlg::Store(unsigned char* name, Immobilisation& immo) {
    if (!IsValidDialog()) return false;
    mName->GetText(name);
    immo.dateAchat = CPDate(mDateAchat->GetDate());
    immo.montantAchat = mMontantAchat->GetNum();
    immo.type = mType->GetValue() == 2 ? VUVDepreciation::kDegressif : VUVDepreciation::kLineaire;
    immo.duree = int32_t(mDuree->GetLong());
    immo.pourcentagePro = mPourcentagePro->GetNum();
    immo.calcul360 = mCalcul360->GetValue();
    immo.sortie = mSortie->GetValue();
    // The disposal's figures are kept while the box is off, for when it is ticked again.
    if (immo.sortie) {
        immo.dateSortie = CPDate(mDateSortie->GetDate());
        immo.montantCession = mMontantCession->GetNum();
    }
    immo.colorID = mColor->GetColorID();
    return true;
}

bool VUVImmobilisationDlg::Edit(unsigned char* name, Immobilisation& immo) {
    return VUVRunEntryDialog(
        *this, mOwnPlace, [&] { return Store(name, immo); },
        VUVDefaultThen(*this, [&](short item) { ItemHit(item); }));
}

bool VUVImmobilisationDialog(unsigned char* name, Immobilisation& record, short decimals, bool thousands) {
    VUVImmobilisationDlg dialog(name, record, decimals, thousands);
    return dialog.Edit(name, record);
}

void VUVInstallImmobilisationEditor() {
    gRecordHooks.entryEditors.immobilisation = &VUVImmobilisationDialog;
}
