#include "database/CPSimpleDBFullMemoryFile.h"

#include "core/CPException.h"
#include "core/CPHandle.h"
#include "database/CPSimpleDBErrors.h"

#include <cstring>
#include <vector>

CPSimpleDBFullMemoryFile::CPSimpleDBFullMemoryFile(const FSSpec& spec) : CPSimpleDBFile(spec) {}

CPSimpleDBFullMemoryFile::~CPSimpleDBFullMemoryFile() { mLive = false; }

// ---- the memory copy

void CPSimpleDBFullMemoryFile::LoadMemory() {
    mLive = false;
    CPSimpleDBBlocsHandler& file = GetFileBlocks();
    const uint32_t size = file.GetAllBlocsSize();
    // The area is read into a block of its own, which then becomes the copy: a failed
    // read leaves the copy as it was. Where it can, the block takes the file's own pages,
    // copied only as the copy changes them: a large area is neither cleared nor copied.
    Handle bytes = MapBlockArea();
    if (!bytes) {
        bytes = CPNewHandle(size);
        try {
            if (size) file.ReadAllBlocs(*bytes);
        } catch (...) {
            CPDisposeHandle(bytes);
            throw;
        }
    }
    mMemory.SetHandle(bytes, true);
    mMemory.SetMarker(0, kCPFromStart);
    mMemoryBlocks.SetStream(mMemory, 0);
    mStale = false;
    mLive = true;
}

template <class F>
void CPSimpleDBFullMemoryFile::InMemory(F&& change) {
    if (!mLive || mStale) return;
    try {
        change();
    } catch (const CPException&) {
        mStale = true;
    } catch (short) {
        mStale = true;
    }
}

void CPSimpleDBFullMemoryFile::ReloadWhenStale() {
    // During a replay the file may already hold later changes: the copy is read again
    // once the replay is over (LockAccess).
    if (mLive && mStale && !UpdatingSharedData()) LoadMemory();
}

void CPSimpleDBFullMemoryFile::CheckMemory() {
    if (!static_cast<Handle>(mMemory)) throw short(kCPSimpleDBMemoryCopyErr);
    const int64_t memory = mMemory.GetLength();
    if (memory + int64_t(kCPSimpleDBHeaderAreaSize) != int64_t(GetFileLength())) throw short(kCPSimpleDBMemoryCopyErr);
    CPSimpleDBBlocsHandler& file = GetFileBlocks();
    const uint32_t size = file.GetAllBlocsSize();
    if (memory != int64_t(size)) throw short(kCPSimpleDBMemoryCopyErr);
    if (size == 0) return;
    // The file's bytes without reading them into fresh memory where the area maps.
    CPStackHandle mapped(MapBlockArea());
    const uint8_t* found = mapped.Get() ? reinterpret_cast<const uint8_t*>(*mapped.Get()) : nullptr;
    std::vector<uint8_t> bytes;
    if (!found) {
        bytes.resize(size);
        file.ReadAllBlocs(bytes.data());
        found = bytes.data();
    }
    if (std::memcmp(found, *static_cast<Handle>(mMemory), size) != 0) throw short(kCPSimpleDBMemoryCopyErr);
}

// ---- life cycle

void CPSimpleDBFullMemoryFile::Create(uint32_t creator, uint32_t type, const char* signature,
                                      uint32_t contentVersion, bool shared) {
    mLive = false;
    mMemoryBlocks.SetStream(mMemory, 0);
    CPSimpleDBFile::Create(creator, type, signature, contentVersion, shared);
    LoadMemory();
}

void CPSimpleDBFullMemoryFile::Open(uint32_t contentVersion, bool shared, bool readOnly) {
    mLive = false;
    mMemoryBlocks.SetStream(mMemory, 0);
    CPSimpleDBFile::Open(contentVersion, shared, readOnly);
    LoadMemory();
}

bool CPSimpleDBFullMemoryFile::OpenAfterCheck(CPSimpleDBFullMemoryFile& checked, uint32_t contentVersion) {
    mLive = false;
    mMemoryBlocks.SetStream(mMemory, 0);
    CPSimpleDBFile::Open(contentVersion, false, false);
    // Nobody changed the file in between: every change counts an event or writes the
    // header's date, and the block area keeps its size.
    const bool same = checked.mLive && !checked.mStale && checked.IsReadOnly() && static_cast<Handle>(checked.mMemory) &&
                      std::memcmp(&GetHeaderAsFound(), &checked.GetHeader(), sizeof(CPSimpleDBHeader)) == 0 &&
                      uint32_t(checked.mMemory.GetLength()) == GetFileBlocks().GetAllBlocsSize();
    if (!same) {
        LoadMemory();
        return false;
    }
    // The block changes hands: checked keeps no copy.
    Handle bytes = checked.mMemory;
    checked.mMemory.SetHandle(bytes, false);
    checked.mMemory.SetHandle(nullptr, false);
    checked.mLive = false;
    mMemory.SetHandle(bytes, true);
    mMemory.SetMarker(0, kCPFromStart);
    mMemoryBlocks.SetStream(mMemory, 0);
    mStale = false;
    mLive = true;
    return true;
}

