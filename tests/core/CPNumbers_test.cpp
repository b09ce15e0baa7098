#include "core/CPNumbers.h"

#include "platform/International.h"
#include "tests/support/TestLocale.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <cstddef>
#include <cstring>
#include <string>

namespace {

const std::string kNbsp = "\xCA"; // the default thousands separator

class CPNumbersTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformResetIntl(); }
    void TearDown() override { PlatformResetIntl(); }

    static void UseSettings(char decimalChar, char thousandSep) {
        PlatformIntlSettings s = PlatformIntlSettings::French();
        s.decimalChar = decimalChar;
        s.thousandSep = thousandSep;
        PlatformSetIntl(s);
    }
};

struct ReadCase {
    const char* text;
    bool ok;
    double value;
};

void CheckReads(const ReadCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const ReadCase& c = cases[i];
        double value = -777.0;
        EXPECT_EQ(MacStrToNum(Pascal(c.text).b, value), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(value, c.ok ? c.value : -777.0) << "'" << c.text << "'"; // refused: left alone
    }
}

TEST_F(CPNumbersTest, ReadsNumbersInTheFrenchFormat) {
    const ReadCase cases[] = {
        {"", true, 0.0},
        {"12,5", true, 12.5},
        {"1\xCA"
         "234,50",
         true, 1234.5},
        {"1 234,50", true, 1234.5},
        {",5", true, 0.5},
        {"-,5", true, -0.5},
        {"+5", true, 5.0},
        {"5-", true, 5.0},
        {"12x", true, 12.0},
        {"12.5", true, 12.5}, // a point passes as well
        {"-12,75", true, -12.75},
        {"1,2,5", false, 0}, // only the first comma becomes the point
        {"1x2", false, 0},
        {"-", false, 0},
        {"+-", false, 0}, // '+' deleted, then exactly '-'
        {"abc", false, 0},
        {"1e5", false, 0},
        // Passes the character test without a number: read as zero.
        {"-.", true, 0.0},
        {"--5", true, 0.0},
    };
    CheckReads(cases, std::size(cases));
}

TEST_F(CPNumbersTest, ReadsNumbersWithAPointAndNoSeparator) {
    UseSettings('.', 0);
    const ReadCase cases[] = {
        {"12.5", true, 12.5},
        {"1 234.5", true, 1234.5},
        {".25", true, 0.25},
        {"12,5", false, 0},
        {"1,234.5", false, 0},
        {"1\xCA"
         "234",
         false, 0},
    };
    CheckReads(cases, std::size(cases));

    UseSettings('.', ',');
    const ReadCase grouped[] = {{"1,234,567.5", true, 1234567.5}, {"-1,234", true, -1234.0}};
    CheckReads(grouped, std::size(grouped));
}

struct WriteCase {
    double value;
    int32_t decimals;
    bool thousands;
    std::string expected;
};

void CheckWrites(const WriteCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const WriteCase& c = cases[i];
        unsigned char out[256];
        EXPECT_EQ(Text(MacNumToStr(c.value, out, c.decimals, c.thousands)), c.expected)
            << c.value << " with " << c.decimals << " decimals";
    }
}

TEST_F(CPNumbersTest, WritesNumbersInTheFrenchFormat) {
    const WriteCase cases[] = {
        {0.00000005, 0, false, "0"},
        {0.00000005, 2, false, "0,00"},
        {-0.00000005, 2, false, "0,00"},
        {-1234.5, 2, true, "-1" + kNbsp + "234,50"},
        {-1234.5, 2, false, "-1234,50"},
        {-123, 0, true, "-123"},
        {-1234, 0, true, "-1" + kNbsp + "234"},
        {123456, 0, true, "123" + kNbsp + "456"},
        {1234567.891, 2, true, "1" + kNbsp + "234" + kNbsp + "567,89"},
        {-123456.5, 1, true, "-123" + kNbsp + "456,5"},
        {999, 3, true, "999,000"},
        {2.675, 2, false, "2,67"}, // the stored double lies below the half
        // Automatic decimals.
        {12.5, -1, false, "12,5"},
        {1.25, -1, false, "1,25"},
        {3.14159, -1, false, "3,14159"},
        {7, -1, false, "7"},
        {-0.1, -1, false, "-0,1"},
        {1234.5, -1, true, "1" + kNbsp + "234,5"},
        {0.00000005, -1, false, "0"},
        {0.123454, -1, false, "0,12345"}, // no count meets its tolerance: five decimals
    };
    CheckWrites(cases, std::size(cases));
}

