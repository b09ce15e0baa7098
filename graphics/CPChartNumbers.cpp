#include "graphics/CPChartNumbers.h"

#include "platform/NumberText.h"

#include <cstring>

namespace {

// Trailing zeros go, never the first character, then a final decimal point; only
// texts with a decimal point are touched, so 300 keeps its zeros.
void StripZeros(std::string& text) {
    if (text.find('.') == std::string::npos)
        return;
    while (text.size() > 1 && text.back() == '0')
        text.pop_back();
    if (text.size() > 1 && text.back() == '.')
        text.pop_back();
}

std::string Formatted(double value, int decimals) {
    std::string text = PlatformFixedText(value, decimals);
    StripZeros(text);
    return text;
}

void CopyBounded(const std::string& text, char* out, size_t size) {
    if (!out || size == 0)
        return;
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

}  // namespace

std::string CPChartNumberText(double value, int32_t precision) {
    return Formatted(value, precision >= 0 && precision <= 14 ? int(precision) : 15);
}

std::string CPChartNumberText(double value) {
    return Formatted(value, 10);
}

void double2char_precision(double value, char* text, int32_t precision, size_t size) {
    CopyBounded(CPChartNumberText(value, precision), text, size);
}

void double2char(double value, char* text, size_t size) {
    CopyBounded(CPChartNumberText(value), text, size);
}
