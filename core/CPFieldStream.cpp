#include "core/CPFieldStream.h"

#include "core/CPString.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned char kTab = '\t';
constexpr unsigned char kCR = '\r';
constexpr unsigned char kLF = '\n';
constexpr unsigned char kQuote = '"';
constexpr int32_t kMaxField = 255;

bool IsLineEnd(unsigned char c) {
    return c == kCR || c == kLF;
}

void Append(unsigned char* text, unsigned char c) {
    if (text[0] < kMaxField) text[++text[0]] = c;
}

bool EndsField(unsigned char c, unsigned char separator) {
    return c == separator || IsLineEnd(c);
}

// The rest of a field longer than 255 bytes, skipped with its end, quotes uninterpreted.
void SkipRestOfField(CPStream& stream, int32_t length, unsigned char separator, unsigned char* endChar,
                     bool* endOfData) {
    unsigned char buffer[kMaxField];
    for (;;) {
        int32_t marker = stream.GetMarker();
        int32_t n = std::clamp<int32_t>(length - marker, 0, kMaxField);
        if (n > 0) stream.ReadData(buffer, &n);
        if (n <= 0) {
            *endOfData = true;
            return;
        }
        auto it = std::find_if(buffer, buffer + n, [separator](unsigned char c) { return EndsField(c, separator); });
        if (it != buffer + n) {
            int32_t after = marker + int32_t(it - buffer) + 1;
            *endChar = *it;
            stream.SetMarker(after, kCPFromStart);
            *endOfData = after >= length;
            return;
        }
    }
}

// CR LF ends a record as CR does, and is reported as CR: the LF after a CR is taken.
void SkipLineFeed(CPStream& stream, int32_t length, bool* endOfData) {
    unsigned char next = 0;
    int32_t n = 1;
    stream.ReadData(&next, &n);
    if (n == 1 && next == kLF)
        *endOfData = stream.GetMarker() >= length;
    else if (n == 1)
        stream.SetMarker(-1, kCPFromMarker);
}

} // namespace

// ---- reading one field

void CPStream::ReadText(unsigned char* text, unsigned char* endChar, bool* endOfData, CPTextFormat format,
                        unsigned char separator) {
    const bool quoted = format == kCPQuotedText;
    if (separator == 0) separator = quoted ? ';' : kTab;
    const auto ends = [separator](unsigned char c) { return EndsField(c, separator); };

    text[0] = 0;
    *endChar = 0;
    *endOfData = false;
    const int32_t length = GetLength();
    const int32_t start = GetMarker();
    const int32_t limit = std::clamp<int32_t>(length - start, 0, kMaxField);
    if (limit == 0) {
        *endOfData = true;
        return;
    }
    // Most fields are short: the bytes are taken a few dozen at a time, up to 255,
    // rather than 255 for every field.
    constexpr int32_t kStep = 48;
    unsigned char buffer[kMaxField];
    int32_t window = 0;
    bool dry = false; // the stream gave less than asked: nothing more comes
    const auto more = [&] {
        if (dry || window == limit) return false;
        int32_t n = std::min(kStep, limit - window);
        ReadData(buffer + window, &n);
        if (n <= 0) {
            dry = true;
            return false;
        }
        dry = n < std::min(kStep, limit - window);
        window += n;
        return true;
    };
    if (!more()) { // a stream that moved nothing has nothing more to give
        *endOfData = true;
        return;
    }

    bool found = false, inQuotes = false;
    for (int32_t i = 0; i < window || more(); ++i) {
        unsigned char c = buffer[i];
        if (quoted && c == kQuote) {
            if (i == 0) {
                inQuotes = true;
            } else if (inQuotes) {
                if ((i + 1 < window || more()) && buffer[i + 1] == kQuote) {
                    Append(text, kQuote);
                    ++i;
                } else {
                    inQuotes = false;
                }
            }
            // A quote outside quotes after the first position is dropped.
            continue;
        }
        if (!inQuotes && ends(c)) {
            *endChar = c;
            SetMarker(start + i + 1, kCPFromStart);
            *endOfData = start + i + 1 >= length;
            found = true;
            break;
        }
        Append(text, c);
    }
    const bool full = window == kMaxField;
    if (*endOfData) return;

    if (!found) {
        if (!full) return; // the field ran to the end: the next read reports it
        SkipRestOfField(*this, length, separator, endChar, endOfData);
        if (*endOfData) return;
    }

    if (*endChar == kCR) SkipLineFeed(*this, length, endOfData);
}

void CPStream::ReadText(CPString& text, unsigned char* endChar, bool* endOfData, CPTextFormat format,
                        unsigned char separator) {
    Str255 s;
    ReadText(s, endChar, endOfData, format, separator);
    text = s;
}

