// What the readers of the banks' own statement layouts share: field reads over a
// delimited stream that tell a field ending its line from the end of the data, and
// the text, number and date rules of those files.
//
// A field that ends with the file's last line end is a whole field: the line it ends
// is read like any other, whether or not the file goes on after it.
#pragma once

#include "core/CPStream.h"
#include "core/CPString.h"

#include <cstdint>

class KMBDialectFields {
public:
    // stream is not owned; csv: fields may be quoted, separated by separator; otherwise
    // fields end at a TAB.
    KMBDialectFields(CPStream& stream, bool csv, unsigned char separator)
        : mStream(&stream), mCsv(csv), mSeparator(separator) {}

    void SetSeparator(unsigned char separator) { mSeparator = separator; }
    CPStream& Stream() { return *mStream; }
    void Rewind() { mStream->SetMarker(0, kCPFromStart); }
    bool AtEnd() { return mStream->GetMarker() >= mStream->GetLength(); }

    // The next field; false when there is none left (the data ended before it).
    // endOfRecord tells that the field ends its line.
    bool Read(unsigned char* text, bool* endOfRecord);
    // A field that has more fields after it on its line.
    bool Inner(unsigned char* text);
    // A field that ends its line.
    bool Closing(unsigned char* text);
    // The rest of the current line; false when the data ended first.
    bool SkipLine();
    // The read before reached the end of the data (with or without its line end).
    bool EndOfData() const { return mEndOfData; }

private:
    CPStream* mStream;
    bool mCsv;
    unsigned char mSeparator;
    bool mEndOfData = false;
};

// Whether a stream holds a statement of one layout, as probe answers: a probe that
// throws has met what its layout cannot hold, which answers no. The stream is put back
// at its start for the next reader either way.
template <class Probe> bool KMBProbe(CPStream& stream, Probe&& probe) {
    bool yes = false;
    try {
        yes = probe();
    } catch (...) {
        // A file its reader cannot take is not of its layout: a no, not an error.
        yes = false;
    }
    try {
        stream.SetMarker(0, kCPFromStart);
    } catch (...) {
        // The answer stands: whoever reads next places the stream itself and meets the
        // stream's fault there.
    }
    return yes;
}

// ---- text
// Windows-1252 to Mac Roman, in place.
unsigned char* KMBWinToMac(unsigned char* s);
// Spaces at both ends removed, in place.
unsigned char* KMBTrim(unsigned char* s);
// s equals the literal (Mac Roman) with case and accents significant, or ignoring them.
bool KMBIsExactly(const unsigned char* s, const char* literal);
bool KMBIsLoosely(const unsigned char* s, const char* literal);
// s begins with the literal (exact).
bool KMBBeginsWith(const unsigned char* s, const char* literal, bool exact = true);
// A file name ending with ".csv", case ignored.
bool KMBIsCsvName(const unsigned char* name);
// The first four characters, padded with spaces, as a four-char code.
uint32_t KMBFourChars(const unsigned char* s);
// Every from replaced by to, in place; to 0 removes them.
unsigned char* KMBReplace(unsigned char* s, unsigned char from, unsigned char to);

// ---- lines
// Line ends (CR, LF, CR LF) in the first count bytes of a stream; its marker is kept.
uint32_t KMBLineEndsBefore(CPStream& stream, int32_t count);
void KMBCopyCut(const unsigned char* from, unsigned char* to, int max);
void KMBSetText(unsigned char* to, const char* text);

// ---- numbers and dates; an unreadable text throws CPException (list 258: 9 a date,
// 11 an amount)
// The system's number format; an empty text is 0.
double KMBAmount(const unsigned char* text);
// A short date of the system's order, digits and separators only; empty is 0.
uint32_t KMBDate(const unsigned char* text);
// A date from its parts, checked (two-digit years: below 50 is 20xx).
uint32_t KMBDateOf(int day, int month, int year);
[[noreturn]] void KMBBadDate();
[[noreturn]] void KMBBadAmount();
