#include "core/CPXMDStream.h"

#include "core/CPDates.h"
#include "core/CPStream.h"
#include "platform/Clock.h"
#include "tests/core/DescriptionSamples.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::string Contents(CPHandleStream& s) {
    return std::string(*static_cast<char**>(s), size_t(s.GetLength()));
}

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(KAMBRIO_FIXTURES_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A stream over a copy of the text, marker at 0.
struct Input {
    explicit Input(const std::string& text) : bytes(text), stream(bytes.data(), uint32_t(bytes.size())) {}
    std::string bytes;
    CPPtrStream stream;
};

struct Line {
    bool ok = false;
    std::string tag, value;
    bool section = false, closing = false, end = false;
};

Line ReadOne(CPStream& s, CPPlatform platform) {
    Line l;
    Str255 tag, value;
    l.ok = CPXMD_ImportLine(s, platform, tag, &l.section, &l.closing, value, &l.end);
    if (l.ok) l.tag = Text(tag), l.value = Text(value);
    return l;
}

std::vector<SampleRecord> SampleRecords() {
    SampleRecord a = MakeSampleRecord();
    SampleRecord b{};
    b.letter = 'x';
    b.date = CPGetDate(29, 2, 2024);
    b.amount = 0.1;
    const char label[] = "<CR> 50% </Libell\x8E> \"<\"";
    b.label[0] = uint8_t(sizeof label - 1);
    std::memcpy(b.label + 1, label, b.label[0]);
    return {a, b};
}

// Header, a list of records and the footer, as the account and group exports lay
// them out.
std::string ExportRecords(const std::vector<SampleRecord>& records, CPPlatform platform) {
    const SampleStructure ds;
    CPHandleStream out;
    CPXMD_ExportHeader(out, Pascal("KMBR"), Pascal("RECORDS"), Pascal("3"), platform);
    int16_t depth = 1;
    CPXMD_ExportList(out, &depth, Pascal("OPER"), int32_t(records.size()), platform);
    for (const SampleRecord& r : records)
        CPXMD_ExportData(out, &depth, &r, ds, platform);
    CPXMD_ExportUnList(out, &depth, Pascal("OPER"), platform);
    CPXMD_ExportFooter(out, platform);
    EXPECT_EQ(depth, 1);
    return Contents(out);
}

// Reads what ExportRecords wrote.
std::vector<SampleRecord> ImportRecords(const std::string& text, CPPlatform expected) {
    const SampleStructure ds;
    Input in(text);
    Str255 creator, type, version;
    CPPlatform platform = kCPMacPlatform;
    uint32_t date = 1;
    EXPECT_TRUE(CPXMD_ImportHeader(in.stream, creator, type, version, &platform, &date));
    EXPECT_EQ(platform, expected);
    EXPECT_EQ(Text(creator) + Text(type) + Text(version), "KMBRRECORDS3");
    EXPECT_EQ(date, CPGetDate(13, 12, 2026));
    const Line open = ReadOne(in.stream, platform);
    EXPECT_TRUE(open.ok && open.section && !open.closing && open.tag == "OPER");
    int32_t count = 0;
    EXPECT_TRUE(CPXMD_ImportList(in.stream, platform, &count, nullptr));
    std::vector<SampleRecord> records(size_t(std::max(count, 0)));
    for (SampleRecord& r : records)
        EXPECT_TRUE(CPXMD_ImportData(in.stream, &r, ds, platform, nullptr));
    const Line close = ReadOne(in.stream, platform);
    EXPECT_TRUE(close.ok && close.section && close.closing && close.tag == "OPER");
    const Line footer = ReadOne(in.stream, platform);
    EXPECT_TRUE(footer.ok && footer.closing && footer.tag == "XMD");
    // The LF of a Windows file's last line end is left: it reads as a line that fails.
    EXPECT_EQ(footer.end, expected == kCPMacPlatform);
    EXPECT_TRUE(CPXMD_ImportFooter(in.stream, platform));
    return records;
}

class CPXMDTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformSetTestClock(CPGetDate(13, 12, 2026) + 3600); }
    void TearDown() override { PlatformSetTestClock(std::nullopt); }
};

} // namespace

