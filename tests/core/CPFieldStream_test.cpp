#include "core/CPFieldStream.h"

#include "core/CPFileStream.h"
#include "core/CPHandle.h"
#include "core/CPString.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string Contents(Handle h) {
    size_t n = CPGetHandleSize(h);
    return n ? std::string(*h, n) : std::string();
}

// A memory stream holding a text.
std::unique_ptr<CPHandleStream> TextStream(const std::string& s) {
    return std::make_unique<CPHandleStream>(CPNewHandle(s.data(), s.size()), true);
}

// A fixture file opened for reading.
std::unique_ptr<CPFileStream> Fixture(const char* name) {
    FSSpec spec;
    EXPECT_EQ(PlatformPathToSpec(std::string(KAMBRIO_FIXTURES_DIR) + "/" + name, &spec), kNoErr);
    auto stream = std::make_unique<CPFileStream>(spec);
    stream->Open(kCPReadAccess);
    return stream;
}

// Every field of a stream as "text|end|eod", the end shown as t, s (;), r, n or 0.
std::vector<std::string> Fields(CPStream& stream, CPTextFormat format, unsigned char separator) {
    std::vector<std::string> out;
    for (int guard = 0; guard < 100; ++guard) {
        Str255 text;
        unsigned char end = 'x';
        bool eod = false;
        stream.ReadText(text, &end, &eod, format, separator);
        const char* ends = end == '\t' ? "t" : end == ';' ? "s" : end == '\r' ? "r" : end == '\n' ? "n" : "0";
        out.push_back(Text(text) + "|" + ends + "|" + (eod ? "1" : "0"));
        if (eod) break;
    }
    return out;
}

using Strings = std::vector<std::string>;

TEST(CPStreamReadText, Fields) {
    struct Case {
        const char* name;
        std::string input;
        CPTextFormat format;
        unsigned char separator;
        Strings expected;
    };
    const std::string longField(300, 'a');
    const std::string exact(255, 'b');
    const Case cases[] = {
        {"empty", "", kCPTabDelimitedText, 0, {"|0|1"}},
        {"CR LF, CR and LF",
         "a\tb\r\nc\rd\ne",
         kCPTabDelimitedText,
         0,
         {"a|t|0", "b|r|0", "c|r|0", "d|n|0", "e|0|0", "|0|1"}},
        {"line end at the very end", "a\r\n", kCPTabDelimitedText, 0, {"a|r|1"}},
        {"empty fields", "\t\t\r", kCPTabDelimitedText, 0, {"|t|0", "|t|0", "|r|1"}},
        {"other separator", "x,y;z", kCPTabDelimitedText, ',', {"x|0|0", "y;z|0|0", "|0|1"}},
        {"300 characters, then a field",
         longField + "\tnext",
         kCPTabDelimitedText,
         0,
         {std::string(255, 'a') + "|t|0", "next|0|0", "|0|1"}},
        {"255 characters at the end", exact, kCPTabDelimitedText, 0, {exact + "|0|1"}},
        {"quotes",
         "plain;\"with ; inside\";\"two \"\"q\"\"\"\r\n",
         kCPQuotedText,
         ';',
         {"plain|s|0", "with ; inside|s|0", "two \"q\"|r|1"}},
        {"quote outside quotes dropped", "ab\"c;\"\"\r", kCPQuotedText, 0, {"abc|s|0", "|r|1"}},
        {"line ends inside quotes", "\"l1\r\nl2\"\t", kCPQuotedText, '\t', {"l1\r\nl2|t|1"}},
        // Fields longer than the few dozen bytes taken at a time: a doubled quote and a
        // closing quote on either side of byte 48.
        {"100 characters, then a field",
         std::string(100, 'l') + "\tz",
         kCPTabDelimitedText,
         0,
         {std::string(100, 'l') + "|t|0", "z|0|0", "|0|1"}},
        {"doubled quote across the first bytes taken",
         "\"" + std::string(46, 'c') + "\"\"d\";x",
         kCPQuotedText,
         ';',
         {std::string(46, 'c') + "\"d|s|0", "x|0|0", "|0|1"}},
        {"closing quote ends the first bytes taken",
         "\"" + std::string(46, 'e') + "\";z",
         kCPQuotedText,
         ';',
         {std::string(46, 'e') + "|s|0", "z|0|0", "|0|1"}},
    };
    for (const Case& c : cases) {
        auto stream = TextStream(c.input);
        EXPECT_EQ(Fields(*stream, c.format, c.separator), c.expected) << c.name;
    }

    CPString text;
    unsigned char end;
    bool eod;
    auto stream = TextStream("mot\t");
    stream->ReadText(text, &end, &eod, kCPTabDelimitedText, 0);
    EXPECT_EQ(std::string(text.Chars(), size_t(text.GetLength())), "mot");
}

