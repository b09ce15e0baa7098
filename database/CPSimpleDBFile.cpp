#include "database/CPSimpleDBFile.h"

#include "core/CPException.h"
#include "core/CPQuestions.h"
#include "database/CPSimpleDBErrors.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/FilesAt.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {


// A date for a record's creation: never 0, which marks "no record".
uint32_t Now() { return std::max<uint32_t>(1, PlatformNow()); }

constexpr uint32_t kStationIDs = 0x01000000; // ids a station gives before its count wraps

FSSpec JournalSpec(const FSSpec& data) {
    FSSpec spec = data;
    CPSimpleDBSideFileName(data.name, ".jnl", spec.name);
    // A data file that already ends in ".jnl" keeps its whole name before the suffix.
    if (std::memcmp(spec.name, data.name, size_t(data.name[0]) + 1) == 0) {
        const size_t length = std::min<size_t>(data.name[0], 251);
        std::memcpy(spec.name + 1 + length, ".jnl", 4);
        spec.name[0] = uint8_t(length + 4);
    }
    return spec;
}

} // namespace

namespace {

// Shared, the lookups in the index take the lock, whose taking replays what the other
// processes changed: what they answer is current.
class SharedLock {
public:
    explicit SharedLock(CPSimpleDBFile& file) {
        if (file.IsShared()) mLock.emplace(file);
    }

private:
    std::optional<CPSimpleDBAccessLocker> mLock;
};

} // namespace

// One change of the file: the access lock, and a journal transaction that reaches the
// file only when committed. A change that fails leaves the file and the header counters
// as they were.
class CPSimpleDBFile::Change {
public:
    explicit Change(CPSimpleDBFile& file)
        : mFile(file), mLock(file), mSaved(file.mHeader->header), mLogLength(file.mKnownLogLength),
          mOpenFlagDue(file.mOpenFlagDue) {
        mFile.mStream->Begin();
    }
    ~Change() {
        if (mDone) return;
        mFile.mStream->Abort();
        // An inner change given up takes back its own writes (a savepoint) and counters.
        mFile.mHeader->header = mSaved;
        mFile.mOpenFlagDue = mOpenFlagDue;
        mFile.mBlocks.ForgetFreeRuns();
        // The entry of a change given up goes from the log, an inner change's too: the
        // event id it took is given again.
        if (mFile.mEventLogRunning && mFile.mKnownLogLength != mLogLength) {
            try {
                mFile.mEventFile->SetLength(int32_t(mLogLength));
                mFile.mKnownLogLength = mLogLength;
            } catch (const CPException&) {
            }
        }
    }
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

    // Within a fast add the change is in the file but synced only when the fast add ends.
    void Commit() {
        // The first change of an opening writes the file-open flag.
        if (mFile.mOpenFlagDue) mFile.WriteHeader(true);
        mFile.mStream->Commit(!mFile.FastAdd());
        mDone = true;
    }

private:
    CPSimpleDBFile& mFile;
    CPSimpleDBAccessLocker mLock;
    CPSimpleDBHeader mSaved;
    uint32_t mLogLength;
    bool mOpenFlagDue;
    bool mDone = false;
};

CPSimpleDBFile::CPSimpleDBFile(const FSSpec& spec) : mFileStream(spec) {}

CPSimpleDBFile::~CPSimpleDBFile() {
    if (!mOpen) return;
    try {
        if (!mReadOnly) {
            // The index and the header go as one change (shared, under the lock, whose
            // taking reads the header again before it is written).
            Change change(*this);
            SaveIndex();
            WriteHeader(false);
            change.Commit();
        }
    } catch (const CPException&) {
        // The file stays sound: the index is built again at the next opening.
    }
    Close();
}

void CPSimpleDBFile::Close() {
    if (mStream) {
        try {
            mStream->Close();
        } catch (const CPException&) {
        }
    }
    mStream.reset();
    mEventFile.reset();
    mEventLogRunning = false;
    CloseShareFile();
    mCurrentLock = 0;
    try {
        mFileStream.Close();
    } catch (const CPException&) {
    }
    mOpen = false;
    mOpenFlagDue = false;
    mSavedIndexPending = false;
    ForgetIndex();
}

void CPSimpleDBFile::CheckWritable() const {
    if (mReadOnly) CPSimpleDBFail(kCPSimpleDBReadOnlyErr);
}

// ---- life cycle

void CPSimpleDBFile::Create(uint32_t creator, uint32_t type, const char* signature, uint32_t contentVersion,
                            bool shared) {
    try {
        mFileStream.Create(creator, type, true);
        mFileStream.Open(shared ? kCPSharedReadWriteAccess : kCPReadWriteAccess);
        mReadOnly = mFileStream.IsLocked() || mFileStream.VolumeIsLocked();
        mShared = false;
        // A journal left by an earlier file of this name is not this file's.
        CPFileStream old(JournalSpec(mFileStream.GetFileSpec()));
        if (old.Exists()) old.Delete();
        mStream = std::make_unique<CPSimpleDBJournalStream>(mFileStream, JournalSpec(mFileStream.GetFileSpec()),
                                                            mReadOnly);
        mStream->SetShared(shared);
        mHeader = std::make_unique<CPSimpleDBFileHeader>(creator, type, signature, contentVersion);
        mHeader->header.creation = PlatformNow();
        mOpen = true;
        WriteHeader(true);
        mBlocks.SetStream(*mStream, kCPSimpleDBHeaderAreaSize);
        SetupIndex();
        if (shared) {
            mShared = true;
            CPSimpleDBAccessLocker lock(*this);
            StartEventLog();
        }
    } catch (...) {
        Close();
        throw;
    }
}

void CPSimpleDBFile::Open(uint32_t contentVersion, bool shared, bool readOnly) {
    try {
        mHeader = std::make_unique<CPSimpleDBFileHeader>();
        mFileStream.Open(readOnly ? kCPReadAccess : shared ? kCPSharedReadWriteAccess : kCPReadWriteAccess);
        mReadOnly = readOnly || mFileStream.IsLocked() || mFileStream.VolumeIsLocked();
        mShared = shared && !mReadOnly;
        mStream = std::make_unique<CPSimpleDBJournalStream>(mFileStream, JournalSpec(mFileStream.GetFileSpec()),
                                                            mReadOnly);
        mStream->SetShared(mShared);
        mOpen = true;
        // Shared, everything up to the index is done under the share lock, whose taking
        // finishes a change cut short and reads the header.
        std::unique_ptr<CPSimpleDBAccessLocker> lock;
        if (mShared) {
            lock = std::make_unique<CPSimpleDBAccessLocker>(*this);
            mRecovered = false;
        } else {
            // A change cut short by a crash is finished first.
            mRecovered = mStream->Recover();
        }
        ReadHeader();
        CPSimpleDBHeader& h = mHeader->header;
        mFoundHeader = h;
        if (h.marker != kCPSimpleDBHeaderMarker) CPSimpleDBFail(kCPSimpleDBMarkerErr);
        if (h.structureVersion > kCPSimpleDBStructureVersion) CPSimpleDBFail(kCPSimpleDBStructureVersionErr);
        if (contentVersion < h.contentVersion) CPSimpleDBFail(kCPSimpleDBContentVersionErr);
        // A log that would refuse the opening is found before anything is written.
        if (!mReadOnly && (h.flags & kCPSimpleDBEventLogFlag) && !mNewEventLog) CheckEventLog();
        const uint32_t length = uint32_t(mStream->GetLength());
        if (h.stream > length || h.stream % kCPSimpleDBBlockSize || (h.stream && h.stream < kCPSimpleDBHeaderAreaSize))
            CPSimpleDBFail(kCPSimpleDBStreamPlaceErr);
        if (h.stream) {
            if (length - h.stream < 4) CPSimpleDBFail(kCPSimpleDBStreamMarkerErr);
            uint32_t marker = 0;
            mStream->SetMarker(int32_t(h.stream), kCPFromStart);
            mStream->ReadData(&marker, 4);
            if (marker != kCPSimpleDBStreamMarker && CPSimpleDBSwap32(marker) != kCPSimpleDBStreamMarker)
                CPSimpleDBFail(kCPSimpleDBStreamMarkerErr);
            mStreamData.resize(length - h.stream - 4);
            if (!mStreamData.empty()) mStream->ReadData(mStreamData.data(), int32_t(mStreamData.size()));
            if (mReadOnly) {
                // The section stays in the file; the block area ends before it.
                mStream->LimitTo(h.stream);
            } else {
                Change change(*this);
                mStream->SetLength(int32_t(h.stream));
                h.stream = 0;
                WriteHeader(true);
                change.Commit();
            }
        }
        if ((uint32_t(mStream->GetLength()) - kCPSimpleDBHeaderAreaSize) % kCPSimpleDBBlockSize)
            CPSimpleDBFail(kCPSimpleDBBlockAreaErr);
        mBlocks.SetStream(*mStream, kCPSimpleDBHeaderAreaSize);
        // The new log is in place before the data file's header is written: a failure
        // leaves both as they were. The header then names the log, which StartEventLog
        // attaches as any other.
        if (!mReadOnly && mNewEventLog) {
            MakeEventLogAgain();
            h.flags |= kCPSimpleDBEventLogFlag;
        }
        if (!mReadOnly) {
            // Beside an event log the file-open flag is read back (the log entries ahead of
            // a file left open go): it is on disk before any entry. Otherwise nothing reads
            // it back, and the header is written with it by the first change: an opening
            // writes and syncs nothing.
            if (mShared || (h.flags & kCPSimpleDBEventLogFlag))
                WriteHeader(true);
            else
                mOpenFlagDue = true;
        }
        // Read only, nothing is logged: the log is not needed.
        if (!mReadOnly && (mShared || (h.flags & kCPSimpleDBEventLogFlag))) StartEventLog();
        SetupIndex();
    } catch (...) {
        Close();
        throw;
    }
}

