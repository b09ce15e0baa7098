#include "contacts/MacAppleAddressBook.h"

#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "platform/TextUtils.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kNote = CPAddressBookCode("note");

// ADR parts: post office box, extended, street, town, region, postcode, country.
enum : size_t { kAdrStreet = 2, kAdrCity = 3, kAdrState = 4, kAdrZip = 5, kAdrCountry = 6, kAdrParts = 7 };

std::string FromMacRoman(const unsigned char* s) {
    if (!s) return {};
    return PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(s + 1), s[0]));
}

// A text for the caller: Mac Roman ('?' for what it lacks), cut to 255 bytes.
unsigned char* ToMacRoman(const std::string& utf8, unsigned char* out) {
    std::string mr;
    PlatformUTF8ToMacRoman(utf8, mr);
    const size_t n = std::min<size_t>(mr.size(), 255);
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, mr.data(), n);
    return out;
}

unsigned char* SetText(unsigned char* out, const char* text) {
    const size_t n = std::strlen(text);
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, text, n);
    return out;
}

size_t CodePoints(std::string_view utf8) {
    return size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The first n characters of a UTF-8 text.
std::string CutCharacters(const std::string& utf8, size_t n) {
    size_t seen = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if ((utf8[i] & 0xC0) != 0x80 && seen++ == n) return utf8.substr(0, i);
    }
    return utf8;
}

std::string Folded(const std::string& utf8) {
    std::string mr;
    PlatformUTF8ToMacRoman(utf8, mr);
    for (char& c : mr) c = static_cast<char>(PlatformFoldChar(static_cast<unsigned char>(c), false, false));
    return mr;
}

bool Matches(const std::string& value, const std::string& foldedSearch, uint32_t op) {
    const std::string v = Folded(value);
    if (op == kCPABEqual) return v == foldedSearch;
    return v.compare(0, foldedSearch.size(), foldedSearch) == 0 && v.size() >= foldedSearch.size();
}

std::vector<std::string> Parts(const PlatformVCardProperty* p, size_t count) {
    std::vector<std::string> parts = p ? p->Components() : std::vector<std::string>();
    if (parts.size() < count) parts.resize(count);
    return parts;
}

// Phone and mail labels: the vCard types an item carries, and the label read back.
struct Label {
    uint32_t type;
    const char* types; // comma-separated, as written
    const char* display; // Mac Roman
};
constexpr Label kPhoneLabels[] = {
    {kCPABWork, "work,voice", "Tel travail"}, {kCPABHome, "home,voice", "Tel"}, {kCPABMobile, "cell", "Portable"},
    {kCPABWorkFax, "work,fax", "Fax travail"}, {kCPABHomeFax, "home,fax", "Fax"},
};
constexpr Label kMailLabels[] = {
    {kCPABWork, "internet,work", "Email"},
    {kCPABHome, "internet,home", "Email"},
};

template <size_t N>
const Label* LabelOf(const Label (&labels)[N], uint32_t type) {
    for (const Label& l : labels)
        if (l.type == type) return &l;
    return nullptr;
}

std::vector<std::string> SplitTypes(const char* types) {
    std::vector<std::string> out;
    std::string current;
    for (const char* c = types;; ++c) {
        if (*c == ',' || *c == 0) {
            out.push_back(current);
            current.clear();
            if (*c == 0) break;
        } else {
            current += *c;
        }
    }
    return out;
}

uint32_t PhoneType(const PlatformVCardProperty& p) {
    const bool fax = p.HasType("fax");
    if (fax && p.HasType("work")) return kCPABWorkFax;
    if (fax && p.HasType("home")) return kCPABHomeFax;
    if (fax) return 0;
    if (p.HasType("cell")) return kCPABMobile;
    if (p.HasType("work")) return kCPABWork;
    if (p.HasType("home")) return kCPABHome;
    return 0;
}

uint32_t MailType(const PlatformVCardProperty& p) {
    if (p.HasType("work")) return kCPABWork;
    if (p.HasType("home")) return kCPABHome;
    return 0;
}

// The label of an item with none of ours: its own types, less the ones every item has.
std::string OwnLabel(const PlatformVCardProperty& p) {
    std::string label;
    for (const std::string& t : p.Types()) {
        if (t == "pref" || t == "voice" || t == "internet") continue;
        if (!label.empty()) label += ',';
        label += t;
    }
    return label;
}

