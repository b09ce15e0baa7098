#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// to_chars into a buffer that grows until the text fits: a fixed text of 1e308 with
// many decimals runs past 500 characters.
std::string Chars(double value, std::chars_format format, int precision) {
    if (precision < 0) precision = 6; // printf's reading of a negative precision
    // Most texts fit a small buffer: only the text itself is then kept.
    char small[64];
    const auto fits = std::to_chars(small, small + sizeof small, value, format, precision);
    if (fits.ec == std::errc()) return std::string(small, fits.ptr);
    std::string text(size_t(precision) + 340, '\0');
    for (;;) {
        const auto r = std::to_chars(text.data(), text.data() + text.size(), value, format, precision);
        if (r.ec == std::errc()) {
            text.resize(size_t(r.ptr - text.data()));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The power of ten just above the first significant digit of a decimal text that
// from_chars found out of range: above 0 it overflowed, else it underflowed.
long Magnitude(std::string_view digits) {
    size_t end = 0;
    while (end < digits.size() && (IsDigit(digits[end]) || digits[end] == '.'))
        ++end;
    const size_t point = std::min(digits.find('.'), end);
    size_t first = 0;
    while (first < end && (digits[first] == '0' || digits[first] == '.'))
        ++first;
    long order = first < point ? long(point - first) : -long(first - point - 1);
    if (end + 1 < digits.size() && (digits[end] == 'e' || digits[end] == 'E')) {
        const size_t from = end + 1 + (digits[end + 1] == '+' ? 1 : 0);
        long exponent = 0;
        const auto r = std::from_chars(digits.data() + from, digits.data() + digits.size(), exponent);
        if (r.ec == std::errc::result_out_of_range) exponent = digits[end + 1] == '-' ? -100000 : 100000;
        order += exponent;
    }
    return order;
}

} // namespace

std::string PlatformFixedText(double value, int decimals) {
    return Chars(value, std::chars_format::fixed, decimals);
}

std::string PlatformScientificText(double value, int significantAfterPoint) {
    return Chars(value, std::chars_format::scientific, significantAfterPoint);
}

std::string PlatformGeneralText(double value, int significant) {
    return Chars(value, std::chars_format::general, significant);
}

size_t PlatformReadDouble(std::string_view text, double& value) {
    value = 0.0;
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    // from_chars would also take "inf" and "nan": a number here starts with a digit.
    const bool digitFirst = i < text.size() && IsDigit(text[i]);
    const bool pointFirst = i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1]);
    if (!digitFirst && !pointFirst) return 0;

    double v = 0.0;
    const std::string_view rest = text.substr(i);
    const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) v = Magnitude(rest) > 0 ? HUGE_VAL : 0.0;
    else if (r.ec != std::errc()) return 0;
    value = negative ? -v : v;
    return i + size_t(r.ptr - rest.data());
}

bool PlatformParseDouble(std::string_view text, double& value) {
    size_t used = PlatformReadDouble(text, value);
    if (used == 0) return false;
    while (used < text.size() && IsBlank(text[used]))
        ++used;
    return used == text.size();
}