void CPSimpleDBFile::OpenWithNewEventLog(uint32_t contentVersion, bool shared) {
    mNewEventLog = true;
    try {
        Open(contentVersion, shared, false);
    } catch (...) {
        mNewEventLog = false;
        throw;
    }
    mNewEventLog = false;
}

bool CPSimpleDBFile::IsCutLogError(int16_t code) {
    return code == kCPSimpleDBLogMissingErr || code == kCPSimpleDBLogMarkerErr || code == kCPSimpleDBLogBehindErr;
}

Handle CPSimpleDBFile::MapBlockArea() {
    // Shared, another process may cut the file (a compaction) under the mapping.
    if (!mStream || mShared) return nullptr;
    return mStream->MapFile(kCPSimpleDBHeaderAreaSize, mBlocks.GetAllBlocsSize());
}

// ---- header and counters

const CPSimpleDBFileHeader& CPSimpleDBFile::ReadHeader() {
    if (mStream->GetLength() < int32_t(kCPSimpleDBHeaderAreaSize)) CPSimpleDBFail(kCPSimpleDBShortFileErr);
    mStream->SetMarker(0, kCPFromStart);
    mStream->ReadData(mHeader.get(), int32_t(sizeof(CPSimpleDBFileHeader)));
    mHeader->Decode();
    return *mHeader;
}

void CPSimpleDBFile::WriteHeader(bool open) {
    CPSimpleDBHeader& h = mHeader->header;
    mOpenFlagDue = false;
    h.modification = PlatformNow();
    if (open)
        h.flags |= kCPSimpleDBFileOpenFlag;
    else
        h.flags &= ~kCPSimpleDBFileOpenFlag;
    h.SetNoEncoding();
    // The reserved area never changes once written: only a new file writes all of it.
    const bool whole = mStream->GetLength() < int32_t(kCPSimpleDBHeaderAreaSize);
    mStream->SetMarker(0, kCPFromStart);
    if (whole) {
        CPSimpleDBFileHeader stored = *mHeader;
        stored.Encode(CPMacIntelEncoding());
        mStream->WriteData(&stored, int32_t(sizeof(stored)));
    } else {
        // Written at every change: only the counters' part is copied.
        CPSimpleDBHeader stored = mHeader->header;
        stored.Encode(CPMacIntelEncoding());
        mStream->WriteData(&stored, int32_t(sizeof(stored)));
    }
}

void CPSimpleDBFile::SetNoBase(uint32_t noBase) {
    CPSimpleDBAccessLocker lock(*this);
    mHeader->header.noBase = noBase;
    WriteHeader(true);
    // The log must keep naming its database.
    if (mEventLogRunning) {
        mEventFile->SetNoBase(noBase);
        mKnownLogLength = uint32_t(mEventFile->GetLength());
    }
}

CPSimpleDBEventID CPSimpleDBFile::GetNextEventID() {
    ++mHeader->header.eventID;
    // With the log, the count goes with each change even in a fast add (made as one change,
    // the whole reaches the file with its count at the end): a log entry whose event id
    // the data file does not count is then one whose change never reached the file.
    if (!FastAdd() || (mEventLogRunning && !mOneChange)) WriteHeader(true);
    return mHeader->header.eventID;
}

void CPSimpleDBFile::LogChange(CPSimpleDBDataAction action, uint32_t noBase, const CPSimpleDBDataInfo& info,
                               uint32_t oldRefnum, const void* oldData, uint32_t oldSize, uint32_t newRefnum,
                               const void* newData, uint32_t newSize) {
    if (mUpdatingSharedData) CPSimpleDBFail(kCPSimpleDBLogReplayErr);
    if (info.flags & kCPSimpleDBNotLoggedBit) return;
    const CPSimpleDBEventID eventID = GetNextEventID();
    if (!mEventLogRunning) return;
    if (uint32_t(mEventFile->GetLength()) != mKnownLogLength) CPSimpleDBFail(kCPSimpleDBLogGrownErr);
    switch (action) {
    case kCPSimpleDBAdded:
        mEventFile->AddData(noBase, eventID, info, newRefnum, newData, newSize, nullptr);
        break;
    case kCPSimpleDBModified:
        mEventFile->ModifyData(noBase, eventID, info, oldRefnum, oldData, oldSize, newRefnum, newData, newSize,
                               nullptr);
        break;
    case kCPSimpleDBDeleted:
        mEventFile->DeleteData(noBase, eventID, info, oldRefnum, oldData, oldSize, nullptr);
        break;
    default:
        mEventFile->MoveData(noBase, eventID, info, oldRefnum, newRefnum, nullptr);
        break;
    }
    mKnownLogLength = uint32_t(mEventFile->GetLength());
    // The entry is on disk before the change can reach the data file: at once, unless the
    // change is part of a fast add made as one change, which nothing of reaches the file
    // before its close has synced the log.
    if (!mOneChange) {
        if (const int16_t err = PlatformFlushFileData(mEventFile->GetFileRef())) CPSimpleDBFail(err);
    }
}

CPSimpleDBDataID CPSimpleDBFile::GetNewID() {
    CPSimpleDBAccessLocker lock(*this);
    CPSimpleDBHeader& h = mHeader->header;
    CPSimpleDBDataID id = 0;
    // Once a station's count wraps, the ids still in use are passed over (and 0 is no id).
    for (uint32_t tries = 0;; ++tries) {
        if (tries >= kStationIDs) CPSimpleDBFail(kCPSimpleDBZeroIDErr);
        ++h.autoID;
        id = (h.noBase - 1) * kStationIDs + h.autoID % kStationIDs;
        if (id != 0 && !(IndexReady() && FindEntry(id) != mFileIndex.end())) break;
    }
    if (!FastAdd()) WriteHeader(true);
    return id;
}

// ---- locking and fast adds