// An item given a new label and value keeps its group and other parameters.
void Relabel(PlatformVCardProperty& p, const char* types, const std::string& value) {
    std::erase_if(p.params, [](const PlatformVCardParam& param) {
        return param.name == "TYPE" || param.name == "ENCODING" || param.name == "CHARSET";
    });
    for (const std::string& t : SplitTypes(types)) p.params.push_back({"TYPE", t});
    p.value = PlatformVCardEscape(value);
}

// Puts a list in the card in place of the properties of that name (where the first
// of them stood).
void PutList(PlatformVCard& card, const char* name, const MacAppleAddressBookEntry::List& list) {
    auto& props = card.properties;
    auto first = std::find_if(props.begin(), props.end(), [&](const PlatformVCardProperty& p) { return p.name == name; });
    const size_t at = first == props.end() ? props.size() : size_t(first - props.begin());
    card.RemoveAll(name); // every one of them stood at or after the first
    if (!list) return;
    std::vector<PlatformVCardProperty> items;
    for (const auto& item : *list) items.push_back(item.property);
    props.insert(props.begin() + std::ptrdiff_t(at), items.begin(), items.end());
}

std::string RelatedValue(const std::string& id) {
    return "urn:uuid:" + id;
}

bool NamesCard(const PlatformVCard& card, const std::string& id) {
    for (const PlatformVCardProperty& p : card.properties) {
        if (p.name != "RELATED") continue;
        const std::string v = p.Text();
        if (v == id || v == RelatedValue(id)) return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// The book

MacAppleAddressBook::MacAppleAddressBook() = default;

MacAppleAddressBook::MacAppleAddressBook(std::string folder) : fFolderPath(std::move(folder)) {}

bool MacAppleAddressBook::IsAvailable() {
    return !(fFolderPath ? *fFolderPath : PlatformAddressBookFolder()).empty();
}

bool MacAppleAddressBook::Open(const unsigned char*, const unsigned char*) {
    fFolder.emplace(fFolderPath ? *fFolderPath : PlatformAddressBookFolder());
    if (fFolder->Open()) return true;
    fFolder.reset();
    return false;
}

void MacAppleAddressBook::Close() {
    fFolder.reset();
}

bool MacAppleAddressBook::Save() {
    return Folder() != nullptr;
}

int32_t MacAppleAddressBook::GetNbOfEntries(uint32_t) {
    return Folder() ? Folder()->Count() : 0;
}

bool MacAppleAddressBook::GetNthEntry(uint32_t, int32_t index, int32_t& ref, CPAddressBookEntry** entry) {
    const int32_t found = Folder() ? Folder()->RefAt(index) : 0;
    if (found == 0) return false;
    ref = found;
    if (entry) *entry = new MacAppleAddressBookEntry(*this, found);
    return true;
}

bool MacAppleAddressBook::GetEntryRef(const unsigned char* id, int32_t& ref) {
    ref = Folder() ? Folder()->FindID(FromMacRoman(id)) : 0;
    return true;
}

bool MacAppleAddressBook::GetEntry(int32_t ref, CPAddressBookEntry*& entry) {
    entry = new MacAppleAddressBookEntry(*this, Folder() && Folder()->Card(ref) ? ref : 0);
    return true;
}

bool MacAppleAddressBook::AddEntry(uint32_t, CPAddressBookEntry*& entry) {
    if (!Folder()) return false;
    PlatformVCard card;
    card.properties.push_back({"", "VERSION", {}, "3.0"});
    entry = new MacAppleAddressBookEntry(*this, 0, std::move(card));
    return true;
}

bool MacAppleAddressBook::RemoveEntry(int32_t ref) {
    return Folder() && Folder()->Remove(ref);
}

bool MacAppleAddressBook::GetAllEntries(uint32_t, CPAddressBookSelection*& selection, int32_t) {
    if (!Folder()) return false;
    std::vector<int32_t> refs;
    const int32_t n = Folder()->Count();
    refs.reserve(size_t(n));
    for (int32_t i = 1; i <= n; ++i) refs.push_back(Folder()->RefAt(i));
    selection = new CPAddressBookRefSelection(*this, std::move(refs));
    return true;
}

bool MacAppleAddressBook::FindEntries(uint32_t, uint32_t property, uint32_t op, const unsigned char* value,
                                      CPAddressBookSelection*& selection, int32_t) {
    const bool byName = property == kCPABFirstNameProperty || property == kCPABLastNameProperty ||
                        property == kCPABCompanyProperty;
    const bool byAddress = property == kCPABZipProperty || property == kCPABCityProperty;
    if ((!byName && !byAddress) || (op != kCPABEqual && op != kCPABBeginsWith) || !Folder()) return false;
    std::string search;
    for (int i = 1; value && i <= value[0]; ++i) search += char(PlatformFoldChar(value[i], false, false));

    PlatformVCardFolder& folder = *Folder();
    std::vector<int32_t> found;
    const int32_t n = folder.Count();
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t ref = folder.RefAt(i);
        const PlatformVCard& card = *folder.Card(ref);
        bool match = false;
        if (property == kCPABCompanyProperty) {
            match = Matches(Parts(card.Find("ORG"), 1)[0], search, op);
        } else if (byName) {
            const PlatformVCardProperty* name = card.Find("N");
            match = name && Matches(Parts(name, 2)[property == kCPABLastNameProperty ? 0 : 1], search, op);
        } else {
            const size_t part = property == kCPABZipProperty ? kAdrZip : kAdrCity;
            for (const PlatformVCardProperty& p : card.properties)
                if (p.name == "ADR" && Matches(Parts(&p, kAdrParts)[part], search, op)) {
                    match = true;
                    break;
                }
        }
        if (match) found.push_back(ref);
    }
    selection = new CPAddressBookRefSelection(*this, std::move(found));
    return true;
}

// A person names its company's card in a RELATED property.
bool MacAppleAddressBook::LinkEntries(int32_t company, int32_t person) {
    PlatformVCardFolder* folder = Folder();
    if (!folder || !folder->Card(company) || !folder->Card(person) || company == person) return false;
    if (EntriesLinked(company, person)) return true;
    PlatformVCard card = *folder->Card(person);
    card.properties.push_back(PlatformVCardProperty::MakeText("RELATED", RelatedValue(folder->ID(company))));
    return folder->Replace(person, std::move(card));
}

bool MacAppleAddressBook::EntriesLinked(int32_t a, int32_t b) {
    PlatformVCardFolder* folder = Folder();
    if (!folder || !folder->Card(a) || !folder->Card(b)) return false;
    return NamesCard(*folder->Card(a), folder->ID(b)) || NamesCard(*folder->Card(b), folder->ID(a));
}

bool MacAppleAddressBook::GetLinkedEntries(int32_t ref, CPAddressBookSelection*& selection) {
    PlatformVCardFolder* folder = Folder();
    if (!folder || !folder->Card(ref)) return false;
    const PlatformVCard& card = *folder->Card(ref);
    const std::string id = folder->ID(ref);
    std::vector<int32_t> linked;
    const int32_t n = folder->Count();
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t other = folder->RefAt(i);
        if (other != ref && (NamesCard(*folder->Card(other), id) || NamesCard(card, folder->ID(other))))
            linked.push_back(other);
    }
    selection = new CPAddressBookRefSelection(*this, std::move(linked));
    return true;
}

