// The stored form of a list's columns.
#include "core/CPDataEncoding.h"
#include "core/CPHandle.h"
#include "core/CPStream.h"
#include "tests/support/TestStrings.h"
#include "ui/CPListHeader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(CPHandleStream& stream) {
    Handle h = stream;
    const size_t n = h ? CPGetHandleSize(h) : 0;
    return n ? std::vector<uint8_t>(*h, *h + n) : std::vector<uint8_t>();
}

std::string Title(const CPListHeaderItem& item) { return std::string(reinterpret_cast<const char*>(item.title + 1), item.title[0]); }

}  // namespace

TEST(ListHeaderStoredForm, ColumnsComeBackInEveryEncoding) {
    CPListHeader header;
    header.AddColumn(3, true, 120, 40, 300, PStr("Libell\x8E").data, 0x0102);
    header.AddColumn(-7, false, 60, 20, 80, PStr("Montant [euro]").data, 0x0041);
    const struct {
        const char* name;
        CPDataEncoding encoding;
        uint8_t storedE;  // how "é" is written
        bool bigEndian;
    } cases[] = {
        {"native", CPMacIntelEncoding(), 0x8E, false},
        {"big-endian", CPMacPowerPCEncoding(), 0x8E, true},
        {"windows", CPWindowsEncoding(), 0xE9, false},
    };
    for (const auto& c : cases) {
        CPHandleStream stream;
        header.PutTo(stream, c.encoding);
        const std::vector<uint8_t> bytes = Bytes(stream);
        ASSERT_EQ(bytes.size(), 4u + 8u + 2 * 48u) << c.name;
        // Version 1, two items of 48 bytes, then the first item: id 3, visible, widths.
        const auto u16 = [&](size_t at) {
            return c.bigEndian ? uint16_t(bytes[at] << 8 | bytes[at + 1]) : uint16_t(bytes[at + 1] << 8 | bytes[at]);
        };
        const auto u32 = [&](size_t at) { return uint32_t(u16(c.bigEndian ? at : at + 2)) << 16 | u16(c.bigEndian ? at + 2 : at); };
        EXPECT_EQ(u32(0), 1u) << c.name;
        EXPECT_EQ(u32(4), 2u) << c.name;
        EXPECT_EQ(u32(8), 48u) << c.name;
        const size_t item = 12;
        EXPECT_EQ(u16(item), 3) << c.name;
        EXPECT_EQ(bytes[item + 2], 1) << c.name;
        EXPECT_EQ(u16(item + 10), 300) << c.name;
        EXPECT_EQ(bytes[item + 12], 7) << c.name;
        EXPECT_EQ(bytes[item + 12 + 7], c.storedE) << c.name;
        EXPECT_EQ(u16(item + 46), 0x0102) << c.name;
        EXPECT_EQ(int16_t(u16(item + 48)), -7) << c.name;

        CPListHeader back;
        stream.SetMarker(0, kCPFromStart);
        back.GetFrom(stream, c.encoding);
        ASSERT_EQ(back.GetColumns().size(), 2u) << c.name;
        EXPECT_EQ(std::memcmp(&back.GetColumns()[0], &header.GetColumns()[0], 48), 0) << c.name;
        EXPECT_EQ(std::memcmp(&back.GetColumns()[1], &header.GetColumns()[1], 48), 0) << c.name;
        EXPECT_EQ(Title(back.GetColumns()[0]), "Libell\x8E") << c.name;
    }
}

TEST(ListHeaderStoredForm, LongerTitlesInUtf8StayWithinTheirField) {
    // 31 accented letters take 62 bytes in UTF-8: the stored title is cut to its 32 bytes.
    CPListHeader header;
    header.AddColumn(1, true, 50, 10, 90, PStr(std::string(31, '\x8E')).data, 0);
    CPHandleStream stream;
    CPDataEncoding utf8(kCPLittleEndianEncoding, kCPUTF8Encoding, kCP1904DateEncoding);
    header.PutTo(stream, utf8);
    const std::vector<uint8_t> bytes = Bytes(stream);
    ASSERT_EQ(bytes.size(), 12u + 48u);
    EXPECT_EQ(bytes[12 + 12], 32);
    EXPECT_EQ(bytes[12 + 13], 0xC3);
    EXPECT_EQ(bytes[12 + 14], 0xA9);
    EXPECT_EQ(Title(header.GetColumns()[0]), std::string(31, '\x8E'));  // the columns in memory stay as they were
}

TEST(ListHeaderStoredForm, ALaterVersionIsRefusedAndTheColumnsStay) {
    CPListHeader header;
    header.AddColumn(4, true, 70, 20, 100, PStr("Date").data, 0);
    CPHandleStream stream;
    const uint8_t later[] = {2, 0, 0, 0, 0, 0, 0, 0, 48, 0, 0, 0};
    int32_t count = sizeof later;
    stream.WriteData(later, &count);
    stream.SetMarker(0, kCPFromStart);
    try {
        header.GetFrom(stream, CPMacIntelEncoding());
        ADD_FAILURE() << "a later version was read";
    } catch (short code) {
        EXPECT_EQ(code, 6);
    }
    ASSERT_EQ(header.GetColumns().size(), 1u);
    EXPECT_EQ(header.GetColumns()[0].columnId, 4);
}
