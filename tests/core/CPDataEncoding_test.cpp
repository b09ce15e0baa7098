#include "core/CPDataEncoding.h"
#include "core/CPString.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

std::array<uint8_t, 3> Bytes(const CPDataEncoding& e) {
    std::array<uint8_t, 3> b;
    std::memcpy(b.data(), &e, 3);
    return b;
}

CPDataEncoding Enc(int i, int s, int d) {
    return CPDataEncoding(CPDataIntegerEncoding(i), CPDataStringEncoding(s), CPDataDateEncoding(d));
}

std::vector<uint8_t> RandomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = uint8_t(gen());
    return v;
}

std::string OwnEncode(const std::vector<uint8_t>& data) {
    std::string out(CPBase64EncodeGetLength(data.size()), '?');
    size_t n = CPBase64Encode(data.data(), out.data(), data.size());
    EXPECT_EQ(n, out.size());
    EXPECT_EQ(out.back(), '\0');
    out.pop_back();
    return out;
}

} // namespace

TEST(CPDataEncoding, NamedEncodingsAndTests) {
    using B = std::array<uint8_t, 3>;
    EXPECT_EQ(Bytes(CPDataEncoding()), (B{1, 1, 1}));
    EXPECT_EQ(Bytes(CPMacIntelEncoding()), (B{1, 1, 1}));
    EXPECT_EQ(Bytes(CPMacPowerPCEncoding()), (B{2, 1, 1}));
    EXPECT_EQ(Bytes(CPWindowsEncoding()), (B{1, 2, 2}));

    struct Case {
        CPDataEncoding e;
        bool swap, encode;
    } cases[] = {
        {CPMacIntelEncoding(), false, false}, {CPMacPowerPCEncoding(), true, true},
        {CPWindowsEncoding(), false, true},   {Enc(0, 1, 1), false, true},
        {Enc(3, 1, 1), true, true},           {Enc(1, 3, 1), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(Bytes(c.e)));
        EXPECT_EQ(CPNeedByteSwapping(c.e), c.swap);
        EXPECT_EQ(CPNeedByteSwapping(c.e.integerEncoding), c.swap);
        EXPECT_EQ(CPNeedEncoding(c.e), c.encode);
        EXPECT_FALSE(CPNeedEncoding(c.e, c.e));
    }
    EXPECT_TRUE(CPNeedByteSwapping(true));
    EXPECT_FALSE(CPNeedByteSwapping(false));
    EXPECT_TRUE(CPNeedEncoding(CPMacIntelEncoding(), CPWindowsEncoding()));
    EXPECT_TRUE(CPNeedEncoding(Enc(1, 1, 1), Enc(1, 1, 2)));
    EXPECT_FALSE(CPNeedEncoding(CPDataEncoding(), CPMacIntelEncoding()));
}

TEST(CPDataEncoding, DatesMoveBy2082844800SecondsAndZeroStays) {
    const CPWindowsEncoding win;
    const CPMacPowerPCEncoding ppc;
    // 2024-03-15 12:00 since 1904, and the same instant since 1970.
    const uint32_t date1904 = 3793348800u;
    const uint32_t date1970 = 1710504000u;
    ASSERT_EQ(date1904 - date1970, 2082844800u);

    struct Case {
        uint32_t mac, windows;
    } cases[] = {
        {date1904, date1970},
        {0, 0},                               // no date in every base
        {1000, uint32_t(1000 - 2082844800u)}, // before 1970: wraps around
        {0xFFFFFFFFu, 0xFFFFFFFFu - 2082844800u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mac);
        EXPECT_EQ(CPEncodeDate(c.mac, win), c.windows);
        EXPECT_EQ(CPEncodeDate(c.mac, kCP1970DateEncoding), c.windows);
        EXPECT_EQ(CPDecodeDate(c.windows, win), c.mac);
        EXPECT_EQ(CPDecodeDate(c.windows, kCP1970DateEncoding), c.mac);
        EXPECT_EQ(CPEncodeDate(c.mac, CPMacIntelEncoding(), win), c.windows);
        EXPECT_EQ(CPEncodeDate(c.windows, win, ppc), c.mac);
        EXPECT_EQ(CPEncodeDate(c.mac, kCP1904DateEncoding, kCP1970DateEncoding), c.windows);
        EXPECT_EQ(CPEncodeDate(c.windows, kCP1970DateEncoding, kCP1904DateEncoding), c.mac);
        // The 1904 encodings, and any unknown base, leave dates alone.
        EXPECT_EQ(CPEncodeDate(c.mac, ppc), c.mac);
        EXPECT_EQ(CPDecodeDate(c.mac, ppc), c.mac);
        EXPECT_EQ(CPEncodeDate(c.mac, win, win), c.mac);
        EXPECT_EQ(CPEncodeDate(c.mac, CPDataDateEncoding(0), kCP1970DateEncoding), c.mac);
        EXPECT_EQ(CPDecodeDate(c.mac, CPDataDateEncoding(3)), c.mac);
    }
}

