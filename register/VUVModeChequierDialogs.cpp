#include "register/VUVModeChequierDialogs.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "records/Mode.h"
#include "records/VUVCompteReferenceSets.h"
#include "records/VUVUserServices.h"
#include "register/VUVColorChooser.h"
#include "register/VUVDialogLoop.h"
#include "register/VUVEntryDialogItems.h"
#include "ui/CPChoosers.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPDialogs.h"
#include "ui/CPResourceSetDialogItems.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr short kMaxText = 255;
constexpr short kRuleKindMenu = 30, kModeKindMenu = 31, kNoneMenu = 26;
constexpr short kInvitesStrings = 353, kCurrentOutsideIndex = 13, kChooseChequierIndex = 30;
constexpr short kSaisieStrings = 375, kChequiersHeaderIndex = 40;
constexpr short kButtonStrings = 257, kChooseIndex = 4;
constexpr long kMaxChequeNumber = 9999999;

// Value-date rule kinds (the pop-up shows kind + 1).
enum : short { kSameDay = 0, kDelay = 1, kDeferred = 2 };

constexpr VUVModeRuleItems kDebitItems{kModeDebitOn, kModeDebitKind, 9, 10, 11, 12, 13};
constexpr VUVModeRuleItems kCreditItems{kModeCreditOn, kModeCreditKind, 16, 17, 18, 19, 20};

// Which sections a kind of mode uses.
struct Sections {
    bool debit, credit, chequier, virement, card;
};
Sections SectionsOf(short kind) {
    switch (kind) {
    case 1: return {true, false, true, false, false};
    case 2: return {true, true, false, false, true};
    case 3: return {true, false, false, false, true};
    case 4: return {true, true, false, true, false};
    case 5: return {false, true, false, false, false};
    default: return {true, true, true, true, true};
    }
}

void SetText(const std::string& text, unsigned char* out, size_t max = kMaxText) {
    const size_t length = std::min(text.size(), max);
    out[0] = uint8_t(length);
    std::memcpy(out + 1, text.data(), length);
}

// Leaving a cheque number rewrites it in the books' seven digits.
void RewriteCheque(CPDialogMinMaxLongTextItem& item) {
    item.SetLong(item.GetLong());
}

} // namespace

// ---- mode