uint32_t CPSimpleDBFile::LockAccess(uint32_t* key) {
    if (!mShared) {
        // One process holds the file alone: the lock is always granted, nested or not.
        *key = mCurrentLock;
        if (!mCurrentLock) mCurrentLock = 1;
        return mCurrentLock;
    }
    if (mCurrentLock == 0) {
        if (!mShareFile) {
            FSSpec spec;
            GetShareFileFileSpec(mFileStream.GetFileSpec(), &spec);
            auto share = std::make_unique<CPFileStream>(spec);
            if (!share->Exists()) {
                try {
                    share->Create(mFileStream.GetFileCreator(), CPFourCC(".shr"), false);
                } catch (const CPException&) {
                    // Made meanwhile by another process.
                    if (!share->Exists()) throw;
                }
            }
            mShareFile = std::move(share);
        }
        // Opening for writing holds an exclusive lock on the file, which the system lets go
        // when the file is closed or its process ends: a busy file is a lock not granted.
        if (PlatformOpenDF(mShareFile->GetFileSpec(), int8_t(kCPReadWriteAccess), &mShareRef) != kNoErr) {
            mShareRef = -1;
            return 0;
        }
        try {
            CPSimpleDBSynchroLockInfos infos(mHeader->header);
            infos.Encode(CPMacIntelEncoding());
            int32_t count = int32_t(sizeof(infos));
            if (const int16_t err = PlatformFSWriteAt(mShareRef, 0, &count, &infos)) CPSimpleDBFail(err);
            mCurrentLock = 1; // held while what the others wrote is read again
            CatchUp();
            mCurrentLock = 0;
        } catch (...) {
            mCurrentLock = 0;
            CloseShareFile();
            throw;
        }
    }
    *key = mCurrentLock;
    uint32_t lock = PlatformNow() * PlatformTickCount();
    while (lock == 0 || lock == mCurrentLock || lock == 1) ++lock;
    mCurrentLock = lock;
    return lock;
}

void CPSimpleDBFile::UnLockAccess(uint32_t lockID, uint32_t key) {
    if (lockID != mCurrentLock) throw short(1007);
    mCurrentLock = key;
    if (mShared && key == 0) CloseShareFile();
}

void CPSimpleDBFile::CloseShareFile() {
    // The lock record only informs: it is not synced.
    if (mShareRef >= 0) PlatformFSClose(mShareRef);
    mShareRef = -1;
}

void CPSimpleDBFile::CatchUp() {
    // The free runs known stay true while nobody else changed the file.
    if (mStream->Refresh()) mBlocks.ForgetFreeRuns();
    if (mStream->GetLength() >= int32_t(kCPSimpleDBHeaderAreaSize)) ReadHeader();
    if (mEventLogRunning && !mUpdatingSharedData) ReplayEventLog();
}

void CPSimpleDBFile::ReplayEventLog() {
    mUpdatingSharedData = true;
    try {
        uint32_t known = mKnownLogLength;
        mEventFile->UpdateSharedData(known, &known, mHeader->header.eventID);
        mKnownLogLength = known;
    } catch (...) {
        mUpdatingSharedData = false;
        throw;
    }
    mUpdatingSharedData = false;
}

void CPSimpleDBFile::UpdateSharedData() {
    if (!mShared || mUpdatingSharedData || FastAdd()) return;
    // Taking the lock afresh replays; a lock already held is current since it was taken,
    // unless this very object changed nothing the log holds.
    CPSimpleDBAccessLocker lock(*this);
    if (mEventLogRunning && uint32_t(mEventFile->GetLength()) != mKnownLogLength) ReplayEventLog();
}

int32_t CPSimpleDBFile::NewFastAdd(CPSimpleDBSession& session, uint32_t flags) {
    // Taken before the header says it is stale.
    IndexReady();
    CPSimpleDBHeader& h = mHeader->header;
    const bool first = !FastAdd();
    const bool oneChange =
        first && (flags & kCPSimpleDBFastAddOneChange) && !mReadOnly && !mShared && !mStream->InTransaction();
    // The counters are written only when the fast add ends: until then the saved index
    // must not be taken for complete, should the program stop before (made as one
    // change, the fast add reaches the file whole with its counters, or not at all).
    if (first && !oneChange && !mReadOnly && h.indexRefnum && h.indexEventID == h.eventID) {
        h.indexEventID = h.eventID - 1;
        WriteHeader(true);
    }
    const int32_t id = CPSimpleDBDataProvider::NewFastAdd(session, flags);
    // One change for the whole fast add: each change in it is a savepoint of one journal
    // transaction, which reaches the journal and the file once, at the end.
    if (oneChange) {
        mOneChangeSaved = h;
        mOneChangeOpenFlagDue = mOpenFlagDue;
        mOneChangeLogLength = mKnownLogLength;
        mStream->Begin();
        mOneChange = true;
    }
    return id;
}

void CPSimpleDBFile::CloseFastAdd(CPSimpleDBSession& session, int32_t fastAddID) {
    CPSimpleDBDataProvider::CloseFastAdd(session, fastAddID);
    // The log entries of the fast add, written unsynced, are on disk before the header
    // that counts their changes: a data file ahead of its log could not be opened again.
    if (!FastAdd() && mEventLogRunning && !mReadOnly) {
        if (const int16_t err = PlatformFlushFileData(mEventFile->GetFileRef())) CPSimpleDBFail(err);
    }
    if (!mOneChange) {
        if (!mReadOnly) WriteHeader(true);
        return;
    }
    if (FastAdd()) return;
    mOneChange = false;
    try {
        WriteHeader(true);
        mStream->Commit(true);
    } catch (...) {
        // Nothing of the fast add reached the file: what memory holds goes back to it.
        if (mStream->InTransaction()) mStream->Abort();
        mHeader->header = mOneChangeSaved;
        mOpenFlagDue = mOneChangeOpenFlagDue;
        mBlocks.ForgetFreeRuns();
        // Nor do its log entries stay: their event ids are given again.
        if (mEventLogRunning && mKnownLogLength != mOneChangeLogLength) {
            try {
                mEventFile->SetLength(int32_t(mOneChangeLogLength));
                mKnownLogLength = mOneChangeLogLength;
            } catch (const CPException&) {
            }
        }
        if (mIndexActive && !mStream->Broken()) {
            try {
                BuildIndex();
            } catch (const CPException&) {
                mIndexActive = false;
            }
        }
        throw;
    }
}

// ---- reading

void CPSimpleDBFile::GetDataInfos(CPSimpleDBSession&, uint32_t refnum, CPSimpleDBDataInfo* info,
                                  CPDataEncoding* encoding) {
    mBlocks.GetDataInfos(refnum, info, encoding);
}

uint32_t CPSimpleDBFile::GetDataSize(CPSimpleDBSession&, uint32_t refnum) { return mBlocks.GetDataSize(refnum); }

void CPSimpleDBFile::GetData(CPSimpleDBSession&, uint32_t refnum, CPSimpleDBDataInfo* info, CPDataEncoding* encoding,
                             void* data, uint32_t size) {
    CPSimpleDBAccessLocker lock(*this);
    mBlocks.GetData(refnum, info, encoding, data, size);
}

uint32_t CPSimpleDBFile::GetNbOfData(CPSimpleDBSession&) {
    SharedLock shared(*this);
    if (IndexReady()) return uint32_t(mFileIndex.size() - mRemovedEntries);
    CPSimpleDBAccessLocker lock(*this);
    return mBlocks.GetNbOfData();
}

bool CPSimpleDBFile::IndexStep(size_t from, uint32_t type, CPSimpleDBDataInfo* info, uint32_t* refnum) {
    for (size_t i = from; i < mFileIndex.size(); ++i) {
        if ((type != 0 && mFileIndex[i].type != type) || mFileIndex[i].refnum == 0) continue;
        mWalkHint = i;
        *refnum = mFileIndex[i].refnum;
        if (info) *info = EntryInfo(i);
        return true;
    }
    return false;
}

