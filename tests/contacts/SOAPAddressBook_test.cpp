// The SOAP client and the SOAP directory's book: the client against a local HTTP
// server, each request of the protocol compared with its expected document after
// parsing, each form of answer with the interface's results, and the book against a
// local directory service (tests/support/soap_directory_server.py) over TLS.
#include "contacts/CPSOAPAddressBook.h"
#include "contacts/CPSOAPAddressBookEntry.h"
#include "contacts/CPSOAPAddressBookProtocol.h"
#include "contacts/CPSOAPClient.h"
#include "core/CPCrypt.h"
#include "core/CPHandle.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "records/UserCompte.h"
#include "records/VUVProAddressBookEvents.h"
#include "script/CPWebAccess.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestCertificate.h"
#include "tests/support/XMLDocuments.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct P {
    explicit P(const std::string& s) {
        text[0] = static_cast<unsigned char>(s.size());
        std::copy(s.begin(), s.end(), text + 1);
    }
    operator const unsigned char*() const { return text; }
    operator unsigned char*() { return text; }
    Str255 text = {};
};

std::string Text(const unsigned char* s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

std::string MacRoman(const std::string& utf8) {
    return CPMacRomanFromUTF8(utf8);
}

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        default: out += c;
        }
    }
    return out;
}

// A reply envelope whose "answer" value carries the document's bytes, each one as a Mac
// Roman character, as the service sends it.
std::string AnswerEnvelope(const std::string& answerUTF8) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>"
           "<n:soap_ABResponse xmlns:n=\"urn:kambrio:directory\"><answer>" +
           Escape(PlatformMacRomanToUTF8(answerUTF8)) + "</answer></n:soap_ABResponse></S:Body></S:Envelope>";
}

std::string FaultEnvelope(const std::string& code, const char* string) {
    std::string xml = "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><S:Fault>"
                      "<faultcode>" + code + "</faultcode>";
    if (string) xml += "<faultstring>" + Escape(string) + "</faultstring>";
    return xml + "</S:Fault></S:Body></S:Envelope>";
}

// A parsed tree as one line: names, attributes in order, trimmed texts, children.
std::string Shape(xmlNodePtr node) {
    std::string out;
    for (; node; node = node->next) {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            std::string text = reinterpret_cast<const char*>(node->content);
            const size_t a = text.find_first_not_of(" \t\r\n"), b = text.find_last_not_of(" \t\r\n");
            if (a != std::string::npos) out += "'" + text.substr(a, b - a + 1) + "'";
        } else if (node->type == XML_ELEMENT_NODE) {
            out += reinterpret_cast<const char*>(node->name);
            out += "[";
            for (xmlAttrPtr a = node->properties; a; a = a->next) {
                xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
                out += std::string(reinterpret_cast<const char*>(a->name)) + "=" + reinterpret_cast<char*>(v) + ";";
                xmlFree(v);
            }
            out += "](" + Shape(node->children) + ")";
        }
    }
    return out;
}

std::string ShapeOf(const std::string& xml) {
    xmlDocPtr doc = xmlReadMemory(xml.data(), int(xml.size()), nullptr, nullptr, XML_PARSE_NOBLANKS | XML_PARSE_NONET);
    if (!doc) return "not XML";
    std::string shape = Shape(xmlDocGetRootElement(doc));
    xmlFreeDoc(doc);
    return shape;
}

xmlNodePtr FindElement(xmlNodePtr node, const char* name) {
    for (; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(node->name)) == name)
            return node;
        if (xmlNodePtr found = FindElement(node->children, name)) return found;
    }
    return nullptr;
}

// The parameters of a posted envelope, in order, each as its text's characters in
// Mac Roman (the bytes the caller handed over), with the method's namespace.
struct Posted {
    std::string methodNamespace;
    std::vector<std::pair<std::string, std::string>> parameters;
};

Posted ReadPosted(const std::string& body) {
    Posted posted;
    xmlDocPtr doc = xmlReadMemory(body.data(), int(body.size()), nullptr, nullptr, XML_PARSE_NOBLANKS);
    if (!doc) return posted;
    xmlNodePtr root = xmlDocGetRootElement(doc);
    xmlNodePtr bodyNode = FindElement(root, "Body");
    xmlNodePtr method = bodyNode ? bodyNode->children : nullptr;
    if (method && method->ns) posted.methodNamespace = reinterpret_cast<const char*>(method->ns->href);
    for (xmlNodePtr p = method ? method->children : nullptr; p; p = p->next) {
        xmlChar* v = xmlNodeGetContent(p);
        posted.parameters.emplace_back(reinterpret_cast<const char*>(p->name), MacRoman(reinterpret_cast<char*>(v)));
        xmlFree(v);
    }
    xmlFreeDoc(doc);
    return posted;
}

std::string HeaderValue(const std::string& headers, const std::string& name) {
    std::istringstream lines(headers);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > name.size() && line.compare(0, name.size() + 1, name + ":") == 0) {
            std::string v = line.substr(name.size() + 1);
            v.erase(0, v.find_first_not_of(' '));
            return v;
        }
    }
    return "(none)";
}

// Everything the user was shown, alerts and warnings alike.
std::vector<std::string> Shown(const PlatformScriptedInteraction& ui) {
    std::vector<std::string> shown;
    for (const auto& r : ui.requests)
        if (r.kind == PlatformRequestKind::Alert || r.kind == PlatformRequestKind::Warning)
            shown.push_back(PlatformMacRomanToUTF8(r.message.text));
    return shown;
}

} // namespace

// ---------------------------------------------------------------------------------
// The client

