#include "core/CPString.h"

#include "core/CPDates.h"
#include "core/CPElision.h"
#include "core/CPHandle.h"
#include "platform/MacRoman.h"
#include "platform/ResourceFork.h"
#include "platform/TextUtils.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int kMaxLen = 255;

short ClampCapacity(short max) {
    return static_cast<short>(std::clamp<int>(max, 0, kMaxLen));
}

// Writes n bytes of data (cut to max) as the length-prefixed text of dst.
void SetText(unsigned char* dst, const void* data, size_t n, int max) {
    n = std::min<size_t>(n, size_t(max));
    if (n) std::memmove(dst + 1, data, n);
    dst[0] = static_cast<unsigned char>(n);
}

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// The groups of a date text: a group ends at a non-digit, and groups 1 and 2 also at
// their third digit; the character that ends a group is dropped. Group 3 keeps every
// digit (as text, so a long run cannot overflow); later groups are ignored.
struct DateGroups {
    int a = 0;
    int b = 0;
    std::string c;
};

DateGroups ReadDateGroups(const unsigned char* s) {
    DateGroups g;
    int group = 1;
    int lastSep = 0;
    for (int i = 1; i <= s[0] && group <= 3; ++i) {
        unsigned char ch = s[i];
        bool inGroup = IsDigit(ch) && (group >= 3 || i <= lastSep + 2);
        if (!inGroup) {
            ++group;
            lastSep = i;
            continue;
        }
        if (group == 1)
            g.a = g.a * 10 + (ch - '0');
        else if (group == 2)
            g.b = g.b * 10 + (ch - '0');
        else
            g.c += char(ch);
    }
    return g;
}

void AppendNumber(std::string& out, int v) {
    out += std::to_string(v);
}

// Does sub match s at position pos (from 1), with the platform's equality?
bool MatchAt(const unsigned char* s, int pos, const unsigned char* sub, bool exact) {
    return PlatformEqualText(s + pos, sub[0], sub + 1, sub[0], exact, exact);
}

} // namespace

// ---------------------------------------------------------------------------
// CPString

CPString::CPString() : mMaxLength(kMaxLen) {
    mText[0] = 0;
}

CPString::CPString(unsigned char c) : mMaxLength(kMaxLen) {
    mText[0] = 1;
    mText[1] = c;
}

CPString::CPString(uint32_t v) : mMaxLength(4) {
    mText[0] = 4;
    for (int i = 0; i < 4; ++i)
        mText[1 + i] = static_cast<unsigned char>(v >> (8 * i));
}

CPString::CPString(const unsigned char* s) : mMaxLength(kMaxLen) {
    if (s)
        SetText(mText, s + 1, s[0], mMaxLength);
    else
        mText[0] = 0;
}

CPString::CPString(const unsigned char* s, short max) : mMaxLength(ClampCapacity(max)) {
    if (s)
        SetText(mText, s + 1, s[0], mMaxLength);
    else
        mText[0] = 0;
}

CPString::CPString(unsigned char* s, short start, short count) : mMaxLength(ClampCapacity(count)) {
    CPStrCopy(s, start, mText, mMaxLength);
}

CPString::CPString(const CPString& a, const CPString& b) : mMaxLength(kMaxLen) {
    CPStrCopy(a.mText, mText);
    CPStrConcat(mText, b.mText);
}

CPString::CPString(const CPString& a, const CPString& b, short max) : mMaxLength(ClampCapacity(max)) {
    SetText(mText, a.mText + 1, a.mText[0], mMaxLength);
    CPStrConcat(mText, b.mText, mMaxLength);
}

CPString::CPString(short listId, short index) : mMaxLength(kMaxLen) {
    std::string item;
    if (PlatformGetIndString(listId, index, item))
        SetText(mText, item.data(), item.size(), mMaxLength);
    else
        mText[0] = 0;
}

