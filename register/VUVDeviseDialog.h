// The editor of one currency of the group: its code (the record's name), symbol,
// name, and its rate against the group's reference currency. The reference's own
// rate, and the fixed rates between the euro and the currencies it replaced, are set
// by the dialog, not typed.
#pragma once

#include "register/VUVEntryDialogs.h"
#include "ui/CPDialog.h"

#include <memory>

class CPDialogLongTextItem;
class CPDialogNumTextItem;
class CPDialogStaticTextItem;
class CPDialogTextItem;
struct Devise;

enum : short {
    kVUVDeviseDialogId = 1024,
    kDeviseCode = 4,
    kDeviseSymbol = 7,
    kDeviseMonnaie = 9,
    kDeviseTaux = 11,
    kDeviseRefSymbol = 12,
    kDeviseBase = 13,
    kDeviseSymbolCopy = 14,
};

class VUVDeviseDlg : public CPDialog {
public:
    VUVDeviseDlg(const unsigned char* name, const Devise& devise, bool thousands);
    ~VUVDeviseDlg() override;

    bool Edit(unsigned char* name, Devise& devise);
    // After every action: the symbol shown beside the base follows item 7.
    void Refresh();
    // Leaving the rate or the base of the reference currency puts 1 back (with a beep
    // when something else was typed).
    void ItemLeft(short item);
    // OK: false (alert shown) while an item is invalid; else the rate as the rules give it.
    bool Store(unsigned char* name, Devise& devise);

    bool IsReference() const { return mIsReference; }
    CPDialogTextItem& Code() { return *mCode; }
    CPDialogTextItem& Symbol() { return *mSymbol; }
    CPDialogTextItem& Monnaie() { return *mMonnaie; }
    CPDialogNumTextItem& Taux() { return *mTaux; }
    CPDialogLongTextItem& Base() { return *mBase; }

private:
    bool mIsReference = false;
    uint32_t mDeviseRef = 0;
    Point mOwnPlace{-1, -1};
    std::unique_ptr<CPDialogTextItem> mCode, mSymbol, mMonnaie;
    std::unique_ptr<CPDialogNumTextItem> mTaux;
    std::unique_ptr<CPDialogLongTextItem> mBase;
    std::unique_ptr<CPDialogStaticTextItem> mRefSymbol, mSymbolCopy;
};

// name: the code, in and out; thousands: how the rate is shown. True when confirmed.
bool VUVUserDeviseDialog(unsigned char* name, Devise& record, bool thousands);