TEST(SOAPClient, PostsItsParametersInOrderAndReadsValuesAndFaults) {
    std::string reply;
    int status = 200;
    LocalHttpServer server([&](const LocalHttpServer::Request&) {
        LocalHttpServer::Answer a;
        a.status = status;
        a.body = reply;
        return a;
    }, {});
    CPSOAPServer soap(P(server.Base() + "/4DSOAP/"), P("http://x/4DWSDL/"), P("RO_VovUdarivor"));
    EXPECT_EQ(Text(soap.GetPortName()), "RO_VovUdarivorPort");
    CPSOAPServer named(P("http://x/"), P(""), P("S"), P("Autre"));
    EXPECT_EQ(Text(named.GetPortName()), "Autre");

    CPSOAPMethod method(P("soap_AB"), P("urn:test"));
    // UTF-8 bytes are handed over as they are: each is one Mac Roman character.
    HandleHolder utf8(CPNewHandle("\xC3\xA9<&>", 5));
    ASSERT_TRUE(method.SetValue(P("zeta"), utf8.h));
    ASSERT_TRUE(method.SetValue(P("alpha"), P("un")));
    ASSERT_TRUE(method.SetValue(P("mid"), P("deux")));
    EXPECT_FALSE(method.SetValue(P(""), P("x")));

    // Two markers among the characters, and one that Mac Roman lacks.
    reply = "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><r>"
            "<answer>a&lt;&lt;Unknown Escape&gt;&gt;b&lt;&lt;Unknown Escape&gt;&gt;c\xE2\x86\x92</answer>"
            "<bytes xmlns:x=\"http://www.w3.org/2001/XMLSchema-instance\" x:type=\"xsd:base64Binary\">AAEC</bytes>"
            "</r></e:Body></e:Envelope>";
    CPSOAPAnswer answer;
    ASSERT_TRUE(soap.Call(method, answer));
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/4DSOAP/");
    EXPECT_EQ(HeaderValue(requests[0].headers, "SOAPAction"), "");
    Posted posted = ReadPosted(requests[0].body);
    EXPECT_EQ(posted.methodNamespace, "urn:test");
    ASSERT_EQ(posted.parameters.size(), 3u);
    EXPECT_EQ(posted.parameters[0], std::make_pair(std::string("zeta"), std::string("\xC3\xA9<&>")));
    EXPECT_EQ(posted.parameters[1].first, "alpha");
    EXPECT_EQ(posted.parameters[2].first, "mid");

    Handle value = nullptr;
    ASSERT_TRUE(answer.GetValue(P("answer"), &value));
    HandleHolder held(value);
    EXPECT_EQ(std::string(*value, CPGetHandleSize(value)), "abc?");
    // A handle given is resized.
    Handle bytes = CPNewHandle(10);
    HandleHolder heldBytes(bytes);
    ASSERT_TRUE(answer.GetValue(P("bytes"), &bytes));
    EXPECT_EQ(std::string(*bytes, CPGetHandleSize(bytes)), std::string("\0\1\2", 3));
    EXPECT_FALSE(answer.GetValue(P("missing"), &bytes));
    short code = 0;
    EXPECT_FALSE(answer.GetError(code));

    struct Case {
        int status;
        std::string body;
        bool answered;
        bool hasCode;
        short code;
        const char* string; // null: none
    };
    const Case cases[] = {
        {500, FaultEnvelope("-17", "Base verrouill\xC3\xA9" "e"), true, true, -17, "Base verrouill\x8E" "e"},
        {500, FaultEnvelope("e:70000", nullptr), true, true, short(70000 - 65536), nullptr},
        {500, FaultEnvelope("e:Server", "Panne"), true, false, 0, "Panne"},
        {404, "<html/>", false, false, 0, nullptr},
        {500, "pas du XML", true, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        status = c.status;
        reply = c.body;
        CPSOAPAnswer a;
        EXPECT_EQ(soap.Call(method, a), c.answered);
        short got = 0;
        EXPECT_EQ(a.GetError(got), c.hasCode);
        if (c.hasCode) EXPECT_EQ(got, c.code);
        Str255 text;
        EXPECT_EQ(a.GetErrorString(text), c.string != nullptr);
        if (c.string) EXPECT_EQ(Text(text), c.string);
        Handle none = nullptr;
        EXPECT_FALSE(a.GetValue(P("answer"), &none));
    }
}

// ---------------------------------------------------------------------------------
// The protocol: each request as the service parses it, each answer as the book reads it

namespace {

const char* const kIdent = "<identification><user>marie</user><password>pa&amp;ss</password></identification>";

std::string Query(const std::string& type, const char* result, const std::string& content, bool ident = true) {
    std::string xml = "<AB_Query version=\"1.0\" type=\"" + type + "\" environment=\"mac\"";
    if (result) xml += std::string(" result=\"") + result + "\"";
    return xml + ">" + (ident ? kIdent : "") + content + "</AB_Query>";
}

std::string AB(const std::string& content) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><AB_Answer>" + content + "</AB_Answer>";
}

const char* const kEntry31 =
    "<entry id=\"31\" kind=\"person\"><name>Dupont</name><phone kind=\"home\" name=\"Maison\"><number>01</number>"
    "</phone></entry>";

std::unique_ptr<CPXMLDocument> Document(const std::string& xml) {
    HandleHolder h(CPNewHandle(xml.data(), xml.size()));
    return std::make_unique<CPXMLDocument>(h.h);
}

// An entry read from the directory, on its element.
std::unique_ptr<CPSOAPAddressBookEntry> EntryOn(CPSOAPAddressBook& book, const std::string& xml) {
    auto doc = Document(xml);
    CPXMLDocument* copy = nullptr;
    CPXMLNode* root = nullptr;
    if (!doc->GetNthNode(kCPXMLElementKind, 1, root)) return nullptr;
    std::unique_ptr<CPXMLNode> held(root);
    if (!root->GetNodeDocument(copy)) return nullptr;
    return std::make_unique<CPSOAPAddressBookEntry>(book, copy, 0);
}

uint32_t FixedTicks() {
    return 4242;
}

struct ProtocolCase {
    const char* name;
    std::function<bool(CPSOAPAddressBook&)> act;
    std::string query; // expected request; empty: not compared
    int status;
    std::string reply;
    bool result;
    size_t shown; // alerts shown
};

} // namespace

