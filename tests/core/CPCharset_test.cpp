#include "core/CPCharset.h"
#include "core/CPHandle.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace {

using Bytes = std::string;

template <typename F> Bytes Convert(F f, const Bytes& in) {
    Pascal s(in);
    unsigned char* r = f(s.b);
    EXPECT_EQ(r, s.b);
    return Text(r);
}

// glibc's converter, an outside view of the standard mappings.
std::optional<Bytes> Iconv(const char* from, const char* to, const Bytes& in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return std::nullopt;
    Bytes input = in;
    Bytes out(input.size() * 4 + 16, '\0');
    char* inp = input.data();
    size_t inLeft = input.size();
    char* outp = out.data();
    size_t outLeft = out.size();
    size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (r == size_t(-1)) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

Bytes B(std::initializer_list<int> bytes) {
    Bytes s;
    for (int b : bytes)
        s += char(b);
    return s;
}

// The accented letters and signs that the UTF-16 form translates.
const std::set<int> kSetW = {128, 130, 131, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145,
                             146, 147, 148, 149, 151, 152, 153, 154, 155, 156, 157, 158, 159, 161, 163, 164,
                             165, 168, 169, 172, 177, 180, 190, 192, 199, 200, 203, 204, 205, 219, 229, 230,
                             231, 232, 233, 234, 235, 236, 237, 238, 239, 241, 242, 243, 244};

} // namespace

TEST(CPCharset, MacWindowsTablesFollowTheStandardExceptTheirOwnRows) {
    const std::map<int, int> macRows = {
        {165, 42},  {173, 128}, {176, 129}, {178, 141}, {179, 142}, {182, 143}, {183, 144}, {184, 222},
        {185, 254}, {186, 157}, {189, 166}, {195, 80},  {197, 179}, {198, 185}, {202, 32},  {210, 34},
        {211, 34},  {215, 190}, {218, 189}, {222, 138}, {223, 154}, {240, 173}, {245, 208}, {249, 188},
        {250, 221}, {251, 215}, {253, 158}, {254, 240}, {255, 253}};
    const std::map<int, int> winRows = {{129, 176}, {138, 222}, {141, 178}, {142, 179}, {143, 182},
                                        {144, 183}, {154, 223}, {157, 186}, {158, 253}, {164, 219},
                                        {166, 189}, {173, 240}, {178, 195}, {179, 197}, {185, 198},
                                        {188, 249}, {189, 218}, {190, 215}, {208, 245}, {215, 251},
                                        {221, 250}, {222, 184}, {240, 254}, {253, 255}, {254, 185}};
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        if (c < 128) {
            EXPECT_EQ(CPMacToWin(uint8_t(c)), c);
            EXPECT_EQ(CPWinToMac(uint8_t(c)), c);
            continue;
        }
        if (auto row = macRows.find(c); row != macRows.end()) {
            EXPECT_EQ(CPMacToWin(uint8_t(c)), row->second);
        } else {
            auto standard = Iconv("MACINTOSH", "CP1252", B({c}));
            ASSERT_TRUE(standard && standard->size() == 1);
            EXPECT_EQ(CPMacToWin(uint8_t(c)), uint8_t((*standard)[0]));
        }
        if (auto row = winRows.find(c); row != winRows.end()) {
            EXPECT_EQ(CPWinToMac(uint8_t(c)), row->second);
        } else {
            auto standard = Iconv("CP1252", "MACINTOSH", B({c}));
            ASSERT_TRUE(standard && standard->size() == 1);
            EXPECT_EQ(CPWinToMac(uint8_t(c)), uint8_t((*standard)[0]));
        }
    }
    // Only the Mac characters that become plain ASCII or share the euro's byte are lost.
    std::set<int> lost;
    for (int c = 128; c < 256; ++c)
        if (CPWinToMac(CPMacToWin(uint8_t(c))) != c) lost.insert(c);
    EXPECT_EQ(lost, (std::set<int>{165, 173, 195, 202, 210, 211}));
}

