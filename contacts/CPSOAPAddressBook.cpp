#include "contacts/CPSOAPAddressBook.h"

#include "contacts/CPSOAPAddressBookEntry.h"
#include "contacts/CPSOAPAddressBookProtocol.h"
#include "core/CPHandle.h"
#include "core/CPQuestions.h"
#include "core/CPXMLDocument.h"
#include "platform/Clock.h"
#include "platform/System.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string.h>

const char* const kCPSOAPAddressBookMethod = "soap_AB";
const char* const kCPSOAPAddressBookNamespace = "urn:kambrio:directory";

namespace {

// Messages about directories (string list 614).
enum : short { kDirectoryStrings = 614, kAnswerNotUnderstood = 5, kNotSecured = 6 };

using Request = CPSOAPAddressBookRequest;

void Scrub(std::string& s) {
    if (!s.empty()) explicit_bzero(s.data(), s.size());
    s.clear();
}

bool IsHttps(const std::string& url) {
    if (url.size() < 8) return false;
    std::string scheme = url.substr(0, 8);
    for (char& c : scheme)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "https://";
}

// The fault's text with the password masked, should the service quote it.
void MaskPassword(unsigned char* text, const unsigned char* password) {
    if (password[0] == 0) return;
    std::string secret(reinterpret_cast<const char*>(password + 1), password[0]);
    std::string shown(reinterpret_cast<const char*>(text + 1), text[0]);
    for (size_t at = shown.find(secret); at != std::string::npos; at = shown.find(secret, at + 3))
        shown.replace(at, secret.size(), "***");
    Scrub(secret);
    const size_t n = std::min<size_t>(shown.size(), 255);
    text[0] = static_cast<unsigned char>(n);
    std::memcpy(text + 1, shown.data(), n);
}

uint32_t Ticks() {
    return PlatformTickCount();
}

// The kind element of a get n-th request.
const char* NthKindWord(uint32_t kind) {
    if (kind == kCPABAll) return "all";
    if (kind == kCPABPerson) return "person";
    if (kind == kCPABCompany) return "company";
    return nullptr;
}

} // namespace

CPSOAPAddressBook::CPSOAPAddressBook(const unsigned char* endpoint, const unsigned char* description,
                                     const unsigned char* serviceName, const unsigned char* user,
                                     const unsigned char* password)
    : CPSOAPServer(endpoint, description, serviceName) {
    CPStrCopy(CPSOAPOrEmpty(user), fUser);
    CPStrCopy(CPSOAPOrEmpty(password), fPassword);
}

CPSOAPAddressBook::~CPSOAPAddressBook() {
    explicit_bzero(fPassword, sizeof fPassword);
}

bool CPSOAPAddressBook::Open(const unsigned char* user, const unsigned char* password) {
    if (user) CPStrCopy(user, fUser);
    if (password) {
        explicit_bzero(fPassword, sizeof fPassword);
        CPStrCopy(password, fPassword);
    }
    return true;
}

std::unique_ptr<Request> CPSOAPAddressBook::MakeRequest(const char* verb, const char* result, bool identified) {
    return std::make_unique<Request>(verb, result, identified ? fUser : nullptr, fPassword);
}

bool CPSOAPAddressBook::Send(Request& request, bool identified, Reply& reply, bool alertNotXML) {
    reply = Reply();
    const std::string endpoint = EndpointURL();
    if (identified && !IsHttps(endpoint)) {
        // The user name and password would cross the network in the clear.
        if (!fRefusalShown) {
            fRefusalShown = true;
            CPString text(kDirectoryStrings, kNotSecured);
            CPStrInsertVar(text, 1, CPString(CPURLHost(endpoint).c_str()));
            CPAlertDialog(text);
        }
        return false;
    }
    std::string query = request.Write();
    const CPString methodName(kCPSOAPAddressBookMethod), methodNamespace(kCPSOAPAddressBookNamespace);
    CPSOAPMethod method(methodName, methodNamespace);
    Handle text = CPNewHandle(query.data(), query.size());
    Scrub(query);
    const bool set = text && method.SetValue(CPString("query"), text);
    if (text) explicit_bzero(*text, CPGetHandleSize(text));
    CPDisposeHandle(text);
    if (!set) return false;
    CPSOAPAnswer answer;
    if (!Call(method, answer)) {
        PlatformLog("directory " + CPURLHost(endpoint) + ": " + GetLastError());
        return false;
    }
    method.ClearValues();
    if (answer.HasFault()) {
        short code = 0;
        answer.GetError(code);
        Str255 message;
        if (answer.GetErrorString(message)) {
            MaskPassword(message, fPassword);
            CPErrorDialog(code, message);
        }
        return false;
    }
    Handle value = nullptr;
    if (!answer.GetValue(CPString("answer"), &value)) return false;
    const std::string bytes(*value, CPGetHandleSize(value));
    CPDisposeHandle(value);
    reply.document = CPSOAPReadAnswer(bytes, &reply.root);
    if (!reply.document) {
        if (alertNotXML) CPAlertDialog(kDirectoryStrings, kAnswerNotUnderstood);
        return false;
    }
    return reply.root != nullptr;
}

