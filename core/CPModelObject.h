// The scripting object model: documents, windows and records seen as a tree of
// nodes, each with a class, a name, an id and an index among its siblings, elements
// of a class found by position or by name, and properties read and written by
// four-char code. Application classes derive from these bases; nothing walks the tree
// from outside. The descriptor helpers at the end are the conversions a request
// handler would use on property values.
#pragma once

#include "platform/Desktop.h"
#include "platform/PlatformTypes.h"

#include <cstring>

class CPDataStructure;
class CPResourceSet;

// Property codes every node knows.
constexpr uint32_t kCPObjectNameProperty = CPFourCC("pnam");
constexpr uint32_t kCPObjectIDProperty = CPFourCC("ID  ");
constexpr uint32_t kCPObjectIndexProperty = CPFourCC("pidx");

// Value types of properties: the record property types read and written by the
// data-structure lookup, and unsigned 32-bit for ids and indexes.
constexpr uint32_t kCPLongValue = CPFourCC("long");
constexpr uint32_t kCPBoolValue = CPFourCC("bool");
constexpr uint32_t kCPDateValue = CPFourCC("date");
constexpr uint32_t kCPShortValue = CPFourCC("shrt");
constexpr uint32_t kCPNumValue = CPFourCC("num ");
constexpr uint32_t kCPTextValue = CPFourCC("pstr");
constexpr uint32_t kCPUnsignedValue = CPFourCC("magn");

// A property value: its type and the value in that type's width. No conversion
// happens between types: a value of the wrong type is refused where it is written.
class CPModelValue {
public:
    CPModelValue() = default;
    static CPModelValue Long(int32_t v) { return Integer(kCPLongValue, v); }
    static CPModelValue Date(uint32_t v) { return Integer(kCPDateValue, int64_t(v)); }
    static CPModelValue Short(int16_t v) { return Integer(kCPShortValue, v); }
    static CPModelValue Bool(uint8_t v) { return Integer(kCPBoolValue, v); }
    static CPModelValue Unsigned(uint32_t v) { return Integer(kCPUnsignedValue, int64_t(v)); }
    static CPModelValue Num(double v) {
        CPModelValue r;
        r.mType = kCPNumValue;
        r.mNum = v;
        return r;
    }
    static CPModelValue Text(const unsigned char* s) {
        CPModelValue r;
        r.mType = kCPTextValue;
        if (s) std::memcpy(r.mText, s, size_t(s[0]) + 1);
        return r;
    }

    uint32_t GetType() const { return mType; } // 0 for no value
    int32_t GetLong() const { return int32_t(mInteger); }
    uint32_t GetDate() const { return uint32_t(mInteger); }
    int16_t GetShort() const { return int16_t(mInteger); }
    uint8_t GetBool() const { return uint8_t(mInteger); }
    uint32_t GetUnsigned() const { return uint32_t(mInteger); }
    double GetNum() const { return mNum; }
    const unsigned char* GetText() const { return mText; }

private:
    static CPModelValue Integer(uint32_t type, int64_t v) {
        CPModelValue r;
        r.mType = type;
        r.mInteger = v;
        return r;
    }

    uint32_t mType = 0;
    int64_t mInteger = 0;
    double mNum = 0;
    unsigned char mText[256] = {0};
};

// The platform object behind a node; lightweight nodes are their own.
class CPNullObject {
public:
    virtual ~CPNullObject() = default;
};

class CPModelObject {
public:
    // The parent is asked for its platform object; neither is kept.
    CPModelObject(CPModelObject* parent, uint32_t classCode);
    virtual ~CPModelObject() = default;
    CPModelObject(const CPModelObject&) = delete;
    CPModelObject& operator=(const CPModelObject&) = delete;

    virtual CPNullObject* GetPlatformModelObject() = 0;
    virtual uint32_t GetObjectType();                // 0
    virtual void GetObjectName(unsigned char* name); // empty
    virtual bool GetObjectID(uint32_t& id);
    virtual bool GetObjectIndex(uint32_t& index);
    virtual bool GetSubModelCount(uint32_t classCode, uint32_t& count);
    // Nodes handed out are new objects that the caller deletes.
    virtual bool GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position, CPModelObject*& node);
    virtual bool GetSubModelByName(uint32_t classCode, const unsigned char* name, CPModelObject*& node);
    virtual bool SetObjectProperty(uint32_t property, const CPModelValue& value);
    // 'pnam', 'ID  ' and 'pidx' from the three operations above; false otherwise.
    virtual bool GetObjectProperty(uint32_t property, CPModelValue& value);
    virtual bool GetObjectProperty(uint32_t property, CPModelObject*& node);
    virtual bool MakeNewObject(uint32_t classCode, CPModelObject*& node);
    virtual bool DeleteMySelf();
};

// Base of application classes that are model objects themselves (the container,
// documents, windows).
class CPDefinedModelObject : public CPModelObject {
public:
    using CPModelObject::CPModelObject;
    CPNullObject* GetPlatformModelObject() override = 0;
};

