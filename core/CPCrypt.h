// CRC-16 checksums and the scrambler of stored passwords.
#pragma once

#include "platform/PlatformTypes.h"

// CRC-16, ARC variant: polynomial 0x8005 reflected, initial 0, no final complement.
uint16_t CPCRC16(const void* data, size_t length);
uint16_t CPCRC16(uint16_t initial, const void* data, size_t length);

// 0 stores passwords as they are, 1 scrambles them.
enum { kCPCryptNone = 0, kCPCryptV1 = 1 };
extern short CPCryptStringVersion;

// The scrambler's key: the offset of the first character, the generator's seed and
// the step that mixes it. Stored passwords can only be read back with the key that
// wrote them, so it is one setting, not constants spread through the code.
// The environment variable KAMBRIO_PASSWORD_SCRAMBLER_KEY, read once at first use, replaces
// the default: four hexadecimal numbers "offset:seed:multiplier:increment" (offset at most FF).
struct CPScramblerKey {
    uint8_t offset;
    uint32_t seed;
    uint32_t multiplier;
    uint32_t increment;
};
const CPScramblerKey& CPGetScramblerKey();
void CPSetScramblerKey(const CPScramblerKey& key);
CPScramblerKey CPDefaultScramblerKey();

// The bit-mixing step of the generator.
uint32_t PseudoRandom(uint32_t value);

// Length-prefixed plain text to stored form and back; the result has the input's length.
// Version 0 copies, version 1 scrambles, any other version gives an empty result.
void CPCryptString(const unsigned char* plain, short version, unsigned char* out);
void CPUncryptString(const unsigned char* scrambled, short version, unsigned char* out);
// One routine both ways: applying it twice restores the data.
void CPCryptData(void* buffer, size_t length, uint32_t seed);
void CPUncryptData(void* buffer, size_t length, uint32_t seed);
