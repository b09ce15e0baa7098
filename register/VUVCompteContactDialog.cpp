#include "register/VUVCompteContactDialog.h"

#include "core/CPFileAlias.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "records/VUVCompteBanqueInfos.h"
#include "register/VUVDialogLoop.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPFileDialogs.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr short kFunctionLength = 40, kNameLength = 30, kPhoneLength = 20;
constexpr uint32_t kCompteFileType = CPFourCC("CPT3");

// A record's text field as a length-prefixed text of at most maxLength characters.
void FieldText(const unsigned char* field, short maxLength, unsigned char* out) {
    const uint8_t length = uint8_t(std::min<int>(field[0], maxLength));
    out[0] = length;
    std::memcpy(out + 1, field + 1, length);
}

// Item n of the check boxes, and the entry's flag it shows.
constexpr short kFlagItems[8] = {kUserCompteSolde,   kUserCompteTresor, kUserCompteBilan,      kUserCompteFilters,
                                 kUserCompteTitres,  kUserCompteBudget, kUserCompteEcheancier, kUserCompteSave};
Boolean& FlagOf(UserCompte& entry, short item) {
    switch (item) {
    case kUserCompteSolde: return entry.solde;
    case kUserCompteTresor: return entry.tresor;
    case kUserCompteBilan: return entry.bilan;
    case kUserCompteFilters: return entry.filters;
    case kUserCompteTitres: return entry.titres;
    case kUserCompteBudget: return entry.budget;
    case kUserCompteEcheancier: return entry.echeancier;
    default: return entry.save;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Bank contact

VUVBanqueContactDialog::VUVBanqueContactDialog(const VUVCompteBanqueContact& contact)
    : CPDialog(kVUVCompteContactDialogId, CPUpdateFilter) {
    if (!GetDialog()) return;
    unsigned char text[256];
    FieldText(contact.Name, kNameLength, text);
    mName = std::make_unique<CPDialogTextItem>(this, kContactName, text, false, kNameLength);
    FieldText(contact.Function, kFunctionLength, text);
    mFunction = std::make_unique<CPDialogTextItem>(this, kContactFunction, text, true, kFunctionLength);
    FieldText(contact.Phone, kPhoneLength, text);
    mPhone = std::make_unique<CPDialogTextItem>(this, kContactPhone, text, false, kPhoneLength);
    SetFocusItem(kContactFunction);
}

VUVBanqueContactDialog::~VUVBanqueContactDialog() = default;

CPDialogTextItem& VUVBanqueContactDialog::Text(short item) {
    switch (item) {
    case kContactName: return *mName;
    case kContactFunction: return *mFunction;
    default: return *mPhone;
    }
}

bool VUVBanqueContactDialog::Store(VUVCompteBanqueContact& contact) {
    if (!IsValidDialog()) return false;
    unsigned char text[256];
    mFunction->GetText(text);
    FieldText(text, kFunctionLength, contact.Function);
    mName->GetText(text);
    FieldText(text, kNameLength, contact.Name);
    mPhone->GetText(text);
    FieldText(text, kPhoneLength, contact.Phone);
    return true;
}

bool VUVBanqueContactDialog::Edit(VUVCompteBanqueContact& contact) {
    return VUVRunEntryDialog(
        *this, mOwnPlace, [&] { return Store(contact); }, [&](short item) { return VUVDefaultAction(*this, item); });
}

bool VUVCompteContactDialog(VUVCompteBanqueContact* contact) {
    if (!contact) return false;
    VUVBanqueContactDialog dialog(*contact);
    return dialog.Edit(*contact);
}

// ---------------------------------------------------------------------------
// Group entry of an account

VUVUserCompteEntryDialog::VUVUserCompteEntryDialog(const FSSpec& file, const UserCompte& entry)
    : CPDialog(kVUVUserCompteDialogId, CPUpdateFilter, file.name), mFile(file) {
    if (!GetDialog()) return;
    UserCompte flags = entry;
    for (short n = 0; n < 8; ++n)
        mFlags[n] = std::make_unique<CPDialogCheckBox>(this, kFlagItems[n], FlagOf(flags, kFlagItems[n]) != 0);
}

VUVUserCompteEntryDialog::~VUVUserCompteEntryDialog() = default;

CPDialogCheckBox& VUVUserCompteEntryDialog::Flag(short item) {
    for (short n = 0; n < 8; ++n)
        if (kFlagItems[n] == item) return *mFlags[n];
    return *mFlags[7];
}

void VUVUserCompteEntryDialog::Store(UserCompte& entry) {
    for (short n = 0; n < 8; ++n) FlagOf(entry, kFlagItems[n]) = mFlags[n]->GetValue() ? 1 : 0;
}

void VUVUserCompteEntryDialog::ChooseOtherFile() {
    FSSpec chosen;
    bool ok = false;
    if (VUVUserPreferences* group = VUVGetUserPreferences())
        ok = group->ChooseNewCompte(&chosen);
    else
        ok = CPStandardOpenFile(CPString(kUserCompteChooseStrings, kUserCompteChooseIndex), nullptr,
                                &kCompteFileType, 1, false, nullptr, &chosen);
    if (!ok) return;
    mFile = chosen;
    SetTitle(mFile.name);
}

bool VUVUserCompteEntryDialog::Edit(FSSpec& file, UserCompte& entry) {
    if (!GetDialog()) return false;
    // The group's place for its dialogs, kept and put back around this one.
    Point own{-1, -1};
    CPStackDialogPos place(this, VUVEntryDialogPlace(own));
    const bool confirmed = VUVRunDialog(
        *this, [] { return true; },
        [&](short item) {
            if (item == kUserCompteOtherFile) {
                ChooseOtherFile();
                return false;
            }
            return VUVDefaultAction(*this, item);
        });
    if (!confirmed) return false;
    Store(entry);
    file = mFile;
    return true;
}

bool VUVUserCompteDialog(unsigned char* name, CPResourceStorage& store, FSSpec* file, UserCompte* entry) {
    if (!file || !entry) return false;
    // The group's file: the aliases are made relative to it.
    const FSSpec document = *file;
    const uint32_t types[] = {kCompteFileType};
    const bool hasAlias = entry->alias != 0 && CPAliasResourceIsPresent(store, entry->alias);
    FSSpec account;
    if (hasAlias) {
        unsigned char prompt[256];
        CPStrCopy(CPString(kUserCompteSearchStrings, kUserCompteSearchIndex), prompt);
        CPStrInsertVar(prompt, 1, name ? name : (const unsigned char*)"");
        if (!CPResolveAliasResource(store, entry->alias, true, prompt, types, 1, &document, &account)) return false;
    } else if (!CPStandardOpenFile(CPString(kUserCompteChooseStrings, kUserCompteChooseIndex), nullptr, types, 1,
                                   false, nullptr, &account)) {
        return false;
    }
    VUVUserCompteEntryDialog dialog(account, *entry);
    UserCompte edited = *entry;
    if (!dialog.Edit(account, edited)) return false;
    if (hasAlias) {
        CPUpdateAliasResource(store, edited.alias, &document, account);
    } else {
        // Without its alias the entry would not find its account again: not confirmed.
        short id = 0;
        if (!CPMakeAliasResource(&document, account, store, &id)) return false;
        edited.alias = id;
    }
    *entry = edited;
    if (name) CPStrCopy(account.name, name);
    *file = account;
    return true;
}
