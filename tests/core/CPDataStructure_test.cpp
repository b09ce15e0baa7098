#include "core/CPDataStructure.h"

#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPStream.h"
#include "platform/Clock.h"
#include "tests/core/DescriptionSamples.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(CPHandleStream& s) {
    const int32_t n = s.GetLength();
    std::vector<uint8_t> out(static_cast<size_t>(n));
    if (n) std::memcpy(out.data(), *static_cast<char**>(s), size_t(n));
    return out;
}

std::string TextOf(const CPDataStructure& ds, const SampleRecord& r, int16_t index) {
    CPString t;
    ds.GetProperty(&r, index, t);
    return Text(t);
}

std::string BoolText(short index) {
    return Text(CPString{kCPBooleanStrings, index});
}

bool SameBytes(const SampleRecord& a, const SampleRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(CPDataStructure, TaggedStreamRoundTripsEveryTypeInEachEncoding) {
    const SampleStructure ds;
    SampleRecord source = MakeSampleRecord();
    const CPDataEncoding encodings[] = {CPMacPowerPCEncoding(), CPMacIntelEncoding(), CPWindowsEncoding()};
    for (const CPDataEncoding& e : encodings) {
        CPHandleStream stream;
        ds.DataToStream(&source, stream, e);
        stream.SetMarker(0, kCPFromStart);
        SampleRecord back{};
        // Types without a value in the stream keep what the record had.
        back.code = source.code;
        std::memcpy(back.colour, source.colour, sizeof back.colour);
        ds.StreamToData(stream, &back, e);
        EXPECT_TRUE(SameBytes(source, back)) << int(e.integerEncoding) << int(e.stringEncoding);
        EXPECT_EQ(stream.GetMarker(), stream.GetLength());
        EXPECT_EQ(+back.kind, 200);
        EXPECT_EQ(+back.ref, -2);
    }
}

TEST(CPDataStructure, TaggedStreamLayoutUnderPowerPCEncoding) {
    const SampleProperty table[] = {
        {"nomb", "long", offsetof(SampleRecord, count), 4, "Nombre"},
        {"date", "date", offsetof(SampleRecord, date), 4, "Date"},
        {"genr", "enum", offsetof(SampleRecord, kind), 1, "Genre"},
        {"libl", "pstr", offsetof(SampleRecord, label), 32, "Libell\x8E"},
    };
    const SampleStructure ds(table, 4);
    SampleRecord r{};
    r.count = 0x01020304;
    r.date = 0; // no date stays 0 in any base
    r.kind = 200;
    r.label[0] = 2;
    r.label[1] = 0x8E; // é, Mac Roman kept under this encoding
    r.label[2] = 'x';
    CPHandleStream s;
    ds.DataToStream(&r, s, CPMacPowerPCEncoding());
    auto host = [](const char* c) {
        uint32_t v = FourCC(c);
        std::vector<uint8_t> b(4);
        std::memcpy(b.data(), &v, 4);
        return b;
    };
    std::vector<uint8_t> expected = {0, 0, 0, 4};
    auto add = [&](std::vector<uint8_t> b) { expected.insert(expected.end(), b.begin(), b.end()); };
    add(host("nomb")), add(host("long")), add({1, 2, 3, 4});
    add(host("date")), add(host("date")), add({0, 0, 0, 0});
    add(host("genr")), add(host("enum")), add({0, 200});
    add(host("libl")), add(host("pstr")), add({2, 0x8E, 'x'});
    EXPECT_EQ(Bytes(s), expected);
}

TEST(CPDataStructure, TaggedStreamSkipsUnknownCodesAndMismatchedTypes) {
    // The writer has an extra property, and 'nomb' as a 16-bit number.
    const SampleProperty writerTable[] = {
        {"xtra", "num ", offsetof(SampleRecord, amount), 8, "Autre"},
        {"nomb", "shrt", offsetof(SampleRecord, small), 2, "Nombre"},
        {"libl", "pstr", offsetof(SampleRecord, label), 32, "Libell\x8E"},
    };
    const SampleStructure writer(writerTable, 3);
    SampleRecord w = MakeSampleRecord();
    CPHandleStream s;
    writer.DataToStream(&w, s, CPMacPowerPCEncoding());
    s.WriteLong(int32_t(0x7777)); // what follows the record in the stream
    s.SetMarker(0, kCPFromStart);

    const SampleStructure reader;
    SampleRecord r{};
    r.count = 99;
    reader.StreamToData(s, &r, CPMacPowerPCEncoding());
    EXPECT_EQ(+r.count, 99);   // type differs: consumed, ignored
    EXPECT_EQ(+r.amount, 0.0); // unknown code: consumed, ignored
    EXPECT_EQ(Text(r.label), Text(w.label));
    int32_t next = 0;
    s.ReadLong(next); // the reader stopped at the writer's last entry
    EXPECT_EQ(next, 0x7777);
}

TEST(CPDataStructure, TaggedStreamRejectsDataShorterThanItClaims) {
    const SampleStructure ds;
    SampleRecord source = MakeSampleRecord();
    CPHandleStream full;
    ds.DataToStream(&source, full, CPMacPowerPCEncoding());
    const std::vector<uint8_t> bytes = Bytes(full);

    // Cut inside a text value, a count far beyond the data, and a bare count.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 20);
    std::vector<uint8_t> huge = bytes;
    huge[0] = 0x7F;
    std::vector<uint8_t> countOnly(bytes.begin(), bytes.begin() + 4);
    for (auto* data : {&cut, &huge, &countOnly}) {
        CPPtrStream s(data->data(), uint32_t(data->size()));
        SampleRecord r{};
        try {
            ds.StreamToData(s, &r, CPMacPowerPCEncoding());
            ADD_FAILURE() << "no error for " << data->size() << " bytes";
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetError(), kEofErr);
        }
    }
}

