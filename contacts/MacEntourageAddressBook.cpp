#include "contacts/MacEntourageAddressBook.h"

#include "core/CPString.h"
#include "platform/TextUtils.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The contact's properties read one by one when the program does not give them as one record.
constexpr uint32_t kContactProperties[] = {
    kMacEntourageContactCompanyProperty,      kMacEntourageContactTitleProperty,
    kMacEntourageContactSuffixProperty,       kMacEntourageContactLastNameProperty,
    kMacEntourageContactFirstNameProperty,    kMacEntourageContactWebPageProperty,
    kMacEntourageContactCategorieProperty,    kMacEntourageContactDescriptionProperty,
    kMacEntourageContactDefaultEmailProperty, kMacEntourageContactEmailProperty,
    kMacEntourageContactHomeWebProperty,      kMacEntourageContactBusinessWebProperty,
    kMacEntourageContactMobileProperty,       kMacEntourageContactDefaultPhoneProperty,
    kMacEntourageContactHomePhoneProperty,    kMacEntourageContactBusinessPhoneProperty,
    kMacEntourageContactHomeFaxProperty,      kMacEntourageContactBusinessFaxProperty,
    kMacEntourageContactDefaultAddressProperty, kMacEntourageContactHomeAddressProperty,
    kMacEntourageContactBusinessAddressProperty,
};

constexpr uint32_t kAddressFields[] = {
    kMacEntouragePostalAddressStreetProperty, kMacEntouragePostalAddressCityProperty,
    kMacEntouragePostalAddressStateProperty, kMacEntouragePostalAddressZipCodeProperty,
    kMacEntouragePostalAddressCountryProperty,
};

// The phone properties in the order they are counted, with their types.
struct Phone {
    uint32_t property, type;
};
constexpr Phone kPhones[] = {
    {kMacEntourageContactBusinessPhoneProperty, kCPABWork}, {kMacEntourageContactHomePhoneProperty, kCPABHome},
    {kMacEntourageContactMobileProperty, kCPABMobile},      {kMacEntourageContactBusinessFaxProperty, kCPABWorkFax},
    {kMacEntourageContactHomeFaxProperty, kCPABHomeFax},
};

uint32_t EntryProperty(uint32_t code) {
    switch (code) {
    case kCPABCompanyProperty:
        return kMacEntourageContactCompanyProperty;
    case kCPABFirstNameProperty:
        return kMacEntourageContactFirstNameProperty;
    case kCPABLastNameProperty:
        return kMacEntourageContactLastNameProperty;
    case kCPABWebProperty:
        return kMacEntourageContactWebPageProperty;
    default:
        return 0;
    }
}

uint32_t AddressField(uint32_t code) {
    switch (code) {
    case kCPABStreetProperty:
        return kMacEntouragePostalAddressStreetProperty;
    case kCPABCityProperty:
        return kMacEntouragePostalAddressCityProperty;
    case kCPABStateProperty:
        return kMacEntouragePostalAddressStateProperty;
    case kCPABZipProperty:
        return kMacEntouragePostalAddressZipCodeProperty;
    case kCPABCountryProperty:
        return kMacEntouragePostalAddressCountryProperty;
    default:
        return 0;
    }
}

uint32_t PhoneProperty(uint32_t type) {
    if (type == kCPABOffice) type = kCPABWork;
    for (const Phone& p : kPhones)
        if (p.type == type) return p.property;
    return 0;
}

uint32_t MailLabel(uint32_t type) {
    return type == kCPABWork ? kMacEntourageEmailLabelWork
           : type == kCPABHome ? kMacEntourageEmailLabelHome
           : type == kCPABOtherMail ? kMacEntourageEmailLabelOther
                                    : 0;
}

PlatformAEDesc TextDesc(const unsigned char* text) {
    return PlatformAEDesc::Text(std::string_view(reinterpret_cast<const char*>(text + 1), text ? text[0] : 0));
}