// ---------------------------------------------------------------------------
// Entries

MacAppleAddressBookEntry::MacAppleAddressBookEntry(MacAppleAddressBook& book, int32_t ref,
                                                   std::optional<PlatformVCard> newCard)
    : CPAddressBookEntry(book), fAB(book), fRef(ref), fNewCard(std::move(newCard)) {
    fAddresses = CopyList("ADR");
    fPhones = CopyList("TEL");
    fMails = CopyList("EMAIL");
}

MacAppleAddressBookEntry::List MacAppleAddressBookEntry::CopyList(const char* name) {
    const PlatformVCard* card = Current();
    if (!card) return std::nullopt;
    List list;
    for (const PlatformVCardProperty& p : card->properties) {
        if (p.name != name) continue;
        if (!list) list.emplace();
        list->push_back({NewItemID(), p});
    }
    return list;
}

const PlatformVCard* MacAppleAddressBookEntry::Current() const {
    if (fNewCard) return &*fNewCard;
    PlatformVCardFolder* folder = fAB.Folder();
    return folder ? folder->Card(fRef) : nullptr;
}

unsigned char* MacAppleAddressBookEntry::GetID(unsigned char* id) {
    PlatformVCardFolder* folder = fAB.Folder();
    return ToMacRoman(folder && !fNewCard ? folder->ID(fRef) : std::string(), id);
}

