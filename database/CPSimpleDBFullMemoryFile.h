// A database file that also keeps its whole block area in memory: every read of records
// is served from the memory copy (no disk, no access lock, no id index), every write goes
// to the file as usual, and the change notifications the file sends after each write,
// its own or replayed from the shared log, make the same change in the memory copy. A
// refnum names the same record in both.
//
// Should the memory copy ever fail to follow a change (another process's change that the
// log does not carry, a compaction given up half way), it is read again whole from the
// file, which stays the store of record.
#pragma once

#include "core/CPStream.h"
#include "database/CPSimpleDBFile.h"

// Thrown bare by CheckMemory when the memory copy differs from the file.
constexpr short kCPSimpleDBMemoryCopyErr = 1205;

// One record of the memory copy as a walk finds it: its header in host form, the
// encoding it was stored in, and its bytes where they lie in the copy.
struct CPSimpleDBMemoryRecord {
    uint32_t refnum = 0;
    CPSimpleDBDataHeader header;
    CPDataEncoding encoding;

    // The record's header.size bytes, after checking that they lie within the block area
    // (1304), as a read of the record checks.
    const uint8_t* Bytes() const;
    // The same, also checked against the header's checksum (1302), as a read of the
    // whole record checks.
    const uint8_t* CheckedBytes() const;

private:
    friend class CPSimpleDBFullMemoryFile;
    const uint8_t* mData = nullptr; // null when the record runs past the area
};

class CPSimpleDBFullMemoryFile : public CPSimpleDBFile {
public:
    explicit CPSimpleDBFullMemoryFile(const FSSpec& spec);
    ~CPSimpleDBFullMemoryFile() override;

    void Create(uint32_t creator, uint32_t type, const char* signature, uint32_t contentVersion,
                bool shared) override;
    void Open(uint32_t contentVersion, bool shared, bool readOnly) override;
    void Rebuild(const FSSpec& logSpec, uint32_t a, uint32_t b, uint32_t contentVersion, bool c) override;
    void Compact(CPSimpleDBSession& session) override;
    void CloseFastAdd(CPSimpleDBSession& session, int32_t fastAddID) override;

    void GetDataInfos(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataInfo* info,
                      CPDataEncoding* encoding) override;
    uint32_t GetDataSize(CPSimpleDBSession& session, uint32_t refnum) override;
    bool GetNthData(CPSimpleDBSession& session, uint32_t n, uint32_t type, CPSimpleDBDataInfo* info,
                    uint32_t* refnum) override;
    bool GetFirstData(CPSimpleDBSession& session, uint32_t type, CPSimpleDBDataInfo* info, uint32_t* refnum) override;
    bool GetNextData(CPSimpleDBSession& session, uint32_t type, CPSimpleDBDataInfo* info, uint32_t* refnum) override;
    using CPSimpleDBFile::GetFirstData;
    using CPSimpleDBFile::GetNextData;
    bool GetDataID(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataID* id) override;
    void GetData(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataInfo* info, CPDataEncoding* encoding,
                 void* data, uint32_t size) override;

    uint32_t LockAccess(uint32_t* key) override;

    CP_SIMPLEDB_CHANGE_NOTIFICATIONS;
    void DataMoved(const CPSimpleDBDataInfo& info, uint32_t from, uint32_t to) override;

    // Visits every record of the memory copy in block order, straight from its bytes, as
    // the walks of GetFirstData and GetNextData find them (free runs and the saved id
    // index passed over); each header is checked as a read checks it (marker 1300). The
    // record given lives until the visit returns.
    template <class F> void WalkMemory(F&& visit);
    // Whether the memory copy is in step with the file, so that the two below may be used.
    bool MemoryInStep() const { return mLive && !mStale; }
    // The record at refnum in the memory copy, its header checked as a read checks it
    // (1304 for a refnum outside the area, 1300 for a bad marker).
    void GetMemoryRecord(uint32_t refnum, CPSimpleDBMemoryRecord* record);
    // The first record of type (0: any) after the one at refnum (0: from the first), as
    // GetNextData finds it; false past the last.
    bool NextMemoryRecord(uint32_t refnum, uint32_t type, CPSimpleDBMemoryRecord* record);

    // Opens for writing, alone, a file that checked (open read-only) has just read whole:
    // when the header found is the one checked read and the block area has the size of
    // its copy, the copy is taken from checked instead of being read again. Returns
    // whether it was: when not, the file changed in between and what checked read is
    // not what this file holds.
    bool OpenAfterCheck(CPSimpleDBFullMemoryFile& checked, uint32_t contentVersion);

    // The memory copy equals the file's block area byte for byte; else throws 1205 bare.
    void CheckMemory();
    // The memory copy's bytes, for checks.
    uint32_t GetMemorySize() { return uint32_t(mMemory.GetLength()); }

private:
    // The memory copy's first record of type (0: any) at or after block at that is not a
    // free run nor the saved id index; false past the end.
    bool MemoryRecordFrom(uint32_t at, uint32_t type, CPSimpleDBMemoryRecord* record);
    // The header at a block of the memory copy, in host form, checked (1304, 1300).
    void MemoryHeader(uint32_t at, CPSimpleDBMemoryRecord* record);

    // The memory copy made again from the file.
    void LoadMemory();
    // Applies one change to the memory copy; a failure marks the copy for reloading.
    template <class F>
    void InMemory(F&& change);
    // A copy that fell behind is read again, once the file holds the change in hand.
    void ReloadWhenStale();

    CPHandleStream mMemory{true, true};
    CPSimpleDBBlocsHandler mMemoryBlocks;
    // Until the copy is first read, changes are not applied to it.
    bool mLive = false;
    bool mStale = false;
};

template <class F> void CPSimpleDBFullMemoryFile::WalkMemory(F&& visit) {
    CPSimpleDBMemoryRecord record;
    for (bool more = NextMemoryRecord(0, 0, &record); more; more = NextMemoryRecord(record.refnum, 0, &record))
        visit(static_cast<const CPSimpleDBMemoryRecord&>(record));
}
