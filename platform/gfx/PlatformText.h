// Text through pango at 72 dots per inch, so that a point is a pixel: font families by
// classic number, widths and line metrics. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct PlatformTextStyle {
    std::string family = "Lucida Grande";
    double size = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool condensed = false;
    bool extended = false;
    bool operator==(const PlatformTextStyle&) const = default;
};

struct PlatformTextMetrics {
    double width = 0;    // advance of the text
    double ascent = 0;   // of the font, above the baseline
    double descent = 0;  // of the font, below the baseline
};

namespace PlatformFonts {
// Family of a classic font number: 0 is the system font; unknown numbers give the
// system font's family too.
std::string FamilyForNumber(int16_t number);
// A text style from classic values: face bits 1 bold, 2 italic, 4 underline,
// 0x20 condensed, 0x40 extended (outline and shadow draw plain).
PlatformTextStyle StyleFor(int16_t fontNumber, int16_t size, uint8_t face);
}  // namespace PlatformFonts

PlatformTextMetrics PlatformMeasureText(const PlatformTextStyle& style, std::string_view utf8);