TEST(CPCharset, WindowsStringsConvertLineEndsAndEllipsis) {
    const Bytes full = Bytes(254, 'x') + "\r";
    const Bytes crInside = "\r" + Bytes(254, 'x');
    struct Case {
        Bytes mac, win;
    } toWin[] = {
        {"A\rB", "A\r\nB"},
        {"A\r\nB", "A\r\nB"},
        {"\r\r", "\r\n\r\n"},
        {B({136, 219, 165, 210}), B({224, 128, '*', '"'})},
        {full, full},                         // no room left for the LF
        {crInside, "\r\n" + Bytes(253, 'x')}, // the LF pushes the last character out
    };
    for (const Case& c : toWin) {
        EXPECT_EQ(Convert<unsigned char* (*)(unsigned char*)>(CPMacToWin, c.mac), c.win);
        EXPECT_EQ(Convert<unsigned char* (*)(unsigned char*)>(CPMacToDOS, c.mac).size(), c.win.size());
    }

    struct Back {
        Bytes win, mac;
    } toMac[] = {
        {"\nB", "\rB"},
        {"\r\n", "\r"},
        {"\n\n", "\r\r"},
        {"..", ".."},
        {"a...b", B({'a', 201, 'b'})},
        {"....", B({201, '.'})},
        {"......", B({201, 201})},
        {B({128, 149, 160}), B({219, 165, 202})},
        {"A\r\n\r\nB", "A\r\rB"},
    };
    for (const Back& c : toMac) {
        EXPECT_EQ(Convert<unsigned char* (*)(unsigned char*)>(CPWinToMac, c.win), c.mac);
        EXPECT_EQ(Convert<unsigned char* (*)(unsigned char*)>(CPDOSToMac, c.win).size(), c.mac.size());
    }
}

TEST(CPCharset, DOSTableChangesOnlyItsLetters) {
    const std::map<int, int> rows = {{128, 142}, {129, 143}, {130, 128}, {131, 144}, {132, 165}, {133, 153},
                                     {134, 129}, {135, 160}, {136, 133}, {137, 131}, {138, 132}, {140, 134},
                                     {141, 135}, {142, 130}, {143, 138}, {144, 136}, {145, 235}, {146, 161},
                                     {150, 164}, {151, 162}, {153, 147}, {154, 148}, {157, 151}, {158, 150}};
    std::map<int, int> inverse;
    for (auto [mac, dos] : rows)
        inverse[dos] = mac;
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(CPMacToDOS(uint8_t(c)), rows.count(c) ? rows.at(c) : c);
        EXPECT_EQ(CPDOSToMac(uint8_t(c)), inverse.count(c) ? inverse.at(c) : c);
        EXPECT_EQ(CPWinToDOS(uint8_t(c)), c);
        EXPECT_EQ(CPDOSToWin(uint8_t(c)), c);
    }
    EXPECT_EQ(Convert<unsigned char* (*)(unsigned char*)>(CPMacToDOS, B({'E', 142, 't', 142, '\r'})),
              B({'E', 130, 't', 130, '\r', '\n'}));
    EXPECT_EQ(Convert<unsigned char* (*)(unsigned char*)>(CPDOSToMac, B({130, '.', '.', '.', '\n'})),
              B({142, 201, '\r'}));
    const Bytes any = B({1, 130, 255, '\n', 'z'});
    EXPECT_EQ(Convert<unsigned char* (*)(unsigned char*)>(CPWinToDOS, any), any);
    EXPECT_EQ(Convert<unsigned char* (*)(unsigned char*)>(CPDOSToWin, any), any);
}

