#include "platform/TextUtils.h"

#include "platform/MacRoman.h"

#include <array>
#include <limits>

namespace {

struct FoldTables {
    std::array<unsigned char, 256> upper; // case folded, diacritics kept
    std::array<unsigned char, 256> base;  // diacritics removed, case kept
    std::array<unsigned char, 256> both;  // diacritics removed, then upper case
};

// Base letters of U+00C0 to U+00DE; '.' where the character is not an accented letter
// (Æ, Ð, ×, Þ, ß). The lower-case row U+00E0 to U+00FE is the same in lower case.
constexpr char kLatin1Bases[] = "AAAAAA.CEEEEIIII.NOOOOO.OUUUUY..";

// Built from the Mac Roman table so the folding follows Unicode's own pairs.
FoldTables BuildTables() {
    FoldTables t;
    for (int c = 0; c < 256; ++c)
        t.upper[c] = t.base[c] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c)
        t.upper[c] = static_cast<unsigned char>(c - 'a' + 'A');

    auto put = [](std::array<unsigned char, 256>& table, uint32_t from, int to) {
        int f = PlatformUnicodeToMacRoman(from);
        if (f >= 0x80 && to >= 0) table[f] = static_cast<unsigned char>(to);
    };
    for (uint32_t lower = 0xE0; lower <= 0xFE; ++lower) {
        if (lower == 0xF7) continue; // division sign
        put(t.upper, lower, PlatformUnicodeToMacRoman(lower - 0x20));
    }
    put(t.upper, 0x0153, PlatformUnicodeToMacRoman(0x0152)); // oe
    put(t.upper, 0x00FF, PlatformUnicodeToMacRoman(0x0178)); // y diaeresis

    for (uint32_t i = 0; i < 31; ++i) {
        char b = kLatin1Bases[i];
        if (b == '.') continue;
        put(t.base, 0xC0 + i, b);
        put(t.base, 0xE0 + i, b - 'A' + 'a');
    }
    put(t.base, 0x00FF, 'y');
    put(t.base, 0x0178, 'Y');
    put(t.base, 0x0131, 'i'); // dotless i

    for (int c = 0; c < 256; ++c)
        t.both[c] = t.upper[t.base[c]];
    return t;
}

const FoldTables& Tables() {
    static const FoldTables tables = BuildTables();
    return tables;
}

} // namespace

unsigned char PlatformFoldChar(unsigned char c, bool caseSensitive, bool diacSensitive) {
    const FoldTables& t = Tables();
    if (caseSensitive) return diacSensitive ? c : t.base[c];
    return diacSensitive ? t.upper[c] : t.both[c];
}

bool PlatformEqualText(const unsigned char* a, size_t aLength, const unsigned char* b, size_t bLength,
                       bool caseSensitive, bool diacSensitive) {
    if (aLength != bLength) return false;
    const FoldTables& t = Tables();
    const unsigned char* table = nullptr;
    if (!caseSensitive)
        table = diacSensitive ? t.upper.data() : t.both.data();
    else if (!diacSensitive)
        table = t.base.data();
    for (size_t i = 0; i < aLength; ++i) {
        unsigned char x = a[i], y = b[i];
        if (table ? table[x] != table[y] : x != y) return false;
    }
    return true;
}

bool PlatformEqualString(const unsigned char* a, const unsigned char* b, bool caseSensitive,
                         bool diacSensitive) {
    return PlatformEqualText(a + 1, a[0], b + 1, b[0], caseSensitive, diacSensitive);
}

std::string PlatformLooseKey(const unsigned char* s) {
    const unsigned char* table = Tables().both.data();
    std::string key(size_t(s ? s[0] : 0), '\0');
    for (size_t i = 0; i < key.size(); ++i) key[i] = char(table[s[i + 1]]);
    return key;
}

int32_t PlatformStringToNum(const unsigned char* s) {
    size_t length = s[0];
    size_t i = 1;
    bool negative = false;
    if (i <= length && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // Accumulate the magnitude with room for INT32_MIN, then stop growing.
    const int64_t limit = negative ? -int64_t(std::numeric_limits<int32_t>::min())
                                   : int64_t(std::numeric_limits<int32_t>::max());
    int64_t value = 0;
    for (; i <= length && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        if (value > limit) value = limit;
    }
    return static_cast<int32_t>(negative ? -value : value);
}
