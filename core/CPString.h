// Length-prefixed Mac Roman strings of at most 255 characters, the helpers that
// work on raw 256-byte buffers (length byte first), and long texts in handles.
// Positions count from 1; position 0 is the length byte. Results that would pass
// 255 characters (or a string's capacity) are cut without notice.
#pragma once

#include "platform/MemoryHandle.h"
#include "platform/PlatformTypes.h"

#include <string>
#include <string_view>

using Str255 = unsigned char[256];

struct FSSpec;

class CPString {
public:
    CPString();
    CPString(unsigned char c);
    explicit CPString(uint32_t v);  // the four bytes of v in memory order, capacity 4
    CPString(const unsigned char* s);
    CPString(const unsigned char* s, short max);
    CPString(unsigned char* s, short start, short count);
    CPString(const CPString& a, const CPString& b);
    CPString(const CPString& a, const CPString& b, short max);
    CPString(short listId, short index);  // item of a string list; empty when missing
    CPString(const char* c);
    CPString(const char* c, short max);
    CPString(const FSSpec& spec);  // the file's full path, as CPFileSpecToString gives it
    CPString(const CPString& other) = default;

    short GetLength() const { return mText[0]; }
    void SetLength(short length);  // the length byte only
    short GetMaxLength() const { return mMaxLength; }
    void SetMaxLength(short max);  // also cuts a longer text
    void GetString(unsigned char* out) const;
    void SetString(const unsigned char* s);
    CPString& operator=(const CPString& other);
    CPString& operator=(const unsigned char* s);
    unsigned char operator[](int i) const { return mText[i & 0xFF]; }
    operator unsigned char*() { return mText; }
    operator const unsigned char*() const { return mText; }
    explicit operator int32_t() const;   // the text read as a signed decimal number
    explicit operator uint32_t() const;  // first four characters in memory order, spaces for missing ones

    // Convenience for our own code: the characters without the length byte.
    const char* Chars() const { return reinterpret_cast<const char*>(mText + 1); }

protected:
    unsigned char mText[256];
    short mMaxLength;
};

// A four-char type code shown in reading order ('RSRC' gives RSRC).
class CPDataTypeString : public CPString {
public:
    explicit CPDataTypeString(uint32_t code);
};

unsigned char* CPStrConcat(unsigned char* dst, const unsigned char* src);
unsigned char* CPStrConcat(unsigned char* dst, const unsigned char* src, short max);
unsigned char* CPStrInsert(unsigned char* dst, short pos, const unsigned char* src);
unsigned char* CPStrInsert(unsigned char* dst, short pos, unsigned char c);
unsigned char* CPStrInsertVar(unsigned char* dst, short n, const unsigned char* value);
unsigned char* CPStrDelete(unsigned char* s, short pos, short count);
unsigned char* CPStrDelete(unsigned char* s, short pos);
unsigned char* CPStrDeleteAll(unsigned char* s, unsigned char c);
unsigned char* CPStrRemoveSpaces(unsigned char* s);
unsigned char* CPStrRemoveLeadingDecimals(unsigned char* s);
unsigned char* CPStrCut(unsigned char* s, short width);
unsigned char* CPStrCopy(const unsigned char* src, unsigned char* dst);
unsigned char* CPStrCopy(const unsigned char* src, unsigned char* dst, short n);
unsigned char* CPStrCopy(const unsigned char* src, short start, unsigned char* dst);
// A length-prefixed text field of a record, size bytes in all: read or written
// never past its own bytes, even when its length byte is damaged.
void CPGetFieldText(const void* field, size_t size, unsigned char* out);
void CPSetFieldText(void* field, size_t size, const unsigned char* text);
unsigned char* CPStrCopy(const unsigned char* src, short start, unsigned char* dst, short count);
short CPStrPos(const unsigned char* s, unsigned char c, bool fromEnd = false);
short CPStrPos(const unsigned char* s, const unsigned char* sub, bool exact);
short CPStrFindSubString(const unsigned char* s, const unsigned char* sub, bool exact);
bool CPStrBeginsWith(const unsigned char* s, const unsigned char* prefix, bool exact);
bool CPStrEndsWith(const unsigned char* s, const unsigned char* suffix, bool exact);
unsigned char* CPStrCtoP(char* s);  // in place; at most 255 characters kept
int32_t CPHexStringToLong(const unsigned char* s);
unsigned char* CPLongToHexString(int32_t v, unsigned char* out, short minDigits);
void CPTextReplaceString(Handle text, const unsigned char* find, const unsigned char* repl);
bool CPDateMayBeFrenchFormat(const unsigned char* s);
bool CPDateMayBeAmericanFormat(const unsigned char* s);
unsigned char* CPDateSwithFrenchAmericanFormat(unsigned char* s);
bool CPStrToDate(const unsigned char* s, uint32_t& date, bool previousMonth);
unsigned char* CPDateToStr(uint32_t date, unsigned char* out);

// A text without the blanks given at either of its ends.
std::string CPTrimmed(std::string_view text, std::string_view blanks = " ");

// A UTF-8 text (a literal of our sources, a name read on the desktop) as the length-prefixed
// Mac Roman the controls and records hold: a character Mac Roman lacks becomes '?', and the
// text is cut at 255 bytes.
CPString CPStringFromUTF8(std::string_view utf8);
// A UTF-8 text as Mac Roman bytes, a character Mac Roman lacks becoming '?'.
std::string CPMacRomanFromUTF8(std::string_view utf8);
// A length-prefixed Mac Roman text as UTF-8.
std::string CPPascalToUTF8(const unsigned char* pascal);

// The platform's string equality on Mac Roman text: with exact false, upper and
// lower case and letters with and without accents compare equal.
bool CPEqualString(const unsigned char* a, const unsigned char* b, bool exact);

// A text longer than 255 characters: its characters and its style runs in two handles.
class CPText {
public:
    CPText();
    explicit CPText(const unsigned char* s);
    virtual ~CPText();
    virtual void Clear();
    virtual void GetAsString(unsigned char* out) const;

    Handle text = nullptr;
    Handle style = nullptr;

    CPText(const CPText&) = delete;
    CPText& operator=(const CPText&) = delete;
};
