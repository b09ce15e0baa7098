// The other mail program's address book, driven through its scripting objects
// (contacts/MacAppleEvents.h): contacts are its 'cAbE' objects named by their unique
// IDs, each with two postal addresses, five phone properties and e-mail elements.
// Entries read a contact once into a cache; changes wait there until Flush. The book
// is available only while the program answers events under its signature; nothing
// here launches it.
#pragma once

#include "contacts/MacAppleEvents.h"
#include "core/CPAddressBook.h"

#include <optional>
#include <vector>

constexpr uint32_t kMacEntourageFileCreator = CPFourCC("OPIM");
constexpr uint32_t kMacEntourageContactType = CPFourCC("cAbE");
constexpr uint32_t kMacEntourageContactCompanyProperty = CPFourCC("Cmpy");
constexpr uint32_t kMacEntourageContactTitleProperty = CPFourCC("Titl");
constexpr uint32_t kMacEntourageContactSuffixProperty = CPFourCC("sufx");
constexpr uint32_t kMacEntourageContactLastNameProperty = CPFourCC("pLsN");
constexpr uint32_t kMacEntourageContactFirstNameProperty = CPFourCC("pFrN");
constexpr uint32_t kMacEntourageContactWebPageProperty = CPFourCC("bsWP");
constexpr uint32_t kMacEntourageContactCategorieProperty = CPFourCC("cCtg");
constexpr uint32_t kMacEntourageContactDescriptionProperty = CPFourCC("dScr");
constexpr uint32_t kMacEntourageContactProperties = CPFourCC("qpro");
constexpr uint32_t kMacEntourageContactDefaultEmailProperty = CPFourCC("pDfA");
constexpr uint32_t kMacEntourageContactEmailProperty = CPFourCC("addr");
constexpr uint32_t kMacEntourageContactHomeWebProperty = CPFourCC("hmWP");
constexpr uint32_t kMacEntourageContactBusinessWebProperty = CPFourCC("bsWP");
constexpr uint32_t kMacEntourageContactMobileProperty = CPFourCC("mbNm");
constexpr uint32_t kMacEntourageContactDefaultPhoneProperty = CPFourCC("main");
constexpr uint32_t kMacEntourageContactHomePhoneProperty = CPFourCC("hmNm");
constexpr uint32_t kMacEntourageContactBusinessPhoneProperty = CPFourCC("bsNm");
constexpr uint32_t kMacEntourageContactHomeFaxProperty = CPFourCC("hfax");
constexpr uint32_t kMacEntourageContactBusinessFaxProperty = CPFourCC("bfax");
constexpr uint32_t kMacEntourageContactDefaultAddressProperty = CPFourCC("Dptl");
constexpr uint32_t kMacEntourageContactHomeAddressProperty = CPFourCC("hmAd");
constexpr uint32_t kMacEntourageContactBusinessAddressProperty = CPFourCC("bsAd");
constexpr uint32_t kMacEntouragePostalAddressStreetProperty = CPFourCC("PAST");
constexpr uint32_t kMacEntouragePostalAddressCityProperty = CPFourCC("PACY");
constexpr uint32_t kMacEntouragePostalAddressStateProperty = CPFourCC("PASE");
constexpr uint32_t kMacEntouragePostalAddressZipCodeProperty = CPFourCC("PAZP");
constexpr uint32_t kMacEntouragePostalAddressCountryProperty = CPFourCC("PACT");
constexpr uint32_t kMacEntourageEmailAddressType = CPFourCC("cEma");
constexpr uint32_t kMacEntourageEmailAddressProperty = CPFourCC("pcnt");
constexpr uint32_t kMacEntourageEmailLabelProperty = CPFourCC("cibl");
constexpr uint32_t kMacEntourageEmailLabelHome = CPFourCC("eHme");
constexpr uint32_t kMacEntourageEmailLabelWork = CPFourCC("eWrk");
constexpr uint32_t kMacEntourageEmailLabelOther = CPFourCC("eOth");
constexpr uint32_t kMacEntourageUniqueIDProperty = CPFourCC("ID  ");