bool CPSOAPAddressBook::ChildDocument(Reply& reply, const char* name, CPXMLDocument*& document) {
    document = nullptr;
    std::unique_ptr<CPXMLNode> child = CPSOAPChild(*reply.root, name);
    return child && child->GetNodeDocument(document);
}

bool CPSOAPAddressBook::IsAvailable() {
    const uint32_t sent = fPingSource ? fPingSource() : Ticks();
    auto request = MakeRequest("ping", nullptr, false);
    Str255 number;
    CPSOAPNumberText(int32_t(sent), number);
    Request::AddValue(request->Verb(), "test", number);
    Reply reply;
    if (!Send(*request, false, reply)) return false;
    std::unique_ptr<CPXMLNode> ping = CPSOAPChild(*reply.root, "ping");
    Str255 text;
    return ping && ping->GetValue(text) && CPSOAPNumber(text) == int32_t(sent);
}

void CPSOAPAddressBook::AddQueries(Request& request, uint32_t kind, bool personOrCompany, int32_t limit,
                                   uint32_t property, uint32_t op, const unsigned char* value) {
    const bool all = kind == kCPABAll || (personOrCompany && kind == kCPABPersonOrCompanyQuery);
    const char* kinds[2] = {(all || kind == kCPABPerson) ? "person" : nullptr,
                            (all || kind == kCPABCompany) ? "company" : nullptr};
    for (const char* word : kinds) {
        if (!word) continue;
        CPXMLWriterNode& query = Request::AddNode(request.Verb(), "query");
        Request::AddAttribute(query, "kind", word);
        if (limit != 0) {
            Str255 text;
            CPSOAPNumberText(limit, text);
            Request::AddAttribute(query, "limit", text);
        }
        if (value) {
            CPXMLWriterNode& condition = Request::AddNode(query, "condition");
            Request::AddValue(condition, "property", CPSOAPWordOf(kCPSOAPRequestEntryProperties, property));
            Request::AddValue(condition, "value", value);
            const char* comparison = CPSOAPWordOf(kCPSOAPOperators, op);
            if (comparison[0]) Request::AddValue(condition, "comparison", comparison);
        }
    }
}

int32_t CPSOAPAddressBook::GetNbOfEntries(uint32_t kind) {
    auto request = MakeRequest("search", "count", true);
    AddQueries(*request, kind, false, 0, 0, 0, nullptr);
    Reply reply;
    if (!Send(*request, true, reply)) return 0;
    std::unique_ptr<CPXMLNode> count = CPSOAPChild(*reply.root, "count");
    if (!count) return 0;
    int64_t total = 0;
    const std::pair<uint32_t, const char*> parts[] = {{kCPABPerson, "person"}, {kCPABCompany, "company"}};
    for (auto [part, word] : parts) {
        if (kind != kCPABAll && kind != part) continue;
        std::unique_ptr<CPXMLNode> number = CPSOAPChild(*count, word);
        Str255 text;
        if (number && number->GetValue(text)) total += CPSOAPNumber(text);
    }
    return int32_t(std::clamp<int64_t>(total, 0, INT32_MAX));
}

bool CPSOAPAddressBook::GetNthEntry(uint32_t kind, int32_t index, int32_t& ref, CPAddressBookEntry** entry) {
    auto request = MakeRequest("get", "entry", true);
    if (const char* word = NthKindWord(kind)) Request::AddValue(request->Verb(), "kind", word);
    Str255 number;
    CPSOAPNumberText(index, number);
    Request::AddValue(request->Verb(), "index", number);
    Reply reply;
    if (!Send(*request, true, reply)) return false;
    std::unique_ptr<CPXMLNode> found = CPSOAPChild(*reply.root, "entry");
    Str255 id;
    if (!found || !found->GetAttribute(CPString("id"), id)) return false;
    ref = CPSOAPNumber(id);
    if (entry) {
        CPXMLDocument* copy = nullptr;
        if (!found->GetNodeDocument(copy)) return false;
        *entry = new CPSOAPAddressBookEntry(*this, copy, 0);
    }
    return true;
}

