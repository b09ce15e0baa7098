// Conversions between Mac Roman, the character set of every text inside the
// program, and the character sets it reads and writes: Windows-1252, a DOS code
// page (accented letters only), UTF-8, UTF-16 low byte first, and HTML entities.
//
// String forms convert a length-prefixed string in place and return it. A string
// that a conversion may lengthen needs room for 255 characters (a Str255); the
// result is cut at 255 bytes without notice. Conversions that never lengthen the
// text read and write only the bytes its length byte covers.
#pragma once

#include "platform/MemoryHandle.h"

#include <string>
#include <string_view>

// Mac Roman and Windows-1252, both ways. The string forms also convert line ends:
// Mac to Windows writes every CR as CR LF; Windows to Mac drops the LF of CR LF,
// turns any other LF into CR and "..." into the ellipsis.
unsigned char CPMacToWin(unsigned char c);
unsigned char CPWinToMac(unsigned char c);
unsigned char* CPMacToWin(unsigned char* s);
unsigned char* CPWinToMac(unsigned char* s);

// The DOS table changes 24 accented letters only; line ends as for Windows.
unsigned char CPMacToDOS(unsigned char c);
unsigned char CPDOSToMac(unsigned char c);
unsigned char* CPMacToDOS(unsigned char* s);
unsigned char* CPDOSToMac(unsigned char* s);
unsigned char CPWinToDOS(unsigned char c); // unchanged
unsigned char CPDOSToWin(unsigned char c); // unchanged
unsigned char* CPWinToDOS(unsigned char* s);
unsigned char* CPDOSToWin(unsigned char* s);

// UTF-8 writing: out gets the character's UTF-8 bytes, unused slots set to 0.
// The string forms drop zero bytes and never cut a character in two.
void CPMacToUTF8(unsigned char c, unsigned char out[4]);
void CPWinToUTF8(unsigned char c, unsigned char out[4]);
unsigned char* CPMacToUTF8(unsigned char* s);
unsigned char* CPWinToUTF8(unsigned char* s);

// UTF-8 reading, given a byte and the two that follow (0 past the end of the text):
// returns the character and sets used to the bytes taken (1 to 3). Every sequence
// that stands for a Mac Roman character gives it, so what CPMacToUTF8 writes reads
// back; any other byte is read as a Windows-1252 character, so Latin-1 text passes
// through.
unsigned char CPUTF8ToMac(unsigned char c1, unsigned char c2, unsigned char c3, short& used);
unsigned char CPUTF8ToWin(unsigned char c1, unsigned char c2, unsigned char c3, short& used);
unsigned char* CPUTF8ToMac(unsigned char* s);
unsigned char* CPUTF8ToWin(unsigned char* s);
// Whether the text looks like UTF-8 (holds one of the bytes C2, C3, E0, E2).
bool IsUTF8String(const unsigned char* s);

// UTF-16 units, low byte first. The string forms never cut a unit in two and
// ignore an odd last byte when reading.
void CPMacToUnicode(unsigned char c, unsigned char& low, unsigned char& high);
void CPWinToUnicode(unsigned char c, unsigned char& low, unsigned char& high);
unsigned char CPUnicodeToMac(unsigned char low, unsigned char high);
unsigned char CPUnicodeToWin(unsigned char low, unsigned char high);
unsigned char* CPMacToUnicode(unsigned char* s); // CPMacToWin, then CPWinToUnicode
unsigned char* CPWinToUnicode(unsigned char* s);
unsigned char* CPUnicodeToMac(unsigned char* s); // CPUnicodeToWin, then CPWinToMac
unsigned char* CPUnicodeToWin(unsigned char* s);

// HTML entities: letters and digits are kept, the characters that have an entity
// are written as it, every other character is dropped.
unsigned char* CPMacToHTML(unsigned char* s);
unsigned char* CPWinToHTML(unsigned char* s);
// Entities back to characters; an unknown entity (numeric ones too) is dropped.
unsigned char* CPHTMLToMac(unsigned char* s);
unsigned char* CPHTMLToWin(unsigned char* s); // unchanged

// Line ends. CPCrLfToCrStr drops every LF; CPCrToCrLfStr drops every LF and
// writes every CR as CR LF.
unsigned char* CPCrLfToCrStr(unsigned char* s);
unsigned char* CPCrToCrLfStr(unsigned char* s);
// The same on raw text in a handle: a new handle that the caller owns (the input
// is left alone; null reads as empty). Throw when memory runs out.
Handle CPCrLfToCrText(Handle text);
Handle CPCrToCrLfText(Handle text);

// Text files a person opens with the system's other programs. The program's text (Mac
// Roman, records ended by CR or CR LF) is written as the system's text files are: UTF-8,
// each line ended by LF. A text file read back may be such a file (with or without the
// byte-order mark some editors put first) or one written in Mac Roman before: either
// comes back in Mac Roman, its line ends as they were (the field readers take CR, LF
// and CR LF alike).
std::string CPMacTextToSystemText(std::string_view macRoman);
std::string CPSystemTextToMac(std::string_view bytes);
