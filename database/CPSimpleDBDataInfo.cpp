#include "database/CPSimpleDBDataInfo.h"

#include <cstring>

CPDataEncoding CPSimpleDBEncodingOfFlags(uint32_t flags) {
    const bool windows = (flags & kCPSimpleDBTextBits) != 0;
    return CPDataEncoding((flags & kCPSimpleDBBigEndianBits) ? kCPBigEndianEncoding : kCPLittleEndianEncoding,
                          windows ? kCPWindowsLatin1Encoding : kCPMacRomanEncoding,
                          windows ? kCP1970DateEncoding : kCP1904DateEncoding);
}

uint32_t CPSimpleDBFlagsWithEncoding(uint32_t flags, const CPDataEncoding& encoding) {
    if (encoding.integerEncoding == kCPBigEndianEncoding)
        flags |= kCPSimpleDBBigEndianBits;
    else
        flags &= ~kCPSimpleDBBigEndianBits;
    flags &= ~kCPSimpleDBTextBits;
    if (encoding.stringEncoding != kCPMacRomanEncoding) flags |= kCPSimpleDBWindowsBit;
    return flags;
}

CPSimpleDBDataInfo::CPSimpleDBDataInfo(uint32_t type, uint32_t format, uint32_t version)
    : dataID(0), type(type), format(format), flags(version << kCPSimpleDBVersionShift), creation(0),
      modification(0), access(0), belongsTo(0) {}

void CPSimpleDBDataInfo::SetVersion(uint32_t version) {
    flags = (flags & kCPSimpleDBLowBitsMask) | (version << kCPSimpleDBVersionShift);
}

void CPSimpleDBDataInfo::ByteSwap() {
    dataID = CPSimpleDBSwap32(dataID);
    flags = CPSimpleDBSwap32(flags);
    creation = CPSimpleDBSwap32(creation);
    modification = CPSimpleDBSwap32(modification);
    access = CPSimpleDBSwap32(access);
    belongsTo = CPSimpleDBSwap32(belongsTo);
}

void CPSimpleDBDataInfo::Encode(const CPDataEncoding& encoding) { CPSimpleDBEncodeStored(*this, encoding); }

CPDataEncoding CPSimpleDBDataInfo::Decode() { return CPSimpleDBDecodeStored(*this); }

void CPSimpleDBDataIndexInfo::ByteSwap() {
    keySize = CPSimpleDBSwap32(keySize);
    eventID = CPSimpleDBSwap32(eventID);
}

void CPSimpleDBDataIndexInfo::Encode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void CPSimpleDBDataIndexInfo::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

CPSimpleDBDataResInfo::CPSimpleDBDataResInfo(uint32_t storageID, int16_t resID, const unsigned char* text)
    : storageID(storageID), resID(resID) {
    if (text) std::memcpy(name, text, size_t(text[0]) + 1);
}

void CPSimpleDBDataResInfo::ByteSwap() {
    storageID = CPSimpleDBSwap32(storageID);
    resID = int16_t(CPSimpleDBSwap16(uint16_t(resID)));
}

void CPSimpleDBDataResInfo::Encode(const CPDataEncoding& encoding) {
    CPEncodeString(name, encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void CPSimpleDBDataResInfo::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPDecodeString(name, encoding);
}