// A lightweight node that is its own platform object.
class CPCustomModelObject : public CPModelObject, public CPNullObject {
public:
    using CPModelObject::CPModelObject;
    CPNullObject* GetPlatformModelObject() override { return this; }
};

// A node made to answer one request and deleted afterwards.
class CPTempModelObject : public CPCustomModelObject {
public:
    using CPCustomModelObject::CPCustomModelObject;
};

// A node whose properties a data structure describes (not owned).
class CPDataStructureModelObject : public CPTempModelObject {
public:
    CPDataStructureModelObject(CPModelObject* parent, const CPDataStructure* structure, uint32_t classCode);

    const CPDataStructure* GetDataStructure() const { return mStructure; }

    // The property of that code in the record at data, by the property's type:
    // 'long', 'bool', 'date', 'shrt' and 'num ' as raw values, 'pstr' as text.
    // False for an unknown code, another type or a value of the wrong type.
    virtual bool GetDataProperty(void* data, uint32_t property, CPModelValue& value);
    virtual bool SetDataProperty(void* data, uint32_t property, const CPModelValue& value);

protected:
    const CPDataStructure* mStructure;
};

// A record of a record set (neither owned); id 0 stands for a record that does not
// exist (yet).
class CPResourceModelObject : public CPDataStructureModelObject {
public:
    struct ByPosition {
        uint32_t position; // from 1, in the set's index order
    };
    struct ByName {
        const unsigned char* name;
    };
    struct ByID {
        short id;
    };
    struct New {};

    CPResourceModelObject(CPModelObject* parent, CPResourceSet* set, const CPDataStructure* structure,
                          uint32_t classCode, ByPosition position);
    CPResourceModelObject(CPModelObject* parent, CPResourceSet* set, const CPDataStructure* structure,
                          uint32_t classCode, ByName name);
    CPResourceModelObject(CPModelObject* parent, CPResourceSet* set, const CPDataStructure* structure,
                          uint32_t classCode, ByID id);
    // Adds a new record to the set at once, with the set's default contents and its
    // new-record name made unique.
    CPResourceModelObject(CPModelObject* parent, CPResourceSet* set, const CPDataStructure* structure,
                          uint32_t classCode, New);

    CPResourceSet* GetResourceSet() const { return mSet; }
    short GetResourceID() const { return mID; }

    void GetObjectName(unsigned char* name) override;
    bool GetObjectID(uint32_t& id) override;
    bool GetObjectIndex(uint32_t& index) override;
    bool GetObjectProperty(uint32_t property, CPModelValue& value) override;
    using CPModelObject::GetObjectProperty;
    bool SetObjectProperty(uint32_t property, const CPModelValue& value) override;
    bool DeleteMySelf() override;

protected:
    // For derived classes that find the id themselves.
    CPResourceModelObject(CPModelObject* parent, CPResourceSet* set, const CPDataStructure* structure,
                          uint32_t classCode);
    bool Exists();

    CPResourceSet* mSet;
    short mID = 0;
};

// A record that hangs under a record of a parent set.
class CPSubResourceModelObject : public CPResourceModelObject {
public:
    // By position among the parent record's children (from 1).
    CPSubResourceModelObject(CPModelObject* parent, CPResourceSet* set, const CPDataStructure* structure,
                             uint32_t classCode, CPResourceSet* parentSet, short parentID,
                             ByPosition position);
    CPSubResourceModelObject(CPModelObject* parent, CPResourceSet* set, const CPDataStructure* structure,
                             uint32_t classCode, CPResourceSet* parentSet, short parentID, ByName name);
    CPSubResourceModelObject(CPModelObject* parent, CPResourceSet* set, const CPDataStructure* structure,
                             uint32_t classCode, CPResourceSet* parentSet, short parentID, ByID id);
    CPSubResourceModelObject(CPModelObject* parent, CPResourceSet* set, const CPDataStructure* structure,
                             uint32_t classCode, CPResourceSet* parentSet, short parentID, New);

    CPResourceSet* GetParentResourceSet() const { return mParentSet; }
    short GetParentResourceID() const { return mParentID; }

    // The position among the parent's children in the parent set's index.
    bool GetObjectIndex(uint32_t& index) override;

protected:
    CPResourceSet* mParentSet;
    short mParentID;
};

// Descriptor helpers. A failed coercion throws CPException(-10001).
constexpr short kCPCoercionError = -10001;
constexpr DescType kCPTypeIEEE64 = CPFourCC("doub");
constexpr DescType kCPTypeLongDateTime = CPFourCC("ldt ");
double AEExtractNum(const AEDesc& desc);
uint32_t AEExtractDate(const AEDesc& desc);
void AESetDate(uint32_t date, AEDesc& desc);
uint32_t AEExtractEnum(const AEDesc& desc); // the first four bytes, no coercion