VUVModeDialog::VUVModeDialog(VUVCompteServices* compte, const unsigned char* name, const Mode& mode)
    : CPDialog(kVUVModeDialogId, CPUpdateFilter), mCompte(dynamic_cast<VUVCompte*>(compte)) {
    if (!GetDialog()) return;
    mName = std::make_unique<CPDialogTextItem>(this, kModeName, name, true, true, kMaxText);
    mTabs = std::make_unique<CPDialogTabItem>(this, kModeTabs);
    mTabs->SetTabItems(1, 6, 27);
    mTabs->SetTabItems(2, 28, 37);
    mKind = std::make_unique<CPDialogPopUpItem>(this, kModeKind, kModeKindMenu, short(mode.type + 1));
    mDebitOn = std::make_unique<CPDialogCheckBox>(this, kModeDebitOn, mode.debitModeType.Enabled != 0);
    mDebitKind = std::make_unique<CPDialogPopUpItem>(this, kModeDebitKind, kRuleKindMenu, short(1));
    mDebitNumber = std::make_unique<CPDialogMinMaxLongTextItem>(this, 11, 0, 0, 999, false);
    mDebitStop = std::make_unique<CPDialogMinMaxLongTextItem>(this, 13, 1, 1, 31, false);
    mCreditOn = std::make_unique<CPDialogCheckBox>(this, kModeCreditOn, mode.creditModeType.Enabled != 0);
    mCreditKind = std::make_unique<CPDialogPopUpItem>(this, kModeCreditKind, kRuleKindMenu, short(1));
    mCreditNumber = std::make_unique<CPDialogMinMaxLongTextItem>(this, 18, 0, 0, 999, false);
    mCreditStop = std::make_unique<CPDialogMinMaxLongTextItem>(this, 20, 1, 1, 31, false);
    SetRule(kDebitItems, mode.debitModeType);
    SetRule(kCreditItems, mode.creditModeType);

    mChequierOn = std::make_unique<CPDialogCheckBox>(this, kModeChequierOn,
                                                     mode.askForChequier != 0 || mode.chequierID != 0);
    mVirementOn = std::make_unique<CPDialogCheckBox>(this, kModeVirementOn,
                                                     mode.askForVirement != 0 || mode.virementID != 0);
    if (mCompte) {
        mChequier = std::make_unique<CPResourceSetComboItem>(this, kModeChequier, short(kModeChequier + 1), kNoneMenu,
                                                             mCompte->GetChequiers(), mode.chequierID, true, true,
                                                             true, true, nullptr, false);
        mVirement = std::make_unique<CPResourceSetComboItem>(this, kModeVirement, short(kModeVirement + 1), kNoneMenu,
                                                             mCompte->GetTargets(), mode.virementID, true, true, true,
                                                             true, nullptr, false);
    }
    mTitulaire = std::make_unique<CPDialogTextItem>(this, kModeTitulaire, mode.titulaireCarte, false, short(30));
    mNoCarte = std::make_unique<CPDialogTextItem>(this, kModeNoCarte, mode.noCarte, false, short(20));
    mExpiration = std::make_unique<CPDialogDateTextItem>(this, kModeExpiration, uint32_t(mode.expirationCarte), false, false);
    mReleveSepare = std::make_unique<CPDialogCheckBox>(this, kModeReleveSepare, mode.releveSepare != 0);
    mNoAppel = std::make_unique<CPDialogTextItem>(this, kModeNoAppel, mode.noAppelCarte, false, short(14));
    mColorOn = std::make_unique<CPDialogCheckBox>(this, kModeColorOn, mode.colorID != 0);
    mColorName = std::make_unique<CPDialogStaticTextItem>(this, kModeColorName, true);
    SetColor(mode.colorID);

    mTabs->SetValue(1);
    KindChanged(false);
    mName->SelectAllText();
}

VUVModeDialog::~VUVModeDialog() = default;

CPDialogCheckBox& VUVModeDialog::Check(short item) {
    switch (item) {
    case kModeDebitOn: return *mDebitOn;
    case kModeCreditOn: return *mCreditOn;
    case kModeChequierOn: return *mChequierOn;
    case kModeVirementOn: return *mVirementOn;
    case kModeReleveSepare: return *mReleveSepare;
    default: return *mColorOn;
    }
}

CPDialogPopUpItem& VUVModeDialog::RuleKind(short item) {
    return item == kModeCreditKind ? *mCreditKind : *mDebitKind;
}

CPDialogMinMaxLongTextItem& VUVModeDialog::Number(short item) {
    switch (item) {
    case 13: return *mDebitStop;
    case 18: return *mCreditNumber;
    case 20: return *mCreditStop;
    default: return *mDebitNumber;
    }
}

CPDialogTextItem& VUVModeDialog::Text(short item) {
    switch (item) {
    case kModeTitulaire: return *mTitulaire;
    case kModeNoCarte: return *mNoCarte;
    case kModeNoAppel: return *mNoAppel;
    case kModeExpiration: return *mExpiration;
    default: return *mName;
    }
}

void VUVModeDialog::SetRule(const VUVModeRuleItems& items, const ModeTypeInfo& rule) {
    RuleKind(items.kind).SetValue(rule.Enabled ? short(rule.ModeType + 1) : short(1));
    if (rule.ModeType == kDelay) {
        Number(items.number).SetLong(rule.Types.Delta.DeltaDay);
    } else if (rule.ModeType == kDeferred) {
        Number(items.number).SetLong(rule.Types.Differed.MonthDay);
        Number(items.stop).SetLong(rule.Types.Differed.StopDay);
    }
}

