#include "core/CPDates.h"

#include "platform/International.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

enum : int16_t { kNoField = 0, kDayField = 1, kMonthField = 2, kYearField = 3 };

// The fields in the order of each system date order (0 MDY, 1 DMY, 2 YMD, 3 MYD, 4 DYM, 5 YDM).
constexpr int16_t kFieldOrders[6][3] = {
    {kMonthField, kDayField, kYearField}, {kDayField, kMonthField, kYearField},
    {kYearField, kMonthField, kDayField}, {kMonthField, kYearField, kDayField},
    {kDayField, kYearField, kMonthField}, {kYearField, kDayField, kMonthField},
};

const int16_t* SystemFieldOrder() {
    const int order = PlatformIntl().dateOrder;
    return kFieldOrders[order >= 0 && order <= 5 ? order : 1];
}

// A typed year that waits for its month to be read.
constexpr int16_t kPendingYear = -1;

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

unsigned char* ToPascal(const std::string& s, unsigned char* out) {
    const size_t n = s.size() < 255 ? s.size() : 255;
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, s.data(), n);
    return out;
}

void DeleteFront(unsigned char* text, int count) {
    if (count > text[0]) count = text[0];
    std::memmove(text + 1, text + 1 + count, size_t(text[0] - count));
    text[0] = static_cast<unsigned char>(text[0] - count);
}

PlatformDateTime Fields(uint32_t date) {
    PlatformDateTime f;
    PlatformSecondsToDate(date, f);
    return f;
}

// The year of a month typed without one: the window runs from five months before to
// six months after the reference month.
int16_t WindowYear(int16_t month, const PlatformDateTime& reference) {
    const int k = (month - reference.month + 17) % 12;
    const int p = reference.month + k - 5;
    if (p > 12) return int16_t(reference.year + 1);
    if (p <= 0) return int16_t(reference.year - 1);
    return reference.year;
}

// Lowers a day that ran past the end of its month until the date stays in wantedMonth.
uint32_t ClampedSeconds(PlatformDateTime& f, int wantedMonth) {
    uint32_t seconds = PlatformDateToSeconds(f);
    while (f.day > 27 && Fields(seconds).month != wantedMonth) {
        --f.day;
        seconds = PlatformDateToSeconds(f);
    }
    return seconds;
}

std::string CutName(const std::string& name) {
    return name.size() > 15 ? name.substr(0, 15) : name;
}

} // namespace

bool MacStringToDate(const unsigned char* text, uint32_t& date, bool previousMonth) {
    if (text[0] == 0) {
        date = 0;
        return true;
    }
    unsigned char buf[256];
    std::memcpy(buf, text, size_t(text[0]) + 1);
    while (buf[0] > 0 && buf[buf[0]] == ' ')
        --buf[0];
    int leading = 0;
    while (leading < buf[0] && buf[1 + leading] == ' ')
        ++leading;
    DeleteFront(buf, leading);

    PlatformDateTime reference = Fields(PlatformNow());
    if (previousMonth && --reference.month < 1) {
        reference.month = 12;
        --reference.year;
    }

    PlatformDateTime fields{};
    int16_t state = kNoField;
    int16_t maxDigits[3] = {2, 2, 4};
    // A year typed first with its century ('2005/12/31') is read whole; six digits
    // written together ('051231') still split two by two.
    if (SystemFieldOrder()[0] == kYearField) {
        int run = 0;
        while (run < buf[0] && IsDigit(buf[1 + run]))
            ++run;
        if (run == 4) maxDigits[0] = 4;
    }
    for (int16_t digits : maxDigits)
        if (!StringToDateSetValue(fields, state, StringToDateNumber(buf, digits), reference)) return false;
    fields.hour = fields.minute = fields.second = 0;
    if (!IsAValidDate(fields)) return false;
    date = PlatformDateToSeconds(fields);
    return true;
}

