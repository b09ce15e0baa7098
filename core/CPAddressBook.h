// The address books that third parties can be linked to: the abstract book that
// every back end implements, with its selections, entries, postal addresses and
// events, and the maker of the back ends that a directory link names. The back ends
// themselves are installed by the address-book code; until one is installed no book
// can be made, and callers are told so by a false result.
//
// Texts crossing the interface are length-prefixed Mac Roman strings; outputs go to
// the caller's 256-byte buffer. Every index counts from 1. Nothing here throws: a
// failure, or an operation a back end does not offer, is a false result (0, or an
// empty text). Every object handed out through an out-parameter is the caller's, to
// be deleted before its book (and an address before its entry); changes made through
// an entry, address or event wait in that object until its Flush.
#pragma once

#include "platform/PlatformTypes.h"

#include <cstdint>
#include <utility>
#include <vector>

// The interface's codes are four ASCII characters in memory order: "work" is
// 0x6B726F77, its first character in the low byte.
constexpr uint32_t CPAddressBookCode(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) | (uint32_t(uint8_t(s[1])) << 8) | (uint32_t(uint8_t(s[2])) << 16) |
           (uint32_t(uint8_t(s[3])) << 24);
}

// Book kinds (CPAddressBook::GetKind).
constexpr uint32_t kCPABPersonOrCompany = CPAddressBookCode("porc");
constexpr uint32_t kCPABPersonsAndCompanies = CPAddressBookCode("p&co");
constexpr uint32_t kCPABPersonsOnly = CPAddressBookCode("pers");
constexpr uint32_t kCPABCompaniesOnly = CPAddressBookCode("comp");

// Entry kinds, and the kinds of a query.
constexpr uint32_t kCPABPerson = CPAddressBookCode("pers");
constexpr uint32_t kCPABCompany = CPAddressBookCode("comp");
constexpr uint32_t kCPABPersonOrCompanyQuery = CPAddressBookCode("peco");
constexpr uint32_t kCPABAll = CPAddressBookCode("all ");

// Entry properties.
constexpr uint32_t kCPABCompanyProperty = CPAddressBookCode("comp");
constexpr uint32_t kCPABCompanyIDProperty = CPAddressBookCode("coid");
constexpr uint32_t kCPABGenreProperty = CPAddressBookCode("genr");
constexpr uint32_t kCPABLastNameProperty = CPAddressBookCode("lnam");
constexpr uint32_t kCPABFirstNameProperty = CPAddressBookCode("fnam");
constexpr uint32_t kCPABWebProperty = CPAddressBookCode("web ");
constexpr uint32_t kCPABVATNumberProperty = CPAddressBookCode("nii ");
constexpr uint32_t kCPABSirenProperty = CPAddressBookCode("sire");
constexpr uint32_t kCPABSiretProperty = CPAddressBookCode("sirt");
constexpr uint32_t kCPABEstablishmentProperty = CPAddressBookCode("etab");
constexpr uint32_t kCPABTradeRegisterProperty = CPAddressBookCode("rcs ");

// Postal-address properties.
constexpr uint32_t kCPABAddressTypeProperty = CPAddressBookCode("type");
constexpr uint32_t kCPABStreetProperty = CPAddressBookCode("stre");
constexpr uint32_t kCPABStreet2Property = CPAddressBookCode("stx1");
constexpr uint32_t kCPABStreet3Property = CPAddressBookCode("stx2");
constexpr uint32_t kCPABCityProperty = CPAddressBookCode("city");
constexpr uint32_t kCPABStateProperty = CPAddressBookCode("stat");
constexpr uint32_t kCPABZipProperty = CPAddressBookCode("zip ");
constexpr uint32_t kCPABCountryProperty = CPAddressBookCode("coun");

// Types of addresses, phone numbers and e-mail addresses.
constexpr uint32_t kCPABHome = CPAddressBookCode("home");
constexpr uint32_t kCPABWork = CPAddressBookCode("work");
constexpr uint32_t kCPABOffice = CPAddressBookCode("offi");
constexpr uint32_t kCPABMobile = CPAddressBookCode("mobi");
constexpr uint32_t kCPABOtherPhone = CPAddressBookCode("othp");
constexpr uint32_t kCPABHomeFax = CPAddressBookCode("faxh");
constexpr uint32_t kCPABWorkFax = CPAddressBookCode("faxw");
constexpr uint32_t kCPABOtherFax = CPAddressBookCode("othf");
constexpr uint32_t kCPABOtherMail = CPAddressBookCode("othm");

