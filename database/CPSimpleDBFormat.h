// Byte layouts of the record database's files: the data file's header area, the record
// header before each record's data, the saved file index's entries, and the structures of
// the event log and the share file. Each is a packed value converted in place between
// host form (little-endian, Mac Roman, 1904 dates) and the encoding its flags name.
#pragma once

#include "database/CPSimpleDBDataInfo.h"

#include <string>

constexpr uint32_t kCPSimpleDBHeaderMarker = 0x5F2A6B51;
constexpr uint32_t kCPSimpleDBDataMarker = 0xA91B2CF1;
constexpr uint32_t kCPSimpleDBStreamMarker = 0x1AE53805;
constexpr uint32_t kCPSimpleDBLogHeaderMarker = 0x4E8A01F3;
constexpr uint32_t kCPSimpleDBLogBeginMarker = 0xF5E12AC4;
constexpr uint32_t kCPSimpleDBLogEndMarker = 0x250F5EDA;
constexpr uint32_t kCPSimpleDBLockMarker = 0xE4F64D1E;

constexpr uint32_t kCPSimpleDBHeaderAreaSize = 5120;
constexpr uint32_t kCPSimpleDBBlockSize = 128;
constexpr uint32_t kCPSimpleDBDataHeaderSize = 44;
constexpr uint32_t kCPSimpleDBStructureVersion = 1;
constexpr uint32_t kCPSimpleDBFileIndexType = CPFourCC("midx");

// Header flags beyond the encoding bits.
enum : uint32_t {
    kCPSimpleDBFileOpenFlag = 0x00000008,
    kCPSimpleDBEventLogFlag = 0x00000010,
};

// The stored checksum of a record's data: CRC-16/ARC, sign-extended to 32 bits.
uint32_t CPSimpleDBCheckSum(const void* data, uint32_t size);

#pragma pack(push, 2)

struct CPSimpleDBLogFileHeader;

struct CPSimpleDBHeader {
    char signature[9];
    uint8_t padding[3];
    uint32_t type;
    uint32_t marker;
    uint32_t flags;
    uint32_t structureVersion;
    uint32_t contentVersion;
    uint32_t creation;
    uint32_t modification;
    uint32_t baseID;
    uint32_t noBase;
    CPSimpleDBEventID eventID;
    CPSimpleDBDataID autoID;
    uint32_t cryptMethod;
    CPSimpleDBRefnum indexRefnum;
    CPSimpleDBEventID indexEventID;
    uint32_t userNoBase;
    uint32_t userAccess;
    uint32_t archive;
    uint32_t stream;
    uint32_t synchMasterNoBase;
    CPSimpleDBEventID synchMasterEventID;
    CPSimpleDBEventID synchLastEventID;
    uint32_t broadcastKey;
    uint32_t broadcastLastIndex;
    CPSimpleDBEventID broadcastLastEventID;
    uint32_t listeningKey;
    uint32_t listeningLastIndex;
    CPSimpleDBEventID listeningLastEventID;

    // Marker, structure and content version 1, station 1, a new base id, all else 0.
    CPSimpleDBHeader();
    // What a database rebuilt from its log starts with.
    explicit CPSimpleDBHeader(const CPSimpleDBLogFileHeader& log);

    bool NeedByteSwapping() const { return (flags & kCPSimpleDBBigEndianBits) != 0; }
    void SetNoEncoding() { flags &= ~kCPSimpleDBEncodingBits; }
    // Fills encoding; returns the text bits shifted down (0 to 3).
    uint32_t GetEncoding(CPDataEncoding& encoding) const;
    void SetEncoding(const CPDataEncoding& encoding) { flags = CPSimpleDBFlagsWithEncoding(flags, encoding); }
    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    CPDataEncoding Decode();
};
static_assert(sizeof(CPSimpleDBHeader) == 120);
static_assert(offsetof(CPSimpleDBHeader, type) == 12 && offsetof(CPSimpleDBHeader, marker) == 16 &&
              offsetof(CPSimpleDBHeader, flags) == 20 && offsetof(CPSimpleDBHeader, structureVersion) == 24 &&
              offsetof(CPSimpleDBHeader, contentVersion) == 28 && offsetof(CPSimpleDBHeader, creation) == 32 &&
              offsetof(CPSimpleDBHeader, modification) == 36 && offsetof(CPSimpleDBHeader, baseID) == 40 &&
              offsetof(CPSimpleDBHeader, noBase) == 44 && offsetof(CPSimpleDBHeader, eventID) == 48 &&
              offsetof(CPSimpleDBHeader, autoID) == 52 && offsetof(CPSimpleDBHeader, cryptMethod) == 56 &&
              offsetof(CPSimpleDBHeader, indexRefnum) == 60 && offsetof(CPSimpleDBHeader, indexEventID) == 64 &&
              offsetof(CPSimpleDBHeader, userNoBase) == 68 && offsetof(CPSimpleDBHeader, userAccess) == 72 &&
              offsetof(CPSimpleDBHeader, archive) == 76 && offsetof(CPSimpleDBHeader, stream) == 80 &&
              offsetof(CPSimpleDBHeader, synchMasterNoBase) == 84 &&
              offsetof(CPSimpleDBHeader, synchMasterEventID) == 88 &&
              offsetof(CPSimpleDBHeader, synchLastEventID) == 92 && offsetof(CPSimpleDBHeader, broadcastKey) == 96 &&
              offsetof(CPSimpleDBHeader, broadcastLastIndex) == 100 &&
              offsetof(CPSimpleDBHeader, broadcastLastEventID) == 104 &&
              offsetof(CPSimpleDBHeader, listeningKey) == 108 &&
              offsetof(CPSimpleDBHeader, listeningLastIndex) == 112 &&
              offsetof(CPSimpleDBHeader, listeningLastEventID) == 116);

