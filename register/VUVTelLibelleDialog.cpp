#include "register/VUVTelLibelleDialog.h"
#include "register/VUVOpAutomatiqueDialog.h"

#include "core/CPString.h"
#include "records/VUVCompteBanqueInfos.h"
#include "records/VUVCompteServices.h"
#include "records/VUVUserServices.h"
#include "register/VUVDialogLoop.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPResourceSetDialogItems.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned char kBackslash = '\\';
constexpr short kSaisieStrings = 375;
constexpr short kPatternBackslashIndex = 101, kPairTooLongIndex = 102;
constexpr short kMaxText = 255;
constexpr short kModesMenu = 15, kCategoriesMenu = 16, kAffectationsMenu = 70, kTiersMenu = 58, kAffairesMenu = 59,
                kTvaMenu = 13;

std::string Text(const unsigned char* p) {
    return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string();
}

void SetText(const std::string& text, unsigned char* out) {
    const size_t length = std::min<size_t>(text.size(), kMaxText);
    out[0] = uint8_t(length);
    std::memcpy(out + 1, text.data(), length);
}

// The pattern refuses what the stored name could not give back: a backslash of its
// own (the name is cut at the first one) or, with a second text, a pair too long for
// 255 characters with the backslash between them.
class PatternItem : public CPDialogTextItem {
public:
    PatternItem(CPDialog* dialog, const unsigned char* text, CPDialogTextItem* second)
        : CPDialogTextItem(dialog, kTelLibPattern, text, true, kMaxText), mSecond(second) {}
    bool IsValid(unsigned char* message) override {
        if (!CPDialogTextItem::IsValid(message)) return false;
        unsigned char pattern[256], second[256] = {0};
        GetText(pattern);
        if (mSecond) mSecond->GetText(second);
        const short problem = VUVTelLibelleNameProblem(Text(pattern), Text(second));
        if (problem == 0) return true;
        if (message) CPStrCopy(CPString(kSaisieStrings, problem), message);
        return false;
    }

private:
    CPDialogTextItem* mSecond;
};

Point* GroupPopUpPosition() {
    VUVUserServices* group = VUVGetUserServices();
    return group ? group->GetEnumerationPos() : nullptr;
}

} // namespace

void VUVSplitTelLibelleName(const unsigned char* name, std::string& pattern, std::string& second) {
    const std::string whole = Text(name);
    const size_t at = whole.find(char(kBackslash));
    pattern = whole.substr(0, at);
    second = at == std::string::npos ? std::string() : whole.substr(at + 1);
}

short VUVTelLibelleNameProblem(const std::string& pattern, const std::string& second) {
    if (pattern.find(char(kBackslash)) != std::string::npos) return kPatternBackslashIndex;
    if (!second.empty() && pattern.size() + 1 + second.size() > size_t(kMaxText)) return kPairTooLongIndex;
    return 0;
}

void VUVJoinTelLibelleName(const std::string& pattern, const std::string& second, unsigned char* name) {
    std::string joined = pattern;
    if (joined.size() < size_t(kMaxText)) joined += char(kBackslash);
    joined += second;
    SetText(joined, name);
}

VUVTelLibelleDialog::VUVTelLibelleDialog(VUVCompteServices* compte, const unsigned char* name,
                                         const LibelleTelematique& record)
    : CPDialog(kVUVTelLibelleDialogId, CPUpdateFilter) {
    if (!GetDialog()) return;
    std::string pattern, second;
    VUVSplitTelLibelleName(name, pattern, second);
    unsigned char text[256];
    SetText(second, text);
    mSecond = std::make_unique<CPDialogTextItem>(this, kTelLibSecond, text, false, kMaxText);
    SetText(pattern, text);
    mPattern = std::make_unique<PatternItem>(this, text, mSecond.get());
    mLibelle = std::make_unique<CPDialogTextItem>(this, kTelLibLibelle, record.libelle, false, kMaxText);
    Point* position = GroupPopUpPosition();
    auto combo = [&](short item, short menu, CPResourceSet* set, short value) -> std::unique_ptr<CPResourceSetComboItem> {
        if (!set) return nullptr;
        return std::make_unique<CPResourceSetComboItem>(this, item, short(item + 1), menu, set, value, true, true,
                                                        true, true, position, false);
    };
    mMode = combo(kTelLibMode, kModesMenu, compte ? compte->GetModes() : nullptr, record.mode);
    mCategorie = combo(kTelLibCategorie, kCategoriesMenu, compte ? compte->GetCategories() : nullptr, record.categorie);
    mAffectation =
        combo(kTelLibAffectation, kAffectationsMenu, compte ? compte->GetAffectations() : nullptr, record.affectation);
    mTiers = combo(kTelLibTiers, kTiersMenu, compte ? compte->GetTiers() : nullptr, record.tiers);
    mAffaire = combo(kTelLibAffaire, kAffairesMenu, compte ? compte->GetAffaires() : nullptr, record.affaire);
    mTva = combo(kTelLibTva, kTvaMenu, compte ? compte->GetTVAs() : nullptr, record.tva);
    mMonth = std::make_unique<VUVCompteTelLibMonthItem>(this, kTelLibMonth, short(kTelLibMonth + 1), record.mois,
                                                        position);
}

VUVTelLibelleDialog::~VUVTelLibelleDialog() = default;

CPResourceSetComboItem* VUVTelLibelleDialog::Combo(short textItem) {
    switch (textItem) {
    case kTelLibMode: return mMode.get();
    case kTelLibCategorie: return mCategorie.get();
    case kTelLibAffectation: return mAffectation.get();
    case kTelLibTiers: return mTiers.get();
    case kTelLibAffaire: return mAffaire.get();
    case kTelLibTva: return mTva.get();
    default: return nullptr;
    }
}

bool VUVTelLibelleDialog::Store(unsigned char* name, LibelleTelematique& record) {
    if (!IsValidDialog()) return false;
    unsigned char pattern[256], second[256];
    mPattern->GetText(pattern);
    mSecond->GetText(second);
    VUVJoinTelLibelleName(Text(pattern), Text(second), name);
    mLibelle->GetText(record.libelle);
    const auto value = [](CPResourceSetComboItem* combo, CPResID kept) {
        return combo ? CPResID(combo->GetValue()) : kept;
    };
    record.mode = value(mMode.get(), record.mode);
    record.mois = mMonth->GetCode();
    record.categorie = value(mCategorie.get(), record.categorie);
    record.tva = value(mTva.get(), record.tva);
    record.affectation = value(mAffectation.get(), record.affectation);
    record.affaire = value(mAffaire.get(), record.affaire);
    record.tiers = value(mTiers.get(), record.tiers);
    return true;
}

bool VUVTelLibelleDialog::Edit(unsigned char* name, LibelleTelematique& record) {
    return VUVRunEntryDialog(*this, mOwnPlace, [&] { return Store(name, record); },
                             [&](short item) { return VUVDefaultAction(*this, item); });
}

bool VUVCompteTelLibelleDialog(VUVCompteServices* compte, unsigned char* name, LibelleTelematique& record) {
    VUVTelLibelleDialog dialog(compte, name, record);
    return dialog.Edit(name, record);
}
