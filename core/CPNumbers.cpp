#include "core/CPNumbers.h"
#include "platform/FalseRestrict.h"

#include "core/CPString.h"
#include "platform/International.h"
#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string FromPascal(const unsigned char* s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

unsigned char* ToPascal(const std::string& s, unsigned char* out) {
    const size_t n = s.size() < 255 ? s.size() : 255;
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, s.data(), n);
    return out;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Locale-independent conversion of a plain decimal text ([-]digits[.digits][e-N]).
double ParseDecimal(const std::string& s) {
    double v = 0.0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // A nonzero integer part means overflow (cents of a huge amount), else underflow.
        const bool overflow = s.find_first_of("123456789") < s.find_first_of(".e");
        v = overflow ? HUGE_VAL : 0.0;
        return !s.empty() && s[0] == '-' ? -v : v;
    }
    return v;
}

// Zero without a sign, so that it never prints as "-0".
double Unsigned0(double v) {
    return v == 0.0 ? 0.0 : v;
}

// Steps 1 to 3 of writing a number: fixed notation, system decimal character, groups.
std::string FormatFixed(double value, int32_t decimals, bool thousands) {
    if (value > -0.0000001 && value < 0.0000001) value = 0.0;
    // The text is cut to 255 characters, so more decimals could never show.
    const int precision = decimals > 255 ? 255 : int(decimals);
    std::string s = PlatformFixedText(value, precision);
    // A negative value that rounds to zero at these decimals is written without sign.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);

    size_t decimalPos = s.find('.');
    if (decimalPos != std::string::npos && decimals > 0) s[decimalPos] = char(CPGetDecimalChar());
    if (decimalPos == std::string::npos) decimalPos = s.size();

    const unsigned char sep = CPGetThousandSep();
    if (thousands && sep != 0) {
        // Walk left three digits at a time; a leading '-' never gets a separator after it.
        for (ptrdiff_t p = ptrdiff_t(decimalPos) - 3; p >= 1 && IsDigit(s[size_t(p) - 1]); p -= 3)
            s.insert(size_t(p), 1, char(sep));
    }
    return s;
}

// Adds one unit to a string of decimal digits.
void IncrementDigits(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Significant digits the rounding works on (those of the platform's decimal record).
constexpr int kSigDigits = 36;

struct CountryEntry {
    int16_t nameIndex;
    int16_t deviseIndex;
};
// Indexed by country; France and Belgium share the euro.
constexpr CountryEntry kCountries[kCPMaxCountry + 1] = {{0, 0}, {1, 1}, {3, 4}, {2, 1}, {4, 5}, {5, 6}};
enum : short { kCountryNames = 276, kDeviseCodes = 277, kDeviseNames = 278, kDeviseSymbols = 279 };

bool IsKnownCountry(CPCountry country) {
    return country != kCPNoCountry && country <= kCPMaxCountry;
}

} // namespace

namespace {

// The number a text holds as plain decimal digits ("-12.345"), "" for a text that
// passes as zero without digits; false when the text is no number.
bool ReadDecimalText(const unsigned char* text, std::string& number) {
    number.clear();
    if (text[0] == 0) return true;
    const unsigned char sep = CPGetThousandSep();
    std::string s;
    for (char c : FromPascal(text))
        if (c != ' ' && c != '+' && !(sep != 0 && (unsigned char)c == sep)) s += c;

    const size_t decimalPos = s.find(char(CPGetDecimalChar()));
    if (decimalPos != std::string::npos) s[decimalPos] = '.';
    if (!s.empty() && s[0] == '.') s.insert(s.begin(), '0');
    if (s.size() > 255) s.resize(255);

    // The last character is let through: '12x' reads as 12.
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (!IsDigit(s[i]) && s[i] != '.' && s[i] != '-') return false;
    if (s == "-") return false;

    // The longest beginning that forms a decimal number.
    size_t i = 0;
    const bool negative = i < s.size() && s[i] == '-';
    if (negative) ++i;
    const size_t intStart = i;
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    number = negative ? "-" : "";
    number += intStart == i ? std::string("0") : s.substr(intStart, i - intStart);
    bool anyDigit = intStart != i;
    if (i < s.size() && s[i] == '.') {
        const size_t fracStart = ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i;
        if (i > fracStart) {
            number += '.';
            number += s.substr(fracStart, i - fracStart);
            anyDigit = true;
        }
    }
    // A text that passes the character test without a number ('-.', '--5') reads as 0.
    if (!anyDigit) number.clear();
    return true;
}

} // namespace

bool MacStrToNum(const unsigned char* text, double& value) {
    std::string number;
    if (!ReadDecimalText(text, number)) return false;
    value = number.empty() ? 0.0 : ParseDecimal(number);
    return true;
}

bool MacStrToRoundedNum(const unsigned char* text, uint16_t decimals, double& value) {
    std::string number;
    if (!ReadDecimalText(text, number)) return false;
    const bool negative = !number.empty() && number[0] == '-';
    if (negative) number.erase(0, 1);
    const size_t point = number.find('.');
    if (point == std::string::npos || number.size() - point - 1 <= decimals) {
        value = number.empty() ? 0.0 : ParseDecimal(number);
    } else {
        // Half away from zero on the typed digits, never on the double they read as.
        std::string kept = number.substr(0, point) + number.substr(point + 1, decimals);
        if (number[point + 1 + decimals] >= '5') IncrementDigits(kept);
        value = ParseDecimal(kept + "e-" + std::to_string(decimals));
    }
    value = Unsigned0(negative ? -value : value);
    return true;
}

unsigned char* MacNumToStr(double value, unsigned char* out, int32_t decimals, bool thousands) {
    if (decimals >= 0) return ToPascal(FormatFixed(value, decimals, thousands), out);

    // The fewest decimals that read back within a tolerance that tightens with each one.
    double tolerance = 0.1;
    for (int32_t n = 0; n <= 5; ++n, tolerance /= 10) {
        ToPascal(FormatFixed(value, n, thousands), out);
        double back = 0.0;
        if (MacStrToNum(out, back) && std::fabs(back - value) < tolerance) return out;
    }
    return ToPascal(FormatFixed(value, 5, thousands), out);
}

double CPArrondi(double value, uint16_t decimals, bool /*flag*/) {
    if (!std::isfinite(value)) return value;
    static const double kZeroBelow[] = {0.1, 0.01, 0.001};
    if (decimals <= 2 && value > -kZeroBelow[decimals] && value < kZeroBelow[decimals]) return 0.0;
    if (value > -0.0001 && value < 0.0001) return 0.0;

    // Amounts far from a half round the same in binary as in their exact expansion:
    // the nearest integer of value x 10^decimals, divided back, is the double nearest
    // that decimal. Only halves and large values need the digits.
    static const double kScale[] = {1, 10, 100, 1000, 10000};
    if (decimals <= 4) {
        const double scaled = std::fabs(value) * kScale[decimals];
        if (scaled < 1e8) {
            const double floor = std::floor(scaled), fraction = scaled - floor;
            if (std::fabs(fraction - 0.5) > 1e-6) {
                const double result = (fraction > 0.5 ? floor + 1 : floor) / kScale[decimals];
                return Unsigned0(value < 0 ? -result : result);
            }
        }
    }

    // The exact decimal expansion of the stored double, to 36 significant digits.
    const std::string text = PlatformScientificText(std::fabs(value), kSigDigits - 1);
    const char* buf = text.c_str();
    std::string digits(1, buf[0]);
    digits.append(buf + 2, size_t(kSigDigits - 1));
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);

    const int kept = exponent + 1 + int(decimals);
    if (kept < 0 || kept > kSigDigits) return 0.0;
    std::string whole = digits.substr(0, size_t(kept)); // the value times 10^decimals, truncated
    KAMBRIO_FALSE_RESTRICT_BEGIN
    if (whole.empty()) whole = "0";
    KAMBRIO_FALSE_RESTRICT_END
    // Half away from zero, done on the digits so the result is the double nearest the decimal.
    if (decimals <= 4 && kept < kSigDigits && digits[size_t(kept)] >= '5') IncrementDigits(whole);

    const double result = ParseDecimal(whole + "e-" + std::to_string(decimals));
    return Unsigned0(value < 0 ? -result : result);
}