CPString::CPString(const char* c) : mMaxLength(kMaxLen) {
    if (c)
        SetText(mText, c, strnlen(c, kMaxLen), mMaxLength);
    else
        mText[0] = 0;
}

CPString::CPString(const char* c, short max) : mMaxLength(ClampCapacity(max)) {
    if (c)
        SetText(mText, c, strnlen(c, size_t(mMaxLength)), mMaxLength);
    else
        mText[0] = 0;
}

void CPString::SetLength(short length) {
    mText[0] = static_cast<unsigned char>(std::clamp<int>(length, 0, kMaxLen));
}

void CPString::SetMaxLength(short max) {
    mMaxLength = ClampCapacity(max);
    if (mText[0] > mMaxLength) mText[0] = static_cast<unsigned char>(mMaxLength);
}

void CPString::GetString(unsigned char* out) const {
    std::memmove(out, mText, size_t(mText[0]) + 1);
}

void CPString::SetString(const unsigned char* s) {
    if (s)
        SetText(mText, s + 1, s[0], mMaxLength);
    else
        mText[0] = 0;
}

CPString& CPString::operator=(const CPString& other) {
    SetString(other.mText);
    return *this;
}

CPString& CPString::operator=(const unsigned char* s) {
    SetString(s);
    return *this;
}

CPString::operator int32_t() const {
    return PlatformStringToNum(mText);
}

CPString::operator uint32_t() const {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        unsigned char c = i < mText[0] ? mText[1 + i] : ' ';
        v |= uint32_t(c) << (8 * i);
    }
    return v;
}

CPDataTypeString::CPDataTypeString(uint32_t code) {
    mMaxLength = 4;
    mText[0] = 4;
    for (int i = 0; i < 4; ++i)
        mText[1 + i] = static_cast<unsigned char>(code >> (8 * (3 - i)));
}

// ---------------------------------------------------------------------------
// Raw length-prefixed buffers

unsigned char* CPStrConcat(unsigned char* dst, const unsigned char* src) {
    return CPStrConcat(dst, src, kMaxLen);
}

unsigned char* CPStrConcat(unsigned char* dst, const unsigned char* src, short max) {
    int room = std::min<int>(max, kMaxLen) - dst[0];
    if (room <= 0) return dst;
    int n = std::min<int>(src[0], room);
    std::memmove(dst + 1 + dst[0], src + 1, size_t(n));
    dst[0] = static_cast<unsigned char>(dst[0] + n);
    return dst;
}

unsigned char* CPStrInsert(unsigned char* dst, short pos, const unsigned char* src) {
    int len = dst[0];
    int n = std::min<int>(src[0], kMaxLen - len);
    if (n <= 0) return dst;
    int p = std::clamp<int>(pos, 1, len + 1);
    unsigned char copy[256];
    std::memcpy(copy, src + 1, size_t(n)); // src may be dst itself
    std::memmove(dst + p + n, dst + p, size_t(len - p + 1));
    std::memcpy(dst + p, copy, size_t(n));
    dst[0] = static_cast<unsigned char>(len + n);
    return dst;
}

unsigned char* CPStrInsert(unsigned char* dst, short pos, unsigned char c) {
    // A full string takes nothing more, as with a text that does not fit.
    const unsigned char one[2] = {1, c};
    return CPStrInsert(dst, pos, one);
}

unsigned char* CPStrInsertVar(unsigned char* dst, short n, const unsigned char* value) {
    const unsigned char digit = static_cast<unsigned char>('0' + n);
    for (int p = 1; p < dst[0]; ++p) {
        if (dst[p] == '^' && dst[p + 1] == digit) {
            unsigned char copy[256];
            std::memcpy(copy, value, size_t(value[0]) + 1); // value may point into dst
            CPStrDelete(dst, short(p), 2);
            return CPStrInsert(dst, short(p), copy);
        }
    }
    return dst;
}

