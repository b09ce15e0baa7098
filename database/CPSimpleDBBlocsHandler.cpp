#include "database/CPSimpleDBBlocsHandler.h"

#include "core/CPException.h"
#include "core/CPStream.h"
#include "database/CPSimpleDBErrors.h"
#include "database/CPSimpleDBProvider.h"

#include <cstring>
#include <vector>

namespace {


// The largest stream the 32-bit offsets of a stream can address.
constexpr uint64_t kMaxStream = 0x7FFFFFFF;

// The free-run header of count blocks, in host form.
CPSimpleDBDataHeader FreeRunHeader(uint32_t count) {
    CPSimpleDBDataHeader header(kCPSimpleDBUnknownType, kCPSimpleDBBinaryFormat);
    header.info.flags |= kCPSimpleDBFreeBit;
    header.size = count * kCPSimpleDBBlockSize - kCPSimpleDBDataHeaderSize;
    header.checkSum = 0;
    return header;
}

// The stored bytes of a header (encoded for the encoding its descriptor names).
void PutHeader(uint8_t* out, const CPSimpleDBDataHeader& header) {
    CPSimpleDBDataHeader stored = header;
    CPDataEncoding encoding;
    header.info.GetEncoding(encoding);
    stored.Encode(encoding);
    std::memcpy(out, &stored, sizeof(stored));
}

} // namespace

CPSimpleDBBlocsHandler::CPSimpleDBBlocsHandler(CPHandleStream& stream, uint32_t baseOffset)
    : mStream(&stream), mBaseOffset(baseOffset) {}

void CPSimpleDBBlocsHandler::SetStream(CPHandleStream& stream, uint32_t baseOffset) {
    SetStream(static_cast<CPStream&>(stream), baseOffset);
}

void CPSimpleDBBlocsHandler::SetStream(CPStream& stream, uint32_t baseOffset) {
    mStream = &stream;
    mBaseOffset = baseOffset;
    ForgetFreeRuns();
    // An empty area has no free run: nothing to walk before the first add.
    if (GetAllBlocsSize() == 0) mRunsKnown = true;
}

// ---- free runs kept in memory

void CPSimpleDBBlocsHandler::NoteWritten(uint32_t refnum, uint32_t count) {
    if (!mRunsKnown) return;
    const uint64_t end = uint64_t(refnum) + count;
    auto it = mRuns.upper_bound(refnum);
    if (it != mRuns.begin()) --it;
    while (it != mRuns.end() && it->first < end) {
        if (uint64_t(it->first) + it->second > refnum)
            it = mRuns.erase(it);
        else
            ++it;
    }
}

void CPSimpleDBBlocsHandler::NoteFreeRun(uint32_t refnum, uint32_t count) {
    if (!mRunsKnown) return;
    NoteWritten(refnum, count);
    mRuns[refnum] = count;
}

void CPSimpleDBBlocsHandler::NoteLength(uint32_t blocks) {
    if (!mRunsKnown) return;
    // Runs cut by the new end are no longer whole: they are forgotten.
    while (!mRuns.empty()) {
        auto last = std::prev(mRuns.end());
        if (uint64_t(last->first) + last->second - 1 <= blocks) break;
        mRuns.erase(last);
    }
}

void CPSimpleDBBlocsHandler::LearnFreeRuns() {
    mRuns.clear();
    uint32_t at = 0;
    if (GetFirstRefnum(&at)) {
        CPSimpleDBDataHeader header;
        do {
            ReadHeader(at, &header);
            if (header.info.IsFree()) mRuns[at] = uint32_t(std::min<uint64_t>(BlocksOf(header.size), UINT32_MAX));
        } while (GetNextRefnum(header, &at));
    }
    mRunsKnown = true;
}

// ---- block area

uint32_t CPSimpleDBBlocsHandler::GetAllBlocsSize() {
    const int32_t length = mStream->GetLength();
    return length > int32_t(mBaseOffset) ? uint32_t(length) - mBaseOffset : 0;
}

uint32_t CPSimpleDBBlocsHandler::GetNbOfBlocs() {
    const uint32_t size = GetAllBlocsSize();
    if (size % kCPSimpleDBBlockSize) CPSimpleDBFail(kCPSimpleDBBlockAreaErr);
    return size / kCPSimpleDBBlockSize;
}

void CPSimpleDBBlocsHandler::SetNbOfBlocs(uint32_t count) {
    mStream->SetLength(int32_t(uint64_t(count) * kCPSimpleDBBlockSize + mBaseOffset));
    NoteLength(count);
}

