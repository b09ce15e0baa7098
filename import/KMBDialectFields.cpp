#include "import/KMBDialectFields.h"

#include "core/CPCharset.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPNumbers.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr short kErrorStrings = 258;
enum : short { kBadDateIndex = 9, kBadNumberIndex = 11 };
constexpr unsigned char kCR = 13, kLF = 10, kTab = 9;

bool LineEnd(unsigned char c) {
    return c == kCR || c == kLF;
}

} // namespace

bool KMBDialectFields::Read(unsigned char* text, bool* endOfRecord) {
    unsigned char end = 0;
    bool endOfData = false;
    mStream->ReadText(text, &end, &endOfData, mCsv ? kCPQuotedText : kCPTabDelimitedText,
                      mCsv ? mSeparator : kTab);
    mEndOfData = endOfData || mStream->GetMarker() >= mStream->GetLength();
    // Nothing was there to read.
    if (end == 0 && endOfData && text[0] == 0) {
        *endOfRecord = true;
        return false;
    }
    *endOfRecord = end == 0 || LineEnd(end) || endOfData;
    return true;
}

bool KMBDialectFields::Inner(unsigned char* text) {
    bool eor = false;
    return Read(text, &eor) && !eor;
}

bool KMBDialectFields::Closing(unsigned char* text) {
    bool eor = false;
    return Read(text, &eor) && eor;
}

bool KMBDialectFields::SkipLine() {
    Str255 text;
    bool eor = false;
    for (;;) {
        if (!Read(text, &eor)) return false;
        if (eor) return true;
    }
}

unsigned char* KMBWinToMac(unsigned char* s) {
    return CPWinToMac(s);
}

unsigned char* KMBTrim(unsigned char* s) {
    return CPStrRemoveSpaces(s);
}

void KMBSetText(unsigned char* to, const char* text) {
    const size_t n = std::min<size_t>(std::strlen(text), 255);
    to[0] = static_cast<unsigned char>(n);
    std::memcpy(to + 1, text, n);
}

bool KMBIsExactly(const unsigned char* s, const char* literal) {
    const size_t n = std::strlen(literal);
    return s[0] == n && std::memcmp(s + 1, literal, n) == 0;
}

bool KMBIsLoosely(const unsigned char* s, const char* literal) {
    Str255 l;
    KMBSetText(l, literal);
    return CPEqualString(s, l, false);
}

bool KMBBeginsWith(const unsigned char* s, const char* literal, bool exact) {
    const size_t n = std::strlen(literal);
    if (s[0] < n) return false;
    Str255 head;
    head[0] = static_cast<unsigned char>(n);
    std::memcpy(head + 1, s + 1, n);
    return exact ? KMBIsExactly(head, literal) : KMBIsLoosely(head, literal);
}

bool KMBIsCsvName(const unsigned char* name) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; };
    const int n = name[0];
    return n >= 4 && name[n - 3] == '.' && lower(name[n - 2]) == 'c' && lower(name[n - 1]) == 's' &&
           lower(name[n]) == 'v';
}

uint32_t KMBFourChars(const unsigned char* s) {
    uint32_t code = 0;
    for (int i = 1; i <= 4; ++i) code = code << 8 | (i <= s[0] ? s[i] : ' ');
    return code;
}

unsigned char* KMBReplace(unsigned char* s, unsigned char from, unsigned char to) {
    int out = 0;
    for (int i = 1; i <= s[0]; ++i) {
        if (s[i] != from)
            s[++out] = s[i];
        else if (to)
            s[++out] = to;
    }
    s[0] = static_cast<unsigned char>(out);
    return s;
}

void KMBCopyCut(const unsigned char* from, unsigned char* to, int max) {
    const int n = std::min<int>(from[0], max);
    std::memmove(to + 1, from + 1, size_t(n));
    to[0] = static_cast<unsigned char>(n);
}

void KMBBadDate() {
    throw CPException(kErrorStrings, kBadDateIndex);
}

void KMBBadAmount() {
    throw CPException(kErrorStrings, kBadNumberIndex);
}

double KMBAmount(const unsigned char* text) {
    Str255 s;
    CPStrCopy(text, s);
    KMBTrim(s);
    // Digits, one sign before them, spaces, the thousands separator and decimal marks:
    // the number reading alone would let "12x" or "1-2" through.
    bool digit = false, sign = false;
    for (int i = 1; i <= s[0]; ++i) {
        const unsigned char c = s[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '-' && !digit && !sign)
            sign = true;
        else if (c != ' ' && c != '+' && c != ',' && c != '.' && c != 0xCA && c != CPGetThousandSep())
            KMBBadAmount();
    }
    double v = 0;
    if ((s[0] && !digit) || !MacStrToNum(s, v)) KMBBadAmount();
    return v;
}

uint32_t KMBDate(const unsigned char* text) {
    Str255 s;
    CPStrCopy(text, s);
    KMBTrim(s);
    if (!s[0]) return 0;
    // Digits and separators only: the system's reading would make a date of anything.
    bool digits = s[1] >= '0' && s[1] <= '9';
    for (int i = 1; digits && i <= s[0]; ++i)
        digits = (s[i] >= '0' && s[i] <= '9') || s[i] == '/' || s[i] == '-' || s[i] == '.';
    uint32_t date = 0;
    if (!digits || !CPStrToDate(s, date, false)) KMBBadDate();
    return date;
}

uint32_t KMBDateOf(int day, int month, int year) {
    if (day < 1 || day > 31 || month < 0 || month > 12 || year < 0 || year > 9999) KMBBadDate();
    const uint32_t date = CPGetDate(uint16_t(day), uint16_t(month), uint16_t(year));
    PlatformDateTime f{};
    PlatformSecondsToDate(date, f);
    if (f.day != day) KMBBadDate(); // 31 April and the like
    return date;
}

uint32_t KMBLineEndsBefore(CPStream& stream, int32_t count) {
    const int32_t saved = stream.GetMarker();
    stream.SetMarker(0, kCPFromStart);
    uint32_t lines = 0;
    unsigned char previous = 0;
    unsigned char buffer[4096];
    for (int32_t done = 0; done < count;) {
        int32_t n = std::min<int32_t>(int32_t(sizeof buffer), count - done);
        stream.ReadData(buffer, &n);
        if (n <= 0) break;
        for (int32_t i = 0; i < n; ++i) {
            const unsigned char c = buffer[i];
            if (c == '\r' || (c == '\n' && previous != '\r')) ++lines;
            previous = c;
        }
        done += n;
    }
    stream.SetMarker(saved, kCPFromStart);
    return lines;
}
