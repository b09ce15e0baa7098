#include "contacts/CPSOAPAddressBookEntry.h"

#include "contacts/CPSOAPAddressBookProtocol.h"
#include "core/CPXMLDocument.h"

#include <cstring>

namespace {

const CPSOAPAddressBookChange* FindChange(const CPSOAPAddressBookChanges& changes, uint32_t property) {
    for (const CPSOAPAddressBookChange& change : changes)
        if (change.property == property) return &change;
    return nullptr;
}

// Replaces the pending change of that property, or adds one.
void SetChange(CPSOAPAddressBookChanges& changes, uint32_t property, const unsigned char* value) {
    for (CPSOAPAddressBookChange& change : changes)
        if (change.property == property) {
            CPStrCopy(CPSOAPOrEmpty(value), change.value);
            return;
        }
    CPSOAPAddressBookChange change;
    change.property = property;
    CPStrCopy(CPSOAPOrEmpty(value), change.value);
    changes.push_back(change);
}

bool HasWord(const CPSOAPWordTable& table, uint32_t code) {
    return CPSOAPWordOf(table, code)[0] != 0;
}

// The root element of a document found by its name.
std::unique_ptr<CPXMLNode> RootOf(CPXMLDocument* document, const char* name) {
    if (!document) return nullptr;
    return CPSOAPChild(*document, name);
}

int32_t IdOf(CPXMLNode* node) {
    Str255 id;
    if (!node || !node->GetAttribute(CPString("id"), id)) return 0;
    return CPSOAPNumber(id);
}

// The text of the first child element named by the code's word.
bool ChildText(CPXMLNode* root, const CPSOAPWordTable& table, uint32_t code, unsigned char* value) {
    const char* word = CPSOAPWordOf(table, code);
    if (!root || word[0] == 0) return false;
    std::unique_ptr<CPXMLNode> child = CPSOAPChild(*root, word);
    return child && child->GetValue(value);
}

// The value of the attribute whose name is exactly that.
bool ExactAttribute(CPXMLNode& node, const char* name, unsigned char* value) {
    const CPString wanted(name);
    for (int32_t n = 1, count = node.GetNbOfAttributes(); n <= count; ++n) {
        Str255 attribute;
        if (node.GetNthAttribute(n, attribute, value) && CPEqualString(attribute, wanted, true)) return true;
    }
    return false;
}

bool InRange(int32_t index, size_t count) {
    return index >= 1 && size_t(index) <= count;
}

void Copy(const unsigned char* from, unsigned char* to) {
    CPStrCopy(CPSOAPOrEmpty(from), to);
}

} // namespace

// ---------------------------------------------------------------------------------
// Entries

CPSOAPAddressBookEntry::CPSOAPAddressBookEntry(CPSOAPAddressBook& book, CPXMLDocument* document, uint32_t kind)
    : CPAddressBookEntry(book), fBook(book), fDocument(document), fKind(kind) {
    if (fDocument) {
        GetKind();
        LoadLists();
    }
}

CPSOAPAddressBookEntry::~CPSOAPAddressBookEntry() = default;

CPXMLNode* CPSOAPAddressBookEntry::Root() {
    if (!fRoot) fRoot = RootOf(fDocument.get(), "entry");
    return fRoot.get();
}

void CPSOAPAddressBookEntry::LoadLists() {
    fPhones.clear();
    fMails.clear();
    CPXMLNode* root = Root();
    if (!root) return;
    Str255 text;
    for (int32_t n = 1, count = CPSOAPCountChildren(*root, "phone"); n <= count; ++n) {
        std::unique_ptr<CPXMLNode> phone = CPSOAPNthChild(*root, "phone", n);
        if (!phone) break;
        CPSOAPAddressBookPhone record;
        if (phone->GetAttribute(CPString("kind"), text)) record.type = CPSOAPCodeOf(kCPSOAPPhoneTypes, text, false);
        if (phone->GetAttribute(CPString("name"), text)) CPStrCopy(text, record.label);
        if (!phone->GetNodeValue(CPString("number"), record.number)) continue;
        fPhones.push_back(record);
    }
    for (int32_t n = 1, count = CPSOAPCountChildren(*root, "email"); n <= count; ++n) {
        std::unique_ptr<CPXMLNode> mail = CPSOAPNthChild(*root, "email", n);
        if (!mail) break;
        CPSOAPAddressBookEmail record;
        if (mail->GetAttribute(CPString("kind"), text)) record.type = CPSOAPCodeOf(kCPSOAPMailTypes, text, false);
        if (mail->GetAttribute(CPString("name"), text)) CPStrCopy(text, record.label);
        if (!mail->GetNodeValue(CPString("address"), record.address)) continue;
        fMails.push_back(record);
    }
}