bool CPSOAPAddressBook::GetEntry(int32_t ref, CPAddressBookEntry*& entry) {
    auto request = MakeRequest("get", "entry", true);
    Str255 number;
    CPSOAPNumberText(ref, number);
    Request::AddValue(request->Verb(), "id", number);
    Reply reply;
    CPXMLDocument* copy = nullptr;
    if (!Send(*request, true, reply) || !ChildDocument(reply, "entry", copy)) return false;
    entry = new CPSOAPAddressBookEntry(*this, copy, 0);
    return true;
}

bool CPSOAPAddressBook::AddEntry(uint32_t kind, CPAddressBookEntry*& entry) {
    entry = new CPSOAPAddressBookEntry(*this, nullptr, kind);
    return true;
}

bool CPSOAPAddressBook::RemoveEntry(int32_t ref) {
    auto request = MakeRequest("remove", nullptr, true);
    Str255 number;
    CPSOAPNumberText(ref, number);
    Request::AddValue(request->Verb(), "id", number);
    Reply reply;
    return Send(*request, true, reply);
}

bool CPSOAPAddressBook::SelectionOf(Reply& reply, CPAddressBookSelection*& selection) {
    CPXMLDocument* copy = nullptr;
    if (!ChildDocument(reply, "entries", copy)) return false;
    selection = new CPSOAPAddressBookSelection(*this, copy);
    return true;
}

bool CPSOAPAddressBook::GetAllEntries(uint32_t kind, CPAddressBookSelection*& selection, int32_t limit) {
    auto request = MakeRequest("search", "entries", true);
    AddQueries(*request, kind, false, limit, 0, 0, nullptr);
    Reply reply;
    return Send(*request, true, reply) && SelectionOf(reply, selection);
}

bool CPSOAPAddressBook::FindEntries(uint32_t kind, uint32_t property, uint32_t op, const unsigned char* value,
                                    CPAddressBookSelection*& selection, int32_t limit) {
    auto request = MakeRequest("search", "entries", true);
    AddQueries(*request, kind, true, limit, property, op, CPSOAPOrEmpty(value));
    Reply reply;
    return Send(*request, true, reply, true) && SelectionOf(reply, selection);
}

bool CPSOAPAddressBook::AddEvent(CPAddressBookEvent*& event) {
    event = new CPSOAPAddressBookEvent(*this);
    return true;
}

bool CPSOAPAddressBook::SendLink(const char* action, int32_t first, int32_t second, Reply& reply) {
    auto request = MakeRequest("link", nullptr, true);
    Request::AddAttribute(request->Verb(), "action", action);
    Str255 a, b;
    CPSOAPNumberText(first, a);
    CPSOAPNumberText(second, b);
    Request::AddValue(request->Verb(), "id1", a);
    Request::AddValue(request->Verb(), "id2", b);
    return Send(*request, true, reply);
}

bool CPSOAPAddressBook::LinkEntries(int32_t company, int32_t person) {
    Reply reply;
    return SendLink("set", company, person, reply);
}

bool CPSOAPAddressBook::EntriesLinked(int32_t first, int32_t second) {
    Reply reply;
    if (!SendLink("test", first, second, reply)) return false;
    std::unique_ptr<CPXMLNode> link = CPSOAPChild(*reply.root, "link");
    Str255 text;
    return link && link->GetValue(text) && CPEqualString(text, CPString("yes"), true);
}

bool CPSOAPAddressBook::GetLinkedEntries(int32_t ref, CPAddressBookSelection*& selection) {
    auto request = MakeRequest("link", "entries", true);
    Request::AddAttribute(request->Verb(), "action", "get");
    Str255 number;
    CPSOAPNumberText(ref, number);
    Request::AddValue(request->Verb(), "id", number);
    Reply reply;
    return Send(*request, true, reply) && SelectionOf(reply, selection);
}

// ---------------------------------------------------------------------------------
// Flushes

void CPSOAPAddressBook::AddEntryContent(CPXMLWriterNode& verb, CPSOAPAddressBookEntry& entry, bool leaveOutEmpty) {
    for (const CPSOAPAddressBookChange& change : entry.Changes()) {
        CPXMLWriterNode& property = Request::AddNode(verb, "property");
        Request::AddValue(property, "name", CPSOAPWordOf(kCPSOAPRequestEntryProperties, change.property));
        Request::AddValue(property, "value", change.value);
    }
    for (const CPSOAPAddressBookPhone& phone : entry.Phones()) {
        if (leaveOutEmpty && phone.number[0] == 0) continue;
        CPXMLWriterNode& node = Request::AddNode(verb, "phone");
        Request::AddValue(node, "type", CPSOAPWordOf(kCPSOAPPhoneTypes, phone.type));
        Request::AddValue(node, "name", phone.label);
        Request::AddValue(node, "value", phone.number);
    }
    for (const CPSOAPAddressBookEmail& mail : entry.Mails()) {
        if (leaveOutEmpty && mail.address[0] == 0) continue;
        CPXMLWriterNode& node = Request::AddNode(verb, "email");
        Request::AddValue(node, "type", CPSOAPWordOf(kCPSOAPMailTypes, mail.type));
        Request::AddValue(node, "name", mail.label);
        Request::AddValue(node, "value", mail.address);
    }
}

