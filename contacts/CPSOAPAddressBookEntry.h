// What the SOAP directory's book hands out: entries, postal addresses, events and
// selections. Each one read from the directory keeps its own copy of its element of
// the answer and reads from it without a request; changes wait in the object until
// its Flush, which sends them through the book. An entry copies its phone numbers and
// e-mail addresses into lists of its own, edited in memory and sent whole at Flush.
#pragma once

#include "contacts/CPSOAPAddressBook.h"
#include "core/CPAddressBook.h"
#include "core/CPString.h"

#include <memory>
#include <vector>

class CPXMLDocument;
class CPXMLNode;

struct CPSOAPAddressBookChange {
    uint32_t property = 0;
    Str255 value = {};
};

struct CPSOAPAddressBookPhone {
    uint32_t type = 0;
    Str255 label = {};
    Str255 number = {};
};

struct CPSOAPAddressBookEmail {
    uint32_t type = 0;
    Str255 label = {};
    Str255 address = {};
};

using CPSOAPAddressBookChanges = std::vector<CPSOAPAddressBookChange>;

class CPSOAPAddressBookEntry : public CPAddressBookEntry {
public:
    // On a document whose root is an entry element (taken over), or new (null) of a kind.
    CPSOAPAddressBookEntry(CPSOAPAddressBook& book, CPXMLDocument* document, uint32_t kind);
    ~CPSOAPAddressBookEntry() override;

    int32_t GetRef() override;
    uint32_t GetKind() override;
    bool GetProperty(uint32_t property, unsigned char* value) override;
    bool SetProperty(uint32_t property, const unsigned char* value) override;
    bool Flush() override;

    int32_t GetNbOfAddresses() override;
    bool GetNthAddress(int32_t index, CPAddressBookAddress*& address) override;
    bool GetAddressByType(uint32_t type, CPAddressBookAddress*& address) override;
    bool GetAddressByName(const unsigned char* label, CPAddressBookAddress*& address) override;
    bool AddAddress(uint32_t type, CPAddressBookAddress*& address) override;

    int32_t GetNbOfPhoneNumbers() override { return int32_t(fPhones.size()); }
    using CPAddressBookEntry::SetPhoneNumber;
    CP_ADDRESS_BOOK_PHONE_NUMBERS;

    int32_t GetNbOfMailAddresses() override { return int32_t(fMails.size()); }
    using CPAddressBookEntry::SetMailAddress;
    CP_ADDRESS_BOOK_MAIL_ADDRESSES;

    // For the book's flush.
    bool HasDocument() const { return fDocument != nullptr; }
    const CPSOAPAddressBookChanges& Changes() const { return fChanges; }
    const std::vector<CPSOAPAddressBookPhone>& Phones() const { return fPhones; }
    const std::vector<CPSOAPAddressBookEmail>& Mails() const { return fMails; }
    // Takes the answer's entry as its document and forgets the pending changes; the
    // phone and e-mail lists stay as they are.
    void Flushed(CPXMLDocument* document);
    // The root element of the document (kept with it, so that its children are listed
    // once); null without one.
    CPXMLNode* Root();

private:
    void LoadLists();
    bool AddressWhere(const char* attribute, const unsigned char* value, bool exact, CPAddressBookAddress*& address);

    CPSOAPAddressBook& fBook;
    std::unique_ptr<CPXMLDocument> fDocument;
    std::unique_ptr<CPXMLNode> fRoot;
    uint32_t fKind;
    CPSOAPAddressBookChanges fChanges;
    std::vector<CPSOAPAddressBookPhone> fPhones;
    std::vector<CPSOAPAddressBookEmail> fMails;
};

class CPSOAPAddressBookAddress : public CPAddressBookAddress {
public:
    CPSOAPAddressBookAddress(CPSOAPAddressBook& book, CPSOAPAddressBookEntry& entry, CPXMLDocument* document,
                             uint32_t type);
    ~CPSOAPAddressBookAddress() override;

    bool GetProperty(uint32_t property, unsigned char* value) override;
    bool SetProperty(uint32_t property, const unsigned char* value) override;
    bool Flush() override;

    uint32_t GetType();
    const char* GetTypeWord();
    // The label ("name" attribute); false without a document.
    bool GetName(unsigned char* label);
    bool HasDocument() const { return fDocument != nullptr; }
    const CPSOAPAddressBookChanges& Changes() const { return fChanges; }
    void Flushed(CPXMLDocument* document);

private:
    std::unique_ptr<CPXMLNode> Root();

    CPSOAPAddressBook& fBook;
    CPSOAPAddressBookEntry& fEntry;
    std::unique_ptr<CPXMLDocument> fDocument;
    uint32_t fType;
    CPSOAPAddressBookChanges fChanges;
};

class CPSOAPAddressBookEvent : public CPAddressBookEvent {
public:
    explicit CPSOAPAddressBookEvent(CPSOAPAddressBook& book);
    ~CPSOAPAddressBookEvent() override;

    int32_t GetRef() override;
    bool GetProperty(uint32_t property, unsigned char* value) override;
    bool SetProperty(uint32_t property, const unsigned char* value) override;
    bool Flush() override;

    const CPSOAPAddressBookChanges& Changes() const { return fChanges; }
    void Flushed(CPXMLDocument* document);

private:
    std::unique_ptr<CPXMLNode> Root();

    CPSOAPAddressBook& fBook;
    std::unique_ptr<CPXMLDocument> fDocument;
    CPSOAPAddressBookChanges fChanges;
};

class CPSOAPAddressBookSelection : public CPAddressBookSelection {
public:
    // On a document whose root is an entries element (taken over).
    CPSOAPAddressBookSelection(CPSOAPAddressBook& book, CPXMLDocument* document);
    ~CPSOAPAddressBookSelection() override;

    int32_t GetNbOfEntries() override;
    bool GetNthEntry(int32_t index, int32_t& ref, CPAddressBookEntry** entry) override;

private:
    CPSOAPAddressBook& fBook;
    std::unique_ptr<CPXMLDocument> fDocument;
    std::unique_ptr<CPXMLNode> fRoot;
};
