#include "platform/International.h"

#include "platform/Clock.h"

#include <charconv>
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

namespace {
// printf's "%0*d": at least width characters, zeros after the sign.
std::string DateDigits(int value, int width) {
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    if (int(text.size()) < width) text.insert(value < 0 ? 1 : 0, size_t(width) - text.size(), '0');
    return text;
}
}  // namespace

std::string PlatformShortDateString(uint32_t seconds) {
    const auto& s = PlatformIntl();
    PlatformDateTime f;
    PlatformSecondsToDate(seconds, f);
    const int two = s.shortDateLeadingZeros ? 2 : 1;
    const std::string d = DateDigits(f.day, two), m = DateDigits(f.month, two),
                      y = s.shortDateCentury ? DateDigits(f.year, 1) : DateDigits(f.year % 100, 2);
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