double FrancsToCents(double amount) {
    if (!std::isfinite(amount)) return amount * 100;
    std::string s = PlatformFixedText(amount, 2);
    s.erase(s.find('.'), 1);
    return Unsigned0(ParseDecimal(s));
}

double CentsToFrancs(double cents) {
    if (!std::isfinite(cents)) return cents / 100;
    std::string s = PlatformFixedText(cents, 0);
    const bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    while (s.size() < 3)
        s.insert(s.begin(), '0');
    s.insert(s.size() - 2, 1, '.');
    const double v = ParseDecimal(s);
    return Unsigned0(negative ? -v : v);
}

CPComp NumToComp(double value) {
    uint64_t bits = 0;
    if (std::isnan(value)) {
        bits = 0;
    } else if (value >= 9223372036854775808.0) {
        bits = uint64_t(INT64_MAX); // saturate rather than overflow
    } else if (value <= -9223372036854775808.0) {
        bits = uint64_t(1) << 63;
    } else {
        const uint64_t magnitude = uint64_t(std::fabs(std::trunc(value)));
        bits = value < 0 ? ~magnitude + 1 : magnitude;
    }
    return CPComp{int32_t(uint32_t(bits >> 32)), uint32_t(bits)};
}

double CompToNum(const CPComp& value) {
    const uint64_t bits = (uint64_t(uint32_t(value.hi)) << 32) | value.lo;
    if (value.hi < 0) return -double(~bits + 1);
    return double(bits);
}

unsigned char CPGetDecimalChar() {
    return (unsigned char)PlatformIntl().decimalChar;
}

unsigned char CPGetThousandSep() {
    return (unsigned char)PlatformIntl().thousandSep;
}

bool CPHasThousandSep() {
    return CPGetThousandSep() != 0;
}

unsigned char CPGetDateSepChar() {
    return (unsigned char)PlatformIntl().dateSep;
}

bool CPGetCountry(CPCountry& country) {
    switch (PlatformIntl().languageCode) {
    case 0:
        country = 5;
        return true;
    case 1:
        country = 1;
        return true;
    case 6:
        country = 3;
        return true;
    case 11:
        country = 4;
        return true;
    case 18:
    case 19:
        country = 2;
        return true;
    default:
        return false;
    }
}

bool CPGetCountryName(CPCountry country, unsigned char* out) {
    if (!IsKnownCountry(country)) return false;
    CPString(kCountryNames, kCountries[country].nameIndex).GetString(out);
    return true;
}

bool CPGetCountryDeviseCode(CPCountry country, uint32_t& code) {
    if (!IsKnownCountry(country)) return false;
    code = static_cast<uint32_t>(CPString(kDeviseCodes, kCountries[country].deviseIndex));
    return true;
}

bool CPGetCountryDeviseName(CPCountry country, unsigned char* out) {
    if (!IsKnownCountry(country)) return false;
    CPString(kDeviseNames, kCountries[country].deviseIndex).GetString(out);
    return true;
}

bool CPGetCountryDeviseSymbol(CPCountry country, unsigned char* out) {
    if (!IsKnownCountry(country)) return false;
    CPString(kDeviseSymbols, kCountries[country].deviseIndex).GetString(out);
    return true;
}