TEST(CPDataStructure, EndianSwapReversesNumbersAmountsIncluded) {
    const SampleStructure ds;
    const SampleRecord original = MakeSampleRecord();
    SampleRecord r = original;
    ds.EndianSwap(&r);
    EXPECT_EQ(+r.colour[0], 0x3412);
    EXPECT_EQ(+r.count, int32_t(__builtin_bswap32(uint32_t(original.count))));
    EXPECT_EQ(+r.small, int16_t(__builtin_bswap16(uint16_t(original.small))));
    EXPECT_EQ(+r.date, __builtin_bswap32(original.date)); // not re-based
    double amount;
    std::memcpy(&amount, &r.amount, 8);
    EXPECT_EQ(amount, EndianNum_Swap(+original.amount));
    EXPECT_EQ(+r.code, +original.code); // a four-char code keeps its bytes
    EXPECT_EQ(+r.kind, +original.kind);
    EXPECT_EQ(Text(r.label), Text(original.label));
    ds.EndianSwap(&r);
    EXPECT_TRUE(SameBytes(r, original));
}

TEST(CPDataStructure, MacToWinConvertsTextsAndByteOrderAndWinToMacUndoesIt) {
    const SampleStructure ds;
    const SampleRecord original = MakeSampleRecord();
    SampleRecord r = original;
    ds.MacToWin(&r);
    EXPECT_EQ(Text(r.label), "Caf\xE9 cr\xE9"
                             "dit"); // é in Windows-1252
    double amount;
    std::memcpy(&amount, &r.amount, 8);
    EXPECT_EQ(EndianNum_Swap(amount), +original.amount);
    ds.WinToMac(&r);
    EXPECT_TRUE(SameBytes(r, original));
}