uint32_t MacAppleAddressBookEntry::GetKind() {
    std::string kind = fPendingKind ? *fPendingKind : Current() ? Current()->Text("KIND") : std::string();
    for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return kind == "org" ? kCPABCompany : kCPABPerson;
}

// The kind goes to the card at once (a new entry's at its first Flush); when the card
// cannot be written now, its Flush tries again.
void MacAppleAddressBookEntry::SetKind(uint32_t kind) {
    const std::string value = kind == kCPABCompany ? "org" : "individual";
    PlatformVCardFolder* folder = fAB.Folder();
    if (fNewCard) {
        fNewCard->SetText("KIND", value);
        return;
    }
    if (folder && folder->Card(fRef)) {
        PlatformVCard card = *folder->Card(fRef);
        if (card.Text("KIND") == value) return;
        card.SetText("KIND", value);
        if (folder->Replace(fRef, std::move(card))) return;
    }
    fPendingKind = value;
}

bool MacAppleAddressBookEntry::GetProperty(uint32_t property, unsigned char* value) {
    if (auto pending = fPending.find(property); pending != fPending.end() && property != kNote)
        return ToMacRoman(pending->second, value), true;
    const PlatformVCard* card = Current();
    if (!card) return false;
    const PlatformVCardProperty* p = nullptr;
    std::string text;
    switch (property) {
    case kCPABCompanyProperty:
        p = card->Find("ORG");
        text = p ? Parts(p, 1)[0] : std::string();
        break;
    case kCPABLastNameProperty:
    case kCPABFirstNameProperty:
        p = card->Find("N");
        text = p ? Parts(p, 2)[property == kCPABLastNameProperty ? 0 : 1] : std::string();
        break;
    case kCPABWebProperty:
        p = card->Find("URL");
        text = p ? p->Text() : std::string();
        break;
    default:
        return false;
    }
    if (!p) return false;
    ToMacRoman(text, value);
    return true;
}

bool MacAppleAddressBookEntry::SetProperty(uint32_t property, const unsigned char* value) {
    switch (property) {
    case kCPABCompanyProperty:
    case kCPABLastNameProperty:
    case kCPABFirstNameProperty:
    case kCPABWebProperty:
    case kCPABSirenProperty:
        fPending[property] = FromMacRoman(value);
        return true;
    default:
        return false;
    }
}

bool MacAppleAddressBookEntry::Flush() {
    PlatformVCardFolder* folder = fAB.Folder();
    const PlatformVCard* current = Current();
    if (!folder || !current) return false;
    const bool changed = !fPending.empty() || fPendingKind || fAddressesChanged || fPhonesChanged || fMailsChanged;
    if (!changed && !fNewCard) return true; // a card we did not change is never rewritten

    PlatformVCard card = *current;
    bool namesChanged = false;
    for (const auto& [property, value] : fPending) {
        switch (property) {
        case kCPABCompanyProperty: {
            std::vector<std::string> org = Parts(card.Find("ORG"), 1);
            org[0] = value;
            card.SetStructured("ORG", org);
            namesChanged = true;
            break;
        }
        case kCPABLastNameProperty:
        case kCPABFirstNameProperty: {
            std::vector<std::string> name = Parts(card.Find("N"), 5);
            name[property == kCPABLastNameProperty ? 0 : 1] = value;
            card.SetStructured("N", name);
            namesChanged = true;
            break;
        }
        case kCPABWebProperty:
            card.SetText("URL", value);
            break;
        case kCPABSirenProperty:
            card.SetText("X-SIREN", value);
            break;
        case kNote:
            card.SetText("NOTE", value);
            break;
        }
    }
    if (fPendingKind) card.SetText("KIND", *fPendingKind);
    if (fAddressesChanged) PutList(card, "ADR", fAddresses);
    if (fPhonesChanged) PutList(card, "TEL", fPhones);
    if (fMailsChanged) PutList(card, "EMAIL", fMails);
    // FN is required: the name shown, or the company's for a company or a card without names.
    if (namesChanged || fPendingKind || !card.Find("FN")) {
        const std::vector<std::string> name = Parts(card.Find("N"), 2);
        std::string full = name[1].empty() ? name[0] : name[0].empty() ? name[1] : name[1] + ' ' + name[0];
        const std::string company = Parts(card.Find("ORG"), 1)[0];
        const bool isCompany = (fPendingKind ? *fPendingKind : card.Text("KIND")) == "org";
        if ((isCompany || full.empty()) && !company.empty()) full = company;
        card.SetText("FN", full);
        if (!card.Find("N")) card.SetStructured("N", {"", "", "", "", ""});
    }

    if (fNewCard) {
        const int32_t ref = folder->Add(std::move(card));
        if (ref == 0) return false;
        fRef = ref;
        fNewCard.reset();
    } else if (!folder->Replace(fRef, std::move(card))) {
        return false; // the changes stay for another Flush
    }
    fPending.clear();
    fPendingKind.reset();
    fAddressesChanged = fPhonesChanged = fMailsChanged = false;
    return true;
}

