#include "core/CPXMLDocument.h"

#include "core/CPDataEncoding.h"
#include "core/CPString.h"
#include "core/CPXMLNames.h"
#include "platform/MacRoman.h"
#include "platform/TextUtils.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

// Never DTDLOAD, NOENT or DTDATTR: nothing outside the bytes given is read, and
// entities stay references in the tree (ReplaceEntities below replaces internal ones,
// within bounds). NONET in case anything would still try. Blank text between elements
// is dropped, as the pretty-printer puts it there.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// What the document's own entities may add: enough for any real document, far too
// little for an entity bomb to matter. The bounds hold for the whole document, so
// reading it costs no more than its size and these.
constexpr size_t kEntityOwnText = 64 * 1024;       // to one element's or attribute's own content
constexpr size_t kEntityDocumentText = 256 * 1024; // to the whole document
constexpr size_t kEntityDocumentNodes = 256 * 1024; // nodes walked inside entities
constexpr int kEntityDepth = 8;

struct EntityBudget {
    size_t text = kEntityDocumentText;
    size_t nodes = kEntityDocumentNodes;
};

xmlEntityPtr InternalEntity(xmlNodePtr reference) {
    auto* entity = reinterpret_cast<xmlEntityPtr>(reference->children);
    if (!entity || entity->type != XML_ENTITY_DECL || entity->etype != XML_INTERNAL_GENERAL_ENTITY) return nullptr;
    return entity;
}

// The text of an entity's nodes, at most `text` bytes (cut on a character boundary);
// each node walked uses one of the budget's nodes.
void ExpandEntity(xmlNodePtr first, std::string& out, size_t& text, size_t& nodes, int depth) {
    for (xmlNodePtr c = first; c && text > 0 && nodes > 0; c = c->next) {
        --nodes;
        switch (c->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            if (c->content) {
                const auto* bytes = reinterpret_cast<const char*>(c->content);
                size_t n = strnlen(bytes, text + 1);
                if (n > text) {
                    n = text;
                    while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) --n;
                    text = 0; // what is left cannot take the rest
                } else {
                    text -= n;
                }
                out.append(bytes, n);
            }
            break;
        case XML_ENTITY_REF_NODE:
            if (xmlEntityPtr entity = InternalEntity(c); entity && depth < kEntityDepth)
                ExpandEntity(entity->children, out, text, nodes, depth + 1);
            break;
        case XML_ELEMENT_NODE:
            ExpandEntity(c->children, out, text, nodes, depth);
            break;
        default:
            break;
        }
    }
}

// Replaces each entity reference among these siblings (and in their attributes and
// descendants) by a text node of what it stands for; references to external or
// unknown entities become empty text.
void ReplaceEntities(xmlNodePtr first, EntityBudget& budget, std::string& scratch) {
    size_t own = kEntityOwnText;
    for (xmlNodePtr c = first, next; c; c = next) {
        next = c->next;
        if (c->type == XML_ELEMENT_NODE) {
            for (xmlAttrPtr a = c->properties; a; a = a->next)
                ReplaceEntities(a->children, budget, scratch);
            ReplaceEntities(c->children, budget, scratch);
        } else if (c->type == XML_ENTITY_REF_NODE) {
            scratch.clear();
            size_t text = std::min(own, budget.text);
            const size_t allowed = text;
            if (xmlEntityPtr entity = InternalEntity(c))
                ExpandEntity(entity->children, scratch, text, budget.nodes, 1);
            own -= allowed - text;
            budget.text -= allowed - text;
            xmlNodePtr replacement = xmlNewDocTextLen(c->doc, BAD_CAST scratch.data(), int(scratch.size()));
            // Should anything fail, the reference stays, and reads as nothing.
            if (!replacement) continue;
            if (xmlReplaceNode(c, replacement) != c) {
                xmlFreeNode(replacement);
                continue;
            }
            xmlFreeNode(c);
        }
    }
}

std::shared_ptr<xmlDoc> Parse(const void* bytes, size_t size, bool repair) {
    if (size > size_t(INT_MAX)) return nullptr;
    xmlDocPtr doc = xmlReadMemory(size ? static_cast<const char*>(bytes) : "", int(size), nullptr, nullptr,
                                  kParseOptions | (repair ? XML_PARSE_RECOVER : 0));
    if (!doc) return nullptr;
    std::shared_ptr<xmlDoc> owned(doc, xmlFreeDoc);
    // Only a document with its own declarations can hold references to entities.
    if (doc->intSubset) {
        EntityBudget budget;
        std::string scratch;
        ReplaceEntities(doc->children, budget, scratch);
    }
    return owned;
}