unsigned char* CPStrInsertName(unsigned char* dst, short n, const unsigned char* name) {
    constexpr unsigned char kApostrophe = 0xD5; // ’ in Mac Roman
    const unsigned char digit = static_cast<unsigned char>('0' + n);
    const unsigned char first = name[0] ? PlatformFoldChar(name[1], false, false) : 0;
    const bool vowel = first && std::strchr("AEIOUY", first) != nullptr;
    for (int p = 1; p < dst[0]; ++p) {
        if (dst[p] != '^' || dst[p + 1] != digit) continue;
        // "de " standing as a word of its own (at the start or after a space).
        if (vowel && p >= 4 && (dst[p - 3] == 'd' || dst[p - 3] == 'D') && dst[p - 2] == 'e' && dst[p - 1] == ' ' &&
            (p == 4 || dst[p - 4] == ' ')) {
            dst[p - 2] = kApostrophe;
            CPStrDelete(dst, short(p - 1), 1);
        }
        break;
    }
    return CPStrInsertVar(dst, n, name);
}

unsigned char* CPStrDelete(unsigned char* s, short pos, short count) {
    int len = s[0];
    if (pos < 1 || pos > len || count <= 0) return s;
    int n = std::min<int>(count, len - pos + 1);
    std::memmove(s + pos, s + pos + n, size_t(len - pos - n + 1));
    s[0] = static_cast<unsigned char>(len - n);
    return s;
}

unsigned char* CPStrDelete(unsigned char* s, short pos) {
    return CPStrDelete(s, pos, 1);
}

unsigned char* CPStrDeleteAll(unsigned char* s, unsigned char c) {
    int out = 1;
    for (int i = 1; i <= s[0]; ++i)
        if (s[i] != c) s[out++] = s[i];
    s[0] = static_cast<unsigned char>(out - 1);
    return s;
}

unsigned char* CPStrRemoveSpaces(unsigned char* s) {
    int len = s[0];
    while (len > 0 && s[len] == ' ')
        --len;
    int first = 1;
    while (first <= len && s[first] == ' ')
        ++first;
    SetText(s, s + first, size_t(len - first + 1), kMaxLen);
    return s;
}

unsigned char* CPStrRemoveLeadingDecimals(unsigned char* s) {
    // Only the decimals after the last separator are dropped: a text without one
    // (an integer such as 120) is left alone rather than losing its own zeros.
    int sep = 0;
    for (int i = s[0]; i >= 1; --i)
        if (s[i] == ',' || s[i] == '.') {
            sep = i;
            break;
        }
    if (!sep) return s;
    int len = s[0];
    while (len > sep && s[len] == '0')
        --len;
    if (len == sep) {
        --len;
        // A whole zero (0,000) shows as nothing.
        if (len == 1 && s[1] == '0') len = 0;
    }
    s[0] = static_cast<unsigned char>(len);
    return s;
}

unsigned char* CPStrCut(unsigned char* s, short width) {
    if (width < 1) return s;
    int lastBreak = 0;
    int p = width;
    while (p >= 1 && p <= s[0]) {
        // Only the stretch since the last break is searched, so wrapping always moves on.
        while (p > lastBreak && s[p] != ' ')
            --p;
        if (p <= lastBreak) break;
        s[p] = '\r';
        lastBreak = p;
        p += width;
    }
    return s;
}

unsigned char* CPStrCopy(const unsigned char* src, unsigned char* dst) {
    std::memmove(dst, src, size_t(src[0]) + 1);
    return dst;
}

unsigned char* CPStrCopy(const unsigned char* src, unsigned char* dst, short n) {
    SetText(dst, src + 1, src[0], std::max<int>(n, 0));
    return dst;
}

unsigned char* CPStrCopy(const unsigned char* src, short start, unsigned char* dst) {
    return CPStrCopy(src, start, dst, kMaxLen);
}