void CPSimpleDBBlocsHandler::SetAllBlocsSize(uint32_t size) {
    if (size % kCPSimpleDBBlockSize) CPSimpleDBFail(kCPSimpleDBBlockAreaErr);
    mStream->SetLength(int32_t(size + mBaseOffset));
    NoteLength(size / kCPSimpleDBBlockSize);
}

void CPSimpleDBBlocsHandler::ReadAllBlocs(void* buffer) {
    const uint32_t size = GetAllBlocsSize();
    mStream->SetMarker(int32_t(mBaseOffset), kCPFromStart);
    mStream->ReadData(buffer, int32_t(size));
}

uint32_t CPSimpleDBBlocsHandler::GetDataBlocsNbr(uint32_t size, uint32_t* lastFree) {
    const uint64_t used = uint64_t(size) + kCPSimpleDBDataHeaderSize;
    if (lastFree) *lastFree = kCPSimpleDBBlockSize - uint32_t(used % kCPSimpleDBBlockSize);
    return uint32_t(BlocksOf(size));
}

bool CPSimpleDBBlocsHandler::GetFirstRefnum(uint32_t* refnum) {
    if (GetNbOfBlocs() == 0) return false;
    *refnum = 1;
    return true;
}

bool CPSimpleDBBlocsHandler::GetNextRefnum(const CPSimpleDBDataHeader& header, uint32_t* refnum) {
    // Every record takes at least one block, so a walk always moves on.
    const uint64_t next = uint64_t(*refnum) + BlocksOf(header.size);
    if (next > GetNbOfBlocs()) return false;
    *refnum = uint32_t(next);
    return true;
}

// ---- reading and writing blocks

void CPSimpleDBBlocsHandler::ReadHeader(uint32_t refnum, CPSimpleDBDataHeader* header, CPDataEncoding* encoding) {
    if (refnum == 0 || refnum > GetNbOfBlocs()) CPSimpleDBFail(kCPSimpleDBRefnumErr);
    CPSimpleDBDataHeader found;
    mStream->SetMarker(int32_t(Offset(refnum)), kCPFromStart);
    mStream->ReadData(&found, int32_t(sizeof(found)));
    const CPDataEncoding stored = found.Decode();
    if (found.marker != kCPSimpleDBDataMarker) CPSimpleDBFail(kCPSimpleDBDataMarkerErr);
    *header = found;
    if (encoding) *encoding = stored;
}

void CPSimpleDBBlocsHandler::ReadBlocs(uint32_t refnum, uint32_t count, CPSimpleDBDataHeader* header,
                                       CPDataEncoding* encoding, void* data, uint32_t size) {
    const uint32_t blocks = GetNbOfBlocs();
    if (refnum == 0 || refnum > blocks || uint64_t(refnum) + count - 1 > blocks) CPSimpleDBFail(kCPSimpleDBRefnumErr);
    if (uint64_t(size) + kCPSimpleDBDataHeaderSize > uint64_t(count) * kCPSimpleDBBlockSize)
        CPSimpleDBFail(kCPSimpleDBBlockCountErr);
    ReadHeader(refnum, header, encoding);
    if (!data) return;
    mStream->SetMarker(int32_t(Offset(refnum) + kCPSimpleDBDataHeaderSize), kCPFromStart);
    if (size) mStream->ReadData(data, int32_t(size));
    if (header->size == size && !IsValidCheckSum(data, size, header->checkSum)) CPSimpleDBFail(kCPSimpleDBCheckSumErr);
}

void CPSimpleDBBlocsHandler::WriteAt(uint64_t offset, const void* bytes, uint64_t size) {
    if (offset + size > kMaxStream) CPSimpleDBFail(kCPSimpleDBBlockAreaErr);
    mStream->SetMarker(int32_t(offset), kCPFromStart);
    mStream->WriteData(bytes, int32_t(size));
}