size_t CPSimpleDBFile::FindRefnum(uint32_t refnum) {
    if (refnum == 0) return mFileIndex.size();
    if (mWalkHint < mFileIndex.size() && mFileIndex[mWalkHint].refnum == refnum) return mWalkHint;
    for (size_t i = 0; i < mFileIndex.size(); ++i)
        if (mFileIndex[i].refnum == refnum) return i;
    return mFileIndex.size();
}

bool CPSimpleDBFile::GetFirstData(CPSimpleDBSession&, uint32_t type, CPSimpleDBDataInfo* info, uint32_t* refnum) {
    SharedLock shared(*this);
    if (IndexReady()) return IndexStep(0, type, info, refnum);
    CPSimpleDBAccessLocker lock(*this);
    return mBlocks.GetFirstData(type, info, refnum);
}

bool CPSimpleDBFile::GetNextData(CPSimpleDBSession&, uint32_t type, CPSimpleDBDataInfo* info, uint32_t* refnum) {
    SharedLock shared(*this);
    if (IndexReady()) {
        const size_t at = FindRefnum(*refnum);
        if (at >= mFileIndex.size()) return false;
        return IndexStep(at + 1, type, info, refnum);
    }
    CPSimpleDBAccessLocker lock(*this);
    return mBlocks.GetNextData(type, info, refnum);
}

bool CPSimpleDBFile::GetNthData(CPSimpleDBSession&, uint32_t n, uint32_t type, CPSimpleDBDataInfo* info,
                                uint32_t* refnum) {
    SharedLock shared(*this);
    if (!IndexReady()) {
        CPSimpleDBAccessLocker lock(*this);
        return mBlocks.GetNthData(n, type, info, refnum);
    }
    if (n == 0) return false;
    for (size_t i = 0; i < mFileIndex.size(); ++i) {
        if ((type != 0 && mFileIndex[i].type != type) || mFileIndex[i].refnum == 0) continue;
        if (--n == 0) {
            *refnum = mFileIndex[i].refnum;
            if (info) *info = EntryInfo(i);
            return true;
        }
    }
    return false;
}

// ---- lookups

std::vector<CPSimpleDBFileIndexItem>::iterator CPSimpleDBFile::FindEntry(CPSimpleDBDataID id) {
    auto it = std::lower_bound(mFileIndex.begin(), mFileIndex.end(), id,
                               [](const CPSimpleDBFileIndexItem& item, CPSimpleDBDataID wanted) {
                                   return item.dataID < wanted;
                               });
    // Entries removed keep their place and id: a live one of the id may follow them.
    while (it != mFileIndex.end() && it->dataID == id && it->refnum == 0) ++it;
    return it != mFileIndex.end() && it->dataID == id ? it : mFileIndex.end();
}

const CPSimpleDBDataInfo& CPSimpleDBFile::EntryInfo(size_t at) {
    const CPSimpleDBFileIndexItem& item = mFileIndex[at];
    auto known = mInfos.find(item.dataID);
    if (known != mInfos.end()) return known->second;
    CPSimpleDBDataInfo info;
    mBlocks.GetDataInfos(item.refnum, &info, nullptr);
    return mInfos.emplace(item.dataID, info).first->second;
}

void CPSimpleDBFile::InsertEntry(const CPSimpleDBFileIndexItem& item) {
    auto it = std::upper_bound(mFileIndex.begin(), mFileIndex.end(), item,
                               [](const CPSimpleDBFileIndexItem& a, const CPSimpleDBFileIndexItem& b) {
                                   return sFileIndexCompare(a, b) < 0;
                               });
    // The place of a removed entry of the same id is taken again.
    if (it != mFileIndex.begin() && std::prev(it)->dataID == item.dataID && std::prev(it)->refnum == 0) {
        *std::prev(it) = item;
        --mRemovedEntries;
        return;
    }
    mFileIndex.insert(it, item);
}

void CPSimpleDBFile::RemoveEntry(std::vector<CPSimpleDBFileIndexItem>::iterator entry) {
    entry->refnum = 0;
    ++mRemovedEntries;
    // Packed when half the entries are removed ones: each removal then costs a constant
    // share of the packing.
    if (mRemovedEntries * 2 > mFileIndex.size()) SqueezeIndex();
}

void CPSimpleDBFile::SqueezeIndex() {
    if (mRemovedEntries == 0) return;
    std::erase_if(mFileIndex, [](const CPSimpleDBFileIndexItem& item) { return item.refnum == 0; });
    mRemovedEntries = 0;
    mWalkHint = 0;
}

bool CPSimpleDBFile::IDExists(CPSimpleDBSession& session, CPSimpleDBDataID id) {
    SharedLock shared(*this);
    if (!IndexReady()) return CPSimpleDBDataProvider::IDExists(session, id);
    return FindEntry(id) != mFileIndex.end();
}

bool CPSimpleDBFile::GetDataRefnum(CPSimpleDBSession& session, CPSimpleDBDataID id, uint32_t* refnum) {
    SharedLock shared(*this);
    if (IndexReady()) {
        auto it = FindEntry(id);
        if (it != mFileIndex.end()) {
            if (refnum) *refnum = it->refnum;
            return true;
        }
    }
    return CPSimpleDBDataProvider::GetDataRefnum(session, id, refnum);
}

bool CPSimpleDBFile::GetDataRefnum(CPSimpleDBSession& session, CPSimpleDBDataID id, CPSimpleDBDataInfo* info,
                                   uint32_t* refnum) {
    SharedLock shared(*this);
    if (IndexReady()) {
        auto it = FindEntry(id);
        if (it != mFileIndex.end()) {
            if (refnum) *refnum = it->refnum;
            if (info) *info = EntryInfo(size_t(it - mFileIndex.begin()));
            return true;
        }
    }
    return CPSimpleDBDataProvider::GetDataRefnum(session, id, info, refnum);
}

bool CPSimpleDBFile::GetDataID(CPSimpleDBSession&, uint32_t refnum, CPSimpleDBDataID* id) {
    CPSimpleDBDataInfo info;
    mBlocks.GetDataInfos(refnum, &info, nullptr);
    if (id) *id = info.dataID;
    return info.dataID != 0;
}

// ---- changes

void CPSimpleDBFile::AddData(CPSimpleDBSession& session, CPSimpleDBDataInfo* info, const CPDataEncoding& encoding,
                             const void* data, uint32_t size, uint32_t* refnum, CPSimpleDBDataID id,
                             uint32_t fastAddID) {
    IndexReady();
    Change change(*this);
    CPSimpleDBDataHeader header(*info);
    CheckWritable();
    // An id given must not be one in use: two records would answer to it.
    if (id && IDExists(session, id)) throw short(2);
    header.info.SetEncoding(encoding);
    header.info.flags &= ~kCPSimpleDBFreeBit;
    header.info.dataID = id ? id : GetNewID();
    header.info.creation = header.info.modification = Now();
    uint32_t at = 0;
    mBlocks.AddData(&header, data, size, &at, fastAddID);
    LogChange(kCPSimpleDBAdded, session.GetNoBase(), header.info, 0, nullptr, 0, at, data, size);
    change.Commit();
    if (refnum) *refnum = at;
    DataAdded(header.info, at, data, size, true);
    *info = header.info;
}

