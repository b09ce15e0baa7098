// Reading XML (downloaded orders, synchronisation set-ups, web-service answers): a
// small layer over the platform's XML tree. Texts come out as Mac Roman
// length-prefixed strings, cut to 254 characters before conversion (empty when those
// have no Mac Roman form), or whole as handles. Names are matched ignoring case and diacritics.
// The parser never loads a DTD or an external entity and never goes to the network:
// references to external entities read as nothing. The document's own entities are
// replaced once, when it is read, within bounds: 64 KiB of added text for one element's
// or attribute's own content, 256 KiB for the whole document, 8 levels deep.
#pragma once

#include "core/CocoaStrings.h"
#include "platform/MemoryHandle.h"
#include "platform/PlatformTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct _xmlAttr;
struct _xmlDoc;
struct _xmlNode;

// A node of the platform's XML tree; it keeps the tree it belongs to alive.
struct CPXMLPlatformNode {
    std::shared_ptr<_xmlDoc> document;
    _xmlNode* node = nullptr;
};

// Node kinds; any other kind of node is 0.
constexpr uint32_t kCPXMLDocumentKind = CPFourCC("DOCU");
constexpr uint32_t kCPXMLElementKind = CPFourCC("ELEM");

// A decimal integer as the platform reads one from a text: a sign, then the digits up to
// the first other character, saturated at the 32-bit limits (0 for no digits).
int32_t CPXMLDecimalPrefix(std::string_view text);

class CPXMLNode;
class CPXMLDocument;

// The children of one node. Counts and positions are from 1; every node handed out
// is a new reader object that the caller deletes.
class CPXMLTree {
public:
    explicit CPXMLTree(CPXMLPlatformNode node);
    virtual ~CPXMLTree();
    CPXMLTree(const CPXMLTree&) = delete;
    CPXMLTree& operator=(const CPXMLTree&) = delete;

    virtual int32_t GetNbOfNodes();
    virtual bool GetNthNode(int32_t n, CPXMLNode*& node);
    // The first direct child of that name.
    virtual bool GetNode(const unsigned char* name, CPXMLNode*& node);
    virtual bool GetNodeType(const unsigned char* name, uint32_t& type);
    virtual bool GetNodeValue(const unsigned char* name, unsigned char* text);
    virtual bool GetNodeValue(const unsigned char* name, int32_t& number);
    virtual Handle GetNodeValue(const unsigned char* name, bool base64);
    // For an element: a new document with it as its root. The tree is never changed
    // once read, so the document shares it rather than copying it, and keeps it alive.
    virtual bool GetNodeDocument(CPXMLDocument*& document);
    virtual int32_t CountNodes(const unsigned char* name);
    virtual bool GetNthNode(const unsigned char* name, int32_t n, CPXMLNode*& node);
    virtual int32_t CountNodes(uint32_t kind);
    virtual bool GetNthNode(uint32_t kind, int32_t n, CPXMLNode*& node);
    virtual int32_t CountNodes(uint32_t kind, const unsigned char* name);
    virtual bool GetNthNode(uint32_t kind, const unsigned char* name, int32_t n, CPXMLNode*& node);

    const CPXMLPlatformNode& GetPlatformNode() const { return mNode; }

protected:
    CPXMLTree() = default;

    CPXMLPlatformNode mNode;
    // A document made of one element of a tree: mNode is that element, its only child.
    bool mElementAsRoot = false;

private:
    // Which children a count or a walk looks at.
    struct Filter {
        bool byKind = false;
        uint32_t kind = 0;
        bool byName = false;
        std::string name; // length-prefixed, as given
        bool operator==(const Filter&) const = default;
    };
    static Filter KindFilter(uint32_t kind);
    static Filter NameFilter(const unsigned char* name, Filter filter);
    const std::vector<_xmlNode*>& Children();
    int32_t Count(const Filter& filter);
    bool FindNth(const Filter& filter, int32_t n, CPXMLNode*& node);

    // The tree does not change once read: its children are listed once, and the last
    // count and the last match are kept, so that a walk from 1 to n costs one pass.
    std::vector<_xmlNode*> mChildren;
    bool mChildrenListed = false;
    Filter mCountFilter;
    int32_t mCount = -1;
    Filter mWalkFilter;
    int32_t mWalkMatches = 0; // matches up to and including mWalkIndex
    size_t mWalkIndex = 0;
};

class CPXMLNode : public CPXMLTree {
public:
    explicit CPXMLNode(CPXMLPlatformNode node) : CPXMLTree(std::move(node)) {}

    virtual uint32_t GetType();
    virtual void GetName(unsigned char* name); // empty for anything but an element
    // The node's text (all the text inside it); false when there is no node.
    virtual bool GetValue(unsigned char* text);
    // The text read as a decimal integer.
    virtual bool GetValue(int32_t& number);
    // A new handle, owned by the caller: the text in Mac Roman, or with base64 the
    // bytes the text decodes to; null when there is no value.
    virtual Handle GetValue(bool base64);
    virtual int32_t GetNbOfAttributes();
    virtual bool GetNthAttribute(int32_t n, unsigned char* name, unsigned char* value);
    virtual bool GetAttribute(const unsigned char* name, unsigned char* value);

    // Attribute names converted from the tree so far (each is converted once).
    int32_t GetAttributeNamesRead() const { return mAttributeNamesRead; }

private:
    const std::vector<_xmlAttr*>& Attributes();

    std::vector<_xmlAttr*> mAttributes;
    // The attributes by their name as a look-up compares it (Mac Roman, case and
    // diacritics folded): the first of each name, built with the list.
    std::unordered_map<std::string, size_t> mAttributeIndex;
    bool mAttributesListed = false;
    int32_t mAttributeNamesRead = 0;
};

class CPXMLDocument : public CPXMLTree {
public:
    // The bytes of an XML file, parsed strictly.
    explicit CPXMLDocument(Handle xml);
    // Parsed with repair of malformed input.
    explicit CPXMLDocument(const CocoaData& xml);
    // A document whose root is the element, within the element's own tree.
    explicit CPXMLDocument(const CPXMLPlatformNode& element);

    virtual bool IsValid();
};
