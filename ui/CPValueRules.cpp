#include "ui/CPValueRules.h"

#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "platform/ResourceFork.h"
#include "platform/event/PlatformEvent.h"
#include "platform/toolbox/PlatformDialogs.h"

namespace {

constexpr short kValidationStrings = 259;

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsSideArrowOrErase(unsigned char c) {
    return c == kPlatformBackspaceChar || c == kPlatformDeleteChar || c == kPlatformLeftArrowChar ||
           c == kPlatformRightArrowChar;
}

}  // namespace

bool CPLongKeyAllowed(unsigned char c) { return IsDigit(c) || IsSideArrowOrErase(c) || c == '-'; }

bool CPNumKeyAllowed(unsigned char c) { return CPLongKeyAllowed(c) || c == '.' || c == ','; }

bool CPDateKeyAllowed(unsigned char c) { return IsDigit(c) || IsSideArrowOrErase(c) || c == CPGetDateSepChar(); }

bool CPDateKeyCommand(uint32_t date, unsigned char key, short modifiers, uint32_t* moved) {
    const bool option = modifiers & kPlatformOptionKey;
    const uint16_t day = uint16_t(CPGetDayOfMonth(date)), month = uint16_t(CPGetMonth(date)),
                   year = uint16_t(CPGetYear(date));
    uint32_t to = 0;
    switch (key) {
    case kPlatformHomeChar: to = option ? CPGetDate(1, 1, year) : CPGetDate(1, month, year); break;
    case kPlatformEndChar: to = option ? CPGetDate(31, 12, year) : CPGetDate(1, uint16_t(month + 1), year) - 86400; break;
    case kPlatformPageUpChar:
        to = option ? CPGetDate(day, month, uint16_t(year + 1)) : CPGetDate(day, uint16_t(month + 1), year);
        break;
    case kPlatformPageDownChar:
        to = option ? CPGetDate(day, month, uint16_t(year - 1)) : CPGetDate(day, uint16_t(month - 1), year);
        break;
    case kPlatformUpArrowChar:
    case '+': to = date + (option ? 604800u : 86400u); break;
    case kPlatformDownArrowChar:
    case '-': to = date - (option ? 604800u : 86400u); break;
    case ' ':
    case 'J':
    case 'j': to = CPGetDate(); break;
    case 'A':
    case 'a': to = CPGetDate(day, month, uint16_t(CPGetCurrentYear())); break;
    case 'M':
    case 'm': to = CPGetDate(day, uint16_t(CPGetCurrentMonth()), uint16_t(CPGetCurrentYear())); break;
    default: return false;
    }
    if (moved) *moved = to;
    return true;
}

std::string CPValidationText(short index) {
    std::string s;
    PlatformGetIndString(kValidationStrings, index, s);
    return s;
}

std::string CPMinMaxLongMessage(int32_t minimum, int32_t maximum) {
    return CPValidationText(8) + std::to_string(minimum) + CPValidationText(9) + std::to_string(maximum) +
           CPValidationText(10);
}

std::string CPMinMaxNumMessage(const std::string& minimum, const std::string& maximum) {
    return CPValidationText(14) + minimum + CPValidationText(15) + maximum + CPValidationText(16);
}

std::string CPDateBoundMessage(bool earliest, uint32_t bound) {
    unsigned char text[256] = {0};
    CPDateToStr(bound, text);
    return CPValidationText(earliest ? 5 : 6) + std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}
