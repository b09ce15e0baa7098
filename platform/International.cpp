#include "platform/International.h"

#include "platform/Clock.h"

#include <cstdio>

PlatformIntlSettings PlatformIntlSettings::French() {
    PlatformIntlSettings s;
    s.dayNames = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
    s.dayAbbrevs = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."};
    s.monthNames = {"janvier", "f\x8Evrier", "mars",      "avril",   "mai",      "juin",
                    "juillet", "ao\x9Et",    "septembre", "octobre", "novembre", "d\x8E" "cembre"};
    s.monthAbbrevs = {"janv.",   "f\x8Evr.", "mars",  "avr.",  "mai",  "juin",
                      "juil.",   "ao\x9Et",  "sept.", "oct.",  "nov.", "d\x8E" "c."};
    return s;
}

namespace {
PlatformIntlSettings& Current() {
    static PlatformIntlSettings s = PlatformIntlSettings::French();
    return s;
}
}  // namespace

const PlatformIntlSettings& PlatformIntl() {
    return Current();
}
void PlatformSetIntl(const PlatformIntlSettings& settings) {
    Current() = settings;
}
void PlatformResetIntl() {
    Current() = PlatformIntlSettings::French();
}

std::string PlatformShortDateString(uint32_t seconds) {
    const auto& s = PlatformIntl();
    PlatformDateTime f;
    PlatformSecondsToDate(seconds, f);
    char day[8], month[8], year[8];
    const char* two = s.shortDateLeadingZeros ? "%02d" : "%d";
    std::snprintf(day, sizeof day, two, f.day);
    std::snprintf(month, sizeof month, two, f.month);
    if (s.shortDateCentury)
        std::snprintf(year, sizeof year, "%d", f.year);
    else
        std::snprintf(year, sizeof year, "%02d", f.year % 100);
    const std::string d = day, m = month, y = year;
    const std::string sep(1, s.dateSep);
    switch (s.dateOrder) {
    case 0: return m + sep + d + sep + y;
    case 2: return y + sep + m + sep + d;
    case 3: return m + sep + y + sep + d;
    case 4: return d + sep + y + sep + m;
    case 5: return y + sep + d + sep + m;
    default: return d + sep + m + sep + y;
    }
}

std::string PlatformLongDateString(uint32_t seconds) {
    const auto& s = PlatformIntl();
    PlatformDateTime f;
    PlatformSecondsToDate(seconds, f);
    return s.dayNames[f.dayOfWeek - 1] + " " + std::to_string(f.day) + " " + s.monthNames[f.month - 1] + " " +
           std::to_string(f.year);
}

std::string PlatformAbbrevDateString(uint32_t seconds) {
    const auto& s = PlatformIntl();
    PlatformDateTime f;
    PlatformSecondsToDate(seconds, f);
    return s.dayAbbrevs[f.dayOfWeek - 1] + " " + std::to_string(f.day) + " " + s.monthAbbrevs[f.month - 1] + " " +
           std::to_string(f.year);
}

std::string PlatformTimeString(uint32_t seconds) {
    PlatformDateTime f;
    PlatformSecondsToDate(seconds, f);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%c%02d", f.hour, PlatformIntl().timeSep, f.minute);
    return buf;
}
