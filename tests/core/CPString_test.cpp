#include "core/CPString.h"

#include "core/CPElision.h"
#include "core/CPHandle.h"
#include "platform/MacRoman.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

std::string Mac(const char* utf8) {
    std::string out;
    EXPECT_TRUE(PlatformUTF8ToMacRoman(utf8, out));
    return out;
}

std::string HandleText(Handle h) {
    return std::string(*h, CPGetHandleSize(h));
}

} // namespace

TEST(CPString, Constructors) {
    CPString empty;
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_EQ(empty.GetMaxLength(), 255);
    EXPECT_EQ(Text(CPString(static_cast<unsigned char>('x'))), "x");

    Pascal hello("bonjour");
    EXPECT_EQ(Text(CPString(hello.b)), "bonjour");
    CPString cut(hello.b, 3);
    EXPECT_EQ(Text(cut), "bon");
    EXPECT_EQ(cut.GetMaxLength(), 3);

    CPString sub(hello.b, 4, 3);
    EXPECT_EQ(Text(sub), "jou");
    EXPECT_EQ(sub.GetMaxLength(), 3);
    EXPECT_EQ(Text(CPString(hello.b, 6, 10)), "ur"); // runs past the end: to the end
    EXPECT_EQ(Text(CPString(hello.b, 9, 2)), "");

    const std::string a(200, 'a'), b(100, 'b');
    CPString joined{CPString(a.c_str()), CPString(b.c_str())};
    EXPECT_EQ(Text(joined), a + std::string(55, 'b'));
    CPString joinedMax(CPString("abcd"), CPString("efgh"), 6);
    EXPECT_EQ(Text(joinedMax), "abcdef");
    EXPECT_EQ(joinedMax.GetMaxLength(), 6);
    EXPECT_EQ(Text(CPString(CPString("abcdefgh"), CPString("xy"), 5)), "abcde");

    EXPECT_EQ(Text(CPString("caf\x8E")), "caf\x8E");
    EXPECT_EQ(Text(CPString("abcdef", 4)), "abcd");
    EXPECT_EQ(CPString(std::string(300, 'z').c_str()).GetLength(), 255);
}

TEST(CPString, StringListItems) {
    EXPECT_EQ(Text(CPString(short(258), short(1))), "Une erreur s'est produite.");
    EXPECT_EQ(Text(CPString(short(258), short(2))),
              Mac("La mémoire est insuffisante pour terminer l'opération."));
    EXPECT_EQ(CPString(short(258), short(999)).GetLength(), 0);
    EXPECT_EQ(CPString(short(32000), short(1)).GetLength(), 0);
}

TEST(CPString, AssignmentKeepsTheCapacity) {
    CPString s("abcdef", 3);
    EXPECT_EQ(Text(s), "abc");
    s = CPString("wxyz");
    EXPECT_EQ(Text(s), "wxy");
    EXPECT_EQ(s.GetMaxLength(), 3);
    Pascal raw("12345");
    s = raw.b;
    EXPECT_EQ(Text(s), "123");

    CPString t("bonjour");
    t.SetMaxLength(3);
    EXPECT_EQ(Text(t), "bon");
    t.SetMaxLength(10);
    EXPECT_EQ(Text(t), "bon");
    t.SetLength(2);
    EXPECT_EQ(Text(t), "bo");
    EXPECT_EQ(t[0], 2);
    EXPECT_EQ(t[1], 'b');

    unsigned char out[256];
    t.GetString(out);
    EXPECT_EQ(Text(out), "bo");
}

TEST(CPString, FourByteCodes) {
    // Codes kept as text bytes: memory order, least significant byte first.
    const uint32_t eur = uint32_t('E') | uint32_t('U') << 8 | uint32_t('R') << 16 | uint32_t(' ') << 24;
    CPString code(eur);
    EXPECT_EQ(Text(code), "EUR ");
    EXPECT_EQ(code.GetMaxLength(), 4);
    for (uint32_t v : {0u, eur, 0x12345678u, 0xFFFFFFFFu})
        EXPECT_EQ(uint32_t(CPString(v)), v);
    EXPECT_EQ(uint32_t(CPString("EU")), uint32_t('E') | uint32_t('U') << 8 | 0x20200000u);
    EXPECT_EQ(uint32_t(CPString("")), 0x20202020u);
    EXPECT_EQ(uint32_t(CPString("EURO+")), uint32_t(CPString("EURO")));

    // Type codes: reading order.
    CPDataTypeString type(CPFourCC("RSRC"));
    EXPECT_EQ(Text(type), "RSRC");
    EXPECT_EQ(type.GetMaxLength(), 4);
}