// Event properties.
constexpr uint32_t kCPABEventDateProperty = CPAddressBookCode("date");
constexpr uint32_t kCPABEventTypeProperty = CPAddressBookCode("type");
constexpr uint32_t kCPABEventNoteProperty = CPAddressBookCode("note");
constexpr uint32_t kCPABEventAmountProperty = CPAddressBookCode("fina");
constexpr uint32_t kCPABEventCompanyProperty = CPAddressBookCode("comp");
constexpr uint32_t kCPABEventPersonProperty = CPAddressBookCode("pers");

// Search operators; comparisons ignore case and diacritics.
constexpr uint32_t kCPABEqual = CPAddressBookCode("equa");
constexpr uint32_t kCPABBeginsWith = CPAddressBookCode("begi");
constexpr uint32_t kCPABEndsWith = CPAddressBookCode("ends");
constexpr uint32_t kCPABContains = CPAddressBookCode("cont");

// Back-end types (GetType): ordinary four-char codes.
constexpr uint32_t kCPABSystemBook = CPFourCC("MACX");
constexpr uint32_t kCPABSOAPBook = CPFourCC("SOAP");
constexpr uint32_t kCPABOtherMailBook = CPFourCC("Ento");

class CPAddressBook;
class CPAddressBookEntry;

class CPAddressBookSelection {
public:
    explicit CPAddressBookSelection(CPAddressBook& book) : fBook(book) {}
    virtual ~CPAddressBookSelection() = default;
    CPAddressBookSelection(const CPAddressBookSelection&) = delete;
    CPAddressBookSelection& operator=(const CPAddressBookSelection&) = delete;

    virtual int32_t GetNbOfEntries() { return 0; }
    // entry may be null when only the reference is wanted.
    virtual bool GetNthEntry(int32_t index, int32_t& ref, CPAddressBookEntry** entry) {
        (void)index, (void)ref, (void)entry;
        return false;
    }

    CPAddressBook& Book() const { return fBook; }

private:
    CPAddressBook& fBook;
};

// The entries whose references a search found, in its order; each is read from the
// book (GetEntry) when asked for.
class CPAddressBookRefSelection : public CPAddressBookSelection {
public:
    CPAddressBookRefSelection(CPAddressBook& book, std::vector<int32_t> refs)
        : CPAddressBookSelection(book), fRefs(std::move(refs)) {}
    int32_t GetNbOfEntries() override { return static_cast<int32_t>(fRefs.size()); }
    bool GetNthEntry(int32_t index, int32_t& ref, CPAddressBookEntry** entry) override;

private:
    std::vector<int32_t> fRefs;
};

class CPAddressBookAddress {
public:
    CPAddressBookAddress(CPAddressBook& book, CPAddressBookEntry& entry) : fBook(book), fEntry(entry) {}
    virtual ~CPAddressBookAddress() = default;
    CPAddressBookAddress(const CPAddressBookAddress&) = delete;
    CPAddressBookAddress& operator=(const CPAddressBookAddress&) = delete;

    virtual bool GetProperty(uint32_t property, unsigned char* value) {
        (void)property, (void)value;
        return false;
    }
    virtual bool SetProperty(uint32_t property, const unsigned char* value) {
        (void)property, (void)value;
        return false;
    }
    virtual bool Flush() { return false; }

    CPAddressBook& Book() const { return fBook; }
    CPAddressBookEntry& Entry() const { return fEntry; }

private:
    CPAddressBook& fBook;
    CPAddressBookEntry& fEntry;
};

class CPAddressBookEntry {
public:
    explicit CPAddressBookEntry(CPAddressBook& book) : fBook(book) {}
    virtual ~CPAddressBookEntry() = default;
    CPAddressBookEntry(const CPAddressBookEntry&) = delete;
    CPAddressBookEntry& operator=(const CPAddressBookEntry&) = delete;

    // The entry's lasting identifier; by default the decimal text of its reference.
    virtual unsigned char* GetID(unsigned char* id);
    virtual int32_t GetRef() { return 0; }
    virtual uint32_t GetKind() { return 0; }
    virtual void SetKind(uint32_t kind) { (void)kind; }
    virtual bool GetProperty(uint32_t property, unsigned char* value) {
        (void)property, (void)value;
        return false;
    }
    virtual bool SetProperty(uint32_t property, const unsigned char* value) {
        (void)property, (void)value;
        return false;
    }
    virtual bool Flush() { return false; }

    virtual int32_t GetNbOfAddresses() { return 0; }
    virtual bool GetNthAddress(int32_t index, CPAddressBookAddress*& address) {
        (void)index, (void)address;
        return false;
    }
    virtual bool GetAddressByType(uint32_t type, CPAddressBookAddress*& address) {
        (void)type, (void)address;
        return false;
    }
    virtual bool GetAddressByName(const unsigned char* label, CPAddressBookAddress*& address) {
        (void)label, (void)address;
        return false;
    }
    virtual bool AddAddress(uint32_t type, CPAddressBookAddress*& address) {
        (void)type, (void)address;
        return false;
    }
    virtual bool RemoveAddress(int32_t index) {
        (void)index;
        return false;
    }