void CPSimpleDBFile::ModifyData(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataInfo* info,
                                const CPDataEncoding& encoding, const void* data, uint32_t size,
                                uint32_t* newRefnum) {
    IndexReady();
    Change change(*this);
    CPSimpleDBDataHeader header(*info);
    CheckWritable();
    header.info.modification = Now();
    CPSimpleDBDataHeader stored;
    CPDataEncoding storedEncoding;
    mBlocks.ReadHeader(refnum, &stored, &storedEncoding);
    if (stored.info.creation == 0 || stored.info.IsFree()) CPSimpleDBFail(kCPSimpleDBNoRecordErr);
    if (stored.info.type != info->type) CPSimpleDBFail(kCPSimpleDBOtherTypeErr);
    if (stored.info.dataID != info->dataID) CPSimpleDBFail(kCPSimpleDBOtherIDErr);
    // A descriptor made afresh keeps the record's creation date.
    if (header.info.creation == 0) header.info.creation = stored.info.creation;
    header.info.flags &= ~kCPSimpleDBFreeBit;
    mBlocks.CheckFits(refnum, stored.size);
    std::vector<uint8_t> old(stored.size);
    mBlocks.ReadBlocs(refnum, CPSimpleDBBlocsHandler::GetDataBlocsNbr(stored.size), &stored, nullptr, old.data(),
                      stored.size);
    header.info.SetEncoding(encoding);
    uint32_t at = refnum;
    mBlocks.ModifyData(refnum, &header, data, size, &at);
    LogChange(kCPSimpleDBModified, session.GetNoBase(), header.info, refnum, old.data(), uint32_t(old.size()), at,
              data, size);
    change.Commit();
    if (newRefnum) *newRefnum = at;
    DataModified(header.info, refnum, old.data(), uint32_t(old.size()), at, data, size, true);
    *info = header.info;
}

void CPSimpleDBFile::DeleteData(CPSimpleDBSession& session, uint32_t refnum, const CPSimpleDBDataInfo&) {
    IndexReady();
    Change change(*this);
    CheckWritable();
    CPSimpleDBDataHeader stored;
    CPDataEncoding encoding;
    mBlocks.ReadHeader(refnum, &stored, &encoding);
    if (stored.info.IsFree()) CPSimpleDBFail(kCPSimpleDBFreeRunErr);
    if (stored.info.creation == 0) CPSimpleDBFail(kCPSimpleDBNoRecordErr);
    mBlocks.CheckFits(refnum, stored.size);
    std::vector<uint8_t> data(stored.size);
    mBlocks.ReadBlocs(refnum, CPSimpleDBBlocsHandler::GetDataBlocsNbr(stored.size), &stored, nullptr, data.data(),
                      stored.size);
    mBlocks.MakeFreeBlocs(refnum);
    stored.info.SetEncoding(encoding);
    LogChange(kCPSimpleDBDeleted, session.GetNoBase(), stored.info, refnum, data.data(), uint32_t(data.size()), 0,
              nullptr, 0);
    change.Commit();
    DataDeleted(stored.info, refnum, data.data(), uint32_t(data.size()), true);
}

void CPSimpleDBFile::MoveData(CPSimpleDBSession& session, uint32_t from, uint32_t to) {
    IndexReady();
    Change change(*this);
    CheckWritable();
    CPSimpleDBDataHeader header;
    CPDataEncoding encoding;
    mBlocks.ReadHeader(from, &header, &encoding);
    const uint32_t count = CPSimpleDBBlocsHandler::GetDataBlocsNbr(header.size);
    mBlocks.CheckFits(from, header.size);
    std::vector<uint8_t> data(header.size);
    mBlocks.ReadBlocs(from, count, &header, nullptr, data.data(), header.size);
    header.info.SetEncoding(encoding);
    mBlocks.WriteBlocs(to, count, &header, data.data(), header.size);
    LogChange(kCPSimpleDBMoved, session.GetNoBase(), header.info, from, nullptr, 0, to, nullptr, 0);
    change.Commit();
    DataMoved(header.info, from, to);
}

void CPSimpleDBFile::Compact(CPSimpleDBSession& session) {
    IndexReady();
    Change change(*this);
    CheckWritable();
    try {
        uint32_t packed = 1;
        uint32_t at = 0;
        if (mBlocks.GetFirstRefnum(&at)) {
            const uint32_t blocks = mBlocks.GetNbOfBlocs();
            for (;;) {
                CPSimpleDBDataHeader header;
                mBlocks.ReadHeader(at, &header);
                // A record running past the file is damaged: its block count would wrap
                // the packed end and cut the file.
                if (!header.info.IsFree()) mBlocks.CheckFits(at, header.size);
                const uint64_t count = CPSimpleDBBlocsHandler::GetDataBlocsNbr(header.size);
                const uint64_t next = at + count;
                if (!header.info.IsFree()) {
                    if (packed < at) MoveData(session, at, packed);
                    packed += uint32_t(count);
                }
                if (next > blocks) break;
                at = uint32_t(next);
            }
        }
        mBlocks.SetNbOfBlocs(packed - 1);
        change.Commit();
    } catch (...) {
        // The moves were told to the index before the file had them: it is built again.
        if (mIndexActive) {
            try {
                BuildIndex();
            } catch (const CPException&) {
            }
        }
        throw;
    }
}

// ---- index

void CPSimpleDBFile::KnowInfo(const CPSimpleDBDataInfo& written) {
    // As the header was written for the encoding its descriptor names, then read back.
    CPSimpleDBDataInfo info = written;
    CPDataEncoding encoding;
    info.GetEncoding(encoding);
    info.Encode(encoding);
    info.Decode();
    mInfos[info.dataID] = info;
}

void CPSimpleDBFile::DataAdded(const CPSimpleDBDataInfo& info, uint32_t refnum, const void* data, uint32_t size,
                               bool local) {
    if (IndexReady()) {
        InsertEntry(CPSimpleDBFileIndexItem(info.dataID, info.type, refnum));
        // A bulk add's descriptors are read from the file when asked for, not kept.
        if (!FastAdd()) KnowInfo(info);
    }
    CPSimpleDBDataProvider::DataAdded(info, refnum, data, size, local);
}

void CPSimpleDBFile::DataModified(const CPSimpleDBDataInfo& info, uint32_t oldRefnum, const void* oldData,
                                  uint32_t oldSize, uint32_t newRefnum, const void* newData, uint32_t newSize,
                                  bool local) {
    if (IndexReady()) {
        auto it = FindEntry(info.dataID);
        if (it != mFileIndex.end()) {
            it->refnum = newRefnum;
            KnowInfo(info);
        }
    }
    CPSimpleDBDataProvider::DataModified(info, oldRefnum, oldData, oldSize, newRefnum, newData, newSize, local);
}

void CPSimpleDBFile::DataDeleted(const CPSimpleDBDataInfo& info, uint32_t refnum, const void* data, uint32_t size,
                                 bool local) {
    if (IndexReady()) {
        auto it = FindEntry(info.dataID);
        if (it != mFileIndex.end()) {
            mInfos.erase(info.dataID);
            RemoveEntry(it);
        }
    }
    CPSimpleDBDataProvider::DataDeleted(info, refnum, data, size, local);
}

void CPSimpleDBFile::DataMoved(const CPSimpleDBDataInfo& info, uint32_t from, uint32_t to) {
    if (IndexReady()) {
        if (from == mHeader->header.indexRefnum) {
            mHeader->header.indexRefnum = to;
            WriteHeader(true);
        } else {
            auto it = FindEntry(info.dataID);
            if (it != mFileIndex.end()) it->refnum = to;
        }
    }
    CPSimpleDBDataProvider::DataMoved(info, from, to);
}

void CPSimpleDBFile::SetupIndex() {
    const CPSimpleDBHeader& h = mHeader->header;
    mSavedIndexPending = false;
    if (mShared || h.indexRefnum == 0 || h.indexEventID != h.eventID) {
        BuildIndex();
        return;
    }
    // Current, the saved index is read at its first use: an opening reads only the header.
    ForgetIndex();
    mSavedIndexPending = true;
}

void CPSimpleDBFile::ForgetIndex() {
    mIndexActive = false;
    mFileIndex.clear();
    mRemovedEntries = 0;
    mInfos.clear();
    mWalkHint = 0;
}