int32_t CPSOAPAddressBookEntry::GetRef() {
    return IdOf(Root());
}

uint32_t CPSOAPAddressBookEntry::GetKind() {
    CPXMLNode* root = Root();
    Str255 kind;
    if (root && root->GetAttribute(CPString("kind"), kind)) fKind = CPSOAPCodeOf(kCPSOAPEntryKinds, kind, true);
    return fKind;
}

bool CPSOAPAddressBookEntry::GetProperty(uint32_t property, unsigned char* value) {
    if (const CPSOAPAddressBookChange* change = FindChange(fChanges, property)) {
        CPStrCopy(change->value, value);
        return true;
    }
    CPXMLNode* root = Root();
    return ChildText(root, kCPSOAPEntryProperties, property, value);
}

bool CPSOAPAddressBookEntry::SetProperty(uint32_t property, const unsigned char* value) {
    if (!HasWord(kCPSOAPRequestEntryProperties, property)) return false;
    SetChange(fChanges, property, value);
    return true;
}

bool CPSOAPAddressBookEntry::Flush() {
    return fDocument ? fBook.FlushEntry(GetRef(), *this) : fBook.FlushNewEntry(*this);
}

void CPSOAPAddressBookEntry::Flushed(CPXMLDocument* document) {
    fRoot.reset();
    fDocument.reset(document);
    fChanges.clear();
    GetKind();
}

int32_t CPSOAPAddressBookEntry::GetNbOfAddresses() {
    CPXMLNode* root = Root();
    return root ? CPSOAPCountChildren(*root, "address") : 0;
}

bool CPSOAPAddressBookEntry::GetNthAddress(int32_t index, CPAddressBookAddress*& address) {
    CPXMLNode* root = Root();
    if (!root) return false;
    std::unique_ptr<CPXMLNode> node = CPSOAPNthChild(*root, "address", index);
    CPXMLDocument* copy = nullptr;
    if (!node || !node->GetNodeDocument(copy)) return false;
    address = new CPSOAPAddressBookAddress(fBook, *this, copy, 0);
    return true;
}

bool CPSOAPAddressBookEntry::AddressWhere(const char* attribute, const unsigned char* value, bool exact,
                                          CPAddressBookAddress*& address) {
    CPXMLNode* root = Root();
    if (!root || !value) return false;
    for (int32_t n = 1, count = CPSOAPCountChildren(*root, "address"); n <= count; ++n) {
        std::unique_ptr<CPXMLNode> node = CPSOAPNthChild(*root, "address", n);
        Str255 found;
        if (!node || !ExactAttribute(*node, attribute, found) || !CPEqualString(found, value, exact)) continue;
        CPXMLDocument* copy = nullptr;
        if (!node->GetNodeDocument(copy)) return false;
        address = new CPSOAPAddressBookAddress(fBook, *this, copy, 0);
        return true;
    }
    return false;
}

bool CPSOAPAddressBookEntry::GetAddressByType(uint32_t type, CPAddressBookAddress*& address) {
    const char* word = CPSOAPWordOf(kCPSOAPAddressTypes, type);
    if (word[0] == 0) return false;
    return AddressWhere("type", CPString(word), false, address);
}

bool CPSOAPAddressBookEntry::GetAddressByName(const unsigned char* label, CPAddressBookAddress*& address) {
    return AddressWhere("name", label, false, address);
}

