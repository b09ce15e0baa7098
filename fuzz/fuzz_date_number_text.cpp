// Typed and imported texts read as numbers and dates under any system settings: the
// readers never touch memory outside the text, and a number read is written and
// rounded without trouble.
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "platform/Clock.h"
#include "platform/International.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // The first bytes choose the settings and the clock.
    PlatformIntlSettings s = PlatformIntlSettings::French();
    s.decimalChar = (data[0] & 1) ? '.' : ',';
    s.thousandSep = (data[0] & 2) ? 0 : char(0xCA);
    s.dateOrder = data[1] % 6;
    s.shortDateLeadingZeros = data[1] & 8;
    s.shortDateCentury = data[1] & 16;
    PlatformSetIntl(s);
    PlatformSetTestClock(uint32_t(data[2]) * 16777259u);
    const bool previousMonth = data[0] & 4;
    data += 3;
    size -= 3;

    unsigned char text[256];
    text[0] = static_cast<unsigned char>(size < 255 ? size : 255);
    std::memcpy(text + 1, data, text[0]);

    double value = 0;
    if (MacStrToNum(text, value)) {
        unsigned char out[256];
        MacNumToStr(value, out, -1, true);
        MacNumToStr(value, out, 2, true);
        // No minus sign before a zero ("-0,00"): some digit but 0, or a letter ("-inf").
        if (out[0] > 0 && out[1] == '-') {
            bool zero = true;
            for (int i = 2; i <= out[0]; ++i)
                zero = zero && !((out[i] >= '1' && out[i] <= '9') || std::isalpha(out[i]));
            if (zero) std::abort();
        }
        CPArrondi(value, 2);
        CentsToFrancs(CompToNum(NumToComp(FrancsToCents(value))));
    }

    uint32_t date = 0;
    if (MacStringToDate(text, date, previousMonth)) {
        unsigned char out[256];
        MacDateToString(date, out);
        PlatformDateTime f;
        PlatformSecondsToDate(date, f);
        if (date != 0 && !IsAValidDate(f)) std::abort(); // only valid dates come out
    }
    return 0;
}
