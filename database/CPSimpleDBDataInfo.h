// The small fixed descriptors of the record database: the record descriptor carried by
// every record, and those at the start of saved index and resource records. Plain values,
// converted to and from their stored form in place. Four-char codes (types, formats, keys)
// are never byte-swapped: they are stored in the writing host's memory order.
#pragma once

#include "core/CPDataEncoding.h"
#include "platform/PlatformTypes.h"

#include <bit>

static_assert(std::endian::native == std::endian::little, "the stored forms assume a little-endian host");

using CPSimpleDBDataID = uint32_t;
using CPSimpleDBDataType = uint32_t;
using CPSimpleDBDataFormat = uint32_t;
using CPSimpleDBRefnum = uint32_t;
using CPSimpleDBEventID = uint32_t;

constexpr uint32_t kCPSimpleDBUnknownType = CPFourCC("????");
constexpr uint32_t kCPSimpleDBBinaryFormat = CPFourCC("bina");
constexpr uint32_t kCPSimpleDBStreamFormat = CPFourCC("stre");
constexpr uint32_t kCPSimpleDBIndexFormat = CPFourCC("ind1");
constexpr uint32_t kCPSimpleDBResourceFormat = CPFourCC("res1");
constexpr uint32_t kCPSimpleDBIndexType = CPFourCC("indx");

// Bits of a descriptor's flags word.
enum : uint32_t {
    kCPSimpleDBBigEndianBits = 0x01000001, // both set together: the record's integers are big-endian
    kCPSimpleDBTextBits = 0x00000006,      // either set: Windows text, 1970 dates
    kCPSimpleDBWindowsBit = 0x00000002,    // what a writer sets for the Windows kind
    kCPSimpleDBEncodingBits = 0x01000007,
    kCPSimpleDBFreeBit = 0x00000008,      // a free run, no record
    kCPSimpleDBNotLoggedBit = 0x00000010, // changes not written to the event log
    kCPSimpleDBIndexBit = 0x00000020,     // with the not-logged bit on every saved index
    kCPSimpleDBResourceBit = 0x00000400,  // data begins with a resource descriptor
    kCPSimpleDBVersionShift = 25,
    kCPSimpleDBLowBitsMask = 0x01FFFFFF,
};

inline uint32_t CPSimpleDBSwap32(uint32_t v) { return __builtin_bswap32(v); }
inline uint16_t CPSimpleDBSwap16(uint16_t v) { return __builtin_bswap16(v); }

// Encoding named by an encoding-bits word (descriptor, header or log structure).
CPDataEncoding CPSimpleDBEncodingOfFlags(uint32_t flags);
// The flags word with its encoding bits set from an encoding, other bits kept.
uint32_t CPSimpleDBFlagsWithEncoding(uint32_t flags, const CPDataEncoding& encoding);

// A stored structure with dates and an encoding-bits flags word, into an encoding: its
// dates first, then its flags, then its words swapped when the encoding asks (the
// byte-order bits travel swapped with the flags word).
template <class Stored>
void CPSimpleDBEncodeStored(Stored& s, const CPDataEncoding& encoding) {
    s.creation = CPEncodeDate(s.creation, encoding);
    s.modification = CPEncodeDate(s.modification, encoding);
    s.SetEncoding(encoding);
    if (CPNeedByteSwapping(encoding)) s.ByteSwap();
}

// The same back, whatever its byte order (the two byte-order bits mirror each other, so
// the raw flags word tells either way); the encoding it had.
template <class Stored>
CPDataEncoding CPSimpleDBDecodeStored(Stored& s) {
    if (s.flags & kCPSimpleDBBigEndianBits) s.ByteSwap();
    const CPDataEncoding encoding = CPSimpleDBEncodingOfFlags(s.flags);
    s.creation = CPDecodeDate(s.creation, encoding);
    s.modification = CPDecodeDate(s.modification, encoding);
    s.SetNoEncoding();
    return encoding;
}

class CPSimpleDBDataHandler;

#pragma pack(push, 2)

struct CPSimpleDBDataInfo {
    CPSimpleDBDataID dataID;
    CPSimpleDBDataType type;
    CPSimpleDBDataFormat format;
    uint32_t flags;
    uint32_t creation;
    uint32_t modification;
    uint32_t access;
    CPSimpleDBDataID belongsTo;