class MacEntourageAddressBook : public CPAddressBook, public MacAppleEventSender, public MacAppleEventObject {
public:
    MacEntourageAddressBook() : MacAppleEventObject(static_cast<MacAppleEventSender&>(*this)) {}

    uint32_t GetType() override { return kCPABOtherMailBook; }
    uint32_t GetKind() override { return kCPABPersonOrCompany; }
    // Only while the program answers: there is nothing to launch on this system.
    bool IsAvailable() override;
    bool Open(const unsigned char*, const unsigned char*) override { return true; }
    void Close() override {}
    CP_ADDRESS_BOOK_ENTRIES;
    virtual bool Save() { return true; }

    bool PrepareAppleEvent(uint32_t eventClass, uint32_t eventID, PlatformAppleEvent& event) override;
    bool GetSpecifier(PlatformAEDesc& specifier) override {
        specifier = PlatformAEDesc();
        return true;
    }
};

class MacEntourageAddressBookAllSelection : public CPAddressBookSelection {
public:
    explicit MacEntourageAddressBookAllSelection(MacEntourageAddressBook& book)
        : CPAddressBookSelection(book), fAB(book) {}
    int32_t GetNbOfEntries() override { return fAB.GetNbOfEntries(kCPABAll); }
    bool GetNthEntry(int32_t index, int32_t& ref, CPAddressBookEntry** entry) override {
        return fAB.GetNthEntry(kCPABAll, index, ref, entry);
    }

private:
    MacEntourageAddressBook& fAB;
};

class MacEntourageAddressBookEntry : public CPAddressBookEntry, public MacAppleEventObject {
public:
    // Reads the contact into the cache.
    MacEntourageAddressBookEntry(MacEntourageAddressBook& book, int32_t id);

    int32_t GetRef() override { return fID; }
    uint32_t GetKind() override;
    bool GetProperty(uint32_t property, unsigned char* value) override;
    bool SetProperty(uint32_t property, const unsigned char* value) override;
    bool Flush() override;

    int32_t GetNbOfAddresses() override { return 2; }
    bool GetNthAddress(int32_t index, CPAddressBookAddress*& address) override;
    bool GetAddressByType(uint32_t type, CPAddressBookAddress*& address) override;
    bool AddAddress(uint32_t type, CPAddressBookAddress*& address) override;
    // Empties the address's fields at once: the contact always has both.
    bool RemoveAddress(int32_t index) override;

    int32_t GetNbOfPhoneNumbers() override;
    CP_ADDRESS_BOOK_PHONE_NUMBERS;

    int32_t GetNbOfMailAddresses() override;
    CP_ADDRESS_BOOK_MAIL_ADDRESSES;

    bool ClearComment() override;
    bool SetComment(const unsigned char* text) override;
    bool AddComment(const unsigned char* text, bool atTop) override;

    bool GetSpecifier(PlatformAEDesc& specifier) override;

private:
    bool Store(uint32_t code, const PlatformAEDesc& value);
    bool Text(uint32_t code, unsigned char* value) const;
    bool AddressOf(uint32_t type, CPAddressBookAddress*& address);

    MacEntourageAddressBook& fAB;
    int32_t fID;
    std::optional<PlatformAEDesc> fCache; // the contact's properties; none when it could not be made
    std::vector<uint32_t> fChanged;

    friend class MacEntourageAddressBookAddress;
};

class MacEntourageAddressBookAddress : public CPAddressBookAddress, public MacAppleEventObject {
public:
    MacEntourageAddressBookAddress(MacEntourageAddressBook& book, MacEntourageAddressBookEntry& entry,
                                   uint32_t property);

    bool GetProperty(uint32_t property, unsigned char* value) override;
    bool SetProperty(uint32_t property, const unsigned char* value) override;
    bool Flush() override;
    bool GetSpecifier(PlatformAEDesc& specifier) override;

private:
    MacEntourageAddressBookEntry& fEntry;
    uint32_t fProperty; // 'bsAd' or 'hmAd'
    std::optional<PlatformAEDesc> fCache;
    std::vector<uint32_t> fChanged;
};