TEST(CPString, ReadAsNumber) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {{"1234", 1234},
                 {"-56", -56},
                 {"+9", 9},
                 {"12,5", 12},
                 {"", 0},
                 {"x1", 0},
                 {"99999999999", INT32_MAX},
                 {"-99999999999", INT32_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(int32_t(CPString(c.text)), c.value) << c.text;
}

TEST(CPStr, ConcatCutsAt255OrMax) {
    Pascal s(std::string(250, 'a'));
    CPStrConcat(s, Pascal("0123456789"));
    EXPECT_EQ(s.str(), std::string(250, 'a') + "01234");
    CPStrConcat(s, Pascal("x"));
    EXPECT_EQ(s.b[0], 255);

    Pascal t("abc");
    CPStrConcat(t, Pascal("defgh"), 5);
    EXPECT_EQ(t.str(), "abcde");
    CPStrConcat(t, Pascal("z"), 4); // already longer than max: nothing
    EXPECT_EQ(t.str(), "abcde");
    CPStrConcat(t, t); // onto itself
    EXPECT_EQ(t.str(), "abcdeabcde");
}

TEST(CPStr, Insert) {
    const struct {
        const char* dst;
        short pos;
        const char* src;
        const char* expected;
    } cases[] = {
        {"abc", 1, "X", "Xabc"}, {"abc", 4, "X", "abcX"}, {"abc", 2, "XY", "aXYbc"},
        {"abc", 9, "X", "abcX"}, {"", 1, "XY", "XY"},     {"abc", 2, "", "abc"},
    };
    for (const auto& c : cases) {
        Pascal d(c.dst);
        CPStrInsert(d, c.pos, Pascal(c.src));
        EXPECT_EQ(d.str(), c.expected) << c.dst << " @" << c.pos;
    }

    Pascal nearlyFull(std::string(250, 'a'));
    CPStrInsert(nearlyFull, 1, Pascal("0123456789"));
    EXPECT_EQ(nearlyFull.str(), "01234" + std::string(250, 'a'));
    CPStrInsert(nearlyFull, 1, Pascal("z")); // full: nothing
    CPStrInsert(nearlyFull, 1, static_cast<unsigned char>('z'));
    EXPECT_EQ(nearlyFull.str(), "01234" + std::string(250, 'a'));

    Pascal self("ab");
    CPStrInsert(self, 2, self);
    EXPECT_EQ(self.str(), "aabb");

    Pascal chars("ac");
    CPStrInsert(chars, 2, static_cast<unsigned char>('b'));
    CPStrInsert(chars, 50, static_cast<unsigned char>('d'));
    EXPECT_EQ(chars.str(), "abcd");
}

TEST(CPStr, InsertVarReplacesOnlyTheFirstPlaceholderOfItsNumber) {
    const struct {
        const char* text;
        short n;
        const char* value;
        const char* expected;
    } cases[] = {
        {"Compte ^1 : ^2", 2, "dix", "Compte ^1 : dix"},
        {"^1 et ^1", 1, "A", "A et ^1"},
        {"fin ^", 1, "A", "fin ^"}, // a caret in the last position is not a placeholder
        {"sans", 1, "A", "sans"},
        {"^1", 1, "", ""},
        {"^3^3", 3, "^3", "^3^3"},
    };
    for (const auto& c : cases) {
        Pascal s(c.text);
        CPStrInsertVar(s, c.n, Pascal(c.value));
        EXPECT_EQ(s.str(), c.expected) << c.text;
    }
    Pascal full("^1" + std::string(250, 'x'));
    CPStrInsertVar(full, 1, Pascal(std::string(10, 'v')));
    EXPECT_EQ(full.str(), std::string(5, 'v') + std::string(250, 'x'));
}

// "de" before a name that begins with a vowel, accented or not, is elided; other
// words ending in "de", consonants and "h" keep their "de".
TEST(CPStr, InsertNameElidesDeBeforeAVowel) {
    const struct {
        const char* text;
        const char* name;
        const char* expected;
    } cases[] = {
        {"Trésorerie de ^1", "Exemple", "Trésorerie d’Exemple"},
        {"Trésorerie de ^1", "Épargne", "Trésorerie d’Épargne"},
        {"Trésorerie de ^1", "île", "Trésorerie d’île"},
        {"Trésorerie de ^1", "Famille", "Trésorerie de Famille"},
        {"Trésorerie de ^1", "Hôtel", "Trésorerie de Hôtel"},
        {"Trésorerie de ^1", "", "Trésorerie de "},
        {"De ^1 à ^2", "Avril", "D’Avril à ^2"},
        {"Mode ^1", "Espèces", "Mode Espèces"},
        {"aide ^1", "Alpha", "aide Alpha"},
        {"^1 de ^2", "Exemple", "Exemple de ^2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + std::string(" / ") + c.name);
        Pascal s(Mac(c.text));
        CPStrInsertName(s, 1, Pascal(Mac(c.name)));
        EXPECT_EQ(s.str(), Mac(c.expected));
    }
}

TEST(CPStr, DeleteAndTrim) {
    const struct {
        const char* text;
        short pos, count;
        const char* expected;
    } cases[] = {
        {"abcdef", 2, 2, "adef"}, {"abcdef", 5, 10, "abcd"}, {"abc", 4, 1, "abc"},
        {"abc", 0, 1, "abc"},     {"abc", 1, 0, "abc"},      {"abc", 1, 3, ""},
    };
    for (const auto& c : cases) {
        Pascal s(c.text);
        CPStrDelete(s, c.pos, c.count);
        EXPECT_EQ(s.str(), c.expected) << c.text << " " << c.pos << "," << c.count;
    }
    Pascal one("abc");
    CPStrDelete(one, 3);
    CPStrDelete(one, 5);
    EXPECT_EQ(one.str(), "ab");

    Pascal all("a.b.c.");
    EXPECT_EQ(Text(CPStrDeleteAll(all, '.')), "abc");

    const struct {
        const char* text;
        const char* expected;
    } spaces[] = {{"  a b  ", "a b"}, {"   ", ""}, {"\ta ", "\ta"}, {"", ""}};
    for (const auto& c : spaces) {
        Pascal s(c.text);
        EXPECT_EQ(Text(CPStrRemoveSpaces(s)), c.expected) << '"' << c.text << '"';
    }
}

TEST(CPStr, RemoveLeadingDecimals) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"12,500", "12,5"}, {"12,000", "12"}, {"0,000", ""},         {"12.50", "12.5"}, {"10,000", "10"},
        {"0,50", "0,5"},    {"120", "120"},   {"1 000,00", "1 000"}, {"", ""},
    };
    for (const auto& c : cases) {
        Pascal s(c.text);
        EXPECT_EQ(Text(CPStrRemoveLeadingDecimals(s)), c.expected) << c.text;
    }
}