// ---- postal addresses

uint32_t MacAppleAddressBookEntry::AddressType(const PlatformVCardProperty& adr) {
    if (adr.HasType("work")) return GetKind() == kCPABCompany ? kCPABOffice : kCPABWork;
    if (adr.HasType("home")) return kCPABHome;
    return 0;
}

bool MacAppleAddressBookEntry::MakeAddress(const Item& item, CPAddressBookAddress*& address) {
    address = new MacAppleAddressBookAddress(fAB, *this, item.id, item.property);
    return true;
}

int32_t MacAppleAddressBookEntry::GetNbOfAddresses() {
    return fAddresses ? int32_t(fAddresses->size()) : 0;
}

bool MacAppleAddressBookEntry::GetNthAddress(int32_t index, CPAddressBookAddress*& address) {
    if (index < 1 || index > GetNbOfAddresses()) return false;
    return MakeAddress((*fAddresses)[size_t(index) - 1], address);
}

bool MacAppleAddressBookEntry::GetAddressByType(uint32_t type, CPAddressBookAddress*& address) {
    if (!fAddresses) return false;
    for (const Item& item : *fAddresses)
        if (AddressType(item.property) == type) return MakeAddress(item, address);
    return false;
}

bool MacAppleAddressBookEntry::GetAddressByName(const unsigned char* label, CPAddressBookAddress*& address) {
    if (!fAddresses) return false;
    for (const Item& item : *fAddresses) {
        Str255 own;
        ToMacRoman(OwnLabel(item.property), own);
        if (PlatformEqualString(own, label, false, false)) return MakeAddress(item, address);
    }
    return false;
}

bool MacAppleAddressBookEntry::AddAddress(uint32_t type, CPAddressBookAddress*& address) {
    const char* label = type == kCPABWork || type == kCPABOffice ? "work" : type == kCPABHome ? "home" : nullptr;
    if (!label) return false;
    PlatformVCardProperty adr = PlatformVCardProperty::MakeStructured("ADR", std::vector<std::string>(kAdrParts), {label});
    address = new MacAppleAddressBookAddress(fAB, *this, 0, std::move(adr));
    return true;
}

bool MacAppleAddressBookEntry::RemoveAddress(int32_t index) {
    if (index < 1 || index > GetNbOfAddresses()) return false;
    fAddresses->erase(fAddresses->begin() + (index - 1));
    fAddressesChanged = true;
    return true;
}

bool MacAppleAddressBookEntry::WriteAddresses() {
    PlatformVCardFolder* folder = fAB.Folder();
    if (!folder || fNewCard || !folder->Card(fRef)) return false;
    PlatformVCard card = *folder->Card(fRef);
    PutList(card, "ADR", fAddresses);
    return folder->Replace(fRef, std::move(card));
}

// ---- phone numbers and e-mail addresses

int32_t MacAppleAddressBookEntry::GetNbOfPhoneNumbers() {
    return fPhones ? int32_t(fPhones->size()) : 0;
}

