// The localized order of names: an ICU collator for French over Mac Roman text.
#pragma once

#include "platform/PlatformTypes.h"

#include <string>

// Negative, 0 or positive: the order of two length-prefixed Mac Roman names as a
// French reader expects it (letters first without regard to case or accents, then
// accents, then case). Texts that collate equal but differ in bytes are ordered by
// their bytes, so that only identical names compare 0.
int PlatformCompareText(const unsigned char* a, const unsigned char* b);

// A key whose byte order (as unsigned bytes) is the order PlatformCompareText gives:
// what a sort of many names computes once per name rather than once per comparison.
std::string PlatformCollationKey(const unsigned char* text);
