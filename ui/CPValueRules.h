// The rules that typed text entries share, in dialogs and in forms: which keys each
// kind lets through, the date keys that move a date, and the validation messages of
// string list 259 with their bounds.
#pragma once

#include <cstdint>
#include <string>

// The digits, the erasing keys and the side arrows, with the minus sign.
bool CPLongKeyAllowed(unsigned char c);
// The same with the full stop and the comma.
bool CPNumKeyAllowed(unsigned char c);
// The digits, the erasing keys, the side arrows and the system's date separator.
bool CPDateKeyAllowed(unsigned char c);
// The date a moving key makes of date (Home, End, Page Up and Down, arrows, + and -,
// space/J today, A this year, M this month; option widens them); false for any other key.
bool CPDateKeyCommand(uint32_t date, unsigned char key, short modifiers, uint32_t* moved);

// Entry index of string list 259, in Mac Roman as the list holds it.
std::string CPValidationText(short index);
// "between min and max" for whole numbers (entries 8, 9, 10).
std::string CPMinMaxLongMessage(int32_t minimum, int32_t maximum);
// The same for decimal numbers with their texts already formatted (entries 14, 15, 16).
std::string CPMinMaxNumMessage(const std::string& minimum, const std::string& maximum);
// Dates before the earliest (entry 5) or after the latest (entry 6), with its text.
std::string CPDateBoundMessage(bool earliest, uint32_t bound);
