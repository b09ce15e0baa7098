// The QIF reader: headers and account types, the number rule, the dialects a probe
// finds (layouts of French banks, month-first dates, UTF-8), and splits read to their
// record's end so that the next transaction starts cleanly.
#include "records/KMBQIFStream.h"

#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Text_ {
    explicit Text_(const std::string& text) {
        int32_t n = int32_t(text.size());
        bytes.WriteData(text.data(), &n);
        bytes.SetMarker(0, kCPFromStart);
    }
    CPHandleStream bytes;
    CPTabCrStream fields{bytes, true};
};

TEST(QIFStream, HeadersAndAccountTypes) {
    struct Case {
        const char* line;
        short header;
        QIF_AccountType type;
    } cases[] = {
        {"!TYPE:bank", kQIFTypeHeader, kQIFBank},
        {"!Type: Banque ", kQIFTypeHeader, kQIFBank},
        {"!Type\xA0:Bank", kQIFTypeHeader, kQIFBank},
        {"!Type:Oth A", kQIFTypeHeader, kQIFOthA},
        {"!Type:Invst", kQIFTypeHeader, kQIFInvst},
        {"!Type:Bidule", kQIFTypeHeader, kQIFUnknownType},
        {"!Account", kQIFAccountHeader, kQIFUnknownType},
        {"!compte", kQIFAccountHeader, kQIFUnknownType},
        {"!", kQIFBareHeader, kQIFUnknownType},
        {"!Clear:AutoSwitch", kQIFOtherHeader, kQIFUnknownType},
        {"D01/01/2024", kQIFNotHeader, kQIFUnknownType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Text_ t(std::string(c.line) + "\r\n");
        KMBQIFStream reader(t.fields, kQIFStandardFormat, kQIFWindowsEncoding, false);
        Str255 value;
        EXPECT_EQ(reader.GetHeader(value), c.header);
        if (c.header == kQIFTypeHeader) {
            EXPECT_EQ(KMBQIFStream::GetAccountType(value), c.type);
        }
    }
    // A first line that is empty or starts with a space is no QIF.
    for (const char* text : {"\r\n!Type:Bank\r\n", " !Type:Bank\r\n", ""}) {
        Text_ t(text);
        EXPECT_FALSE(KMBQIFStream::IsQIFStream(t.fields, nullptr, nullptr, nullptr, nullptr, nullptr))
            << text;
    }
}

TEST(QIFStream, AmountsReadWithEitherDecimalMark) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"-1,234.56", true, -1234.56},
        {"-1.234,56", true, -1234.56},
        {"-1234,5", true, -1234.5},
        {"1 234,56", true, 1234.56},
        {"12", true, 12},
        {"0.5", true, 0.5},
        {"douze", false, 0},
        {"1,2,3", true, 12.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double v = 0;
        EXPECT_EQ(KMBQIFStream::GetMontant(Pascal(c.text), &v), c.ok);
        if (c.ok) {
            EXPECT_NEAR(v, c.value, 1e-9);
        }
    }
}

// Reads every transaction of a file as the register does; "label amount" each.
std::vector<std::string> Transactions(const std::string& text, QIF_FormatType* format = nullptr) {
    Text_ t(text);
    QIF_AccountType type = 0;
    QIF_FormatType f = 0;
    QIF_Encoding encoding = kQIFWindowsEncoding;
    bool monthFirst = false, investment = false;
    EXPECT_TRUE(KMBQIFStream::IsQIFStream(t.fields, &type, &f, &encoding, &monthFirst, &investment));
    if (format) *format = f;
    KMBQIFStream reader(t.fields, f, encoding, monthFirst);
    std::vector<std::string> out;
    QIF_DataType data = 0;
    while (reader.GetNextDataType(&data)) {
        Str255 value;
        if (data != kQIFRecordLine) {
            if (reader.GetHeader(value) == kQIFTypeHeader) type = KMBQIFStream::GetAccountType(value);
            continue;
        }
        QIFTransaction tr;
        bool splits = false, opening = false;
        if (!reader.GetTransaction(type, &tr, &splits, &opening)) break;
        std::string line = Text(tr.payee) + "|" + Text(tr.memo) + "|" + std::to_string(int(tr.amount * 100)) +
                           "|" + std::to_string(tr.date);
        for (bool more = splits; more;) {
            QIFSplit s;
            if (!reader.GetSplit(&s, &more)) break;
            line += " (" + Text(s.category) + ":" + std::to_string(int(s.amount * 100)) + ")";
        }
        out.push_back(line);
    }
    return out;
}

TEST(QIFStream, DialectsAndSplitsAreFound) {
    // Layout 2: a payment word in M, the text in N.
    QIF_FormatType format = 0;
    auto lines = Transactions("!Type:Bank\r\nD01/02/2024\r\nT-5\r\nMCarte\r\nNBoulangerie\r\n^\r\n", &format);
    EXPECT_EQ(format, kQIFModeInMemoFormat);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 16), "|Boulangerie|-50");
    // A date with a second number above 12 makes the file month first: 12/31'2008.
    const auto mdy = Transactions("!Type:Bank\nD12/31'2008\nT-1\n^\nD01/02/2009\nT-2\n^\n");
    const auto dmy = Transactions("!Type:Bank\nD31/12/2008\nT-1\n^\nD02/01/2009\nT-2\n^\n");
    EXPECT_EQ(mdy, dmy);
    // Splits are read to the end of their record; the next transaction starts cleanly.
    lines =
        Transactions("!Type:Bank\nD01/02/2024\nT-30\nPA\nSX\n$-10\nSY\n$-20\n^\nD02/02/2024\nT-1\nPB\n^\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("(X:-1000) (Y:-2000)"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].substr(0, 8), "B||-100|");
    // UTF-8 text is found and read as such.
    lines = Transactions("!Type:Bank\nD01/02/2024\nT-1\nPCaf\xC3\xA9\n^\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 5), "Caf\x8E|");
}

TEST(QIFStream, UnreadableDatesAndAmountsThrowTheirMessages) {
    for (const char* record : {"D45/45/2024\r\nT-1\r\n^\r\n", "D01/01/2024\r\nTabc\r\n^\r\n"}) {
        Text_ t(record);
        KMBQIFStream reader(t.fields, kQIFStandardFormat, kQIFWindowsEncoding, false);
        QIFTransaction tr;
        bool splits = false, opening = false;
        try {
            reader.GetTransaction(kQIFBank, &tr, &splits, &opening);
            ADD_FAILURE() << record;
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetError(), 1);
        }
        // The record given up, the reader goes past its end.
        EXPECT_TRUE(reader.SkipRecord() || t.bytes.GetMarker() == t.bytes.GetLength());
    }
}

} // namespace