void CPSimpleDBBlocsHandler::WriteWithRest(uint32_t refnum, uint32_t count, uint32_t room,
                                           CPSimpleDBDataHeader* header, const void* data, uint32_t size) {
    if (uint64_t(size) + kCPSimpleDBDataHeaderSize > uint64_t(count) * kCPSimpleDBBlockSize)
        CPSimpleDBFail(kCPSimpleDBBlockCountErr);
    header->size = size;
    header->checkSum = GetCheckSum(data, size);
    // The record, its padding and the free run after it go in one write (made in a buffer
    // kept from one record to the next).
    std::vector<uint8_t>& bytes = mScratch;
    bytes.assign(size_t(room) * kCPSimpleDBBlockSize, 0);
    PutHeader(bytes.data(), *header);
    if (size) std::memcpy(bytes.data() + kCPSimpleDBDataHeaderSize, data, size);
    if (room > count) PutHeader(bytes.data() + size_t(count) * kCPSimpleDBBlockSize, FreeRunHeader(room - count));
    WriteAt(Offset(refnum), bytes.data(), bytes.size());
    // A large record's room is not kept.
    if (bytes.capacity() > (1u << 20)) std::vector<uint8_t>().swap(bytes);
    NoteWritten(refnum, room);
    if (room > count) NoteFreeRun(refnum + count, room - count);
}

void CPSimpleDBBlocsHandler::WriteBlocs(uint32_t refnum, uint32_t count, CPSimpleDBDataHeader* header,
                                        const void* data, uint32_t size) {
    if (refnum == 0 || uint64_t(refnum) + count - 1 > GetNbOfBlocs()) CPSimpleDBFail(kCPSimpleDBRefnumErr);
    WriteWithRest(refnum, count, count, header, data, size);
}

void CPSimpleDBBlocsHandler::AddBlocs(uint32_t count, CPSimpleDBDataHeader* header, const void* data, uint32_t size,
                                      uint32_t* refnum) {
    const uint32_t blocks = GetNbOfBlocs();
    if (uint64_t(size) + kCPSimpleDBDataHeaderSize > uint64_t(count) * kCPSimpleDBBlockSize)
        CPSimpleDBFail(kCPSimpleDBBlockCountErr);
    WriteWithRest(blocks + 1, count, count, header, data, size);
    *refnum = blocks + 1;
}

void CPSimpleDBBlocsHandler::WriteFreeBlocs(uint32_t refnum, uint32_t count) {
    if (refnum == 0 || uint64_t(refnum) + count - 1 > GetNbOfBlocs()) CPSimpleDBFail(kCPSimpleDBRefnumErr);
    if (count == 0) return;
    CPSimpleDBDataHeader header = FreeRunHeader(count);
    std::vector<uint8_t> bytes(size_t(count) * kCPSimpleDBBlockSize, 0);
    PutHeader(bytes.data(), header);
    WriteAt(Offset(refnum), bytes.data(), bytes.size());
    NoteFreeRun(refnum, count);
}

// ---- room

uint32_t CPSimpleDBBlocsHandler::GetMaxFreeBlocs(uint32_t refnum) {
    const uint32_t blocks = GetNbOfBlocs();
    if (refnum == 0 || refnum > blocks) CPSimpleDBFail(kCPSimpleDBRefnumErr);
    uint64_t total = 0;
    uint32_t at = refnum;
    for (;;) {
        CPSimpleDBDataHeader header;
        ReadHeader(at, &header);
        if (at != refnum && !header.info.IsFree()) break;
        const uint64_t next = uint64_t(at) + BlocksOf(header.size);
        // A run claiming blocks beyond the area counts only those that exist.
        total += std::min<uint64_t>(BlocksOf(header.size), uint64_t(blocks) + 1 - at);
        if (next > blocks) break;
        at = uint32_t(next);
    }
    return uint32_t(total);
}

bool CPSimpleDBBlocsHandler::FindFreeBlocs(uint32_t count, uint32_t* refnum, uint32_t* available) {
    if (GetNbOfBlocs() == 0) return false;
    if (!mRunsKnown) LearnFreeRuns();
    bool relearned = false;
    // First fit in block order; runs that follow each other count as one.
    for (auto it = mRuns.begin(); it != mRuns.end();) {
        const uint32_t start = it->first;
        uint64_t room = 0;
        auto next = it;
        while (next != mRuns.end() && next->first == start + room) {
            room += next->second;
            ++next;
        }
        if (room >= count) {
            // The map is checked against the file before its answer is used.
            const uint32_t onDisk = GetMaxFreeBlocs(start);
            CPSimpleDBDataHeader header;
            ReadHeader(start, &header);
            if (!header.info.IsFree() || onDisk < count) {
                // Once more from what the file holds; a run the file still does not
                // confirm (one claiming blocks past the end) is passed over.
                if (!relearned) {
                    relearned = true;
                    LearnFreeRuns();
                    it = mRuns.begin();
                } else {
                    it = next;
                }
                continue;
            }
            *refnum = start;
            if (available) *available = onDisk;
            return true;
        }
        it = next;
    }
    return false;
}