bool CPSOAPAddressBookEntry::AddAddress(uint32_t type, CPAddressBookAddress*& address) {
    address = new CPSOAPAddressBookAddress(fBook, *this, nullptr, type);
    return true;
}

bool CPSOAPAddressBookEntry::GetNthPhoneNumber(int32_t index, uint32_t& type, unsigned char* label,
                                               unsigned char* number) {
    if (!InRange(index, fPhones.size())) return false;
    const CPSOAPAddressBookPhone& phone = fPhones[size_t(index) - 1];
    type = phone.type;
    if (label) CPStrCopy(phone.label, label);
    if (number) CPStrCopy(phone.number, number);
    return true;
}

bool CPSOAPAddressBookEntry::SetNthPhoneNumber(int32_t index, uint32_t type, const unsigned char* label,
                                               const unsigned char* number) {
    if (!InRange(index, fPhones.size())) return false;
    CPSOAPAddressBookPhone& phone = fPhones[size_t(index) - 1];
    phone.type = type;
    Copy(label, phone.label);
    Copy(number, phone.number);
    return true;
}

bool CPSOAPAddressBookEntry::AddPhoneNumber(uint32_t type, const unsigned char* label,
                                            const unsigned char* number) {
    CPSOAPAddressBookPhone phone;
    phone.type = type;
    Copy(label, phone.label);
    Copy(number, phone.number);
    fPhones.push_back(phone);
    return true;
}

bool CPSOAPAddressBookEntry::RemovePhoneNumber(int32_t index) {
    if (!InRange(index, fPhones.size())) return false;
    fPhones.erase(fPhones.begin() + (index - 1));
    return true;
}

bool CPSOAPAddressBookEntry::GetNthMailAddress(int32_t index, uint32_t& type, unsigned char* label,
                                               unsigned char* address) {
    if (!InRange(index, fMails.size())) return false;
    const CPSOAPAddressBookEmail& mail = fMails[size_t(index) - 1];
    type = mail.type;
    if (label) CPStrCopy(mail.label, label);
    if (address) CPStrCopy(mail.address, address);
    return true;
}

bool CPSOAPAddressBookEntry::SetNthMailAddress(int32_t index, uint32_t type, const unsigned char* label,
                                               const unsigned char* address) {
    if (!InRange(index, fMails.size())) return false;
    CPSOAPAddressBookEmail& mail = fMails[size_t(index) - 1];
    mail.type = type;
    Copy(label, mail.label);
    Copy(address, mail.address);
    return true;
}

bool CPSOAPAddressBookEntry::AddMailAddress(uint32_t type, const unsigned char* label,
                                            const unsigned char* address) {
    CPSOAPAddressBookEmail mail;
    mail.type = type;
    Copy(label, mail.label);
    Copy(address, mail.address);
    fMails.push_back(mail);
    return true;
}

bool CPSOAPAddressBookEntry::RemoveMailAddress(int32_t index) {
    if (!InRange(index, fMails.size())) return false;
    fMails.erase(fMails.begin() + (index - 1));
    return true;
}

// ---------------------------------------------------------------------------------
// Postal addresses

CPSOAPAddressBookAddress::CPSOAPAddressBookAddress(CPSOAPAddressBook& book, CPSOAPAddressBookEntry& entry,
                                                   CPXMLDocument* document, uint32_t type)
    : CPAddressBookAddress(book, entry), fBook(book), fEntry(entry), fDocument(document), fType(type) {
    if (fDocument) GetType();
}

CPSOAPAddressBookAddress::~CPSOAPAddressBookAddress() = default;

std::unique_ptr<CPXMLNode> CPSOAPAddressBookAddress::Root() {
    return RootOf(fDocument.get(), "address");
}

uint32_t CPSOAPAddressBookAddress::GetType() {
    if (!fDocument) return fType;
    std::unique_ptr<CPXMLNode> root = Root();
    Str255 word;
    fType = root && root->GetAttribute(CPString("type"), word) ? CPSOAPCodeOf(kCPSOAPAddressTypes, word, true) : 0;
    return fType;
}