TEST(SOAPAddressBookProtocol, EachRequestAndEachAnswerForm) {
    std::string reply;
    int status = 200;
    bool drop = false;
    LocalHttpServer server([&](const LocalHttpServer::Request&) {
        LocalHttpServer::Answer a;
        a.status = status;
        a.body = reply;
        a.drop = drop;
        return a;
    }, {.tls = true});
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    CPSOAPAddressBook book(P(server.Base() + "/4DSOAP/"), P(server.Base() + "/4DWSDL/"), P("RO_VovUdarivor"),
                           P("ancien"), P("garbled"));
    book.SetPingSource(&FixedTicks);
    EXPECT_EQ(Text(book.GetPortName()), "RO_VovUdarivorPort");
    EXPECT_TRUE(book.Open(P("marie"), P("pa&ss")));

    auto count = [](uint32_t kind, int32_t expected) {
        return [=](CPSOAPAddressBook& b) { return b.GetNbOfEntries(kind) == expected; };
    };
    auto selectionOf = [](int32_t expected, std::function<bool(CPSOAPAddressBook&, CPAddressBookSelection*&)> f) {
        return [=](CPSOAPAddressBook& b) {
            CPAddressBookSelection* s = nullptr;
            if (!f(b, s)) return s == nullptr ? false : (delete s, false);
            std::unique_ptr<CPAddressBookSelection> held(s);
            return s->GetNbOfEntries() == expected;
        };
    };
    const std::string twoEntries = AB("<entries><entry id=\"1\" kind=\"person\"/><entry id=\"2\" kind=\"company\"/></entries>");
    const std::string counts = AB("<count><person>12</person><company>3</company></count>");
    const std::string condition = "<condition><property>name</property><value>Du</value>"
                                  "<comparison>beginswith</comparison></condition>";
    const std::string entry31 = AB(kEntry31);
    auto getEntry = [](int32_t ref) {
        return [=](CPSOAPAddressBook& b) {
            CPAddressBookEntry* e = nullptr;
            const bool got = b.GetEntry(ref, e);
            std::unique_ptr<CPAddressBookEntry> held(e);
            return got && e != nullptr && e->GetRef() == 31;
        };
    };
    auto find = [&](CPSOAPAddressBook& b) {
        CPAddressBookSelection* s = nullptr;
        const bool found = b.FindEntries(kCPABAll, kCPABLastNameProperty, kCPABBeginsWith, P("Du"), s, 0);
        delete s;
        return found;
    };

    const ProtocolCase cases[] = {
        {"ping", [](CPSOAPAddressBook& b) { return b.IsAvailable(); },
         "<AB_Query version=\"1.0\" type=\"ping\" environment=\"mac\"><ping><test>4242</test></ping></AB_Query>", 200,
         AB("<ping>4242</ping>"), true, 0},
        {"ping answered with another number", [](CPSOAPAddressBook& b) { return b.IsAvailable(); }, "", 200,
         AB("<ping>4243</ping>"), false, 0},
        {"count all", count(kCPABAll, 15),
         Query("search", "count", "<search><query kind=\"person\"/><query kind=\"company\"/></search>"), 200, counts,
         true, 0},
        {"count persons", count(kCPABPerson, 12), Query("search", "count", "<search><query kind=\"person\"/></search>"),
         200, counts, true, 0},
        {"count persons or companies", count(kCPABPersonOrCompanyQuery, 0), Query("search", "count", "<search/>"), 200,
         counts, true, 0},
        {"list all, limit 50",
         selectionOf(2, [](CPSOAPAddressBook& b, CPAddressBookSelection*& s) { return b.GetAllEntries(kCPABAll, s, 50); }),
         Query("search", "entries",
               "<search><query kind=\"person\" limit=\"50\"/><query kind=\"company\" limit=\"50\"/></search>"),
         200, twoEntries, true, 0},
        {"list companies, no limit",
         selectionOf(2, [](CPSOAPAddressBook& b, CPAddressBookSelection*& s) { return b.GetAllEntries(kCPABCompany, s, 0); }),
         Query("search", "entries", "<search><query kind=\"company\"/></search>"), 200, twoEntries, true, 0},
        {"find persons or companies",
         selectionOf(2, [](CPSOAPAddressBook& b, CPAddressBookSelection*& s) {
             return b.FindEntries(kCPABPersonOrCompanyQuery, kCPABLastNameProperty, kCPABBeginsWith, P("Du"), s, 0);
         }),
         Query("search", "entries",
               "<search><query kind=\"person\">" + condition + "</query><query kind=\"company\">" + condition +
                   "</query></search>"),
         200, twoEntries, true, 0},
        {"find with an operator without a word, limit 5",
         selectionOf(0, [](CPSOAPAddressBook& b, CPAddressBookSelection*& s) {
             return b.FindEntries(kCPABPerson, kCPABCityProperty, 0, P("Lyon"), s, 5);
         }),
         Query("search", "entries",
               "<search><query kind=\"person\" limit=\"5\"><condition><property>city</property><value>Lyon</value>"
               "</condition></query></search>"),
         200, AB("<entries/>"), true, 0},
        {"get", getEntry(31), Query("get", "entry", "<get><id>31</id></get>"), 200, entry31, true, 0},
        {"get n-th, reference only",
         [](CPSOAPAddressBook& b) {
             int32_t ref = 0;
             return b.GetNthEntry(kCPABPerson, 2, ref, nullptr) && ref == 31;
         },
         Query("get", "entry", "<get><kind>person</kind><index>2</index></get>"), 200, entry31, true, 0},
        {"get n-th of another kind",
         [](CPSOAPAddressBook& b) {
             int32_t ref = 0;
             CPAddressBookEntry* e = nullptr;
             const bool got = b.GetNthEntry(kCPABPersonOrCompanyQuery, 1, ref, &e);
             std::unique_ptr<CPAddressBookEntry> held(e);
             return got && e && e->GetKind() == kCPABPerson && e->GetNbOfPhoneNumbers() == 1;
         },
         Query("get", "entry", "<get><index>1</index></get>"), 200, entry31, true, 0},
        {"remove", [](CPSOAPAddressBook& b) { return b.RemoveEntry(7); },
         Query("remove", nullptr, "<remove><id>7</id></remove>"), 200, AB(""), true, 0},
        {"add entry",
         [](CPSOAPAddressBook& b) {
             CPAddressBookEntry* e = nullptr;
             b.AddEntry(kCPABPerson, e);
             std::unique_ptr<CPAddressBookEntry> held(e);
             e->SetProperty(kCPABLastNameProperty, P("Dupond"));
             e->SetProperty(kCPABLastNameProperty, P("Dupont"));
             e->AddPhoneNumber(kCPABHome, P("Maison"), P(""));
             e->AddPhoneNumber(kCPABMobile, P("Portable"), P("0601"));
             e->AddMailAddress(kCPABOtherMail, P("Bureau"), P("d@x.fr"));
             return e->Flush() && e->GetRef() == 31 && e->GetNbOfPhoneNumbers() == 2;
         },
         Query("add", "entry",
               "<add><kind>person</kind><property><name>name</name><value>Dupont</value></property>"
               "<phone><type>mobile</type><name>Portable</name><value>0601</value></phone>"
               "<email><type>office</type><name>Bureau</name><value>d@x.fr</value></email></add>"),
         200, entry31, true, 0},
        {"set entry",
         [](CPSOAPAddressBook& b) {
             auto e = EntryOn(b, kEntry31);
             e->SetProperty(kCPABCityProperty, P("Lyon"));
             e->AddPhoneNumber(kCPABWork, P("Bureau"), P(""));
             return e->Flush();
         },
         Query("set", nullptr,
               "<set><id>31</id><property><name>city</name><value>Lyon</value></property>"
               "<phone><type>home</type><name>Maison</name><value>01</value></phone>"
               "<phone><type>work</type><name>Bureau</name><value/></phone></set>"),
         200, entry31, true, 0},
        {"new address found in the answer",
         [](CPSOAPAddressBook& b) {
             auto e = EntryOn(b, kEntry31);
             CPAddressBookAddress* a = nullptr;
             e->AddAddress(kCPABOffice, a);
             std::unique_ptr<CPAddressBookAddress> held(a);
             a->SetProperty(kCPABStreetProperty, P("1 rue Haute"));
             Str255 street;
             return a->Flush() && a->GetProperty(kCPABStreetProperty, street) && Text(street) == "1 rue Haute";
         },
         Query("set", nullptr,
               "<set><id>31</id><address action=\"add\" name=\"\" type=\"office\"><property><name>street1</name>"
               "<value>1 rue Haute</value></property></address></set>"),
         200, AB("<entry id=\"31\" kind=\"person\"><address name=\"\" type=\"office\"><street1>1 rue Haute</street1>"
                 "</address></entry>"),
         true, 0},
        {"new address answered under another label",
         [](CPSOAPAddressBook& b) {
             auto e = EntryOn(b, kEntry31);
             CPAddressBookAddress* a = nullptr;
             e->AddAddress(kCPABOffice, a);
             std::unique_ptr<CPAddressBookAddress> held(a);
             // false, yet the entry already shows the answer.
             return !a->Flush() && e->GetNbOfAddresses() == 1;
         },
         "", 200, AB("<entry id=\"31\"><address name=\"Si\xC3\xA8ge\" type=\"office\"/></entry>"), true, 0},
        {"add event",
         [](CPSOAPAddressBook& b) {
             CPAddressBookEvent* e = nullptr;
             b.AddEvent(e);
             std::unique_ptr<CPAddressBookEvent> held(e);
             e->SetProperty(kCPABEventDateProperty, P("15/12/2026"));
             e->SetProperty(kCPABEventAmountProperty, P("120,50"));
             Str255 type;
             return e->Flush() && e->GetRef() == 5 && e->GetProperty(kCPABEventTypeProperty, type) &&
                    Text(type) == "Facture";
         },
         Query("add", nullptr,
               "<add><kind>event</kind><property><name>date</name><value>15/12/2026</value></property>"
               "<property><name>amount</name><value>120,50</value></property></add>"),
         200, AB("<entry id=\"5\"><date>15/12/2026</date><type>Facture</type></entry>"), true, 0},
        {"link", [](CPSOAPAddressBook& b) { return b.LinkEntries(3, 4); },
         Query("link", nullptr, "<link action=\"set\"><id1>3</id1><id2>4</id2></link>"), 200, AB(""), true, 0},
        {"test link, yes", [](CPSOAPAddressBook& b) { return b.EntriesLinked(3, 4); },
         Query("link", nullptr, "<link action=\"test\"><id1>3</id1><id2>4</id2></link>"), 200, AB("<link>yes</link>"),
         true, 0},
        {"test link, Yes", [](CPSOAPAddressBook& b) { return b.EntriesLinked(3, 4); }, "", 200, AB("<link>Yes</link>"),
         false, 0},
        {"test link, no", [](CPSOAPAddressBook& b) { return b.EntriesLinked(3, 4); }, "", 200, AB("<link>no</link>"),
         false, 0},
        {"linked entries",
         selectionOf(2, [](CPSOAPAddressBook& b, CPAddressBookSelection*& s) { return b.GetLinkedEntries(3, s); }),
         Query("link", "entries", "<link action=\"get\"><id>3</id></link>"), 200, twoEntries, true, 0},
        // The forms an answer may take.
        {"an empty selection", selectionOf(0, [](CPSOAPAddressBook& b, CPAddressBookSelection*& s) {
             return b.GetAllEntries(kCPABAll, s, 0);
         }), "", 200, AB("<entries/>"), true, 0},
        {"a fault with a string", getEntry(31), "", 500, FaultEnvelope("17", "Base verrouill\xC3\xA9" "e"), false, 1},
        {"a fault quoting the password", getEntry(31), "", 500, FaultEnvelope("-3", "mot de passe pa&ss refus\xC3\xA9"),
         false, 1},
        {"a fault without a string", getEntry(31), "", 500, FaultEnvelope("17", nullptr), false, 0},
        {"an answer that is no XML, found", find, "", 200, AnswerEnvelope("pas du XML"), false, 1},
        {"an answer that is no XML, read", getEntry(31), "", 200, AnswerEnvelope("pas du XML"), false, 0},
        {"a wrong root", getEntry(31), "", 200, AnswerEnvelope("<Other>" + std::string(kEntry31) + "</Other>"), false, 0},
        {"a missing element", getEntry(31), "", 200, AB(""), false, 0},
        {"a missing count", count(kCPABAll, 0), "", 200, AB(""), true, 0},
        {"no answer value", getEntry(31), "", 200,
         "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><r/></S:Body></S:Envelope>", false,
         0},
        {"HTTP 500 without an envelope", getEntry(31), "", 500, "Internal error", false, 0},
        {"HTTP 404", getEntry(31), "", 404, AB(kEntry31), false, 0},
    };
    for (const ProtocolCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui.requests.clear();
        status = c.status;
        reply = c.reply.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><AB_Answer>", 0) == 0
                    ? AnswerEnvelope(c.reply)
                    : c.reply;
        const size_t before = server.Requests().size();
        EXPECT_EQ(c.act(book), c.result);
        auto requests = server.Requests();
        ASSERT_EQ(requests.size(), before + 1);
        Posted posted = ReadPosted(requests.back().body);
        EXPECT_EQ(posted.methodNamespace, kCPSOAPAddressBookNamespace);
        ASSERT_EQ(posted.parameters.size(), 1u);
        EXPECT_EQ(posted.parameters[0].first, "query");
        const std::string& query = posted.parameters[0].second;
        EXPECT_EQ(query.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);
        if (!c.query.empty()) EXPECT_EQ(ShapeOf(query), ShapeOf(c.query)) << query;
        const auto shown = Shown(ui);
        EXPECT_EQ(shown.size(), c.shown);
        for (const std::string& text : shown) {
            EXPECT_EQ(text.find("pa&ss"), std::string::npos) << text;
            EXPECT_EQ(text.find("AB_Query"), std::string::npos) << text;
        }
    }

    // What the alerts say.
    ui.requests.clear();
    status = 500;
    reply = FaultEnvelope("17", "Base verrouill\xC3\xA9" "e");
    EXPECT_FALSE(getEntry(31)(book));
    reply = AnswerEnvelope("pas du XML");
    status = 200;
    EXPECT_FALSE(find(book));
    auto shown = Shown(ui);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("17"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("Base verrouillée"), std::string::npos) << shown[0];
    EXPECT_EQ(shown[1], "Impossible de comprendre la réponse en provenance du serveur !");

    // A fault at a new entry's first Flush: shown once, the changes wait for the next.
    ui.requests.clear();
    CPAddressBookEntry* made = nullptr;
    ASSERT_TRUE(book.AddEntry(kCPABCompany, made));
    std::unique_ptr<CPAddressBookEntry> entry(made);
    entry->SetProperty(kCPABLastNameProperty, P("ACME"));
    status = 500;
    reply = FaultEnvelope("9", "Occup\xC3\xA9");
    EXPECT_FALSE(entry->Flush());
    EXPECT_EQ(Shown(ui).size(), 1u);
    status = 200;
    reply = AnswerEnvelope(AB("<entry id=\"40\" kind=\"company\"><name>ACME</name></entry>"));
    ASSERT_TRUE(entry->Flush());
    EXPECT_NE(ShapeOf(ReadPosted(server.Requests().back().body).parameters[0].second).find("'ACME'"),
              std::string::npos);
    EXPECT_EQ(entry->GetRef(), 40);
    EXPECT_EQ(entry->GetKind(), kCPABCompany);

    // A dropped connection and an answer past the limit fail, and the book goes on.
    drop = true;
    EXPECT_FALSE(getEntry(31)(book));
    drop = false;
    reply = AnswerEnvelope(AB(kEntry31));
    CPTransferLimits small;
    small.maxBytes = 64;
    book.SetTransferLimits(small);
    EXPECT_FALSE(getEntry(31)(book));
    book.SetTransferLimits({});
    EXPECT_TRUE(getEntry(31)(book));
}