bool MacAppleAddressBookEntry::GetNthPhoneNumber(int32_t index, uint32_t& type, unsigned char* label,
                                                 unsigned char* number) {
    if (index < 1 || index > GetNbOfPhoneNumbers()) return false;
    const PlatformVCardProperty& p = (*fPhones)[size_t(index) - 1].property;
    type = PhoneType(p);
    const Label* known = LabelOf(kPhoneLabels, type);
    if (known) SetText(label, known->display);
    else ToMacRoman(OwnLabel(p), label);
    ToMacRoman(p.Text(), number);
    return true;
}

bool MacAppleAddressBookEntry::SetNthPhoneNumber(int32_t index, uint32_t type, const unsigned char*,
                                                 const unsigned char* number) {
    const Label* known = LabelOf(kPhoneLabels, type);
    if (!known || index < 1 || index > GetNbOfPhoneNumbers()) return false;
    Relabel((*fPhones)[size_t(index) - 1].property, known->types, FromMacRoman(number));
    fPhonesChanged = true;
    return true;
}

bool MacAppleAddressBookEntry::AddPhoneNumber(uint32_t type, const unsigned char*, const unsigned char* number) {
    if (!number || number[0] == 0) return true;
    const Label* known = LabelOf(kPhoneLabels, type);
    if (!known) return false;
    if (!fPhones) fPhones.emplace();
    fPhones->push_back(
        {NewItemID(), PlatformVCardProperty::MakeText("TEL", FromMacRoman(number), SplitTypes(known->types))});
    fPhonesChanged = true;
    return true;
}

bool MacAppleAddressBookEntry::RemovePhoneNumber(int32_t index) {
    if (index < 1 || index > GetNbOfPhoneNumbers()) return false;
    fPhones->erase(fPhones->begin() + (index - 1));
    fPhonesChanged = true;
    return true;
}

unsigned char* MacAppleAddressBookEntry::PhoneNumberTypeToLabel(uint32_t type, unsigned char* label) {
    const Label* known = LabelOf(kPhoneLabels, type);
    return SetText(label, known ? known->types : "");
}

int32_t MacAppleAddressBookEntry::GetNbOfMailAddresses() {
    return fMails ? int32_t(fMails->size()) : 0;
}

bool MacAppleAddressBookEntry::GetNthMailAddress(int32_t index, uint32_t& type, unsigned char* label,
                                                 unsigned char* address) {
    if (index < 1 || index > GetNbOfMailAddresses()) return false;
    const PlatformVCardProperty& p = (*fMails)[size_t(index) - 1].property;
    type = MailType(p);
    const Label* known = LabelOf(kMailLabels, type);
    if (known) SetText(label, known->display);
    else ToMacRoman(OwnLabel(p), label);
    ToMacRoman(p.Text(), address);
    return true;
}

bool MacAppleAddressBookEntry::SetNthMailAddress(int32_t index, uint32_t type, const unsigned char*,
                                                 const unsigned char* address) {
    const Label* known = LabelOf(kMailLabels, type);
    if (!known || index < 1 || index > GetNbOfMailAddresses()) return false;
    Relabel((*fMails)[size_t(index) - 1].property, known->types, FromMacRoman(address));
    fMailsChanged = true;
    return true;
}

bool MacAppleAddressBookEntry::AddMailAddress(uint32_t type, const unsigned char*, const unsigned char* address) {
    if (!address || address[0] == 0) return true;
    const Label* known = LabelOf(kMailLabels, type);
    if (!known) return false;
    if (!fMails) fMails.emplace();
    fMails->push_back(
        {NewItemID(), PlatformVCardProperty::MakeText("EMAIL", FromMacRoman(address), SplitTypes(known->types))});
    fMailsChanged = true;
    return true;
}

bool MacAppleAddressBookEntry::RemoveMailAddress(int32_t index) {
    if (index < 1 || index > GetNbOfMailAddresses()) return false;
    fMails->erase(fMails->begin() + (index - 1));
    fMailsChanged = true;
    return true;
}

unsigned char* MacAppleAddressBookEntry::MailAddressTypeToLabel(uint32_t type, unsigned char* label) {
    const Label* known = LabelOf(kMailLabels, type);
    return SetText(label, known ? SplitTypes(known->types).back().c_str() : "");
}

// ---- the note

bool MacAppleAddressBookEntry::ClearComment() {
    fPending[kNote].clear();
    return true;
}