const char* CPSOAPAddressBookAddress::GetTypeWord() {
    return CPSOAPWordOf(kCPSOAPAddressTypes, GetType());
}

bool CPSOAPAddressBookAddress::GetName(unsigned char* label) {
    label[0] = 0;
    std::unique_ptr<CPXMLNode> root = Root();
    return root && root->GetAttribute(CPString("name"), label);
}

bool CPSOAPAddressBookAddress::GetProperty(uint32_t property, unsigned char* value) {
    if (property == kCPABAddressTypeProperty) return false;
    std::unique_ptr<CPXMLNode> root = Root();
    return ChildText(root.get(), kCPSOAPAddressProperties, property, value);
}

bool CPSOAPAddressBookAddress::SetProperty(uint32_t property, const unsigned char* value) {
    if (!HasWord(kCPSOAPAddressProperties, property)) return false;
    SetChange(fChanges, property, value);
    return true;
}

bool CPSOAPAddressBookAddress::Flush() {
    return fBook.FlushAddress(fEntry.GetRef(), fEntry, *this,
                              fDocument ? kCPSOAPAddressBookSet : kCPSOAPAddressBookAdd);
}

void CPSOAPAddressBookAddress::Flushed(CPXMLDocument* document) {
    fDocument.reset(document);
    fChanges.clear();
    GetType();
}

// ---------------------------------------------------------------------------------
// Events

CPSOAPAddressBookEvent::CPSOAPAddressBookEvent(CPSOAPAddressBook& book) : CPAddressBookEvent(book), fBook(book) {}

CPSOAPAddressBookEvent::~CPSOAPAddressBookEvent() = default;

std::unique_ptr<CPXMLNode> CPSOAPAddressBookEvent::Root() {
    return RootOf(fDocument.get(), "entry");
}

int32_t CPSOAPAddressBookEvent::GetRef() {
    return IdOf(Root().get());
}

bool CPSOAPAddressBookEvent::GetProperty(uint32_t property, unsigned char* value) {
    if (const CPSOAPAddressBookChange* change = FindChange(fChanges, property)) {
        CPStrCopy(change->value, value);
        return true;
    }
    std::unique_ptr<CPXMLNode> root = Root();
    return ChildText(root.get(), kCPSOAPEventProperties, property, value);
}

bool CPSOAPAddressBookEvent::SetProperty(uint32_t property, const unsigned char* value) {
    if (!HasWord(kCPSOAPEventProperties, property)) return false;
    SetChange(fChanges, property, value);
    return true;
}

bool CPSOAPAddressBookEvent::Flush() {
    return fBook.FlushEvent(GetRef(), *this, fDocument ? kCPSOAPAddressBookSet : kCPSOAPAddressBookAdd);
}

void CPSOAPAddressBookEvent::Flushed(CPXMLDocument* document) {
    fDocument.reset(document);
    fChanges.clear();
}

// ---------------------------------------------------------------------------------
// Selections

CPSOAPAddressBookSelection::CPSOAPAddressBookSelection(CPSOAPAddressBook& book, CPXMLDocument* document)
    : CPAddressBookSelection(book), fBook(book), fDocument(document), fRoot(RootOf(document, "entries")) {}

CPSOAPAddressBookSelection::~CPSOAPAddressBookSelection() = default;

int32_t CPSOAPAddressBookSelection::GetNbOfEntries() {
    return fRoot ? CPSOAPCountChildren(*fRoot, "entry") : 0;
}

bool CPSOAPAddressBookSelection::GetNthEntry(int32_t index, int32_t& ref, CPAddressBookEntry** entry) {
    if (!fRoot) return false;
    std::unique_ptr<CPXMLNode> node = CPSOAPNthChild(*fRoot, "entry", index);
    Str255 id;
    if (!node || !node->GetAttribute(CPString("id"), id)) return false;
    ref = CPSOAPNumber(id);
    if (entry) {
        CPXMLDocument* copy = nullptr;
        if (!node->GetNodeDocument(copy)) return false;
        *entry = new CPSOAPAddressBookEntry(fBook, copy, 0);
    }
    return true;
}