TEST(CPCharset, EveryMacCharacterIsWrittenAsValidUTF8) {
    for (int c = 1; c < 256; ++c) {
        SCOPED_TRACE(c);
        unsigned char out[4] = {9, 9, 9, 9};
        CPMacToUTF8(uint8_t(c), out);
        const Bytes utf8(reinterpret_cast<char*>(out), strnlen(reinterpret_cast<char*>(out), 4));
        EXPECT_EQ(out[3], 0);
        // glibc's table differs from ours on two characters only: the increment sign
        // and the logo.
        Bytes expected = c == 198   ? "\xE2\x88\x86"
                         : c == 240 ? "\xEF\xA3\xBF"
                                    : *Iconv("MACINTOSH", "UTF-8", B({c}));
        EXPECT_EQ(utf8, expected);
        EXPECT_TRUE(Iconv("UTF-8", "UTF-32LE", utf8).has_value());
        EXPECT_EQ(Convert<unsigned char* (*)(unsigned char*)>(CPMacToUTF8, B({c})), utf8);
    }
    unsigned char out[4] = {9, 9, 9, 9};
    CPMacToUTF8(0, out);
    EXPECT_EQ(Bytes(reinterpret_cast<char*>(out), 4), B({0, 0, 0, 0}));

    // All 255 non-zero characters in one text: a valid UTF-8 text that Mac Roman reads back.
    Bytes all;
    for (int c = 1; c < 256; ++c)
        all += char(c);
    Bytes utf8;
    for (size_t i = 0; i < all.size(); i += 80)
        utf8 += Convert<unsigned char* (*)(unsigned char*)>(CPMacToUTF8, all.substr(i, 80));
    auto back = Iconv("UTF-8", "UTF-32LE", utf8);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->size(), 255u * 4);

    EXPECT_EQ(Convert<unsigned char* (*)(unsigned char*)>(CPMacToUTF8, B({0, 'a', 0})), "a");
    EXPECT_EQ(Convert<unsigned char* (*)(unsigned char*)>(CPWinToUTF8, B({0xE0, 0x80, 0x95, 0x81})),
              "\xC3\xA0\xE2\x82\xAC\xE2\x80\xA2\xE2\x88\x9E"); // à € • and ∞ (Windows 129 is paired with it)
}

TEST(CPCharset, UTF8ResultsAreCutOnCharacterBoundaries) {
    // 255 é take 510 bytes: 127 whole characters fit.
    Bytes r = Convert<unsigned char* (*)(unsigned char*)>(CPMacToUTF8, Bytes(255, char(142)));
    EXPECT_EQ(r.size(), 254u);
    EXPECT_TRUE(Iconv("UTF-8", "UTF-32LE", r).has_value());
    // 85 euro signs fill 255 bytes exactly; one ASCII letter more does not fit.
    r = Convert<unsigned char* (*)(unsigned char*)>(CPMacToUTF8, Bytes(85, char(219)) + "a");
    EXPECT_EQ(r.size(), 255u);
    r = Convert<unsigned char* (*)(unsigned char*)>(CPMacToUTF8, "a" + Bytes(85, char(219)));
    EXPECT_EQ(r.size(), 253u);
    EXPECT_TRUE(Iconv("UTF-8", "UTF-32LE", r).has_value());
}

TEST(CPCharset, UTF8RoundTripOfAllMacCharacters) {
    using F = unsigned char* (*)(unsigned char*);
    // Every byte, one at a time through the character forms (0 included) and the
    // string forms (which write no zero byte).
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        unsigned char utf8[4];
        CPMacToUTF8(uint8_t(c), utf8);
        short used = 0;
        EXPECT_EQ(CPUTF8ToMac(utf8[0], utf8[1], utf8[2], used), c);
        EXPECT_EQ(used, std::max<size_t>(1, strlen(reinterpret_cast<char*>(utf8))));
        if (c == 0) continue;
        EXPECT_EQ(Convert<F>(CPUTF8ToMac, Convert<F>(CPMacToUTF8, B({c}))), B({c}));
        // Between ASCII letters and after any other character.
        const Bytes text = B({'a', c, 'b', 256 - c, c});
        EXPECT_EQ(Convert<F>(CPUTF8ToMac, Convert<F>(CPMacToUTF8, text)), text);
    }
    // The whole set in texts of 80 characters, read back as one stream.
    Bytes all;
    for (int c = 1; c < 256; ++c)
        all += char(c);
    for (size_t i = 0; i < all.size(); i += 80) {
        const Bytes piece = all.substr(i, 80);
        EXPECT_EQ(Convert<F>(CPUTF8ToMac, Convert<F>(CPMacToUTF8, piece)), piece);
    }
    // Long texts of ASCII runs of every length between non-ASCII characters, where
    // the reader takes eight bytes at a time.
    for (int run = 0; run < 20; ++run) {
        Bytes text;
        for (int k = 0; text.size() + size_t(run) + 1 <= 85; ++k)
            text += Bytes(size_t(run), char('a' + k % 26)) + char(128 + (k * 37 + run) % 128);
        EXPECT_EQ(Convert<F>(CPUTF8ToMac, Convert<F>(CPMacToUTF8, text)), text) << run;
    }
}