// The whole header area, read and written as one unit.
struct CPSimpleDBFileHeader {
    CPSimpleDBHeader header;
    uint8_t reserved[kCPSimpleDBHeaderAreaSize - sizeof(CPSimpleDBHeader)];

    CPSimpleDBFileHeader(uint32_t creator, uint32_t type, const char* signature, uint32_t contentVersion);
    CPSimpleDBFileHeader(const CPSimpleDBLogFileHeader& log, uint32_t contentVersion);
    // Zero, to be read from a file.
    CPSimpleDBFileHeader();

    void Encode(const CPDataEncoding& encoding) { header.Encode(encoding); }
    CPDataEncoding Decode() { return header.Decode(); }
};
static_assert(sizeof(CPSimpleDBFileHeader) == kCPSimpleDBHeaderAreaSize);

struct CPSimpleDBDataHeader {
    uint32_t marker;
    uint32_t size;
    uint32_t checkSum;
    CPSimpleDBDataInfo info;

    CPSimpleDBDataHeader() : CPSimpleDBDataHeader(CPSimpleDBDataInfo()) {}
    explicit CPSimpleDBDataHeader(const CPSimpleDBDataInfo& info)
        : marker(kCPSimpleDBDataMarker), size(0), checkSum(0), info(info) {}
    CPSimpleDBDataHeader(uint32_t type, uint32_t format) : CPSimpleDBDataHeader(CPSimpleDBDataInfo(type, format, 0)) {}

    void ByteSwap();
    // For the encoding given (which the descriptor's encoding bits then name).
    void Encode(const CPDataEncoding& encoding);
    CPDataEncoding Decode();
};
static_assert(sizeof(CPSimpleDBDataHeader) == kCPSimpleDBDataHeaderSize);
static_assert(offsetof(CPSimpleDBDataHeader, size) == 4 && offsetof(CPSimpleDBDataHeader, checkSum) == 8 &&
              offsetof(CPSimpleDBDataHeader, info) == 12);

// A record header followed by a resource descriptor.
struct CPSimpleDBData {
    CPSimpleDBDataHeader header;
    CPSimpleDBDataResInfo resInfo;

    void Encode(const CPDataEncoding& encoding);
    CPDataEncoding Decode();
};
static_assert(sizeof(CPSimpleDBData) == 44 + 264);

struct CPSimpleDBFileIndexItem {
    CPSimpleDBDataID dataID = 0;
    CPSimpleDBDataType type = kCPSimpleDBUnknownType;
    CPSimpleDBRefnum refnum = 0;

    CPSimpleDBFileIndexItem() = default;
    CPSimpleDBFileIndexItem(uint32_t dataID, uint32_t type, uint32_t refnum)
        : dataID(dataID), type(type), refnum(refnum) {}
    void ByteSwap() {
        dataID = CPSimpleDBSwap32(dataID);
        refnum = CPSimpleDBSwap32(refnum);
    }
};
static_assert(sizeof(CPSimpleDBFileIndexItem) == 12);
static_assert(offsetof(CPSimpleDBFileIndexItem, type) == 4 && offsetof(CPSimpleDBFileIndexItem, refnum) == 8);

