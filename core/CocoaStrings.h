// The conversions between the program's texts (length-prefixed Mac Roman strings,
// memory handles) and the platform's own string and data objects, which hold
// Unicode text as UTF-8 and bytes as they are.
#pragma once

#include "platform/MemoryHandle.h"

#include <string>
#include <vector>

using CocoaString = std::string; // UTF-8
using CocoaData = std::vector<uint8_t>;

enum CocoaStringEncoding {
    kCocoaMacRomanStringEncoding,
    kCocoaUTF8StringEncoding,
};

// The bytes of a length-prefixed string read as Mac Roman; null gives an empty string.
CocoaString stringWithPString(const unsigned char* s);
// Fills a 256-byte buffer with the string in Mac Roman, cut to 254 characters; a
// string with a character that Mac Roman lacks (or that is not UTF-8) gives an
// empty string. Returns the buffer.
unsigned char* stringToPString(const CocoaString& string, unsigned char* buffer);
// All the handle's bytes in that encoding (null reads as empty; bytes that are not
// UTF-8 give an empty string).
CocoaString stringWithHandle(Handle h, CocoaStringEncoding encoding);
// A new handle, owned by the caller, with the string's bytes in that encoding;
// characters Mac Roman lacks become '?'. Null when the handle cannot be made.
Handle stringToHandleWithEncoding(const CocoaString& string, CocoaStringEncoding encoding);
// The same in Mac Roman; an empty string converts nothing and gives null.
Handle stringToHandle(const CocoaString& string);
// A copy of the handle's bytes (null reads as empty).
CocoaData dataWithHandle(Handle h);
// A new handle, owned by the caller, with a copy of the bytes; null when it cannot be made.
Handle dataToHandle(const CocoaData& data);