    // The empty probe used before a read: ("????", "bina", 0).
    CPSimpleDBDataInfo() : CPSimpleDBDataInfo(kCPSimpleDBUnknownType, kCPSimpleDBBinaryFormat, 0) {}
    CPSimpleDBDataInfo(uint32_t type, uint32_t format, uint32_t version);
    // Type, default format and version of a data handler.
    explicit CPSimpleDBDataInfo(const CPSimpleDBDataHandler& handler);

    uint32_t GetVersion() const { return flags >> kCPSimpleDBVersionShift; }
    void SetVersion(uint32_t version);
    bool NeedByteSwapping() const { return (flags & kCPSimpleDBBigEndianBits) != 0; }
    void SetNoEncoding() { flags &= ~kCPSimpleDBEncodingBits; }
    void GetEncoding(CPDataEncoding& encoding) const { encoding = CPSimpleDBEncodingOfFlags(flags); }
    void SetEncoding(const CPDataEncoding& encoding) { flags = CPSimpleDBFlagsWithEncoding(flags, encoding); }
    bool IsFree() const { return (flags & kCPSimpleDBFreeBit) != 0; }
    void ByteSwap();
    // Host form to the stored form of an encoding, in place.
    void Encode(const CPDataEncoding& encoding);
    // Stored form to host form, in place; the encoding found is returned.
    CPDataEncoding Decode();
};
static_assert(sizeof(CPSimpleDBDataInfo) == 32);
static_assert(offsetof(CPSimpleDBDataInfo, type) == 4 && offsetof(CPSimpleDBDataInfo, format) == 8 &&
              offsetof(CPSimpleDBDataInfo, flags) == 12 && offsetof(CPSimpleDBDataInfo, creation) == 16 &&
              offsetof(CPSimpleDBDataInfo, modification) == 20 && offsetof(CPSimpleDBDataInfo, access) == 24 &&
              offsetof(CPSimpleDBDataInfo, belongsTo) == 28);

struct CPSimpleDBDataIndexInfo {
    CPSimpleDBDataType type = 0;
    uint32_t key = 0;
    uint32_t keyType = 0;
    uint32_t keySize = 0;
    CPSimpleDBEventID eventID = 0;

    CPSimpleDBDataIndexInfo() = default;
    CPSimpleDBDataIndexInfo(uint32_t type, uint32_t key, uint32_t keyType, uint32_t keySize, uint32_t eventID)
        : type(type), key(key), keyType(keyType), keySize(keySize), eventID(eventID) {}

    uint32_t GetItemSize() const { return keySize + 4; }
    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
};
static_assert(sizeof(CPSimpleDBDataIndexInfo) == 20);
static_assert(offsetof(CPSimpleDBDataIndexInfo, keySize) == 12 && offsetof(CPSimpleDBDataIndexInfo, eventID) == 16);

// Stored as its first 9 + name length bytes.
struct CPSimpleDBDataResInfo {
    uint32_t storageID = 0;
    int16_t resID = 0;
    uint16_t filler = 0;
    unsigned char name[256] = {0};

    CPSimpleDBDataResInfo() = default;
    CPSimpleDBDataResInfo(uint32_t storageID, int16_t resID, const unsigned char* name);

    uint32_t GetSize() const { return uint32_t(name[0]) + 9; }
    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
};
static_assert(sizeof(CPSimpleDBDataResInfo) == 264);
static_assert(offsetof(CPSimpleDBDataResInfo, resID) == 4 && offsetof(CPSimpleDBDataResInfo, name) == 8);

struct CPSimpleDBDataClassInfo {
    static constexpr uint32_t kMarker = 0x0FFFFFF1;
    uint32_t type;
    uint32_t classMarker = kMarker;

    explicit CPSimpleDBDataClassInfo(uint32_t type) : type(type) {}
    void Swap() { classMarker = CPSimpleDBSwap32(classMarker); }
};
static_assert(sizeof(CPSimpleDBDataClassInfo) == 8);

#pragma pack(pop)

// Action of a logged change.
enum CPSimpleDBDataAction : uint8_t {
    kCPSimpleDBNoAction = 0,
    kCPSimpleDBAdded = 1,
    kCPSimpleDBModified = 2,
    kCPSimpleDBDeleted = 3,
    kCPSimpleDBMoved = 4,
};

// One change read out of the event log.
struct CPSimpleDBSynchroEvent {
    uint32_t noBase = 0;
    CPSimpleDBEventID eventID = 0;
    CPSimpleDBDataAction action = kCPSimpleDBNoAction;
    CPSimpleDBDataID dataID = 0;
    uint32_t logOffset = 0;
    bool processed = false;
};