// Children as a reader sees them: the document type declaration is not one of them,
// and an entity reference has none (its children are the entity's declaration).
std::vector<xmlNodePtr> ListChildren(xmlNodePtr node) {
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

constexpr size_t kAllText = SIZE_MAX;
// A length-prefixed string holds no more; texts are cut to this before converting.
constexpr size_t kPStringCharacters = 254;

// Appends up to `characters` characters of the text; false once that many are in.
bool AppendCut(const char* text, std::string& out, size_t& characters) {
    if (characters == kAllText) {
        out += text;
        return true;
    }
    size_t i = 0;
    for (; text[i]; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (characters == 0) break;
        --characters;
    }
    out.append(text, i);
    return text[i] == 0 || characters > 0;
}

// The text inside a node: its text and CDATA (the entities were replaced when the
// document was read; a reference left reads as nothing).
bool AppendText(xmlNodePtr node, std::string& out, size_t& characters) {
    switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
        return !node->content || AppendCut(reinterpret_cast<const char*>(node->content), out, characters);
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
    case XML_ATTRIBUTE_NODE:
        for (xmlNodePtr c = node->children; c; c = c->next)
            if (!AppendText(c, out, characters)) return false;
        return true;
    default:
        return true;
    }
}

// The node's text, or its first `characters` characters.
std::string StringValue(xmlNodePtr node, size_t characters = kAllText) {
    std::string out;
    if (node->type == XML_COMMENT_NODE || node->type == XML_PI_NODE) {
        if (node->content) AppendCut(reinterpret_cast<const char*>(node->content), out, characters);
    } else {
        AppendText(node, out, characters);
    }
    return out;
}

// The node's text as a length-prefixed Mac Roman string.
void PStringValue(xmlNodePtr node, unsigned char* text) {
    stringToPString(StringValue(node, kPStringCharacters), text);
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
    // An ASCII name is its own Mac Roman form: compared as it stands, as most names are,
    // without converting it for every child looked at.
    if (name && utf8.size() <= 254 &&
        std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return PlatformEqualText(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), name + 1, name[0],
                                 false, false);
    // A name with no Mac Roman form, or too long for one, matches nothing.
    std::string macRoman;
    if (!name || !PlatformUTF8ToMacRoman(utf8, macRoman) || macRoman.size() > 254) return false;
    Str255 own;
    return CPEqualString(stringToPString(utf8, own), name, false);
}

// A Mac Roman name as NameMatches compares it: case and diacritics folded.
std::string FoldedName(std::string_view macRoman) {
    std::string folded(macRoman);
    for (char& c : folded)
        c = char(PlatformFoldChar(uint8_t(c), false, false));
    return folded;
}

std::string ElementName(xmlNodePtr node) {
    if (!node || node->type != XML_ELEMENT_NODE) return {};
    return QualifiedName(node->name, node->ns);
}

// A node's integer: its decimal prefix after leading blanks.
int32_t ReadDecimal(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t\n\r");
    return start == std::string::npos ? 0 : CPXMLDecimalPrefix(std::string_view(text).substr(start));
}

} // namespace

