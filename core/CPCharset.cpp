#include "core/CPCharset.h"

#include "core/CPHandle.h"
#include "platform/MacRoman.h"
#include "platform/UTF8.h"

#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned char kCR = 13;
constexpr unsigned char kLF = 10;
constexpr unsigned char kMacEllipsis = 201;
constexpr unsigned char kMacBullet = 165;
constexpr unsigned char kMacEuro = 219;
constexpr size_t kMaxLength = 255;

// Windows-1252 bytes 0x80-0x9F (0 where unassigned); 0xA0-0xFF are Latin-1.
constexpr uint16_t kWin80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint16_t WinToUnicode(unsigned char c) {
    if (c >= 0x80 && c < 0xA0) return kWin80[c - 0x80];
    return c;
}

// Where the two sets part from the standard mapping: characters one set lacks are
// paired with each other so that most of them survive a round trip, and a few Mac
// characters become plain ASCII on the Windows side.
struct BytePair {
    unsigned char from, to;
};
constexpr BytePair kMacToWinRows[] = {{165, 42},  {173, 128}, {176, 129}, {178, 141}, {179, 142}, {182, 143},
                                      {183, 144}, {184, 222}, {185, 254}, {186, 157}, {189, 166}, {195, 80},
                                      {197, 179}, {198, 185}, {202, 32},  {210, 34},  {211, 34},  {215, 190},
                                      {218, 189}, {222, 138}, {223, 154}, {240, 173}, {245, 208}, {249, 188},
                                      {250, 221}, {251, 215}, {253, 158}, {254, 240}, {255, 253}};
constexpr BytePair kWinToMacRows[] = {{129, 176}, {138, 222}, {141, 178}, {142, 179}, {143, 182},
                                      {144, 183}, {154, 223}, {157, 186}, {158, 253}, {164, 219},
                                      {166, 189}, {173, 240}, {178, 195}, {179, 197}, {185, 198},
                                      {188, 249}, {189, 218}, {190, 215}, {208, 245}, {215, 251},
                                      {221, 250}, {222, 184}, {240, 254}, {253, 255}, {254, 185}};

// The DOS code page differs from Mac Roman only by these letters.
constexpr BytePair kMacToDOSRows[] = {{128, 142}, {129, 143}, {130, 128}, {131, 144}, {132, 165}, {133, 153},
                                      {134, 129}, {135, 160}, {136, 133}, {137, 131}, {138, 132}, {140, 134},
                                      {141, 135}, {142, 130}, {143, 138}, {144, 136}, {145, 235}, {146, 161},
                                      {150, 164}, {151, 162}, {153, 147}, {154, 148}, {157, 151}, {158, 150}};

// The Mac characters above 127 that the UTF-16 form translates: the accented letters
// and signs of French text.
constexpr unsigned char kSetW[] = {
    128, 130, 131, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 151,
    152, 153, 154, 155, 156, 157, 158, 159, 161, 163, 164, 165, 168, 169, 172, 177, 180, 190, 192, 199, 200,
    203, 204, 205, 219, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 241, 242, 243, 244};

