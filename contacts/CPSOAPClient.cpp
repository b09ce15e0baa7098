#include "contacts/CPSOAPClient.h"

#include "core/CPHandle.h"
#include "core/CPStream.h"
#include "core/CPXMLDocument.h"
#include "core/CPXMLWriter.h"
#include "platform/MacRoman.h"

#include <libxml/tree.h>

#include <climits>
#include <cstring>
#include <string.h>

const char* const kCPSOAPEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

namespace {

constexpr const char* kEncodingNamespace = "http://schemas.xmlsoap.org/soap/encoding/";
constexpr const char* kInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kSchemaNamespace = "http://www.w3.org/2001/XMLSchema";

const xmlChar* X(const char* s) {
    return reinterpret_cast<const xmlChar*>(s);
}

std::string PText(const unsigned char* s) {
    return s ? std::string(reinterpret_cast<const char*>(s + 1), s[0]) : std::string();
}

void Scrub(std::string& s) {
    if (!s.empty()) explicit_bzero(s.data(), s.size());
    s.clear();
}

// The envelope's elements: the writer's nodes, each put in its namespace once made.
class EnvelopeDocument : public CPXMLWriterDocument {
public:
    EnvelopeDocument(CPStream& stream) : CPXMLWriterDocument(stream, CPString("Envelope")) {}
    void WriteHeader() override {
        CPXMLWriterDocument::WriteHeader();
        xmlNodePtr root = mCocoaNode.node;
        xmlNsPtr soap = xmlNewNs(root, X(kCPSOAPEnvelopeNamespace), X("soap"));
        xmlNewNs(root, X(kInstanceNamespace), X("xsi"));
        xmlNewNs(root, X(kSchemaNamespace), X("xsd"));
        xmlSetNs(root, soap);
        xmlNewNsProp(root, soap, X("encodingStyle"), X(kEncodingNamespace));
    }
};

class BodyNode : public CPXMLWriterNode {
public:
    explicit BodyNode(CPXMLWriterNode* parent) : CPXMLWriterNode(parent, CPString("Body"), true, false) {}
    void WriteHeader() override {
        CPXMLWriterNode::WriteHeader();
        xmlNodePtr node = mCocoaNode.node;
        xmlSetNs(node, xmlSearchNsByHref(node->doc, node, X(kCPSOAPEnvelopeNamespace)));
    }
};

class MethodNode : public CPXMLWriterNode {
public:
    MethodNode(CPXMLWriterNode* parent, const unsigned char* name, const unsigned char* ns)
        : CPXMLWriterNode(parent, name, true, false),
          fNamespace(PlatformMacRomanToUTF8(PText(ns))) {}
    void WriteHeader() override {
        CPXMLWriterNode::WriteHeader();
        xmlNodePtr node = mCocoaNode.node;
        xmlSetNs(node, xmlNewNs(node, X(fNamespace.c_str()), X("m")));
    }

private:
    std::string fNamespace;
};

// A string parameter: its characters as Mac Roman text, typed for the service.
class ParameterValue : public CPXMLWriterValue {
public:
    ParameterValue(CPXMLWriterNode* parent, const unsigned char* name, Handle text)
        : CPXMLWriterValue(parent, name, text, false, true, true) {}
    ~ParameterValue() override {
        if (mData) explicit_bzero(*mData, CPGetHandleSize(mData));
    }
    void WriteXML() override {
        CPXMLWriterValue::WriteXML();
        xmlNodePtr node = mCocoaNode.node;
        xmlNewNsProp(node, xmlSearchNsByHref(node->doc, node, X(kInstanceNamespace)), X("type"),
                     X("xsd:string"));
    }
};

// The part of a qualified name after its prefix, Mac Roman.
std::string LocalName(CPXMLNode& node) {
    Str255 name;
    node.GetName(name);
    std::string text = PText(name);
    const size_t colon = text.rfind(':');
    return colon == std::string::npos ? text : text.substr(colon + 1);
}

bool SameName(const std::string& a, const char* b) {
    Str255 pa, pb;
    CPStrCopy(CPString(a.c_str()), pa);
    CPStrCopy(CPString(b), pb);
    return CPEqualString(pa, pb, false);
}

// The first child element whose local name is that (case and diacritics folded).
std::unique_ptr<CPXMLNode> ChildByLocalName(CPXMLTree& tree, const char* name) {
    const int32_t count = tree.CountNodes(kCPXMLElementKind);
    for (int32_t n = 1; n <= count; ++n) {
        CPXMLNode* raw = nullptr;
        if (!tree.GetNthNode(kCPXMLElementKind, n, raw)) break;
        std::unique_ptr<CPXMLNode> child(raw);
        if (SameName(LocalName(*child), name)) return child;
    }
    return nullptr;
}

std::unique_ptr<CPXMLNode> FirstElement(CPXMLTree& tree) {
    CPXMLNode* raw = nullptr;
    if (!tree.GetNthNode(kCPXMLElementKind, 1, raw)) return nullptr;
    return std::unique_ptr<CPXMLNode>(raw);
}

// The envelope's Body, then its first element: the response or the fault.
std::unique_ptr<CPXMLNode> BodyContent(CPXMLDocument& envelope) {
    std::unique_ptr<CPXMLNode> root = FirstElement(envelope);
    if (!root) return nullptr;
    std::unique_ptr<CPXMLNode> body = ChildByLocalName(*root, "Body");
    if (!body) return nullptr;
    return FirstElement(*body);
}

std::unique_ptr<CPXMLNode> Fault(const CPSOAPResult* result) {
    if (!result || !result->envelope) return nullptr;
    std::unique_ptr<CPXMLNode> content = BodyContent(*result->envelope);
    if (!content || !SameName(LocalName(*content), "Fault")) return nullptr;
    return content;
}

// A decimal number alone (blanks around it allowed) within 32 bits.
bool ReadWholeNumber(const std::string& text, int32_t& number) {
    size_t i = 0, end = text.size();
    while (i < end && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\n' ||
                       text[end - 1] == '\r'))
        --end;
    bool negative = false;
    if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == end) return false;
    int64_t value = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
        if (value > int64_t(INT32_MAX) + 1) return false;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return false;
    number = int32_t(value);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------

