// Mac Roman, the text encoding of the program's strings and files, against Unicode.
// Used at the edges: file names on disk, the resource compiler, messages on a terminal.
#pragma once

#include "platform/PlatformTypes.h"

#include <string>
#include <string_view>

// The Unicode code point of a Mac Roman byte (every byte has one).
uint16_t PlatformMacRomanToUnicode(uint8_t c);
// The Mac Roman byte of a code point, or -1 when Mac Roman has none.
int PlatformUnicodeToMacRoman(uint32_t codePoint);

std::string PlatformMacRomanToUTF8(std::string_view macRoman);
// false when the text is not valid UTF-8 or holds a character Mac Roman lacks;
// such characters become '?' in out.
bool PlatformUTF8ToMacRoman(std::string_view utf8, std::string& out);
