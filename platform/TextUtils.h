// The platform's text utilities on Mac Roman text: equality with case and
// diacritics significant or not, and decimal text to number.
#pragma once

#include "platform/PlatformTypes.h"

#include <string>

// The character a comparison sees: with case insignificant, letters are taken in
// upper case (e and E, é and É); with diacritics insignificant, accented letters
// are taken as their base letter (é and e, ç and c, ø and o, dotless i and i).
// Ligatures and ß are letters of their own (æ equals Æ only, never "ae").
unsigned char PlatformFoldChar(unsigned char c, bool caseSensitive, bool diacSensitive);

// Equality of two runs of bytes, character by character after folding.
bool PlatformEqualText(const unsigned char* a, size_t aLength, const unsigned char* b, size_t bLength,
                       bool caseSensitive, bool diacSensitive);
// The same on two length-prefixed strings.
bool PlatformEqualString(const unsigned char* a, const unsigned char* b, bool caseSensitive,
                         bool diacSensitive);
// The key that length-prefixed strings equal with case and diacritics insignificant
// share, for lookups by name in a hash table.
std::string PlatformLooseKey(const unsigned char* s);

// A length-prefixed text read as a signed decimal number: an optional '+' or '-',
// then digits up to the first other character. Values beyond 32 bits are clamped
// to INT32_MIN or INT32_MAX. Text without digits gives 0.
int32_t PlatformStringToNum(const unsigned char* s);