uint32_t CPSimpleDBBlocsHandler::MakeFreeBlocs(uint32_t refnum) {
    const uint32_t blocks = GetNbOfBlocs();
    if (refnum == 0 || refnum > blocks) CPSimpleDBFail(kCPSimpleDBRefnumErr);
    uint64_t total = 0;
    uint32_t at = refnum;
    CPSimpleDBDataHeader last;
    bool reachedEnd = false;
    for (;;) {
        CPSimpleDBDataHeader header;
        ReadHeader(at, &header);
        if (at != refnum && !header.info.IsFree()) break;
        last = header;
        total += std::min<uint64_t>(BlocksOf(header.size), uint64_t(blocks) + 1 - at);
        const uint64_t next = uint64_t(at) + BlocksOf(header.size);
        if (next > blocks) {
            reachedEnd = true;
            break;
        }
        at = uint32_t(next);
    }
    // Free runs up to the end, or a record in the last block: the area ends here.
    if (reachedEnd && (last.info.IsFree() || refnum == blocks)) {
        SetNbOfBlocs(refnum - 1);
        return 0;
    }
    if (total) WriteFreeBlocs(refnum, uint32_t(total));
    return uint32_t(total);
}

// ---- records

void CPSimpleDBBlocsHandler::AddData(CPSimpleDBDataHeader* header, const void* data, uint32_t size, uint32_t* refnum,
                                     uint32_t appendOnly) {
    if (header->info.dataID == 0) CPSimpleDBFail(kCPSimpleDBZeroIDErr);
    const uint32_t count = GetDataBlocsNbr(size);
    uint32_t at = 0, room = 0;
    if (!appendOnly && FindFreeBlocs(count, &at, &room)) {
        WriteWithRest(at, count, room, header, data, size);
        *refnum = at;
        return;
    }
    AddBlocs(count, header, data, size, refnum);
}

void CPSimpleDBBlocsHandler::ModifyData(uint32_t refnum, CPSimpleDBDataHeader* header, const void* data,
                                        uint32_t size, uint32_t* newRefnum) {
    const uint32_t count = GetDataBlocsNbr(size);
    const uint32_t room = GetMaxFreeBlocs(refnum);
    if (header->info.dataID == 0) CPSimpleDBFail(kCPSimpleDBZeroIDErr);
    if (count <= room) {
        *newRefnum = refnum;
        WriteWithRest(refnum, count, room, header, data, size);
        return;
    }
    uint32_t at = 0, available = 0;
    if (FindFreeBlocs(count, &at, &available)) {
        WriteWithRest(at, count, available, header, data, size);
        *newRefnum = at;
    } else {
        AddBlocs(count, header, data, size, newRefnum);
    }
    MakeFreeBlocs(refnum);
}

void CPSimpleDBBlocsHandler::DataAdded(CPSimpleDBDataHeader& header, uint32_t refnum, const void* data,
                                       uint32_t size) {
    const uint32_t count = GetDataBlocsNbr(size);
    if (refnum > GetNbOfBlocs()) {
        uint32_t at = 0;
        AddBlocs(count, &header, data, size, &at);
        if (at != refnum) CPSimpleDBFail(kCPSimpleDBRefnumErr);
        return;
    }
    const uint32_t room = GetMaxFreeBlocs(refnum);
    if (count > room) CPSimpleDBFail(kCPSimpleDBNoRoomErr);
    WriteWithRest(refnum, count, room, &header, data, size);
}

void CPSimpleDBBlocsHandler::DataModified(CPSimpleDBDataHeader& header, uint32_t oldRefnum, const void*, uint32_t,
                                          uint32_t newRefnum, const void* newData, uint32_t newSize) {
    const uint32_t blocks = GetNbOfBlocs();
    if (oldRefnum == 0 || oldRefnum > blocks) CPSimpleDBFail(kCPSimpleDBRefnumErr);
    const uint32_t count = GetDataBlocsNbr(newSize);
    if (newRefnum == oldRefnum) {
        const uint32_t room = GetMaxFreeBlocs(newRefnum);
        if (count > room) CPSimpleDBFail(kCPSimpleDBNoRoomErr);
        WriteWithRest(newRefnum, count, room, &header, newData, newSize);
        return;
    }
    if (newRefnum > blocks) {
        uint32_t at = 0;
        AddBlocs(count, &header, newData, newSize, &at);
        MakeFreeBlocs(oldRefnum);
        if (at != newRefnum) CPSimpleDBFail(kCPSimpleDBRefnumErr);
        return;
    }
    const uint32_t room = GetMaxFreeBlocs(newRefnum);
    if (count > room) CPSimpleDBFail(kCPSimpleDBNoRoomErr);
    WriteWithRest(newRefnum, count, room, &header, newData, newSize);
    MakeFreeBlocs(oldRefnum);
}