void CPSimpleDBFullMemoryFile::Rebuild(const FSSpec& logSpec, uint32_t a, uint32_t b, uint32_t contentVersion,
                                       bool c) {
    mLive = false;
    mMemoryBlocks.SetStream(mMemory, 0);
    CPSimpleDBFile::Rebuild(logSpec, a, b, contentVersion, c);
    LoadMemory();
}

void CPSimpleDBFullMemoryFile::Compact(CPSimpleDBSession& session) {
    try {
        CPSimpleDBFile::Compact(session);
    } catch (...) {
        // The moves told before the compaction was given up are not in the file.
        if (mLive) {
            try {
                LoadMemory();
            } catch (const CPException&) {
                mStale = true;
            }
        }
        throw;
    }
    if (!mLive) return;
    mMemory.SetLength(int32_t(GetFileBlocks().GetAllBlocsSize()));
    mMemoryBlocks.ForgetFreeRuns();
    ReloadWhenStale();
}

uint32_t CPSimpleDBFullMemoryFile::LockAccess(uint32_t* key) {
    const uint32_t lock = CPSimpleDBFile::LockAccess(key);
    // A fresh share lock replayed what the others logged; a change of theirs that the log
    // does not carry (a compaction's new end, a saved index) shows in the area's size.
    if (lock && *key == 0 && IsShared() && mLive && !UpdatingSharedData()) {
        if (mStale || uint32_t(mMemory.GetLength()) != GetFileBlocks().GetAllBlocsSize()) LoadMemory();
    }
    return lock;
}

// ---- reading, from memory

const uint8_t* CPSimpleDBMemoryRecord::Bytes() const {
    if (!mData) CPSimpleDBFail(kCPSimpleDBRefnumErr);
    return mData;
}

const uint8_t* CPSimpleDBMemoryRecord::CheckedBytes() const {
    const uint8_t* bytes = Bytes();
    if (!CPSimpleDBBlocsHandler::IsValidCheckSum(bytes, header.size, header.checkSum))
        CPSimpleDBFail(kCPSimpleDBCheckSumErr);
    return bytes;
}

void CPSimpleDBFullMemoryFile::MemoryHeader(uint32_t at, CPSimpleDBMemoryRecord* record) {
    // The block count as the handler's reads check it (an area cut inside a block: 1200).
    const uint32_t blocks = mMemoryBlocks.GetNbOfBlocs();
    if (at == 0 || at > blocks) CPSimpleDBFail(kCPSimpleDBRefnumErr);
    const uint8_t* place = static_cast<const uint8_t*>(static_cast<const void*>(*static_cast<Handle>(mMemory))) +
                           uint64_t(at - 1) * kCPSimpleDBBlockSize;
    CPSimpleDBDataHeader header;
    std::memcpy(static_cast<void*>(&header), place, sizeof header);
    record->encoding = header.Decode();
    if (header.marker != kCPSimpleDBDataMarker) CPSimpleDBFail(kCPSimpleDBDataMarkerErr);
    record->refnum = at;
    record->header = header;
    const uint64_t last = uint64_t(at) + CPSimpleDBBlocsHandler::GetDataBlocsNbr(header.size) - 1;
    record->mData = last <= blocks ? place + kCPSimpleDBDataHeaderSize : nullptr;
}

void CPSimpleDBFullMemoryFile::GetMemoryRecord(uint32_t refnum, CPSimpleDBMemoryRecord* record) {
    MemoryHeader(refnum, record);
}

bool CPSimpleDBFullMemoryFile::MemoryRecordFrom(uint32_t at, uint32_t type, CPSimpleDBMemoryRecord* record) {
    const uint32_t blocks = mMemoryBlocks.GetNbOfBlocs();
    while (at >= 1 && at <= blocks) {
        MemoryHeader(at, record);
        const CPSimpleDBDataInfo& info = record->header.info;
        if (!info.IsFree() && info.type != kCPSimpleDBFileIndexType && (type == 0 || info.type == type)) return true;
        const uint64_t next = uint64_t(at) + CPSimpleDBBlocsHandler::GetDataBlocsNbr(record->header.size);
        if (next > blocks) break;
        at = uint32_t(next);
    }
    return false;
}

bool CPSimpleDBFullMemoryFile::NextMemoryRecord(uint32_t refnum, uint32_t type, CPSimpleDBMemoryRecord* record) {
    if (refnum == 0) return MemoryRecordFrom(1, type, record);
    CPSimpleDBMemoryRecord at;
    MemoryHeader(refnum, &at);
    const uint64_t next = uint64_t(refnum) + CPSimpleDBBlocsHandler::GetDataBlocsNbr(at.header.size);
    return next <= mMemoryBlocks.GetNbOfBlocs() && MemoryRecordFrom(uint32_t(next), type, record);
}