// ---------------------------------------------------------------------------------
// Entries, addresses and selections read from their elements

TEST(SOAPAddressBookEntries, ReadFromTheirElementsAndChangedInMemory) {
    CPSOAPAddressBook book(P("https://127.0.0.1:1/4DSOAP/"), P(""), P("S"), P("u"), P("p"));
    auto entry = EntryOn(book,
                         "<entry id=\"12\" kind=\"person\"><name>Dupont</name><city>Lyon</city>"
                         "<phone kind=\"Mobile\" name=\"Portable\"><number>0601</number></phone>"
                         "<phone kind=\"fax\" name=\"Sans num\xC3\xA9ro\"/>"
                         "<phone kind=\"WORKFAX\"><number>0402</number></phone>"
                         "<email kind=\"OFFICE\" name=\"Bureau\"><address>d@x.fr</address></email>"
                         "<address name=\"Si\xC3\xA8ge\" type=\"office\"><street1>1 rue Haute</street1></address>"
                         "<address name=\"Maison\" type=\"Home\"><city>Lyon</city></address></entry>");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetRef(), 12);
    Str255 id;
    EXPECT_EQ(Text(entry->GetID(id)), "12");
    EXPECT_EQ(entry->GetKind(), kCPABPerson);

    // Three phone elements, one without a number: two numbers, types read without case.
    ASSERT_EQ(entry->GetNbOfPhoneNumbers(), 2);
    uint32_t type = 0;
    Str255 label, number;
    ASSERT_TRUE(entry->GetNthPhoneNumber(1, type, label, number));
    EXPECT_EQ(type, kCPABMobile);
    EXPECT_EQ(Text(label), "Portable");
    ASSERT_TRUE(entry->GetNthPhoneNumber(2, type, label, number));
    EXPECT_EQ(type, kCPABWorkFax);
    EXPECT_EQ(Text(label), "");
    ASSERT_EQ(entry->GetNbOfMailAddresses(), 1);
    ASSERT_TRUE(entry->GetNthMailAddress(1, type, label, number));
    EXPECT_EQ(type, kCPABOtherMail);
    for (int32_t index : {0, 3}) {
        EXPECT_FALSE(entry->RemovePhoneNumber(index));
        EXPECT_FALSE(entry->SetNthPhoneNumber(index, kCPABHome, P("x"), P("y")));
        EXPECT_FALSE(entry->GetNthPhoneNumber(index, type, label, number));
    }
    EXPECT_EQ(entry->GetNbOfPhoneNumbers(), 2);
    EXPECT_TRUE(entry->RemovePhoneNumber(1));
    ASSERT_TRUE(entry->GetNthPhoneNumber(1, type, label, number));
    EXPECT_EQ(Text(number), "0402");
    EXPECT_FALSE(entry->RemoveMailAddress(2));

    // Properties: a pending change wins; town and postcode are sent but never read.
    Str255 value;
    ASSERT_TRUE(entry->GetProperty(kCPABLastNameProperty, value));
    EXPECT_EQ(Text(value), "Dupont");
    EXPECT_FALSE(entry->GetProperty(kCPABCityProperty, value));
    EXPECT_TRUE(entry->SetProperty(kCPABCityProperty, P("Paris")));
    EXPECT_TRUE(entry->GetProperty(kCPABCityProperty, value));
    EXPECT_FALSE(entry->SetProperty(CPAddressBookCode("zzzz"), P("x")));
    EXPECT_TRUE(entry->SetProperty(kCPABLastNameProperty, P("Durand")));
    EXPECT_TRUE(entry->SetProperty(kCPABLastNameProperty, P("Martin")));
    ASSERT_TRUE(entry->GetProperty(kCPABLastNameProperty, value));
    EXPECT_EQ(Text(value), "Martin");
    ASSERT_EQ(entry->Changes().size(), 2u);
    EXPECT_FALSE(entry->SetComment(P("note")));
    EXPECT_FALSE(entry->RemoveAddress(1));

    // Addresses: by position, by type word (without case) and by label; an address
    // reads its own element and leaves pending changes for its Flush.
    EXPECT_EQ(entry->GetNbOfAddresses(), 2);
    CPAddressBookAddress* raw = nullptr;
    ASSERT_TRUE(entry->GetAddressByType(kCPABOffice, raw));
    std::unique_ptr<CPAddressBookAddress> office(raw);
    ASSERT_TRUE(office->GetProperty(kCPABStreetProperty, value));
    EXPECT_EQ(Text(value), "1 rue Haute");
    EXPECT_TRUE(office->SetProperty(kCPABStreetProperty, P("2 rue Basse")));
    ASSERT_TRUE(office->GetProperty(kCPABStreetProperty, value));
    EXPECT_EQ(Text(value), "1 rue Haute");
    EXPECT_FALSE(office->GetProperty(kCPABAddressTypeProperty, value));
    EXPECT_TRUE(office->SetProperty(kCPABAddressTypeProperty, P("home")));
    EXPECT_FALSE(office->SetProperty(kCPABLastNameProperty, P("x")));
    ASSERT_TRUE(entry->GetAddressByType(kCPABHome, raw));
    std::unique_ptr<CPAddressBookAddress> home(raw);
    // Its type attribute is "Home": the type is read exactly, and is none.
    EXPECT_EQ(static_cast<CPSOAPAddressBookAddress*>(home.get())->GetType(), 0u);
    ASSERT_TRUE(entry->GetAddressByName(P("si\x8Fge"), raw));
    delete raw;
    EXPECT_FALSE(entry->GetAddressByType(kCPABWork, raw));
    ASSERT_TRUE(entry->GetNthAddress(2, raw));
    delete raw;
    EXPECT_FALSE(entry->GetNthAddress(3, raw));

    // An entry whose kind is written "Company" has no kind.
    auto company = EntryOn(book, "<entry id=\"3\" kind=\"Company\"/>");
    EXPECT_EQ(company->GetKind(), 0u);

    // Selections.
    CPSOAPAddressBookSelection empty(book, Document("<entries/>").release());
    EXPECT_EQ(empty.GetNbOfEntries(), 0);
    int32_t ref = 0;
    EXPECT_FALSE(empty.GetNthEntry(1, ref, nullptr));
    CPSOAPAddressBookSelection two(book, Document("<entries><entry id=\"4\"/><other/><entry/></entries>").release());
    EXPECT_EQ(two.GetNbOfEntries(), 2);
    CPAddressBookEntry* got = nullptr;
    ASSERT_TRUE(two.GetNthEntry(1, ref, &got));
    EXPECT_EQ(ref, 4);
    delete got;
    EXPECT_FALSE(two.GetNthEntry(2, ref, nullptr)) << "no id";
    CPSOAPAddressBookSelection wrong(book, Document("<entry/>").release());
    EXPECT_EQ(wrong.GetNbOfEntries(), 0);
}

