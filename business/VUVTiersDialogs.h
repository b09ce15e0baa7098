// The editors of a third party and of a VAT rate, as the group's and the accounts'
// tables and the chart of accounts open them: the record's name and the fields the
// invoicing and the accounting exports read, edited in place; true when confirmed.
#pragma once

#include "platform/GrafPort.h"
#include "ui/CPDialog.h"

#include <memory>

class CPDialogNumTextItem;
class CPDialogPopUpItem;
class CPDialogTextItem;
struct TauxTVA;
struct UserTiers;

enum : short {
    kVUVTiersDialogId = 1470,
    kTiersName = 4,
    kTiersKind = 6,
    kTiersNoCompte = 8,
    kTiersSiren = 10,
    kTiersEtablissement = 12,
    kTiersObjectif = 14,
    kTiersHonoraires = 15,
    kTiersSociete = 17,
    kTiersNom = 19,
    kTiersPrenom = 21,
    kTiersAdresse1 = 23,
    kTiersAdresse2 = 25,
    kTiersCodePostal = 27,
    kTiersVille = 29,
    kTiersPays = 31,
};
enum : short {
    kVUVTauxTVADialogId = 1471,
    kTauxTVAName = 4,
    kTauxTVATaux = 6,
    kTauxTVAAffectation = 8,
    kTauxTVATypeOfTaux = 10,
    kTauxTVATypeOfTVA = 12,
    kTauxTVAImmobilisation = 13,
    kTauxTVANoCompte = 15,
};
// The pop-ups' fixed entries: a VAT rate's treatment (1 to 7), its kind of rate and
// when its VAT is due (each from "none", value 0).
enum : short { kVUVAffectationTVAMenu = 1474, kVUVTypeOfTauxTVAMenu = 1475, kVUVTypeOfTVAMenu = 1476 };

class VUVTiersDlg : public CPDialog {
public:
    VUVTiersDlg(const unsigned char* name, const UserTiers& tiers, short decimals, bool thousands);
    ~VUVTiersDlg() override;

    bool Edit(unsigned char* name, UserTiers& tiers);
    // OK: false (alert shown) while an item is invalid; else the name and record written.
    bool Store(unsigned char* name, UserTiers& tiers);

    CPDialogTextItem& Name() { return *mName; }
    CPDialogPopUpItem& Kind() { return *mKind; }
    CPDialogTextItem& NoCompte() { return *mNoCompte; }

private:
    Point mOwnPlace{-1, -1};
    std::unique_ptr<CPDialogTextItem> mName, mNoCompte, mSociete, mNom, mPrenom, mAdresse1, mAdresse2, mCodePostal,
        mVille, mPays, mSiren, mEtablissement;
    std::unique_ptr<CPDialogPopUpItem> mKind;
    std::unique_ptr<CPDialogCheckBox> mHonoraires;
    std::unique_ptr<CPDialogNumTextItem> mObjectif;
};

class VUVTauxTVADlg : public CPDialog {
public:
    VUVTauxTVADlg(const unsigned char* name, const TauxTVA& taux, bool thousands);
    ~VUVTauxTVADlg() override;

    bool Edit(unsigned char* name, TauxTVA& taux);
    bool Store(unsigned char* name, TauxTVA& taux);

    CPDialogTextItem& Name() { return *mName; }
    CPDialogNumTextItem& Taux() { return *mTaux; }
    CPDialogPopUpItem& Affectation() { return *mAffectation; }
    CPDialogTextItem& NoCompte() { return *mNoCompte; }

private:
    Point mOwnPlace{-1, -1};
    std::unique_ptr<CPDialogTextItem> mName, mNoCompte;
    std::unique_ptr<CPDialogNumTextItem> mTaux;
    std::unique_ptr<CPDialogPopUpItem> mAffectation, mTypeOfTaux, mTypeOfTVA;
    std::unique_ptr<CPDialogCheckBox> mImmobilisation;
};

// The editors themselves: the name and the record edited in place with the group's
// decimals and thousands separator. Both open where the group keeps its entry editors
// (the place the user left them), so position, which other editors give their colour
// chooser, is not read.
bool VUVTiersDialog(unsigned char* name, UserTiers& record, short decimals, bool thousands, PlatformPoint position);
// flag: the group's own rates (true) or an account's (false); both edit the same fields.
bool VUVTauxTVADialog(unsigned char* name, TauxTVA& record, bool flag, short decimals, bool thousands,
                      PlatformPoint position);

// Puts the VAT-rate editor in the table of entry editors (after the register's).
void VUVInstallBusinessDialogs();
