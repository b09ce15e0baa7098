#include "contacts/CPSOAPAddressBookProtocol.h"

#include "core/CPAddressBook.h"
#include "core/CPHandle.h"
#include "core/CPStream.h"

#include <cstdio>
#include <cstring>
#include <string.h>

#define CP_TABLE(name, ...)                                                                                   \
    static const CPSOAPWord name##Words[] = {__VA_ARGS__};                                                     \
    const CPSOAPWordTable name = {name##Words, sizeof(name##Words) / sizeof(name##Words[0])};

CP_TABLE(kCPSOAPEntryKinds, {kCPABPerson, "person"}, {kCPABCompany, "company"})
CP_TABLE(kCPSOAPEntryProperties, {kCPABLastNameProperty, "name"}, {kCPABFirstNameProperty, "firstname"},
         {kCPABCompanyProperty, "company"}, {kCPABCompanyIDProperty, "company_id"}, {kCPABGenreProperty, "kind"},
         {kCPABWebProperty, "web"}, {kCPABVATNumberProperty, "nii"}, {kCPABSirenProperty, "siren"},
         {kCPABSiretProperty, "siret"}, {kCPABEstablishmentProperty, "etablissement"},
         {kCPABTradeRegisterProperty, "rcs"})
CP_TABLE(kCPSOAPRequestEntryProperties, {kCPABLastNameProperty, "name"}, {kCPABFirstNameProperty, "firstname"},
         {kCPABCompanyProperty, "company"}, {kCPABCompanyIDProperty, "company_id"}, {kCPABGenreProperty, "kind"},
         {kCPABWebProperty, "web"}, {kCPABVATNumberProperty, "nii"}, {kCPABSirenProperty, "siren"},
         {kCPABSiretProperty, "siret"}, {kCPABEstablishmentProperty, "etablissement"},
         {kCPABTradeRegisterProperty, "rcs"}, {kCPABCityProperty, "city"}, {kCPABZipProperty, "zipcode"})
CP_TABLE(kCPSOAPPhoneTypes, {kCPABHome, "home"}, {kCPABWork, "work"}, {kCPABOffice, "office"},
         {kCPABMobile, "mobile"}, {kCPABOtherPhone, "other"}, {kCPABHomeFax, "homeFax"},
         {kCPABWorkFax, "workFax"}, {kCPABOtherFax, "otherFax"})
CP_TABLE(kCPSOAPMailTypes, {kCPABHome, "home"}, {kCPABWork, "work"}, {kCPABOtherMail, "office"})
CP_TABLE(kCPSOAPAddressTypes, {kCPABHome, "home"}, {kCPABWork, "work"}, {kCPABOffice, "office"})
CP_TABLE(kCPSOAPAddressProperties, {kCPABStreetProperty, "street1"}, {kCPABStreet2Property, "street2"},
         {kCPABStreet3Property, "street3"}, {kCPABCityProperty, "city"}, {kCPABStateProperty, "state"},
         {kCPABZipProperty, "zipcode"}, {kCPABCountryProperty, "country"}, {kCPABAddressTypeProperty, "type"})
CP_TABLE(kCPSOAPEventProperties, {kCPABEventDateProperty, "date"}, {kCPABEventTypeProperty, "type"},
         {kCPABEventNoteProperty, "comment"}, {kCPABEventAmountProperty, "amount"},
         {kCPABEventPersonProperty, "person"}, {kCPABEventCompanyProperty, "company"})
CP_TABLE(kCPSOAPOperators, {kCPABEqual, "equal"}, {kCPABBeginsWith, "beginswith"}, {kCPABContains, "contains"},
         {kCPABEndsWith, "endswith"})

#undef CP_TABLE

namespace {

CPString Name(const char* name) {
    return CPString(name);
}

// A value whose copy of the text is overwritten when it goes (the password's).
class SecretValue : public CPXMLWriterValue {
public:
    SecretValue(CPXMLWriterNode* parent, const unsigned char* name, const unsigned char* text)
        : CPXMLWriterValue(parent, name, text, true, true) {}
    ~SecretValue() override { explicit_bzero(mText, sizeof mText); }
};

} // namespace

const char* CPSOAPWordOf(const CPSOAPWordTable& table, uint32_t code) {
    for (size_t i = 0; i < table.count; ++i)
        if (table.words[i].code == code) return table.words[i].word;
    return "";
}

uint32_t CPSOAPCodeOf(const CPSOAPWordTable& table, const unsigned char* word, bool exact) {
    if (!word) return 0;
    for (size_t i = 0; i < table.count; ++i) {
        CPString candidate(table.words[i].word);
        if (exact ? (word[0] == candidate.GetLength() &&
                     std::memcmp(word + 1, candidate.Chars(), word[0]) == 0)
                  : CPEqualString(word, candidate, false))
            return table.words[i].code;
    }
    return 0;
}

// ---------------------------------------------------------------------------------

CPSOAPAddressBookQuery::CPSOAPAddressBookQuery(CPStream& stream, const char* verb)
    : CPXMLWriterDocument(stream, Name("AB_Query")) {
    new CPXMLWriterAttribute(this, Name("version"), Name("1.0"), true, true);
    new CPXMLWriterAttribute(this, Name("type"), Name(verb), true, true);
    new CPXMLWriterAttribute(this, Name("environment"), Name("mac"), true, true);
}

void CPSOAPAddressBookQuery::SetResult(const char* result) {
    new CPXMLWriterAttribute(this, Name("result"), Name(result), true, true);
}

CPSOAPAddressBookLogin::CPSOAPAddressBookLogin(CPSOAPAddressBookQuery& query, const unsigned char* user,
                                               const unsigned char* password)
    : CPXMLWriterNode(&query, Name("identification"), true, false) {
    new CPXMLWriterValue(this, Name("user"), CPSOAPOrEmpty(user), true, true);
    new SecretValue(this, Name("password"), CPSOAPOrEmpty(password));
}

// ---------------------------------------------------------------------------------

CPSOAPAddressBookRequest::CPSOAPAddressBookRequest(const char* verb, const char* result, const unsigned char* user,
                                                   const unsigned char* password)
    : fStream(std::make_unique<CPHandleStream>()),
      fQuery(std::make_unique<CPSOAPAddressBookQuery>(*fStream, verb)) {
    if (result) fQuery->SetResult(result);
    if (user) fLogin = std::make_unique<CPSOAPAddressBookLogin>(*fQuery, user, password);
    fVerb = std::make_unique<CPXMLWriterNode>(fQuery.get(), Name(verb), true, false);
}

CPSOAPAddressBookRequest::~CPSOAPAddressBookRequest() {
    // The stream's copy of the document holds the password.
    if (Handle h = *fStream) explicit_bzero(*h, CPGetHandleSize(h));
    fVerb.reset();
    fLogin.reset();
    fQuery.reset();
}

CPXMLWriterNode& CPSOAPAddressBookRequest::AddNode(CPXMLWriterNode& parent, const char* name) {
    return *new CPXMLWriterNode(&parent, Name(name), true, true);
}

void CPSOAPAddressBookRequest::AddValue(CPXMLWriterNode& parent, const char* name, const unsigned char* text) {
    new CPXMLWriterValue(&parent, Name(name), text, true, true);
}

void CPSOAPAddressBookRequest::AddValue(CPXMLWriterNode& parent, const char* name, const char* text) {
    new CPXMLWriterValue(&parent, Name(name), Name(text), true, true);
}

void CPSOAPAddressBookRequest::AddValue(CPXMLWriterNode& parent, const char* name, int32_t number) {
    new CPXMLWriterValue(&parent, Name(name), number, true, true);
}

void CPSOAPAddressBookRequest::AddAttribute(CPXMLWriterNode& parent, const char* name, const char* value) {
    new CPXMLWriterAttribute(&parent, Name(name), Name(value), true, true);
}

void CPSOAPAddressBookRequest::AddAttribute(CPXMLWriterNode& parent, const char* name,
                                            const unsigned char* value) {
    new CPXMLWriterAttribute(&parent, Name(name), value, true, true);
}

std::string CPSOAPAddressBookRequest::Write() {
    fQuery->WriteXML();
    Handle h = *fStream;
    return h ? std::string(*h, CPGetHandleSize(h)) : std::string();
}

// ---------------------------------------------------------------------------------

std::unique_ptr<CPXMLDocument> CPSOAPReadAnswer(const std::string& text, std::unique_ptr<CPXMLNode>* root) {
    if (root) root->reset();
    Handle h = CPNewHandle(text.data(), text.size());
    if (!h) return nullptr;
    auto document = std::make_unique<CPXMLDocument>(h);
    CPDisposeHandle(h);
    if (!document->IsValid()) return nullptr;
    if (root) {
        CPXMLNode* first = nullptr;
        if (document->GetNthNode(kCPXMLElementKind, 1, first)) {
            std::unique_ptr<CPXMLNode> element(first);
            Str255 name;
            element->GetName(name);
            if (CPEqualString(name, Name("AB_Answer"), false)) *root = std::move(element);
        }
    }
    return document;
}

std::unique_ptr<CPXMLNode> CPSOAPChild(CPXMLTree& tree, const char* name) {
    return CPSOAPNthChild(tree, name, 1);
}

std::unique_ptr<CPXMLNode> CPSOAPNthChild(CPXMLTree& tree, const char* name, int32_t n) {
    CPXMLNode* node = nullptr;
    if (!tree.GetNthNode(kCPXMLElementKind, Name(name), n, node)) return nullptr;
    return std::unique_ptr<CPXMLNode>(node);
}

int32_t CPSOAPCountChildren(CPXMLTree& tree, const char* name) {
    return tree.CountNodes(kCPXMLElementKind, Name(name));
}

int32_t CPSOAPNumber(const unsigned char* text) {
    return CPXMLDecimalPrefix(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]));
}

void CPSOAPNumberText(int32_t number, unsigned char* text) {
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d", int(number));
    text[0] = static_cast<unsigned char>(n);
    std::memcpy(text + 1, digits, size_t(n));
}
