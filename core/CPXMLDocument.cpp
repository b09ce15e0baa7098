#include "core/CPXMLDocument.h"

#include "core/CPDataEncoding.h"
#include "core/CPString.h"
#include "core/CPXMLNames.h"
#include "platform/MacRoman.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

// Never DTDLOAD, NOENT or DTDATTR: nothing outside the bytes given is read, and
// entities stay references in the tree (the reader replaces internal ones itself,
// within bounds). NONET in case anything would still try. Blank text between elements is dropped, as the
// pretty-printer puts it there.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

std::shared_ptr<xmlDoc> Parse(const void* bytes, size_t size, bool repair) {
    if (size > size_t(INT_MAX)) return nullptr;
    xmlDocPtr doc = xmlReadMemory(size ? static_cast<const char*>(bytes) : "", int(size), nullptr, nullptr,
                                  kParseOptions | (repair ? XML_PARSE_RECOVER : 0));
    if (!doc) return nullptr;
    return std::shared_ptr<xmlDoc>(doc, xmlFreeDoc);
}

// Children as a reader sees them: the document type declaration is not one of them,
// and an entity reference has none (its children are the entity's declaration).
std::vector<xmlNodePtr> Children(xmlNodePtr node) {
    std::vector<xmlNodePtr> children;
    if (!node || node->type == XML_ENTITY_REF_NODE) return children;
    for (xmlNodePtr c = node->children; c; c = c->next)
        if (c->type != XML_DTD_NODE) children.push_back(c);
    return children;
}

uint32_t Kind(xmlNodePtr node) {
    if (!node) return 0;
    switch (node->type) {
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        return kCPXMLDocumentKind;
    case XML_ELEMENT_NODE:
        return kCPXMLElementKind;
    default:
        return 0;
    }
}

// Text that internal entities of one value may add, and how deep they may nest:
// enough for any real document, far too little for an entity bomb to matter.
constexpr size_t kEntityTextBudget = 64 * 1024;
constexpr int kEntityDepth = 8;

// The text inside a node: its text and CDATA, with the document's own (internal)
// entities replaced within the budget above; external entities read as nothing.
void AppendText(xmlNodePtr node, std::string& out, size_t& budget, int depth) {
    switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
        if (node->content) {
            const auto* text = reinterpret_cast<const char*>(node->content);
            if (depth == 0) {
                out += text;
            } else {
                const size_t n = std::min(std::strlen(text), budget);
                out.append(text, n);
                budget -= n;
            }
        }
        return;
    case XML_ENTITY_REF_NODE: {
        auto* entity = reinterpret_cast<xmlEntityPtr>(node->children);
        if (!entity || entity->type != XML_ENTITY_DECL || entity->etype != XML_INTERNAL_GENERAL_ENTITY ||
            depth >= kEntityDepth)
            return;
        for (xmlNodePtr c = entity->children; c && budget > 0; c = c->next)
            AppendText(c, out, budget, depth + 1);
        return;
    }
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
    case XML_ATTRIBUTE_NODE:
        for (xmlNodePtr c = node->children; c; c = c->next)
            AppendText(c, out, budget, depth);
        return;
    default:
        return;
    }
}

std::string StringValue(xmlNodePtr node) {
    std::string out;
    if (node->type == XML_COMMENT_NODE || node->type == XML_PI_NODE) {
        if (node->content) out = reinterpret_cast<const char*>(node->content);
    } else {
        size_t budget = kEntityTextBudget;
        AppendText(node, out, budget, 0);
    }
    return out;
}

// The qualified name, with the writer's escapes read back.
std::string QualifiedName(const xmlChar* name, xmlNsPtr ns) {
    std::string qualified;
    if (ns && ns->prefix) {
        qualified = reinterpret_cast<const char*>(ns->prefix);
        qualified += ':';
    }
    if (name) qualified += reinterpret_cast<const char*>(name);
    return CPXMLDecodeName(qualified);
}

