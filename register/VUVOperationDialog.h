// The operation entry dialog: a new operation, a copy, a change, or one taken over from
// downloaded bank data. It proposes the cheque number, value date, month and VAT as
// the user types, completes the label from earlier operations, applies predefined
// operations and hands the filled record back; the caller writes it to the account.
#pragma once

#include "account/VUVOperationEditors.h"
#include "core/CPArray.h"
#include "records/CPComptaEcriture.h"
#include "records/Operation.h"
#include "records/OperationAuto.h"
#include "register/VUVEntryDialogItems.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPResourceSetDialogItems.h"

#include <memory>

class VUVCompte;

enum : short { kVUVOperationDialog = 1001 };

class VUVCompteOperationDialog : public CPDialog, public VUVOperationEntry, public VUVOperationEditor {
public:
    VUVCompteOperationDialog(VUVCompte* compte, Point* position);
    ~VUVCompteOperationDialog() override;

    // true when the user validated. predefinedId: a predefined operation applied at once
    // (0 none); recordNumber: the operation modified (0 for a new one). severalRates and
    // rateLines may be null; amountText (may be null) replaces the record's amount on
    // entry. withNavigation enables the previous and next buttons.
    bool EditOperation(const VUVOperationDialogMode& mode, short predefinedId, int32_t recordNumber, Operation& op,
                       VUVOperationDialogResult& result, bool* severalRates = nullptr,
                       CPArray_T<KMBTVAMultipleItem>* rateLines = nullptr, unsigned char* amountText = nullptr,
                       bool withNavigation = false) override;

    void SetOperation(const Operation& op, bool keepIdentity, bool selectPiece, const unsigned char* amountText,
                      bool severalRates) override;

    // The proposals.
    bool SetOpPredefinie(const OpPredefinie& pred, bool askAmountNow);
    void SetMode(short mode, bool recompute);
    void SetType(short side);
    void SetStatus(short status);
    void SetTVA(short rate);
    void SetMonth(short month);
    void SetTitreQuantity(double quantity);
    bool AskTitreQuantity();
    bool CalculateTVA(bool force);
    void CalculateNoCheque();
    void CalculateDatePointe(CPDate date);
    void CalculateMonth(CPDate date);
    bool DisplayTVAMultiplesDialog();
    void SetDialogTitle(const unsigned char* title);

    // The items, for callers and tests.
    VUVOpLibelleTextItem& GetLabelItem() { return mLabel; }

private:
    struct Context;

    // The amount or VAT item evaluated with the operation's functions, rounded to the
    // group's decimals; false after the error was shown and the faulty part selected.
    bool Evaluate(short item, double* value);
    void ItemText(short item, unsigned char* text);
    void SetItemText(short item, const std::string& text);
    std::string AmountText(double amount);
    bool LeaveField(short previous, short next);
    void UpdateItems();
    bool ApplyPredefinie(short item);
    bool Validate(Operation& op);
    void HideUnusedItems(bool showPiece, bool showTVA);
    void ProposeNewStatus(Operation& op);
    void ItemChanged(short item);
    bool RunDialog(Operation& op, VUVOperationDialogResult& result, bool* severalRates,
                   CPArray_T<KMBTVAMultipleItem>* rateLines);
    bool AmountIsValid();
    bool IsTitre() const { return mTitre; }

    VUVCompte* mCompte;
    Point* mPosition;
    bool mAdd = false, mDuplicate = false, mKeepImported = false;
    bool mPieceHidden = false, mTVAHidden = false;
    short mDecimals = 2;
    bool mThousands = true;
    double mLastMontant = 0;
    short mLastTVA = 0;
    short mMode = 0, mSide = 2, mStatus = -1, mMonth = 0;
    bool mForceMode = false;
    short mChequier = 0, mVirement = 0;
    bool mTitre = false;
    short mTitreId = 0;
    double mQuantity = 0;
    bool mMonthByHand = false;
    int32_t mRecordNumber = 0;
    short mPredefinedId = 0;
    bool mSplitsWanted = false;
    VUVOperationDialogResult* mResult = nullptr;
    bool mSeveralRatesGiven = false;
    double mStartMontant = 0;
    bool mNavigation = false;
    unsigned char mSideTexts[2][256] = {};

    CPDialogTextItem mPiece;
    VUVOpLibelleTextItem mLabel;
    CPDialogDateTextItem mDate;
    VUVDepRecComboItem mSideCombo;
    CPDialogTextItem mAmount;
    CPDialogStaticTextItem mAmountShown;
    CPDialogTextItem mTVAAmount;
    CPDialogStaticTextItem mTVAZero;
    VUVOpTVASetComboItem mTVACombo;
    CPResourceSetComboItem mModes;
    CPDialogTextItem mCheque;
    VUVOpStatusComboItem mStatusCombo;
    CPResourceSetComboItem mCategories;
    CPMonthsComboItem mMonths;
    CPResourceSetComboItem mAffectations;
    CPResourceSetComboItem mTiers;
    CPResourceSetComboItem mAffaires;
    CPDialogDateTextItem mDatePointe;
    CPDialogTextItem mReleve;
    CPResourceSetPopUpItem mPredefinies;
    std::unique_ptr<Context> mContext;  // one EditOperation call's formulas, variables and button
};
