#include "core/CPCrypt.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>

short CPCryptStringVersion = kCPCryptV1;

// ---------------------------------------------------------------------------
// CRC-16 ARC

namespace {

// Sixteen tables: table k gives the CRC of a byte followed by k zero bytes, so that
// sixteen (or eight) bytes are folded in at once (records are checked at every read).
constexpr size_t kCRCFold = 16;
constexpr std::array<std::array<uint16_t, 256>, kCRCFold> MakeCRCTables() {
    std::array<std::array<uint16_t, 256>, kCRCFold> tables{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
        tables[0][i] = crc;
    }
    for (size_t k = 1; k < kCRCFold; ++k)
        for (uint32_t i = 0; i < 256; ++i)
            tables[k][i] = uint16_t((tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFF]);
    return tables;
}

constexpr std::array<std::array<uint16_t, 256>, kCRCFold> kCRCTables = MakeCRCTables();

} // namespace

uint16_t CPCRC16(const void* data, size_t length) {
    return CPCRC16(0, data, length);
}

uint16_t CPCRC16(uint16_t initial, const void* data, size_t length) {
    const auto* p = static_cast<const uint8_t*>(data);
    const auto& t = kCRCTables;
    uint16_t crc = initial;
    for (; length >= 16; length -= 16, p += 16) {
        crc = uint16_t(t[15][(crc ^ p[0]) & 0xFF] ^ t[14][((crc >> 8) ^ p[1]) & 0xFF] ^ t[13][p[2]] ^ t[12][p[3]] ^
                       t[11][p[4]] ^ t[10][p[5]] ^ t[9][p[6]] ^ t[8][p[7]] ^ t[7][p[8]] ^ t[6][p[9]] ^ t[5][p[10]] ^
                       t[4][p[11]] ^ t[3][p[12]] ^ t[2][p[13]] ^ t[1][p[14]] ^ t[0][p[15]]);
    }
    for (; length >= 8; length -= 8, p += 8) {
        crc = uint16_t(t[7][(crc ^ p[0]) & 0xFF] ^ t[6][((crc >> 8) ^ p[1]) & 0xFF] ^ t[5][p[2]] ^ t[4][p[3]] ^
                       t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]]);
    }
    for (; length > 0; --length, ++p)
        crc = uint16_t((crc >> 8) ^ t[0][(crc ^ *p) & 0xFF]);
    return crc;
}

// ---------------------------------------------------------------------------
// The scrambler's key

namespace {

// The key is read from the environment once, at first use:
//   KAMBRIO_PASSWORD_SCRAMBLER_KEY=offset:seed:multiplier:increment
// four hexadecimal numbers (offset at most FF, the others 32-bit), e.g. "5A:4B414D42:19660D:3C6EF35F".
// A value that does not read that way is ignored (with a warning) and the default kept.
// Passwords scrambled under one key read back only under the same key.
constexpr const char* kScramblerKeyVariable = "KAMBRIO_PASSWORD_SCRAMBLER_KEY";

bool ParseHex(const char*& p, uint32_t max, uint32_t& out) {
    const char* start = p;
    uint64_t v = 0;
    while (*p) {
        char c = *p;
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        v = v * 16 + uint64_t(digit);
        if (v > max) return false;
        ++p;
    }
    if (p == start) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

bool ParseKey(const char* text, CPScramblerKey& key) {
    uint32_t values[4];
    const uint32_t limits[4] = {0xFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    const char* p = text;
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && *p++ != ':') return false;
        if (!ParseHex(p, limits[i], values[i])) return false;
    }
    if (*p) return false;
    key = {static_cast<uint8_t>(values[0]), values[1], values[2], values[3]};
    return true;
}

struct KeyState {
    std::once_flag loaded;
    CPScramblerKey key = CPDefaultScramblerKey();
};

KeyState& State() {
    static KeyState state;
    return state;
}

void LoadFromEnvironment(KeyState& state) {
    const char* text = std::getenv(kScramblerKeyVariable);
    if (!text) return;
    CPScramblerKey key;
    if (ParseKey(text, key))
        state.key = key;
    else
        std::fprintf(stderr,
                     "%s: not four hexadecimal numbers offset:seed:multiplier:increment; default key used\n",
                     kScramblerKeyVariable);
}

} // namespace

CPScramblerKey CPDefaultScramblerKey() {
    // The multiplier and increment make a full-period 32-bit linear congruential step.
    return {0x5A, 0x4B414D42, 0x0019660D, 0x3C6EF35F};
}

const CPScramblerKey& CPGetScramblerKey() {
    KeyState& state = State();
    std::call_once(state.loaded, LoadFromEnvironment, std::ref(state));
    return state.key;
}

void CPSetScramblerKey(const CPScramblerKey& key) {
    KeyState& state = State();
    std::call_once(state.loaded, [] {}); // an explicit key wins over the environment
    state.key = key;
}

uint32_t PseudoRandom(uint32_t value) {
    const CPScramblerKey& key = CPGetScramblerKey();
    return value * key.multiplier + key.increment;
}

// ---------------------------------------------------------------------------
// Password and data scramblers

namespace {

// Both directions share the versions, the key and the generator; only the step on
// each byte differs. The step gets the input byte and the chained value of the
// previous character and returns the output byte and the next chained value.
template <typename Step>
void ScrambleString(const unsigned char* in, short version, unsigned char* out, Step step) {
    const int length = in[0];
    if (version == kCPCryptNone) {
        std::memmove(out, in, size_t(length) + 1);
        return;
    }
    if (version != kCPCryptV1) {
        out[0] = 0;
        return;
    }
    const CPScramblerKey& key = CPGetScramblerKey();
    uint8_t previous = key.offset;
    uint32_t generator = key.seed;
    out[0] = static_cast<unsigned char>(length);
    for (int i = 1; i <= length; ++i) {
        const uint8_t c = in[i];  // read before writing: out may be in
        out[i] = step(c, uint8_t(generator), previous);
        generator = PseudoRandom(generator);
    }
}

}  // namespace

void CPCryptString(const unsigned char* plain, short version, unsigned char* out) {
    ScrambleString(plain, version, out, [](uint8_t c, uint8_t mask, uint8_t& previous) {
        const uint8_t scrambled = uint8_t(uint8_t(c + previous) ^ mask);
        previous = c;
        return scrambled;
    });
}

void CPUncryptString(const unsigned char* scrambled, short version, unsigned char* out) {
    ScrambleString(scrambled, version, out, [](uint8_t c, uint8_t mask, uint8_t& previous) {
        const uint8_t plain = uint8_t(uint8_t(c ^ mask) - previous);
        previous = plain;
        return plain;
    });
}

void CPCryptData(void* buffer, size_t length, uint32_t seed) {
    auto* p = static_cast<uint8_t*>(buffer);
    uint32_t generator = PseudoRandom(seed);
    for (size_t offset = 0; offset < length; ++offset) {
        for (size_t k = 0; k < 4 && offset + k < length; ++k)
            p[offset + k] ^= uint8_t(generator >> (8 * k));
        generator = PseudoRandom(generator);
    }
}

void CPUncryptData(void* buffer, size_t length, uint32_t seed) {
    CPCryptData(buffer, length, seed);
}