// ---------------------------------------------------------------------------------
// Against a directory service

namespace {

// The directory service of the tests, started for one test and stopped with it.
class DirectoryService {
public:
    explicit DirectoryService(bool tls) {
        state = (std::filesystem::temp_directory_path() /
                 ("kambrio-soap-" + std::to_string(getpid()) + "-" + std::to_string(sCount++) + ".json"))
                    .string();
        std::vector<std::string> args = {PythonCommand().substr(0, PythonCommand().size() - 1),
                                         std::string(KAMBRIO_SOURCE_DIR) + "/tests/support/soap_directory_server.py",
                                         "--state", state};
        if (tls) {
            args.insert(args.end(), {"--cert", TestCertificateFile(), "--key", TestCertificateKeyFile()});
        }
        int out[2];
        if (pipe(out) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        FILE* in = fdopen(out[0], "r");
        char line[64] = {};
        if (in && std::fgets(line, sizeof line, in)) std::sscanf(line, "port %d", &port);
        if (in) std::fclose(in);
        base = std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port);
    }
    ~DirectoryService() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        std::remove(state.c_str());
    }
    DirectoryService(const DirectoryService&) = delete;
    DirectoryService& operator=(const DirectoryService&) = delete;

    // The service's state as one line per item, sorted: entries, links, events,
    // then the requests it received and the rules they broke.
    std::string Summary() const {
        const std::string script =
            "import json,sys\n"
            "s=json.load(open(sys.argv[1]))\n"
            "out=[]\n"
            "for i,e in sorted(s['entries'].items(),key=lambda x:int(x[0])):\n"
            "  parts=['entry',i,e['kind']]+['%s=%s'%kv for kv in sorted(e['properties'].items())]\n"
            "  parts+=['phone=%s/%s/%s'%(p['type'],p['name'],p['value']) for p in e['phones']]\n"
            "  parts+=['email=%s/%s/%s'%(p['type'],p['name'],p['value']) for p in e['emails']]\n"
            "  parts+=['address=%s/%s/%s'%(a['type'],a['name'],','.join('%s:%s'%kv for kv in sorted(a['properties'].items()))) for a in e['addresses']]\n"
            "  out.append(' '.join(parts))\n"
            "out+=['link %s %s'%tuple(l) for l in s['links']]\n"
            "out+=['event '+' '.join('%s=%s'%kv for kv in sorted(e.items())) for e in s['events']]\n"
            "out.append('requests '+','.join('%s%s'%(r['verb'],'' if r['body'] else '(empty)') for r in s['requests']))\n"
            "out+=['error '+e for e in s['errors']]\n"
            "sys.stdout.write('\\n'.join(out)+'\\n')\n";
        const std::string file = state + ".py";
        std::ofstream(file) << script;
        std::string summary = RunCommand(PythonCommand() + file + " " + state);
        std::remove(file.c_str());
        return summary;
    }