void VUVModeDialog::GetRule(const VUVModeRuleItems& items, ModeTypeInfo& rule) {
    rule.Enabled = Check(items.check).GetValue();
    rule.ModeType = uint8_t(RuleKind(items.kind).GetValue() - 1);
    if (rule.ModeType == kDelay) {
        rule.Types.Delta.DeltaDay = int16_t(Number(items.number).GetLong());
    } else if (rule.ModeType == kDeferred) {
        rule.Types.Differed.MonthDay = int16_t(Number(items.number).GetLong());
        rule.Types.Differed.StopDay = int16_t(Number(items.stop).GetLong());
    }
}

void VUVModeDialog::PresetRule(const VUVModeRuleItems& items, short kind, short number, short stop) {
    RuleKind(items.kind).SetValue(short(kind + 1));
    Number(items.number).SetLong(number);
    if (kind == kDeferred) Number(items.stop).SetLong(stop);
}

// The labels and numbers a rule's kind uses, on the first tab only.
void VUVModeDialog::ShowRuleLabels(const VUVModeRuleItems& items, bool on) {
    const short kind = short(RuleKind(items.kind).GetValue() - 1);
    const bool shown = on && mTabs->GetCurrentTab() == 1;
    ShowHideItem(items.delayLabel, shown && kind == kDelay);
    ShowHideItem(items.monthLabel, shown && kind == kDeferred);
    ShowHideItem(items.number, shown && (kind == kDelay || kind == kDeferred));
    ShowHideItem(items.stopLabel, shown && kind == kDeferred);
    ShowHideItem(items.stop, shown && kind == kDeferred);
}

void VUVModeDialog::KindChanged(bool byUser) {
    const short kind = short(mKind->GetValue() - 1);
    const Sections on = SectionsOf(kind);
    if (kind != mLastKind) {
        SetItemsEnable(7, 13, on.debit);
        SetItemsEnable(14, 20, on.credit);
        SetItemsEnable(21, 23, on.chequier);
        SetItemsEnable(24, 26, on.virement);
        // Text items cannot be disabled: the card's tab is.
        SetItemsEnable(28, 37, on.card);
        mTabs->EnableTab(2, on.card);
        if (kind != 0 && mLastKind != -1) {
            mDebitOn->SetValue(on.debit);
            mCreditOn->SetValue(on.credit);
        }
        if (byUser) {
            mChequierOn->SetValue(on.chequier);
            switch (kind) {
            case 1:
                PresetRule(kDebitItems, kDelay, 5, 0);
                mReleveSepare->SetValue(false);
                break;
            case 2:
                PresetRule(kDebitItems, kDeferred, 31, 25);
                PresetRule(kCreditItems, kDeferred, 31, 25);
                break;
            case 3:
                PresetRule(kDebitItems, kDeferred, 31, 25);
                mReleveSepare->SetValue(true);
                break;
            case 4:
                PresetRule(kDebitItems, kDelay, 5, 0);
                PresetRule(kCreditItems, kDelay, 5, 0);
                mReleveSepare->SetValue(false);
                break;
            case 5:
                PresetRule(kCreditItems, kDelay, 5, 0);
                mReleveSepare->SetValue(false);
                break;
            default: break;
            }
        }
        mLastKind = kind;
    }
    ShowRuleLabels(kDebitItems, on.debit);
    ShowRuleLabels(kCreditItems, on.credit);
}

void VUVModeDialog::SetColor(short colorId) {
    mColorId = colorId;
    unsigned char name[256] = {0};
    VUVUserServices* group = VUVGetUserServices();
    if (colorId != 0 && group) {
        PlatformRGBColor colour{};
        group->GetColor(colorId, colour, name);
        mColorName->SetColor(colour);
    }
    mColorName->SetText(name);
    mColorOn->SetValue(colorId != 0);
}