bool CPSimpleDBFile::IndexReady() {
    if (mSavedIndexPending) TakeSavedIndex();
    return mIndexActive;
}

void CPSimpleDBFile::TakeSavedIndex() {
    // Its place has not changed since the opening: every change takes the index first.
    const uint32_t at = mHeader->header.indexRefnum;
    try {
        CPSimpleDBDataHeader header;
        CPDataEncoding encoding;
        mBlocks.ReadHeader(at, &header, &encoding);
        if (!header.info.IsFree() && header.info.type == kCPSimpleDBFileIndexType &&
            header.info.format == kCPSimpleDBIndexFormat) {
            if (header.size % sizeof(CPSimpleDBFileIndexItem)) CPSimpleDBFail(kCPSimpleDBFileIndexErr);
            // A damaged size is refused before room is made for it: the index cannot run
            // past the file.
            const uint32_t blocks = mBlocks.GetNbOfBlocs();
            if (at > blocks || uint64_t(header.size) > uint64_t(blocks - at + 1) * kCPSimpleDBBlockSize)
                CPSimpleDBFail(kCPSimpleDBFileIndexErr);
            std::vector<CPSimpleDBFileIndexItem> items(header.size / sizeof(CPSimpleDBFileIndexItem));
            // Read whole, its sum checked (1302 for a damaged one).
            mBlocks.GetData(at, nullptr, nullptr, items.data(), header.size);
            for (size_t i = 0; i < items.size(); ++i) {
                if (encoding.integerEncoding == kCPBigEndianEncoding) items[i].ByteSwap();
                // Entries out of order or out of the file: the saved index is not this file's.
                if ((i && items[i - 1].dataID >= items[i].dataID) || items[i].refnum == 0 ||
                    items[i].refnum > blocks)
                    CPSimpleDBFail(kCPSimpleDBFileIndexErr);
            }
            ForgetIndex();
            mFileIndex = std::move(items);
            mIndexActive = true;
            mSavedIndexPending = false;
            return;
        }
    } catch (const CPException&) {
    }
    // Not a sound saved index: the records are walked (a walk that fails leaves the saved
    // index still to be taken, and the call that asked fails with it).
    BuildIndex();
}

void CPSimpleDBFile::BuildIndex() {
    ForgetIndex();
    // The walk reads every descriptor: each is kept with its entry.
    std::vector<std::pair<CPSimpleDBFileIndexItem, CPSimpleDBDataInfo>> found;
    uint32_t at = 0;
    if (mBlocks.GetFirstRefnum(&at)) {
        CPSimpleDBDataHeader header;
        do {
            mBlocks.ReadHeader(at, &header);
            // The saved index is not one of the records it lists.
            if (!header.info.IsFree() && header.info.type != kCPSimpleDBFileIndexType)
                found.emplace_back(CPSimpleDBFileIndexItem(header.info.dataID, header.info.type, at), header.info);
        } while (mBlocks.GetNextRefnum(header, &at));
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return sFileIndexCompare(a.first, b.first) < 0;
    });
    mFileIndex.reserve(found.size());
    mInfos.reserve(found.size());
    for (const auto& [item, info] : found) {
        mFileIndex.push_back(item);
        mInfos.emplace(item.dataID, info);
    }
    mIndexActive = true;
    mSavedIndexPending = false;
}

void CPSimpleDBFile::SaveIndex() {
    if (mShared || mReadOnly) return;
    CPSimpleDBHeader& h = mHeader->header;
    // A saved index still current, read or not, is left as it is.
    if (h.indexRefnum && h.indexEventID == h.eventID) return;
    if (!IndexReady()) return;
    Change change(*this);
    SqueezeIndex();
    const uint32_t size = uint32_t(mFileIndex.size() * sizeof(CPSimpleDBFileIndexItem));
    uint32_t at = 0;
    CPSimpleDBDataHeader stored;
    bool replace = false;
    if (h.indexRefnum) {
        try {
            mBlocks.ReadHeader(h.indexRefnum, &stored);
            replace = !stored.info.IsFree() && stored.info.type == kCPSimpleDBFileIndexType;
        } catch (const CPException&) {
            replace = false;
        }
    }
    if (replace) {
        stored.info.SetNoEncoding();
        mBlocks.ModifyData(h.indexRefnum, &stored, mFileIndex.data(), size, &at);
    } else {
        CPSimpleDBDataHeader header(kCPSimpleDBFileIndexType, kCPSimpleDBIndexFormat);
        header.info.dataID = GetNewID();
        mBlocks.AddData(&header, mFileIndex.data(), size, &at, 0);
    }
    h.indexRefnum = at;
    h.indexEventID = h.eventID;
    WriteHeader(true);
    change.Commit();
}

// ---- event log

void CPSimpleDBFile::GetEventLogFileSpec(const FSSpec& data, FSSpec* spec) {
    *spec = data;
    CPSimpleDBSideFileName(data.name, ".evt", spec->name);
}

void CPSimpleDBFile::GetShareFileFileSpec(const FSSpec& data, FSSpec* spec) {
    *spec = data;
    CPSimpleDBSideFileName(data.name, ".shr", spec->name);
}

void CPSimpleDBFile::GetCutLogFileSpec(const FSSpec& data, FSSpec* spec) {
    *spec = data;
    CPSimpleDBSideFileName(data.name, "-coupe.evt", spec->name);
}

void CPSimpleDBFile::CheckLogHeader(CPSimpleDBEventFile& log) {
    CPSimpleDBLogFileHeader header;
    log.ReadHeader(&header);
    const CPSimpleDBHeader& h = mHeader->header;
    if (header.baseID != h.baseID || header.noBase != h.noBase) CPSimpleDBFail(kCPSimpleDBLogOtherBaseErr);
}

void CPSimpleDBFile::GetNewLogFileSpec(const FSSpec& data, FSSpec* spec) {
    *spec = data;
    CPSimpleDBSideFileName(data.name, "-neuf.evt", spec->name);
}

void CPSimpleDBFile::CheckEventLog() {
    mCutLog = CutLog{};
    try {
        FSSpec spec;
        GetEventLogFileSpec(mFileStream.GetFileSpec(), &spec);
        if (!CPFileStream(spec).Exists()) CPSimpleDBFail(kCPSimpleDBLogMissingErr);
        CPSimpleDBEventFile log(*this, spec);
        log.Open(kCPReadAccess);
        CheckLogHeader(log);
        // Left open, the file's log may end with changes that never reached the file and a
        // torn entry: attaching the log cuts them, as StartEventLog says.
        if (mFoundHeader.flags & kCPSimpleDBFileOpenFlag) return;
        const CPSimpleDBEventID last = log.GetLastEventID();
        if (last > mHeader->header.eventID + 1) CPSimpleDBFail(kCPSimpleDBLogAheadErr);
        if (last < mHeader->header.eventID) {
            mCutLog.logEventID = last;
            mCutLog.fileEventID = mHeader->header.eventID;
            CPSimpleDBFail(kCPSimpleDBLogBehindErr);
        }
    } catch (const CPException& e) {
        if (IsCutLogError(e.GetError())) mCutLog.code = e.GetError();
        throw;
    }
}

void CPSimpleDBFile::WriteLogSnapshot(CPSimpleDBEventFile& log) {
    log.MakeHeader(mHeader->header);
    CPSimpleDBSession session(*this);
    CPSimpleDBDataIterator it(session, 0);
    std::vector<uint8_t> buffer(it.GetMaxSize());
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    while (it.Next(&info, &refnum)) {
        const uint32_t size = GetDataSize(session, refnum);
        if (size > buffer.size()) buffer.resize(size);
        CPDataEncoding encoding;
        GetData(session, refnum, &info, &encoding, buffer.data(), size);
        info.SetEncoding(encoding);
        log.AddData(session.GetNoBase(), 0, info, refnum, buffer.data(), size, nullptr);
    }
    if (const int16_t err = PlatformFlushFile(log.GetFileRef())) CPSimpleDBFail(err);
}

