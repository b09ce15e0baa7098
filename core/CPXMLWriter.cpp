#include "core/CPXMLWriter.h"

#include "core/CPDataEncoding.h"
#include "core/CPDataStructure.h"
#include "core/CPException.h"
#include "core/CPHandle.h"
#include "core/CPNumbers.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPXMLNames.h"

#include "platform/MacRoman.h"

#include <libxml/tree.h>

#include <climits>
#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------
// Names

namespace {

// Code points of a UTF-8 text made by the program (always valid).
std::vector<uint32_t> CodePoints(const std::string& utf8) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + n > utf8.size()) n = 1;
        uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

void AppendUTF8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// XML 1.0 (fifth edition) name characters; the colon is left out, as it would
// make a namespace prefix.
bool IsNameStartChar(uint32_t c) {
    return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(uint32_t c) {
    return IsNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool IsHex(uint32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Whether an escape _xHHHH_ starts at i.
bool EscapeAt(const std::vector<uint32_t>& cps, size_t i) {
    if (i + 7 > cps.size() || cps[i] != '_' || cps[i + 1] != 'x' || cps[i + 6] != '_') return false;
    for (size_t k = 2; k < 6; ++k)
        if (!IsHex(cps[i + k])) return false;
    return true;
}

// Whether _xHHHH starts at i: an underscore there is escaped when written, as the
// character after it may be written as an escape and close the look-alike.
bool EscapePrefixAt(const std::vector<uint32_t>& cps, size_t i) {
    if (i + 6 > cps.size() || cps[i] != '_' || cps[i + 1] != 'x') return false;
    for (size_t k = 2; k < 6; ++k)
        if (!IsHex(cps[i + k])) return false;
    return true;
}

// Whether XML 1.0 can carry the character in a text.
bool IsXMLChar(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

std::string CPXMLEncodeName(const std::string& utf8) {
    const std::vector<uint32_t> cps = CodePoints(utf8);
    if (cps.empty()) return "_";
    std::string out;
    for (size_t i = 0; i < cps.size(); ++i) {
        const uint32_t c = cps[i];
        const bool allowed =
            c > 0xFFFF || ((i == 0 ? IsNameStartChar(c) : IsNameChar(c)) && !EscapePrefixAt(cps, i));
        if (allowed) {
            AppendUTF8(c, out);
        } else {
            char escape[16];
            std::snprintf(escape, sizeof escape, "_x%04X_", unsigned(c));
            out += escape;
        }
    }
    return out;
}

std::string CPXMLDecodeName(const std::string& utf8) {
    if (utf8.find("_x") == std::string::npos) return utf8;
    const std::vector<uint32_t> cps = CodePoints(utf8);
    std::string out;
    for (size_t i = 0; i < cps.size();) {
        if (EscapeAt(cps, i)) {
            uint32_t c = 0;
            for (size_t k = 2; k < 6; ++k) {
                const uint32_t h = cps[i + k];
                c = c * 16 + (h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
            }
            if (!(c >= 0xD800 && c <= 0xDFFF)) {
                AppendUTF8(c, out);
                i += 7;
                continue;
            }
        }
        AppendUTF8(cps[i], out);
        ++i;
    }
    return out;
}

// ---------------------------------------------------------------------------------
// Platform tree helpers

namespace {

const xmlChar* X(const std::string& s) {
    return reinterpret_cast<const xmlChar*>(s.c_str());
}

std::string NameOf(const unsigned char* name) {
    return CPXMLEncodeName(stringWithPString(name));
}

// Mac Roman text as UTF-8 without the characters XML cannot carry.
std::string TextOf(std::string_view macRoman) {
    std::string out;
    out.reserve(macRoman.size());
    std::string utf8 = PlatformMacRomanToUTF8(macRoman);
    for (uint32_t c : CodePoints(utf8))
        if (IsXMLChar(c)) AppendUTF8(c, out);
    return out;
}

void CheckAllocated(const void* p) {
    if (!p) throw CPException(short(kMemFullErr), kCPErrorStrings, kCPMemoryErrorIndex);
}

void CopyName(const unsigned char* from, unsigned char* to) {
    if (from)
        CPStrCopy(from, to);
    else
        to[0] = 0;
}

// A new element under parent, or alone in a private document when there is no
// parent element yet.
CPXMLPlatformNode NewElement(const CPXMLPlatformNode& parent, const std::string& name) {
    CPXMLPlatformNode made;
    if (parent.node) {
        made.document = parent.document;
        made.node = xmlNewDocNode(parent.node->doc, nullptr, X(name), nullptr);
        CheckAllocated(made.node);
        xmlAddChild(parent.node, made.node);
    } else {
        xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
        CheckAllocated(doc);
        made.document = std::shared_ptr<xmlDoc>(doc, xmlFreeDoc);
        made.node = xmlNewDocNode(doc, nullptr, X(name), nullptr);
        CheckAllocated(made.node);
        xmlDocSetRootElement(doc, made.node);
    }
    return made;
}

} // namespace

// ---------------------------------------------------------------------------------

CPXMLWriterElement::CPXMLWriterElement(CPXMLWriterNode* parent, bool ownedByParent)
    : mParent(parent), mOwnedByParent(ownedByParent) {}

CPXMLWriterElement::~CPXMLWriterElement() {
    if (mParent) {
        mParent->mElements.RemoveObject(this);
        mParent->mAttributes.RemoveObject(this);
    }
}

void CPXMLWriterElement::FatherBeingDeleted() {
    if (mOwnedByParent) {
        mParent = nullptr;
        delete this;
    } else {
        mParent = nullptr;
    }
}

_xmlNode* CPXMLWriterElement::ParentElement() const {
    return mParent ? mParent->mCocoaNode.node : nullptr;
}

// ---------------------------------------------------------------------------------

CPXMLWriterNode::CPXMLWriterNode(const unsigned char* rootName) : CPXMLWriterElement(nullptr, false) {
    CopyName(rootName, mName);
}

CPXMLWriterNode::CPXMLWriterNode(CPXMLWriterNode* parent, const unsigned char* name, bool addToParent,
                                 bool ownedByParent)
    : CPXMLWriterElement(parent, ownedByParent) {
    CopyName(name, mName);
    if (addToParent && parent) parent->AddElement(this);
}

CPXMLWriterNode::~CPXMLWriterNode() {
    // The lists are emptied first: the children take themselves out of them as they go.
    std::vector<CPXMLWriterElement*> children;
    for (uint32_t n = 1; n <= mElements.GetNumItems(); ++n)
        children.push_back(mElements.GetObject(n));
    for (uint32_t n = 1; n <= mAttributes.GetNumItems(); ++n)
        children.push_back(mAttributes.GetObject(n));
    mElements.Clear();
    mAttributes.Clear();
    for (CPXMLWriterElement* child : children)
        if (child->GetParent() == this) child->FatherBeingDeleted();
}

void CPXMLWriterNode::WriteXML() {
    WriteHeader();
    WriteElements();
    WriteFooter();
}

void CPXMLWriterNode::MakeElement() {
    CPXMLPlatformNode parent;
    if (mParent) parent = mParent->mCocoaNode;
    mCocoaNode = NewElement(parent, NameOf(mName));
    for (uint32_t n = 1; n <= mAttributes.GetNumItems(); ++n)
        mAttributes.GetObject(n)->WriteXML();
}

void CPXMLWriterNode::WriteHeader() {
    MakeElement();
}

void CPXMLWriterNode::WriteElements() {
    for (uint32_t n = 1; n <= mElements.GetNumItems(); ++n)
        mElements.GetObject(n)->WriteXML();
}

void CPXMLWriterNode::WriteFooter() {}

void CPXMLWriterNode::AddElement(CPXMLWriterElement* element) {
    mElements.AddObject(element);
}

void CPXMLWriterNode::AddAttribute(CPXMLWriterAttribute* attribute) {
    mAttributes.AddObject(attribute);
}

bool CPXMLWriterNode::RemoveElement(CPXMLWriterElement* element) {
    return mElements.RemoveObject(element);
}

bool CPXMLWriterNode::RemoveAttribute(CPXMLWriterAttribute* attribute) {
    return mAttributes.RemoveObject(static_cast<CPXMLWriterElement*>(attribute));
}

CPXMLWriterElement* CPXMLWriterNode::GetNthElement(uint32_t n) const {
    return n >= 1 && n <= mElements.GetNumItems() ? mElements.GetObject(n) : nullptr;
}

CPXMLWriterAttribute* CPXMLWriterNode::GetNthAttribute(uint32_t n) const {
    return n >= 1 && n <= mAttributes.GetNumItems()
               ? static_cast<CPXMLWriterAttribute*>(mAttributes.GetObject(n))
               : nullptr;
}

// ---------------------------------------------------------------------------------

CPXMLWriterDocument::CPXMLWriterDocument(CPStream& stream, const unsigned char* rootName)
    : CPXMLWriterNode(rootName), mStream(stream) {}

void CPXMLWriterDocument::WriteHeader() {
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    CheckAllocated(doc);
    mDocument = std::shared_ptr<xmlDoc>(doc, xmlFreeDoc);
    doc->encoding = xmlStrdup(BAD_CAST "UTF-8");
    xmlNodePtr root = xmlNewDocNode(doc, nullptr, X(NameOf(mName)), nullptr);
    CheckAllocated(root);
    xmlDocSetRootElement(doc, root);
    mCocoaNode = {mDocument, root};
    for (uint32_t n = 1; n <= mAttributes.GetNumItems(); ++n)
        mAttributes.GetObject(n)->WriteXML();
}

void CPXMLWriterDocument::WriteFooter() {
    if (!mDocument) return;
    xmlChar* bytes = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(mDocument.get(), &bytes, &size, "UTF-8", 1);
    std::unique_ptr<xmlChar, void (*)(void*)> holder(bytes, xmlFree);
    mDocument.reset();
    CheckAllocated(bytes);
    mStream.WriteData(bytes, int32_t(size));
}

// ---------------------------------------------------------------------------------

CPXMLWriterValue::CPXMLWriterValue(CPXMLWriterNode* parent, const unsigned char* name,
                                   const unsigned char* text, bool addToParent, bool ownedByParent)
    : CPXMLWriterElement(parent, ownedByParent) {
    CopyName(name, mName);
    CopyName(text, mText);
    if (addToParent && parent) parent->AddElement(this);
}

CPXMLWriterValue::CPXMLWriterValue(CPXMLWriterNode* parent, const unsigned char* name, int32_t number,
                                   bool addToParent, bool ownedByParent)
    : CPXMLWriterElement(parent, ownedByParent) {
    CopyName(name, mName);
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d", int(number));
    mText[0] = static_cast<unsigned char>(n);
    std::memcpy(mText + 1, digits, size_t(n));
    if (addToParent && parent) parent->AddElement(this);
}

CPXMLWriterValue::CPXMLWriterValue(CPXMLWriterNode* parent, const unsigned char* name, double number,
                                   short decimals, bool addToParent, bool ownedByParent)
    : CPXMLWriterElement(parent, ownedByParent) {
    CopyName(name, mName);
    MacNumToStr(number, mText, decimals, false);
    if (addToParent && parent) parent->AddElement(this);
}

CPXMLWriterValue::CPXMLWriterValue(CPXMLWriterNode* parent, const unsigned char* name, Handle data,
                                   bool base64, bool addToParent, bool ownedByParent)
    : CPXMLWriterElement(parent, ownedByParent), mBase64(base64) {
    CopyName(name, mName);
    mText[0] = 0;
    mData = CPNewHandle(data);
    if (addToParent && parent) parent->AddElement(this);
}

CPXMLWriterValue::~CPXMLWriterValue() {
    CPDisposeHandle(mData);
}

void CPXMLWriterValue::WriteXML() {
    CPXMLPlatformNode parent;
    if (mParent) parent = mParent->GetCocoaElement();
    mCocoaNode = NewElement(parent, NameOf(mName));
    std::string content;
    if (mData) {
        const size_t size = CPGetHandleSize(mData);
        if (mBase64)
            content = encodeBase64ToStringWithNewlines(*mData, size, true);
        else
            content = TextOf(std::string_view(*mData, size));
    } else {
        content = TextOf(std::string_view(reinterpret_cast<const char*>(mText + 1), mText[0]));
    }
    if (content.size() > size_t(INT_MAX)) CheckAllocated(nullptr);
    // Plain text: the serialiser escapes it.
    xmlNodePtr text = xmlNewDocTextLen(mCocoaNode.node->doc, X(content), int(content.size()));
    CheckAllocated(text);
    xmlAddChild(mCocoaNode.node, text);
}

// ---------------------------------------------------------------------------------

CPXMLWriterAttribute::CPXMLWriterAttribute(CPXMLWriterNode* parent, const unsigned char* name,
                                           const unsigned char* value, bool addToParent, bool ownedByParent)
    : CPXMLWriterElement(parent, ownedByParent) {
    CopyName(name, mName);
    CopyName(value, mValue);
    if (addToParent && parent) parent->AddAttribute(this);
}

void CPXMLWriterAttribute::WriteXML() {
    xmlNodePtr element = ParentElement();
    if (!element) return;
    const std::string value = TextOf(std::string_view(reinterpret_cast<const char*>(mValue + 1), mValue[0]));
    xmlAttrPtr made = xmlSetProp(element, X(NameOf(mName)), X(value));
    CheckAllocated(made);
    mCocoaNode = {mParent->GetCocoaElement().document, reinterpret_cast<xmlNodePtr>(made)};
}

// ---------------------------------------------------------------------------------
// Records and record sets

void CPXMLWriterAddData(CPXMLWriterNode& node, void* record, const CPDataStructure& structure, bool byCode) {
    CPXMLWriterNode data(&node, CPString("data"), true, false);
    data.WriteHeader();
    const int16_t count = structure.GetNbOfProperties();
    for (int16_t index = 1; index <= count; ++index) {
        Str255 name;
        if (byCode) {
            uint32_t code = 0, type = 0;
            int32_t offset = 0, size = 0;
            structure.GetPropertyInfos(index, code, type, offset, size);
            CPStrCopy(CPDataTypeString(code), name);
        } else {
            structure.GetPropertyName(index, name);
        }
        CPString text;
        structure.GetProperty(record, index, text);
        CPXMLWriterValue value(&data, name, text, false, false);
        value.WriteXML();
    }
}

void CPXMLWriterAddResourceSet(CPXMLWriterNode& node, uint32_t type, const CPResourceStructure& structure,
                               bool /*byCode*/) {
    CPResourceSet* set = structure.GetResourceSet();
    CPXMLWriterNode records(&node, CPDataTypeString(type), true, false);
    records.WriteHeader();
    if (!set) return;
    const short count = set->GetResourcesCount();
    for (short n = 1; n <= count; ++n) {
        short id = set->GetNthResource(n, true);
        CPXMLWriterNode resource(&records, CPString("resource"), true, false);
        resource.WriteHeader();
        CPXMLWriterValue idValue(&resource, CPString("id"), int32_t(id), false, false);
        idValue.WriteXML();
        Str255 name;
        set->GetResourceName(id, name);
        CPXMLWriterValue nameValue(&resource, CPString("name"), name, false, false);
        nameValue.WriteXML();
        // The record-set descriptions read the record through its id.
        CPXMLWriterAddData(resource, &id, structure, true);
    }
}
