// Descriptions of flat, fixed-size records, property by property: a four-char code,
// a four-char type, a byte offset, a size and a display name. Every generic form of
// a record (text, tagged binary stream, byte-order swap, Mac/Windows texts, SQL,
// tagged text, XML, scripting) goes through this table.
#pragma once

#include "core/CPDataEncoding.h"
#include "core/CPModelObject.h"
#include "core/CPSQLForm.h"
#include "core/CPString.h"
#include "platform/PlatformTypes.h"

class CPStream;
class CPTextStream;
class CPResourceSet;

// Property types.
constexpr uint32_t kCPBoolProperty = CPFourCC("bool");   // 1 byte, 0 or 1
constexpr uint32_t kCPCharProperty = CPFourCC("char");   // 1 byte
constexpr uint32_t kCPCodeProperty = CPFourCC("code");   // four-char code
constexpr uint32_t kCPColorProperty = CPFourCC("colr");  // red, green, blue, 16 bits each
constexpr uint32_t kCPDateProperty = CPFourCC("date");   // seconds since 1904
constexpr uint32_t kCPEnumProperty = CPFourCC("enum");   // 1 byte, unsigned
constexpr uint32_t kCPFSSpecProperty = CPFourCC("fspc"); // a file reference
constexpr uint32_t kCPLongProperty = CPFourCC("long");   // 32 bits, signed
constexpr uint32_t kCPNumProperty = CPFourCC("num ");    // double
constexpr uint32_t kCPPStrProperty = CPFourCC("pstr");   // length byte and size - 1 characters
constexpr uint32_t kCPRsidProperty = CPFourCC("rsid");   // 16-bit id of a record
constexpr uint32_t kCPShortProperty = CPFourCC("shrt");  // 16 bits, signed
constexpr uint32_t kCPUnknownProperty = CPFourCC("????");

// Offset of a property that is not stored in the record (computed or referenced).
constexpr int32_t kCPComputedPropertyOffset = 65535;

// Bare code thrown when a text does not read as a number or a date.
constexpr short kCPBadPropertyText = 9;

// String lists: 257 holds the texts of true (1) and false (2); 273 the display
// names of the properties of records kept in a record set.
enum { kCPBooleanStrings = 257, kCPTrueIndex = 1, kCPFalseIndex = 2, kCPResourcePropertyNames = 273 };

// Property 1 of a record kept in a record set: its name.
constexpr uint32_t kCPNameProperty = CPFourCC("name");

class CPDataStructure {
public:
    explicit CPDataStructure(int16_t nbOfProperties) : mNbOfProperties(nbOfProperties) {}
    virtual ~CPDataStructure() = default;
    CPDataStructure(const CPDataStructure&) = delete;
    CPDataStructure& operator=(const CPDataStructure&) = delete;

    virtual int16_t GetNbOfProperties() const { return mNbOfProperties; }
    virtual unsigned char* GetPropertyName(int16_t index, unsigned char* name) const;
    virtual void GetPropertyInfos(int16_t index, uint32_t& code, uint32_t& type, int32_t& offset,
                                  int32_t& size) const;

    // Raw values: size bytes at record + offset. A 'pstr' value is a length-prefixed
    // text of at most size - 1 characters, so value needs room for size bytes (256
    // for texts).
    virtual void GetProperty(const void* record, int16_t index, void* value) const;
    virtual void SetProperty(void* record, int16_t index, const void* value) const;

    // Text forms by type. Setting returns the text as stored (emptied for types that
    // are not stored from text); unreadable numbers and dates throw the bare code 9.
    // (Subclasses that override one GetProperty or SetProperty bring the others in
    // with a using-declaration.)
    virtual void GetProperty(const void* record, int16_t index, CPString& text) const;
    virtual void SetProperty(void* record, int16_t index, CPString& text) const;

    // Around a run of property sets on one record (a record read from a file): a
    // table whose sets each store the whole record may hold it meanwhile and store it
    // once at the end. Calls pair up; nothing by default.
    virtual void BeginChanges(const void* /*record*/) const {}
    virtual void EndChanges() const {}

    // A record of a set by id: its name, or an empty text when the set has no such
    // record.
    virtual void GetProperty(CPResourceSet& set, short id, CPString& text) const;
    // The id of the set's record of that name (0 for an empty name). Without one,
    // and when create is set and data given, a record is added with a new id, the
    // name made unique by the set, the data and the set's default size.
    virtual void SetProperty(CPResourceSet& set, const unsigned char* name, short& id, bool create,
                             const void* data) const;

    virtual bool FindPropertyIndex(const unsigned char* name, int16_t& index) const;
    virtual bool FindProperty(uint32_t code, int16_t& index) const;

    // The tagged record stream: a 32-bit count, then per property its code, its type
    // and its value.
    virtual void DataToStream(const void* record, CPStream& stream, const CPDataEncoding& encoding) const;
    virtual void StreamToData(CPStream& stream, void* record, const CPDataEncoding& encoding) const;

