// The keys the program knows by name: their classic virtual key codes and the
// characters they give (function keys give the platform's private-use characters).
#pragma once

#include <cstdint>
#include <string_view>

struct PlatformKeyName {
    const char* name;
    uint8_t code;
    char32_t ch;
    bool numericPad;
};

// The key of that name ("Return", "Left", …); null when none has it.
const PlatformKeyName* PlatformFindKeyName(std::string_view name);
// The key whose character that is ("\r" is Return); null when none gives it.
const PlatformKeyName* PlatformFindKeyOfChar(char32_t ch);
// The key code of a character on a US layout; 0xFF for a character it has not.
uint8_t PlatformKeyCodeOfChar(char32_t ch);
// The key code of a character typed on the numeric pad (its digits, point and
// operators have codes of their own); 0xFF for a character the pad has not.
uint8_t PlatformKeypadCodeOfChar(char32_t ch);
