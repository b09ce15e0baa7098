// The editors of a contact at the account's bank (function, name, telephone) and of
// one entry of the group's list of accounts: where its file lies and which of the
// group's reports and services take it into account.
#pragma once

#include "platform/Files.h"
#include "records/UserCompte.h"
#include "ui/CPDialog.h"

#include <memory>

class CPDialogButton;
class CPDialogCheckBox;
class CPDialogTextItem;
class CPResourceStorage;
struct VUVCompteBanqueContact;

enum : short {
    kVUVCompteContactDialogId = 1013,
    kContactName = 4,
    kContactFunction = 6,
    kContactPhone = 8,
};

enum : short {
    kVUVUserCompteDialogId = 1010,
    kUserCompteOtherFile = 3,
    kUserCompteSolde = 5,
    kUserCompteTresor = 6,
    kUserCompteBilan = 7,
    kUserCompteFilters = 8,
    kUserCompteTitres = 9,
    kUserCompteBudget = 10,
    kUserCompteEcheancier = 11,
    kUserCompteSave = 12,
    // Where the account's file is asked for: list 269 item 15 ("^1" the entry's name)
    // when its alias no longer finds it, list 353 item 82 when it has none.
    kUserCompteSearchStrings = 269,
    kUserCompteSearchIndex = 15,
    kUserCompteChooseStrings = 353,
    kUserCompteChooseIndex = 82,
};

class VUVBanqueContactDialog : public CPDialog {
public:
    explicit VUVBanqueContactDialog(const VUVCompteBanqueContact& contact);
    ~VUVBanqueContactDialog() override;

    // Runs until OK with valid items (true, contact written) or Cancel.
    bool Edit(VUVCompteBanqueContact& contact);
    bool Store(VUVCompteBanqueContact& contact);

    CPDialogTextItem& Text(short item);

private:
    std::unique_ptr<CPDialogTextItem> mFunction, mName, mPhone;
    Point mOwnPlace{-1, -1};
};

// The flags of a group's entry for one account file, titled with the file's name.
class VUVUserCompteEntryDialog : public CPDialog {
public:
    VUVUserCompteEntryDialog(const FSSpec& file, const UserCompte& entry);
    ~VUVUserCompteEntryDialog() override;

    // Runs until OK (true: the flags written into entry, file the one chosen last) or
    // Cancel (false, nothing written).
    bool Edit(FSSpec& file, UserCompte& entry);
    void Store(UserCompte& entry);
    // Another account file chosen with the button: it becomes the dialog's file.
    void ChooseOtherFile();
    const FSSpec& GetFile() const { return mFile; }
    CPDialogCheckBox& Flag(short item);

private:
    std::unique_ptr<CPDialogCheckBox> mFlags[8];
    FSSpec mFile;
};

bool VUVCompteContactDialog(VUVCompteBanqueContact* contact);
// name: out, the account file's name once confirmed; store: the group's record store
// that keeps the aliases; file: in, the group's file, which the aliases are relative
// to; out, the account's file once confirmed.
bool VUVUserCompteDialog(unsigned char* name, CPResourceStorage& store, FSSpec* file, UserCompte* entry);