    // Reverses the byte order of every number of the record, in place.
    virtual void EndianSwap(void* record) const;
    virtual void MacWinSwap(void* record) const { EndianSwap(record); }
    virtual void MacToWin(void* record) const;
    virtual void WinToMac(void* record) const;

    // The SQL form (see CPSQLForm.h).
    virtual unsigned char* GetPropertySQLType(int16_t index, unsigned char* type) const;
    virtual void GetPropertySQLInfos(int16_t index, unsigned char* columnName, bool& notNull,
                                     unsigned char* defaultValue, CPSQLKey& key) const;
    // The value as a quoted SQL literal of its text form.
    virtual void GetPropertySQLData(const void* record, int16_t index, CPString& text) const;
    // Writes one column per defined property (an undefined index has no column).
    virtual void CreateSQLTable(const unsigned char* tableName, CPTextStream& stream, bool dropFirst,
                                bool withIdColumn, int32_t autoIncrementStart) const;
    // Whether the index has a column in the table: values written for a row must
    // skip the same indexes to stay aligned with the columns.
    bool IsSQLColumn(int16_t index) const;
    virtual void InsertSQLData(const void* /*record*/, CPTextStream& /*stream*/) const {}

private:
    int16_t mNbOfProperties;
};

// Declare, inside a description derived from Base, its own names and places of the
// properties (the other forms of a value staying Base's), and its own raw values.
#define CP_DATA_STRUCTURE_PROPERTY_INFOS(Base)                                             \
    using Base::GetProperty;                                                               \
    using Base::SetProperty;                                                               \
    unsigned char* GetPropertyName(int16_t index, unsigned char* name) const override;     \
    void GetPropertyInfos(int16_t index, uint32_t& code, uint32_t& type, int32_t& offset,  \
                          int32_t& size) const override
#define CP_DATA_STRUCTURE_RAW_VALUES                                                  \
    void GetProperty(const void* record, int16_t index, void* value) const override;  \
    void SetProperty(void* record, int16_t index, const void* value) const override

// The description of the records of a record set. The record argument of its get
// and set operations points to the record's 16-bit id; property 1 is the record's
// name, kept by the set.
class CPResourceStructure : public CPDataStructure {
public:
    CPResourceStructure(int16_t nbOfProperties, CPResourceSet* set)
        : CPDataStructure(nbOfProperties), mSet(set) {}

    CPResourceSet* GetResourceSet() const { return mSet; }

    CP_DATA_STRUCTURE_PROPERTY_INFOS(CPDataStructure);
    // Property 1 through the set's name operations. Other stored properties are read
    // from, and written to, the record that the id names in the set; a field beyond
    // the record's bytes is left alone.
    CP_DATA_STRUCTURE_RAW_VALUES;

private:
    CPResourceSet* mSet;
};

// A description tied to a scripting object.
class CPObjectStructure : public CPDataStructure {
public:
    CPObjectStructure(int16_t nbOfProperties, CPModelObject* owner, uint32_t classCode)
        : CPDataStructure(nbOfProperties), mOwner(owner), mClassCode(classCode) {}

    CPModelObject* GetOwner() const { return mOwner; }
    uint32_t GetClassCode() const { return mClassCode; }

private:
    CPModelObject* mOwner;
    uint32_t mClassCode;
};

// A scripting object built on a CPObjectStructure.
class CPModelObjectStructure : public CPCustomModelObject {
public:
    CPModelObjectStructure(const CPObjectStructure& structure, uint32_t index)
        : CPCustomModelObject(structure.GetOwner(), structure.GetClassCode()), mStructure(structure),
          mIndex(index) {}

    const CPObjectStructure& GetStructure() const { return mStructure; }
    uint32_t GetIndex() const { return mIndex; }

private:
    const CPObjectStructure& mStructure;
    uint32_t mIndex;
};

// One property of one description.
class CPDataPropertyAccessor {
public:
    CPDataPropertyAccessor(const CPDataStructure& structure, int16_t index)
        : mStructure(structure), mIndex(index) {}
    virtual ~CPDataPropertyAccessor() = default;

    virtual uint32_t GetType() const;
    virtual int32_t GetSize() const;
    virtual void GetValue(const void* record, void* value) const {
        mStructure.GetProperty(record, mIndex, value);
    }
    virtual void SetValue(void* record, const void* value) const {
        mStructure.SetProperty(record, mIndex, value);
    }
    virtual void GetProperty(const void* record, CPString& text) const {
        mStructure.GetProperty(record, mIndex, text);
    }
    virtual void SetProperty(void* record, CPString& text) const {
        mStructure.SetProperty(record, mIndex, text);
    }

private:
    const CPDataStructure& mStructure;
    int16_t mIndex;
};