struct CPSimpleDBLogFileHeader {
    char signature[9] = {0};
    uint8_t padding[3] = {0};
    uint32_t type = kCPSimpleDBUnknownType;
    uint32_t marker = kCPSimpleDBLogHeaderMarker;
    uint32_t version = 1;
    uint32_t flags = 0;
    uint32_t creation = 0;
    uint32_t modification = 0;
    uint32_t baseID = 0;
    uint32_t noBase = 0;
    CPSimpleDBEventID eventID = 0;

    CPSimpleDBLogFileHeader() = default;
    explicit CPSimpleDBLogFileHeader(const CPSimpleDBHeader& header);

    CPDataEncoding GetEncoding() const { return CPSimpleDBEncodingOfFlags(flags); }
    void SetEncoding(const CPDataEncoding& encoding) { flags = CPSimpleDBFlagsWithEncoding(flags, encoding); }
    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    CPDataEncoding Decode();
};
static_assert(sizeof(CPSimpleDBLogFileHeader) == 48);
static_assert(offsetof(CPSimpleDBLogFileHeader, marker) == 16 && offsetof(CPSimpleDBLogFileHeader, baseID) == 36 &&
              offsetof(CPSimpleDBLogFileHeader, eventID) == 44);

struct CPSimpleDBLogDataBegin {
    uint32_t marker = kCPSimpleDBLogBeginMarker;
    uint32_t flags = 0;
    uint32_t noBase = 0;
    CPSimpleDBEventID eventID = 0;
    CPSimpleDBDataID autoID = 0;
    CPSimpleDBRefnum oldRefnum = 0;
    uint32_t oldSize = 0;
    CPSimpleDBRefnum newRefnum = 0;
    uint32_t newSize = 0;
    uint32_t next = 0;

    CPSimpleDBLogDataBegin() = default;
    explicit CPSimpleDBLogDataBegin(CPSimpleDBDataAction action) { SetAction(action); }

    void SetAction(CPSimpleDBDataAction action);
    CPSimpleDBDataAction GetAction() const;
    CPDataEncoding GetEncoding() const { return CPSimpleDBEncodingOfFlags(flags); }
    void SetEncoding(const CPDataEncoding& encoding) { flags = CPSimpleDBFlagsWithEncoding(flags, encoding); }
    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    CPDataEncoding Decode();
};
static_assert(sizeof(CPSimpleDBLogDataBegin) == 40);
static_assert(offsetof(CPSimpleDBLogDataBegin, next) == 36);

struct CPSimpleDBLogDataEnd {
    uint32_t marker = kCPSimpleDBLogEndMarker;
    uint32_t version = 0;
    uint32_t flags = 0;
    uint32_t previous = 0;

    CPDataEncoding GetEncoding() const { return CPSimpleDBEncodingOfFlags(flags); }
    void SetEncoding(const CPDataEncoding& encoding) { flags = CPSimpleDBFlagsWithEncoding(flags, encoding); }
    void ByteSwap() {
        marker = CPSimpleDBSwap32(marker);
        previous = CPSimpleDBSwap32(previous);
    }
    void Encode(const CPDataEncoding& encoding);
    CPDataEncoding Decode();
};
static_assert(sizeof(CPSimpleDBLogDataEnd) == 16);

struct CPSimpleDBSynchroLockInfos {
    uint32_t marker = kCPSimpleDBLockMarker;
    uint32_t version = 0;
    uint32_t flags = 0;
    uint32_t baseID = 0;
    uint32_t noBase = 0;
    unsigned char station[256] = {0};
    int32_t opID = 0;
    unsigned char opStr[256] = {0};

    CPSimpleDBSynchroLockInfos() = default;
    explicit CPSimpleDBSynchroLockInfos(const CPSimpleDBHeader& header)
        : baseID(header.baseID), noBase(header.noBase) {}

    CPDataEncoding GetEncoding() const { return CPSimpleDBEncodingOfFlags(flags); }
    void SetEncoding(const CPDataEncoding& encoding) { flags = CPSimpleDBFlagsWithEncoding(flags, encoding); }
    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    CPDataEncoding Decode();
};
static_assert(sizeof(CPSimpleDBSynchroLockInfos) == 536);
static_assert(offsetof(CPSimpleDBSynchroLockInfos, station) == 20 && offsetof(CPSimpleDBSynchroLockInfos, opID) == 276 &&
              offsetof(CPSimpleDBSynchroLockInfos, opStr) == 280);

#pragma pack(pop)

// The name of a side file: the data file's name with a 3-letter extension replaced (or
// without one, extended) by suffix, e.g. ".evt" or ".shr". Length-prefixed, Mac Roman;
// a name that would pass 255 characters keeps its start.
void CPSimpleDBSideFileName(const unsigned char* dataName, const char* suffix, unsigned char* out);
