#include "platform/Collation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A length-prefixed Mac Roman name from bytes.
std::string Name(const std::string& bytes) { return std::string(1, char(bytes.size())) + bytes; }

int Compare(const std::string& a, const std::string& b) {
    const int r = PlatformCompareText(reinterpret_cast<const unsigned char*>(Name(a).data()),
                                      reinterpret_cast<const unsigned char*>(Name(b).data()));
    return (r > 0) - (r < 0);
}

// Each pair where the French order differs from the bytes' ("\x8E" is é, "\x83" É in
// Mac Roman), and the ties that only the bytes break: only identical names compare 0.
TEST(Collation, FrenchOrderNotBytes) {
    struct Case {
        std::string a, b;
        int expected;
    } cases[] = {
        {"\x8Elan", "fa", -1},      // é before f
        {"abc", "Abd", -1},         // letters before case
        {"ecole", "\x8E" "cole", -1}, // accents after letters
        {"\x83t\x8E", "\x8Et\x8E", 1},
        {"Zo\x8E", "zoe", 1},
        {"", "a", -1},
        {"Banque", "Banque", 0},
        // Equal to the collator (a control character is ignored), apart by their bytes.
        {"a\x01" "b", "ab", -1},
        {"ab", "ab\x01", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Compare(c.a, c.b), c.expected) << c.a << " / " << c.b;
        EXPECT_EQ(Compare(c.b, c.a), -c.expected) << c.b << " / " << c.a;
        // The keys a sort computes once per name order the same way.
        const std::string ka = PlatformCollationKey(reinterpret_cast<const unsigned char*>(Name(c.a).data()));
        const std::string kb = PlatformCollationKey(reinterpret_cast<const unsigned char*>(Name(c.b).data()));
        const int r = ka.compare(kb);
        EXPECT_EQ((r > 0) - (r < 0), c.expected) << "keys of " << c.a << " / " << c.b;
    }
}

} // namespace