TEST(CPTabCrStream, RecordsAndFieldsOfFixtures) {
    // CR LF lines; LF-only lines without the last line end: both three records.
    for (const char* name : {"fields_crlf.txt", "fields_lf.txt"}) {
        auto file = Fixture(name);
        CPTabCrStream tab(*file);
        EXPECT_EQ(tab.GetNbOfRecords(false), 3) << name;

        ASSERT_TRUE(tab.GoToRecord(2)) << name;
        bool eod = false;
        EXPECT_EQ(tab.GetNbOfFields(true, &eod), 3) << name;
        EXPECT_FALSE(eod);
        Str255 text;
        bool endOfRecord = true;
        EXPECT_FALSE(tab.ReadField(text, &endOfRecord));
        EXPECT_EQ(Text(text), "01/03/2008");
        EXPECT_FALSE(endOfRecord);
        tab.ReadField(text, &endOfRecord);
        EXPECT_EQ(Text(text), ""); // an empty field
        tab.ReadField(text, &endOfRecord);
        EXPECT_EQ(Text(text), "-12,50") << name;
        EXPECT_TRUE(endOfRecord);

        ASSERT_TRUE(tab.GoToRecord(3));
        const int32_t start = tab.GetMarker();
        EXPECT_TRUE(tab.GoToField(1));
        EXPECT_EQ(tab.GetMarker(), start);
        EXPECT_TRUE(tab.GoToField(3));
        // The last field: with a line end the data ends with it; without, the next
        // read tells (and the field itself already ends the record).
        eod = false;
        EXPECT_EQ(tab.GetNbOfFields(true, &eod), 1);
        const bool lineEnded = std::string(name) == "fields_crlf.txt";
        EXPECT_EQ(eod, lineEnded);
        EXPECT_EQ(tab.ReadField(text, &endOfRecord), lineEnded);
        EXPECT_TRUE(endOfRecord) << name;
        ASSERT_TRUE(tab.GoToRecord(3));
        EXPECT_FALSE(tab.GoToField(4)) << name;
        EXPECT_FALSE(tab.GoToRecord(4)) << name;

        // Counting with restore leaves the marker where it was.
        tab.GoToRecord(2);
        const int32_t marker = tab.GetMarker();
        EXPECT_EQ(tab.GetNbOfRecords(true), 3);
        EXPECT_EQ(tab.GetMarker(), marker);
    }

    auto empty = TextStream("");
    EXPECT_EQ(CPTabCrStream(*empty).GetNbOfRecords(false), 1);
    auto twoLines = TextStream("a\r\nb");
    EXPECT_EQ(CPTabCrStream(*twoLines).GetNbOfRecords(false), 2);
}

TEST(CPCSVStream, ReadsQuotedAndEmptyFields) {
    auto file = Fixture("fields.csv");
    CPCSVStream csv(*file, 0, false); // ";" when the separator is 0
    EXPECT_EQ(csv.GetNbOfRecords(false), 3);
    ASSERT_TRUE(csv.GoToRecord(1));
    Strings fields;
    Strings ends;
    bool endOfRecord = false, eod = false;
    while (!eod) {
        Str255 text;
        eod = csv.ReadField(text, &endOfRecord);
        if (eod && text[0] == 0 && !fields.empty() && ends.back() == "|") break;
        fields.push_back(Text(text));
        ends.push_back(endOfRecord ? "|" : ",");
    }
    EXPECT_EQ(fields, (Strings{"Nom", "Adresse; rue", "Il dit \"oui\"", "", "", "", "", "xy", "\""}));
    EXPECT_EQ(ends, (Strings{",", ",", "|", ",", ",", "|", ",", ",", "|"}));

    ASSERT_TRUE(csv.GoToRecord(3));
    EXPECT_TRUE(csv.GoToField(3));
    Str255 text;
    csv.ReadField(text, &endOfRecord);
    EXPECT_EQ(Text(text), "\"");
    EXPECT_TRUE(csv.GoToRecord(2));
    EXPECT_EQ(csv.GetNbOfFields(false, &eod), 3);
}

