#include "platform/event/PlatformKeys.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr PlatformKeyName kKeys[] = {
    {"Return", 0x24, U'\r', false},      {"Enter", 0x4C, 0x03, false},       {"Tab", 0x30, U'\t', false},
    {"Escape", 0x35, 0x1B, false},       {"Space", 0x31, U' ', false},       {"Delete", 0x33, 0x7F, false},
    {"ForwardDelete", 0x75, 0xF728, false}, {"Left", 0x7B, 0xF702, true},    {"Right", 0x7C, 0xF703, true},
    {"Down", 0x7D, 0xF701, true},        {"Up", 0x7E, 0xF700, true},         {"Home", 0x73, 0xF729, false},
    {"End", 0x77, 0xF72B, false},        {"PageUp", 0x74, 0xF72C, false},    {"PageDown", 0x79, 0xF72D, false},
    {"Help", 0x72, 0xF746, false},       {"F1", 0x7A, 0xF704, false},        {"F2", 0x78, 0xF705, false},
    {"F3", 0x63, 0xF706, false},         {"F4", 0x76, 0xF707, false},        {"F5", 0x60, 0xF708, false},
    {"F6", 0x61, 0xF709, false},         {"F7", 0x62, 0xF70A, false},        {"F8", 0x64, 0xF70B, false},
    {"F9", 0x65, 0xF70C, false},         {"F10", 0x6D, 0xF70D, false},       {"F11", 0x67, 0xF70E, false},
    {"F12", 0x6F, 0xF70F, false},
    // The context-menu key of PC keyboards.
    {"Menu", 0x6E, 0xF735, false},
};

// US layout: the key codes of the characters, in code order.
constexpr char kLayout[] = "asdfhgzxcv\0bqweryt123465=97-80]ou[ip\0lj'k;\\,/nm.";

}  // namespace

const PlatformKeyName* PlatformFindKeyName(std::string_view name) {
    const auto it = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const PlatformKeyName& k) { return name == k.name; });
    return it == std::end(kKeys) ? nullptr : it;
}

const PlatformKeyName* PlatformFindKeyOfChar(char32_t ch) {
    const auto it = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const PlatformKeyName& k) { return ch == k.ch; });
    return it == std::end(kKeys) ? nullptr : it;
}

uint8_t PlatformKeypadCodeOfChar(char32_t ch) {
    // 8 and 9 come after 0x5A, which is F20.
    constexpr uint8_t kDigits[] = {0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5B, 0x5C};
    if (ch >= U'0' && ch <= U'9') return kDigits[ch - U'0'];
    switch (ch) {
    case U'.': return 0x41;
    case U'*': return 0x43;
    case U'+': return 0x45;
    case U'/': return 0x4B;
    case U'-': return 0x4E;
    case U'=': return 0x51;
    default: return 0xFF;
    }
}

uint8_t PlatformKeyCodeOfChar(char32_t ch) {
    if (ch == U' ') return 0x31;
    const char32_t lower = (ch >= U'A' && ch <= U'Z') ? ch + 32 : ch;
    for (size_t i = 0; i < sizeof kLayout - 1; ++i)
        if (kLayout[i] && char32_t(uint8_t(kLayout[i])) == lower) return uint8_t(i);
    return 0xFF;
}