TEST_F(CPNumbersTest, ANegativeValueThatRoundsToZeroHasNoSign) {
    const WriteCase cases[] = {
        {-0.004, 2, false, "0,00"},   {-0.001, 2, true, "0,00"}, {-0.4, 0, false, "0"},
        {-0.04, 1, false, "0,0"},     {-0.04, -1, false, "0"}, // within the tolerance of no decimals
        {-0.005, 2, false, "-0,01"},  {-0.05, 1, false, "-0,1"}, {-0.6, 0, true, "-1"},
        {-1e-300, 3, false, "0,000"},
    };
    CheckWrites(cases, std::size(cases));
}

TEST_F(CPNumbersTest, WritesNumbersWithOtherSettings) {
    UseSettings('.', 0);
    const WriteCase plain[] = {
        {1234.5, 2, true, "1234.50"}, // no separator to insert
        {12.5, -1, false, "12.5"},
    };
    CheckWrites(plain, std::size(plain));

    UseSettings('.', ',');
    const WriteCase grouped[] = {
        {1234567.5, 1, true, "1,234,567.5"},
        {-1234567.25, -1, true, "-1,234,567.25"}, // read back through the separators
    };
    CheckWrites(grouped, std::size(grouped));
}

TEST_F(CPNumbersTest, HugeNumbersAreCutTo255Characters) {
    unsigned char out[256];
    MacNumToStr(1e300, out, 2, true);
    EXPECT_EQ(out[0], 255);
    MacNumToStr(1.5, out, 100000, false);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(Text(out).substr(0, 4), "1,50");
}

// GTK's start-up gives the C library the user's locale, whose decimal point is ','
// in French: amounts must still read and write in the system's own format.
TEST_F(CPNumbersTest, TextsDoNotFollowTheCLibraryLocale) {
    const ScopedCLocale french(kFrenchCLocale);
    ASSERT_TRUE(french.Taken()) << kFrenchCLocale << " is not installed: bash scripts/deps.sh makes it";
    const WriteCase writes[] = {
        {2500, 2, true, "2" + kNbsp + "500,00"},
        {0, 2, true, "0,00"},
        {-4.2, 2, true, "-4,20"},
        {-1234567.25, -1, true, "-1" + kNbsp + "234" + kNbsp + "567,25"},
    };
    CheckWrites(writes, std::size(writes));
    const ReadCase reads[] = {{"2\xCA" "500,00", true, 2500.0}, {"-4,2", true, -4.2}, {"0.5", true, 0.5}};
    CheckReads(reads, std::size(reads));

    double rounded = 0;
    EXPECT_TRUE(MacStrToRoundedNum(Pascal("0,015").b, 2, rounded));
    EXPECT_EQ(rounded, 0.02);
    EXPECT_EQ(CPArrondi(1234.5678901234567, 6), 1234.56789);
    EXPECT_EQ(FrancsToCents(-12.345), -1235.0);
    EXPECT_EQ(CentsToFrancs(-1235), -12.35);
}

TEST_F(CPNumbersTest, RoundsHalfAwayFromZeroOnTheStoredDecimalExpansion) {
    struct Case {
        double value;
        uint16_t decimals;
        double expected;
    };
    const Case cases[] = {
        {2.675, 2, 2.67}, // stored as 2.67499999...
        {1.005, 2, 1.0},  // stored as 1.00499999...
        {0.015, 2, 0.01}, // below the half, though 0.015 * 100 is exactly 1.5 in binary
        {-0.045, 2, -0.04},
        {0.5, 0, 1.0},
        {-2.5, 0, -3.0},
        {0.125, 2, 0.13}, // an exact half goes away from zero
        {-0.125, 2, -0.13},
        {0.05, 0, 0.0}, // below the 0.1 threshold of no decimals
        {0.09, 0, 0.0},
        {0.6, 0, 1.0},
        {0.009, 1, 0.0},
        {0.0009, 2, 0.0},
        {-0.005, 2, -0.01},
        {0.0005, 3, 0.001},
        {0.00049, 3, 0.0},
        {0.00009, 4, 0.0},
        {0.00025, 4, 0.0003},
        {0.00015, 4, 0.0001}, // stored just below the half
        {999.5, 0, 1000.0},   // the carry runs through every nine
        {9.96, 1, 10.0},
        {12345.6789, 4, 12345.6789},
        {1.23456789, 6, 1.234567}, // above 4 decimals: truncated
        {-1.23456789, 5, -1.23456},
        {123456789012345678.0, 0, 123456789012345680.0},
        {1e40, 0, 0.0}, // more than 36 digits before the last kept place
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPArrondi(c.value, c.decimals, false), c.expected) << c.value << " to " << c.decimals;
    EXPECT_FALSE(std::signbit(CPArrondi(-0.004, 2))); // no negative zero
}

