#include "database/CPSimpleDBFormat.h"

#include "core/CPCrypt.h"
#include "platform/Clock.h"
#include "platform/System.h"

#include <cstring>

namespace {

// Reverses the 32-bit words of a packed structure from byte offset first to last
// (both included); the structures are only 2-aligned, so the words are copied.
void SwapWords(void* structure, size_t first, size_t last) {
    auto* bytes = static_cast<uint8_t*>(structure);
    for (size_t offset = first; offset <= last; offset += 4) {
        uint32_t word;
        std::memcpy(&word, bytes + offset, 4);
        word = CPSimpleDBSwap32(word);
        std::memcpy(bytes + offset, &word, 4);
    }
}

// A database's identity: the date in seconds times the tick count, with random bits
// mixed in, so that two databases made in the same tick are still told apart (the
// synchroniser refuses to mix records of two bases by this identity).
uint32_t NewBaseID() {
    uint32_t id = PlatformNow() * PlatformTickCount();
    uint32_t random = 0;
    if (PlatformRandomBytes(&random, sizeof random)) id ^= random;
    return id;
}

} // namespace

uint32_t CPSimpleDBCheckSum(const void* data, uint32_t size) {
    return uint32_t(int32_t(int16_t(CPCRC16(data, size))));
}

CPSimpleDBHeader::CPSimpleDBHeader() {
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    type = kCPSimpleDBUnknownType;
    marker = kCPSimpleDBHeaderMarker;
    structureVersion = kCPSimpleDBStructureVersion;
    contentVersion = 1;
    baseID = NewBaseID();
    noBase = 1;
}

CPSimpleDBHeader::CPSimpleDBHeader(const CPSimpleDBLogFileHeader& log) {
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    std::memcpy(signature, log.signature, sizeof(signature));
    type = log.type;
    marker = kCPSimpleDBHeaderMarker;
    flags = kCPSimpleDBEventLogFlag;
    structureVersion = kCPSimpleDBStructureVersion;
    contentVersion = 1;
    baseID = log.baseID;
    noBase = log.noBase;
}

uint32_t CPSimpleDBHeader::GetEncoding(CPDataEncoding& encoding) const {
    encoding = CPSimpleDBEncodingOfFlags(flags);
    return (flags & kCPSimpleDBTextBits) >> 1;
}

void CPSimpleDBHeader::ByteSwap() {
    // Every word from the marker to the id counter, and from the index refnum on; not
    // the signature, the type nor the crypt method.
    SwapWords(this, 16, 52);
    SwapWords(this, 60, 116);
}

void CPSimpleDBHeader::Encode(const CPDataEncoding& encoding) { CPSimpleDBEncodeStored(*this, encoding); }

CPDataEncoding CPSimpleDBHeader::Decode() { return CPSimpleDBDecodeStored(*this); }

CPSimpleDBFileHeader::CPSimpleDBFileHeader() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

CPSimpleDBFileHeader::CPSimpleDBFileHeader(uint32_t, uint32_t type, const char* signature, uint32_t contentVersion)
    : header() {
    std::memset(reserved, 0, sizeof(reserved));
    if (signature) {
        // Up to 8 characters and a zero byte.
        std::strncpy(header.signature, signature, 8);
        header.signature[8] = 0;
    }
    header.type = type;
    header.contentVersion = contentVersion;
}

CPSimpleDBFileHeader::CPSimpleDBFileHeader(const CPSimpleDBLogFileHeader& log, uint32_t contentVersion)
    : header(log) {
    std::memset(reserved, 0, sizeof(reserved));
    header.contentVersion = contentVersion;
}

void CPSimpleDBDataHeader::ByteSwap() {
    marker = CPSimpleDBSwap32(marker);
    size = CPSimpleDBSwap32(size);
    checkSum = CPSimpleDBSwap32(checkSum);
}

