#include "platform/NumberText.h"

#include "tests/support/TestLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <random>
#include <string>

namespace {

// printf in the "C" locale for this thread only, whatever the process's locale is.
std::string CPrintf(const char* format, int precision, double value) {
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const locale_t previous = uselocale(c);
    char text[1024];
    std::snprintf(text, sizeof text, format, precision, value);
    uselocale(previous);
    freelocale(c);
    return text;
}

} // namespace

// GTK leaves the process in the user's locale: the texts stay those of "C".
TEST(NumberText, WritesAsPrintfDoesInTheCLocale) {
    const ScopedCLocale french(kFrenchCLocale);
    ASSERT_TRUE(french.Taken()) << kFrenchCLocale << " is not installed: bash scripts/deps.sh makes it";
    EXPECT_EQ(PlatformFixedText(2500, 2), "2500.00");
    EXPECT_EQ(PlatformFixedText(-4.2, 2), "-4.20");
    EXPECT_EQ(PlatformFixedText(2.5, -1), "2.500000"); // a negative precision is printf's default
    EXPECT_EQ(PlatformFixedText(1e300, 2).size(), 304u);
    EXPECT_EQ(PlatformScientificText(-0.00125, 3), "-1.250e-03");
    EXPECT_EQ(PlatformGeneralText(0.5), "0.5");
    EXPECT_EQ(PlatformGeneralText(1e20, 15), "1e+20");

    std::mt19937_64 rng(1904);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-30, 30), precision(0, 40);
    for (int n = 0; n < 20000; ++n) {
        const double value = mantissa(rng) * std::pow(10.0, exponent(rng));
        const int p = precision(rng);
        ASSERT_EQ(PlatformFixedText(value, p), CPrintf("%.*f", p, value)) << value;
        ASSERT_EQ(PlatformScientificText(value, p), CPrintf("%.*e", p, value)) << value;
        ASSERT_EQ(PlatformGeneralText(value, p), CPrintf("%.*g", p, value)) << value;
    }
}

TEST(NumberText, ReadsTheBeginningOfATextAsStrtodDoesInTheCLocale) {
    const ScopedCLocale french(kFrenchCLocale);
    ASSERT_TRUE(french.Taken()) << kFrenchCLocale << " is not installed: bash scripts/deps.sh makes it";
    struct Case {
        const char* text;
        size_t used;
        double value;
    } const cases[] = {
        {"2.5", 3, 2.5},
        {" \t-1.5e3x", 8, -1500},
        {"+.5", 3, 0.5},
        {"2,5", 1, 2}, // a comma ends the number whatever the locale
        {"7.", 2, 7},
        {"1e", 1, 1},
        {"0x10", 1, 0}, // no hexadecimal
        {"1e400", 5, HUGE_VAL},
        {"-1e400", 6, -HUGE_VAL},
        {"1e-400", 6, 0},
        {"0.000001e-400", 13, 0},
        {"", 0, 0},
        {"-", 0, 0},
        {".", 0, 0},
        {"inf", 0, 0},
        {"nan", 0, 0},
        {"-.e1", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double value = -777;
        EXPECT_EQ(PlatformReadDouble(c.text, value), c.used);
        EXPECT_EQ(value, c.value);
    }

    double value = 0;
    EXPECT_TRUE(PlatformParseDouble(" 12.75 ", value));
    EXPECT_EQ(value, 12.75);
    EXPECT_FALSE(PlatformParseDouble("12.75 €", value));
    EXPECT_FALSE(PlatformParseDouble("12,75", value));
    EXPECT_FALSE(PlatformParseDouble("", value));
}