    virtual int32_t GetNbOfPhoneNumbers() { return 0; }
    virtual bool GetNthPhoneNumber(int32_t index, uint32_t& type, unsigned char* label, unsigned char* number) {
        (void)index, (void)type, (void)label, (void)number;
        return false;
    }
    virtual bool SetNthPhoneNumber(int32_t index, uint32_t type, const unsigned char* label,
                                   const unsigned char* number) {
        (void)index, (void)type, (void)label, (void)number;
        return false;
    }
    // The first number of that type and label (compared without case or diacritics)
    // is replaced; with none, one is added.
    virtual bool SetPhoneNumber(uint32_t type, const unsigned char* label, const unsigned char* number);
    // The first number of that type is replaced; with none, one is added under the
    // back end's label for the type.
    virtual bool SetPhoneNumber(uint32_t type, const unsigned char* number);
    virtual bool AddPhoneNumber(uint32_t type, const unsigned char* label, const unsigned char* number) {
        (void)type, (void)label, (void)number;
        return false;
    }
    virtual bool RemovePhoneNumber(int32_t index) {
        (void)index;
        return false;
    }
    virtual unsigned char* PhoneNumberTypeToLabel(uint32_t type, unsigned char* label);

    virtual int32_t GetNbOfMailAddresses() { return 0; }
    virtual bool GetNthMailAddress(int32_t index, uint32_t& type, unsigned char* label, unsigned char* address) {
        (void)index, (void)type, (void)label, (void)address;
        return false;
    }
    virtual bool SetNthMailAddress(int32_t index, uint32_t type, const unsigned char* label,
                                   const unsigned char* address) {
        (void)index, (void)type, (void)label, (void)address;
        return false;
    }
    virtual bool SetMailAddress(uint32_t type, const unsigned char* label, const unsigned char* address);
    virtual bool SetMailAddress(uint32_t type, const unsigned char* address);
    virtual bool AddMailAddress(uint32_t type, const unsigned char* label, const unsigned char* address) {
        (void)type, (void)label, (void)address;
        return false;
    }
    virtual bool RemoveMailAddress(int32_t index) {
        (void)index;
        return false;
    }
    virtual unsigned char* MailAddressTypeToLabel(uint32_t type, unsigned char* label);

    virtual bool ClearComment() { return false; }
    virtual bool SetComment(const unsigned char* text) {
        (void)text;
        return false;
    }
    virtual bool AddComment(const unsigned char* text, bool atTop) {
        (void)text, (void)atTop;
        return false;
    }

    CPAddressBook& Book() const { return fBook; }

private:
    CPAddressBook& fBook;
};

class CPAddressBookEvent {
public:
    explicit CPAddressBookEvent(CPAddressBook& book) : fBook(book) {}
    virtual ~CPAddressBookEvent() = default;
    CPAddressBookEvent(const CPAddressBookEvent&) = delete;
    CPAddressBookEvent& operator=(const CPAddressBookEvent&) = delete;

    virtual unsigned char* GetID(unsigned char* id);
    virtual int32_t GetRef() { return 0; }
    virtual bool GetProperty(uint32_t property, unsigned char* value) {
        (void)property, (void)value;
        return false;
    }
    virtual bool SetProperty(uint32_t property, const unsigned char* value) {
        (void)property, (void)value;
        return false;
    }
    virtual bool Flush() { return false; }

    CPAddressBook& Book() const { return fBook; }

private:
    CPAddressBook& fBook;
};

class CPAddressBook {
public:
    CPAddressBook() = default;
    virtual ~CPAddressBook() = default;
    CPAddressBook(const CPAddressBook&) = delete;
    CPAddressBook& operator=(const CPAddressBook&) = delete;