// A cached value as text: at most 255 bytes.
bool CachedText(const std::optional<PlatformAEDesc>& cache, uint32_t code, unsigned char* value) {
    std::string text;
    const PlatformAEDesc* item = cache ? cache->Get(code) : nullptr;
    if (!item || !item->GetText(text)) return false;
    const size_t n = std::min<size_t>(text.size(), 255);
    value[0] = static_cast<unsigned char>(n);
    std::memcpy(value + 1, text.data(), n);
    return true;
}

void MarkChanged(std::vector<uint32_t>& changed, uint32_t code) {
    if (std::find(changed.begin(), changed.end(), code) == changed.end()) changed.push_back(code);
}

// Sends each changed value in order; the first refused one and those after it stay marked.
bool WriteChanged(MacAppleEventObject& object, const std::optional<PlatformAEDesc>& cache,
                  std::vector<uint32_t>& changed) {
    while (!changed.empty()) {
        const PlatformAEDesc* value = cache ? cache->Get(changed.front()) : nullptr;
        if (!value || !object.SetProperty(changed.front(), *value)) return false;
        changed.erase(changed.begin());
    }
    return true;
}

std::string Folded(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(PlatformFoldChar(static_cast<unsigned char>(c), false, false));
    return out;
}

bool Matches(const unsigned char* value, const std::string& search, uint32_t op) {
    const std::string v = Folded(std::string_view(reinterpret_cast<const char*>(value + 1), value[0]));
    if (op == kCPABEqual) return v == search;
    if (op == kCPABBeginsWith) return v.size() >= search.size() && v.compare(0, search.size(), search) == 0;
    if (op == kCPABEndsWith)
        return v.size() >= search.size() && v.compare(v.size() - search.size(), search.size(), search) == 0;
    if (op == kCPABContains) return v.find(search) != std::string::npos;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// The book

bool MacEntourageAddressBook::IsAvailable() {
    return PlatformApplicationRunning(kMacEntourageFileCreator);
}

bool MacEntourageAddressBook::PrepareAppleEvent(uint32_t eventClass, uint32_t eventID, PlatformAppleEvent& event) {
    if (!PlatformApplicationRunning(kMacEntourageFileCreator)) return false;
    event = PlatformAppleEvent();
    event.eventClass = eventClass;
    event.eventID = eventID;
    event.target = kMacEntourageFileCreator;
    return true;
}

int32_t MacEntourageAddressBook::GetNbOfEntries(uint32_t) {
    int32_t count = 0;
    return GetNbOfElements(kMacEntourageContactType, count) ? std::max<int32_t>(count, 0) : 0;
}

bool MacEntourageAddressBook::GetNthEntry(uint32_t, int32_t index, int32_t& ref, CPAddressBookEntry** entry) {
    PlatformAEDesc specifier;
    if (!GetElementByIndex(kMacEntourageContactType, index, specifier)) return false;
    MacAppleEventSpecifiedObject contact(*this, std::move(specifier));
    int32_t id = 0;
    if (!contact.GetProperty(kMacEntourageUniqueIDProperty, id)) return false;
    ref = id;
    if (entry) *entry = new MacEntourageAddressBookEntry(*this, id);
    return true;
}

bool MacEntourageAddressBook::GetEntry(int32_t ref, CPAddressBookEntry*& entry) {
    entry = new MacEntourageAddressBookEntry(*this, ref);
    return true;
}

bool MacEntourageAddressBook::AddEntry(uint32_t, CPAddressBookEntry*& entry) {
    PlatformAEDesc specifier;
    if (!CreateElement(kMacEntourageContactType, specifier)) return false;
    MacAppleEventSpecifiedObject contact(*this, std::move(specifier));
    int32_t id = 0;
    if (!contact.GetProperty(kMacEntourageUniqueIDProperty, id)) return false;
    entry = new MacEntourageAddressBookEntry(*this, id);
    return true;
}

bool MacEntourageAddressBook::RemoveEntry(int32_t ref) {
    PlatformAEDesc specifier;
    return GetElementByID(kMacEntourageContactType, ref, specifier) && DeleteElement(specifier);
}

bool MacEntourageAddressBook::GetAllEntries(uint32_t, CPAddressBookSelection*& selection, int32_t) {
    selection = new MacEntourageAddressBookAllSelection(*this);
    return true;
}

// Reads every contact until the limit is reached: the program offers no search.
bool MacEntourageAddressBook::FindEntries(uint32_t kind, uint32_t property, uint32_t op, const unsigned char* value,
                                          CPAddressBookSelection*& selection, int32_t limit) {
    const std::string search = Folded(std::string_view(reinterpret_cast<const char*>(value + 1), value[0]));
    std::vector<int32_t> ids;
    const int32_t count = GetNbOfEntries(kind);
    for (int32_t i = 1; i <= count; ++i) {
        if (limit > 0 && ids.size() >= size_t(limit)) break;
        int32_t id = 0;
        CPAddressBookEntry* made = nullptr;
        if (!GetNthEntry(kind, i, id, &made)) continue;
        std::unique_ptr<CPAddressBookEntry> entry(made);
        Str255 text;
        if (entry->GetProperty(property, text) && Matches(text, search, op)) ids.push_back(id);
    }
    selection = new CPAddressBookRefSelection(*this, std::move(ids));
    return true;
}

// ---------------------------------------------------------------------------
// Contacts

MacEntourageAddressBookEntry::MacEntourageAddressBookEntry(MacEntourageAddressBook& book, int32_t id)
    : CPAddressBookEntry(book), MacAppleEventObject(static_cast<MacAppleEventSender&>(book)), fAB(book), fID(id) {
    PlatformAEDesc record;
    if (MacAppleEventObject::GetPropertyRecord(kMacEntourageContactProperties, record)) {
        fCache = std::move(record);
        return;
    }
    fCache = PlatformAEDesc::Record();
    for (uint32_t code : kContactProperties) {
        PlatformAEDesc value;
        if (MacAppleEventObject::GetProperty(code, kAEAnyType, value)) fCache->Put(code, std::move(value));
    }
}

bool MacEntourageAddressBookEntry::GetSpecifier(PlatformAEDesc& specifier) {
    return fAB.GetElementByID(kMacEntourageContactType, fID, specifier);
}

bool MacEntourageAddressBookEntry::Text(uint32_t code, unsigned char* value) const {
    return CachedText(fCache, code, value);
}

bool MacEntourageAddressBookEntry::Store(uint32_t code, const PlatformAEDesc& value) {
    if (!fCache) return false;
    fCache->Put(code, value);
    MarkChanged(fChanged, code);
    return true;
}

uint32_t MacEntourageAddressBookEntry::GetKind() {
    Str255 text;
    if ((Text(kMacEntourageContactLastNameProperty, text) && text[0]) ||
        (Text(kMacEntourageContactFirstNameProperty, text) && text[0]))
        return kCPABPerson;
    if (Text(kMacEntourageContactCompanyProperty, text) && text[0]) return kCPABCompany;
    return kCPABPerson;
}

bool MacEntourageAddressBookEntry::GetProperty(uint32_t property, unsigned char* value) {
    const uint32_t code = EntryProperty(property);
    return code != 0 && Text(code, value);
}

bool MacEntourageAddressBookEntry::SetProperty(uint32_t property, const unsigned char* value) {
    const uint32_t code = EntryProperty(property);
    return code != 0 && Store(code, TextDesc(value));
}

bool MacEntourageAddressBookEntry::Flush() {
    return WriteChanged(*this, fCache, fChanged);
}

bool MacEntourageAddressBookEntry::AddressOf(uint32_t type, CPAddressBookAddress*& address) {
    uint32_t property = 0;
    if (type == kCPABWork || type == kCPABOffice) property = kMacEntourageContactBusinessAddressProperty;
    else if (type == kCPABHome) property = kMacEntourageContactHomeAddressProperty;
    else return false;
    address = new MacEntourageAddressBookAddress(fAB, *this, property);
    return true;
}

bool MacEntourageAddressBookEntry::GetNthAddress(int32_t index, CPAddressBookAddress*& address) {
    return index == 1 ? AddressOf(kCPABWork, address) : index == 2 ? AddressOf(kCPABHome, address) : false;
}

bool MacEntourageAddressBookEntry::GetAddressByType(uint32_t type, CPAddressBookAddress*& address) {
    return AddressOf(type, address);
}

bool MacEntourageAddressBookEntry::AddAddress(uint32_t type, CPAddressBookAddress*& address) {
    return AddressOf(type, address);
}

bool MacEntourageAddressBookEntry::RemoveAddress(int32_t index) {
    CPAddressBookAddress* made = nullptr;
    if (!GetNthAddress(index, made)) return false;
    std::unique_ptr<CPAddressBookAddress> address(made);
    const unsigned char empty[1] = {0};
    for (uint32_t code : {kCPABStreetProperty, kCPABCityProperty, kCPABStateProperty, kCPABZipProperty,
                          kCPABCountryProperty})
        if (!address->SetProperty(code, empty)) return false;
    return address->Flush();
}

int32_t MacEntourageAddressBookEntry::GetNbOfPhoneNumbers() {
    int32_t n = 0;
    Str255 text;
    for (const Phone& p : kPhones) n += Text(p.property, text) && text[0] ? 1 : 0;
    return n;
}

bool MacEntourageAddressBookEntry::GetNthPhoneNumber(int32_t index, uint32_t& type, unsigned char* label,
                                                     unsigned char* number) {
    int32_t seen = 0;
    for (const Phone& p : kPhones) {
        Str255 text;
        if (!Text(p.property, text) || text[0] == 0 || ++seen != index) continue;
        type = p.type;
        PhoneNumberTypeToLabel(p.type, label);
        std::memcpy(number, text, size_t(text[0]) + 1);
        return true;
    }
    return false;
}

bool MacEntourageAddressBookEntry::SetNthPhoneNumber(int32_t, uint32_t type, const unsigned char*,
                                                     const unsigned char* number) {
    const uint32_t property = PhoneProperty(type);
    if (property == 0) return false;
    Store(property, TextDesc(number));
    return true;
}

bool MacEntourageAddressBookEntry::AddPhoneNumber(uint32_t type, const unsigned char* label,
                                                  const unsigned char* number) {
    return SetNthPhoneNumber(0, type, label, number);
}

bool MacEntourageAddressBookEntry::RemovePhoneNumber(int32_t index) {
    int32_t seen = 0;
    for (const Phone& p : kPhones) {
        Str255 text;
        if (Text(p.property, text) && text[0] && ++seen == index) return Store(p.property, PlatformAEDesc::Text(""));
    }
    return false;
}

int32_t MacEntourageAddressBookEntry::GetNbOfMailAddresses() {
    int32_t count = 0;
    return GetNbOfElements(kMacEntourageEmailAddressType, count) ? std::max<int32_t>(count, 0) : 0;
}

bool MacEntourageAddressBookEntry::GetNthMailAddress(int32_t index, uint32_t& type, unsigned char* label,
                                                     unsigned char* address) {
    PlatformAEDesc specifier;
    if (!GetElementByIndex(kMacEntourageEmailAddressType, index, specifier)) return false;
    MacAppleEventSpecifiedObject mail(fAB, std::move(specifier));
    uint32_t kind = 0;
    if (mail.GetPropertyEnum(kMacEntourageEmailLabelProperty, kind)) {
        const uint32_t read = kind == kMacEntourageEmailLabelHome    ? kCPABHome
                              : kind == kMacEntourageEmailLabelWork  ? kCPABWork
                              : kind == kMacEntourageEmailLabelOther ? kCPABOtherMail
                                                                     : 0;
        if (read != 0) {
            type = read;
            MailAddressTypeToLabel(read, label);
        }
    }
    return mail.GetProperty(kMacEntourageEmailAddressProperty, address);
}

bool MacEntourageAddressBookEntry::SetNthMailAddress(int32_t index, uint32_t type, const unsigned char*,
                                                     const unsigned char* address) {
    PlatformAEDesc specifier;
    if (!GetElementByIndex(kMacEntourageEmailAddressType, index, specifier)) return false;
    MacAppleEventSpecifiedObject mail(fAB, std::move(specifier));
    if (const uint32_t label = MailLabel(type)) mail.SetPropertyEnum(kMacEntourageEmailLabelProperty, label);
    return mail.SetProperty(kMacEntourageEmailAddressProperty, address);
}

bool MacEntourageAddressBookEntry::AddMailAddress(uint32_t type, const unsigned char* label,
                                                  const unsigned char* address) {
    if (!Store(kMacEntourageContactEmailProperty, TextDesc(address))) return false;
    return SetNthMailAddress(1, type, label, address);
}

bool MacEntourageAddressBookEntry::RemoveMailAddress(int32_t index) {
    PlatformAEDesc specifier;
    if (!GetElementByIndex(kMacEntourageEmailAddressType, index, specifier)) return false;
    DeleteElement(specifier);
    return true;
}

bool MacEntourageAddressBookEntry::ClearComment() {
    return Store(kMacEntourageContactDescriptionProperty, PlatformAEDesc::Text(""));
}

bool MacEntourageAddressBookEntry::SetComment(const unsigned char* text) {
    return Store(kMacEntourageContactDescriptionProperty, TextDesc(text));
}

// The description may be longer than 255 bytes: it is read and written whole.
bool MacEntourageAddressBookEntry::AddComment(const unsigned char* text, bool atTop) {
    const PlatformAEDesc* description = fCache ? fCache->Get(kMacEntourageContactDescriptionProperty) : nullptr;
    std::string old;
    if (!description || !description->GetText(old)) return false;
    const std::string added(reinterpret_cast<const char*>(text + 1), text[0]);
    return Store(kMacEntourageContactDescriptionProperty, PlatformAEDesc::Text(atTop ? added + old : old + added));
}

// ---------------------------------------------------------------------------
// Postal addresses

MacEntourageAddressBookAddress::MacEntourageAddressBookAddress(MacEntourageAddressBook& book,
                                                               MacEntourageAddressBookEntry& entry, uint32_t property)
    : CPAddressBookAddress(book, entry), MacAppleEventObject(static_cast<MacAppleEventSender&>(book)), fEntry(entry), fProperty(property) {
    fCache = PlatformAEDesc::Record();
    for (uint32_t code : kAddressFields) {
        PlatformAEDesc value;
        if (MacAppleEventObject::GetProperty(code, kAEAnyType, value)) fCache->Put(code, std::move(value));
    }
}

bool MacEntourageAddressBookAddress::GetSpecifier(PlatformAEDesc& specifier) {
    return fEntry.GetPropertySpecifier(fProperty, specifier);
}

bool MacEntourageAddressBookAddress::GetProperty(uint32_t property, unsigned char* value) {
    const uint32_t code = AddressField(property);
    return code != 0 && CachedText(fCache, code, value);
}

bool MacEntourageAddressBookAddress::SetProperty(uint32_t property, const unsigned char* value) {
    const uint32_t code = AddressField(property);
    if (code == 0 || !fCache) return false;
    fCache->Put(code, TextDesc(value));
    MarkChanged(fChanged, code);
    return true;
}

bool MacEntourageAddressBookAddress::Flush() {
    return WriteChanged(*this, fCache, fChanged);
}
