// The editors of an account's payment modes and cheque books, and the chooser of a
// cheque book when a mode asks for one at entry.
#pragma once

#include "register/VUVEntryDialogs.h"
#include "ui/CPDialog.h"

#include <memory>

class CPDialogCheckBox;
class CPDialogDateTextItem;
class CPDialogMinMaxLongTextItem;
class CPDialogPopUpItem;
class CPDialogStaticTextItem;
class CPDialogTabItem;
class CPDialogTextItem;
class CPResourceSetComboItem;
class VUVCompte;
struct ModeTypeInfo;

enum : short {
    kVUVModeDialogId = 1021,
    kModeName = 4,
    kModeTabs = 5,
    kModeKind = 6,
    kModeDebitOn = 7,
    kModeDebitKind = 8,
    kModeCreditOn = 14,
    kModeCreditKind = 15,
    kModeChequierOn = 21,
    kModeChequier = 22,
    kModeVirementOn = 24,
    kModeVirement = 25,
    kModeTitulaire = 29,
    kModeNoCarte = 31,
    kModeExpiration = 33,
    kModeReleveSepare = 34,
    kModeNoAppel = 36,
    kModeColorOn = 38,
    kModeColorName = 39,
};

enum : short {
    kVUVChequierDialogId = 1020,
    kChequierName = 4,
    kChequierFirst = 6,
    kChequierNumber = 8,
    kChequierCurrent = 10,
    kChequierPrefix = 12,
};

// One value-date rule's items: check box, kind pop-up, the number and stop day and
// the labels shown by kind.
struct VUVModeRuleItems {
    short check, kind, delayLabel, monthLabel, number, stopLabel, stop;
};

class VUVModeDialog : public CPDialog {
public:
    VUVModeDialog(VUVCompteServices* compte, const unsigned char* name, const Mode& mode);
    ~VUVModeDialog() override;

    bool Edit(unsigned char* name, Mode& mode);
    // What an item's action does once its default handling has changed its value;
    // byUser tells a kind chosen in item 6 from the first turn.
    void ItemHit(short item);
    // The sections follow the kind of item 6 (presets only when the user chose it).
    void KindChanged(bool byUser);
    // Leaving the expiry date: a month and year become that month's last day.
    void ExpirationLeft();
    // OK: false (alert shown) while an item is invalid; else the mode is written.
    bool Store(unsigned char* name, Mode& mode);

    CPDialogPopUpItem& Kind() { return *mKind; }
    CPDialogCheckBox& Check(short item);
    CPDialogPopUpItem& RuleKind(short item);
    CPDialogMinMaxLongTextItem& Number(short item);
    CPDialogTextItem& Text(short item);
    CPResourceSetComboItem* Chequier() { return mChequier.get(); }
    CPResourceSetComboItem* Virement() { return mVirement.get(); }
    CPDialogTabItem& Tabs() { return *mTabs; }

private:
    void SetRule(const VUVModeRuleItems& items, const ModeTypeInfo& rule);
    void GetRule(const VUVModeRuleItems& items, ModeTypeInfo& rule);
    void PresetRule(const VUVModeRuleItems& items, short kind, short number, short stop);
    void ShowRuleLabels(const VUVModeRuleItems& items, bool on);
    void SetColor(short colorId);

    VUVCompte* mCompte;
    short mLastKind = -1;
    short mColorId = 0;
    Point mOwnPlace{-1, -1};
    std::unique_ptr<CPDialogTextItem> mName, mTitulaire, mNoCarte, mNoAppel;
    std::unique_ptr<CPDialogTabItem> mTabs;
    std::unique_ptr<CPDialogPopUpItem> mKind, mDebitKind, mCreditKind;
    std::unique_ptr<CPDialogCheckBox> mDebitOn, mCreditOn, mChequierOn, mVirementOn, mReleveSepare, mColorOn;
    std::unique_ptr<CPDialogMinMaxLongTextItem> mDebitNumber, mDebitStop, mCreditNumber, mCreditStop;
    std::unique_ptr<CPResourceSetComboItem> mChequier, mVirement;
    std::unique_ptr<CPDialogDateTextItem> mExpiration;
    std::unique_ptr<CPDialogStaticTextItem> mColorName;
};

class VUVChequierDialog : public CPDialog {
public:
    VUVChequierDialog(const unsigned char* name, const Chequier& book);
    ~VUVChequierDialog() override;

    bool Edit(unsigned char* name, Chequier& book);
    // Leaving the first number or the current cheque rewrites it in seven digits; a
    // first number the current cheque no longer fits takes the current cheque along.
    void FirstLeft();
    void CurrentLeft();
    // OK: false (message shown, current cheque selected) while an item is invalid or
    // the current cheque lies outside the book.
    bool Store(unsigned char* name, Chequier& book);

    CPDialogTextItem& Name() { return *mName; }
    CPDialogMinMaxLongTextItem& First() { return *mFirst; }
    CPDialogMinMaxLongTextItem& Number() { return *mNumber; }
    CPDialogMinMaxLongTextItem& Current() { return *mCurrent; }
    CPDialogTextItem& Prefix() { return *mPrefix; }

private:
    Point mOwnPlace{-1, -1};
    std::unique_ptr<CPDialogTextItem> mName, mPrefix;
    std::unique_ptr<CPDialogMinMaxLongTextItem> mFirst, mNumber, mCurrent;
};

// The cheque book a mode that asks for one uses: the account's books in a chooser,
// prompted with list 353 item 30 and headed with list 375 item 40 (prompt true), or
// with list 257 item 4. chequierId, name and index are in and out; false when cancelled.
bool VUVCompteChooseChequierDialog(VUVCompte* compte, bool prompt, short* chequierId, unsigned char* name,
                                   short* index, Point* position);