unsigned char* CPStrCopy(const unsigned char* src, short start, unsigned char* dst, short count) {
    int len = src[0];
    int from = std::max<int>(start, 1);
    if (from > len || count <= 0) {
        dst[0] = 0;
        return dst;
    }
    SetText(dst, src + from, size_t(len - from + 1), count);
    return dst;
}

short CPStrPos(const unsigned char* s, unsigned char c, bool fromEnd) {
    if (fromEnd) {
        for (int i = s[0]; i >= 1; --i)
            if (s[i] == c) return short(i);
    } else {
        for (int i = 1; i <= s[0]; ++i)
            if (s[i] == c) return short(i);
    }
    return 0;
}

short CPStrPos(const unsigned char* s, const unsigned char* sub, bool exact) {
    if (sub[0] == 0) return 1;
    for (int p = 1; p + sub[0] - 1 <= s[0]; ++p)
        if (MatchAt(s, p, sub, exact)) return short(p);
    return 0;
}

short CPStrFindSubString(const unsigned char* s, const unsigned char* sub, bool exact) {
    if (sub[0] == 0 || sub[0] > s[0]) return 0;
    return CPStrPos(s, sub, exact);
}

bool CPStrBeginsWith(const unsigned char* s, const unsigned char* prefix, bool exact) {
    return prefix[0] <= s[0] && MatchAt(s, 1, prefix, exact);
}

bool CPStrEndsWith(const unsigned char* s, const unsigned char* suffix, bool exact) {
    return suffix[0] <= s[0] && MatchAt(s, s[0] - suffix[0] + 1, suffix, exact);
}

unsigned char* CPStrCtoP(char* s) {
    // Longer C strings keep their first 255 characters.
    size_t n = strnlen(s, kMaxLen);
    auto* p = reinterpret_cast<unsigned char*>(s);
    std::memmove(p + 1, p, n);
    p[0] = static_cast<unsigned char>(n);
    return p;
}

int32_t CPHexStringToLong(const unsigned char* s) {
    uint32_t v = 0;
    for (int i = 1; i <= s[0]; ++i) {
        unsigned char c = s[i];
        if (IsDigit(c))
            v = (v << 4) | uint32_t(c - '0');
        else if (c >= 'A' && c <= 'F')
            v = (v << 4) | uint32_t(c - 'A' + 10);
    }
    return static_cast<int32_t>(v);
}

unsigned char* CPLongToHexString(int32_t v, unsigned char* out, short minDigits) {
    static const char kDigits[] = "0123456789ABCDEF";
    char digits[8];
    int n = 0;
    uint32_t u = static_cast<uint32_t>(v);
    do {
        digits[n++] = kDigits[u & 0xF];
        u >>= 4;
    } while (u);
    int pad = std::clamp<int>(minDigits, 0, kMaxLen) - n;
    int len = 0;
    for (; len < pad; ++len)
        out[1 + len] = '0';
    while (n)
        out[1 + len++] = static_cast<unsigned char>(digits[--n]);
    out[0] = static_cast<unsigned char>(len);
    return out;
}

void CPTextReplaceString(Handle text, const unsigned char* find, const unsigned char* repl) {
    const size_t findLen = find[0];
    const size_t replLen = repl[0];
    size_t size = CPGetHandleSize(text);
    if (!text || findLen == 0 || findLen > size) return;

    size_t offset = 0;
    for (;;) {
        bool found = false;
        {
            CPStackHandleLock lock(text);
            const char* bytes = lock;
            // Found by its first character, then compared: a large text is mostly not it.
            while (size - offset >= findLen) {
                const void* first = std::memchr(bytes + offset, find[1], size - offset - findLen + 1);
                if (!first) {
                    offset = size;
                    break;
                }
                offset = size_t(static_cast<const char*>(first) - bytes);
                if (std::memcmp(bytes + offset, find + 1, findLen) == 0) {
                    found = true;
                    break;
                }
                ++offset;
            }
        }
        if (!found) return;

        const size_t tail = size - offset - findLen;
        if (replLen > findLen) CPSetHandleSize(text, size + replLen - findLen);
        {
            CPStackHandleLock lock(text);
            char* bytes = lock;
            std::memmove(bytes + offset + replLen, bytes + offset + findLen, tail);
            std::memcpy(bytes + offset, repl + 1, replLen);
        }
        if (replLen < findLen) CPSetHandleSize(text, size - (findLen - replLen));
        size = size + replLen - findLen;
        offset += replLen; // the inserted text is never scanned again
    }
}

