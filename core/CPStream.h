// Byte streams: every persistent and exchanged form reads and writes through
// CPStream, a marker, a length and two primitive transfers. The typed operations
// on top go in host order; only version numbers and handle sizes follow a data
// encoding, and texts go as they are (callers convert them first).
#pragma once

#include "core/CPDataEncoding.h"
#include "platform/MemoryHandle.h"
#include "platform/PlatformTypes.h"

class CPPersistent;
class CPString;
class CPHandleStream;

// Origin of a marker move.
enum CPStreamFrom : int16_t {
    kCPFromStart = 1,
    kCPFromEnd = 2,
    kCPFromMarker = 3,
};

// Permission of CPFileStream::Open (the platform's permission codes).
enum CPFileAccess : int8_t {
    kCPReadAccess = 1,
    kCPWriteAccess = 2,
    kCPReadWriteAccess = 3,
    // Read and write beside other shared openers (a database shared between processes).
    kCPSharedReadWriteAccess = 4,
};

// Field syntax of ReadText: tab-delimited (TAB by default) or delimited with double
// quotes (";" by default).
enum CPTextFormat : int16_t {
    kCPTabDelimitedText = 1,
    kCPQuotedText = 2,
};

class CPStream {
public:
    CPStream() = default;
    virtual ~CPStream() = default;
    CPStream(const CPStream&) = delete;
    CPStream& operator=(const CPStream&) = delete;

    virtual void SetMarker(int32_t offset, CPStreamFrom from) = 0;
    virtual int32_t GetMarker() = 0;
    virtual void SetLength(int32_t length) = 0;
    virtual int32_t GetLength() = 0;
    // *count bytes at the marker; on return *count holds the bytes moved.
    virtual void WriteData(const void* buffer, int32_t* count) = 0;
    virtual void ReadData(void* buffer, int32_t* count) = 0;

    // The count passed by value; what was moved is not reported.
    void WriteData(const void* buffer, int32_t count);
    void ReadData(void* buffer, int32_t count);
    // A new handle of GetLength bytes, read from the marker on; the caller owns it.
    Handle ReadData();
    // Reads, then puts the marker back.
    void PeekData(void* buffer, int32_t* count);

    void WriteChar(char c);
    void ReadChar(char& c);
    void WriteBool(bool b);
    void ReadBool(bool& b);    // any non-zero byte is true
    void ReadBool(uint8_t& b); // the raw byte
    void WriteShort(int16_t v);
    void WriteShort(uint16_t v);
    void ReadShort(int16_t& v);
    void ReadShort(uint16_t& v);
    void WriteLong(int32_t v);
    void WriteLong(uint32_t v);
    void ReadLong(int32_t& v);
    void ReadLong(uint32_t& v);
    void WriteDouble(double v);
    void ReadDouble(double& v);

    // Four bytes in the encoding's integer order.
    void WriteVersion(uint32_t version, const CPDataEncoding& encoding);
    void ReadVersion(uint32_t& version, const CPDataEncoding& encoding);
    void ReadVersion(int32_t& version, const CPDataEncoding& encoding);

    // The length byte and the characters, unconverted.
    void WriteString(const unsigned char* s);
    void WriteString(const CPString& s);
    void ReadPString(unsigned char* s); // room for 256 bytes
    void ReadString(CPString& s);

    // The size as 32 bits in the encoding's order, then the bytes; a null handle
    // writes a size of 0.
    void WriteHandle(Handle h, const CPDataEncoding& encoding);
    // Creates *h when null, else resizes it. A size beyond the bytes left in the
    // stream throws end of file before anything is allocated.
    void ReadHandle(Handle* h, const CPDataEncoding& encoding);
    // All bytes of the memory stream's handle, with no size before them.
    void WriteHandleStream(CPHandleStream& stream);

    void WriteObject(const CPPersistent& object, const CPDataEncoding& encoding);
    void ReadObject(CPPersistent& object, const CPDataEncoding& encoding);

    // One field of delimited text at the marker, at most 255 characters (the rest
    // of a longer field is skipped). endChar is the byte that ended the field: the
    // separator, CR (also for CR LF) or LF, or 0 at the end of the data.
    void ReadText(unsigned char* text, unsigned char* endChar, bool* endOfData, CPTextFormat format,
                  unsigned char separator);
    void ReadText(CPString& text, unsigned char* endChar, bool* endOfData, CPTextFormat format,
                  unsigned char separator);

    // Bytes between the marker and the end (0 when the marker is beyond it).
    int32_t GetRemaining();
};

// Declares, inside a stream, its own two primitive transfers (the typed ones staying
// CPStream's).
#define CP_STREAM_TRANSFERS                                       \
    void WriteData(const void* buffer, int32_t* count) override;  \
    void ReadData(void* buffer, int32_t* count) override;         \
    using CPStream::ReadData;                                     \
    using CPStream::WriteData

// Over a block of memory the caller owns; its length is fixed.
class CPPtrStream : public CPStream {
public:
    CPPtrStream(void* address, uint32_t length);

    void SetMarker(int32_t offset, CPStreamFrom from) override;
    int32_t GetMarker() override { return mMarker; }
    void SetLength(int32_t) override {}
    int32_t GetLength() override;
    CP_STREAM_TRANSFERS;

private:
    // Bytes a transfer of count may move at the marker.
    int32_t Clamp(int32_t count) const;

    char* mAddress;
    uint32_t mLength;
    int32_t mMarker = 0;
};

// Over a growable relocatable handle, owned or not.
class CPHandleStream : public CPStream {
public:
    CPHandleStream(Handle h, bool owns);
    // With makeHandle a new empty handle, else none until the first write.
    explicit CPHandleStream(bool makeHandle = true, bool owns = true);
    ~CPHandleStream() override;

    operator char**() const { return mHandle; }

    // Beyond the length from the start grows the handle; the marker never goes below 0.
    void SetMarker(int32_t offset, CPStreamFrom from) override;
    int32_t GetMarker() override { return mMarker; }
    void SetLength(int32_t length) override;
    int32_t GetLength() override;
    CP_STREAM_TRANSFERS;

    virtual void SetHandle(Handle h, bool owns);
    // A copy of the bytes the caller owns, or null without a handle.
    virtual Handle GetHandleCopy();

private:
    Handle mHandle = nullptr;
    bool mOwns = false;
    int32_t mMarker = 0;
};
