// The editors of the account's templates: a predefined operation (its operation, its
// filing and the predefined splits proposed after it) and a predefined split (what it
// fixes itself and what it takes from its operation). The record sets open them when
// a template is added, modified or duplicated; they write back only on OK.
#pragma once

#include "account/VUVCompteVariables.h"
#include "core/CPArray.h"
#include "records/Operation.h"
#include "records/OperationAuto.h"
#include "register/VUVEntryDialogItems.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPFormulaChoosers.h"
#include "ui/CPResourceSetDialogItems.h"

#include <memory>

class VUVCompte;
class VUVCompteServices;

enum : short {
    kOpPredDialogId = 1016,
    kOpPredOK = 1,
    kOpPredName = 4,
    kOpPredTabs = 5,
    kOpPredLibelle = 7,
    kOpPredVariables = 8,
    kOpPredFixedDate = 9,
    kOpPredDate = 10,
    kOpPredDateHolder = 11,
    kOpPredSide = 12,
    kOpPredSidePopUp = 13,
    kOpPredStatus = 15,
    kOpPredStatusPopUp = 16,
    kOpPredFixedMontant = 17,
    kOpPredMontant = 18,
    kOpPredNoMontant = 19,
    kOpPredMontantHolder = 20,
    kOpPredFunctions = 21,
    kOpPredMode = 23,
    kOpPredModePopUp = 24,
    kOpPredVirement = 26,
    kOpPredVirementPopUp = 27,
    kOpPredCategorie = 29,
    kOpPredCategoriePopUp = 30,
    kOpPredMois = 32,
    kOpPredMoisPopUp = 33,
    kOpPredAffectation = 35,
    kOpPredAffectationPopUp = 36,
    kOpPredFictive = 37,
    kOpPredTVA = 40,
    kOpPredTVAPopUp = 41,
    kOpPredTiers = 43,
    kOpPredTiersPopUp = 44,
    kOpPredAffaire = 46,
    kOpPredAffairePopUp = 47,
    kOpPredSousOps = 49,
    kOpPredNewSousOp = 51,
};

enum : short {
    kSsOpPredDialogId = 1017,
    kSsOpPredOK = 1,
    kSsOpPredName = 4,
    kSsOpPredTabs = 5,
    kSsOpPredLibelle = 7,
    kSsOpPredVariables = 8,
    kSsOpPredFixedSide = 9,
    kSsOpPredSide = 10,
    kSsOpPredSidePopUp = 11,
    kSsOpPredSideHolder = 12,
    kSsOpPredMois = 14,
    kSsOpPredMoisPopUp = 15,
    kSsOpPredFixedMontant = 16,
    kSsOpPredMontant = 17,
    kSsOpPredMontantHolder = 18,
    kSsOpPredFunctions = 19,
    kSsOpPredOwnCategorie = 20,
    kSsOpPredCategorieHolder = 21,
    kSsOpPredCategorie = 22,
    kSsOpPredCategoriePopUp = 23,
    kSsOpPredOwnAffectation = 24,
    kSsOpPredAffectationHolder = 25,
    kSsOpPredAffectation = 26,
    kSsOpPredAffectationPopUp = 27,
    kSsOpPredOwnTVA = 29,
    kSsOpPredTVAHolder = 30,
    kSsOpPredTVA = 31,
    kSsOpPredTVAPopUp = 32,
    kSsOpPredOwnTiers = 33,
    kSsOpPredTiersHolder = 34,
    kSsOpPredTiers = 35,
    kSsOpPredTiersPopUp = 36,
    kSsOpPredOwnAffaire = 37,
    kSsOpPredAffaireHolder = 38,
    kSsOpPredAffaire = 39,
    kSsOpPredAffairePopUp = 40,
};

class VUVOpPredefinieDialog : public CPDialog {
public:
    VUVOpPredefinieDialog(VUVCompte& compte, Point* position);
    ~VUVOpPredefinieDialog() override;

    // Fills the items from the record; splitIds: the predefined splits' ids (16-bit).
    void SetOpPredefinie(const unsigned char* name, const OpPredefinie& record, const CPArray& splitIds);
    // Validation of OK: false (an alert shown, the tab of the faulty item on view)
    // leaves the dialog open; true fills the outputs.
    bool Validate(unsigned char* name, OpPredefinie& record, CPArray& splitIds);
    // Shows and hides what the fixed-date, fixed-amount and no-cash boxes ask.
    void UpdateItems();
    // Handles an item hit; true when the dialog ends, confirmed telling how.
    bool HandleItem(short item, bool* confirmed);
    bool Run(unsigned char* name, OpPredefinie& record, CPArray& splitIds);