unsigned char* MacDateToString(uint32_t date, unsigned char* out) {
    if (date == 0) {
        out[0] = 0;
        return out;
    }
    // Pads a system text without leading zeros to two-digit days and months, and drops
    // the century of a day-first or month-first text ('1/2/2005' gives '01/02/05').
    std::string s = PlatformShortDateString(date);
    auto at = [&s](size_t pos) { return pos <= s.size() ? s[pos - 1] : '\0'; }; // from 1
    if (s.size() > 1 && at(2) == '/') s.insert(0, 1, '0');
    if (s.size() > 4 && at(3) == '/' && at(5) == '/') s.insert(3, 1, '0');
    if (s.size() > 6 && at(5) == '/' && at(7) == '/') s.insert(5, 1, '0');
    if (s.size() == 7 && at(6) == '/') s.insert(6, 1, '0');
    if (s.size() == 9 && at(8) == '/') s.insert(8, 1, '0');
    if (s.size() == 10 && at(3) == '/' && at(6) == '/') s.erase(6, 2);
    return ToPascal(s, out);
}

int16_t StringToDateNumber(unsigned char* text, int16_t maxDigits) {
    int count = 0;
    int32_t number = 0;
    while (count < maxDigits && count < text[0] && IsDigit(text[1 + count])) {
        if (number < INT16_MAX) number = number * 10 + (text[1 + count] - '0');
        ++count;
    }
    if (count == 0) {
        DeleteFront(text, 1);
        return -1;
    }
    DeleteFront(text, count);
    if (text[0] > 0 && !IsDigit(text[1])) DeleteFront(text, 1); // the separator
    return int16_t(number < INT16_MAX ? number : INT16_MAX);
}

bool StringToDateSetValue(PlatformDateTime& fields, int16_t& state, int16_t number,
                          const PlatformDateTime& reference) {
    const int16_t* order = SystemFieldOrder();
    int16_t field = order[0];
    if (state != kNoField) {
        field = state; // a field with no follower is stored again
        for (int i = 0; i < 2; ++i)
            if (order[i] == state) field = order[i + 1];
    }

    switch (field) {
    case kDayField:
        if (number < 0)
            fields.day = reference.day;
        else if (number >= 1 && number <= 31)
            fields.day = number;
        else
            return false;
        break;
    case kMonthField:
        if (number < 0)
            fields.month = reference.month;
        else if (number >= 1 && number <= 12)
            fields.month = number;
        else
            return false;
        if (fields.year == kPendingYear) fields.year = WindowYear(fields.month, reference);
        break;
    default: {
        if (number >= 0 && number <= 49)
            fields.year = int16_t(2000 + number);
        else if (number >= 50 && number <= 99)
            fields.year = int16_t(1900 + number);
        else if (number >= 100)
            fields.year = number;
        else {
            int yearAt = 0, monthAt = 0;
            for (int i = 0; i < 3; ++i) {
                if (order[i] == kYearField) yearAt = i;
                if (order[i] == kMonthField) monthAt = i;
            }
            const bool yearBeforeMonth = yearAt < monthAt;
            fields.year = yearBeforeMonth ? kPendingYear : WindowYear(fields.month, reference);
        }
        break;
    }
    }
    state = field;
    return true;
}

bool IsAValidDate(const PlatformDateTime& fields) {
    if (fields.day < 1 || fields.day > 31 || fields.month < 1 || fields.month > 12 || fields.year < 1905)
        return false;
    // The round trip catches days past the month's end, and dates past 6 February 2040,
    // whose seconds wrap to the start of the date type.
    PlatformDateTime day{fields.year, fields.month, fields.day, 0, 0, 0, 0};
    const PlatformDateTime back = Fields(PlatformDateToSeconds(day));
    return back.year == fields.year && back.month == fields.month && back.day == fields.day;
}

bool CPIsValidDateStr(const unsigned char* text) {
    for (int i = 1; i < text[0]; ++i)
        if (!IsDigit(text[i]) && text[i] != ' ' && text[i] != '/') return false;
    return true;
}

unsigned char* CPDateToShortString(uint32_t date, unsigned char* out) {
    return ToPascal(PlatformShortDateString(date), out);
}

unsigned char* CPDateToLongString(uint32_t date, unsigned char* out) {
    return ToPascal(PlatformLongDateString(date), out);
}

