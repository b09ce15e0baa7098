// Places records in the block area of a database: 128-byte blocks from a base offset of
// a stream, each record a 44-byte header, its data and zero padding to the end of its last
// block, the released blocks kept as free runs. The records are only in the stream: every
// walk reads their headers, in block order. Finding room is first fit; so that it does not
// walk every header each time, the free runs are also kept in memory once a search has
// walked the area (ForgetFreeRuns drops them when the stream changed behind the handler).
#pragma once

#include "database/CPSimpleDBFormat.h"

#include <map>
#include <vector>

class CPStream;
class CPHandleStream;

class CPSimpleDBBlocsHandler {
public:
    explicit CPSimpleDBBlocsHandler(uint32_t baseOffset = 0) : mBaseOffset(baseOffset) {}
    CPSimpleDBBlocsHandler(CPStream& stream, uint32_t baseOffset) : mStream(&stream), mBaseOffset(baseOffset) {}
    CPSimpleDBBlocsHandler(CPHandleStream& stream, uint32_t baseOffset);
    // The free runs known go, but an empty area is known to have none.
    void SetStream(CPStream& stream, uint32_t baseOffset);
    void SetStream(CPHandleStream& stream, uint32_t baseOffset);

    // Block area.
    uint32_t GetNbOfBlocs();
    void SetNbOfBlocs(uint32_t count);
    uint32_t GetAllBlocsSize();
    void SetAllBlocsSize(uint32_t size);
    void ReadAllBlocs(void* buffer);
    static uint32_t GetDataBlocsNbr(uint32_t size, uint32_t* lastFree = nullptr);
    bool GetFirstRefnum(uint32_t* refnum);
    bool GetNextRefnum(const CPSimpleDBDataHeader& header, uint32_t* refnum);
    static uint32_t GetCheckSum(const void* data, uint32_t size) { return CPSimpleDBCheckSum(data, size); }
    static bool IsValidCheckSum(const void* data, uint32_t size, uint32_t sum) { return GetCheckSum(data, size) == sum; }

    // Blocks. Headers come back in host form; the encoding found is the record's.
    void ReadBlocs(uint32_t refnum, uint32_t count, CPSimpleDBDataHeader* header, CPDataEncoding* encoding,
                   void* data, uint32_t size);
    void WriteBlocs(uint32_t refnum, uint32_t count, CPSimpleDBDataHeader* header, const void* data, uint32_t size);
    void AddBlocs(uint32_t count, CPSimpleDBDataHeader* header, const void* data, uint32_t size, uint32_t* refnum);

    // Records.
    void AddData(CPSimpleDBDataHeader* header, const void* data, uint32_t size, uint32_t* refnum, uint32_t appendOnly);
    void ModifyData(uint32_t refnum, CPSimpleDBDataHeader* header, const void* data, uint32_t size,
                    uint32_t* newRefnum);
    void DeleteData(uint32_t refnum) { MakeFreeBlocs(refnum); }
    void DataDeleted(uint32_t refnum) { MakeFreeBlocs(refnum); }
    uint32_t MakeFreeBlocs(uint32_t refnum);
    void WriteFreeBlocs(uint32_t refnum, uint32_t count);
    uint32_t GetMaxFreeBlocs(uint32_t refnum);
    bool FindFreeBlocs(uint32_t count, uint32_t* refnum, uint32_t* available);
    // A change decided elsewhere, applied at exactly the refnums given.
    void DataAdded(CPSimpleDBDataHeader& header, uint32_t refnum, const void* data, uint32_t size);
    void DataModified(CPSimpleDBDataHeader& header, uint32_t oldRefnum, const void* oldData, uint32_t oldSize,
                      uint32_t newRefnum, const void* newData, uint32_t newSize);
    void DataMoved(uint32_t from, uint32_t to);
    void MoveData(uint32_t, uint32_t) {}

    // Reading records.
    void GetData(uint32_t refnum, CPSimpleDBDataInfo* info, CPDataEncoding* encoding, void* data, uint32_t size);
    uint32_t GetDataSize(uint32_t refnum);
    void GetDataInfos(uint32_t refnum, CPSimpleDBDataInfo* info, CPDataEncoding* encoding);
    bool GetFirstData(uint32_t type, CPSimpleDBDataInfo* info, uint32_t* refnum);
    bool GetNextData(uint32_t type, CPSimpleDBDataInfo* info, uint32_t* refnum);
    bool GetNthData(uint32_t n, uint32_t type, CPSimpleDBDataInfo* info, uint32_t* refnum);
    uint32_t GetNbOfData();

    // The stream was changed other than through this handler (a change given up).
    void ForgetFreeRuns() {
        mRunsKnown = false;
        mRuns.clear();
    }

    // A record of size bytes at refnum lies within the block area, else 1304: a damaged size
    // is refused before anything is sized after it.
    void CheckFits(uint32_t refnum, uint32_t size);
    // The header at a refnum, checked for its marker (1300) and its place (1304).
    void ReadHeader(uint32_t refnum, CPSimpleDBDataHeader* header, CPDataEncoding* encoding = nullptr);

private:
    uint64_t Offset(uint32_t refnum) const { return mBaseOffset + uint64_t(refnum - 1) * kCPSimpleDBBlockSize; }
    // The block count of a stored size, which may be anything in a damaged file.
    static uint64_t BlocksOf(uint64_t size) {
        return (size + kCPSimpleDBDataHeaderSize + kCPSimpleDBBlockSize - 1) / kCPSimpleDBBlockSize;
    }
    // Writes a record and, right after it, a free run for the rest of its room, as one write.
    void WriteWithRest(uint32_t refnum, uint32_t count, uint32_t room, CPSimpleDBDataHeader* header, const void* data,
                       uint32_t size);
    void WriteAt(uint64_t offset, const void* bytes, uint64_t size);
    bool Matches(const CPSimpleDBDataHeader& header, uint32_t type) const {
        return !header.info.IsFree() && (type == 0 || header.info.type == type);
    }

    // The free runs written over [refnum, refnum + count) are gone from the map; a run
    // written there is added.
    void NoteWritten(uint32_t refnum, uint32_t count);
    void NoteFreeRun(uint32_t refnum, uint32_t count);
    void NoteLength(uint32_t blocks);
    void LearnFreeRuns();

    CPStream* mStream = nullptr;
    uint32_t mBaseOffset;
    // Free runs by refnum, with their block counts, when known.
    bool mRunsKnown = false;
    std::map<uint32_t, uint32_t> mRuns;
    std::vector<uint8_t> mScratch;
};
