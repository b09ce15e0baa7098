#include "database/CPSimpleDBDataInfo.h"
#include "database/CPSimpleDBFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

uint32_t Word(const void* bytes, size_t offset, bool bigEndian) {
    const auto* b = static_cast<const uint8_t*>(bytes) + offset;
    return bigEndian ? uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]
                     : uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
}

CPSimpleDBDataInfo Sample() {
    CPSimpleDBDataInfo info(CPFourCC("CPTO"), kCPSimpleDBBinaryFormat, 5);
    info.dataID = 0x02000001;
    info.flags |= kCPSimpleDBNotLoggedBit;
    info.creation = 3900000000u;
    info.modification = 0;
    info.access = 7;
    info.belongsTo = 0x11223344;
    return info;
}

TEST(CPSimpleDBDataInfo, StoredFormInEachEncodingAndBack) {
    struct Case {
        const char* name;
        CPDataEncoding encoding;
        bool bigEndian;
        uint32_t textBits;
        uint32_t creation;
    };
    const Case cases[] = {
        {"host", CPMacIntelEncoding(), false, 0, 3900000000u},
        {"big-endian", CPMacPowerPCEncoding(), true, 0, 3900000000u},
        {"windows", CPWindowsEncoding(), false, 2, 3900000000u - kCP1904To1970Offset},
        {"big-endian windows", CPDataEncoding(kCPBigEndianEncoding, kCPWindowsLatin1Encoding, kCP1970DateEncoding),
         true, 2, 3900000000u - kCP1904To1970Offset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPSimpleDBDataInfo info = Sample();
        info.Encode(c.encoding);
        uint8_t bytes[32];
        std::memcpy(bytes, &info, 32);
        EXPECT_EQ(Word(bytes, 0, c.bigEndian), 0x02000001u);
        // Type and format stay in the host's memory order whatever the encoding.
        EXPECT_EQ(Word(bytes, 4, false), CPFourCC("CPTO"));
        EXPECT_EQ(Word(bytes, 8, false), kCPSimpleDBBinaryFormat);
        const uint32_t flags = Word(bytes, 12, c.bigEndian);
        EXPECT_EQ(flags & kCPSimpleDBBigEndianBits, c.bigEndian ? kCPSimpleDBBigEndianBits : 0u);
        EXPECT_EQ(flags & kCPSimpleDBTextBits, c.textBits);
        EXPECT_EQ(flags >> 25, 5u);
        EXPECT_EQ(Word(bytes, 16, c.bigEndian), c.creation);
        EXPECT_EQ(Word(bytes, 20, c.bigEndian), 0u); // no date stays no date
        EXPECT_EQ(Word(bytes, 28, c.bigEndian), 0x11223344u);

        const CPDataEncoding found = info.Decode();
        EXPECT_EQ(found, c.encoding);
        const CPSimpleDBDataInfo expected = Sample();
        EXPECT_EQ(std::memcmp(&info, &expected, 32), 0) << "decoding gives the host form back, encoding bits clear";
    }
}

TEST(CPSimpleDBDataInfo, BigEndianWordSeenFromALittleEndianHost) {
    CPSimpleDBDataInfo info = Sample();
    info.Encode(CPMacPowerPCEncoding());
    // Before decoding, the raw word shows the mirrored bits: the test holds either way.
    EXPECT_EQ(info.flags & kCPSimpleDBBigEndianBits, kCPSimpleDBBigEndianBits);
    EXPECT_NE(info.flags >> 25, 5u);
    EXPECT_EQ(info.Decode().integerEncoding, kCPBigEndianEncoding);
}

TEST(CPSimpleDBDataInfo, VersionKeepsTheOtherBits) {
    CPSimpleDBDataInfo info(CPFourCC("CPTO"), kCPSimpleDBBinaryFormat, 0);
    const uint32_t low = kCPSimpleDBEncodingBits | kCPSimpleDBFreeBit | kCPSimpleDBNotLoggedBit |
                         kCPSimpleDBIndexBit | kCPSimpleDBResourceBit;
    info.flags = low;
    info.SetVersion(127);
    EXPECT_EQ(info.GetVersion(), 127u);
    EXPECT_EQ(info.flags & kCPSimpleDBLowBitsMask, low);
}

TEST(CPSimpleDBDataInfo, ResourceDescriptorStoredForm) {
    EXPECT_EQ(CPSimpleDBDataResInfo().GetSize(), 9u);
    unsigned char longName[256];
    longName[0] = 255;
    std::memset(longName + 1, 'a', 255);
    EXPECT_EQ(CPSimpleDBDataResInfo(1, 2, longName).GetSize(), 264u);

    const unsigned char name[] = {3, 0x8E, 't', 'e'}; // "ete" with an e acute in Mac Roman
    CPSimpleDBDataResInfo res(0x01020304, -2, name);
    res.Encode(CPDataEncoding(kCPBigEndianEncoding, kCPWindowsLatin1Encoding, kCP1970DateEncoding));
    const auto* b = reinterpret_cast<const uint8_t*>(&res);
    EXPECT_EQ(Word(b, 0, true), 0x01020304u);
    EXPECT_EQ(b[4], 0xFF);
    EXPECT_EQ(b[5], 0xFE);
    EXPECT_EQ(b[8], 3);
    EXPECT_EQ(b[9], 0xE9); // e acute in Windows-1252
    res.Decode(CPDataEncoding(kCPBigEndianEncoding, kCPWindowsLatin1Encoding, kCP1970DateEncoding));
    EXPECT_EQ(res.storageID, 0x01020304u);
    EXPECT_EQ(res.resID, -2);
    EXPECT_EQ(res.name[1], 0x8E);
}

TEST(CPSimpleDBFormat, CheckSumIsSignExtendedCRC) {
    EXPECT_EQ(CPSimpleDBCheckSum("123456789", 9), 0xFFFFBB3Du);
    EXPECT_EQ(CPSimpleDBCheckSum("", 0), 0u);
}

TEST(CPSimpleDBFormat, HeaderRoundTripsInBothByteOrders) {
    CPSimpleDBHeader header;
    header.eventID = 12;
    header.autoID = 34;
    header.creation = 3900000000u;
    header.listeningLastEventID = 99;
    header.cryptMethod = 0x01020304;
    for (const CPDataEncoding& encoding : {CPDataEncoding(CPMacIntelEncoding()), CPDataEncoding(CPMacPowerPCEncoding())}) {
        CPSimpleDBHeader stored = header;
        stored.Encode(encoding);
        const bool big = encoding.integerEncoding == kCPBigEndianEncoding;
        EXPECT_EQ(Word(&stored, 16, big), kCPSimpleDBHeaderMarker);
        EXPECT_EQ(Word(&stored, 48, big), 12u);
        EXPECT_EQ(Word(&stored, 116, big), 99u);
        EXPECT_EQ(Word(&stored, 56, false), 0x01020304u) << "the crypt method is never swapped";
        EXPECT_EQ(stored.Decode(), encoding);
        EXPECT_EQ(std::memcmp(&stored, &header, sizeof header), 0);
    }
}

TEST(CPSimpleDBFormat, SideFileNames) {
    const std::pair<std::string, std::string> cases[] = {
        {"Compte.cpt", "Compte.evt"}, {"Compte", "Compte.evt"}, {"a.bc", "a.bc.evt"}, {"Compte.cp", "Compte.cp.evt"}};
    for (const auto& [data, side] : cases) {
        unsigned char in[256], out[256];
        in[0] = uint8_t(data.size());
        std::memcpy(in + 1, data.data(), data.size());
        CPSimpleDBSideFileName(in, ".evt", out);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), out[0]), side) << data;
    }
}

TEST(CPSimpleDBFormat, LogActions) {
    for (int action = 0; action <= 5; ++action) {
        const CPSimpleDBLogDataBegin begin{CPSimpleDBDataAction(action)};
        EXPECT_EQ(begin.GetAction(), action >= 1 && action <= 4 ? action : 0);
        EXPECT_EQ(begin.flags, action >= 1 && action <= 4 ? uint32_t(action) * 8 : 0u);
    }
}

} // namespace