int32_t CPXMLDecimalPrefix(std::string_view text) {
    size_t i = 0;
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

// ---------------------------------------------------------------------------------

CPXMLTree::CPXMLTree(CPXMLPlatformNode node) : mNode(std::move(node)) {}

CPXMLTree::~CPXMLTree() = default;

const std::vector<xmlNodePtr>& CPXMLTree::Children() {
    if (!mChildrenListed) {
        if (mElementAsRoot)
            mChildren.assign(1, mNode.node);
        else
            mChildren = ListChildren(mNode.node);
        mChildrenListed = true;
    }
    return mChildren;
}

CPXMLTree::Filter CPXMLTree::KindFilter(uint32_t kind) {
    Filter filter;
    filter.byKind = true;
    filter.kind = kind;
    return filter;
}

CPXMLTree::Filter CPXMLTree::NameFilter(const unsigned char* name, Filter filter) {
    filter.byName = true;
    if (name) filter.name.assign(reinterpret_cast<const char*>(name), size_t(name[0]) + 1);
    return filter;
}

namespace {
bool Matches(xmlNodePtr node, bool byKind, uint32_t kind, bool byName, const std::string& name) {
    if (byKind && Kind(node) != kind) return false;
    // A null name matches nothing.
    return !byName || (!name.empty() && NameMatches(ElementName(node),
                                                    reinterpret_cast<const unsigned char*>(name.data())));
}
} // namespace

int32_t CPXMLTree::Count(const Filter& filter) {
    if (mCount >= 0 && filter == mCountFilter) return mCount;
    int32_t count = 0;
    for (xmlNodePtr c : Children())
        if (Matches(c, filter.byKind, filter.kind, filter.byName, filter.name)) ++count;
    mCountFilter = filter;
    mCount = count;
    return count;
}

bool CPXMLTree::FindNth(const Filter& filter, int32_t n, CPXMLNode*& node) {
    node = nullptr;
    if (n < 1) return false;
    const auto& children = Children();
    // Go on from the last match of the same walk when it lies before this one.
    size_t i = 0;
    int32_t matches = 0;
    if (filter == mWalkFilter && mWalkMatches > 0 && mWalkMatches <= n) {
        i = mWalkIndex;
        matches = mWalkMatches - 1;
    }
    for (; i < children.size(); ++i) {
        if (Matches(children[i], filter.byKind, filter.kind, filter.byName, filter.name) && ++matches == n) {
            mWalkFilter = filter;
            mWalkMatches = matches;
            mWalkIndex = i;
            node = new CPXMLNode({mNode.document, children[i]});
            return true;
        }
    }
    return false;
}

int32_t CPXMLTree::GetNbOfNodes() {
    return int32_t(Children().size());
}

bool CPXMLTree::GetNthNode(int32_t n, CPXMLNode*& node) {
    node = nullptr;
    const auto& children = Children();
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
    if (mElementAsRoot || Kind(mNode.node) != kCPXMLElementKind) return false;
    auto* copy = new CPXMLDocument(mNode);
    if (!copy->IsValid()) {
        delete copy;
        return false;
    }
    document = copy;
    return true;
}

int32_t CPXMLTree::CountNodes(const unsigned char* name) {
    return Count(NameFilter(name, Filter()));
}

bool CPXMLTree::GetNthNode(const unsigned char* name, int32_t n, CPXMLNode*& node) {
    return FindNth(NameFilter(name, Filter()), n, node);
}

int32_t CPXMLTree::CountNodes(uint32_t kind) {
    return Count(KindFilter(kind));
}

bool CPXMLTree::GetNthNode(uint32_t kind, int32_t n, CPXMLNode*& node) {
    return FindNth(KindFilter(kind), n, node);
}

int32_t CPXMLTree::CountNodes(uint32_t kind, const unsigned char* name) {
    return Count(NameFilter(name, KindFilter(kind)));
}

bool CPXMLTree::GetNthNode(uint32_t kind, const unsigned char* name, int32_t n, CPXMLNode*& node) {
    return FindNth(NameFilter(name, KindFilter(kind)), n, node);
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
    PStringValue(mNode.node, text);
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

const std::vector<xmlAttrPtr>& CPXMLNode::Attributes() {
    if (!mAttributesListed) {
        if (mNode.node && mNode.node->type == XML_ELEMENT_NODE) {
            for (xmlAttrPtr a = mNode.node->properties; a; a = a->next) {
                // A name with no Mac Roman form, or too long for one, matches nothing.
                std::string macRoman;
                ++mAttributeNamesRead;
                if (PlatformUTF8ToMacRoman(QualifiedName(a->name, a->ns), macRoman) && macRoman.size() <= 254)
                    mAttributeIndex.emplace(FoldedName(macRoman), mAttributes.size());
                mAttributes.push_back(a);
            }
        }
        mAttributesListed = true;
    }
    return mAttributes;
}

int32_t CPXMLNode::GetNbOfAttributes() {
    return int32_t(Attributes().size());
}

bool CPXMLNode::GetNthAttribute(int32_t n, unsigned char* name, unsigned char* value) {
    const auto& attributes = Attributes();
    if (n < 1 || size_t(n) > attributes.size()) return false;
    xmlAttrPtr a = attributes[size_t(n) - 1];
    stringToPString(QualifiedName(a->name, a->ns), name);
    PStringValue(reinterpret_cast<xmlNodePtr>(a), value);
    return true;
}

bool CPXMLNode::GetAttribute(const unsigned char* name, unsigned char* value) {
    const auto& attributes = Attributes();
    if (!name) return false;
    auto it = mAttributeIndex.find(FoldedName(std::string_view(reinterpret_cast<const char*>(name + 1), name[0])));
    if (it == mAttributeIndex.end()) return false;
    PStringValue(reinterpret_cast<xmlNodePtr>(attributes[it->second]), value);
    return true;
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
    // Copying the element would cost as much as reading it again (an answer's list of
    // entries is most of it); the tree is never changed, so it is shared.
    if (Kind(element.node) != kCPXMLElementKind || !element.document) return;
    mNode = element;
    mElementAsRoot = true;
}

bool CPXMLDocument::IsValid() {
    return mNode.document != nullptr;
}
