// The system address book: the user's folder of vCard files (platform/AddressBookStore.h)
// seen through the address-book interface. Every entry is a person or a company (its
// KIND); a person may be linked to its company's card. Changes wait in the entry or
// address object until its Flush, which writes the card's file at once.
#pragma once

#include "core/CPAddressBook.h"
#include "platform/AddressBookStore.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class MacAppleAddressBook : public CPAddressBook {
public:
    // The book in the folder the preferences name (looked up at Open).
    MacAppleAddressBook();
    explicit MacAppleAddressBook(std::string folder);

    uint32_t GetType() override { return kCPABSystemBook; }
    uint32_t GetKind() override { return kCPABPersonOrCompany; }
    bool IsAvailable() override;
    bool Open(const unsigned char* user, const unsigned char* password) override;
    void Close() override;
    CP_ADDRESS_BOOK_ENTRIES;
    // The card with that identifier; true even when there is none (the reference is then 0).
    bool GetEntryRef(const unsigned char* id, int32_t& ref) override;
    bool LinkEntries(int32_t company, int32_t person) override;
    bool EntriesLinked(int32_t a, int32_t b) override;
    bool GetLinkedEntries(int32_t ref, CPAddressBookSelection*& selection) override;
    // Every change is written when it is flushed: true while the book is open.
    virtual bool Save();

    // The open folder, or null.
    PlatformVCardFolder* Folder() { return fFolder && fFolder->IsOpen() ? &*fFolder : nullptr; }

private:
    std::optional<std::string> fFolderPath; // set for a book on a given folder
    std::optional<PlatformVCardFolder> fFolder;
};

class MacAppleAddressBookEntry : public CPAddressBookEntry {
public:
    // ref 0 with a card: a new entry, stored at its first Flush; ref 0 without: no card.
    MacAppleAddressBookEntry(MacAppleAddressBook& book, int32_t ref, std::optional<PlatformVCard> newCard = {});

    unsigned char* GetID(unsigned char* id) override;
    int32_t GetRef() override { return fRef; }
    uint32_t GetKind() override;
    void SetKind(uint32_t kind) override;
    bool GetProperty(uint32_t property, unsigned char* value) override;
    bool SetProperty(uint32_t property, const unsigned char* value) override;
    bool Flush() override;

    int32_t GetNbOfAddresses() override;
    bool GetNthAddress(int32_t index, CPAddressBookAddress*& address) override;
    bool GetAddressByType(uint32_t type, CPAddressBookAddress*& address) override;
    bool GetAddressByName(const unsigned char* label, CPAddressBookAddress*& address) override;
    bool AddAddress(uint32_t type, CPAddressBookAddress*& address) override;
    bool RemoveAddress(int32_t index) override;

    int32_t GetNbOfPhoneNumbers() override;
    CP_ADDRESS_BOOK_PHONE_NUMBERS;
    unsigned char* PhoneNumberTypeToLabel(uint32_t type, unsigned char* label) override;

    int32_t GetNbOfMailAddresses() override;
    CP_ADDRESS_BOOK_MAIL_ADDRESSES;
    unsigned char* MailAddressTypeToLabel(uint32_t type, unsigned char* label) override;

    bool ClearComment() override;
    bool SetComment(const unsigned char* text) override;
    bool AddComment(const unsigned char* text, bool atTop) override;

    // One item of a working list; id 0 is never given.
    struct Item {
        int id;
        PlatformVCardProperty property;
    };
    using List = std::optional<std::vector<Item>>;

    // The address list as the entry holds it, and its writing (from an address's Flush).
    List& Addresses() { return fAddresses; }
    int NewItemID() { return ++fLastItemID; }
    bool WriteAddresses();
    // The address type of an ADR as this entry reads it (0 for other labels).
    uint32_t AddressType(const PlatformVCardProperty& adr);

private:
    // The card as it now stands in the folder (or the new card); null when none.
    const PlatformVCard* Current() const;
    bool MakeAddress(const Item& item, CPAddressBookAddress*& address);
    List CopyList(const char* name);

    MacAppleAddressBook& fAB;
    int32_t fRef;
    std::optional<PlatformVCard> fNewCard;
    std::map<uint32_t, std::string> fPending; // property → UTF-8 value; 'note' for the note
    std::optional<std::string> fPendingKind;
    List fAddresses, fPhones, fMails;
    bool fAddressesChanged = false, fPhonesChanged = false, fMailsChanged = false;
    int fLastItemID = 0;
};

class MacAppleAddressBookAddress : public CPAddressBookAddress {
public:
    // id 0: a new address of that TYPE, appended at its first Flush.
    MacAppleAddressBookAddress(MacAppleAddressBook& book, MacAppleAddressBookEntry& entry, int id,
                               PlatformVCardProperty adr);

    bool GetProperty(uint32_t property, unsigned char* value) override;
    bool SetProperty(uint32_t property, const unsigned char* value) override;
    bool Flush() override;

private:
    MacAppleAddressBookEntry& fEntry;
    int fID;
    PlatformVCardProperty fAdr; // its label (TYPE) and group
    std::vector<std::string> fParts; // the seven ADR parts, UTF-8
};