TEST(CPStr, CutWrapsAtSpaces) {
    const struct {
        const char* text;
        short width;
        const char* expected;
    } cases[] = {
        {"aaaa bbbb cccc", 6, "aaaa\rbbbb\rcccc"},
        {"aaaa bbbb cccc", 5, "aaaa\rbbbb\rcccc"},
        {"sansespaces", 3, "sansespaces"},
        {"a bcdefghij klm", 4, "a\rbcdefghij klm"}, // a stretch without space stops the wrapping
        {"court", 10, "court"},
        {"a b c", 0, "a b c"},
    };
    for (const auto& c : cases) {
        Pascal s(c.text);
        EXPECT_EQ(Text(CPStrCut(s, c.width)), c.expected) << c.text << " / " << c.width;
    }
}

TEST(CPStr, Copy) {
    Pascal src("bonjour");
    Pascal dst("");
    EXPECT_EQ(Text(CPStrCopy(src, dst)), "bonjour");
    EXPECT_EQ(Text(CPStrCopy(src, dst, 3)), "bon");
    EXPECT_EQ(Text(CPStrCopy(src, dst, 30)), "bonjour");
    EXPECT_EQ(Text(CPStrCopy(src, 4, dst)), "jour");
    EXPECT_EQ(Text(CPStrCopy(src, 8, dst)), "");
    EXPECT_EQ(Text(CPStrCopy(src, 2, dst, 3)), "onj");
    EXPECT_EQ(Text(CPStrCopy(src, 5, dst, 10)), "our");
    EXPECT_EQ(Text(CPStrCopy(src, 9, dst, 1)), "");
    CPStrCopy(src, 4, src, 2); // in place
    EXPECT_EQ(src.str(), "jo");

    // Into a CPString the whole string is copied whatever its capacity.
    CPString small("", 2);
    CPStrCopy(Pascal("abcdef"), small);
    EXPECT_EQ(Text(small), "abcdef");
}

