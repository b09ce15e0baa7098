// Numbers and amounts as text in the system's formats, rounding, cents and the
// supported countries.
#pragma once

#include "platform/PlatformTypes.h"

// A signed 64-bit two's-complement integer kept as two 32-bit words, high word first
// (the cents of amounts inside selection criteria).
struct CPComp {
    int32_t hi;
    uint32_t lo;
};

// true and the value, or false when the text is not a number; an empty text is 0.
bool MacStrToNum(const unsigned char* text, double& value);
// The same, rounded half away from zero to decimals places on the text's own digits:
// "0,015" gives 0.02 where rounding the double it reads as would give 0.01.
bool MacStrToRoundedNum(const unsigned char* text, uint16_t decimals, double& value);
// The value in the system's number format. decimals < 0 asks for the fewest decimals
// (0 to 5) that read back as the value; thousands inserts the system's separator.
unsigned char* MacNumToStr(double value, unsigned char* out, int32_t decimals, bool thousands);

// Rounds half away from zero to decimals places (only truncates above 4), decided on
// the decimal expansion of the stored double. The flag is kept for callers; unused.
double CPArrondi(double value, uint16_t decimals, bool flag = false);

// Amount to whole cents (rounded to 2 decimals first) and back, exact in decimal.
double FrancsToCents(double amount);
double CentsToFrancs(double cents);
// Truncates toward zero into the 64-bit integer, and back.
CPComp NumToComp(double value);
double CompToNum(const CPComp& value);

unsigned char CPGetDecimalChar();
unsigned char CPGetThousandSep(); // 0 when the system uses none
bool CPHasThousandSep();
unsigned char CPGetDateSepChar();

// One of the supported countries, 1 to 5; 0 is no country.
using CPCountry = uint8_t;
enum : CPCountry { kCPNoCountry = 0, kCPMaxCountry = 5 };

// The country of the system's settings; false when it is none of the five.
bool CPGetCountry(CPCountry& country);
// Each gives false, leaving its output alone, for country 0 or above 5.
bool CPGetCountryName(CPCountry country, unsigned char* out);
bool CPGetCountryDeviseCode(CPCountry country, uint32_t& code); // four bytes in memory order
bool CPGetCountryDeviseName(CPCountry country, unsigned char* out);
bool CPGetCountryDeviseSymbol(CPCountry country, unsigned char* out);