void CPSimpleDBFile::MakeEventLogAgain() {
    const FSSpec& data = mFileStream.GetFileSpec();
    FSSpec spec, fresh, aside;
    GetEventLogFileSpec(data, &spec);
    GetNewLogFileSpec(data, &fresh);
    GetCutLogFileSpec(data, &aside);
    // A new log a failed attempt left is no one's.
    CPFileStream left(fresh);
    if (left.Exists()) left.Delete();
    bool made = false;
    try {
        {
            CPSimpleDBEventFile log(*this, fresh);
            log.Create(mFileStream.GetFileCreator(), CPFourCC(".evt"), true);
            made = true;
            log.Open(kCPReadWriteAccess);
            WriteLogSnapshot(log);
        }
        if (const int16_t err = PlatformSyncFolderOf(fresh)) CPSimpleDBFail(err);
        if (const int16_t err = PutNewEventLogInPlace(fresh, spec, aside)) CPSimpleDBFail(err);
    } catch (...) {
        if (made) PlatformDelete(fresh);
        throw;
    }
}

int16_t CPSimpleDBFile::PutNewEventLogInPlace(const FSSpec& fresh, const FSSpec& log, const FSSpec& aside) {
    if (!CPFileStream(log).Exists()) {
        if (const int16_t err = PlatformRename(fresh, log.name)) return err;
    } else {
        // One step: the log's name holds the new log, fresh's the cut one.
        if (const int16_t err = PlatformExchangeFiles(log, fresh)) return err;
        // Only the last cut log is kept. Should it fail to take its name, the cut log
        // stays under fresh's, which the next rebuild clears.
        if (CPFileStream(aside).Exists()) PlatformDelete(aside);
        PlatformRename(fresh, aside.name);
    }
    PlatformSyncFolderOf(log);
    return kNoErr;
}

void CPSimpleDBFile::OpenEventFile(const FSSpec& spec) {
    mEventFile = std::make_unique<CPSimpleDBEventFile>(*this, spec);
    mEventFile->Open(mShared ? kCPSharedReadWriteAccess : kCPReadWriteAccess);
}

void CPSimpleDBFile::StartEventLog() {
    if (mEventLogRunning) return;
    CheckWritable();
    FSSpec spec;
    GetEventLogFileSpec(mFileStream.GetFileSpec(), &spec);
    CPSimpleDBHeader& h = mHeader->header;
    try {
        if (h.flags & kCPSimpleDBEventLogFlag) {
            if (!CPFileStream(spec).Exists()) CPSimpleDBFail(kCPSimpleDBLogMissingErr);
            OpenEventFile(spec);
            CheckLogHeader(*mEventFile);
            // Every change reaches the data file with its count: entries past the count
            // are changes that never reached it, their writer stopped in between (at
            // most one, or those of a fast add made as one change), and go, with a torn
            // entry a power cut left after them. A file closed properly keeps a log
            // ahead of it as it is: it is refused.
            if (mFoundHeader.flags & kCPSimpleDBFileOpenFlag) mEventFile->CutAfter(h.eventID);
            CPSimpleDBEventID last = mEventFile->GetLastEventID();
            if (last == h.eventID + 1) {
                mEventFile->SetLength(int32_t(mEventFile->LastEntryPosition()));
                last = mEventFile->GetLastEventID();
            }
            if (last > h.eventID) CPSimpleDBFail(kCPSimpleDBLogAheadErr);
            if (last < h.eventID) CPSimpleDBFail(kCPSimpleDBLogBehindErr);
            mEventLogRunning = true;
        } else {
            mEventFile = std::make_unique<CPSimpleDBEventFile>(*this, spec);
            mEventFile->Create(mFileStream.GetFileCreator(), CPFourCC(".evt"), true);
            mEventFile->Open(mShared ? kCPSharedReadWriteAccess : kCPReadWriteAccess);
            WriteLogSnapshot(*mEventFile);
            mEventLogRunning = true;
            h.flags |= kCPSimpleDBEventLogFlag;
            WriteHeader(true);
        }
        mKnownLogLength = uint32_t(mEventFile->GetLength());
    } catch (...) {
        mEventFile.reset();
        mEventLogRunning = false;
        throw;
    }
}

void CPSimpleDBFile::StopEventLog(bool deleteLog) {
    CPSimpleDBAccessLocker lock(*this);
    if (mEventFile) {
        const FSSpec spec = mEventFile->GetFileSpec();
        mEventFile.reset();
        CPFileStream log(spec);
        if (deleteLog && log.Exists()) log.Delete();
    }
    mHeader->header.flags &= ~kCPSimpleDBEventLogFlag;
    WriteHeader(true);
    mEventLogRunning = false;
}

void CPSimpleDBFile::Rebuild(const FSSpec& logSpec, uint32_t, uint32_t, uint32_t contentVersion, bool) {
    try {
        mShared = false;
        mEventLogRunning = false;
        mEventFile = std::make_unique<CPSimpleDBEventFile>(*this, logSpec);
        mEventFile->Open(kCPReadWriteAccess);
        CPSimpleDBLogFileHeader log;
        mEventFile->ReadHeader(&log);
        if (mFileStream.Exists()) {
            mFileStream.Open(kCPReadWriteAccess);
            mReadOnly = mFileStream.IsLocked() || mFileStream.VolumeIsLocked();
            CheckWritable();
            mStream = std::make_unique<CPSimpleDBJournalStream>(mFileStream, JournalSpec(mFileStream.GetFileSpec()),
                                                                mReadOnly);
            mRecovered = mStream->Recover();
            mHeader = std::make_unique<CPSimpleDBFileHeader>(log, contentVersion);
            mOpen = true;
            ReadHeader();
            CPSimpleDBHeader& h = mHeader->header;
            if (h.marker != kCPSimpleDBHeaderMarker) CPSimpleDBFail(kCPSimpleDBMarkerErr);
            mBlocks.SetStream(*mStream, kCPSimpleDBHeaderAreaSize);
            if (log.baseID != h.baseID || log.noBase != h.noBase) CPSimpleDBFail(kCPSimpleDBLogOtherBaseErr);
            if (mEventFile->GetLastEventID() < h.eventID) CPSimpleDBFail(kCPSimpleDBLogBehindErr);
            // The index must follow the records the replay finds and adds.
            BuildIndex();
            mEventFile->RebuildDataBase(*this, h.eventID + 1);
            if (!(h.flags & kCPSimpleDBEventLogFlag)) {
                h.flags |= kCPSimpleDBEventLogFlag;
                WriteHeader(true);
            }
        } else {
            // The data file bears the file type its database had.
            mFileStream.Create(mEventFile->GetFileCreator(), log.type ? log.type : 1, true);
            mFileStream.Open(kCPReadWriteAccess);
            mReadOnly = mFileStream.IsLocked() || mFileStream.VolumeIsLocked();
            CheckWritable();
            CPFileStream old(JournalSpec(mFileStream.GetFileSpec()));
            if (old.Exists()) old.Delete();
            mStream = std::make_unique<CPSimpleDBJournalStream>(mFileStream, JournalSpec(mFileStream.GetFileSpec()),
                                                                mReadOnly);
            mHeader = std::make_unique<CPSimpleDBFileHeader>(log, contentVersion);
            mHeader->header.creation = PlatformNow();
            mOpen = true;
            WriteHeader(true);
            mBlocks.SetStream(*mStream, kCPSimpleDBHeaderAreaSize);
            BuildIndex();
            mEventFile->RebuildDataBase(*this, 0);
        }
        SetupIndex();
        mEventLogRunning = true;
        mKnownLogLength = uint32_t(mEventFile->GetLength());
    } catch (...) {
        Close();
        throw;
    }
}