TEST(CPStr, Search) {
    Pascal s("abcabc");
    EXPECT_EQ(CPStrPos(s, 'b'), 2);
    EXPECT_EQ(CPStrPos(s, 'b', true), 5);
    EXPECT_EQ(CPStrPos(s, 'z'), 0);

    Pascal accented(Mac("Élève Été"));
    const struct {
        std::string sub;
        bool exact;
        short pos, found;
    } cases[] = {
        {"", true, 1, 0},     {"cab", true, 3, 3},      {"CAB", true, 0, 0},
        {"CAB", false, 3, 3}, {"abcabcd", false, 0, 0}, {"z", false, 0, 0},
    };
    for (const auto& c : cases) {
        Pascal sub(c.sub);
        EXPECT_EQ(CPStrPos(s, sub, c.exact), c.pos) << c.sub;
        EXPECT_EQ(CPStrFindSubString(s, sub, c.exact), c.found) << c.sub;
    }
    EXPECT_EQ(CPStrPos(accented, Pascal("ete"), false), 7);
    EXPECT_EQ(CPStrPos(accented, Pascal("ete"), true), 0);
    EXPECT_EQ(CPStrPos(accented, Pascal(Mac("Été")), true), 7);

    EXPECT_TRUE(CPStrBeginsWith(accented, Pascal("eleve"), false));
    EXPECT_FALSE(CPStrBeginsWith(accented, Pascal("eleve"), true));
    EXPECT_TRUE(CPStrEndsWith(accented, Pascal("ETE"), false));
    EXPECT_FALSE(CPStrEndsWith(accented, Pascal("ETE"), true));
    EXPECT_FALSE(CPStrBeginsWith(Pascal("ab"), Pascal("abc"), false));
    EXPECT_FALSE(CPStrEndsWith(Pascal("bc"), Pascal("abc"), false));
    EXPECT_TRUE(CPStrBeginsWith(Pascal("ab"), Pascal(""), true));

    EXPECT_TRUE(CPEqualString(Pascal(Mac("Éric")), Pascal("eric"), false));
    EXPECT_FALSE(CPEqualString(Pascal(Mac("Éric")), Pascal("eric"), true));
}

TEST(CPStr, CtoP) {
    char c[300] = "bonjour";
    EXPECT_EQ(Text(CPStrCtoP(c)), "bonjour");
    std::memset(c, 'x', 299);
    c[299] = 0;
    unsigned char* p = CPStrCtoP(c);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[255], 'x');
}

TEST(CPStr, Hexadecimal) {
    const struct {
        const char* text;
        int32_t value;
    } reads[] = {{"1f", 1}, {"1F", 31}, {"", 0}, {"FF", 255}, {"x0A-B", 0xAB}, {"7FFFFFFF", INT32_MAX}};
    for (const auto& c : reads)
        EXPECT_EQ(CPHexStringToLong(Pascal(c.text)), c.value) << c.text;

    const struct {
        int32_t v;
        short minDigits;
        const char* text;
    } writes[] = {{16, 2, "10"}, {10, 2, "0A"}, {10, 1, "A"}, {255, 0, "FF"}, {0, 0, "0"}, {5, 4, "0005"}};
    for (const auto& c : writes) {
        unsigned char out[256];
        EXPECT_EQ(Text(CPLongToHexString(c.v, out, c.minDigits)), c.text) << c.v;
    }
}

