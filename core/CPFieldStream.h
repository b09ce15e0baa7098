// Delimited text over any byte stream: a plain text writer and the field streams
// (tab-separated, CSV, QIF) that count, seek, read and write fields and records.
// Fields are length-prefixed strings of at most 255 characters; longer input is cut.
// No character-set conversion happens here: callers convert.
//
// A record ends at CR, CR LF or a lone LF, so files written on any system read alike.
#pragma once

#include "core/CPStream.h"

// A stream over another stream it does not own; marker, length and transfers are
// those of that stream.
class CPStreamOver : public CPStream {
public:
    explicit CPStreamOver(CPStream& stream) : mStream(&stream) {}

    void SetMarker(int32_t offset, CPStreamFrom from) override { mStream->SetMarker(offset, from); }
    int32_t GetMarker() override { return mStream->GetMarker(); }
    void SetLength(int32_t length) override { mStream->SetLength(length); }
    int32_t GetLength() override { return mStream->GetLength(); }
    void WriteData(const void* buffer, int32_t* count) override { mStream->WriteData(buffer, count); }
    void ReadData(void* buffer, int32_t* count) override { mStream->ReadData(buffer, count); }
    using CPStream::ReadData;
    using CPStream::WriteData;

protected:
    CPStream* mStream;
};

// Writes texts into another stream.
class CPTextStream : public CPStreamOver {
public:
    explicit CPTextStream(CPStream& stream) : CPStreamOver(stream) {}

    // The characters without the length byte; the flags are not used.
    virtual void WriteText(const unsigned char* text, bool, bool);
    // One CR; the flag is not used.
    virtual void WriteEndOfLine(bool);
};

// A field stream over another stream it does not own.
class CPFormattedStream : public CPStreamOver {
public:
    explicit CPFormattedStream(CPStream& stream) : CPStreamOver(stream) {}

    // Records from the start of the data (at least 1); with restore the marker comes
    // back, else it stays where counting stopped.
    virtual int32_t GetNbOfRecords(bool restoreMarker) = 0;
    // From the start, to the first field of record n; false when there is none.
    virtual bool GoToRecord(int32_t n) = 0;
    // Fields from the marker to the end of its record (at least 1).
    virtual int32_t GetNbOfFields(bool restoreMarker, bool* endOfData) = 0;
    // From the marker, to field n of the current record; false when the record or
    // the data ends first.
    virtual bool GoToField(int32_t n) = 0;
    virtual void WriteField(const unsigned char* text, bool endOfRecord) = 0;
    // Returns the end-of-data flag.
    virtual bool ReadField(unsigned char* text, bool* endOfRecord) = 0;
    // From the first field of a record, to the first field of the next one; false
    // when there is none. Walking the records in turn with it reads the data once,
    // where GoToRecord starts again from the start each time. By default a record
    // ends where ReadField reports its end; kinds whose records end otherwise override it.
    virtual bool GoToNextRecord();

    // The text cut or padded to width characters (at most 255), the pad going after
    // the text or before it.
    void WriteFixWidthField(const unsigned char* text, bool endOfRecord, int16_t width, bool padAfter,
                            unsigned char padChar);

protected:
    // The record and field walks shared by the delimited kinds.
    int32_t CountRecords(bool restoreMarker, CPTextFormat format, unsigned char separator);
    bool SeekRecord(int32_t n, CPTextFormat format, unsigned char separator);
    bool SkipRecord(CPTextFormat format, unsigned char separator);
    int32_t CountFields(bool restoreMarker, bool* endOfData, CPTextFormat format, unsigned char separator);
    bool SeekField(int32_t n, CPTextFormat format, unsigned char separator);
    bool ReadOneField(unsigned char* text, bool* endOfRecord, CPTextFormat format, unsigned char separator);
};

// Tab-separated: each field followed by TAB, a record ended by CR LF (CR alone with
// the CR-only flag).
class CPTabCrStream : public CPFormattedStream {
public:
    explicit CPTabCrStream(CPStream& stream, bool crOnly = false)
        : CPFormattedStream(stream), mCrOnly(crOnly) {}

    int32_t GetNbOfRecords(bool restoreMarker) override;
    bool GoToRecord(int32_t n) override;
    bool GoToNextRecord() override;
    int32_t GetNbOfFields(bool restoreMarker, bool* endOfData) override;
    bool GoToField(int32_t n) override;
    void WriteField(const unsigned char* text, bool endOfRecord) override;
    bool ReadField(unsigned char* text, bool* endOfRecord) override;

private:
    bool mCrOnly;
};

// Fields separated by a character (";" when reading with 0) and optionally enclosed
// in double quotes, records ended by CR LF. A writer gives a non-zero separator: it
// is written as it was given.
class CPCSVStream : public CPFormattedStream {
public:
    CPCSVStream(CPStream& stream, unsigned char separator, bool quote)
        : CPFormattedStream(stream), mSeparator(separator), mQuote(quote) {}

    void SetSepChar(unsigned char separator) { mSeparator = separator; }
    void SetExportGuillements(bool quote) { mQuote = quote; }

    int32_t GetNbOfRecords(bool restoreMarker) override;
    bool GoToRecord(int32_t n) override;
    bool GoToNextRecord() override;
    int32_t GetNbOfFields(bool restoreMarker, bool* endOfData) override;
    bool GoToField(int32_t n) override;
    // With the quote flag, a double quote inside the text is written twice so that
    // the field reads back as it was.
    void WriteField(const unsigned char* text, bool endOfRecord) override;
    bool ReadField(unsigned char* text, bool* endOfRecord) override;

private:
    unsigned char ReadSeparator() const { return mSeparator ? mSeparator : ';'; }

    unsigned char mSeparator;
    bool mQuote;
};

// QIF: fields separated by ";" within lines; a record ends at a line that starts with "^".
class CPQIFStream : public CPFormattedStream {
public:
    explicit CPQIFStream(CPStream& stream) : CPFormattedStream(stream) {}

    // The records from the start of the data: those closed by a "^" line, and a last
    // one that no "^" closes (GoToRecord reaches it).
    int32_t GetNbOfRecords(bool restoreMarker) override;
    bool GoToRecord(int32_t n) override;
    bool GoToNextRecord() override;
    int32_t GetNbOfFields(bool restoreMarker, bool* endOfData) override;
    bool GoToField(int32_t n) override;
    // The text, then ";" or CR LF.
    void WriteField(const unsigned char* text, bool endOfRecord) override;
    bool ReadField(unsigned char* text, bool* endOfRecord) override;
};