bool CPSOAPAddressBook::TakeEntry(Reply& reply, CPSOAPAddressBookEntry& entry) {
    CPXMLDocument* copy = nullptr;
    if (!ChildDocument(reply, "entry", copy)) return false;
    entry.Flushed(copy);
    return true;
}

bool CPSOAPAddressBook::FlushNewEntry(CPSOAPAddressBookEntry& entry) {
    auto request = MakeRequest("add", "entry", true);
    Request::AddValue(request->Verb(), "kind", CPSOAPWordOf(kCPSOAPEntryKinds, entry.GetKind()));
    AddEntryContent(request->Verb(), entry, true);
    Reply reply;
    return Send(*request, true, reply) && TakeEntry(reply, entry);
}

bool CPSOAPAddressBook::FlushEntry(int32_t ref, CPSOAPAddressBookEntry& entry) {
    auto request = MakeRequest("set", nullptr, true);
    Str255 number;
    CPSOAPNumberText(ref, number);
    Request::AddValue(request->Verb(), "id", number);
    AddEntryContent(request->Verb(), entry, false);
    Reply reply;
    return Send(*request, true, reply) && TakeEntry(reply, entry);
}

bool CPSOAPAddressBook::FlushAddress(int32_t entryRef, CPSOAPAddressBookEntry& entry,
                                     CPSOAPAddressBookAddress& address, CPSOAPAddressBookAction action) {
    auto request = MakeRequest("set", nullptr, true);
    Str255 number;
    CPSOAPNumberText(entryRef, number);
    Request::AddValue(request->Verb(), "id", number);
    CPXMLWriterNode& node = Request::AddNode(request->Verb(), "address");
    Request::AddAttribute(node, "action", action == kCPSOAPAddressBookAdd ? "add" : "set");
    Str255 label;
    address.GetName(label);
    Request::AddAttribute(node, "name", label);
    const char* typeWord = address.GetTypeWord();
    Request::AddAttribute(node, "type", typeWord);
    for (const CPSOAPAddressBookChange& change : address.Changes()) {
        CPXMLWriterNode& property = Request::AddNode(node, "property");
        Request::AddValue(property, "name", CPSOAPWordOf(kCPSOAPAddressProperties, change.property));
        Request::AddValue(property, "value", change.value);
    }
    Reply reply;
    if (!Send(*request, true, reply) || !TakeEntry(reply, entry)) return false;
    // The address is the entry's first one of the same label and type.
    CPXMLNode* root = entry.Root();
    if (!root) return false;
    const CPString type(typeWord);
    for (int32_t n = 1, count = CPSOAPCountChildren(*root, "address"); n <= count; ++n) {
        std::unique_ptr<CPXMLNode> found = CPSOAPNthChild(*root, "address", n);
        Str255 foundName, foundType;
        if (!found || !found->GetAttribute(CPString("name"), foundName) ||
            !found->GetAttribute(CPString("type"), foundType) || !CPEqualString(foundName, label, true) ||
            !CPEqualString(foundType, type, true))
            continue;
        CPXMLDocument* copy = nullptr;
        if (!found->GetNodeDocument(copy)) return false;
        address.Flushed(copy);
        return true;
    }
    return false;
}

bool CPSOAPAddressBook::FlushEvent(int32_t, CPSOAPAddressBookEvent& event, CPSOAPAddressBookAction) {
    auto request = MakeRequest("add", nullptr, true);
    Request::AddValue(request->Verb(), "kind", "event");
    for (const CPSOAPAddressBookChange& change : event.Changes()) {
        CPXMLWriterNode& property = Request::AddNode(request->Verb(), "property");
        Request::AddValue(property, "name", CPSOAPWordOf(kCPSOAPEventProperties, change.property));
        Request::AddValue(property, "value", change.value);
    }
    Reply reply;
    CPXMLDocument* copy = nullptr;
    if (!Send(*request, true, reply) || !ChildDocument(reply, "entry", copy)) return false;
    event.Flushed(copy);
    return true;
}
