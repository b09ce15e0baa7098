#include "core/CPStream.h"

#include "core/CPArray.h"
#include "core/CPException.h"
#include "core/CPHandle.h"
#include "core/CPString.h"

#include <algorithm>
#include <cstring>

namespace {
uint32_t Swap32If(uint32_t v, const CPDataEncoding& encoding) {
    return CPNeedByteSwapping(encoding) ? __builtin_bswap32(v) : v;
}
} // namespace

// ---- CPStream

void CPStream::WriteData(const void* buffer, int32_t count) {
    WriteData(buffer, &count);
}

void CPStream::ReadData(void* buffer, int32_t count) {
    ReadData(buffer, &count);
}

Handle CPStream::ReadData() {
    int32_t length = std::max<int32_t>(GetLength(), 0);
    CPStackHandle h{size_t(length)};
    {
        CPStackHandleLock lock(h);
        ReadData(*h.Get(), length);
    }
    return h.Release();
}

void CPStream::PeekData(void* buffer, int32_t* count) {
    int32_t marker = GetMarker();
    ReadData(buffer, count);
    SetMarker(marker, kCPFromStart);
}

void CPStream::WriteChar(char c) {
    WriteData(&c, 1);
}
void CPStream::ReadChar(char& c) {
    ReadData(&c, 1);
}

void CPStream::WriteBool(bool b) {
    uint8_t v = b ? 1 : 0;
    WriteData(&v, 1);
}
void CPStream::ReadBool(bool& b) {
    uint8_t v = b ? 1 : 0;
    ReadData(&v, 1);
    b = v != 0;
}
void CPStream::ReadBool(uint8_t& b) {
    ReadData(&b, 1);
}

void CPStream::WriteShort(int16_t v) {
    WriteData(&v, 2);
}
void CPStream::WriteShort(uint16_t v) {
    WriteData(&v, 2);
}
void CPStream::ReadShort(int16_t& v) {
    ReadData(&v, 2);
}
void CPStream::ReadShort(uint16_t& v) {
    ReadData(&v, 2);
}
void CPStream::WriteLong(int32_t v) {
    WriteData(&v, 4);
}
void CPStream::WriteLong(uint32_t v) {
    WriteData(&v, 4);
}
void CPStream::ReadLong(int32_t& v) {
    ReadData(&v, 4);
}
void CPStream::ReadLong(uint32_t& v) {
    ReadData(&v, 4);
}
void CPStream::WriteDouble(double v) {
    WriteData(&v, 8);
}
void CPStream::ReadDouble(double& v) {
    ReadData(&v, 8);
}

void CPStream::WriteVersion(uint32_t version, const CPDataEncoding& encoding) {
    WriteLong(Swap32If(version, encoding));
}

void CPStream::ReadVersion(uint32_t& version, const CPDataEncoding& encoding) {
    uint32_t v = Swap32If(version, encoding);
    ReadLong(v);
    version = Swap32If(v, encoding);
}

void CPStream::ReadVersion(int32_t& version, const CPDataEncoding& encoding) {
    uint32_t v = uint32_t(version);
    ReadVersion(v, encoding);
    version = int32_t(v);
}

void CPStream::WriteString(const unsigned char* s) {
    WriteData(s, int32_t(s[0]) + 1);
}

void CPStream::WriteString(const CPString& s) {
    WriteString(static_cast<const unsigned char*>(s));
}

void CPStream::ReadPString(unsigned char* s) {
    uint8_t length = 0;
    int32_t count = 1;
    ReadData(&length, &count);
    if (count < 1) {
        s[0] = 0;
        return;
    }
    count = length;
    ReadData(s + 1, &count);
    // A stream that ends early gives the characters that were there.
    s[0] = uint8_t(std::clamp<int32_t>(count, 0, length));
}

void CPStream::ReadString(CPString& s) {
    Str255 text;
    ReadPString(text);
    s = text;
}

void CPStream::WriteHandle(Handle h, const CPDataEncoding& encoding) {
    size_t size = CPGetHandleSize(h);
    WriteLong(Swap32If(uint32_t(size), encoding));
    if (size == 0) return;
    CPStackHandleLock lock(h);
    WriteData(*h, int32_t(size));
}

void CPStream::ReadHandle(Handle* h, const CPDataEncoding& encoding) {
    uint32_t size = 0;
    ReadLong(size);
    size = Swap32If(size, encoding);
    // Nothing is allocated for a size the stream cannot hold.
    if (size > uint32_t(GetRemaining())) throw CPException(kEofErr);
    CPSizeHandle(*h, size);
    if (size == 0) return;
    CPStackHandleLock lock(*h);
    ReadData(**h, int32_t(size));
}

void CPStream::WriteHandleStream(CPHandleStream& stream) {
    Handle h = stream;
    size_t size = CPGetHandleSize(h);
    if (size == 0) return;
    CPStackHandleLock lock(h);
    WriteData(*h, int32_t(size));
}