    std::string base;
    int port = 0;

private:
    static inline int sCount = 0;
    std::string state;
    pid_t pid = -1;
};

std::unique_ptr<CPSOAPAddressBook> BookOn(const std::string& base, const char* password) {
    auto book = std::make_unique<CPSOAPAddressBook>(P(base + "/4DSOAP/"), P(base + "/4DWSDL/"), P("RO_VovUdarivor"),
                                                    P("marie"), P("stored"));
    if (password) book->Open(P("marie"), P(password));
    return book;
}

} // namespace

TEST(SOAPAddressBookService, AddChangeLinkEventFindRemoveThenTheDirectoryAsExpected) {
    TestCertificateTrust trust;
    DirectoryService service(true);
    ASSERT_GT(service.port, 0);
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    auto book = BookOn(service.base, nullptr);
    EXPECT_TRUE(book->IsAvailable()) << "the ping needs no identification";
    book->Open(P("marie"), P("s3cret"));

    CPAddressBookEntry* raw = nullptr;
    ASSERT_TRUE(book->AddEntry(kCPABCompany, raw));
    std::unique_ptr<CPAddressBookEntry> company(raw);
    company->SetProperty(kCPABLastNameProperty, P("ACME"));
    company->SetProperty(kCPABSirenProperty, P("123456789"));
    ASSERT_TRUE(company->Flush());
    const int32_t companyRef = company->GetRef();

    ASSERT_TRUE(book->AddEntry(kCPABPerson, raw));
    std::unique_ptr<CPAddressBookEntry> person(raw);
    person->SetProperty(kCPABLastNameProperty, P("Dupont"));
    person->SetProperty(kCPABFirstNameProperty, P("\x83milie")); // Émilie in Mac Roman
    person->AddPhoneNumber(kCPABMobile, P("Portable"), P("06 01"));
    person->AddPhoneNumber(kCPABHome, P("Maison"), P(""));
    person->AddMailAddress(kCPABOtherMail, P("Bureau"), P("e@acme.fr"));
    ASSERT_TRUE(person->Flush());
    const int32_t personRef = person->GetRef();
    EXPECT_GT(personRef, companyRef);

    // A change, sent at Flush with the whole phone list.
    person->SetProperty(kCPABFirstNameProperty, P("\x83mile"));
    ASSERT_TRUE(person->SetNthPhoneNumber(1, kCPABWork, P("Ligne directe"), P("04 02")));
    EXPECT_TRUE(person->RemovePhoneNumber(2));
    ASSERT_TRUE(person->Flush());
    Str255 value;
    ASSERT_TRUE(person->GetProperty(kCPABFirstNameProperty, value));
    EXPECT_EQ(Text(value), "\x83mile");

    CPAddressBookAddress* address = nullptr;
    ASSERT_TRUE(person->AddAddress(kCPABOffice, address));
    std::unique_ptr<CPAddressBookAddress> office(address);
    office->SetProperty(kCPABStreetProperty, P("1 rue Haute"));
    office->SetProperty(kCPABCityProperty, P("Lyon"));
    ASSERT_TRUE(office->Flush());
    office->SetProperty(kCPABZipProperty, P("69001"));
    ASSERT_TRUE(office->Flush()) << "now set, not added";

    EXPECT_TRUE(book->LinkEntries(companyRef, personRef));
    EXPECT_TRUE(book->EntriesLinked(companyRef, personRef));
    EXPECT_FALSE(book->EntriesLinked(companyRef, companyRef));

    CPAddressBookEvent* madeEvent = nullptr;
    ASSERT_TRUE(book->AddEvent(madeEvent));
    std::unique_ptr<CPAddressBookEvent> event(madeEvent);
    event->SetProperty(kCPABEventTypeProperty, P("Devis 4"));
    event->SetProperty(kCPABEventPersonProperty, P(std::to_string(personRef)));
    ASSERT_TRUE(event->Flush());
    EXPECT_GT(event->GetRef(), 0);

    CPAddressBookSelection* found = nullptr;
    ASSERT_TRUE(book->FindEntries(kCPABPersonOrCompanyQuery, kCPABLastNameProperty, kCPABBeginsWith, P("dup"), found, 0));
    std::unique_ptr<CPAddressBookSelection> selection(found);
    ASSERT_EQ(selection->GetNbOfEntries(), 1);
    int32_t ref = 0;
    CPAddressBookEntry* first = nullptr;
    ASSERT_TRUE(selection->GetNthEntry(1, ref, &first));
    std::unique_ptr<CPAddressBookEntry> read(first);
    EXPECT_EQ(ref, personRef);
    ASSERT_TRUE(read->GetProperty(kCPABCompanyIDProperty, value));
    EXPECT_EQ(Text(value), std::to_string(companyRef));
    EXPECT_EQ(read->GetNbOfPhoneNumbers(), 1);
    EXPECT_EQ(read->GetNbOfAddresses(), 1);
    EXPECT_EQ(book->GetNbOfEntries(kCPABAll), 2);
    CPAddressBookSelection* linked = nullptr;
    ASSERT_TRUE(book->GetLinkedEntries(companyRef, linked));
    EXPECT_EQ(std::unique_ptr<CPAddressBookSelection>(linked)->GetNbOfEntries(), 1);

    // A third party's invoice goes onto its card through its directory link.
    VUVExternLink link;
    link.type = 3;
    CPStrCopy(P("127.0.0.1:" + std::to_string(service.port)), link.param1);
    CPStrCopy(P("Annuaire"), link.param2);
    CPStrCopy(P("marie"), link.param3);
    link.crypt = kCPCryptV1;
    CPCryptString(P("s3cret"), link.crypt, link.password);
    EXPECT_TRUE(VUVProAddEventToTiersInAddressBook(link, P("Annuaire"), P("Dupont"), P(std::to_string(personRef)),
                                                   P(""), CPDate(0), P("Facture 12"), P("Pose"), 120.5));

    EXPECT_TRUE(book->RemoveEntry(companyRef));
    EXPECT_FALSE(book->GetEntry(companyRef, raw));
    EXPECT_TRUE(Shown(ui).empty());

    const std::string p = std::to_string(personRef), c = std::to_string(companyRef);
    const std::string summary = service.Summary();
    EXPECT_NE(summary.find("entry " + p +
                           " person company_id=" + c + " firstname=Émile name=Dupont"
                           " phone=work/Ligne directe/04 02 email=office/Bureau/e@acme.fr"
                           " address=office//city:Lyon,street1:1 rue Haute,zipcode:69001\n"),
              std::string::npos)
        << summary;
    EXPECT_EQ(summary.find("entry " + c + " "), std::string::npos) << "removed: " << summary;
    EXPECT_NE(summary.find("link " + c + " " + p + "\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("person=" + p + " type=Devis 4\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("comment=Pose company= date="), std::string::npos) << summary;
    EXPECT_NE(summary.find("person=" + p + " type=Facture 12\n"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("error "), std::string::npos) << summary;
}

TEST(SOAPAddressBookService, NoCredentialLeavesWithoutACheckedHttpsServer) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    {
        // A certificate the program does not trust: nothing gets through, not even the ping.
        DirectoryService service(true);
        ASSERT_GT(service.port, 0);
        auto book = BookOn(service.base, "s3cret");
        EXPECT_FALSE(book->IsAvailable());
        EXPECT_EQ(book->GetNbOfEntries(kCPABAll), 0);
        EXPECT_NE(service.Summary().find("requests \n"), std::string::npos) << service.Summary();
    }
    {
        // A plain http address: the ping goes, a request with the identification does not.
        DirectoryService service(false);
        ASSERT_GT(service.port, 0);
        auto book = BookOn(service.base, "s3cret");
        EXPECT_TRUE(book->IsAvailable());
        EXPECT_EQ(book->GetNbOfEntries(kCPABAll), 0);
        CPAddressBookEntry* entry = nullptr;
        EXPECT_FALSE(book->GetEntry(1, entry));
        EXPECT_NE(service.Summary().find("requests ping\n"), std::string::npos) << service.Summary();
        const auto shown = Shown(ui);
        ASSERT_EQ(shown.size(), 1u) << "told once";
        EXPECT_NE(shown[0].find("« 127.0.0.1 »"), std::string::npos) << shown[0];
        EXPECT_NE(shown[0].find("https"), std::string::npos) << shown[0];
    }
}

TEST(SOAPAddressBookService, AHungServerTimesOutAndTheProgramGoesOn) {
    const CPNetworkTimeouts saved = CPGetNetworkTimeouts();
    CPSetNetworkTimeouts({2, 1});
    LocalHttpServer hung([](const LocalHttpServer::Request&) {
        LocalHttpServer::Answer a;
        a.never = true;
        return a;
    }, {.tls = true, .readTimeoutMs = 10000});
    auto book = BookOn(hung.Base(), "s3cret");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(book->GetNbOfEntries(kCPABAll), 0);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The stall limit reads the speed over the last seconds, the request's own upload
    // included: some 7 s here, far from the minute of the whole transfer's limit.
    EXPECT_LT(elapsed, std::chrono::seconds(20));
    EXPECT_EQ(hung.Requests().size(), 1u);
    CPSetNetworkTimeouts(saved);

    // The next directory answers.
    DirectoryService service(true);
    auto next = BookOn(service.base, "s3cret");
    EXPECT_TRUE(next->IsAvailable());
    CPAddressBookEntry* raw = nullptr;
    ASSERT_TRUE(next->AddEntry(kCPABPerson, raw));
    std::unique_ptr<CPAddressBookEntry> entry(raw);
    entry->SetProperty(kCPABLastNameProperty, P("Martin"));
    EXPECT_TRUE(entry->Flush());
}