void CPSimpleDBDataHeader::Encode(const CPDataEncoding& encoding) {
    info.Encode(encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

CPDataEncoding CPSimpleDBDataHeader::Decode() {
    const bool swap = (info.flags & kCPSimpleDBBigEndianBits) != 0;
    if (swap) ByteSwap();
    return info.Decode();
}

void CPSimpleDBData::Encode(const CPDataEncoding& encoding) {
    const bool resource = (header.info.flags & kCPSimpleDBResourceBit) != 0;
    header.Encode(encoding);
    if (resource) resInfo.Encode(encoding);
}

CPDataEncoding CPSimpleDBData::Decode() {
    const CPDataEncoding encoding = header.Decode();
    if (header.info.flags & kCPSimpleDBResourceBit) resInfo.Decode(encoding);
    return encoding;
}

CPSimpleDBLogFileHeader::CPSimpleDBLogFileHeader(const CPSimpleDBHeader& header)
    : type(header.type), baseID(header.baseID), noBase(header.noBase) {
    std::memcpy(signature, header.signature, sizeof(signature));
}

void CPSimpleDBLogFileHeader::ByteSwap() {
    SwapWords(this, 16, 44);
}

void CPSimpleDBLogFileHeader::Encode(const CPDataEncoding& encoding) {
    creation = CPEncodeDate(creation, encoding);
    modification = CPEncodeDate(modification, encoding);
    SetEncoding(encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

CPDataEncoding CPSimpleDBLogFileHeader::Decode() {
    if (flags & kCPSimpleDBBigEndianBits) ByteSwap();
    const CPDataEncoding encoding = GetEncoding();
    creation = CPDecodeDate(creation, encoding);
    modification = CPDecodeDate(modification, encoding);
    return encoding;
}

void CPSimpleDBLogDataBegin::SetAction(CPSimpleDBDataAction action) {
    flags &= ~0x38u;
    if (action >= kCPSimpleDBAdded && action <= kCPSimpleDBMoved) flags |= uint32_t(action) << 3;
}

CPSimpleDBDataAction CPSimpleDBLogDataBegin::GetAction() const {
    const uint32_t action = (flags & 0x38u) >> 3;
    return action >= 1 && action <= 4 ? CPSimpleDBDataAction(action) : kCPSimpleDBNoAction;
}

void CPSimpleDBLogDataBegin::ByteSwap() {
    SwapWords(this, 0, 36);
}

void CPSimpleDBLogDataBegin::Encode(const CPDataEncoding& encoding) {
    SetEncoding(encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

CPDataEncoding CPSimpleDBLogDataBegin::Decode() {
    if (flags & kCPSimpleDBBigEndianBits) ByteSwap();
    return GetEncoding();
}

void CPSimpleDBLogDataEnd::Encode(const CPDataEncoding& encoding) {
    SetEncoding(encoding);
    if (CPNeedByteSwapping(encoding)) {
        ByteSwap();
        flags = CPSimpleDBSwap32(flags);
    }
}

CPDataEncoding CPSimpleDBLogDataEnd::Decode() {
    if (flags & kCPSimpleDBBigEndianBits) {
        ByteSwap();
        flags = CPSimpleDBSwap32(flags);
    }
    return GetEncoding();
}

void CPSimpleDBSynchroLockInfos::ByteSwap() {
    marker = CPSimpleDBSwap32(marker);
    version = CPSimpleDBSwap32(version);
    flags = CPSimpleDBSwap32(flags);
    baseID = CPSimpleDBSwap32(baseID);
    noBase = CPSimpleDBSwap32(noBase);
    opID = int32_t(CPSimpleDBSwap32(uint32_t(opID)));
}

void CPSimpleDBSynchroLockInfos::Encode(const CPDataEncoding& encoding) {
    CPEncodeString(station, encoding);
    CPEncodeString(opStr, encoding);
    SetEncoding(encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

CPDataEncoding CPSimpleDBSynchroLockInfos::Decode() {
    if (flags & kCPSimpleDBBigEndianBits) ByteSwap();
    const CPDataEncoding encoding = GetEncoding();
    CPDecodeString(station, encoding);
    CPDecodeString(opStr, encoding);
    return encoding;
}

void CPSimpleDBSideFileName(const unsigned char* dataName, const char* suffix, unsigned char* out) {
    size_t length = dataName[0];
    if (length > 4 && dataName[length - 3] == '.') length -= 4;
    const size_t extra = std::strlen(suffix);
    if (length + extra > 255) length = 255 - extra;
    std::memcpy(out + 1, dataName + 1, length);
    std::memcpy(out + 1 + length, suffix, extra);
    out[0] = uint8_t(length + extra);
}
