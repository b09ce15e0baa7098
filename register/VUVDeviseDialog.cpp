#include "register/VUVDeviseDialog.h"

#include "core/CPDevise.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "platform/System.h"
#include "records/UserCompte.h"
#include "register/VUVDialogLoop.h"
#include "ui/CPDialogTextItem.h"

#include <cmath>
#include <cstring>

namespace {

constexpr short kMaxCode = 3, kMaxSymbol = 4, kMaxMonnaie = 31, kRateDecimals = 5;
constexpr short kSetStrings = 359, kNoCodeIndex = 16, kNewDeviseIndex = 17;
constexpr short kSaisieStrings = 444, kRefSymbolIndex = 12;
constexpr double kRateTolerance = 0.0001;

bool SameBytes(const unsigned char* a, const unsigned char* b) {
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

VUVUserPreferences* OpenGroup() {
    return dynamic_cast<VUVUserPreferences*>(gUserPrefs);
}

} // namespace

VUVDeviseDlg::VUVDeviseDlg(const unsigned char* name, const Devise& devise, bool thousands)
    : CPDialog(kVUVDeviseDialogId, CPUpdateFilter) {
    if (!GetDialog()) return;
    VUVUserPreferences* group = OpenGroup();
    VUVUserDevisesSet* devises = group ? group->GetDevises() : nullptr;
    // The reference is record 1; its name, compared exactly, tells it.
    Devise reference;
    bool hasReference = false;
    if (devises && devises->ResourceExists(1)) {
        unsigned char refName[256] = {0};
        devises->GetResourceName(1, refName);
        devises->GetResource(1, &reference);
        hasReference = true;
        mIsReference = SameBytes(name, refName);
    }
    if (group) mDeviseRef = group->GetDeviseRef();

    // A new currency opens with no code rather than the proposed record name.
    const CPString proposed(kSetStrings, kNewDeviseIndex);
    const CPString shown = SameBytes(name, proposed) ? CPString(kSetStrings, kNoCodeIndex) : CPString(name);
    mCode = std::make_unique<CPDialogTextItem>(this, kDeviseCode, shown, true, true, kMaxCode);
    mSymbol = std::make_unique<CPDialogTextItem>(this, kDeviseSymbol, devise.symbol, false, kMaxSymbol);
    mMonnaie = std::make_unique<CPDialogTextItem>(this, kDeviseMonnaie, devise.monnaie, false, kMaxMonnaie);
    // A rate is a positive number: a zero or negative one would turn every amount.
    mTaux = std::make_unique<CPDialogPosNumTextItem>(this, kDeviseTaux, double(devise.taux), kRateDecimals, thousands,
                                                     false);
    CPString refText(kSaisieStrings, kRefSymbolIndex);
    unsigned char symbol[256] = {0};
    if (hasReference) CPStrCopy(reference.symbol, symbol, kMaxSymbol);
    CPStrInsertVar(refText, 1, symbol);
    mRefSymbol = std::make_unique<CPDialogStaticTextItem>(this, kDeviseRefSymbol, refText, true);
    mBase = std::make_unique<CPDialogNotNullLongTextItem>(this, kDeviseBase, long(std::lround(devise.base)), false);
    mSymbolCopy = std::make_unique<CPDialogStaticTextItem>(this, kDeviseSymbolCopy, true);
    Refresh();
    mCode->SelectAllText();
}

VUVDeviseDlg::~VUVDeviseDlg() = default;

void VUVDeviseDlg::Refresh() {
    unsigned char symbol[256];
    mSymbol->GetText(symbol);
    mSymbolCopy->SetText(symbol);
}

void VUVDeviseDlg::ItemLeft(short item) {
    if (!mIsReference) return;
    if (item == kDeviseTaux) {
        if (std::fabs(mTaux->GetNum() - 1.0) > kRateTolerance) PlatformBeep();
        mTaux->SetNum(1.0);
    } else if (item == kDeviseBase && mBase->GetLong() != 1) {
        PlatformBeep();
        mBase->SetLong(1);
    }
}

bool VUVDeviseDlg::Store(unsigned char* name, Devise& devise) {
    if (!IsValidDialog()) return false;
    unsigned char code[256];
    mCode->GetText(code);
    // The rules follow the code the currency is stored under, the one typed.
    const uint32_t deviseCode = VUVUserPreferences::DeviseNameToCode(code);
    double fixed = 0;
    double taux = 1, base = 1;
    if (mDeviseRef == kCPDeviseEuro && CPIsDeviseZoneEuro(deviseCode, &fixed) && fixed != 0) {
        taux = 1.0 / fixed;
    } else if (deviseCode == kCPDeviseEuro && CPIsDeviseZoneEuro(mDeviseRef, &fixed)) {
        taux = fixed;
    } else if (!mIsReference) {
        taux = mTaux->GetNum();
        base = double(mBase->GetLong());
    }
    CPStrCopy(code, name);
    unsigned char text[256];
    mMonnaie->GetText(text);
    CPStrCopy(CPString(text, kMaxMonnaie), devise.monnaie);
    mSymbol->GetText(text);
    CPStrCopy(CPString(text, kMaxSymbol), devise.symbol);
    devise.taux = taux;
    devise.base = base;
    return true;
}

bool VUVDeviseDlg::Edit(unsigned char* name, Devise& devise) {
    return VUVRunEntryDialog(
        *this, mOwnPlace, [&] { return Store(name, devise); },
        [&](short item) {
            const bool ended = VUVDefaultAction(*this, item);
            Refresh();
            return ended;
        },
        [&](short left) {
            ItemLeft(left);
            Refresh();
        });
}

bool VUVUserDeviseDialog(unsigned char* name, Devise& record, bool thousands) {
    VUVDeviseDlg dialog(name, record, thousands);
    return dialog.Edit(name, record);
}