void CPSimpleDBFullMemoryFile::CloseFastAdd(CPSimpleDBSession& session, int32_t fastAddID) {
    try {
        CPSimpleDBFile::CloseFastAdd(session, fastAddID);
    } catch (...) {
        // A fast add made as one change that could not be written left the file as it
        // was before it: the memory copy, which followed each change, is read again.
        if (mLive) {
            mStale = true;
            try {
                ReloadWhenStale();
            } catch (...) {
                // The fast add's own error is the one passed on; the copy stays marked
                // stale and is read again at its next use.
            }
        }
        throw;
    }
}

void CPSimpleDBFullMemoryFile::GetDataInfos(CPSimpleDBSession&, uint32_t refnum, CPSimpleDBDataInfo* info,
                                            CPDataEncoding* encoding) {
    mMemoryBlocks.GetDataInfos(refnum, info, encoding);
}

uint32_t CPSimpleDBFullMemoryFile::GetDataSize(CPSimpleDBSession&, uint32_t refnum) {
    return mMemoryBlocks.GetDataSize(refnum);
}

// The file's saved id index is not one of the records, as in the file's own walks.
bool CPSimpleDBFullMemoryFile::GetNthData(CPSimpleDBSession& session, uint32_t n, uint32_t type,
                                          CPSimpleDBDataInfo* info, uint32_t* refnum) {
    if (n == 0) return false;
    uint32_t at = 0;
    CPSimpleDBDataInfo found;
    for (bool more = GetFirstData(session, type, &found, &at); more; more = GetNextData(session, type, &found, &at)) {
        if (--n == 0) {
            if (info) *info = found;
            *refnum = at;
            return true;
        }
    }
    return false;
}

bool CPSimpleDBFullMemoryFile::GetFirstData(CPSimpleDBSession& session, uint32_t type, CPSimpleDBDataInfo* info,
                                            uint32_t* refnum) {
    CPSimpleDBDataInfo found;
    if (!mMemoryBlocks.GetFirstData(type, &found, refnum)) return false;
    if (found.type == kCPSimpleDBFileIndexType && type != kCPSimpleDBFileIndexType)
        return GetNextData(session, type, info, refnum);
    if (info) *info = found;
    return true;
}

bool CPSimpleDBFullMemoryFile::GetNextData(CPSimpleDBSession&, uint32_t type, CPSimpleDBDataInfo* info,
                                           uint32_t* refnum) {
    CPSimpleDBDataInfo found;
    do {
        if (!mMemoryBlocks.GetNextData(type, &found, refnum)) return false;
    } while (found.type == kCPSimpleDBFileIndexType && type != kCPSimpleDBFileIndexType);
    if (info) *info = found;
    return true;
}

bool CPSimpleDBFullMemoryFile::GetDataID(CPSimpleDBSession&, uint32_t refnum, CPSimpleDBDataID* id) {
    CPSimpleDBDataHeader header;
    mMemoryBlocks.ReadHeader(refnum, &header);
    if (id) *id = header.info.dataID;
    return header.info.dataID != 0;
}

void CPSimpleDBFullMemoryFile::GetData(CPSimpleDBSession&, uint32_t refnum, CPSimpleDBDataInfo* info,
                                       CPDataEncoding* encoding, void* data, uint32_t size) {
    mMemoryBlocks.GetData(refnum, info, encoding, data, size);
}

// ---- notifications: the memory copy first, then the file's own

void CPSimpleDBFullMemoryFile::DataAdded(const CPSimpleDBDataInfo& info, uint32_t refnum, const void* data,
                                         uint32_t size, bool local) {
    InMemory([&] {
        CPSimpleDBDataHeader header(info);
        mMemoryBlocks.DataAdded(header, refnum, data, size);
    });
    ReloadWhenStale();
    CPSimpleDBFile::DataAdded(info, refnum, data, size, local);
}

void CPSimpleDBFullMemoryFile::DataModified(const CPSimpleDBDataInfo& info, uint32_t oldRefnum, const void* oldData,
                                            uint32_t oldSize, uint32_t newRefnum, const void* newData,
                                            uint32_t newSize, bool local) {
    InMemory([&] {
        CPSimpleDBDataHeader header(info);
        mMemoryBlocks.DataModified(header, oldRefnum, oldData, oldSize, newRefnum, newData, newSize);
    });
    ReloadWhenStale();
    CPSimpleDBFile::DataModified(info, oldRefnum, oldData, oldSize, newRefnum, newData, newSize, local);
}

void CPSimpleDBFullMemoryFile::DataDeleted(const CPSimpleDBDataInfo& info, uint32_t refnum, const void* data,
                                           uint32_t size, bool local) {
    InMemory([&] { mMemoryBlocks.DataDeleted(refnum); });
    ReloadWhenStale();
    CPSimpleDBFile::DataDeleted(info, refnum, data, size, local);
}

void CPSimpleDBFullMemoryFile::DataMoved(const CPSimpleDBDataInfo& info, uint32_t from, uint32_t to) {
    InMemory([&] { mMemoryBlocks.DataMoved(from, to); });
    ReloadWhenStale();
    CPSimpleDBFile::DataMoved(info, from, to);
}
