// Dates (unsigned seconds since 1904, local time, 0 for none) as text in the system's
// formats and back, and calendar arithmetic.
#pragma once

#include "platform/Clock.h"
#include "platform/PlatformTypes.h"

// true and the date, or false; an empty text is date 0.
bool MacStringToDate(const unsigned char* text, uint32_t& date, bool previousMonth);
// The padded short date text; empty for date 0.
unsigned char* MacDateToString(uint32_t date, unsigned char* out);

// Reads up to maxDigits digits from the start of text and removes them with the
// separator after them; -1 when text starts with a non-digit (which is removed).
int16_t StringToDateNumber(unsigned char* text, int16_t maxDigits);
// Stores number in the next field of the system's date order. state is 0 before the
// first call and then the last field stored (1 day, 2 month, 3 year). A negative
// number takes the field from reference (a missing year is chosen in a window around
// the reference month; fields.year is -1 while it waits for the month). Start with
// fields zeroed. false when the number is out of range for its field.
bool StringToDateSetValue(PlatformDateTime& fields, int16_t& state, int16_t number,
                          const PlatformDateTime& reference);
// Whether year (1905 or later), month and day form a date the date type holds.
bool IsAValidDate(const PlatformDateTime& fields);
// Whether every character but the last is a digit, a space or '/'.
bool CPIsValidDateStr(const unsigned char* text);

unsigned char* CPDateToShortString(uint32_t date, unsigned char* out);
unsigned char* CPDateToLongString(uint32_t date, unsigned char* out);
unsigned char* CPDateToAbbrevString(uint32_t date, unsigned char* out);
unsigned char* CPTimeToString(uint32_t date, unsigned char* out); // without seconds

uint32_t CPGetDate(); // now
// That day at midnight: years 0-49 are 20xx, 50-99 19xx; months and days carry over.
uint32_t CPGetDate(uint16_t day, uint16_t month, uint16_t year);

int16_t CPGetYear(uint32_t date);
int16_t CPGetMonth(uint32_t date);
int16_t CPGetDayOfMonth(uint32_t date);
int16_t CPGetDayOfWeek(uint32_t date); // 1 Monday to 7 Sunday
int16_t CPGetCurrentYear();
int16_t CPGetCurrentMonth();
int16_t CPGetCurrentDayOfMonth();
int16_t CPGetCurrentDayOfWeek();

// Time of day kept. CPSetYear does not clamp (29 February goes to 1 March); the other
// two clamp the day to the end of the month.
uint32_t CPSetYear(uint32_t date, int16_t year);
uint32_t CPSetMonth(uint32_t date, int16_t month);
uint32_t CPSetDayOfMonth(uint32_t date, int16_t day);

// 0 on the same day, else the difference (a minus b) of the first differing field
// among year, month and day.
int16_t CPCompareDates(uint32_t a, uint32_t b);
bool CPAreSameDates(uint32_t a, uint32_t b);

// day 1 Monday to 7 Sunday; empty text out of range.
unsigned char* CPGetDayName(int16_t day, unsigned char* out);
// month 1 to 12, first letter upper-cased; empty text out of range.
unsigned char* CPGetMonthName(int16_t month, unsigned char* out);
// The last two digits of the year ('05').
unsigned char* CPGetShortYear(int16_t year, unsigned char* out);
// Whether c is among the first count bytes of chars.
bool CPCharInSet(unsigned char c, const unsigned char* chars, int16_t count);