// ---- CPTextStream

void CPTextStream::WriteText(const unsigned char* text, bool, bool) {
    WriteData(text + 1, int32_t(text[0]));
}

void CPTextStream::WriteEndOfLine(bool) {
    WriteChar(char(kCR));
}

// ---- CPFormattedStream

void CPFormattedStream::WriteFixWidthField(const unsigned char* text, bool endOfRecord, int16_t width,
                                           bool padAfter, unsigned char padChar) {
    width = std::clamp<int16_t>(width, 0, kMaxField);
    Str255 field;
    CPStrCopy(text, field, width);
    while (field[0] < width) {
        if (padAfter)
            Append(field, padChar);
        else
            CPStrInsert(field, 1, padChar);
    }
    WriteField(field, endOfRecord);
}

int32_t CPFormattedStream::CountRecords(bool restoreMarker, CPTextFormat format, unsigned char separator) {
    const int32_t saved = GetMarker();
    SetMarker(0, kCPFromStart);
    Str255 text;
    unsigned char end = 0;
    bool endOfData = false;
    int32_t count = 0;
    do {
        do {
            ReadText(text, &end, &endOfData, format, separator);
        } while (end == separator && !endOfData);
        ++count;
    } while (IsLineEnd(end) && !endOfData);
    if (restoreMarker) SetMarker(saved, kCPFromStart);
    return count;
}

bool CPFormattedStream::SeekRecord(int32_t n, CPTextFormat format, unsigned char separator) {
    SetMarker(0, kCPFromStart);
    for (int32_t r = 1; r < n; ++r)
        if (!SkipRecord(format, separator)) return false;
    return true;
}

bool CPFormattedStream::SkipRecord(CPTextFormat format, unsigned char separator) {
    Str255 text;
    unsigned char end = 0;
    bool endOfData = false;
    do {
        ReadText(text, &end, &endOfData, format, separator);
    } while (end == separator && !endOfData);
    return IsLineEnd(end) && !endOfData;
}

bool CPFormattedStream::GoToNextRecord() {
    Str255 text;
    bool endOfRecord = false, endOfData = false;
    do {
        endOfData = ReadField(text, &endOfRecord);
    } while (!endOfRecord && !endOfData);
    // A record that ran to the end of the data has none after it.
    return !endOfData && GetMarker() < GetLength();
}

int32_t CPFormattedStream::CountFields(bool restoreMarker, bool* endOfData, CPTextFormat format,
                                       unsigned char separator) {
    const int32_t saved = GetMarker();
    Str255 text;
    unsigned char end = 0;
    bool eod = false;
    int32_t count = 0;
    do {
        ReadText(text, &end, &eod, format, separator);
        ++count;
    } while (end == separator && !eod);
    if (endOfData) *endOfData = eod;
    if (restoreMarker) SetMarker(saved, kCPFromStart);
    return count;
}

bool CPFormattedStream::SeekField(int32_t n, CPTextFormat format, unsigned char separator) {
    Str255 text;
    unsigned char end = 0;
    bool endOfData = false;
    for (int32_t f = 1; f < n; ++f) {
        ReadText(text, &end, &endOfData, format, separator);
        // A field ended by nothing ran to the end of the data.
        if (IsLineEnd(end) || end == 0 || endOfData) return false;
    }
    return true;
}

bool CPFormattedStream::ReadOneField(unsigned char* text, bool* endOfRecord, CPTextFormat format,
                                     unsigned char separator) {
    unsigned char end = 0;
    bool endOfData = false;
    ReadText(text, &end, &endOfData, format, separator);
    if (endOfRecord) *endOfRecord = endOfData || end == 0 || IsLineEnd(end);
    return endOfData;
}

// ---- CPTabCrStream

int32_t CPTabCrStream::GetNbOfRecords(bool restoreMarker) {
    return CountRecords(restoreMarker, kCPTabDelimitedText, kTab);
}

bool CPTabCrStream::GoToRecord(int32_t n) {
    return SeekRecord(n, kCPTabDelimitedText, kTab);
}

bool CPTabCrStream::GoToNextRecord() {
    return SkipRecord(kCPTabDelimitedText, kTab);
}

int32_t CPTabCrStream::GetNbOfFields(bool restoreMarker, bool* endOfData) {
    return CountFields(restoreMarker, endOfData, kCPTabDelimitedText, kTab);
}

bool CPTabCrStream::GoToField(int32_t n) {
    return SeekField(n, kCPTabDelimitedText, kTab);
}

bool CPTabCrStream::ReadField(unsigned char* text, bool* endOfRecord) {
    return ReadOneField(text, endOfRecord, kCPTabDelimitedText, kTab);
}