struct Entity {
    unsigned char mac;
    const char* name;
};
constexpr Entity kEntities[] = {
    {32, "&nbsp;"},    {34, "&quot;"},    {36, "&dollar;"},  {37, "&percnt;"},  {38, "&amp;"},
    {39, "&apos;"},    {44, "&comma;"},   {60, "&lt;"},      {62, "&gt;"},      {124, "&brvbar;"},
    {128, "&Auml;"},   {129, "&Aring;"},  {130, "&Ccedil;"}, {131, "&Eacute;"}, {132, "&Ntilde;"},
    {133, "&Ouml;"},   {134, "&Uuml;"},   {135, "&aacute;"}, {136, "&agrave;"}, {137, "&acirc;"},
    {138, "&auml;"},   {139, "&atilde;"}, {140, "&aring;"},  {141, "&ccedil;"}, {142, "&eacute;"},
    {143, "&egrave;"}, {144, "&ecirc;"},  {145, "&euml;"},   {146, "&iacute;"}, {147, "&igrave;"},
    {148, "&icirc;"},  {149, "&iuml;"},   {150, "&ntilde;"}, {151, "&oacute;"}, {152, "&ograve;"},
    {153, "&ocirc;"},  {154, "&ouml;"},   {155, "&otilde;"}, {156, "&uacute;"}, {157, "&ugrave;"},
    {158, "&ucirc;"},  {159, "&uuml;"},   {161, "&deg;"},    {162, "&cent;"},   {163, "&pound;"},
    {164, "&sect;"},   {166, "&para;"},   {167, "&szlig;"},  {168, "&reg;"},    {169, "&copy;"},
    {170, "&trade;"},  {174, "&AElig;"},  {175, "&Oslash;"}, {177, "&plusmn;"}, {180, "&yen;"},
    {181, "&micro;"},  {190, "&aelig;"},  {191, "&oslash;"}, {192, "&iquest;"}, {194, "&not;"},
    {199, "&laquo;"},  {200, "&raquo;"},  {203, "&Agrave;"}, {204, "&Atilde;"}, {205, "&Otilde;"},
    {208, "&ndash;"},  {209, "&mdash;"},  {216, "&yuml;"},   {225, "&middot;"}, {229, "&Acirc;"},
    {230, "&Ecirc;"},  {231, "&Aacute;"}, {232, "&Euml;"},   {233, "&Egrave;"}, {234, "&Iacute;"},
    {235, "&Icirc;"},  {236, "&Iuml;"},   {237, "&Igrave;"}, {238, "&Oacute;"}, {239, "&Ocirc;"},
    {241, "&Ograve;"}, {242, "&Uacute;"}, {243, "&Ucirc;"},  {244, "&Ugrave;"}, {247, "&tilde;"}};

struct Tables {
    unsigned char macToWin[256];
    unsigned char winToMac[256];
    unsigned char macToDOS[256];
    unsigned char dosToMac[256];
    // UTF-8 of each Mac byte: up to three bytes in memory order, the count in the top byte.
    uint32_t macToUTF8[256];
    uint16_t macToUnicode[256];
    unsigned char unicodeToMac[256]; // units 0x0000-0x00FF
    // The Mac character of each UTF-8 sequence the writer makes, 0 for none: two-byte
    // sequences by code point (U+0080-U+07FF); three-byte ones by the low 12 bits of
    // the code point, in the pages of 4,096 that hold Mac characters (threePage by the
    // lead byte's low half, -1 for a page without any).
    unsigned char utf8Two[0x800];
    static constexpr int kThreePages = 4;
    int8_t threePage[16];
    unsigned char utf8Three[kThreePages][0x1000];
    const char* entity[256];

    Tables() {
        for (int c = 0; c < 256; ++c) {
            macToWin[c] = winToMac[c] = macToDOS[c] = dosToMac[c] = unicodeToMac[c] = uint8_t(c);
            macToUnicode[c] = uint16_t(c);
            entity[c] = nullptr;
        }
        for (int mac = 0x80; mac < 0x100; ++mac) {
            uint16_t u = PlatformMacRomanToUnicode(uint8_t(mac));
            for (int win = 0x80; win < 0x100; ++win)
                if (WinToUnicode(uint8_t(win)) == u)
                    macToWin[mac] = uint8_t(win), winToMac[win] = uint8_t(mac);
        }
        for (const BytePair& p : kMacToWinRows)
            macToWin[p.from] = p.to;
        for (const BytePair& p : kWinToMacRows)
            winToMac[p.from] = p.to;
        for (const BytePair& p : kMacToDOSRows)
            macToDOS[p.from] = p.to, dosToMac[p.to] = p.from;

        for (int c = 0; c < 256; ++c) {
            uint32_t u = c < 0x80 ? uint32_t(c) : PlatformMacRomanToUnicode(uint8_t(c));
            unsigned char b[3] = {0, 0, 0};
            uint32_t n;
            if (u == 0) {
                n = 0; // the string form writes no zero byte
            } else if (u < 0x80) {
                b[0] = uint8_t(u), n = 1;
            } else if (u < 0x800) {
                b[0] = uint8_t(0xC0 | (u >> 6)), b[1] = uint8_t(0x80 | (u & 0x3F)), n = 2;
            } else {
                b[0] = uint8_t(0xE0 | (u >> 12)), b[1] = uint8_t(0x80 | ((u >> 6) & 0x3F));
                b[2] = uint8_t(0x80 | (u & 0x3F)), n = 3;
            }
            macToUTF8[c] = b[0] | (b[1] << 8) | (b[2] << 16) | (n << 24);
        }

        for (unsigned char mac : kSetW) {
            uint16_t u = PlatformMacRomanToUnicode(mac);
            if (mac == kMacBullet) u = 0x00B7; // the UTF-16 form writes the bullet as a middle dot
            macToUnicode[mac] = u;
            if (u < 0x100) unicodeToMac[u] = mac;
        }

        // The reader is the writer's inverse for every Mac character above 127.
        std::memset(utf8Two, 0, sizeof utf8Two);
        std::memset(threePage, -1, sizeof threePage);
        std::memset(utf8Three, 0, sizeof utf8Three);
        int pages = 0;
        for (int mac = 0x80; mac < 0x100; ++mac) {
            const uint16_t cp = PlatformMacRomanToUnicode(uint8_t(mac));
            if (cp < 0x800) {
                utf8Two[cp] = uint8_t(mac);
                continue;
            }
            int8_t& page = threePage[cp >> 12];
            if (page < 0) {
                if (pages == kThreePages) std::abort(); // Mac Roman spans two pages
                page = int8_t(pages++);
            }
            utf8Three[page][cp & 0xFFF] = uint8_t(mac);
        }
        for (const Entity& e : kEntities)
            entity[e.mac] = e.name;
    }
};

