// The clock of the platform: dates are unsigned seconds since 1 January 1904 in
// local time (a plain calendar count, no time zone inside), 60 ticks a second.
#pragma once

#include "platform/PlatformTypes.h"

#include <functional>
#include <optional>

// Calendar fields in the platform's order; dayOfWeek is 1 Sunday to 7 Saturday.
struct PlatformDateTime {
    int16_t year;
    int16_t month;
    int16_t day;
    int16_t hour;
    int16_t minute;
    int16_t second;
    int16_t dayOfWeek;
};

// Fields to seconds; out-of-range fields carry over (day 32 of January is 1 February,
// month 13 is January of the next year). The result wraps modulo 2^32 like the platform's.
uint32_t PlatformDateToSeconds(const PlatformDateTime& fields);
// Seconds to all seven fields.
void PlatformSecondsToDate(uint32_t seconds, PlatformDateTime& fields);

// Current local date and time, in seconds since 1904.
uint32_t PlatformNow();
// Ticks (1/60 s) since the program started.
uint32_t PlatformTickCount();

// Tests set a fixed clock; std::nullopt goes back to the real one. The tick count of
// a test clock is derived from its seconds.
void PlatformSetTestClock(std::optional<uint32_t> seconds1904);

// The window server's back end gives the tick count (virtual time in tests); an
// empty function goes back to the clock's own.
void PlatformSetTickSource(std::function<uint32_t()> source);

// Days between 1 January 1904 and 1 January 1970.
constexpr uint32_t kSecondsFrom1904To1970 = 2082844800u;