CPSOAPMethod::CPSOAPMethod(const unsigned char* methodName, const unsigned char* namespaceURI) {
    CPStrCopy(CPSOAPOrEmpty(methodName), fName);
    CPStrCopy(CPSOAPOrEmpty(namespaceURI), fNamespace);
}

CPSOAPMethod::~CPSOAPMethod() {
    ClearValues();
}

void CPSOAPMethod::ClearValues() {
    for (Parameter& p : fParameters)
        Scrub(p.value);
    fParameters.clear();
}

bool CPSOAPMethod::SetValue(const unsigned char* name, Handle text) {
    if (!name || name[0] == 0 || !text) return false;
    std::string value;
    if (*text) value.assign(*text, CPGetHandleSize(text));
    const std::string key = PText(name);
    for (Parameter& p : fParameters)
        if (p.name == key) {
            Scrub(p.value);
            p.value = std::move(value);
            return true;
        }
    fParameters.push_back({key, std::move(value)});
    return true;
}

bool CPSOAPMethod::SetValue(const unsigned char* name, const unsigned char* text) {
    if (!text) return false;
    Handle h = CPNewHandle(text + 1, text[0]);
    const bool set = SetValue(name, h);
    if (h) explicit_bzero(*h, CPGetHandleSize(h));
    CPDisposeHandle(h);
    return set;
}

std::string CPSOAPMethod::Envelope() const {
    CPHandleStream stream;
    {
        EnvelopeDocument envelope(stream);
        BodyNode body(&envelope);
        MethodNode method(&body, fName, fNamespace);
        for (const Parameter& p : fParameters) {
            Handle h = CPNewHandle(p.value.data(), p.value.size());
            new ParameterValue(&method, CPString(p.name.c_str()), h);
            explicit_bzero(*h, CPGetHandleSize(h));
            CPDisposeHandle(h);
        }
        envelope.WriteXML();
    }
    Handle bytes = stream;
    std::string out(bytes ? *bytes : nullptr, bytes ? CPGetHandleSize(bytes) : 0);
    if (bytes) explicit_bzero(*bytes, CPGetHandleSize(bytes));
    return out;
}

// ---------------------------------------------------------------------------------

CPSOAPAnswer::CPSOAPAnswer() = default;
CPSOAPAnswer::~CPSOAPAnswer() = default;

void CPSOAPAnswer::SetResult(std::shared_ptr<CPSOAPResult> result) {
    fResult = std::move(result);
}

bool CPSOAPAnswer::HasFault() {
    return Fault(fResult.get()) != nullptr;
}

bool CPSOAPAnswer::GetError(short& code) {
    std::unique_ptr<CPXMLNode> fault = Fault(fResult.get());
    if (!fault) return false;
    std::unique_ptr<CPXMLNode> codeNode = ChildByLocalName(*fault, "faultcode");
    if (!codeNode) return false;
    Str255 text;
    codeNode->GetValue(text);
    std::string value = PText(text);
    const size_t colon = value.rfind(':');
    if (colon != std::string::npos) value.erase(0, colon + 1);
    int32_t number = 0;
    if (!ReadWholeNumber(value, number)) return false;
    code = short(int16_t(uint16_t(uint32_t(number))));
    return true;
}