TEST_F(CPXMDTest, RecordExportMatchesGoldenFilesInBothForms) {
    EXPECT_EQ(ExportRecords(SampleRecords(), kCPMacPlatform), Fixture("xmd/records_mac.xmd"));
    EXPECT_EQ(ExportRecords(SampleRecords(), kCPWindowsPlatform), Fixture("xmd/records_win.xmd"));
}

TEST_F(CPXMDTest, RecordsComeBackFromBothForms) {
    for (CPPlatform platform : {kCPMacPlatform, kCPWindowsPlatform}) {
        const std::vector<SampleRecord> written = SampleRecords();
        const std::vector<SampleRecord> read = ImportRecords(ExportRecords(written, platform), platform);
        ASSERT_EQ(read.size(), written.size());
        for (size_t i = 0; i < read.size(); ++i) {
            SampleRecord expected = written[i];
            // Codes, colours and file specifications travel as empty values.
            expected.code = 0;
            std::memset(expected.colour, 0, sizeof expected.colour);
            expected.date -= expected.date % 86400; // short dates carry the day only
            EXPECT_EQ(std::memcmp(&read[i], &expected, sizeof expected), 0) << platform << " record " << i;
        }
    }
}

// Values holding line ends, escape texts, tags, the Windows line end, three dots.
TEST_F(CPXMDTest, ValuesComeBackUnchanged) {
    const std::string values[] = {
        "a\rb\nc\td",
        "<CR><LF><TAB><LT>",
        "<CR",
        "<<CR>>",
        "x</V>",
        "</V>y",
        "<V>",
        "<",
        "a<b>c",
        "\r\n",
        "...",
        "Caf\x8E \xC9",
        std::string(255, 'w'),
        "",
    };
    for (CPPlatform platform : {kCPMacPlatform, kCPWindowsPlatform}) {
        for (const std::string& v : values) {
            CPHandleStream out;
            CPXMD_ExportValue(out, 2, Pascal("V"), Pascal(v), platform);
            out.SetMarker(0, kCPFromStart);
            const Line l = ReadOne(out, platform);
            EXPECT_TRUE(l.ok && !l.section) << platform << " " << v;
            EXPECT_EQ(l.value, v) << platform << " " << Contents(out);
            EXPECT_EQ(l.tag, "V");
        }
    }
}

TEST_F(CPXMDTest, EscapedValuesAreCutWholeAt255Characters) {
    CPHandleStream out;
    CPXMD_ExportValue(out, 0, Pascal("V"), Pascal(std::string(100, '\r')), kCPMacPlatform);
    std::string line = Contents(out);
    EXPECT_EQ(
        line, "<V>" + [] {
            std::string s;
            for (int i = 0; i < 63; ++i)
                s += "<CR>";
            return s;
        }() + "</V>\r");
}

TEST_F(CPXMDTest, WritingPrimitives) {
    CPHandleStream out;
    int16_t depth = 0;
    CPXMD_ExportSection(out, &depth, Pascal("A"), kCPWindowsPlatform);
    CPXMD_ExportValue(out, depth, Pascal("B"), true, kCPWindowsPlatform);
    CPXMD_ExportValue(out, depth, Pascal("C"), false, kCPWindowsPlatform);
    CPXMD_ExportValue(out, depth, Pascal("D"), int32_t(-42), kCPWindowsPlatform);
    CPXMD_ExportValue(out, depth, Pascal("E"), 1234.567, int16_t(2), kCPWindowsPlatform);
    CPXMD_ExportValue(out, depth, Pascal("\x8E"), Pascal("\x8E"), kCPWindowsPlatform);
    CPXMD_ExportUnSection(out, &depth, Pascal("A"), kCPWindowsPlatform);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(Contents(out), "<A>\r\n\t<B>YES</B>\r\n\t<C>NO</C>\r\n\t<D>-42</D>\r\n\t<E>1234,57</E>\r\n"
                             "\t<\xE9>\xE9</\xE9>\r\n</A>\r\n");
}