void VUVModeDialog::ExpirationLeft() {
    unsigned char text[256];
    mExpiration->GetText(text);
    if (text[0] == 0 || text[0] >= 6) return;
    unsigned char dated[256];
    SetText("1/" + CPDialogPString(text), dated);
    uint32_t date = 0;
    if (!MacStringToDate(dated, date, false)) return;
    // The month's last day: the first of the next month, one day back.
    const int16_t month = CPGetMonth(date), year = CPGetYear(date);
    const uint32_t next = month == 12 ? CPGetDate(1, 1, uint16_t(year + 1)) : CPGetDate(1, uint16_t(month + 1), uint16_t(year));
    mExpiration->SetDate(next - 86400);
}

void VUVModeDialog::ItemHit(short item) {
    switch (item) {
    case kModeKind: KindChanged(true); break;
    case kModeTabs:
        if (mTabs->GetCurrentTab() == 1) mName->SelectAllText();
        else mTitulaire->SelectAllText();
        KindChanged(false);
        break;
    case kModeDebitKind: mDebitOn->SetValue(true); KindChanged(false); break;
    case kModeCreditKind: mCreditOn->SetValue(true); KindChanged(false); break;
    case kModeChequier:
    case kModeChequier + 1:
        if (mChequier && mChequier->GetValue() != 0) mChequierOn->SetValue(true);
        break;
    case kModeVirement:
    case kModeVirement + 1:
        if (mVirement && mVirement->GetValue() != 0) mVirementOn->SetValue(true);
        break;
    case kModeColorOn:
    case kModeColorName: {
        if (item == kModeColorOn && mColorId != 0) {
            SetColor(0);
            break;
        }
        short chosen = mColorId;
        unsigned char key[256] = {0};
        short modifiers = 0;
        SetColor(VUVUserChooseColorDialog(&chosen, nullptr, nullptr, key, &modifiers, VUVEntryDialogPlace(mOwnPlace))
                     ? chosen
                     : mColorId);
        break;
    }
    default: break;
    }
}

bool VUVModeDialog::Store(unsigned char* name, Mode& mode) {
    if (!IsValidDialog()) return false;
    mName->GetText(name);
    mode.type = uint8_t(mKind->GetValue() - 1);
    GetRule(kDebitItems, mode.debitModeType);
    GetRule(kCreditItems, mode.creditModeType);
    const short chequier = mChequier ? mChequier->GetValue() : mode.chequierID;
    mode.chequierID = mChequierOn->GetValue() ? chequier : 0;
    mode.askForChequier = mChequierOn->GetValue() && chequier == 0;
    const short virement = mVirement ? mVirement->GetValue() : mode.virementID;
    mode.virementID = mVirementOn->GetValue() ? virement : 0;
    mode.askForVirement = mVirementOn->GetValue() && virement == 0;
    mode.releveSepare = mReleveSepare->GetValue();
    mode.expirationCarte = uint32_t(mExpiration->GetDate());
    unsigned char text[256];
    mTitulaire->GetText(text);
    CPStrCopy(CPString(text, 30), mode.titulaireCarte);
    mNoCarte->GetText(text);
    CPStrCopy(CPString(text, 20), mode.noCarte);
    mNoAppel->GetText(text);
    CPStrCopy(CPString(text, 14), mode.noAppelCarte);
    mode.colorID = mColorId;
    return true;
}

bool VUVModeDialog::Edit(unsigned char* name, Mode& mode) {
    return VUVRunEntryDialog(
        *this, mOwnPlace, [&] { return Store(name, mode); }, VUVDefaultThen(*this, [&](short item) { ItemHit(item); }),
        [&](short left) {
            if (left == kModeExpiration) ExpirationLeft();
        });
}

bool VUVCompteModeDialog(VUVCompteServices* compte, unsigned char* name, Mode& record, short, bool, PlatformPoint) {
    VUVModeDialog dialog(compte, name, record);
    return dialog.Edit(name, record);
}

