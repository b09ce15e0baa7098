// The value labels of every chart: the shortest decimal text a number of decimals
// allows, without trailing zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// At most `precision` decimals (0 to 14; any other precision writes 15). The text is cut
// to the buffer, which always ends with a NUL.
void double2char_precision(double value, char* text, int32_t precision, size_t size);
// At most ten decimals.
void double2char(double value, char* text, size_t size);

// The same as strings, for callers that format further.
std::string CPChartNumberText(double value, int32_t precision);
std::string CPChartNumberText(double value);