unsigned char* CPDateToAbbrevString(uint32_t date, unsigned char* out) {
    return ToPascal(PlatformAbbrevDateString(date), out);
}

unsigned char* CPTimeToString(uint32_t date, unsigned char* out) {
    return ToPascal(PlatformTimeString(date), out);
}

uint32_t CPGetDate() {
    return PlatformNow();
}

uint32_t CPGetDate(uint16_t day, uint16_t month, uint16_t year) {
    int32_t y = year;
    if (y <= 49)
        y += 2000;
    else if (y <= 99)
        y += 1900;
    int32_t m = month;
    if (m >= 13) {
        y += (m - 1) / 12;
        m = (m - 1) % 12 + 1;
    } else if (m == 0) {
        m = 12;
        --y;
    }
    const PlatformDateTime f{int16_t(y), int16_t(m), int16_t(day), 0, 0, 0, 0};
    return PlatformDateToSeconds(f);
}

int16_t CPGetYear(uint32_t date) {
    return Fields(date).year;
}

int16_t CPGetMonth(uint32_t date) {
    return Fields(date).month;
}

int16_t CPGetDayOfMonth(uint32_t date) {
    return Fields(date).day;
}

int16_t CPGetDayOfWeek(uint32_t date) {
    // The platform counts from Sunday; ours from Monday.
    return int16_t((Fields(date).dayOfWeek + 5) % 7 + 1);
}

int16_t CPGetCurrentYear() {
    return CPGetYear(CPGetDate());
}

int16_t CPGetCurrentMonth() {
    return CPGetMonth(CPGetDate());
}

int16_t CPGetCurrentDayOfMonth() {
    return CPGetDayOfMonth(CPGetDate());
}

int16_t CPGetCurrentDayOfWeek() {
    return CPGetDayOfWeek(CPGetDate());
}

uint32_t CPSetYear(uint32_t date, int16_t year) {
    PlatformDateTime f = Fields(date);
    f.year = year;
    return PlatformDateToSeconds(f);
}

uint32_t CPSetMonth(uint32_t date, int16_t month) {
    PlatformDateTime f = Fields(date);
    f.month = month;
    // The month a carried month lands on (13 is January).
    const int wanted = ((month - 1) % 12 + 12) % 12 + 1;
    return ClampedSeconds(f, wanted);
}

uint32_t CPSetDayOfMonth(uint32_t date, int16_t day) {
    PlatformDateTime f = Fields(date);
    const int wanted = f.month;
    f.day = day;
    return ClampedSeconds(f, wanted);
}

int16_t CPCompareDates(uint32_t a, uint32_t b) {
    const PlatformDateTime fa = Fields(a), fb = Fields(b);
    if (fa.year != fb.year) return int16_t(fa.year - fb.year);
    if (fa.month != fb.month) return int16_t(fa.month - fb.month);
    return int16_t(fa.day - fb.day);
}

bool CPAreSameDates(uint32_t a, uint32_t b) {
    return CPCompareDates(a, b) == 0;
}

unsigned char* CPGetDayName(int16_t day, unsigned char* out) {
    if (day < 1 || day > 7) return ToPascal(std::string(), out);
    return ToPascal(CutName(PlatformIntl().dayNames[day % 7]), out); // Sunday is first
}

unsigned char* CPGetMonthName(int16_t month, unsigned char* out) {
    if (month < 1 || month > 12) return ToPascal(std::string(), out);
    ToPascal(CutName(PlatformIntl().monthNames[size_t(month - 1)]), out);
    if (out[0] > 0 && out[1] >= 'a' && out[1] <= 'z') out[1] = static_cast<unsigned char>(out[1] - 'a' + 'A');
    return out;
}

unsigned char* CPGetShortYear(int16_t year, unsigned char* out) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02d", (year % 100 + 100) % 100);
    return ToPascal(buf, out);
}

bool CPCharInSet(unsigned char c, const unsigned char* chars, int16_t count) {
    for (int16_t i = 0; i < count; ++i)
        if (chars[i] == c) return true;
    return false;
}
