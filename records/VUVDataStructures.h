// Property tables of records: the base that every table of a record type builds
// on, and the helpers they share (references, lists of ids, month filters).
//
// A table is a list of rows indexed by property number from 1. Besides what
// GetPropertyInfos reports (code, type, offset, size), each row carries the byte
// width of the record field that really holds the value. Every raw copy goes
// through that width, clamped to the record's end, so that a row whose reported
// size is larger than its field (a text bound given 7 bytes in a 6-byte field)
// never reads or writes its neighbour.
#pragma once

#include "core/CPDataStructure.h"

#include <cstddef>
#include <vector>

class CPResourceSet;

enum class VUVPropertyKind : uint8_t {
    kUndefined, // '????': reads and writes nothing
    kStored,    // the bytes of its field
    kName,      // the record's name, kept by the record set
    kReference, // a 16-bit record id in the record; the value is that record's name
    kList,      // a list of record ids; the value is the names joined by commas
    kSpecial,   // read and written by the table itself (computed, text forms only)
};

// What a text property's size counts.
enum class VUVTextSize : uint8_t {
    kBytes,      // the field's bytes: at most size - 1 characters
    kCharacters, // characters: at most size characters
};

struct VUVPropertyRow {
    uint32_t code = kCPUnknownProperty;
    uint32_t type = kCPUnknownProperty;
    int32_t offset = 0;
    int32_t size = 0;
    VUVPropertyKind kind = VUVPropertyKind::kUndefined;
    int32_t field = 0;   // bytes of the record field that holds the value
    int16_t target = -1; // references and lists: which of the table's target sets
};

// Row builders.
constexpr VUVPropertyRow VUVUndefinedRow() {
    return {};
}
constexpr VUVPropertyRow VUVNameRow() {
    return {kCPNameProperty, kCPPStrProperty, kCPComputedPropertyOffset, 256, VUVPropertyKind::kName, 0, -1};
}
// A plain field; field defaults to size.
constexpr VUVPropertyRow VUVStoredRow(uint32_t code, uint32_t type, int32_t offset, int32_t size,
                                      int32_t field = 0) {
    return {code, type, offset, size, VUVPropertyKind::kStored, field ? field : size, -1};
}
// A 16-bit record id; the value is the name of that record in the target set.
constexpr VUVPropertyRow VUVReferenceRow(uint32_t code, int32_t offset, int16_t target) {
    return {code, kCPPStrProperty, offset, 256, VUVPropertyKind::kReference, 2, target};
}
constexpr VUVPropertyRow VUVListRow(uint32_t code, int32_t offset, int32_t field, int16_t target) {
    return {code, kCPPStrProperty, offset, 256, VUVPropertyKind::kList, field, target};
}
constexpr VUVPropertyRow VUVSpecialRow(uint32_t code, uint32_t type, int32_t offset, int32_t size,
                                       int32_t field) {
    return {code, type, offset, size, VUVPropertyKind::kSpecial, field, -1};
}

// Short names for writing tables of rows: a file of tables says
// `using namespace VUVRowNames;` in its own unnamed namespace.
namespace VUVRowNames {
constexpr uint32_t C(const char (&code)[5]) {
    return CPFourCC(code);
}
constexpr uint32_t kPStr = kCPPStrProperty;
constexpr uint32_t kNum = kCPNumProperty;
constexpr uint32_t kShrt = kCPShortProperty;
constexpr uint32_t kLong = kCPLongProperty;
constexpr uint32_t kBool = kCPBoolProperty;
constexpr uint32_t kEnum = kCPEnumProperty;
constexpr uint32_t kDate = kCPDateProperty;
// The rows of a table, as the table constructors count them.
template <size_t N> constexpr int16_t Count(const VUVPropertyRow (&)[N]) {
    return int16_t(N);
}
} // namespace VUVRowNames

// ---- Shared helpers.

// The name of the record of that id in the set; empty when the set is null, the id
// is 0 or no record bears it.
unsigned char* VUVReferenceName(CPResourceSet* set, short id, unsigned char* name);
// The id of the record bearing that name; 0 for an empty name, a null set or no
// such record.
short VUVReferenceID(CPResourceSet* set, const unsigned char* name);

// The names of the ids that exist in the set, in order, joined by one comma (cut
// at 255 characters, never inside a name).
unsigned char* VUVListText(CPResourceSet* set, const std::vector<short>& ids, unsigned char* text);
// The ids of the comma-separated names (not trimmed) that records of the set bear.
std::vector<short> VUVListIDs(CPResourceSet* set, const unsigned char* text);

// Month filters as text: twelve characters from January, 'O' selected, 'N' not.
// Bit m - 1 of the mask is month m.
unsigned char* VUVMonthFilterText(uint32_t mask, unsigned char* text);
// Month k is selected when the text has a k-th character that is not 'N'.
uint32_t VUVMonthFilterMask(const unsigned char* text);

// ---- The row table and the operations on record bytes that both kinds of table
// share.
class VUVPropertyTable {
public:
    VUVPropertyTable(const VUVPropertyRow* rows, int16_t count, short nameList, uint32_t recordSize,
                     VUVTextSize textSize);