bool NameMatches(const std::string& utf8, const unsigned char* name) {
    // A name with no Mac Roman form, or too long for one, matches nothing.
    std::string macRoman;
    if (!name || !PlatformUTF8ToMacRoman(utf8, macRoman) || macRoman.size() > 254) return false;
    Str255 own;
    return CPEqualString(stringToPString(utf8, own), name, false);
}

std::string ElementName(xmlNodePtr node) {
    if (!node || node->type != XML_ELEMENT_NODE) return {};
    return QualifiedName(node->name, node->ns);
}

// Decimal integer as the platform reads it: leading blanks, a sign, the digits up to
// the first other character, saturated at the 32-bit limits.
int32_t ReadDecimal(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > int64_t(INT32_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

} // namespace

// ---------------------------------------------------------------------------------

CPXMLTree::CPXMLTree(CPXMLPlatformNode node) : mNode(std::move(node)) {}

CPXMLTree::~CPXMLTree() = default;

int32_t CPXMLTree::GetNbOfNodes() {
    return int32_t(Children(mNode.node).size());
}

bool CPXMLTree::GetNthNode(int32_t n, CPXMLNode*& node) {
    node = nullptr;
    const auto children = Children(mNode.node);
    if (n < 1 || size_t(n) > children.size()) return false;
    node = new CPXMLNode({mNode.document, children[size_t(n) - 1]});
    return true;
}

bool CPXMLTree::GetNode(const unsigned char* name, CPXMLNode*& node) {
    return GetNthNode(name, 1, node);
}

bool CPXMLTree::GetNodeType(const unsigned char* name, uint32_t& type) {
    CPXMLNode* child = nullptr;
    if (!GetNode(name, child)) return false;
    type = child->GetType();
    delete child;
    return true;
}

bool CPXMLTree::GetNodeValue(const unsigned char* name, unsigned char* text) {
    CPXMLNode* child = nullptr;
    if (!GetNode(name, child)) return false;
    const bool found = child->GetValue(text);
    delete child;
    return found;
}

bool CPXMLTree::GetNodeValue(const unsigned char* name, int32_t& number) {
    CPXMLNode* child = nullptr;
    if (!GetNode(name, child)) return false;
    const bool found = child->GetValue(number);
    delete child;
    return found;
}

Handle CPXMLTree::GetNodeValue(const unsigned char* name, bool base64) {
    CPXMLNode* child = nullptr;
    if (!GetNode(name, child)) return nullptr;
    std::unique_ptr<CPXMLNode> holder(child);
    return child->GetValue(base64);
}

bool CPXMLTree::GetNodeDocument(CPXMLDocument*& document) {
    document = nullptr;
    if (Kind(mNode.node) != kCPXMLElementKind) return false;
    auto* copy = new CPXMLDocument(mNode);
    if (!copy->IsValid()) {
        delete copy;
        return false;
    }
    document = copy;
    return true;
}

int32_t CPXMLTree::CountNodes(const unsigned char* name) {
    int32_t count = 0;
    for (xmlNodePtr c : Children(mNode.node))
        if (NameMatches(ElementName(c), name)) ++count;
    return count;
}

bool CPXMLTree::GetNthNode(const unsigned char* name, int32_t n, CPXMLNode*& node) {
    node = nullptr;
    for (xmlNodePtr c : Children(mNode.node)) {
        if (NameMatches(ElementName(c), name) && --n == 0) {
            node = new CPXMLNode({mNode.document, c});
            return true;
        }
    }
    return false;
}

int32_t CPXMLTree::CountNodes(uint32_t kind) {
    int32_t count = 0;
    for (xmlNodePtr c : Children(mNode.node))
        if (Kind(c) == kind) ++count;
    return count;
}

bool CPXMLTree::GetNthNode(uint32_t kind, int32_t n, CPXMLNode*& node) {
    node = nullptr;
    for (xmlNodePtr c : Children(mNode.node)) {
        if (Kind(c) == kind && --n == 0) {
            node = new CPXMLNode({mNode.document, c});
            return true;
        }
    }
    return false;
}

int32_t CPXMLTree::CountNodes(uint32_t kind, const unsigned char* name) {
    int32_t count = 0;
    for (xmlNodePtr c : Children(mNode.node))
        if (Kind(c) == kind && NameMatches(ElementName(c), name)) ++count;
    return count;
}

bool CPXMLTree::GetNthNode(uint32_t kind, const unsigned char* name, int32_t n, CPXMLNode*& node) {
    node = nullptr;
    for (xmlNodePtr c : Children(mNode.node)) {
        if (Kind(c) == kind && NameMatches(ElementName(c), name) && --n == 0) {
            node = new CPXMLNode({mNode.document, c});
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------

uint32_t CPXMLNode::GetType() {
    return Kind(mNode.node);
}

void CPXMLNode::GetName(unsigned char* name) {
    stringToPString(ElementName(mNode.node), name);
}

bool CPXMLNode::GetValue(unsigned char* text) {
    text[0] = 0;
    if (!mNode.node) return false;
    stringToPString(StringValue(mNode.node), text);
    return true;
}

bool CPXMLNode::GetValue(int32_t& number) {
    if (!mNode.node) return false;
    number = ReadDecimal(StringValue(mNode.node));
    return true;
}

Handle CPXMLNode::GetValue(bool base64) {
    if (!mNode.node) return nullptr;
    const std::string text = StringValue(mNode.node);
    if (!base64) return stringToHandleWithEncoding(text, kCocoaMacRomanStringEncoding);
    return dataToHandle(decodeBase64ToData(text));
}

namespace {
std::vector<xmlAttrPtr> Attributes(xmlNodePtr node) {
    std::vector<xmlAttrPtr> attributes;
    if (node && node->type == XML_ELEMENT_NODE)
        for (xmlAttrPtr a = node->properties; a; a = a->next)
            attributes.push_back(a);
    return attributes;
}
} // namespace

int32_t CPXMLNode::GetNbOfAttributes() {
    return int32_t(Attributes(mNode.node).size());
}

bool CPXMLNode::GetNthAttribute(int32_t n, unsigned char* name, unsigned char* value) {
    const auto attributes = Attributes(mNode.node);
    if (n < 1 || size_t(n) > attributes.size()) return false;
    xmlAttrPtr a = attributes[size_t(n) - 1];
    stringToPString(QualifiedName(a->name, a->ns), name);
    stringToPString(StringValue(reinterpret_cast<xmlNodePtr>(a)), value);
    return true;
}

bool CPXMLNode::GetAttribute(const unsigned char* name, unsigned char* value) {
    for (xmlAttrPtr a : Attributes(mNode.node)) {
        if (NameMatches(QualifiedName(a->name, a->ns), name)) {
            stringToPString(StringValue(reinterpret_cast<xmlNodePtr>(a)), value);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------

CPXMLDocument::CPXMLDocument(Handle xml) {
    if (xml && *xml) mNode.document = Parse(*xml, PlatformGetHandleSize(xml), false);
    mNode.node = reinterpret_cast<xmlNodePtr>(mNode.document.get());
}

CPXMLDocument::CPXMLDocument(const CocoaData& xml) {
    mNode.document = Parse(xml.data(), xml.size(), true);
    mNode.node = reinterpret_cast<xmlNodePtr>(mNode.document.get());
}

CPXMLDocument::CPXMLDocument(const CPXMLPlatformNode& element) {
    if (Kind(element.node) != kCPXMLElementKind) return;
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    if (!doc) return;
    mNode.document = std::shared_ptr<xmlDoc>(doc, xmlFreeDoc);
    xmlNodePtr copy = xmlDocCopyNode(element.node, doc, 1);
    if (!copy) {
        mNode.document.reset();
        return;
    }
    xmlDocSetRootElement(doc, copy);
    mNode.node = reinterpret_cast<xmlNodePtr>(doc);
}

bool CPXMLDocument::IsValid() {
    return mNode.document != nullptr;
}