void CPTabCrStream::WriteField(const unsigned char* text, bool endOfRecord) {
    // A TAB or line end inside a value would end its field or record for every reader:
    // it is written as a space, so the columns after it stay in place. The field and
    // what ends it go in one write.
    unsigned char out[256 + 2];
    int32_t n = 0;
    for (int i = 1; i <= text[0]; ++i) {
        const unsigned char c = text[i];
        out[n++] = c == kTab || c == kCR || c == kLF ? ' ' : c;
    }
    if (!endOfRecord) {
        out[n++] = kTab;
    } else {
        out[n++] = kCR;
        if (!mCrOnly) out[n++] = kLF;
    }
    WriteData(out, n);
}

// ---- CPCSVStream

int32_t CPCSVStream::GetNbOfRecords(bool restoreMarker) {
    return CountRecords(restoreMarker, kCPQuotedText, ReadSeparator());
}

bool CPCSVStream::GoToRecord(int32_t n) {
    return SeekRecord(n, kCPQuotedText, ReadSeparator());
}

bool CPCSVStream::GoToNextRecord() {
    return SkipRecord(kCPQuotedText, ReadSeparator());
}

int32_t CPCSVStream::GetNbOfFields(bool restoreMarker, bool* endOfData) {
    return CountFields(restoreMarker, endOfData, kCPQuotedText, ReadSeparator());
}

bool CPCSVStream::GoToField(int32_t n) {
    return SeekField(n, kCPQuotedText, ReadSeparator());
}

bool CPCSVStream::ReadField(unsigned char* text, bool* endOfRecord) {
    return ReadOneField(text, endOfRecord, kCPQuotedText, ReadSeparator());
}

void CPCSVStream::WriteField(const unsigned char* text, bool endOfRecord) {
    // The field and what ends it go in one write: a quoted field doubles at most its
    // 255 characters.
    unsigned char out[2 * 255 + 2 + 2];
    int32_t n = 0;
    if (mQuote) {
        out[n++] = kQuote;
        for (int i = 1; i <= text[0]; ++i) {
            if (text[i] == kQuote) out[n++] = kQuote;
            out[n++] = text[i];
        }
        out[n++] = kQuote;
    } else {
        std::memcpy(out, text + 1, text[0]);
        n = text[0];
    }
    if (endOfRecord) {
        out[n++] = kCR;
        out[n++] = kLF;
    } else {
        out[n++] = mSeparator;
    }
    WriteData(out, n);
}

// ---- CPQIFStream

namespace {
constexpr unsigned char kQIFSeparator = ';';
constexpr unsigned char kQIFRecordEnd = '^';
} // namespace

int32_t CPQIFStream::GetNbOfRecords(bool restoreMarker) {
    const int32_t saved = GetMarker();
    // Every record GoToRecord reaches counts, the last one too when no "^" closes it.
    int32_t count = 0;
    if (GetLength() > 0) {
        SetMarker(0, kCPFromStart);
        count = 1;
        while (CPQIFStream::GoToNextRecord()) ++count;
    }
    if (restoreMarker) SetMarker(saved, kCPFromStart);
    return count;
}

bool CPQIFStream::GoToRecord(int32_t n) {
    SetMarker(0, kCPFromStart);
    for (int32_t r = 1; r < n; ++r)
        if (!CPQIFStream::GoToNextRecord()) return false;
    return true;
}

bool CPQIFStream::GoToNextRecord() {
    // Past the next line that starts with "^".
    Str255 line;
    unsigned char end = 0;
    bool endOfData = false;
    for (;;) {
        ReadText(line, &end, &endOfData, kCPTabDelimitedText, kCR);
        if (line[0] >= 1 && line[1] == kQIFRecordEnd) break;
        if (endOfData) return false;
    }
    return IsLineEnd(end) && !endOfData;
}

int32_t CPQIFStream::GetNbOfFields(bool restoreMarker, bool* endOfData) {
    return CountFields(restoreMarker, endOfData, kCPQuotedText, kQIFSeparator);
}

bool CPQIFStream::GoToField(int32_t n) {
    return SeekField(n, kCPQuotedText, kQIFSeparator);
}

bool CPQIFStream::ReadField(unsigned char* text, bool* endOfRecord) {
    return ReadOneField(text, endOfRecord, kCPQuotedText, kQIFSeparator);
}

void CPQIFStream::WriteField(const unsigned char* text, bool endOfRecord) {
    WriteData(text + 1, int32_t(text[0]));
    if (endOfRecord) {
        WriteChar(char(kCR));
        WriteChar(char(kLF));
    } else {
        WriteChar(char(kQIFSeparator));
    }
}