const Tables& T() {
    static const Tables tables;
    return tables;
}

// Collects the converted text, dropping whatever would pass 255 bytes.
struct Output {
    unsigned char buf[kMaxLength + 8];
    size_t len = 0;

    void Put(unsigned char c) {
        if (len < kMaxLength) buf[len++] = c;
    }
    void Put(const char* text) {
        while (*text)
            Put(static_cast<unsigned char>(*text++));
    }
    // Both bytes or neither, so that a unit is never cut in two.
    void PutPair(unsigned char a, unsigned char b) {
        if (len + 2 > kMaxLength) return;
        buf[len++] = a;
        buf[len++] = b;
    }
    unsigned char* CopyTo(unsigned char* s) const {
        s[0] = uint8_t(len);
        std::memcpy(s + 1, buf, len);
        return s;
    }
};

// Mac to Windows or DOS: every byte through the table, every CR as CR LF.
unsigned char* ToWindowsLines(unsigned char* s, const unsigned char* table) {
    Output out;
    const size_t n = s[0];
    for (size_t i = 1; i <= n; ++i) {
        unsigned char c = s[i];
        out.Put(table[c]);
        if (c == kCR) {
            if (i < n && s[i + 1] == kLF) ++i;
            out.Put(kLF);
        }
    }
    return out.CopyTo(s);
}

// Windows or DOS to Mac: drops the LF of CR LF, any other LF becomes CR, "..."
// becomes the ellipsis. The result is never longer, so it is written in place.
unsigned char* FromWindowsLines(unsigned char* s, const unsigned char* table) {
    const size_t n = s[0];
    size_t j = 0;
    unsigned char previous = 0;
    for (size_t i = 1; i <= n;) {
        unsigned char c = s[i];
        if (c == kLF) {
            if (previous != kCR) s[++j] = kCR;
            previous = c;
            ++i;
        } else if (c == '.' && i + 2 <= n && s[i + 1] == '.' && s[i + 2] == '.') {
            s[++j] = kMacEllipsis;
            previous = '.';
            i += 3;
        } else {
            s[++j] = table[c];
            previous = c;
            ++i;
        }
    }
    s[0] = uint8_t(j);
    return s;
}

unsigned char* MapBytes(unsigned char* s, const unsigned char* table) {
    for (size_t i = 1, n = s[0]; i <= n; ++i)
        s[i] = table[s[i]];
    return s;
}