TEST(CPQIFStream, RecordsEndAtCaretLines) {
    auto file = Fixture("sample.qif");
    CPQIFStream qif(*file);
    EXPECT_EQ(qif.GetNbOfRecords(false), 2);
    EXPECT_TRUE(qif.GoToRecord(2));
    Str255 text;
    bool endOfRecord = false;
    qif.ReadField(text, &endOfRecord);
    EXPECT_EQ(Text(text), "D02/03/2008");
    EXPECT_TRUE(endOfRecord);
    EXPECT_FALSE(qif.GoToRecord(3)); // the data ends with the last caret line

    // Fields within a line are separated by ";".
    qif.GoToRecord(2);
    qif.ReadField(text, &endOfRecord);
    qif.ReadField(text, &endOfRecord);
    bool eod = false;
    EXPECT_EQ(qif.GetNbOfFields(true, &eod), 2);
    qif.ReadField(text, &endOfRecord);
    EXPECT_EQ(Text(text), "PLoyer");
    EXPECT_FALSE(endOfRecord);

    // A record that no "^" closes still counts: GoToRecord reaches it.
    auto open = TextStream("D01/01/2008\r\n");
    EXPECT_EQ(CPQIFStream(*open).GetNbOfRecords(false), 1);
    EXPECT_TRUE(CPQIFStream(*open).GoToRecord(1));
    EXPECT_FALSE(CPQIFStream(*open).GoToRecord(2));
    auto trailing = TextStream("D01/01/2008\r\n^\r\nD02/01/2008\r\nT-5\r\n");
    CPQIFStream last(*trailing);
    EXPECT_EQ(last.GetNbOfRecords(false), 2);
    ASSERT_TRUE(last.GoToRecord(2));
    last.ReadField(text, &endOfRecord);
    EXPECT_EQ(Text(text), "D02/01/2008");
    auto empty = TextStream("");
    EXPECT_EQ(CPQIFStream(*empty).GetNbOfRecords(false), 0);
}