TEST(CPDataStructure, TextFormsByType) {
    PlatformSetTestClock(CPGetDate(10, 2, 2024));
    const SampleStructure ds;
    SampleRecord r = MakeSampleRecord();
    EXPECT_EQ(TextOf(ds, r, 1), BoolText(1));
    EXPECT_EQ(TextOf(ds, r, 2), "\x8E");
    EXPECT_EQ(TextOf(ds, r, 3), "");
    EXPECT_EQ(TextOf(ds, r, 4), "");
    EXPECT_EQ(TextOf(ds, r, 5), "15/03/24");
    EXPECT_EQ(TextOf(ds, r, 6), "200");
    EXPECT_EQ(TextOf(ds, r, 7), "-123456");
    EXPECT_EQ(TextOf(ds, r, 8), "-1234,50");
    EXPECT_EQ(TextOf(ds, r, 9), Text(r.label));
    EXPECT_EQ(TextOf(ds, r, 10), "-2");
    EXPECT_EQ(TextOf(ds, r, 11), "31000");
    EXPECT_EQ(TextOf(ds, r, 99), "");

    struct Case {
        int16_t index;
        std::string in;
        std::string stored; // the text that comes back
        std::string returned;
    };
    const Case cases[] = {
        {1, BoolText(2), BoolText(2), BoolText(2)},
        {1, "", BoolText(2), ""},
        {1, "n'importe", BoolText(1), "n'importe"},
        {2, "xyz", "x", "xyz"},
        {2, "", std::string(1, '\0'), ""},
        {6, "300", "44", "300"}, // low 8 bits
        {7, "12ab", "12", "12ab"},
        {7, "abc", "0", "abc"},
        {8, "12,5", "12,50", "12,5"},
        {9, std::string(40, 'z'), std::string(31, 'z'), std::string(31, 'z')},
        {10, "70000", "4464", "70000"}, // low 16 bits
        {11, "-7", "-7", "-7"},
        {5, "1/M/A", "01/02/24", "1/M/A"},
        {5, "F/M/A", "29/02/24", "F/M/A"},
        {5, "J/M/Y", "10/02/24", "J/M/Y"},
    };
    for (const Case& c : cases) {
        SampleRecord w = MakeSampleRecord();
        CPString text(c.in.c_str());
        ds.SetProperty(&w, c.index, text);
        EXPECT_EQ(TextOf(ds, w, c.index), c.stored) << c.index << " " << c.in;
        EXPECT_EQ(Text(text), c.returned) << c.index << " " << c.in;
    }

    PlatformSetTestClock(CPGetDate(10, 2, 2023));
    SampleRecord w{};
    CPString endOfMonth("F/M/A");
    ds.SetProperty(&w, 5, endOfMonth);
    EXPECT_EQ(TextOf(ds, w, 5), "28/02/23");
    PlatformSetTestClock(std::nullopt);
}

TEST(CPDataStructure, TextsThatAreNotStored) {
    const SampleStructure ds;
    SampleRecord r = MakeSampleRecord();
    const SampleRecord before = r;
    for (int16_t index : {3, 4, 12}) { // 'code', 'colr', 'fspc'
        CPString text("EUR ");
        ds.SetProperty(&r, index, text);
        EXPECT_EQ(Text(text), "") << index;
    }
    EXPECT_TRUE(SameBytes(r, before));

    for (auto [index, in] :
         {std::pair<int16_t, const char*>{8, "douze"}, {5, "99/99/99"}, {5, "31/02/2024"}}) {
        CPString text(in);
        try {
            ds.SetProperty(&r, index, text);
            ADD_FAILURE() << in;
        } catch (short code) {
            EXPECT_EQ(code, 9) << in;
        }
    }
    EXPECT_TRUE(SameBytes(r, before));
}

TEST(CPDataStructure, DamagedTextLengthNeverReachesBeyondItsField) {
    const SampleStructure ds;
    SampleRecord r = MakeSampleRecord();
    r.label[0] = 200; // a length byte from a damaged record
    EXPECT_EQ(TextOf(ds, r, 9).size(), 31u);
    CPHandleStream s;
    ds.DataToStream(&r, s, CPMacPowerPCEncoding());
    SampleRecord back{};
    s.SetMarker(0, kCPFromStart);
    ds.StreamToData(s, &back, CPMacPowerPCEncoding());
    EXPECT_EQ(+back.label[0], 31);
}

TEST(CPDataStructure, FindByNameIsExactAndByCode) {
    const SampleStructure ds;
    int16_t index = 0;
    EXPECT_TRUE(ds.FindPropertyIndex(Pascal("Libell\x8E"), index));
    EXPECT_EQ(index, 9);
    EXPECT_FALSE(ds.FindPropertyIndex(Pascal("libell\x8E"), index));
    EXPECT_FALSE(ds.FindPropertyIndex(Pascal("Libelle"), index));
    EXPECT_TRUE(ds.FindProperty(CPFourCC("petr"), index));
    EXPECT_EQ(index, 11);
    EXPECT_FALSE(ds.FindProperty(CPFourCC("none"), index));

    const CPDataStructure base(3);
    uint32_t code, type;
    int32_t offset = 1, size = 1;
    base.GetPropertyInfos(2, code, type, offset, size);
    EXPECT_EQ(code, CPFourCC("????"));
    EXPECT_EQ(type, CPFourCC("????"));
    EXPECT_EQ(offset + size, 0);
    EXPECT_EQ(base.GetNbOfProperties(), 3);

    const CPDataPropertyAccessor amount(ds, 8);
    EXPECT_EQ(amount.GetType(), CPFourCC("num "));
    EXPECT_EQ(amount.GetSize(), 8);
}