// ---- cheque book

VUVChequierDialog::VUVChequierDialog(const unsigned char* name, const Chequier& book)
    : CPDialog(kVUVChequierDialogId, CPUpdateFilter) {
    if (!GetDialog()) return;
    mName = std::make_unique<CPDialogTextItem>(this, kChequierName, name, true, true, kMaxText);
    mFirst = std::make_unique<VUVCompteNoChequieTextItem>(this, kChequierFirst, book.first, 0, kMaxChequeNumber, false);
    mNumber = std::make_unique<CPDialogMinMaxLongTextItem>(this, kChequierNumber, book.number, 1, 32000, false);
    mCurrent = std::make_unique<VUVCompteNoChequieTextItem>(this, kChequierCurrent, long(book.first) - 1 + book.next,
                                                            0, kMaxChequeNumber, false);
    mPrefix = std::make_unique<CPDialogTextItem>(this, kChequierPrefix, book.prefix, false, short(6));
    mName->SelectAllText();
}

VUVChequierDialog::~VUVChequierDialog() = default;

void VUVChequierDialog::FirstLeft() {
    RewriteCheque(*mFirst);
    const long first = mFirst->GetLong(), current = mCurrent->GetLong();
    const long last = first + mNumber->GetLong() - 1;
    if (first != 0 && (current == 0 || current < first || current > last)) {
        mCurrent->SetLong(first);
    }
}

void VUVChequierDialog::CurrentLeft() {
    RewriteCheque(*mCurrent);
}

bool VUVChequierDialog::Store(unsigned char* name, Chequier& book) {
    if (!IsValidDialog()) return false;
    const long first = mFirst->GetLong(), number = mNumber->GetLong(), current = mCurrent->GetLong();
    if (current < first || current > first + number - 1) {
        CPAlertDialog(kInvitesStrings, kCurrentOutsideIndex);
        mCurrent->SelectAllText();
        return false;
    }
    mName->GetText(name);
    book.first = int32_t(first);
    book.number = int16_t(number);
    book.next = int16_t(current - first + 1);
    unsigned char prefix[256];
    mPrefix->GetText(prefix);
    CPStrCopy(CPString(prefix, 6), book.prefix);
    return true;
}

bool VUVChequierDialog::Edit(unsigned char* name, Chequier& book) {
    return VUVRunEntryDialog(
        *this, mOwnPlace, [&] { return Store(name, book); }, [&](short item) { return VUVDefaultAction(*this, item); },
        [&](short left) {
            if (left == kChequierFirst) FirstLeft();
            else if (left == kChequierCurrent) CurrentLeft();
        });
}

bool VUVCompteChequierDialog(unsigned char* name, Chequier& record) {
    VUVChequierDialog dialog(name, record);
    return dialog.Edit(name, record);
}

// ---- choosing a cheque book

bool VUVCompteChooseChequierDialog(VUVCompte* compte, bool prompt, short* chequierId, unsigned char* name,
                                   short* index, Point* position) {
    CPResourceSet* books = compte ? compte->GetChequiers() : nullptr;
    if (!books || !chequierId) return false;
    const CPString text = prompt ? CPString(kInvitesStrings, kChooseChequierIndex) : CPString(kButtonStrings, kChooseIndex);
    CPChooseResourceSetDialog chooser(text, nullptr, books, false, nullptr, false);
    if (prompt) chooser.SetTitle(CPString(kSaisieStrings, kChequiersHeaderIndex));
    short chosen = *chequierId;
    if (!chooser.ChooseOneItem(&chosen, position)) return false;
    if (chosen == 0 || !books->ResourceExists(chosen)) return false;
    *chequierId = chosen;
    if (name) books->GetResourceName(chosen, name);
    if (index) *index = chooser.ItemToRow(chosen);
    return true;
}