// A sequence that stands for no Mac character, or that the text cuts short, is read
// byte by byte as Windows characters (the table keeps ASCII), so Latin-1 text passes.
inline unsigned char UTF8ToMac(const Tables& t, unsigned char c1, unsigned char c2, unsigned char c3,
                               short& used) {
    if (c1 >= 0xC2 && c1 < 0xE0) {
        if ((c2 & 0xC0) == 0x80) {
            const unsigned char mac = t.utf8Two[((c1 & 0x1F) << 6) | (c2 & 0x3F)];
            if (mac) {
                used = 2;
                return mac;
            }
        }
    } else if ((c1 & 0xF0) == 0xE0) {
        const int page = t.threePage[c1 & 0x0F];
        if (page >= 0 && (c2 & 0xC0) == 0x80 && (c3 & 0xC0) == 0x80) {
            const unsigned char mac = t.utf8Three[page][((c2 & 0x3F) << 6) | (c3 & 0x3F)];
            if (mac) {
                used = 3;
                return mac;
            }
        }
    }
    used = 1;
    return t.winToMac[c1];
}

unsigned char UnicodeToMac(const Tables& t, unsigned char low, unsigned char high) {
    if (high == 0) return t.unicodeToMac[low];
    if (high == 0x20 && low == 0xAC) return kMacEuro;
    return low;
}

void SplitUTF8(uint32_t e, unsigned char out[4]) {
    out[0] = uint8_t(e), out[1] = uint8_t(e >> 8), out[2] = uint8_t(e >> 16), out[3] = 0;
}

// Appends the UTF-8 of each Mac byte, whole characters only.
unsigned char* MacBytesToUTF8(unsigned char* s, const unsigned char* preMap) {
    const Tables& t = T();
    unsigned char in[256];
    const size_t n = s[0];
    std::memcpy(in, s + 1, n);
    unsigned char* out = s + 1;
    size_t len = 0;
    for (size_t i = 0; i < n; ++i) {
        uint32_t e = t.macToUTF8[preMap ? preMap[in[i]] : in[i]];
        size_t count = e >> 24;
        if (len + count > kMaxLength) break;
        if constexpr (std::endian::native == std::endian::little) {
            if (len + 4 <= kMaxLength) {
                std::memcpy(out + len, &e, 4); // the count byte lands past the character and is overwritten
                len += count;
                continue;
            }
        }
        for (size_t k = 0; k < count; ++k)
            out[len + k] = uint8_t(e >> (8 * k));
        len += count;
    }
    s[0] = uint8_t(len);
    return s;
}

} // namespace

unsigned char CPMacToWin(unsigned char c) {
    return T().macToWin[c];
}

unsigned char CPWinToMac(unsigned char c) {
    return T().winToMac[c];
}

unsigned char* CPMacToWin(unsigned char* s) {
    return ToWindowsLines(s, T().macToWin);
}

unsigned char* CPWinToMac(unsigned char* s) {
    return FromWindowsLines(s, T().winToMac);
}

unsigned char CPMacToDOS(unsigned char c) {
    return T().macToDOS[c];
}

unsigned char CPDOSToMac(unsigned char c) {
    return T().dosToMac[c];
}

unsigned char* CPMacToDOS(unsigned char* s) {
    return ToWindowsLines(s, T().macToDOS);
}

unsigned char* CPDOSToMac(unsigned char* s) {
    return FromWindowsLines(s, T().dosToMac);
}

unsigned char CPWinToDOS(unsigned char c) {
    return c;
}

unsigned char CPDOSToWin(unsigned char c) {
    return c;
}

unsigned char* CPWinToDOS(unsigned char* s) {
    return s;
}

unsigned char* CPDOSToWin(unsigned char* s) {
    return s;
}

void CPMacToUTF8(unsigned char c, unsigned char out[4]) {
    SplitUTF8(T().macToUTF8[c], out);
}

void CPWinToUTF8(unsigned char c, unsigned char out[4]) {
    const Tables& t = T();
    SplitUTF8(t.macToUTF8[t.winToMac[c]], out);
}

unsigned char* CPMacToUTF8(unsigned char* s) {
    return MacBytesToUTF8(s, nullptr);
}

unsigned char* CPWinToUTF8(unsigned char* s) {
    return MacBytesToUTF8(s, T().winToMac);
}

unsigned char CPUTF8ToMac(unsigned char c1, unsigned char c2, unsigned char c3, short& used) {
    return UTF8ToMac(T(), c1, c2, c3, used);
}

