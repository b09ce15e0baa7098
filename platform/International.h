// The international settings the program reads: number and date formats, day and
// month names. French conventions by default; tests replace them at will.
// Texts are Mac Roman bytes.
#pragma once

#include "platform/PlatformTypes.h"

#include <array>
#include <string>

struct PlatformIntlSettings {
    char decimalChar = ',';
    char thousandSep = char(0xCA);  // no-break space; 0 when the system uses none
    // 0 month-day-year, 1 day-month-year, 2 year-month-day, 3 month-year-day,
    // 4 day-year-month, 5 year-day-month
    int dateOrder = 1;
    char dateSep = '/';
    bool shortDateLeadingZeros = true;  // 05/02/2005 rather than 5/2/2005
    bool shortDateCentury = true;       // four-digit years in the short date
    char timeSep = ':';
    std::array<std::string, 7> dayNames;        // Sunday first
    std::array<std::string, 7> dayAbbrevs;      // Sunday first
    std::array<std::string, 12> monthNames;
    std::array<std::string, 12> monthAbbrevs;
    int languageCode = 1;  // the platform's language code of the system script (1 French)

    static PlatformIntlSettings French();
};

const PlatformIntlSettings& PlatformIntl();
void PlatformSetIntl(const PlatformIntlSettings& settings);
void PlatformResetIntl();  // back to the French default

// The system's date and time texts.
std::string PlatformShortDateString(uint32_t seconds1904);   // 05/02/2005
std::string PlatformLongDateString(uint32_t seconds1904);    // samedi 5 février 2005
std::string PlatformAbbrevDateString(uint32_t seconds1904);  // sam. 5 févr. 2005
std::string PlatformTimeString(uint32_t seconds1904);        // 14:05
