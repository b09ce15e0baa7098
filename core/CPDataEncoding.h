// How a stored or exchanged form lays out its integers, texts and dates. In memory
// the program always holds host-order integers, Mac Roman texts and dates in seconds
// since 1904; writers convert to a form's encoding and readers convert back.
// Also the Base64 routines: our own over byte buffers, and OpenSSL's filters over
// data and strings.
#pragma once

#include "platform/PlatformTypes.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

enum CPDataIntegerEncoding : uint8_t {
    kCPLittleEndianEncoding = 1,
    kCPBigEndianEncoding = 2,
};

enum CPDataStringEncoding : uint8_t {
    kCPMacRomanEncoding = 1,
    kCPWindowsLatin1Encoding = 2,
    kCPUTF8Encoding = 3,    // written, never read back
    kCPUnicodeEncoding = 4, // two-byte units, low byte first; written, never read back
};

enum CPDataDateEncoding : uint8_t {
    kCP1904DateEncoding = 1,
    kCP1970DateEncoding = 2,
};

// Seconds from 1904-01-01 to 1970-01-01 (24107 days).
constexpr uint32_t kCP1904To1970Offset = 2082844800u;

// Three bytes, stored as they are in every form that carries its encoding.
struct CPDataEncoding {
    CPDataEncoding()
        : integerEncoding(kCPLittleEndianEncoding), stringEncoding(kCPMacRomanEncoding),
          dateEncoding(kCP1904DateEncoding) {}
    CPDataEncoding(CPDataIntegerEncoding i, CPDataStringEncoding s, CPDataDateEncoding d)
        : integerEncoding(i), stringEncoding(s), dateEncoding(d) {}

    bool operator==(const CPDataEncoding&) const = default;

    CPDataIntegerEncoding integerEncoding;
    CPDataStringEncoding stringEncoding;
    CPDataDateEncoding dateEncoding;
};
static_assert(sizeof(CPDataEncoding) == 3);

// The native encoding: little-endian, Mac Roman, 1904.
struct CPMacIntelEncoding : CPDataEncoding {
    CPMacIntelEncoding()
        : CPDataEncoding(kCPLittleEndianEncoding, kCPMacRomanEncoding, kCP1904DateEncoding) {}
};
// The version-3 account and group files: big-endian, Mac Roman, 1904.
struct CPMacPowerPCEncoding : CPDataEncoding {
    CPMacPowerPCEncoding() : CPDataEncoding(kCPBigEndianEncoding, kCPMacRomanEncoding, kCP1904DateEncoding) {}
};
struct CPWindowsEncoding : CPDataEncoding {
    CPWindowsEncoding()
        : CPDataEncoding(kCPLittleEndianEncoding, kCPWindowsLatin1Encoding, kCP1970DateEncoding) {}
};
static_assert(sizeof(CPMacPowerPCEncoding) == 3 && sizeof(CPWindowsEncoding) == 3);

// Whether 16-, 32- and 64-bit values must be reversed: the integer byte, with 0
// read as 1, is not little-endian.
bool CPNeedByteSwapping(const CPDataEncoding& encoding);
bool CPNeedByteSwapping(CPDataIntegerEncoding encoding);
bool CPNeedByteSwapping(bool swap);
// Whether the encoding is anything but {1, 1, 1}; whether two encodings differ.
bool CPNeedEncoding(const CPDataEncoding& encoding);
bool CPNeedEncoding(const CPDataEncoding& a, const CPDataEncoding& b);

// Dates between the in-memory 1904 base and an encoding's base (modulo 2^32).
// The date 0 means no date in every base and is never shifted.
uint32_t CPEncodeDate(uint32_t date, const CPDataEncoding& encoding);
uint32_t CPEncodeDate(uint32_t date, CPDataDateEncoding encoding);
uint32_t CPDecodeDate(uint32_t date, const CPDataEncoding& encoding);
uint32_t CPDecodeDate(uint32_t date, CPDataDateEncoding encoding);
uint32_t CPEncodeDate(uint32_t date, const CPDataEncoding& from, const CPDataEncoding& to);
uint32_t CPEncodeDate(uint32_t date, CPDataDateEncoding from, CPDataDateEncoding to);

