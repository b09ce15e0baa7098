// Settling the selected operations: the operations not reconciled yet become
// committed payments with a payment mode, a cheque number taken from the mode's
// cheque book and a value date; a single operation may take a corrected amount or be
// paid in part, the rest staying planned in a new operation.
#pragma once

#include "register/VUVCompteListAction.h"
#include "ui/CPDialog.h"

#include <memory>

class CPDialogCheckBox;
class CPDialogDateTextItem;
class CPDialogNumTextItem;
class CPDialogRadioButton;
class CPDialogTextItem;
class CPResourceSetComboItem;

enum : short {
    kVUVReglementDialogId = 1005,
    kReglementDate = 4,
    kReglementKeepDate = 5,
    kReglementModeText = 7,
    kReglementModePopUp = 8,
    kReglementCheque = 10,
    kReglementTotal = 11,
    kReglementPartiel = 12,
    kReglementMontant = 13,
    kReglementTotalText = 14,
    kReglementDateValeur = 16,
    kReglementFichier = 17,
    kReglementEmails = 18,
};

// What the settlement dialog hands back on OK.
struct VUVReglementChoices {
    short mode = 0;
    short chequier = 0;
    unsigned char noCheque[256] = {};
    double montant = 0;       // with the total's sign
    bool partiel = false;
    CPDate dateValeur = 0;
    bool fichier = false;
    bool emails = false;
};

class VUVCompteListReglementDialog : public CPDialog {
public:
    // count and total: the operations settled; mode: the proposed payment mode;
    // selection: the lines settled, which the transfer-file box checks when ticked.
    VUVCompteListReglementDialog(VUVCompteList& list, uint32_t count, double total, short mode,
                                 CPArray_T<ListDataItem>& selection);
    ~VUVCompteListReglementDialog() override;

    // Runs until OK with valid items or Cancel.
    bool Run(VUVReglementChoices* choices);
    // OK pressed: false while an item is invalid or the user declines a used number.
    bool Store(VUVReglementChoices* choices);
    // Proposes the value date and the cheque number again when the mode or the payment
    // date changed since the last call.
    void Update();
    // The focus left item for next: a cheque number already used is confirmed (on OK)
    // or warned about. false when OK is to be ignored.
    bool Left(short item, short next);
    // A box ticked: the transfer-file box stays ticked only when every operation can go
    // into the file, the e-mail box only when every third party can be mailed (the first
    // failure shown).
    void Ticked(short item);

    CPDialogDateTextItem& Date() { return *mDate; }
    CPDialogDateTextItem& DateValeur() { return *mDateValeur; }
    CPResourceSetComboItem& Mode() { return *mMode; }
    CPDialogTextItem& Cheque() { return *mCheque; }
    CPDialogNumTextItem& Montant() { return *mMontant; }
    CPDialogRadioButton& Partiel() { return *mPartiel; }
    CPDialogCheckBox& KeepDate() { return *mKeepDate; }
    CPDialogCheckBox& Fichier() { return *mFichier; }
    short GetChequier() const { return mChequier; }

private:
    bool ChequeIsUsed();

    VUVCompteList& mList;
    VUVCompte& mCompte;
    CPArray_T<ListDataItem>& mSelection;
    double mTotal;
    uint32_t mCount;
    short mChequier = 0;
    short mLastMode = -1;
    uint32_t mLastDate = 0;
    Point mChooserPlace{-1, -1};
    std::unique_ptr<CPDialogDateTextItem> mDate, mDateValeur;
    std::unique_ptr<CPDialogCheckBox> mKeepDate, mFichier, mEmails;
    std::unique_ptr<CPResourceSetComboItem> mMode;
    std::unique_ptr<CPDialogTextItem> mCheque;
    std::unique_ptr<CPDialogRadioButton> mComplet, mPartiel;
    std::unique_ptr<CPDialogNumTextItem> mMontant;
};

class VUVCompteListReglerAction : public VUVCompteListAction {
public:
    explicit VUVCompteListReglerAction(VUVCompteList& list);
    // true when at least one operation was settled.
    bool DoAction() override;
};