bool MacAppleAddressBookEntry::SetComment(const unsigned char* text) {
    fPending[kNote] = FromMacRoman(text);
    return true;
}

bool MacAppleAddressBookEntry::AddComment(const unsigned char* text, bool atTop) {
    std::string current;
    if (auto pending = fPending.find(kNote); pending != fPending.end()) current = pending->second;
    else if (Current()) current = Current()->Text("NOTE");
    const std::string added = FromMacRoman(text);
    if (CodePoints(current) > 1) fPending[kNote] = atTop ? added + '\n' + current : current + '\n' + added;
    else fPending[kNote] = added;
    return true;
}

// ---------------------------------------------------------------------------
// Postal addresses

MacAppleAddressBookAddress::MacAppleAddressBookAddress(MacAppleAddressBook& book, MacAppleAddressBookEntry& entry,
                                                       int id, PlatformVCardProperty adr)
    : CPAddressBookAddress(book, entry), fEntry(entry), fID(id), fAdr(std::move(adr)),
      fParts(Parts(&fAdr, kAdrParts)) {}

namespace {

size_t AddressPart(uint32_t property) {
    switch (property) {
    case kCPABStreetProperty:
    case kCPABStreet2Property:
    case kCPABStreet3Property:
        return kAdrStreet;
    case kCPABCityProperty:
        return kAdrCity;
    case kCPABStateProperty:
        return kAdrState;
    case kCPABZipProperty:
        return kAdrZip;
    case kCPABCountryProperty:
        return kAdrCountry;
    default:
        return kAdrParts;
    }
}

int StreetLine(uint32_t property) {
    return property == kCPABStreetProperty ? 0 : property == kCPABStreet2Property ? 1 : 2;
}

// Line 1, line 2 and the rest (everything after the second line feed).
std::vector<std::string> SplitStreet(const std::string& street) {
    std::vector<std::string> lines(3);
    const size_t first = street.find('\n');
    lines[0] = street.substr(0, first);
    if (first == std::string::npos) return lines;
    const size_t second = street.find('\n', first + 1);
    lines[1] = street.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos) lines[2] = street.substr(second + 1);
    return lines;
}

} // namespace

bool MacAppleAddressBookAddress::GetProperty(uint32_t property, unsigned char* value) {
    const size_t part = AddressPart(property);
    if (part == kAdrParts || fParts[part].empty()) return false;
    if (part != kAdrStreet) return ToMacRoman(fParts[part], value), true;
    std::vector<std::string> lines = SplitStreet(fParts[part]);
    // The third line reads up to a fourth line feed, if any.
    if (StreetLine(property) == 2) lines[2] = lines[2].substr(0, lines[2].find('\n'));
    ToMacRoman(lines[size_t(StreetLine(property))], value);
    return true;
}

bool MacAppleAddressBookAddress::SetProperty(uint32_t property, const unsigned char* value) {
    const size_t part = AddressPart(property);
    if (part == kAdrParts) return false;
    const std::string text = FromMacRoman(value);
    if (part != kAdrStreet || fParts[part].empty()) {
        fParts[part] = text;
        return true;
    }
    std::vector<std::string> lines = SplitStreet(fParts[part]);
    lines[size_t(StreetLine(property))] = text;
    std::string street = lines[0];
    if (!lines[1].empty() || !lines[2].empty()) street += '\n' + lines[1];
    if (!lines[2].empty()) street += '\n' + lines[2];
    fParts[part] = CutCharacters(street, 255);
    return true;
}

bool MacAppleAddressBookAddress::Flush() {
    MacAppleAddressBookEntry::List& list = fEntry.Addresses();
    if (!list) list.emplace();
    PlatformVCardProperty adr = fAdr;
    adr.value = PlatformVCardProperty::MakeStructured("ADR", fParts).value;
    std::erase_if(adr.params, [](const PlatformVCardParam& p) { return p.name == "ENCODING" || p.name == "CHARSET"; });
    if (fID != 0) {
        auto it = std::find_if(list->begin(), list->end(), [&](const auto& item) { return item.id == fID; });
        if (it == list->end()) return false; // removed since it was read
        it->property = adr;
    } else {
        fID = fEntry.NewItemID();
        list->push_back({fID, adr});
    }
    fAdr = std::move(adr);
    return fEntry.WriteAddresses();
}