TEST(CPFormattedStream, Writers) {
    struct Case {
        const char* name;
        std::function<CPFormattedStream*(CPStream&)> make;
        std::string expected;
        int32_t records;
        const char* thirdReadBack;
    };
    const Case cases[] = {
        {"tab", [](CPStream& s) { return new CPTabCrStream(s); }, "a\t\tb \"c\"\r\nlast\r\n", 2, "b \"c\""},
        {"tab, CR only", [](CPStream& s) { return new CPTabCrStream(s, true); }, "a\t\tb \"c\"\rlast\r", 2,
         "b \"c\""},
        {"csv quoted", [](CPStream& s) { return new CPCSVStream(s, ',', true); },
         "\"a\",\"\",\"b \"\"c\"\"\"\r\n\"last\"\r\n", 2, "b \"c\""},
        {"csv plain", [](CPStream& s) { return new CPCSVStream(s, ';', false); }, "a;;b \"c\"\r\nlast\r\n", 2,
         "b c"},
        // QIF: no "^" closes the lines, which make one record.
        {"qif", [](CPStream& s) { return new CPQIFStream(s); }, "a;;b \"c\"\r\nlast\r\n", 1, "b c"},
    };
    for (const Case& c : cases) {
        CPHandleStream out;
        std::unique_ptr<CPFormattedStream> stream(c.make(out));
        stream->WriteField(CPString("a"), false);
        stream->WriteField(CPString(""), false);
        stream->WriteField(CPString("b \"c\""), true);
        stream->WriteField(CPString("last"), true);
        EXPECT_EQ(Contents(out), c.expected) << c.name;

        // Read back (unquoted, a double quote inside a field is lost).
        EXPECT_EQ(stream->GetNbOfRecords(false), c.records) << c.name;
        stream->GoToRecord(1);
        Str255 text;
        bool endOfRecord = false;
        for (const char* expected : {"a", "", c.thirdReadBack}) {
            stream->ReadField(text, &endOfRecord);
            EXPECT_EQ(Text(text), expected) << c.name;
        }
        EXPECT_TRUE(endOfRecord) << c.name;
    }

    struct Fixed {
        const char* text;
        int16_t width;
        bool padAfter;
        char pad;
        const char* expected;
    };
    const Fixed fixed[] = {
        {"42", 5, false, '0', "00042\t"}, {"1234567", 5, false, '0', "12345\t"},
        {"ab", 4, true, ' ', "ab  \t"},   {"", 3, true, '*', "***\t"},
        {"abc", 0, true, ' ', "\t"},      {"x", 300, true, '.', nullptr},
    };
    for (const Fixed& f : fixed) {
        CPHandleStream out;
        CPTabCrStream tab(out);
        tab.WriteFixWidthField(CPString(f.text), false, f.width, f.padAfter, (unsigned char)f.pad);
        if (f.expected)
            EXPECT_EQ(Contents(out), f.expected) << f.text;
        else
            EXPECT_EQ(Contents(out), "x" + std::string(254, '.') + "\t"); // at most 255
    }

    CPHandleStream out;
    CPTextStream text(out);
    text.WriteText(CPString("ligne"), false, false);
    text.WriteEndOfLine(false);
    EXPECT_EQ(Contents(out), "ligne\r");
    EXPECT_EQ(text.GetLength(), 6);
}

} // namespace

namespace {

// Tab-separated records walked by the default step, that of kinds without their own.
struct DefaultStepTabStream : CPTabCrStream {
    using CPTabCrStream::CPTabCrStream;
    bool GoToNextRecord() override { return CPFormattedStream::GoToNextRecord(); }
};

} // namespace

TEST(CPFormattedStream, NextRecordLandsWhereGoToRecordDoes) {
    struct Case {
        int kind; // 0 tab, 1 CSV, 2 QIF, 3 tab by the default step
        std::string text;
    };
    const Case cases[] = {
        {0, "a\tb\r\nc\nd\te\rf\r\n"},
        {0, "a\t" + std::string(300, 'x') + "\tb\r\nc\r\n\r\nd"},
        {3, "a\tb\r\nc\nd\te\rf\r\n"},
        {3, "a\t" + std::string(300, 'x') + "\tb\r\nc\r\n\r\nd"},
        {1, "\"a\";\"b\r\nc\"\r\n\"d\";e\r\n;\r\n\"f\""},
        {1, "a;b\r\n"},
        {2, "!Type:Bank\r\nD01/02/03\r\nT-1\r\n^\r\nD02/02/03\r\n^\r\nX"},
        {2, "D1\r\n^"},
    };
    for (const Case& c : cases) {
        auto stream = TextStream(c.text);
        std::unique_ptr<CPFormattedStream> fields;
        if (c.kind == 0) fields = std::make_unique<CPTabCrStream>(*stream);
        if (c.kind == 1) fields = std::make_unique<CPCSVStream>(*stream, ';', true);
        if (c.kind == 2) fields = std::make_unique<CPQIFStream>(*stream);
        if (c.kind == 3) fields = std::make_unique<DefaultStepTabStream>(*stream);
        const int32_t records = fields->GetNbOfRecords(false);
        ASSERT_TRUE(fields->GoToRecord(1));
        int32_t r = 1;
        for (;;) {
            const int32_t at = fields->GetMarker();
            const bool next = fields->GoToNextRecord();
            const int32_t nextAt = fields->GetMarker();
            ASSERT_EQ(fields->GoToRecord(r + 1), next) << c.text << " record " << r;
            if (!next) break;
            EXPECT_EQ(fields->GetMarker(), nextAt) << c.text << " record " << r;
            EXPECT_GT(nextAt, at);
            ++r;
        }
        EXPECT_EQ(r, records) << c.text;
    }
}