bool CPSOAPAnswer::GetErrorString(unsigned char* text) {
    std::unique_ptr<CPXMLNode> fault = Fault(fResult.get());
    if (!fault) return false;
    std::unique_ptr<CPXMLNode> string = ChildByLocalName(*fault, "faultstring");
    if (!string) return false;
    Handle h = string->GetValue(false);
    if (!h) return false;
    const size_t size = std::min<size_t>(CPGetHandleSize(h), 255);
    text[0] = static_cast<unsigned char>(size);
    if (size) std::memcpy(text + 1, *h, size);
    CPDisposeHandle(h);
    return true;
}

bool CPSOAPAnswer::GetValue(const unsigned char* name, Handle* text) {
    if (!text || !name || !fResult || !fResult->envelope) return false;
    std::unique_ptr<CPXMLNode> content = BodyContent(*fResult->envelope);
    if (!content || SameName(LocalName(*content), "Fault")) return false;
    std::unique_ptr<CPXMLNode> value = ChildByLocalName(*content, PText(name).c_str());
    if (!value) return false;
    // A value typed base64Binary carries bytes; any other is a string.
    bool base64 = false;
    for (int32_t a = 1, count = value->GetNbOfAttributes(); a <= count; ++a) {
        Str255 attribute, type;
        if (!value->GetNthAttribute(a, attribute, type)) continue;
        std::string aname = PText(attribute), atype = PText(type);
        const size_t colon = aname.rfind(':');
        if (colon != std::string::npos) aname.erase(0, colon + 1);
        const size_t typeColon = atype.rfind(':');
        if (typeColon != std::string::npos) atype.erase(0, typeColon + 1);
        if (aname == "type" && atype == "base64Binary") base64 = true;
    }
    Handle read = value->GetValue(base64);
    if (!read) read = CPNewHandle();
    if (!base64) CPTextReplaceString(read, CPString("<<Unknown Escape>>"), CPString());
    if (*text == nullptr) {
        *text = read;
        return true;
    }
    const size_t size = CPGetHandleSize(read);
    CPSetHandleSize(*text, size);
    const bool fits = CPGetHandleSize(*text) == size;
    if (fits && size) std::memcpy(**text, *read, size);
    CPDisposeHandle(read);
    return fits;
}

// ---------------------------------------------------------------------------------

CPSOAPServer::CPSOAPServer(const unsigned char* endpoint, const unsigned char* description,
                           const unsigned char* service, const unsigned char* port) {
    CPStrCopy(CPSOAPOrEmpty(endpoint), fEndpoint);
    CPStrCopy(CPSOAPOrEmpty(description), fDescription);
    CPStrCopy(CPSOAPOrEmpty(service), fService);
    if (port) {
        CPStrCopy(port, fPort);
    } else {
        CPStrCopy(fService, fPort);
        CPStrConcat(fPort, CPString("Port"));
    }
}

CPSOAPServer::~CPSOAPServer() = default;

std::string CPSOAPServer::EndpointURL() const {
    return PlatformMacRomanToUTF8(PText(fEndpoint));
}

bool CPSOAPServer::Call(CPSOAPMethod& method, CPSOAPAnswer& answer) {
    fLastError.clear();
    std::string envelope = method.Envelope();
    // An empty SOAPAction (curl sends "Name;" as the header with no value).
    const std::vector<std::string> headers = {"Content-Type: text/xml; charset=utf-8", "SOAPAction;"};
    CPHttpResult reply;
    const bool sent = CPHttpPost(EndpointURL(), envelope, headers, reply, fLimits);
    Scrub(envelope);
    if (!sent) {
        fLastError = reply.error;
        return false;
    }
    auto result = std::make_shared<CPSOAPResult>();
    result->status = reply.status;
    result->envelope = CPSOAPReadEnvelope(reply.body);
    answer.SetResult(result->envelope ? result : nullptr);
    if (reply.status != 200 && reply.status != 500) {
        fLastError = "the server answered " + std::to_string(reply.status);
        return false;
    }
    return true;
}

std::shared_ptr<CPXMLDocument> CPSOAPReadEnvelope(const std::string& bytes) {
    Handle h = CPNewHandle(bytes.data(), bytes.size());
    if (!h) return nullptr;
    auto document = std::make_shared<CPXMLDocument>(h);
    CPDisposeHandle(h);
    if (!document->IsValid()) return nullptr;
    std::unique_ptr<CPXMLNode> root = FirstElement(*document);
    if (!root || !SameName(LocalName(*root), "Envelope")) return nullptr;
    return document;
}