// Files as older writers left them: "<" standing alone, CR LF line ends, no final
// line end, lines longer than one window.
TEST_F(CPXMDTest, ReadingLines) {
    const std::string longValue(300, 'v');
    Input in("\t\t<V>a<b</V>\r\n\t<S>\r\n\t</S>\r\n<T>1</X>\r\nno tag\r<>\r<W>" + longValue + "</W>\r<Z>" +
             std::string(600, 'z') + "</Z>\r<L>last</L>");
    struct Expected {
        bool ok;
        const char* tag;
        std::string value;
        bool section, closing;
    };
    const Expected expected[] = {
        {true, "V", "a<b", false, false},
        {true, "S", "", true, false},
        {true, "S", "", true, true},
        {false, "", "", false, false},
        {false, "", "", false, false},
        {true, "", "", true, false},
        {true, "W", std::string(255, 'v'), false, false}, // values hold 255 characters
        {false, "", "", false, false},                    // no CR in two windows
        {false, "", "", false, false},                    // what remained of that line
        {true, "L", "last", false, false},
    };
    for (const Expected& e : expected) {
        const Line l = ReadOne(in.stream, kCPWindowsPlatform);
        EXPECT_EQ(l.ok, e.ok) << e.tag;
        EXPECT_EQ(l.end, e.tag == std::string("L")) << e.tag;
        if (!l.ok || !e.ok) continue;
        EXPECT_EQ(l.tag, e.tag);
        EXPECT_EQ(l.value, e.value);
        EXPECT_EQ(l.section, e.section);
        EXPECT_EQ(l.closing, e.closing);
    }
    bool end = false;
    Str255 tag, value;
    EXPECT_FALSE(CPXMD_ImportLine(in.stream, kCPMacPlatform, tag, nullptr, nullptr, value, &end));
    EXPECT_TRUE(end);
}

TEST_F(CPXMDTest, HeaderChecks) {
    const std::string good = ExportRecords({}, kCPWindowsPlatform);
    const std::pair<std::string, bool> cases[] = {
        {good, true},
        {"<XMD>\r<HEADER>\r<VERSION>2</VERSION>\r</HEADER>\r", false},
        {"<HEADER>\r<XMD>\r", false},
        {"<XMD>\r<X>\r", false},
        {"<XMD>\r<HEADER>\r<OTHER>x</OTHER>\r</HEADER>\r", true},
        {"", false},
    };
    for (const auto& [text, ok] : cases) {
        Input in(text);
        Str255 creator, type, version;
        CPPlatform platform = kCPWindowsPlatform;
        uint32_t date = 7;
        EXPECT_EQ(CPXMD_ImportHeader(in.stream, creator, type, version, &platform, &date), ok) << text;
        if (ok && text != good) {
            EXPECT_EQ(platform, kCPMacPlatform);
            EXPECT_EQ(date, 0u);
        }
    }
}

TEST_F(CPXMDTest, ImportDataSkipsUnknownTagsAndPassesConversionErrors) {
    const SampleStructure ds;
    SampleRecord r{};
    Input in("<DATA>\r\t<Inconnu>1</Inconnu>\r\t<Nombre>12</Nombre>\r\t<nombre>99</nombre>\r</DATA>\r<X>\r");
    bool end = true;
    EXPECT_TRUE(CPXMD_ImportData(in.stream, &r, ds, kCPMacPlatform, &end));
    EXPECT_EQ(+r.count, 12);
    EXPECT_FALSE(end);

    Input bad("<DATA>\r<Montant>douze</Montant>\r</DATA>\r");
    try {
        CPXMD_ImportData(bad.stream, &r, ds, kCPMacPlatform, nullptr);
        ADD_FAILURE();
    } catch (short code) {
        EXPECT_EQ(code, 9);
    }
    Input notData("<DONNEES>\r</DONNEES>\r");
    EXPECT_FALSE(CPXMD_ImportData(notData.stream, &r, ds, kCPMacPlatform, nullptr));
    Input noCount("<NOMBRE>3</NOMBRE>\r");
    int32_t count = 0;
    EXPECT_FALSE(CPXMD_ImportList(noCount.stream, kCPMacPlatform, &count, nullptr));
}