TEST(CPDataEncoding, CharactersConvertOnlyBetweenMacRomanAndWindows) {
    const CPWindowsEncoding win;
    EXPECT_EQ(CPEncodeChar(142, win), 0xE9); // é
    EXPECT_EQ(CPDecodeChar(0xE9, win), 142);
    EXPECT_EQ(CPEncodeChar(219, kCPWindowsLatin1Encoding), 0x80); // €
    EXPECT_EQ(CPDecodeChar(0x80, kCPWindowsLatin1Encoding), 219);
    EXPECT_EQ(CPEncodeChar(142, kCPMacRomanEncoding, kCPWindowsLatin1Encoding), 0xE9);
    EXPECT_EQ(CPEncodeChar(0xE9, win, CPMacPowerPCEncoding()), 142);
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(CPEncodeChar(uint8_t(c), CPMacPowerPCEncoding()), c);
        EXPECT_EQ(CPEncodeChar(uint8_t(c), kCPUTF8Encoding), c);
        EXPECT_EQ(CPDecodeChar(uint8_t(c), kCPUnicodeEncoding), c);
        EXPECT_EQ(CPEncodeChar(uint8_t(c), kCPWindowsLatin1Encoding, kCPUTF8Encoding), c);
    }
}

TEST(CPDataEncoding, StringsDispatchOnTheEncodingPair) {
    struct Case {
        int from, to;
        std::string in, out;
    } cases[] = {
        {1, 2, "\x8E\r", "\xE9\r\n"},
        {1, 3, "\x8E\xDB", "\xC3\xA9\xE2\x82\xAC"},
        {1, 4, "\x8E", std::string("\xE9\0", 2)},
        {2, 1, "\xE9\r\n...", "\x8E\r\xC9"},
        {2, 3, "\xE9\x80", "\xC3\xA9\xE2\x82\xAC"},
        {2, 4, "\x80", "\xAC\x20"},
        {1, 1, "\x8E\r", "\x8E\r"},
        {3, 1, "\xC3\xA9", "\xC3\xA9"}, // UTF-8 and UTF-16 are written, never read back
        {4, 1, std::string("\xE9\0", 2), std::string("\xE9\0", 2)},
        {3, 2, "\xC3\xA9", "\xC3\xA9"},
        {2, 2, "\x80", "\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "->" << c.to);
        Str255 s;
        s[0] = uint8_t(c.in.size());
        std::memcpy(s + 1, c.in.data(), c.in.size());
        auto from = CPDataStringEncoding(c.from), to = CPDataStringEncoding(c.to);
        EXPECT_EQ(Text(CPEncodeString(s, from, to)), c.out);
        s[0] = uint8_t(c.in.size());
        std::memcpy(s + 1, c.in.data(), c.in.size());
        EXPECT_EQ(Text(CPEncodeString(s, Enc(1, c.from, 1), Enc(2, c.to, 2))), c.out);
    }

    // Encoding to UTF-8 and decoding with the same encoding does not give the text back.
    const CPDataEncoding utf8 = Enc(1, 3, 1);
    Str255 s = {2, 0x8E, 't'};
    CPEncodeString(s, utf8);
    EXPECT_EQ(Text(s), "\xC3\xA9t");
    CPDecodeString(s, utf8);
    EXPECT_EQ(Text(s), "\xC3\xA9t");

    Str255 w = {3, 0x8E, 0xDB, '\r'};
    CPEncodeString(w, CPWindowsEncoding());
    EXPECT_EQ(Text(w), "\xE9\x80\r\n");
    CPDecodeString(w, kCPWindowsLatin1Encoding);
    EXPECT_EQ(Text(w), "\x8E\xDB\r");
}

TEST(CPDataEncoding, EndianNumSwapReversesTheEightBytes) {
    const double one = 1.0; // 3F F0 00 00 00 00 00 00
    double swapped = EndianNum_Swap(one);
    uint8_t a[8], b[8];
    std::memcpy(a, &one, 8);
    std::memcpy(b, &swapped, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(a[i], b[7 - i]);
    EXPECT_EQ(EndianNum_Swap(EndianNum_Swap(-1234.5678)), -1234.5678);
}

TEST(CPDataEncoding, OwnBase64LengthsAndPadding) {
    struct Case {
        std::string data, text;
    } cases[] = {
        {"", ""},        {"M", "TQ=="},        {"Ma", "TWE="},
        {"Man", "TWFu"}, {"Many", "TWFueQ=="}, {"\xFF\xFE\xFD", "//79"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint8_t> data(c.data.begin(), c.data.end());
        EXPECT_EQ(CPBase64EncodeGetLength(data.size()), c.text.size() + 1);
        EXPECT_EQ(OwnEncode(data), c.text);
    }
    char out[8] = "xxxxxxx";
    EXPECT_EQ(CPBase64Encode("", out, 0), 1u);
    EXPECT_EQ(out[0], '\0');

    struct Decode {
        std::string text, data;
    } decodes[] = {
        {"TWFu", "Man"},
        {"TWE=", "Ma"},
        {"TQ==", "M"},
        {"TWFueQ", "Many"},
        {"TWFuT", "Man"},      // a last group of one character gives nothing
        {"TWFu\nTWFu", "Man"}, // stops at the line end
        {"TW-Fu", "M"},        // and at any character outside the alphabet
        {"", ""},
        {"=TWFu", ""},
    };
    for (const Decode& d : decodes) {
        SCOPED_TRACE(d.text);
        size_t k = strspn(d.text.c_str(), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
        EXPECT_EQ(CPBase64DecodeGetLength(d.text.c_str()), (k + 3) / 4 * 3 + 1);
        std::vector<char> out(CPBase64DecodeGetLength(d.text.c_str()), '?');
        size_t n = CPBase64Decode(d.text.c_str(), out.data());
        EXPECT_EQ(n, 3 * k / 4);
        EXPECT_EQ(std::string(out.data(), n), d.data);
        EXPECT_EQ(out[n], '\0');
    }
}

TEST(CPDataEncoding, OpenSSLBase64WithAndWithoutNewlines) {
    struct Case {
        std::string data, lines, flat;
    } cases[] = {
        {"", "", ""},
        {"a", "YQ==\n", "YQ=="},
        {"ab", "YWI=\n", "YWI="},
        {"abc", "YWJj\n", "YWJj"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        std::vector<uint8_t> data(c.data.begin(), c.data.end());
        EXPECT_EQ(encodeBase64ToString(data), c.lines);
        EXPECT_EQ(encodeBase64ToStringWithNewlines(data, false), c.flat);
        EXPECT_EQ(decodeBase64ToData(c.lines), data);
        EXPECT_EQ(decodeBase64ToDataWithNewlines(c.flat, false), data);
        // A text of one line decodes in both modes, with or without its line end.
        EXPECT_EQ(decodeBase64ToData(c.flat), data);
        EXPECT_EQ(decodeBase64ToDataWithNewlines(c.lines, false), data);
    }

    // Long data: lines of 64 characters when asked, one line otherwise; the same text
    // as our own encoder apart from the line ends.
    for (size_t n : {47u, 48u, 49u, 1000u, 100000u}) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> data = RandomBytes(n, unsigned(n));
        std::string lines = encodeBase64ToString(data);
        std::string flat = encodeBase64ToStringWithNewlines(data, false);
        EXPECT_EQ(flat, OwnEncode(data));
        std::string joined;
        size_t start = 0;
        while (start < lines.size()) {
            size_t end = lines.find('\n', start);
            ASSERT_NE(end, std::string::npos);
            EXPECT_LE(end - start, 64u);
            joined += lines.substr(start, end - start);
            start = end + 1;
        }
        EXPECT_EQ(joined, flat);
        EXPECT_EQ(decodeBase64ToData(lines), data);
        EXPECT_EQ(decodeBase64ToDataWithNewlines(flat, false), data);
        // A text in lines without its last line end loses nothing.
        EXPECT_EQ(decodeBase64ToData(lines.substr(0, lines.size() - 1)), data);
    }
}

TEST(CPDataEncoding, OpenSSLBase64ReadsLinesOfAnyLength) {
    // Text written by other programs: one long line (the filter's own reader lost a
    // first line of 1,024 characters or more), CR LF, blank lines, odd line lengths,
    // indentation, no final padding.
    auto linesOf = [](const std::string& flat, size_t width, const std::string& end) {
        std::string out;
        for (size_t i = 0; i < flat.size(); i += width)
            out += flat.substr(i, width) + end;
        return out;
    };
    for (size_t n : {1u, 2u, 767u, 768u, 769u, 770u, 3000u, 100000u}) {
        SCOPED_TRACE(n);
        const std::vector<uint8_t> data = RandomBytes(n, unsigned(n) + 7);
        const std::string flat = OwnEncode(data);
        std::string unpadded = flat;
        while (!unpadded.empty() && unpadded.back() == '=')
            unpadded.pop_back();
        const std::string texts[] = {
            flat,
            flat + "\n",
            flat + "\r\n",
            linesOf(flat, 76, "\r\n"),
            linesOf(flat, 1024, "\n"),
            linesOf(flat, 1500, "\n\n"),
            linesOf(flat, 7, "\n"),
            "\n" + linesOf(flat, 64, "\n    "),
            unpadded,
        };
        for (const std::string& text : texts)
            for (bool newlines : {true, false})
                EXPECT_EQ(decodeBase64ToDataWithNewlines(text, newlines), data)
                    << newlines << " " << text.substr(0, 40);
    }
}

TEST(CPDataEncoding, OpenSSLBase64DamagedTextGivesWhatComesBeforeTheDamage) {
    // Both modes answer alike: the bytes of the alphabet characters before the first
    // character that is neither one of them nor a line break or blank, as our own
    // decoder reads a line.
    const struct {
        const char* text;
        std::string data;
    } cases[] = {
        {"", ""},
        {"\n\n", ""},
        {"!!!!", ""},
        {"!!\nYWJj", ""},
        {"YW!j", "a"},
        {"YWJj!ZGVm", "abc"},
        {"YWJj\n!!\nZGVm", "abc"},
        {"YQ==garbage", "a"},
        {"YQ==YQ==", "a"},
        {"YQ=", "a"},
        {"Y", ""},
        {"YWJjZ", "abc"},
        {"====", ""},
        {"\xFF\xFE", ""},
        {"YW\r\nJj-ZGVm", "abc"},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> expected(c.data.begin(), c.data.end());
        EXPECT_EQ(decodeBase64ToDataWithNewlines(c.text, true), expected) << c.text;
        EXPECT_EQ(decodeBase64ToDataWithNewlines(c.text, false), expected) << c.text;
    }
    // The string is read as a C string: up to its first zero byte.
    for (bool newlines : {true, false})
        EXPECT_EQ(decodeBase64ToDataWithNewlines(std::string_view("YWJj\0ZGVm", 9), newlines),
                  (std::vector<uint8_t>{'a', 'b', 'c'}));
}

TEST(CPDataEncoding, HmacSha256GivesThePublishedDigests) {
    struct Case {
        std::string key, data, hex;
    };
    const Case cases[] = {
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        // A key longer than the block is hashed first.
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const Case& c : cases) {
        const auto digest = CPHmacSha256(c.key, c.data);
        std::string hex;
        for (uint8_t b : digest) {
            char two[3];
            std::snprintf(two, sizeof two, "%02x", b);
            hex += two;
        }
        EXPECT_EQ(hex, c.hex);
        auto other = digest;
        other[31] ^= 1;
        EXPECT_TRUE(CPSameDigest(digest, digest));
        EXPECT_FALSE(CPSameDigest(digest, other));
    }
}