    CPDialogTabItem& GetTabs() { return mTabs; }
    CPDialogTextItem& GetNameItem() { return mName; }
    CPDialogTextItem& GetLibelleItem() { return mLibelle; }
    CPDialogTextItem& GetMontantItem() { return mMontant; }
    CPDialogDateTextItem& GetDateItem() { return mDate; }
    CPDialogCheckBox& GetFixedDateItem() { return mFixedDate; }
    CPDialogCheckBox& GetFixedMontantItem() { return mFixedMontant; }
    CPDialogCheckBox& GetFictiveItem() { return mFictive; }
    VUVDepRecComboItem& GetSideItem() { return mSide; }
    VUVOpStatusComboItem& GetStatusItem() { return mStatus; }
    VUVOpPredMonthComboItem& GetMoisItem() { return mMois; }
    CPResourceSetComboItem& GetCategorieItem() { return *mCategorie; }
    CPResourceSetComboItem& GetTVAItem() { return *mTVA; }
    CPResourceSetComboItem& GetTiersItem() { return *mTiers; }
    CPResourceSetListItem& GetSousOpsItem() { return *mSousOps; }

private:
    VUVCompte& mCompte;
    Point* mPosition;
    Point mOwnPosition{-1, -1};
    Operation mOperation;
    std::unique_ptr<VUVOperationFunctions> mFunctions;
    std::unique_ptr<VUVOperationVariables> mOpVariables;
    std::unique_ptr<VUVDicoVariables> mVariables;

    CPDialogTextItem mName;
    CPDialogTabItem mTabs;
    CPDialogTextItem mLibelle;
    std::unique_ptr<VUVVariablesButtonItem> mVariablesButton;
    unsigned char mNameBuffer[256] = {0};
    CPDialogCheckBox mFixedDate;
    CPDialogDateTextItem mDate;
    VUVDepRecComboItem mSide;
    VUVOpStatusComboItem mStatus;
    CPDialogCheckBox mFixedMontant;
    CPDialogTextItem mMontant;
    std::unique_ptr<CPFunctionButtonItem> mFunctionsButton;
    CPDialogCheckBox mFictive;
    std::unique_ptr<CPResourceSetComboItem> mMode;
    std::unique_ptr<CPResourceSetComboItem> mVirement;
    std::unique_ptr<CPResourceSetComboItem> mCategorie;
    VUVOpPredMonthComboItem mMois;
    std::unique_ptr<CPResourceSetComboItem> mAffectation;
    std::unique_ptr<CPResourceSetComboItem> mTVA;
    std::unique_ptr<CPResourceSetComboItem> mTiers;
    std::unique_ptr<CPResourceSetComboItem> mAffaire;
    std::unique_ptr<CPResourceSetListItem> mSousOps;
    // What OK validated, given back when the dialog ends.
    unsigned char mValidatedName[256] = {0};
    OpPredefinie mValidated;
    CPArray_T<short> mValidatedIds;
};

class VUVSsOpPredefinieDialog : public CPDialog {
public:
    VUVSsOpPredefinieDialog(VUVCompte& compte, Point* position);
    ~VUVSsOpPredefinieDialog() override;

    void SetSousOpPredefinie(const unsigned char* name, const SousOpPredefinie& record);
    bool Validate(unsigned char* name, SousOpPredefinie& record);
    // Each own or fixed box shows its combo or text when checked, its placeholder when not.
    void UpdateItems();
    bool HandleItem(short item, bool* confirmed);
    bool Run(unsigned char* name, SousOpPredefinie& record);

    CPDialogTabItem& GetTabs() { return mTabs; }
    CPDialogTextItem& GetNameItem() { return mName; }
    CPDialogTextItem& GetLibelleItem() { return mLibelle; }
    CPDialogTextItem& GetMontantItem() { return mMontant; }
    CPDialogCheckBox& GetFixedSideItem() { return mFixedSide; }
    CPDialogCheckBox& GetFixedMontantItem() { return mFixedMontant; }
    CPDialogCheckBox& GetOwnItem(short box);
    VUVDepRecComboItem& GetSideItem() { return mSide; }
    VUVSsOpPredMonthComboItem& GetMoisItem() { return mMois; }
    CPResourceSetComboItem& GetCategorieItem() { return *mCategorie; }
    CPResourceSetComboItem& GetTiersItem() { return *mTiers; }

private:
    VUVCompte& mCompte;
    Point* mPosition;
    Point mOwnPosition{-1, -1};
    Operation mOperation;
    SousOperation mSousOp;
    std::unique_ptr<VUVOperationFunctions> mOpFunctions;
    std::unique_ptr<VUVSsOperationFunctions> mFunctions;
    std::unique_ptr<VUVOperationVariables> mOpVariables;
    std::unique_ptr<VUVSsOperationVariables> mSsOpVariables;
    std::unique_ptr<VUVDicoVariables> mVariables;

    CPDialogTextItem mName;
    CPDialogTabItem mTabs;
    CPDialogTextItem mLibelle;
    std::unique_ptr<VUVVariablesButtonItem> mVariablesButton;
    unsigned char mNameBuffer[256] = {0};
    CPDialogCheckBox mFixedSide;
    VUVDepRecComboItem mSide;
    VUVSsOpPredMonthComboItem mMois;
    CPDialogCheckBox mFixedMontant;
    CPDialogTextItem mMontant;
    std::unique_ptr<CPFunctionButtonItem> mFunctionsButton;
    CPDialogCheckBox mOwnCategorie, mOwnAffectation, mOwnTVA, mOwnTiers, mOwnAffaire;
    std::unique_ptr<CPResourceSetComboItem> mCategorie;
    std::unique_ptr<CPResourceSetComboItem> mAffectation;
    std::unique_ptr<CPResourceSetComboItem> mTVA;
    std::unique_ptr<CPResourceSetComboItem> mTiers;
    std::unique_ptr<CPResourceSetComboItem> mAffaire;
    unsigned char mValidatedName[256] = {0};
    SousOpPredefinie mValidated;
};
