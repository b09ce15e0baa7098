#include "platform/MacRoman.h"
#include "platform/TextUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// A length-prefixed Mac Roman string from UTF-8 source text.
struct PStr {
    unsigned char b[256];
    explicit PStr(const std::string& utf8) {
        std::string mac;
        EXPECT_TRUE(PlatformUTF8ToMacRoman(utf8, mac)) << utf8;
        b[0] = static_cast<unsigned char>(mac.size());
        for (size_t i = 0; i < mac.size(); ++i)
            b[1 + i] = static_cast<unsigned char>(mac[i]);
    }
};

unsigned char Mac(const char* utf8) {
    return PStr(utf8).b[1];
}

} // namespace

TEST(TextUtils, EqualityHonoursCaseAndDiacriticOptions) {
    struct Case {
        const char* a;
        const char* b;
        bool caseSensitive, diacSensitive, equal;
    };
    const Case cases[] = {
        {"été", "ETE", false, false, true},     {"été", "ETE", false, true, false},
        {"été", "ÉTÉ", false, true, true},      {"été", "ete", true, false, true},
        {"été", "ETE", true, false, false},     {"été", "été", true, true, true},
        {"été", "ete", true, true, false},      {"Garçon", "GARCON", false, false, true},
        {"Ñandú", "nandu", false, false, true}, {"Ÿvonne", "ÿVONNE", false, true, true},
        {"œuvre", "ŒUVRE", false, true, true},  {"Øre", "ore", false, false, true},
        {"ı", "I", false, false, true},         {"Æon", "æON", false, true, true},
        {"æ", "ae", false, false, false}, // a ligature is one letter of its own
        {"ß", "SS", false, false, false},       {"ß", "ß", false, false, true},
        {"a", "b", false, false, false},        {"1!", "1!", false, false, true},
        {"@[", "`{", false, false, false}, // neighbours of the letters are not letters
        {"abc", "abcd", false, false, false},   {"", "", true, true, true},
    };
    for (const Case& c : cases) {
        PStr a(c.a), b(c.b);
        EXPECT_EQ(PlatformEqualString(a.b, b.b, c.caseSensitive, c.diacSensitive), c.equal)
            << c.a << " / " << c.b << " case " << c.caseSensitive << " diac " << c.diacSensitive;
    }
}

TEST(TextUtils, FoldingOfEveryAccentedLetter) {
    const struct {
        const char* letters;
        char base;
    } groups[] = {
        {"àáâãäåÀÁÂÃÄÅ", 'A'}, {"çÇ", 'C'},           {"èéêëÈÉÊË", 'E'}, {"ìíîïıÌÍÎÏ", 'I'},
        {"ñÑ", 'N'},           {"òóôõöøÒÓÔÕÖØ", 'O'}, {"ùúûüÙÚÛÜ", 'U'}, {"ÿŸ", 'Y'},
    };
    for (const auto& g : groups) {
        PStr letters(g.letters);
        for (int i = 1; i <= letters.b[0]; ++i)
            EXPECT_EQ(PlatformFoldChar(letters.b[i], false, false), g.base) << g.letters << " #" << i;
    }
    EXPECT_EQ(PlatformFoldChar(Mac("é"), true, false), 'e');
    EXPECT_EQ(PlatformFoldChar(Mac("é"), false, true), Mac("É"));
    EXPECT_EQ(PlatformFoldChar(Mac("ß"), false, false), Mac("ß"));
    EXPECT_EQ(PlatformFoldChar(Mac("€"), false, false), Mac("€"));

    // Folding twice changes nothing more; with both options significant nothing is folded.
    for (int c = 0; c < 256; ++c) {
        for (int mode = 0; mode < 4; ++mode) {
            bool cs = mode & 1, ds = mode & 2;
            unsigned char f = PlatformFoldChar(static_cast<unsigned char>(c), cs, ds);
            EXPECT_EQ(PlatformFoldChar(f, cs, ds), f) << c << " mode " << mode;
        }
        EXPECT_EQ(PlatformFoldChar(static_cast<unsigned char>(c), true, true), c);
    }
}

TEST(TextUtils, StringToNum) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"123", 123},
        {"-45", -45},
        {"+7", 7},
        {"12ab34", 12},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {" 5", 0},
        {"007", 7},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"99999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-99999999999", INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlatformStringToNum(PStr(c.text).b), c.value) << c.text;
}
