// Record types described as classes with named, typed properties, and text access to the
// properties of one object of such a class. A class-data object is a session bound to one
// record type; the struct form takes its properties from a record description
// (CPDataStructure); an object reads and writes one property as text, converted by the
// property's type, through the raw property access its subclass gives.
#pragma once

#include "core/CPDataStructure.h"
#include "database/CPSimpleDBProvider.h"

class CPSimpleDBClassData : public CPSimpleDBSession {
public:
    CPSimpleDBClassData(CPSimpleDBDataProvider& provider, uint32_t type)
        : CPSimpleDBSession(provider, 0, true), mType(type) {}

    virtual int32_t GetNbOfProperties() { return 0; }
    // The four-char code of property n (from 1).
    virtual void GetNthProperty(int32_t n, uint32_t* code) = 0;
    // The type and byte size of the property with that code; false when there is none.
    virtual bool GetPropertyInfos(uint32_t code, uint32_t* type, int32_t* size) = 0;

    bool IsConcerned(const CPSimpleDBDataInfo& info) override { return info.type == mType; }
    uint32_t GetType() const { return mType; }

private:
    uint32_t mType;
};

// Properties from a record description, which must outlive the class.
class CPSimpleDBStructClassData : public CPSimpleDBClassData {
public:
    CPSimpleDBStructClassData(CPSimpleDBDataProvider& provider, uint32_t type, const CPDataStructure& structure)
        : CPSimpleDBClassData(provider, type), mStructure(structure) {}

    int32_t GetNbOfProperties() override { return mStructure.GetNbOfProperties(); }
    void GetNthProperty(int32_t n, uint32_t* code) override;
    bool GetPropertyInfos(uint32_t code, uint32_t* type, int32_t* size) override;
    const CPDataStructure& GetStructure() const { return mStructure; }

private:
    const CPDataStructure& mStructure;
};

// One object of a class. Texts are length-prefixed (Str255).
class CPSimpleDBObjectData {
public:
    CPSimpleDBObjectData(CPSimpleDBDataProvider& provider, CPSimpleDBClassData& classData, uint32_t objectID)
        : mProvider(provider), mClassData(classData), mObjectID(objectID) {}
    virtual ~CPSimpleDBObjectData() = default;
    CPSimpleDBObjectData(const CPSimpleDBObjectData&) = delete;
    CPSimpleDBObjectData& operator=(const CPSimpleDBObjectData&) = delete;

    virtual uint32_t GetDataSize() { return 0; }
    // The property's raw bytes (size of them) out of the object, and into it.
    virtual void GetPropertyData(uint32_t code, void* buffer, uint32_t size) = 0;
    virtual void SetPropertyData(uint32_t code, const void* data, uint32_t size) = 0;

    // The property as text: empty for a property the class does not have (the object is
    // then not read) and for a type without a text form.
    virtual void GetProperty(uint32_t code, unsigned char* text);
    // The text stored by the property's type; nothing for an unknown property, a text
    // that does not read as a number for a number, or a type without a text form.
    virtual void SetProperty(uint32_t code, const unsigned char* text);

    CPSimpleDBDataProvider& GetProvider() const { return mProvider; }
    CPSimpleDBClassData& GetClassData() const { return mClassData; }
    uint32_t GetObjectID() const { return mObjectID; }

private:
    CPSimpleDBDataProvider& mProvider;
    CPSimpleDBClassData& mClassData;
    uint32_t mObjectID;
};
