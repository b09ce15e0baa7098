// Numbers as plain ASCII text ('.' for the decimal point, no grouping), the same
// whatever locale the C library was given: GTK's start-up sets LC_NUMERIC from the
// environment, and printf's "%f" or strtod would then write and read "2,5" instead of
// "2.5". Every number written to or read from data or a display goes through these.
#pragma once

#include <string>
#include <string_view>

// printf's "%.*f", "%.*e" and "%.*g" in the "C" locale.
std::string PlatformFixedText(double value, int decimals);
std::string PlatformScientificText(double value, int significantAfterPoint);
std::string PlatformGeneralText(double value, int significant = 6);

// strtod in the "C" locale on the beginning of text: leading blanks and a sign, then
// digits with an optional '.' fraction and exponent (no hexadecimal, infinity or NaN).
// Gives the number of characters read, 0 when no number begins the text (value is
// then 0); an out-of-range value reads as +-HUGE_VAL or 0, as strtod gives.
size_t PlatformReadDouble(std::string_view text, double& value);
// The whole text is one number (blanks around it allowed).
bool PlatformParseDouble(std::string_view text, double& value);