// ---- synchronisation and update-stream bookkeeping

namespace {

void NeedLog(const CPSimpleDBHeader& h) {
    if (!(h.flags & kCPSimpleDBEventLogFlag)) CPSimpleDBFail(kCPSimpleDBSynchroNoLogErr);
}

} // namespace

void CPSimpleDBFile::InitiateSynchronisation(uint32_t masterNoBase) {
    CPSimpleDBAccessLocker lock(*this);
    CPSimpleDBHeader& h = mHeader->header;
    if (masterNoBase == h.noBase) CPSimpleDBFail(kCPSimpleDBSynchroOwnBaseErr);
    h.synchMasterNoBase = masterNoBase;
    h.synchMasterEventID = h.synchLastEventID = h.eventID;
    WriteHeader(true);
}

void CPSimpleDBFile::GetLastSynchroEventID(uint32_t masterNoBase, CPSimpleDBEventID* masterEventID,
                                           CPSimpleDBEventID* lastEventID) {
    const CPSimpleDBHeader& h = mHeader->header;
    if (masterNoBase != h.synchMasterNoBase) CPSimpleDBFail(kCPSimpleDBSynchroOtherMasterErr);
    NeedLog(h);
    if (masterEventID) *masterEventID = h.synchMasterEventID;
    if (lastEventID) *lastEventID = h.synchLastEventID;
}

void CPSimpleDBFile::SetLastSynchroEventID(uint32_t masterNoBase, CPSimpleDBEventID masterEventID,
                                           CPSimpleDBEventID lastEventID) {
    CPSimpleDBAccessLocker lock(*this);
    CPSimpleDBHeader& h = mHeader->header;
    if (masterNoBase != h.synchMasterNoBase) CPSimpleDBFail(kCPSimpleDBSynchroOtherMasterErr);
    NeedLog(h);
    h.synchMasterEventID = masterEventID;
    h.synchLastEventID = lastEventID;
    WriteHeader(true);
}

void CPSimpleDBFile::GetLastSynchroEvents(CPSimpleDBEventID stopEventID, std::vector<CPSimpleDBSynchroEvent>& events,
                                          CPSimpleDBEventID* newestEventID) {
    if (!mEventFile) CPSimpleDBFail(kCPSimpleDBSynchroNoLogErr);
    mEventFile->GetLastEvents(stopEventID, events, newestEventID);
}

uint32_t CPSimpleDBFile::GetEventDataInfos(uint32_t position, CPSimpleDBDataInfo* info) {
    if (!mEventFile) CPSimpleDBFail(kCPSimpleDBSynchroNoLogErr);
    return mEventFile->GetEventDataInfos(position, info);
}

void CPSimpleDBFile::GetEventData(uint32_t position, void* data, uint32_t size) {
    if (!mEventFile) CPSimpleDBFail(kCPSimpleDBSynchroNoLogErr);
    mEventFile->GetEventData(position, data, size);
}

uint32_t CPSimpleDBFile::GetBroadcastKey() {
    CPSimpleDBHeader& h = mHeader->header;
    NeedLog(h);
    if (h.broadcastKey == 0) {
        CPSimpleDBAccessLocker lock(*this);
        h.broadcastKey = std::max<uint32_t>(1, PlatformNow() * PlatformTickCount());
        WriteHeader(true);
    }
    return h.broadcastKey;
}

void CPSimpleDBFile::GetLastBroadcastInfos(uint32_t* index, CPSimpleDBEventID* eventID) {
    const CPSimpleDBHeader& h = mHeader->header;
    NeedLog(h);
    if (h.broadcastKey == 0) CPSimpleDBFail(kCPSimpleDBNoBroadcastKeyErr);
    if (index) *index = h.broadcastLastIndex;
    if (eventID) *eventID = h.broadcastLastEventID;
}

void CPSimpleDBFile::SetLastBroadcastInfos(uint32_t index, CPSimpleDBEventID eventID) {
    CPSimpleDBAccessLocker lock(*this);
    CPSimpleDBHeader& h = mHeader->header;
    NeedLog(h);
    if (h.broadcastKey == 0) CPSimpleDBFail(kCPSimpleDBNoBroadcastKeyErr);
    h.broadcastLastIndex = index;
    h.broadcastLastEventID = eventID;
    WriteHeader(true);
}

uint32_t CPSimpleDBFile::GetListeningKey() {
    if (mHeader->header.listeningKey == 0) CPSimpleDBFail(kCPSimpleDBNoListeningKeyErr);
    return mHeader->header.listeningKey;
}

void CPSimpleDBFile::SetListeningKey(uint32_t key) {
    CPSimpleDBAccessLocker lock(*this);
    if (mHeader->header.listeningKey != 0) CPSimpleDBFail(kCPSimpleDBListeningKeySetErr);
    mHeader->header.listeningKey = key;
    WriteHeader(true);
}

void CPSimpleDBFile::GetLastListeningInfos(uint32_t* index, CPSimpleDBEventID* eventID) {
    const CPSimpleDBHeader& h = mHeader->header;
    if (h.listeningKey == 0) CPSimpleDBFail(kCPSimpleDBNoListeningKeyErr);
    if (index) *index = h.listeningLastIndex;
    if (eventID) *eventID = h.listeningLastEventID;
}

void CPSimpleDBFile::SetLastListeningInfos(uint32_t index, CPSimpleDBEventID eventID) {
    CPSimpleDBAccessLocker lock(*this);
    CPSimpleDBHeader& h = mHeader->header;
    if (h.listeningKey == 0) CPSimpleDBFail(kCPSimpleDBNoListeningKeyErr);
    h.listeningLastIndex = index;
    h.listeningLastEventID = eventID;
    WriteHeader(true);
}

namespace {

// An item of the database's list with ^1 the file's name, ^2 and ^3 the log's and the
// file's last events, ^4 the name the cut log is kept under.
PlatformMessage CutLogMessage(const CPSimpleDBFile& file, short index) {
    const FSSpec& data = file.GetDataFileSpec();
    PlatformMessage message = CPListMessage(kCPSimpleDBErrorStrings, index, data.name);
    FSSpec aside;
    CPSimpleDBFile::GetCutLogFileSpec(data, &aside);
    const std::pair<const char*, std::string> values[] = {
        {"^2", std::to_string(file.GetCutLog().logEventID)},
        {"^3", std::to_string(file.GetCutLog().fileEventID)},
        {"^4", std::string(reinterpret_cast<const char*>(aside.name + 1), aside.name[0])},
    };
    for (const auto& [key, value] : values)
        for (size_t at = message.text.find(key); at != std::string::npos; at = message.text.find(key, at + value.size()))
            message.text.replace(at, 2, value);
    return message;
}

} // namespace

bool CPSimpleDBOpenOfferingNewLog(CPSimpleDBFile& file, uint32_t contentVersion, bool shared,
                                  bool readOnlyIfDeclined) {
    bool rebuild = false;
    try {
        file.Open(contentVersion, shared, false);
        return true;
    } catch (const CPException& e) {
        if (!CPSimpleDBFile::IsCutLogError(e.GetError())) throw;
        const int16_t code = file.GetCutLog().code;
        const short question = code == kCPSimpleDBLogMissingErr  ? kCPSimpleDBLogLostQuestionIndex
                               : code == kCPSimpleDBLogBehindErr ? kCPSimpleDBLogShortQuestionIndex
                                                                 : kCPSimpleDBLogTornQuestionIndex;
        rebuild = PlatformUI().YesNo(CutLogMessage(file, question));
        if (!rebuild && !readOnlyIfDeclined) throw;
    }
    if (rebuild) {
        file.OpenWithNewEventLog(contentVersion, shared);
        return true;
    }
    file.Open(contentVersion, shared, true);
    PlatformUI().Message(CutLogMessage(file, kCPSimpleDBReadOnlyNoticeIndex));
    return false;
}
