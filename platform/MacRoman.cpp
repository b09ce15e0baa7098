#include "platform/MacRoman.h"
#include "platform/UTF8.h"

#include <array>

namespace {

constexpr uint16_t kHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

void AppendUTF8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

uint16_t PlatformMacRomanToUnicode(uint8_t c) {
    return c < 0x80 ? c : kHigh[c - 0x80];
}

// The Mac Roman character of each Latin-1 code point from 0x80, 0 for none: most
// accented text is there, and a look-up per character beats a search of the table.
constexpr std::array<uint8_t, 128> kFromLatin1 = [] {
    std::array<uint8_t, 128> table{};
    for (int i = 0; i < 128; ++i)
        if (kHigh[i] >= 0x80 && kHigh[i] < 0x100) table[kHigh[i] - 0x80] = uint8_t(0x80 + i);
    return table;
}();

int PlatformUnicodeToMacRoman(uint32_t cp) {
    if (cp < 0x80) return int(cp);
    if (cp < 0x100) return kFromLatin1[cp - 0x80] ? kFromLatin1[cp - 0x80] : -1;
    for (int i = 0; i < 128; ++i)
        if (kHigh[i] == cp) return 0x80 + i;
    return -1;
}

std::string PlatformMacRomanToUTF8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (unsigned char c : text) AppendUTF8(out, PlatformMacRomanToUnicode(c));
    return out;
}

namespace {

// The code point of the UTF-8 sequence at in[i] and its length in bytes; 0 when the bytes
// there are no valid UTF-8 (a stray byte, a cut sequence, an overlong form, a surrogate).
size_t DecodeUTF8(std::string_view in, size_t i, uint32_t& cp) {
    const unsigned char c = in[i];
    size_t len;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        cp = c & 0x1F;
        len = 2;
    } else if ((c & 0xF0) == 0xE0) {
        cp = c & 0x0F;
        len = 3;
    } else if ((c & 0xF8) == 0xF0) {
        cp = c & 0x07;
        len = 4;
    } else {
        return 0;
    }
    if (i + len > in.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const unsigned char cc = in[i + k];
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

bool PlatformUTF8ToMacRoman(std::string_view in, std::string& out) {
    out.clear();
    out.reserve(in.size()); // never more characters than bytes
    bool ok = true;
    size_t i = 0;
    while (i < in.size()) {
        // A run of ASCII goes across as it is.
        size_t ascii = i;
        while (ascii < in.size() && static_cast<unsigned char>(in[ascii]) < 0x80)
            ++ascii;
        if (ascii > i) {
            out.append(in.data() + i, ascii - i);
            i = ascii;
            if (i == in.size()) break;
        }
        uint32_t cp = 0;
        const size_t len = DecodeUTF8(in, i, cp);
        const int mac = len ? PlatformUnicodeToMacRoman(cp) : -1;
        if (mac < 0) {
            out += '?';
            ok = false;
        } else {
            out += char(mac);
        }
        i += len ? len : 1;
    }
    return ok;
}

bool PlatformIsUTF8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        const size_t len = DecodeUTF8(text, i, cp);
        if (!len) return false;
        i += len;
    }
    return true;
}