    virtual uint32_t GetType() = 0; // four-char code of the back end
    virtual uint32_t GetKind() = 0; // how the book keeps persons and companies
    virtual bool IsAvailable() = 0;
    // User name and password as length-prefixed texts (possibly empty).
    virtual bool Open(const unsigned char* user, const unsigned char* password) {
        (void)user, (void)password;
        return false;
    }
    virtual void Close() {}
    virtual int32_t GetNbOfEntries(uint32_t kind) {
        (void)kind;
        return 0;
    }
    // entry may be null when only the reference is wanted.
    virtual bool GetNthEntry(uint32_t kind, int32_t index, int32_t& ref, CPAddressBookEntry** entry) {
        (void)kind, (void)index, (void)ref, (void)entry;
        return false;
    }
    // By default the identifier is the reference's decimal text; any text is taken.
    virtual bool GetEntryRef(const unsigned char* id, int32_t& ref);
    virtual bool GetEntry(int32_t ref, CPAddressBookEntry*& entry) {
        (void)ref, (void)entry;
        return false;
    }
    virtual bool AddEntry(uint32_t kind, CPAddressBookEntry*& entry) {
        (void)kind, (void)entry;
        return false;
    }
    virtual bool RemoveEntry(int32_t ref) {
        (void)ref;
        return false;
    }
    // limit: at most that many entries, 0 for all (a back end may ignore it).
    virtual bool GetAllEntries(uint32_t kind, CPAddressBookSelection*& selection, int32_t limit) {
        (void)kind, (void)selection, (void)limit;
        return false;
    }
    virtual bool FindEntries(uint32_t kind, uint32_t property, uint32_t op, const unsigned char* value,
                             CPAddressBookSelection*& selection, int32_t limit) {
        (void)kind, (void)property, (void)op, (void)value, (void)selection, (void)limit;
        return false;
    }
    virtual bool AddEvent(CPAddressBookEvent*& event) {
        (void)event;
        return false;
    }
    virtual bool LinkEntries(int32_t company, int32_t person) {
        (void)company, (void)person;
        return false;
    }
    virtual bool EntriesLinked(int32_t a, int32_t b) {
        (void)a, (void)b;
        return false;
    }
    virtual bool GetLinkedEntries(int32_t ref, CPAddressBookSelection*& selection) {
        (void)ref, (void)selection;
        return false;
    }
    // The back end's own chooser; none of ours has one.
    virtual bool SelectEntry(uint32_t kind, int32_t& ref) {
        (void)kind, (void)ref;
        return false;
    }
};

// Declares, inside a back end's book, its own handling of the entries.
#define CP_ADDRESS_BOOK_ENTRIES                                                                              \
    int32_t GetNbOfEntries(uint32_t kind) override;                                                          \
    bool GetNthEntry(uint32_t kind, int32_t index, int32_t& ref, CPAddressBookEntry** entry) override;       \
    bool GetEntry(int32_t ref, CPAddressBookEntry*& entry) override;                                         \
    bool AddEntry(uint32_t kind, CPAddressBookEntry*& entry) override;                                       \
    bool RemoveEntry(int32_t ref) override;                                                                  \
    bool GetAllEntries(uint32_t kind, CPAddressBookSelection*& selection, int32_t limit) override;           \
    bool FindEntries(uint32_t kind, uint32_t property, uint32_t op, const unsigned char* value,              \
                     CPAddressBookSelection*& selection, int32_t limit) override

// Declares, inside a back end's entry, its own handling of the phone numbers and of the
// mail addresses (their counts stay the entry's own).
#define CP_ADDRESS_BOOK_PHONE_NUMBERS                                                                        \
    bool GetNthPhoneNumber(int32_t index, uint32_t& type, unsigned char* label, unsigned char* number)       \
        override;                                                                                            \
    bool SetNthPhoneNumber(int32_t index, uint32_t type, const unsigned char* label,                         \
                           const unsigned char* number) override;                                            \
    bool AddPhoneNumber(uint32_t type, const unsigned char* label, const unsigned char* number) override;    \
    bool RemovePhoneNumber(int32_t index) override
#define CP_ADDRESS_BOOK_MAIL_ADDRESSES                                                                       \
    bool GetNthMailAddress(int32_t index, uint32_t& type, unsigned char* label, unsigned char* address)      \
        override;                                                                                            \
    bool SetNthMailAddress(int32_t index, uint32_t type, const unsigned char* label,                         \
                           const unsigned char* address) override;                                           \
    bool AddMailAddress(uint32_t type, const unsigned char* label, const unsigned char* address) override;   \
    bool RemoveMailAddress(int32_t index) override

// Makes a new, not yet open, book of each back end; the caller owns it. null when
// the back end cannot be made. Installed in gCoreHooks.addressBookBackEnds (core/CPCoreHooks.h).
class CPAddressBookBackEnds {
public:
    virtual ~CPAddressBookBackEnds() = default;

    virtual CPAddressBook* MacAppleAddressBook() = 0;
    virtual CPAddressBook* MacEntourageAddressBook() = 0;
    virtual CPAddressBook* CPSOAPAddressBook(const unsigned char* serviceAddress,
                                             const unsigned char* descriptionAddress,
                                             const unsigned char* serviceName, const unsigned char* user,
                                             const unsigned char* password) = 0;
};