TEST(CPCharset, UTF8ReaderDecodesEveryMacCharacter) {
    // Two-byte sequences give the Mac character of their code point when Mac Roman
    // has one (glibc's table agrees with ours but for ∆); otherwise the lead byte is
    // read as a Windows character on its own.
    for (int lead : {0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xCB, 0xCE, 0xCF, 0xD0}) {
        for (int b = 0; b < 256; ++b) {
            SCOPED_TRACE(lead * 256 + b);
            short used = 0;
            const unsigned char r = CPUTF8ToMac(uint8_t(lead), uint8_t(b), 'x', used);
            auto mac = Iconv("UTF-8", "MACINTOSH", B({lead, b}));
            const bool greekDelta = lead == 0xCE && b == 0x94; // glibc's ∆; ours is U+2206
            if (mac && mac->size() == 1 && !greekDelta) {
                EXPECT_EQ(used, 2);
                EXPECT_EQ(r, uint8_t((*mac)[0]));
            } else {
                EXPECT_EQ(used, 1);
                EXPECT_EQ(r, CPWinToMac(uint8_t(lead)));
            }
        }
    }
    short used = 0;
    const struct {
        int c1, c2, c3, mac, used;
    } three[] = {
        {0xE2, 0x80, 0xA2, 165, 3}, // •
        {0xE2, 0x82, 0xAC, 219, 3}, // €
        {0xE2, 0x80, 0x99, 213, 3}, // ’
        {0xE2, 0x84, 0xA2, 170, 3}, // ™
        {0xE2, 0x88, 0x86, 198, 3}, // ∆
        {0xE2, 0x97, 0x8A, 215, 3}, // ◊
        {0xEF, 0xAC, 0x81, 222, 3}, // ﬁ
        {0xEF, 0xA3, 0xBF, 240, 3}, // the logo character
        {0xE2, 0x82, 0xAD, 137, 1}, // ₭ is not Mac Roman: E2 reads as â
        {0xE2, 0x82, 'x', 137, 1},  // broken sequence
        {0xE0, 0x80, 0xA2, 136, 1}, // overlong form of U+0022: à
        {0xC1, 0xA9, 'x', 231, 1},  // overlong form of 'i': Windows Á
        {'a', 0xC3, 0xA0, 'a', 1},
    };
    for (const auto& c : three) {
        EXPECT_EQ(CPUTF8ToMac(uint8_t(c.c1), uint8_t(c.c2), uint8_t(c.c3), used), c.mac)
            << c.c1 << c.c2 << c.c3;
        EXPECT_EQ(used, c.used);
    }
    EXPECT_EQ(CPUTF8ToWin(0xC3, 0xA9, 0, used), 0xE9);
    EXPECT_EQ(used, 2);

    struct Case {
        Bytes utf8, mac;
    } cases[] = {
        {"\xC3\xA0", B({136})},
        {"\xC3", B({204})},          // cut short at the end
        {"\xC2\xB4", B({171})},      // ´
        {"\xC3\x90", B({204, 183})}, // Ð is not Mac Roman: Ã and Windows 90
        {"\xE0", B({136})},          // a lone E0 reads as à
        {"\xE2\x82", B({137, 226})}, // a cut euro sign, byte by byte: â and ‚
        {"\xE2\x82\xAC\xE2\x80\xA2.", B({219, 165, '.'})},
        {"caf\xC3\xA9 \xC3\x80 cr\xC3\xA8me",
         B({'c', 'a', 'f', 142, ' ', 203, ' ', 'c', 'r', 143, 'm', 'e'})},
        {"Espa\xC3\xB1"
         "a \xC3\x85ngstr\xC3\xB6m Stra\xC3\x9F"
         "e \xE2\x84\xA2 \xC5\x93uvre",
         B({'E', 's', 'p', 'a', 150, 'a', ' ', 129, 'n', 'g', 's', 't', 'r', 154, 'm',
            ' ', 'S', 't', 'r', 'a', 167, 'e', ' ', 170, ' ', 207, 'u', 'v', 'r', 'e'})},
        {"ligne\r\n", "ligne\r\n"}, // line ends are left alone
        {"abcdefgh\xC3\xA9ijklmnopqrstuvw\xE2\x82\xAC",
         B({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 142, 'i', 'j', 'k', 'l',
            'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 219})},
        {"abcdefg\xE2\x82", B({'a', 'b', 'c', 'd', 'e', 'f', 'g', 137, 226})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Convert<unsigned char* (*)(unsigned char*)>(CPUTF8ToMac, c.utf8), c.mac);
    EXPECT_EQ(Convert<unsigned char* (*)(unsigned char*)>(CPUTF8ToWin, "\xE2\x82\xAC\xC3\xA9\xC2\xB0"),
              B({128, 0xE9, 0xB0}));
    // The reader agrees with glibc on a whole text in UTF-8 (the two tables part only
    // on ∆ and the logo character).
    Bytes all;
    for (int c = 1; c < 256; ++c)
        if (c != 198 && c != 240) all += char(c);
    for (size_t i = 0; i < all.size(); i += 80) {
        const Bytes piece = all.substr(i, 80);
        auto utf8 = Iconv("MACINTOSH", "UTF-8", piece);
        ASSERT_TRUE(utf8.has_value());
        EXPECT_EQ(Convert<unsigned char* (*)(unsigned char*)>(CPUTF8ToMac, *utf8), piece);
    }
}

TEST(CPCharset, IsUTF8StringTakesWellFormedMultiByteText) {
    struct Case {
        Bytes text;
        bool utf8;
    } cases[] = {
        {"", false},
        {"plain", false},
        {B({'C', 0xC5, 0x93, 'u', 'r'}), true},         // "Cœur": its only accent is œ
        {B({'S', 0xC3, 0xA9}), true},                    // é
        {B({0xE2, 0x82, 0xAC}), true},                   // €
        {B({0xF0, 0x9F, 0x98, 0x80}), true},             // four bytes
        {B({'C', 0x9C, 'u', 'r'}), false},               // Windows œ
        {B({0xE9, 0xE8}), false},                        // Windows é è
        {B({'a', 0xC4}), false},                         // a lead byte alone
        {B({0xC3, 'a'}), false},                         // a lead byte without its follower
        {B({0xC0, 0x80}), false},                        // over-long
        {B({0xED, 0xA0, 0x80}), false},                  // a surrogate
        {B({0xC3, 0xA9, 0xE9}), false},                  // UTF-8 then Windows
        {Bytes(251, 'x') + B({0xC3, 0xA9, 0xE2, 0x82}), true}, // a full field that cut its last character
    };
    for (const Case& c : cases) {
        Pascal s(c.text);
        EXPECT_EQ(IsUTF8String(s.b), c.utf8) << c.text;
    }
}

TEST(CPCharset, UTF16Units) {
    struct Case {
        int mac, low, high;
    } cases[] = {{'A', 'A', 0},  {129, 0x81, 0},    {142, 0xE9, 0}, {203, 0xC0, 0},
                 {165, 0xB7, 0}, {219, 0xAC, 0x20}, {202, 202, 0},  {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mac);
        unsigned char low = 1, high = 1;
        CPMacToUnicode(uint8_t(c.mac), low, high);
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
    }
    // Set W comes back from its units; U+00B7 gives the bullet, U+20AC the euro.
    for (int mac : kSetW) {
        unsigned char low, high;
        CPMacToUnicode(uint8_t(mac), low, high);
        EXPECT_EQ(CPUnicodeToMac(low, high), mac) << mac;
    }
    EXPECT_EQ(CPUnicodeToMac(0xB7, 0), 165);
    EXPECT_EQ(CPUnicodeToMac(0xAC, 0x20), 219);
    EXPECT_EQ(CPUnicodeToWin(0xAC, 0x20), 128);
    EXPECT_EQ(CPUnicodeToMac(0x53, 0x01), 0x53); // œ: only its low byte
    EXPECT_EQ(CPUnicodeToWin(0xE9, 0), 0xE9);
    unsigned char low, high;
    CPWinToUnicode(0x80, low, high);
    EXPECT_EQ(low, 0xAC);
    EXPECT_EQ(high, 0x20);

    using F = unsigned char* (*)(unsigned char*);
    EXPECT_EQ(Convert<F>(CPMacToUnicode, B({'A', '\r', 129, 'B'})),
              B({'A', 0, '\r', 0, '\n', 0, 0x81, 0, 'B', 0})); // Å is not a French letter: its byte
    EXPECT_EQ(Convert<F>(CPWinToUnicode, B({0xE9, 0x80, '\r', '\n'})),
              B({0xE9, 0, 0xAC, 0x20, '\r', 0, '\n', 0}));
    EXPECT_EQ(Convert<F>(CPUnicodeToMac, B({0xE9, 0, 't', 0, '\r', 0, '\n', 0, 0xAC, 0x20})),
              B({142, 't', '\r', 219}));
    EXPECT_EQ(Convert<F>(CPUnicodeToWin, B({0xE9, 0, 0xAC, 0x20, 'z'})), B({0xE9, 0x80})); // odd byte ignored
    // Whole units only: 200 letters give 127 units.
    EXPECT_EQ(Convert<F>(CPWinToUnicode, Bytes(200, 'a')).size(), 254u);
    EXPECT_EQ(Convert<F>(CPMacToUnicode, Bytes(200, '\r')).size(), 254u);
}

TEST(CPCharset, HTMLEntities) {
    using F = unsigned char* (*)(unsigned char*);
    EXPECT_EQ(Convert<F>(CPMacToHTML, B({'P', 'r', 'i', 'x', ':', ' ', '1', '2', ',', '5', '0', ' ', 219})),
              "Prix&nbsp;12&comma;50&nbsp;");
    EXPECT_EQ(Convert<F>(CPMacToHTML, B({'<', 'a', '>', '&', '"', '\'', '.', '\r', 202})),
              "&lt;a&gt;&amp;&quot;&apos;");
    EXPECT_EQ(Convert<F>(CPWinToHTML, B({0xE9, '.', '.', '.', 0x80})), "&eacute;");

    struct Case {
        Bytes html, mac;
    } cases[] = {
        {"&eacute;t&eacute;", B({142, 't', 142})},
        {"&Eacute;", B({131})},
        {"&EACUTE;", ""},
        {"AT&T", "AT"},
        {"&#233;x", "x"},
        {"a&amp", "a"}, // no ';' before the end
        {"&lt;b&gt; &amp; &nbsp;", "<b> &  "},
        {"&&amp;", ""}, // the token runs to the first ';'
        {";x&", ";x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Convert<F>(CPHTMLToMac, c.html), c.mac) << c.html;
    EXPECT_EQ(Convert<F>(CPHTMLToWin, "&eacute;"), "&eacute;");

    // Each of the 85 characters with an entity comes back; letters and digits are copied.
    int entities = 0;
    for (int c = 1; c < 256; ++c) {
        Bytes html = Convert<F>(CPMacToHTML, B({c}));
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alnum) {
            EXPECT_EQ(html, B({c}));
        } else if (!html.empty()) {
            ++entities;
            EXPECT_EQ(html.front(), '&');
            EXPECT_EQ(html.back(), ';');
            EXPECT_EQ(Convert<F>(CPHTMLToMac, html), B({c})) << html;
        }
    }
    EXPECT_EQ(entities, 85);
    EXPECT_EQ(Convert<F>(CPMacToHTML, Bytes(60, ' ')).size(), 255u); // cut without error
}

TEST(CPCharset, LineEnds) {
    using F = unsigned char* (*)(unsigned char*);
    EXPECT_EQ(Convert<F>(CPCrLfToCrStr, "a\r\nb\nc\r"), "a\rbc\r");
    EXPECT_EQ(Convert<F>(CPCrToCrLfStr, "a\r\nb\nc\r"), "a\r\nbc\r\n");
    EXPECT_EQ(Convert<F>(CPCrToCrLfStr, Bytes(200, '\r')).size(), 255u);

    struct Case {
        Bytes in, crlfToCr, crToCrlf;
    } cases[] = {
        {"", "", ""},
        {"a\r\nb\nc\r", "a\rbc\r", "a\r\nbc\r\n"},
        {"\n\n\n", "", ""},
        {Bytes(1000, '\r'), Bytes(1000, '\r'),
         [] {
             Bytes s;
             for (int i = 0; i < 1000; ++i)
                 s += "\r\n";
             return s;
         }()},
    };
    for (const Case& c : cases) {
        CPStackHandle in(c.in.data(), c.in.size());
        CPStackHandle a(CPCrLfToCrText(in));
        CPStackHandle b(CPCrToCrLfText(in));
        EXPECT_EQ(Bytes(*a.Get(), CPGetHandleSize(a)), c.crlfToCr);
        EXPECT_EQ(Bytes(*b.Get(), CPGetHandleSize(b)), c.crToCrlf);
        EXPECT_EQ(Bytes(*in.Get(), CPGetHandleSize(in)), c.in); // input untouched
    }
    CPStackHandle fromNull(CPCrToCrLfText(nullptr));
    EXPECT_NE(fromNull.Get(), nullptr);
    EXPECT_EQ(CPGetHandleSize(fromNull), 0u);
}

// Text files for the system's other programs: UTF-8 with LF; read back from UTF-8 (with or
// without the byte-order mark) or from the older Mac Roman, whichever the file is in.
TEST(CPCharset, TextFilesAreWrittenInUTF8AndReadInEitherEncoding) {
    EXPECT_EQ(CPMacTextToSystemText("Libell\x8E\tMontant\r\xC7 D\x8E" "cembre \xC8\t-2\r\nfin"),
              "Libell\xC3\xA9\tMontant\n\xC2\xAB D\xC3\xA9" "cembre \xC2\xBB\t-2\nfin");
    EXPECT_EQ(CPMacTextToSystemText(""), "");
    struct Case {
        const char* what;
        Bytes file, mac;
    } cases[] = {
        {"UTF-8", "Caf\xC3\xA9\n\xE2\x82\xAC 5\n", "Caf\x8E\n\xDB 5\n"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" "Caf\xC3\xA9\r\n", "Caf\x8E\r\n"},
        {"Mac Roman", "Caf\x8E\r\xDB 5\r", "Caf\x8E\r\xDB 5\r"},
        {"ASCII", "a\tb\r\n", "a\tb\r\n"},
        // Valid UTF-8 but for one byte: the file is Mac Roman.
        {"Mac Roman after UTF-8-like bytes", "\xC3\xA9t\x8E", "\xC3\xA9t\x8E"},
        {"a character Mac Roman lacks", "\xE2\x82\xB9", "?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPSystemTextToMac(c.file), c.mac) << c.what;
    }
    // What is written reads back as it was, every byte of Mac Roman but the line ends.
    Bytes every;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n') every += char(b);
    EXPECT_EQ(CPSystemTextToMac(CPMacTextToSystemText(every + "\r")), every + "\n");
}
