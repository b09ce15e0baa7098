// Two reference record kinds of a record database: countries (name, abbreviation,
// currency, dialling code) and postal codes (code, town, country). Each comes with its
// record layout and text conversion, a record description property by property, and an
// index over the records kept in a database: countries by the first 8 characters of
// their name, postal codes by the first 5 of their code. The country class describes
// country records kept as class data.
#pragma once

#include "core/CPDataStructure.h"
#include "database/CPSimpleDBClassData.h"
#include "core/CPException.h"
#include "database/CPSimpleDBIndex.h"

// Every text field is length-prefixed; conversions never read or write past a field,
// whatever its length byte says.
struct Country {
    unsigned char name[64];
    unsigned char abbreviation[16];
    unsigned char currency[16];
    unsigned char diallingCode[16];

    Country();
    // Host form (Mac Roman) to the stored form of an encoding, and back.
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
};
static_assert(sizeof(Country) == 112);

struct ZipCode {
    unsigned char code[16];
    unsigned char town[64];
    uint32_t country; // the data id of the country record

    ZipCode();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
    void ByteSwap() { country = CPSimpleDBSwap32(country); }
};
static_assert(sizeof(ZipCode) == 84 && offsetof(ZipCode, country) == 80);

// The record of the country class: the country's fields at the same offsets.
using CPSimpleDBCountryStruct = Country;

// Property codes (four characters, first in the most significant byte).
constexpr uint32_t kCPCountryNameProperty = CPFourCC("eman");
constexpr uint32_t kCPCountryAbbreviationProperty = CPFourCC("erba");
constexpr uint32_t kCPCountryCurrencyProperty = CPFourCC("nnom");
constexpr uint32_t kCPCountryDiallingProperty = CPFourCC("idni");
constexpr uint32_t kCPZipCodeCodeProperty = CPFourCC("edoc");
constexpr uint32_t kCPZipCodeTownProperty = CPFourCC("nwot");
constexpr uint32_t kCPZipCodeCountryProperty = CPFourCC("nuoc");

// Record type of the country class.
constexpr uint32_t kCPSimpleDBCountryClassType = CPFourCC("zipc");

class CPCountryDataStructure : public CPDataStructure {
public:
    CPCountryDataStructure() : CPDataStructure(4) {}
    CP_DATA_STRUCTURE_PROPERTY_INFOS(CPDataStructure);
};

class CPZipCodeDataStructure : public CPDataStructure {
public:
    CPZipCodeDataStructure() : CPDataStructure(3) {}
    CP_DATA_STRUCTURE_PROPERTY_INFOS(CPDataStructure);
};

// Country records kept as class data: the class is its own record description.
class CPSimpleDBCountryClass : public CPCountryDataStructure, public CPSimpleDBStructClassData {
public:
    explicit CPSimpleDBCountryClass(CPSimpleDBDataProvider& provider)
        : CPSimpleDBStructClassData(provider, kCPSimpleDBCountryClassType,
                                    static_cast<const CPCountryDataStructure&>(*this)) {}
    // By property number (the description's) and by code (the class's).
    using CPCountryDataStructure::GetPropertyInfos;
    using CPSimpleDBStructClassData::GetPropertyInfos;
};

// An index over records of one fixed-size kind T.
template <class T>
class CPSimpleDBIndex_T : public CPSimpleDBIndex {
public:
    using CPSimpleDBIndex::CPSimpleDBIndex;
    using CPSimpleDBIndex::Find;

    virtual CPSimpleDBIndexKeyValue DataToKey(const CPSimpleDBDataInfo& info, const T& record) = 0;
    virtual int32_t CompareData(CPSimpleDBDataID idA, const T& a, CPSimpleDBDataID idB, const T& b) = 0;
    virtual int32_t SearchData(const T& probe, const T& record) = 0;
    // The first record whose key is not before the probe's.
    bool Find(const T& probe, CPSimpleDBDataID* id, bool* exact) { return Find(&probe, sizeof(T), id, exact); }

    CPSimpleDBIndexKeyValue DataToKey(const CPSimpleDBDataInfo& info, const void* data, uint32_t size) override {
        return DataToKey(info, Record(data, size));
    }
    int32_t CompareData(CPSimpleDBDataID idA, const void* a, uint32_t sizeA, CPSimpleDBDataID idB, const void* b,
                        uint32_t sizeB) override {
        return CompareData(idA, Record(a, sizeA), idB, Record(b, sizeB));
    }
    int32_t SearchData(const void* probe, uint32_t probeSize, const void* b, uint32_t sizeB) override {
        return SearchData(Record(probe, probeSize), Record(b, sizeB));
    }

private:
    static T Record(const void* data, uint32_t size) {
        if (size != sizeof(T)) throw CPException(kCPSimpleDBRecordSizeErr);
        T record;
        std::memcpy(&record, data, sizeof(T));
        return record;
    }
};

// Declares, inside an index of T records, its own key and orders (the forms over stored
// bytes staying the template's).
#define CP_SIMPLEDB_INDEX_ORDERS(T)                                                                    \
    using CPSimpleDBIndex_T<T>::DataToKey;                                                             \
    using CPSimpleDBIndex_T<T>::CompareData;                                                           \
    using CPSimpleDBIndex_T<T>::SearchData;                                                            \
    CPSimpleDBIndexKeyValue DataToKey(const CPSimpleDBDataInfo& info, const T& record) override;       \
    int32_t CompareData(CPSimpleDBDataID idA, const T& a, CPSimpleDBDataID idB, const T& b) override;  \
    int32_t SearchData(const T& probe, const T& record) override

class CPCountryIndex : public CPSimpleDBIndex_T<Country> {
public:
    explicit CPCountryIndex(CPSimpleDBDataHandler& handler);
    CP_SIMPLEDB_INDEX_ORDERS(Country);
};

class CPZipCodeIndex : public CPSimpleDBIndex_T<ZipCode> {
public:
    explicit CPZipCodeIndex(CPSimpleDBDataHandler& handler);
    CP_SIMPLEDB_INDEX_ORDERS(ZipCode);
    CPSimpleDBDataHandler& GetZipCodeHandler() const { return mHandler; }

private:
    CPSimpleDBDataHandler& mHandler;
};
