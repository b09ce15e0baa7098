// The split dialog: one split line of an operation, its part of the amount with its
// own label, side, VAT and filing. It proposes what the operation's other splits
// leave, applies predefined splits and gives the edited record back to its caller,
// which writes it to the account.
#pragma once

#include "account/VUVCompteVariables.h"
#include "account/VUVOperationEditors.h"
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

enum : short {
    kSsOpDialogId = 1008,
    kSsOpOK = 1,
    kSsOpCancel = 2,
    kSsOpPredefinie = 3,
    kSsOpLibelle = 5,
    kSsOpVariables = 6,
    kSsOpSide = 8,
    kSsOpSidePopUp = 9,
    kSsOpMontant = 11,
    kSsOpReste = 12,
    kSsOpTVAFirst = 13,
    kSsOpTVA = 14,
    kSsOpTVAPopUp = 15,
    kSsOpMontantTVA = 17,
    kSsOpTVAZero = 18,
    kSsOpHorsTaxes = 19,
    kSsOpTVALast = 19,
    kSsOpCategorie = 22,
    kSsOpCategoriePopUp = 23,
    kSsOpMois = 25,
    kSsOpMoisPopUp = 26,
    kSsOpAffectation = 28,
    kSsOpAffectationPopUp = 29,
    kSsOpTiers = 31,
    kSsOpTiersPopUp = 32,
    kSsOpAffaire = 34,
    kSsOpAffairePopUp = 35,
    kSsOpPredefiniesPopUp = 36,
};

// String list 444: the split dialog's titles and the formula errors of both entry dialogs.
enum : short {
    kSaisieStrings = 444,
    kSsOpTitleAdd = 5,
    kSsOpTitleDuplicate = 6,
    kSsOpTitleModify = 7,
    kSaisieMontantError = 8,
    kSaisieTVAError = 9,
};

// The sides of the side combo (menu 17).
enum : short { kSideDebit = 1, kSideCredit = 2 };

class VUVCompteSsOperationDialog : public CPDialog, public VUVSousOperationEntry, public VUVSousOperationEditor {
public:
    // position: where the dialog opens and where it is remembered (may be null).
    VUVCompteSsOperationDialog(VUVCompte& compte, Point* position);
    ~VUVCompteSsOperationDialog() override;

    // Runs the dialog on sousOp; true when confirmed, sousOp then holds the edited split
    // (untouched on cancel). predId: a predefined split applied at once (0: none).
    bool EditSousOperation(bool add, bool duplicate, const Operation& op, short predId,
                           SousOperation& sousOp) override;

    // The steps of EditSousOperation, each usable alone.
    void BeginEdit(bool add, bool duplicate, const Operation& op, SousOperation& sousOp);
    // Handles an item hit; true when the dialog ends (confirmed is then set).
    bool HandleItem(short item, bool* confirmed);
    // Item 1: the split from the items; false (an alert shown) leaves the dialog open.
    bool Validate();

    // Also what a completed label fills the dialog with, keeping the month.
    void SetSousOperation(const Operation& op, const SousOperation& sousOp, bool keepMonth) override;
    // false (a beep) when the amount asked for was refused.
    bool SetSousOpPredefinie(const Operation& op, const SousOpPredefinie& pred, VUVSsOperationFunctions* functions);
    // false when the amount does not evaluate (an alert shown).
    bool CalculateTVA(VUVSsOperationFunctions* functions, bool force);
    void SetTVA(short rate, VUVSsOperationFunctions* functions);
    void SetDialogTitle(bool add, bool duplicate);
    // Shows or hides the VAT amount and its zero as the chosen rate asks.
    void UpdateTVAItems();

    const SousOperation& GetSousOperation() const { return mSousOp; }
    double GetReste() const { return mReste; }
    bool TVARemoved() const { return mTVARemoved; }
    VUVSsOpLibelleTextItem& GetLibelleItem() { return mLibelle; }
    CPDialogTextItem& GetMontantItem() { return mMontant; }
    CPDialogTextItem& GetMontantTVAItem() { return mMontantTVA; }
    VUVDepRecComboItem& GetSideItem() { return mSide; }
    CPDialogCheckBox& GetHorsTaxesItem() { return mHorsTaxes; }
    CPResourceSetComboItem& GetTVAItem() { return *mTVA; }
    CPResourceSetComboItem& GetCategorieItem() { return *mCategorie; }
    CPMonthsComboItem& GetMoisItem() { return mMois; }

private:
    // The account keeps no VAT or the operation is a security's: the VAT block goes.
    void RemoveTVABlock();
    bool Evaluate(CPDialogTextItem& item, double& value, short errorList, short errorIndex);
    short ApplyPredefinie(short predId);
    // Completion ends on the records the items show now.
    void EndCompletion();

    VUVCompte& mCompte;
    Point* mPosition;
    Point mOwnPosition{-1, -1};
    Operation mOperation;
    SousOperation mSousOp;
    double mReste = 0;
    double mLastMontant = 0;
    short mLastTVA = 0;
    bool mTVARemoved = false;

    // Formula and variable context of the split being edited.
    std::unique_ptr<VUVOperationFunctions> mOpFunctions;
    std::unique_ptr<VUVSsOperationFunctions> mFunctions;
    std::unique_ptr<VUVOperationVariables> mOpVariables;
    std::unique_ptr<VUVSsOperationVariables> mVariables;
    std::unique_ptr<VUVDicoVariables> mDicoVariables;

    CPDialogButton mPredButton;
    VUVSsOpLibelleTextItem mLibelle;
    std::unique_ptr<VUVVariablesButtonItem> mVariablesButton;
    unsigned char mNameBuffer[256] = {0};
    VUVDepRecComboItem mSide;
    CPDialogTextItem mMontant;
    CPDialogButton mResteButton;
    std::unique_ptr<CPResourceSetComboItem> mTVA;
    CPDialogTextItem mMontantTVA;
    CPDialogCheckBox mHorsTaxes;
    std::unique_ptr<CPResourceSetComboItem> mCategorie;
    CPMonthsComboItem mMois;
    std::unique_ptr<CPResourceSetComboItem> mAffectation;
    std::unique_ptr<CPResourceSetComboItem> mTiers;
    std::unique_ptr<CPResourceSetComboItem> mAffaire;
    std::unique_ptr<CPResourceSetPopUpItem> mPredefinies;
    short mPendingPred = 0;
};