TEST(CPStr, TextReplaceInHandle) {
    const struct {
        const char* text;
        const char* find;
        const char* repl;
        const char* expected;
    } cases[] = {
        {"a-b-c", "-", "--", "a--b--c"}, // the inserted text is not scanned again
        {"aaaa", "aa", "a", "aa"},       {"xxabxxab", "ab", "", "xxxx"},
        {"abab", "ab", "ba", "baba"},    {"^1 et ^1", "^1", "Paul", "Paul et Paul"},
        {"abc", "", "x", "abc"},         {"ab", "abc", "x", "ab"},
        {"abc", "abc", "", ""},          {"rien", "z", "y", "rien"},
        // The first character alone is no match; nor is it at the very end.
        {"<<U<<Unknown>>!", "<<Unknown>>", "", "<<U!"}, {"xa", "ab", "y", "xa"},
    };
    for (const auto& c : cases) {
        Handle h = CPNewHandle(c.text, std::strlen(c.text));
        CPTextReplaceString(h, Pascal(c.find), Pascal(c.repl));
        EXPECT_EQ(HandleText(h), c.expected) << c.text << " / " << c.find;
        EXPECT_FALSE(PlatformIsHandleLocked(h));
        CPDisposeHandle(h);
    }
    CPTextReplaceString(nullptr, Pascal("a"), Pascal("b")); // nothing to do

    // A grow that fails leaves the text as it was and reports out of memory.
    Handle h = CPNewHandle("a-b", 3);
    PlatformSetAllocationFailure(true);
    EXPECT_ANY_THROW(CPTextReplaceString(h, Pascal("-"), Pascal("---")));
    PlatformSetAllocationFailure(false);
    EXPECT_EQ(HandleText(h), "a-b");
    EXPECT_FALSE(PlatformIsHandleLocked(h));
    CPDisposeHandle(h);
}

TEST(CPStr, DateOrderGuessAndSwap) {
    const struct {
        const char* text;
        bool french, american;
    } guesses[] = {
        {"31/12/2008", true, false},  {"12/31/2008", false, true}, {"05/03/2007", true, true},
        {"13/13/2000", false, false}, {"1.2.99", true, true},      {"123/4/5", false, false},
        {"0/5/2000", false, false},   {"", false, false},
    };
    for (const auto& c : guesses) {
        EXPECT_EQ(CPDateMayBeFrenchFormat(Pascal(c.text)), c.french) << c.text;
        EXPECT_EQ(CPDateMayBeAmericanFormat(Pascal(c.text)), c.american) << c.text;
    }

    const struct {
        const char* text;
        const char* expected;
    } swaps[] = {
        {"31/12/2008", "12/31/2008"},
        {"05/03/2007", "3/5/2007"},
        {"123/4/5", "0/12/4"},
        {"1/2/0099", "2/1/99"},
        {"1-2", "2/1/0"},
        {"7/8/2009 10:30", "8/7/2009"},
        {"1/2/123456789012345678901234567890", "2/1/123456789012345678901234567890"},
    };
    for (const auto& c : swaps) {
        Pascal s(c.text);
        EXPECT_EQ(Text(CPDateSwithFrenchAmericanFormat(s)), c.expected) << c.text;
    }
}

TEST(CPText, HoldsLongTexts) {
    CPText none;
    unsigned char out[256];
    none.GetAsString(out);
    EXPECT_EQ(out[0], 0);

    CPText fromString(Pascal("note"));
    ASSERT_NE(fromString.text, nullptr);
    ASSERT_NE(fromString.style, nullptr);
    EXPECT_EQ(CPGetHandleSize(fromString.style), 0u);
    EXPECT_EQ(HandleText(fromString.text), "note");

    std::string longText(300, 'a');
    for (size_t i = 0; i < longText.size(); ++i)
        longText[i] = char('a' + i % 26);
    CPText big;
    big.text = CPNewHandle(longText.data(), longText.size());
    big.GetAsString(out);
    EXPECT_EQ(Text(out), longText.substr(0, 255));
    big.Clear();
    EXPECT_EQ(big.text, nullptr);
    EXPECT_EQ(big.style, nullptr);
    big.GetAsString(out);
    EXPECT_EQ(out[0], 0);
}