void CPStream::WriteObject(const CPPersistent& object, const CPDataEncoding& encoding) {
    object.PutTo(*this, encoding);
}

void CPStream::ReadObject(CPPersistent& object, const CPDataEncoding& encoding) {
    object.GetFrom(*this, encoding);
}

int32_t CPStream::GetRemaining() {
    return std::max<int32_t>(GetLength() - GetMarker(), 0);
}

// ---- CPPtrStream

CPPtrStream::CPPtrStream(void* address, uint32_t length)
    : mAddress(static_cast<char*>(address)), mLength(length) {}

void CPPtrStream::SetMarker(int32_t offset, CPStreamFrom from) {
    // Unchecked, as the platform's pointer streams: a later transfer clamps.
    switch (from) {
    case kCPFromStart:
        mMarker = offset;
        break;
    case kCPFromEnd:
        mMarker = int32_t(int64_t(GetLength()) - offset);
        break;
    case kCPFromMarker:
        mMarker = int32_t(int64_t(mMarker) + offset);
        break;
    }
}

int32_t CPPtrStream::GetLength() {
    return int32_t(std::min<uint32_t>(mLength, INT32_MAX));
}

int32_t CPPtrStream::Clamp(int32_t count) const {
    // A marker outside the block moves nothing, whichever side it lies on.
    if (count <= 0 || mMarker < 0 || uint32_t(mMarker) >= mLength) return 0;
    return int32_t(std::min<int64_t>(count, int64_t(mLength) - mMarker));
}

void CPPtrStream::WriteData(const void* buffer, int32_t* count) {
    int32_t n = Clamp(*count);
    if (n) std::memmove(mAddress + mMarker, buffer, size_t(n));
    mMarker += n;
    *count = n;
}

void CPPtrStream::ReadData(void* buffer, int32_t* count) {
    int32_t n = Clamp(*count);
    if (n) std::memmove(buffer, mAddress + mMarker, size_t(n));
    mMarker += n;
    *count = n;
}

// ---- CPHandleStream

CPHandleStream::CPHandleStream(Handle h, bool owns) : mHandle(h), mOwns(owns) {}

CPHandleStream::CPHandleStream(bool makeHandle, bool owns) : mOwns(owns) {
    if (makeHandle) mHandle = CPNewHandle();
}

CPHandleStream::~CPHandleStream() {
    if (mOwns && mHandle) CPDisposeHandle(mHandle);
}

void CPHandleStream::SetMarker(int32_t offset, CPStreamFrom from) {
    int32_t length = GetLength();
    int64_t target = 0;
    switch (from) {
    case kCPFromStart:
        target = offset;
        break;
    case kCPFromEnd:
        target = offset <= length ? int64_t(length) - offset : 0;
        break;
    case kCPFromMarker:
        target = int64_t(mMarker) + offset;
        break;
    }
    // A position before the start would make the next transfer write outside the block.
    target = std::clamp<int64_t>(target, 0, INT32_MAX);
    if (target > length && from != kCPFromEnd) SetLength(int32_t(target));
    mMarker = int32_t(target);
}

int32_t CPHandleStream::GetLength() {
    return int32_t(CPGetHandleSize(mHandle));
}

void CPHandleStream::SetLength(int32_t length) {
    length = std::max<int32_t>(length, 0);
    if (!mHandle)
        mHandle = CPNewHandle(size_t(length));
    else
        CPSetHandleSize(mHandle, size_t(length));
    if (mMarker > length) mMarker = length;
}

void CPHandleStream::WriteData(const void* buffer, int32_t* count) {
    int32_t n = std::max<int32_t>(*count, 0);
    if (int64_t(mMarker) + n > INT32_MAX)
        throw CPException(kMemFullErr, kCPErrorStrings, kCPMemoryErrorIndex);
    int32_t end = mMarker + n;
    if (end > GetLength()) SetLength(end);
    if (n) std::memmove(*mHandle + mMarker, buffer, size_t(n));
    mMarker = end;
    *count = n;
}

void CPHandleStream::ReadData(void* buffer, int32_t* count) {
    int32_t n = std::clamp<int32_t>(*count, 0, std::max<int32_t>(GetLength() - mMarker, 0));
    if (n) std::memmove(buffer, *mHandle + mMarker, size_t(n));
    mMarker += n;
    *count = n;
}

void CPHandleStream::SetHandle(Handle h, bool owns) {
    if (h != mHandle) {
        if (mOwns && mHandle) CPDisposeHandle(mHandle);
        mHandle = h;
    }
    mOwns = owns;
    mMarker = 0;
}

Handle CPHandleStream::GetHandleCopy() {
    return mHandle ? CPNewHandle(mHandle) : nullptr;
}