unsigned char CPUTF8ToWin(unsigned char c1, unsigned char c2, unsigned char c3, short& used) {
    const Tables& t = T();
    return t.macToWin[UTF8ToMac(t, c1, c2, c3, used)];
}

unsigned char* CPUTF8ToMac(unsigned char* s) {
    const Tables& t = T();
    const size_t n = s[0];
    const unsigned char* in = s + 1;
    // Room for a whole word written at the end; the output never outruns the input.
    unsigned char out[kMaxLength + 8];
    size_t i = 0, j = 0;
    while (i < n) {
        // ASCII goes eight bytes at a time, up to the first byte above 127.
        if (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, in + i, 8);
            std::memcpy(out + j, &word, 8);
            const uint64_t high = word & 0x8080808080808080u;
            if (high == 0) {
                i += 8, j += 8;
                continue;
            }
            if constexpr (std::endian::native == std::endian::little) {
                const size_t ascii = size_t(std::countr_zero(high)) / 8;
                i += ascii, j += ascii;
            }
        }
        const unsigned char c = in[i];
        if (c < 0x80) {
            out[j++] = c;
            ++i;
            continue;
        }
        // The look-ahead stays within the text.
        short used;
        const unsigned char c2 = i + 1 < n ? in[i + 1] : 0;
        const unsigned char c3 = i + 2 < n ? in[i + 2] : 0;
        out[j++] = UTF8ToMac(t, c, c2, c3, used);
        i += size_t(used);
    }
    std::memcpy(s + 1, out, j);
    s[0] = uint8_t(j);
    return s;
}

unsigned char* CPUTF8ToWin(unsigned char* s) {
    return MapBytes(CPUTF8ToMac(s), T().macToWin);
}

bool IsUTF8String(const unsigned char* s) {
    // Well-formed UTF-8 holding at least one multi-byte sequence. A sequence cut by the
    // end of a full string (a field cut at its length) does not count against it.
    bool multi = false;
    const size_t n = s[0];
    for (size_t i = 1; i <= n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t follow = 0;
        unsigned char low = 0x80, high = 0xBF; // the range of the first continuation byte
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        for (size_t k = 1; k <= follow; ++k) {
            if (i + k > n) return multi && n == 255; // cut at the end
            const unsigned char b = s[i + k];
            if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return false;
        }
        multi = true;
        i += follow + 1;
    }
    return multi;
}

void CPMacToUnicode(unsigned char c, unsigned char& low, unsigned char& high) {
    uint16_t u = T().macToUnicode[c];
    low = uint8_t(u);
    high = uint8_t(u >> 8);
}

void CPWinToUnicode(unsigned char c, unsigned char& low, unsigned char& high) {
    CPMacToUnicode(T().winToMac[c], low, high);
}

unsigned char CPUnicodeToMac(unsigned char low, unsigned char high) {
    return UnicodeToMac(T(), low, high);
}

unsigned char CPUnicodeToWin(unsigned char low, unsigned char high) {
    const Tables& t = T();
    return t.macToWin[UnicodeToMac(t, low, high)];
}

unsigned char* CPMacToUnicode(unsigned char* s) {
    return CPWinToUnicode(CPMacToWin(s));
}

unsigned char* CPWinToUnicode(unsigned char* s) {
    const Tables& t = T();
    Output out;
    for (size_t i = 1, n = s[0]; i <= n; ++i) {
        uint16_t u = t.macToUnicode[t.winToMac[s[i]]];
        out.PutPair(uint8_t(u), uint8_t(u >> 8));
    }
    return out.CopyTo(s);
}

unsigned char* CPUnicodeToMac(unsigned char* s) {
    return CPWinToMac(CPUnicodeToWin(s));
}

unsigned char* CPUnicodeToWin(unsigned char* s) {
    const Tables& t = T();
    const size_t units = s[0] / 2;
    for (size_t k = 0; k < units; ++k)
        s[k + 1] = t.macToWin[UnicodeToMac(t, s[2 * k + 1], s[2 * k + 2])];
    s[0] = uint8_t(units);
    return s;
}