// Typed amounts round on the digits typed, not on the double they read as.
TEST_F(CPNumbersTest, TypedAmountsRoundOnTheirDigits) {
    const struct {
        const char* text;
        uint16_t decimals;
        bool ok;
        double value;
    } cases[] = {
        {"0,015", 2, true, 0.02},     // the double is just under 0.015
        {"-0,015", 2, true, -0.02},   // away from zero
        {"1,005", 2, true, 1.01},
        {"0,0149", 2, true, 0.01},
        {"2,675", 2, true, 2.68},
        {"0,00015", 4, true, 0.0002},
        {"999,995", 2, true, 1000.0}, // the carry runs through every nine
        {"12,5", 0, true, 13.0},
        {"-12,5", 0, true, -13.0},
        {"1 234,565", 2, true, 1234.57},
        {"12,3", 2, true, 12.3},
        {"7", 2, true, 7.0},
        {"", 2, true, 0.0},
        {"-0,004", 2, true, 0.0},
        {"1,2,3", 2, false, 0.0},
        {"abc", 2, false, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double value = -777.0;
        EXPECT_EQ(MacStrToRoundedNum(Pascal(c.text).b, c.decimals, value), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(value, c.value);
        EXPECT_FALSE(std::signbit(value) && value == 0);
    }
}

// Away from exact halves, rounding agrees with the C library's correctly rounded
// decimal form of the stored double.
TEST_F(CPNumbersTest, RoundingAgreesWithTheLibraryAwayFromHalves) {
    std::mt19937_64 rng(1904);
    std::uniform_real_distribution<double> amounts(-2e6, 2e6);
    for (int n = 0; n < 200000; ++n) {
        const double value = n % 2 ? amounts(rng) : std::round(amounts(rng) * 1000) / 1000;
        const uint16_t decimals = uint16_t(n % 5);
        const double scaled = std::fabs(value) * std::pow(10.0, decimals);
        if (scaled - std::floor(scaled) == 0.5) continue;
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", int(decimals), value);
        double expected = std::strtod(text, nullptr);
        if (expected == 0) expected = 0; // no negative zero
        ASSERT_EQ(CPArrondi(value, decimals), expected) << text << " from " << value;
    }
}

TEST_F(CPNumbersTest, CentsAreExactInDecimal) {
    struct Case {
        double amount;
        double cents;
    };
    const Case toCents[] = {
        {12.34, 1234}, {-12.34, -1234}, {1.005, 100}, {0.1 + 0.2, 30}, {-0.006, -1}, {19.99, 1999},
    };
    for (const Case& c : toCents)
        EXPECT_EQ(FrancsToCents(c.amount), c.cents) << c.amount;
    EXPECT_FALSE(std::signbit(FrancsToCents(-0.004)));

    const Case toFrancs[] = {
        {12.34, 1234}, {-0.05, -5}, {0.05, 5}, {12.35, 1234.6}, {0.0, 0}, {-1234567.89, -123456789},
    };
    for (const Case& c : toFrancs)
        EXPECT_EQ(CentsToFrancs(c.cents), c.amount) << c.cents;

    // A criterion amount goes through cents and the 64-bit integer and comes back unchanged.
    const double amounts[] = {0.01, -0.01, 12.34, -12.34, 1234567.89, -99999999.99, 0.1 + 0.2};
    for (double amount : amounts) {
        const double back = CentsToFrancs(CompToNum(NumToComp(FrancsToCents(amount))));
        EXPECT_EQ(back, CPArrondi(amount, 2)) << amount;
    }
}

TEST_F(CPNumbersTest, CompKeepsTheHighWordFirst) {
    static_assert(sizeof(CPComp) == 8);
    static_assert(offsetof(CPComp, hi) == 0 && offsetof(CPComp, lo) == 4);
    struct Case {
        double value;
        int32_t hi;
        uint32_t lo;
        double back;
    };
    const Case cases[] = {
        {0.0, 0, 0, 0.0},
        {1.0, 0, 1, 1.0},
        {-1.0, -1, 0xFFFFFFFFu, -1.0},
        {2.9, 0, 2, 2.0}, // truncated toward zero
        {-1.9, -1, 0xFFFFFFFFu, -1.0},
        {4294967296.0, 1, 0, 4294967296.0},
        {-4294967296.0, -1, 0, -4294967296.0},
        {-4294967297.0, -2, 0xFFFFFFFFu, -4294967297.0},
        {123456789012.0, 28, 3197704724u, 123456789012.0},
        {1e30, INT32_MAX, 0xFFFFFFFFu, 9223372036854775807.0}, // saturated
        {-1e30, INT32_MIN, 0, -9223372036854775808.0},
    };
    for (const Case& c : cases) {
        const CPComp comp = NumToComp(c.value);
        EXPECT_EQ(comp.hi, c.hi) << c.value;
        EXPECT_EQ(comp.lo, c.lo) << c.value;
        EXPECT_EQ(CompToNum(comp), c.back) << c.value;
    }
}

TEST_F(CPNumbersTest, SeparatorsComeFromTheSystem) {
    EXPECT_EQ(CPGetDecimalChar(), ',');
    EXPECT_EQ(CPGetThousandSep(), 0xCA);
    EXPECT_TRUE(CPHasThousandSep());
    EXPECT_EQ(CPGetDateSepChar(), '/');

    PlatformIntlSettings s = PlatformIntlSettings::French();
    s.decimalChar = '.';
    s.thousandSep = 0;
    s.dateSep = '-';
    PlatformSetIntl(s);
    EXPECT_EQ(CPGetDecimalChar(), '.');
    EXPECT_EQ(CPGetThousandSep(), 0);
    EXPECT_FALSE(CPHasThousandSep());
    EXPECT_EQ(CPGetDateSepChar(), '-');
}

TEST_F(CPNumbersTest, CountryOfTheSystem) {
    const struct {
        int languageCode;
        bool ok;
        CPCountry country;
    } cases[] = {{0, true, 5},  {1, true, 1},  {6, true, 3},  {11, true, 4},
                 {18, true, 2}, {19, true, 2}, {2, false, 9}, {3, false, 9}};
    for (const auto& c : cases) {
        PlatformIntlSettings s = PlatformIntlSettings::French();
        s.languageCode = c.languageCode;
        PlatformSetIntl(s);
        CPCountry country = 9;
        EXPECT_EQ(CPGetCountry(country), c.ok) << c.languageCode;
        EXPECT_EQ(country, c.country) << c.languageCode;
    }
}

uint32_t MemoryOrderCode(const char (&s)[5]) {
    uint32_t code;
    std::memcpy(&code, s, 4);
    return code;
}

TEST_F(CPNumbersTest, CountriesAndTheirCurrencies) {
    const struct {
        CPCountry country;
        std::string name;
        const char* code;
        std::string deviseName;
        std::string symbol;
    } cases[] = {
        {1, "France", "EUR ", "Euro", "\xDB"},
        {2, "Suisse", "CHF ", "Franc suisse", "CHF"},
        {3, "Belgique", "EUR ", "Euro", "\xDB"},
        {4, "Canada", "CAD ", "Dollar canadien", "$ CA"},
        {5, "\x83tats-Unis", "USD ", "Dollar am\x8Ericain", "$"},
    };
    for (const auto& c : cases) {
        unsigned char out[256];
        uint32_t code = 0;
        ASSERT_TRUE(CPGetCountryName(c.country, out));
        EXPECT_EQ(Text(out), c.name);
        ASSERT_TRUE(CPGetCountryDeviseCode(c.country, code));
        EXPECT_EQ(code, MemoryOrderCode(*reinterpret_cast<const char(*)[5]>(c.code))) << c.name;
        ASSERT_TRUE(CPGetCountryDeviseName(c.country, out));
        EXPECT_EQ(Text(out), c.deviseName);
        ASSERT_TRUE(CPGetCountryDeviseSymbol(c.country, out));
        EXPECT_EQ(Text(out), c.symbol);
    }

    for (CPCountry country : {CPCountry(0), CPCountry(6), CPCountry(255)}) {
        unsigned char out[256] = {3, 'a', 'b', 'c'};
        uint32_t code = 42;
        EXPECT_FALSE(CPGetCountryName(country, out));
        EXPECT_FALSE(CPGetCountryDeviseCode(country, code));
        EXPECT_FALSE(CPGetCountryDeviseName(country, out));
        EXPECT_FALSE(CPGetCountryDeviseSymbol(country, out));
        EXPECT_EQ(Text(out), "abc"); // left alone
        EXPECT_EQ(code, 42u);
    }
}

} // namespace