// Single characters: only Mac Roman and Windows convert into each other; every
// other pair leaves the byte as it is. The one-encoding forms go from Mac Roman
// (encode) or to Mac Roman (decode).
unsigned char CPEncodeChar(unsigned char c, CPDataStringEncoding from, CPDataStringEncoding to);
unsigned char CPEncodeChar(unsigned char c, const CPDataEncoding& encoding);
unsigned char CPEncodeChar(unsigned char c, CPDataStringEncoding encoding);
unsigned char CPDecodeChar(unsigned char c, const CPDataEncoding& encoding);
unsigned char CPDecodeChar(unsigned char c, CPDataStringEncoding encoding);
unsigned char CPEncodeChar(unsigned char c, const CPDataEncoding& from, const CPDataEncoding& to);

// Length-prefixed strings, in place (room for 255 characters). Mac Roman and
// Windows go to each other, to UTF-8 and to UTF-16; every other pair, reading
// UTF-8 or UTF-16 included, leaves the bytes as they are.
unsigned char* CPEncodeString(unsigned char* s, CPDataStringEncoding from, CPDataStringEncoding to);
unsigned char* CPEncodeString(unsigned char* s, const CPDataEncoding& encoding);
unsigned char* CPEncodeString(unsigned char* s, CPDataStringEncoding encoding);
unsigned char* CPDecodeString(unsigned char* s, const CPDataEncoding& encoding);
unsigned char* CPDecodeString(unsigned char* s, CPDataStringEncoding encoding);
unsigned char* CPEncodeString(unsigned char* s, const CPDataEncoding& from, const CPDataEncoding& to);

// The double with its eight bytes reversed.
double EndianNum_Swap(double value);

// Base64 over byte buffers: standard alphabet, '=' padding, no line breaks, text
// ended by a zero byte. The caller sizes the destination with the GetLength call.
size_t CPBase64EncodeGetLength(size_t n); // (n + 2) / 3 * 4 + 1
// Returns the characters written, the zero byte included.
size_t CPBase64Encode(const void* source, char* destination, size_t n);
// For the leading run of k alphabet characters: (k + 3) / 4 * 3 + 1.
size_t CPBase64DecodeGetLength(const char* text);
// Decodes the leading run of alphabet characters (it stops at '=', a line end or
// any other character), writes the bytes and a zero byte, returns the byte count.
size_t CPBase64Decode(const char* text, void* destination);

// Base64 through OpenSSL's filters, for binary values of the XML forms. With
// newlines the text is cut into lines as the filter does (64 characters, each line
// ended by LF); without, it is one line. Decoding reads valid text in lines of any
// length (LF or CR LF, blanks skipped) the same with or without the flag, up to its
// first zero byte; damaged text gives, in both modes, the bytes of the alphabet
// characters before the first other one ('=' included), as CPBase64Decode reads a
// line. Throw CPException when memory runs out.
std::string encodeBase64ToString(const void* data, size_t size);
std::string encodeBase64ToString(const std::vector<uint8_t>& data);
std::string encodeBase64ToStringWithNewlines(const void* data, size_t size, bool newlines);
std::string encodeBase64ToStringWithNewlines(const std::vector<uint8_t>& data, bool newlines);
std::vector<uint8_t> decodeBase64ToData(std::string_view text);
std::vector<uint8_t> decodeBase64ToDataWithNewlines(std::string_view text, bool newlines);

// HMAC-SHA256 of data under key, through the same library; throws CPException when it
// cannot be loaded.
std::array<uint8_t, 32> CPHmacSha256(std::string_view key, std::string_view data);
// Whether two digests are equal, in a time that does not tell where they differ.
bool CPSameDigest(const std::array<uint8_t, 32>& a, const std::array<uint8_t, 32>& b);
