// Writing XML (account and group exports, synchronisation set-ups, web-service
// requests): a tree of writer objects that builds the platform's XML tree, which the
// document serialises pretty-printed as UTF-8 (version 1.0) into a stream. Texts are
// handed over as Mac Roman; escaping is the serialiser's. Characters that XML 1.0
// cannot carry at all (control characters other than tab, LF and CR) are left out,
// and names are escaped as CPXMLNames.h says, so the output is always well-formed.
//
// A parent's element exists only after its WriteHeader: the document writes its
// children after it by itself; code that writes step by step calls WriteHeader of a
// new node at once.
#pragma once

#include "core/CPArray.h"
#include "core/CPXMLDocument.h"

class CPStream;
class CPDataStructure;
class CPResourceStructure;
class CPXMLWriterNode;
class CPXMLWriterAttribute;

class CPXMLWriterElement {
public:
    CPXMLWriterElement(CPXMLWriterNode* parent, bool ownedByParent);
    // Takes itself out of its parent's lists.
    virtual ~CPXMLWriterElement();
    CPXMLWriterElement(const CPXMLWriterElement&) = delete;
    CPXMLWriterElement& operator=(const CPXMLWriterElement&) = delete;

    // Deletes the element when its parent owns it; otherwise it forgets the parent.
    virtual void FatherBeingDeleted();
    virtual void WriteXML() = 0;

    const CPXMLPlatformNode& GetCocoaNode() const { return mCocoaNode; }
    CPXMLWriterNode* GetParent() const { return mParent; }

protected:
    // The parent's platform element, made by the parent's WriteHeader; none before.
    _xmlNode* ParentElement() const;

    CPXMLWriterNode* mParent;
    bool mOwnedByParent;
    CPXMLPlatformNode mCocoaNode;
};

class CPXMLWriterNode : public CPXMLWriterElement {
public:
    // A node with no parent.
    explicit CPXMLWriterNode(const unsigned char* rootName);
    // With addToParent the node appends itself to the parent's child elements.
    CPXMLWriterNode(CPXMLWriterNode* parent, const unsigned char* name, bool addToParent, bool ownedByParent);
    // Deletes the children and attributes it owns; the others forget it.
    ~CPXMLWriterNode() override;

    void WriteXML() override; // WriteHeader, WriteElements, WriteFooter
    virtual void WriteHeader();
    virtual void WriteElements();
    virtual void WriteFooter();

    // The lists never own; positions from 1.
    void AddElement(CPXMLWriterElement* element);
    void AddAttribute(CPXMLWriterAttribute* attribute);
    bool RemoveElement(CPXMLWriterElement* element);
    bool RemoveAttribute(CPXMLWriterAttribute* attribute);
    uint32_t GetNbOfElements() const { return mElements.GetNumItems(); }
    uint32_t GetNbOfAttributes() const { return mAttributes.GetNumItems(); }
    CPXMLWriterElement* GetNthElement(uint32_t n) const;
    CPXMLWriterAttribute* GetNthAttribute(uint32_t n) const;
    const unsigned char* GetIdentifier() const { return mName; }
    const CPXMLPlatformNode& GetCocoaElement() const { return mCocoaNode; }

protected:
    friend class CPXMLWriterElement;
    // Creates the element under the parent's one (or alone) and writes the attributes.
    void MakeElement();

    unsigned char mName[256];
    CPObjectArray_T<CPXMLWriterElement> mElements;
    CPObjectArray_T<CPXMLWriterElement> mAttributes; // all CPXMLWriterAttribute
};

class CPXMLWriterDocument : public CPXMLWriterNode {
public:
    CPXMLWriterDocument(CPStream& stream, const unsigned char* rootName);

    // Makes the platform document around the root element.
    void WriteHeader() override;
    // Serialises the document into the stream, once.
    void WriteFooter() override;

protected:
    CPStream& mStream;
    std::shared_ptr<struct _xmlDoc> mDocument;
};

// An element with a simple content.
class CPXMLWriterValue : public CPXMLWriterElement {
public:
    CPXMLWriterValue(CPXMLWriterNode* parent, const unsigned char* name, const unsigned char* text,
                     bool addToParent, bool ownedByParent);
    CPXMLWriterValue(CPXMLWriterNode* parent, const unsigned char* name, int32_t number, bool addToParent,
                     bool ownedByParent);
    // The number in the system's format with that many decimals.
    CPXMLWriterValue(CPXMLWriterNode* parent, const unsigned char* name, double number, short decimals,
                     bool addToParent, bool ownedByParent);
    // Keeps a copy of the handle's bytes: Mac Roman text, or with base64 any bytes,
    // written as Base64 in lines.
    CPXMLWriterValue(CPXMLWriterNode* parent, const unsigned char* name, Handle data, bool base64,
                     bool addToParent, bool ownedByParent);
    ~CPXMLWriterValue() override;

    void WriteXML() override;
    const unsigned char* GetIdentifier() const { return mName; }

protected:
    unsigned char mName[256];
    unsigned char mText[256];
    Handle mData = nullptr;
    bool mBase64 = false;
};

class CPXMLWriterAttribute : public CPXMLWriterElement {
public:
    // With addToParent the attribute appends itself to the parent's attributes.
    CPXMLWriterAttribute(CPXMLWriterNode* parent, const unsigned char* name, const unsigned char* value,
                         bool addToParent, bool ownedByParent);

    // Sets the attribute on the parent's element (replacing one of the same name).
    void WriteXML() override;
    const unsigned char* GetIdentifier() const { return mName; }

protected:
    unsigned char mName[256];
    unsigned char mValue[256];
};

// A record as a "data" element under the node, one value per property holding the
// property as text, named by its four-char code or by its display name.
void CPXMLWriterAddData(CPXMLWriterNode& node, void* record, const CPDataStructure& structure, bool byCode);
// A record set as an element named by the type's four characters, holding for each
// record in the set's order a "resource" with "id", "name" and "data" (by code).
// The flag is not used: codes are always used.
void CPXMLWriterAddResourceSet(CPXMLWriterNode& node, uint32_t type, const CPResourceStructure& structure,
                               bool byCode);