unsigned char* CPMacToHTML(unsigned char* s) {
    const Tables& t = T();
    Output out;
    for (size_t i = 1, n = s[0]; i <= n; ++i) {
        unsigned char c = s[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            out.Put(c);
        else if (t.entity[c])
            out.Put(t.entity[c]);
    }
    return out.CopyTo(s);
}

unsigned char* CPWinToHTML(unsigned char* s) {
    return CPMacToHTML(CPWinToMac(s));
}

unsigned char* CPHTMLToMac(unsigned char* s) {
    const size_t n = s[0];
    size_t j = 0;
    for (size_t i = 1; i <= n;) {
        if (s[i] != '&') {
            s[++j] = s[i++];
            continue;
        }
        // The token runs from '&' to the next ';' included, or to the end.
        size_t end = i;
        while (end < n && s[end] != ';')
            ++end;
        const size_t length = end - i + 1;
        const unsigned char* token = s + i;
        int found = -1;
        for (const Entity& e : kEntities) {
            if (std::strlen(e.name) == length && std::memcmp(e.name, token, length) == 0) {
                found = e.mac;
                break;
            }
        }
        if (found >= 0) s[++j] = uint8_t(found);
        i = end + 1;
    }
    s[0] = uint8_t(j);
    return s;
}

unsigned char* CPHTMLToWin(unsigned char* s) {
    return s;
}

unsigned char* CPCrLfToCrStr(unsigned char* s) {
    const size_t n = s[0];
    size_t j = 0;
    for (size_t i = 1; i <= n; ++i)
        if (s[i] != kLF) s[++j] = s[i];
    s[0] = uint8_t(j);
    return s;
}

unsigned char* CPCrToCrLfStr(unsigned char* s) {
    Output out;
    for (size_t i = 1, n = s[0]; i <= n; ++i) {
        unsigned char c = s[i];
        if (c == kLF) continue;
        out.Put(c);
        if (c == kCR) out.Put(kLF);
    }
    return out.CopyTo(s);
}

Handle CPCrLfToCrText(Handle text) {
    const size_t size = text ? CPGetHandleSize(text) : 0;
    if (size == 0) return CPNewHandle();
    size_t lfs = 0;
    for (size_t i = 0; i < size; ++i)
        lfs += (*text)[i] == kLF;
    Handle result = CPNewHandle(size - lfs);
    char* out = *result;
    const char* in = *text;
    for (size_t i = 0; i < size; ++i)
        if (in[i] != kLF) *out++ = in[i];
    return result;
}

Handle CPCrToCrLfText(Handle text) {
    const size_t size = text ? CPGetHandleSize(text) : 0;
    if (size == 0) return CPNewHandle();
    size_t crs = 0, lfs = 0;
    for (size_t i = 0; i < size; ++i) {
        crs += (*text)[i] == kCR;
        lfs += (*text)[i] == kLF;
    }
    Handle result = CPNewHandle(size + crs - lfs);
    char* out = *result;
    const char* in = *text;
    for (size_t i = 0; i < size; ++i) {
        if (in[i] == kLF) continue;
        *out++ = in[i];
        if (in[i] == kCR) *out++ = kLF;
    }
    return result;
}

std::string CPMacTextToSystemText(std::string_view macRoman) {
    std::string lines;
    lines.reserve(macRoman.size());
    for (size_t i = 0; i < macRoman.size(); ++i) {
        const char c = macRoman[i];
        if (c == char(kCR)) {
            lines += char(kLF);
            if (i + 1 < macRoman.size() && macRoman[i + 1] == char(kLF)) ++i;
        } else {
            lines += c;
        }
    }
    return PlatformMacRomanToUTF8(lines);
}

std::string CPSystemTextToMac(std::string_view bytes) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const bool marked = bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark;
    if (marked) bytes.remove_prefix(kByteOrderMark.size());
    // Mac Roman's accented letters are bytes UTF-8 never has alone: a file that reads
    // as UTF-8 throughout is taken as UTF-8 (plain ASCII reads the same either way).
    if (!marked && !PlatformIsUTF8(bytes)) return std::string(bytes);
    std::string roman;
    PlatformUTF8ToMacRoman(bytes, roman); // a character Mac Roman lacks reads as "?"
    return roman;
}
