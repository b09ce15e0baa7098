#include "platform/ColourPicker.h"

#include <cstdio>

namespace {
PlatformColourPicker* sPicker = nullptr;
} // namespace

PlatformColourPicker* PlatformSetColourPicker(PlatformColourPicker* picker) {
    PlatformColourPicker* previous = sPicker;
    sPicker = picker;
    return previous;
}

bool PlatformChooseColour(const PlatformMessage& prompt, PlatformRGBColor& colour) {
    return sPicker && sPicker->ChooseColour(prompt, colour);
}

bool PlatformScriptedColourPicker::ChooseColour(const PlatformMessage& prompt, PlatformRGBColor& colour) {
    std::optional<PlatformRGBColor> answer;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    asked.emplace_back(prompt, answer ? PlatformColourText(*answer) : "annulé");
    if (!answer) return false;
    colour = *answer;
    return true;
}

std::string PlatformColourText(const PlatformRGBColor& colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red >> 8, colour.green >> 8, colour.blue >> 8);
    return text;
}

std::optional<PlatformRGBColor> PlatformParseColour(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    uint16_t parts[3] = {};
    for (size_t n = 0; n < 3; ++n) {
        unsigned value = 0;
        for (char c : text.substr(1 + 2 * n, 2)) {
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + unsigned(digit);
        }
        parts[n] = uint16_t(value * 0x101);
    }
    return PlatformRGBColor{parts[0], parts[1], parts[2]};
}