bool CPDateMayBeFrenchFormat(const unsigned char* s) {
    DateGroups g = ReadDateGroups(s);
    return g.a >= 1 && g.a <= 31 && g.b >= 1 && g.b <= 12;
}

bool CPDateMayBeAmericanFormat(const unsigned char* s) {
    DateGroups g = ReadDateGroups(s);
    return g.a >= 1 && g.a <= 12 && g.b >= 1 && g.b <= 31;
}

unsigned char* CPDateSwithFrenchAmericanFormat(unsigned char* s) {
    DateGroups g = ReadDateGroups(s);
    size_t zeros = g.c.find_first_not_of('0');
    std::string year = zeros == std::string::npos ? "0" : g.c.substr(zeros);
    std::string out;
    AppendNumber(out, g.b);
    out += '/';
    AppendNumber(out, g.a);
    out += '/';
    out += year;
    SetText(s, out.data(), out.size(), kMaxLen);
    return s;
}

bool CPStrToDate(const unsigned char* s, uint32_t& date, bool previousMonth) {
    return MacStringToDate(s, date, previousMonth);
}

unsigned char* CPDateToStr(uint32_t date, unsigned char* out) {
    return MacDateToString(date, out);
}

std::string CPTrimmed(std::string_view text, std::string_view blanks) {
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

bool CPEqualString(const unsigned char* a, const unsigned char* b, bool exact) {
    return PlatformEqualString(a, b, exact, exact);
}

// ---------------------------------------------------------------------------
// CPText

CPText::CPText() = default;

CPText::CPText(const unsigned char* s) {
    text = CPNewHandle(s + 1, s[0]);
    try {
        style = CPNewHandle();
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        CPDisposeHandle(text);
        throw;
    }
}

CPText::~CPText() {
    CPText::Clear();
}

void CPText::Clear() {
    if (text) CPDisposeHandle(text);
    if (style) CPDisposeHandle(style);
}

void CPText::GetAsString(unsigned char* out) const {
    if (!text) {
        out[0] = 0;
        return;
    }
    CPStackHandleLock lock(text);
    SetText(out, static_cast<const char*>(lock), CPGetHandleSize(text), kMaxLen);
}

void CPGetFieldText(const void* field, size_t size, unsigned char* out) {
    const auto* p = static_cast<const unsigned char*>(field);
    const size_t n = std::min<size_t>(p[0], size - 1);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, p + 1, n);
}

void CPSetFieldText(void* field, size_t size, const unsigned char* text) {
    auto* p = static_cast<unsigned char*>(field);
    const size_t n = std::min<size_t>(text[0], size - 1);
    p[0] = uint8_t(n);
    std::memcpy(p + 1, text + 1, n);
}

std::string CPMacRomanFromUTF8(std::string_view utf8) {
    std::string mac;
    PlatformUTF8ToMacRoman(utf8, mac);
    return mac;
}

CPString CPStringFromUTF8(std::string_view utf8) {
    const std::string mac = CPMacRomanFromUTF8(utf8);
    Str255 text;
    const size_t n = std::min<size_t>(mac.size(), 255);
    text[0] = uint8_t(n);
    std::memcpy(text + 1, mac.data(), n);
    return CPString(text);
}

std::string CPPascalToUTF8(const unsigned char* pascal) {
    if (!pascal) return {};
    return PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(pascal + 1), pascal[0]));
}
