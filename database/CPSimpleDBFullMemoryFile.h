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

class CPSimpleDBFullMemoryFile : public CPSimpleDBFile {
public:
    explicit CPSimpleDBFullMemoryFile(const FSSpec& spec);
    ~CPSimpleDBFullMemoryFile() override;

    void Create(uint32_t creator, uint32_t type, const char* signature, uint32_t contentVersion,
                bool shared) override;
    void Open(uint32_t contentVersion, bool shared, bool readOnly) override;
    // Opens for writing, alone, a file that checked (open read-only) has just read whole:
    // when the header found is the one checked read and the block area has the size of
    // its copy, the copy is taken from checked instead of being read again.
    void OpenAfterCheck(CPSimpleDBFullMemoryFile& checked, uint32_t contentVersion);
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

    void DataAdded(const CPSimpleDBDataInfo& info, uint32_t refnum, const void* data, uint32_t size,
                   bool local) override;
    void DataModified(const CPSimpleDBDataInfo& info, uint32_t oldRefnum, const void* oldData, uint32_t oldSize,
                      uint32_t newRefnum, const void* newData, uint32_t newSize, bool local) override;
    void DataDeleted(const CPSimpleDBDataInfo& info, uint32_t refnum, const void* data, uint32_t size,
                     bool local) override;
    void DataMoved(const CPSimpleDBDataInfo& info, uint32_t from, uint32_t to) override;

    // The memory copy equals the file's block area byte for byte; else throws 1205 bare.
    void CheckMemory();
    // The memory copy's bytes, for checks.
    uint32_t GetMemorySize() { return uint32_t(mMemory.GetLength()); }

private:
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