void CPSimpleDBBlocsHandler::DataMoved(uint32_t from, uint32_t to) {
    CPSimpleDBDataHeader header;
    ReadHeader(from, &header);
    const uint64_t count = BlocksOf(header.size);
    CheckFits(from, header.size);
    std::vector<uint8_t> data(header.size);
    ReadBlocs(from, uint32_t(count), &header, nullptr, data.data(), header.size);
    // The header comes back in host form: name the record's encoding again.
    CPDataEncoding encoding;
    ReadHeader(from, &header, &encoding);
    header.info.SetEncoding(encoding);
    WriteBlocs(to, uint32_t(count), &header, data.data(), uint32_t(data.size()));
}

// ---- reading records

void CPSimpleDBBlocsHandler::GetData(uint32_t refnum, CPSimpleDBDataInfo* info, CPDataEncoding* encoding, void* data,
                                     uint32_t size) {
    CPSimpleDBDataHeader header;
    CPDataEncoding found;
    ReadHeader(refnum, &header, &found);
    if (header.size < size) CPSimpleDBFail(kCPSimpleDBTooMuchAskedErr);
    if (data) {
        CPSimpleDBDataHeader again;
        ReadBlocs(refnum, GetDataBlocsNbr(size), &again, nullptr, data, size);
    }
    if (info) *info = header.info;
    if (encoding) *encoding = found;
}

void CPSimpleDBBlocsHandler::CheckFits(uint32_t refnum, uint32_t size) {
    if (refnum == 0 || uint64_t(refnum) + BlocksOf(size) - 1 > GetNbOfBlocs()) CPSimpleDBFail(kCPSimpleDBRefnumErr);
}

uint32_t CPSimpleDBBlocsHandler::GetDataSize(uint32_t refnum) {
    CPSimpleDBDataHeader header;
    ReadHeader(refnum, &header);
    CheckFits(refnum, header.size);
    return header.size;
}

void CPSimpleDBBlocsHandler::GetDataInfos(uint32_t refnum, CPSimpleDBDataInfo* info, CPDataEncoding* encoding) {
    CPSimpleDBDataHeader header;
    ReadHeader(refnum, &header, encoding);
    if (info) *info = header.info;
}

bool CPSimpleDBBlocsHandler::GetFirstData(uint32_t type, CPSimpleDBDataInfo* info, uint32_t* refnum) {
    uint32_t at = 0;
    if (!GetFirstRefnum(&at)) return false;
    for (;;) {
        CPSimpleDBDataHeader header;
        ReadHeader(at, &header);
        if (Matches(header, type)) {
            if (info) *info = header.info;
            *refnum = at;
            return true;
        }
        if (!GetNextRefnum(header, &at)) return false;
    }
}

bool CPSimpleDBBlocsHandler::GetNextData(uint32_t type, CPSimpleDBDataInfo* info, uint32_t* refnum) {
    uint32_t at = *refnum;
    CPSimpleDBDataHeader header;
    ReadHeader(at, &header);
    while (GetNextRefnum(header, &at)) {
        ReadHeader(at, &header);
        if (Matches(header, type)) {
            if (info) *info = header.info;
            *refnum = at;
            return true;
        }
    }
    return false;
}

bool CPSimpleDBBlocsHandler::GetNthData(uint32_t n, uint32_t type, CPSimpleDBDataInfo* info, uint32_t* refnum) {
    if (n == 0) return false;
    uint32_t at = 0;
    for (bool more = GetFirstData(type, info, &at); more; more = GetNextData(type, info, &at)) {
        if (--n == 0) {
            *refnum = at;
            return true;
        }
    }
    return false;
}

uint32_t CPSimpleDBBlocsHandler::GetNbOfData() {
    uint32_t count = 0;
    uint32_t at = 0;
    for (bool more = GetFirstData(0, nullptr, &at); more; more = GetNextData(0, nullptr, &at)) ++count;
    return count;
}