    // The row of the index; the undefined row outside 1 to count.
    const VUVPropertyRow& Row(int16_t index) const;
    short NameList() const { return mNameList; }
    uint32_t RecordSize() const { return mRecordSize; }

    // Bytes of the row's field that lie inside a record of dataSize bytes: the
    // field's width, cut at the record's end (0 when it starts beyond it). For
    // anything but a text, also at most the row's size.
    int32_t FieldWidth(const VUVPropertyRow& row, size_t dataSize) const;
    // The most characters a text of that stored row holds.
    int32_t MaxCharacters(const VUVPropertyRow& row, size_t dataSize) const;

    // A stored row's raw value from, or into, record bytes; a 'pstr' value is a
    // length-prefixed text (256 bytes of room).
    void GetStored(const unsigned char* data, size_t dataSize, const VUVPropertyRow& row, void* value) const;
    void SetStored(unsigned char* data, size_t dataSize, const VUVPropertyRow& row, const void* value) const;
    // The 16-bit id held by a reference row (0 when the field is cut off).
    short GetID(const unsigned char* data, size_t dataSize, const VUVPropertyRow& row) const;
    void SetID(unsigned char* data, size_t dataSize, const VUVPropertyRow& row, short id) const;

private:
    const VUVPropertyRow* mRows;
    int16_t mCount;
    short mNameList;
    uint32_t mRecordSize;
    VUVTextSize mTextSize;
};

// ---- Tables of records held in memory: the record argument points to the record.
class VUVDataStructure : public CPDataStructure {
public:
    VUVDataStructure(const VUVPropertyRow* rows, int16_t count, short nameList, uint32_t recordSize,
                     VUVTextSize textSize = VUVTextSize::kBytes);

    CP_DATA_STRUCTURE_PROPERTY_INFOS(CPDataStructure);
    CP_DATA_STRUCTURE_RAW_VALUES;
    // Stored texts are cut to what their field holds; the rest is the base's.
    void SetProperty(void* record, int16_t index, CPString& text) const override;

    const VUVPropertyTable& Table() const { return mTable; }

protected:
    // The set a reference or list row points into.
    virtual CPResourceSet* GetTargetSet(int16_t target) const = 0;
    // Whether setting a reference to a name that no record bears adds a record of
    // that name (the set's default record and size).
    virtual bool CreatesMissingReferences() const { return false; }
    // Rows of kind kSpecial (and kList); the defaults read an empty value and
    // write nothing.
    virtual void GetSpecial(const void* record, int16_t index, void* value) const;
    virtual void SetSpecial(void* record, int16_t index, const void* value) const;

private:
    VUVPropertyTable mTable;
};

// ---- Tables of records of a record set: the record argument points to the
// record's 16-bit id. Property 1 is the name; every other get or set reads the
// whole record, and a set writes it back.
class VUVResourceDataStructure : public CPResourceStructure {
public:
    // targets: the sets that reference and list rows point into, by target number
    // (not owned).
    VUVResourceDataStructure(const VUVPropertyRow* rows, int16_t count, short nameList, uint32_t recordSize,
                             CPResourceSet* set, std::vector<CPResourceSet*> targets,
                             VUVTextSize textSize = VUVTextSize::kBytes);

    CP_DATA_STRUCTURE_PROPERTY_INFOS(CPResourceStructure);
    CP_DATA_STRUCTURE_RAW_VALUES;
    void SetProperty(void* record, int16_t index, CPString& text) const override;
    // The record is held from its first read until EndChanges stores it, once, if it
    // changed. A special row's setter may change the set by other ways: the record is
    // stored before it and read again after.
    void BeginChanges(const void* record) const override;
    void EndChanges() const override;

    const VUVPropertyTable& Table() const { return mTable; }
    virtual CPResourceSet* GetTargetSet(int16_t target) const;

protected:
    // As in VUVDataStructure.
    virtual bool CreatesMissingReferences() const { return false; }
    static short IdOf(const void* record);
    // The record's bytes (RecordSize of them); false when the set has no such record.
    bool ReadRecord(short id, std::vector<unsigned char>& data) const;
    void WriteRecord(short id, const std::vector<unsigned char>& data) const;

    // Rows of kind kSpecial and kList, given the record's bytes. GetSpecial fills
    // value; SetSpecial returns true when the record is to be written back. The
    // defaults read an empty value and write nothing.
    virtual void GetSpecial(short id, const std::vector<unsigned char>& data, int16_t index,
                            void* value) const;
    virtual bool SetSpecial(short id, std::vector<unsigned char>& data, int16_t index,
                            const void* value) const;

private:
    // Stores the held record if it changed, and forgets it.
    void StoreHeld() const;

    VUVPropertyTable mTable;
    std::vector<CPResourceSet*> mTargets;
    // The record held between BeginChanges and EndChanges.
    struct Held {
        bool active = false, loaded = false, exists = false, changed = false;
        short id = 0;
        std::vector<unsigned char> data;
    };
    mutable Held mHeld;
};
