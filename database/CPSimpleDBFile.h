// The record database kept in a file: a 5120-byte header area, then the block area where
// the block handler places the records. The file keeps an index of all records by data
// id in memory (saved in the file when it closes, and trusted at the next opening only
// when no change was counted since; it is then read and checked at its first use, not at
// the opening), assigns data ids per station, and counts changes.
// Every change reaches the file through a write-ahead journal (CPSimpleDBJournalStream):
// when a call returns its change is in the file, and a crash never leaves half of one.
#pragma once

#include "database/CPSimpleDBBlocsHandler.h"
#include "database/CPSimpleDBEventFile.h"
#include "database/CPSimpleDBJournal.h"
#include "database/CPSimpleDBProvider.h"
#include "core/CPFileStream.h"

#include <memory>
#include <unordered_map>
#include <vector>

class CPSimpleDBFile : public CPSimpleDBDataProvider {
public:
    explicit CPSimpleDBFile(const FSSpec& spec);
    // Saves the index and clears the file-open flag; nothing for a file never opened.
    ~CPSimpleDBFile() override;

    // Shared, several processes open the file together: each change is made under the
    // share lock (an exclusive lock on the ".shr" file beside the data file, which the
    // system frees when its holder ends, however it ends) after the changes the others
    // logged in the event log are replayed. A shared file always keeps an event log, and a
    // file whose header says it keeps one has it attached again at each opening.
    virtual void Create(uint32_t creator, uint32_t type, const char* signature, uint32_t contentVersion, bool shared);
    virtual void Open(uint32_t contentVersion, bool shared, bool readOnly);
    // Opens for writing as Open does, the event log made again from the records of the
    // data file (as a log started on a database without one): what a cut or lost log held
    // of the history of changes is gone, the records are not touched. The new log is
    // written and synced under a name of its own (GetNewLogFileSpec), then takes the log's
    // place in one step; the log it replaces is kept beside the data file under the name
    // GetCutLogFileSpec gives. Until that step nothing on disk has changed: a failure
    // before it leaves the data file and the log as they were.
    void OpenWithNewEventLog(uint32_t contentVersion, bool shared);
    // The failures of an opening for writing that a new log mends: the log is missing, cut
    // short or torn. Opening read-only does not need the log.
    static bool IsCutLogError(int16_t code);
    // What the last opening for writing found wrong with the log (IsCutLogError's codes,
    // else 0), and for a log cut short the last event it holds and the file's own.
    struct CutLog {
        int16_t code = 0;
        CPSimpleDBEventID logEventID = 0;
        CPSimpleDBEventID fileEventID = 0;
    };
    const CutLog& GetCutLog() const { return mCutLog; }
    // Rebuilds this database from the log at logSpec: a missing data file is made again
    // from the whole log, an existing one gets the events it lacks. The log stays attached.
    virtual void Rebuild(const FSSpec& logSpec, uint32_t, uint32_t, uint32_t contentVersion, bool);
    // Replays the changes other processes logged since this object last looked.
    virtual void UpdateSharedData();
    bool UpdatingSharedData() const { return mUpdatingSharedData; }
    static void GetEventLogFileSpec(const FSSpec& data, FSSpec* spec);
    static void GetShareFileFileSpec(const FSSpec& data, FSSpec* spec);
    static void GetCutLogFileSpec(const FSSpec& data, FSSpec* spec);
    static void GetNewLogFileSpec(const FSSpec& data, FSSpec* spec);
    virtual void StartEventLog();
    virtual void StopEventLog(bool deleteLog);
    CPSimpleDBEventFile* GetEventFile() { return mEventFile.get(); }

    // Bookkeeping of the synchronisation with a master database and of the update stream,
    // in the header; each change is written at once (a sharer reads the header again).
    void InitiateSynchronisation(uint32_t masterNoBase) override;
    void GetLastSynchroEventID(uint32_t masterNoBase, CPSimpleDBEventID* masterEventID,
                               CPSimpleDBEventID* lastEventID) override;
    void SetLastSynchroEventID(uint32_t masterNoBase, CPSimpleDBEventID masterEventID,
                               CPSimpleDBEventID lastEventID) override;
    void GetLastSynchroEvents(CPSimpleDBEventID stopEventID, std::vector<CPSimpleDBSynchroEvent>& events,
                              CPSimpleDBEventID* newestEventID) override;
    // The descriptor and new data of the log entry at a position (1603 without a log).
    uint32_t GetEventDataInfos(uint32_t position, CPSimpleDBDataInfo* info) override;
    void GetEventData(uint32_t position, void* data, uint32_t size) override;
    uint32_t GetBroadcastKey() override;
    void GetLastBroadcastInfos(uint32_t* index, CPSimpleDBEventID* eventID) override;
    void SetLastBroadcastInfos(uint32_t index, CPSimpleDBEventID eventID) override;
    uint32_t GetListeningKey() override;
    void SetListeningKey(uint32_t key) override;
    void GetLastListeningInfos(uint32_t* index, CPSimpleDBEventID* eventID) override;
    void SetLastListeningInfos(uint32_t index, CPSimpleDBEventID eventID) override;
    uint32_t GetKnownLogLength() const { return mKnownLogLength; }
    bool IsShared() const { return mShared; }
    virtual void SetAutoID(CPSimpleDBDataID id) { mHeader->header.autoID = id; }
    virtual void SetEventID(CPSimpleDBEventID id) { mHeader->header.eventID = id; }
    // Moves every record down over the free runs, in order, and cuts the file after them.
    virtual void Compact(CPSimpleDBSession& session);
    virtual uint32_t GetDataBlocsNbr(uint32_t size, uint32_t* lastFree) {
        return CPSimpleDBBlocsHandler::GetDataBlocsNbr(size, lastFree);
    }
    virtual const CPSimpleDBFileHeader& ReadHeader();
    virtual void WriteHeader(bool open);
    // The index at opening: built by walking the records, or the saved one when current,
    // which is read and checked (its sum, order and places) only when first used.
    virtual void SetupIndex();
    virtual void BuildIndex();
    virtual void SaveIndex();
    virtual bool EventLogRunning() { return mEventLogRunning; }

    uint32_t GetBaseID() override { return mHeader->header.baseID; }
    uint32_t GetNoBase() override { return mHeader ? mHeader->header.noBase : 1; }
    void SetNoBase(uint32_t noBase) override;
    CPSimpleDBEventID GetEventID() override { return mHeader->header.eventID; }
    CPSimpleDBDataID GetAutoID() override { return mHeader->header.autoID; }
    CPSimpleDBEventID GetNextEventID();
    const CPSimpleDBHeader& GetHeader() const { return mHeader->header; }
    bool IsReadOnly() const { return mReadOnly; }
    const FSSpec& GetDataFileSpec() const { return mFileStream.GetFileSpec(); }
    bool IndexActive() const { return mIndexActive || mSavedIndexPending; }
    // Whether the last opening played a journal left by a crash.
    bool Recovered() const { return mRecovered; }
    // The header as the last opening read it, before this object wrote anything.
    const CPSimpleDBHeader& GetHeaderAsFound() const { return mFoundHeader; }

    void GetDataInfos(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataInfo* info,
                      CPDataEncoding* encoding) override;
    uint32_t GetDataSize(CPSimpleDBSession& session, uint32_t refnum) override;
    uint32_t GetNbOfData(CPSimpleDBSession& session) override;
    bool GetNthData(CPSimpleDBSession& session, uint32_t n, uint32_t type, CPSimpleDBDataInfo* info,
                    uint32_t* refnum) override;
    bool GetFirstData(CPSimpleDBSession& session, uint32_t type, CPSimpleDBDataInfo* info, uint32_t* refnum) override;
    bool GetNextData(CPSimpleDBSession& session, uint32_t type, CPSimpleDBDataInfo* info, uint32_t* refnum) override;
    using CPSimpleDBDataProvider::GetFirstData;
    using CPSimpleDBDataProvider::GetNextData;
    CPSimpleDBDataID GetNewID() override;
    bool IDExists(CPSimpleDBSession& session, CPSimpleDBDataID id) override;
    bool GetDataID(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataID* id) override;
    bool GetDataRefnum(CPSimpleDBSession& session, CPSimpleDBDataID id, uint32_t* refnum) override;
    bool GetDataRefnum(CPSimpleDBSession& session, CPSimpleDBDataID id, CPSimpleDBDataInfo* info,
                       uint32_t* refnum) override;
    void GetData(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataInfo* info, CPDataEncoding* encoding,
                 void* data, uint32_t size) override;
    void AddData(CPSimpleDBSession& session, CPSimpleDBDataInfo* info, const CPDataEncoding& encoding,
                 const void* data, uint32_t size, uint32_t* refnum, CPSimpleDBDataID id,
                 uint32_t fastAddID) override;
    void ModifyData(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataInfo* info,
                    const CPDataEncoding& encoding, const void* data, uint32_t size, uint32_t* newRefnum) override;
    void DeleteData(CPSimpleDBSession& session, uint32_t refnum, const CPSimpleDBDataInfo& info) override;
    void MoveData(CPSimpleDBSession& session, uint32_t from, uint32_t to) override;

    uint32_t LockAccess(uint32_t* key) override;
    void UnLockAccess(uint32_t lockID, uint32_t key) override;
    bool AccessLocked() override { return mCurrentLock != 0; }

    CP_SIMPLEDB_CHANGE_NOTIFICATIONS;
    void DataMoved(const CPSimpleDBDataInfo& info, uint32_t from, uint32_t to) override;

    int32_t NewFastAdd(CPSimpleDBSession& session, uint32_t flags) override;
    void CloseFastAdd(CPSimpleDBSession& session, int32_t fastAddID) override;
    uint32_t GetStreamSize(CPSimpleDBSession&) override { return 0; }
    CPStream* GetStream(CPSimpleDBSession&) override { return nullptr; }

    static bool sFileIndexSearch(const CPSimpleDBFileIndexItem& a, const CPSimpleDBFileIndexItem& b) {
        return a.dataID == b.dataID;
    }
    static int sFileIndexCompare(const CPSimpleDBFileIndexItem& a, const CPSimpleDBFileIndexItem& b) {
        return a.dataID < b.dataID ? -1 : a.dataID > b.dataID ? 1 : 0;
    }

    // The entries of the index, for checks.
    const std::vector<CPSimpleDBFileIndexItem>& GetFileIndex() {
        IndexReady();
        SqueezeIndex();
        return mFileIndex;
    }

protected:
    // Puts the new log written and synced at fresh in the place of the log (a missing log
    // is simply named), the log it replaces going to aside: kNoErr once the new log is in
    // place, else an error with nothing moved.
    virtual int16_t PutNewEventLogInPlace(const FSSpec& fresh, const FSSpec& log, const FSSpec& aside);
    // The block handler of the file's block area and the file's whole length, for a
    // class that keeps a copy of the area.
    CPSimpleDBBlocsHandler& GetFileBlocks() { return mBlocks; }
    int32_t GetFileLength() { return mStream ? mStream->GetLength() : 0; }
    // The block area in a handle whose pages are the file's own until written, nothing
    // read nor copied, for a file open alone whose area is as it is on disk (no change
    // pending or held back); null otherwise (an empty area too): read it then.
    Handle MapBlockArea();

    // Counts a change and, when the log runs, appends its entry (before the change
    // reaches the data file: a change is never in the file without its entry).
    void LogChange(CPSimpleDBDataAction action, uint32_t noBase, const CPSimpleDBDataInfo& info,
                   uint32_t oldRefnum, const void* oldData, uint32_t oldSize, uint32_t newRefnum,
                   const void* newData, uint32_t newSize);

private:
    class Change;

    void CheckWritable() const;
    // Whether lookups go through the index; the saved index left for its first use is read
    // and checked first (one found damaged is built again by walking the records). Every
    // change asks before it touches the block area: the saved index's record is never
    // changed before it is read.
    bool IndexReady();
    void TakeSavedIndex();
    // No index in memory (the saved one, if still to be taken, stays so).
    void ForgetIndex();
    void CloseShareFile();
    void OpenEventFile(const FSSpec& spec);
    // The log's header names this database (1502, 1503, 1504).
    void CheckLogHeader(CPSimpleDBEventFile& log);
    // Before an opening for writing writes anything: the log the header names is there and
    // goes as far as the file (what StartEventLog would refuse), read without a change.
    void CheckEventLog();
    // Writes the log of every record (each an add with event id 0) into log.
    void WriteLogSnapshot(CPSimpleDBEventFile& log);
    // The log made again from the data file beside it and put in its place (see
    // OpenWithNewEventLog); nothing of the data file is written.
    void MakeEventLogAgain();
    // The share lock just taken: what other processes wrote is read again.
    void CatchUp();
    // Replays the log's events past the length known, marked as updating meanwhile.
    void ReplayEventLog();
    void Close();
    std::vector<CPSimpleDBFileIndexItem>::iterator FindEntry(CPSimpleDBDataID id);
    // The entry of a refnum, looked for first where the last walk left off.
    size_t FindRefnum(uint32_t refnum);
    bool IndexStep(size_t from, uint32_t type, CPSimpleDBDataInfo* info, uint32_t* refnum);
    void InsertEntry(const CPSimpleDBFileIndexItem& item);
    // An entry removed stays in place, its refnum 0, so that removing many does not move
    // those after each time; the entries left are packed once the removed are as many.
    void RemoveEntry(std::vector<CPSimpleDBFileIndexItem>::iterator entry);
    void SqueezeIndex();
    // The descriptor of the index entry at a position, read from the file the first time.
    const CPSimpleDBDataInfo& EntryInfo(size_t at);
    // The descriptor of a record just written, as it reads back.
    void KnowInfo(const CPSimpleDBDataInfo& written);
    // The id counter brought past every id this station gave (after a crash in a fast add).
    void CatchUpAutoID();

    CPFileStream mFileStream;
    std::unique_ptr<CPSimpleDBJournalStream> mStream;
    CPSimpleDBBlocsHandler mBlocks{kCPSimpleDBHeaderAreaSize};
    bool mReadOnly = false;
    std::vector<uint8_t> mStreamData;
    bool mShared = false;
    uint32_t mCurrentLock = 0;
    bool mIndexActive = false;
    // The saved index found current at opening and not read yet (at the header's indexRefnum).
    bool mSavedIndexPending = false;
    std::vector<CPSimpleDBFileIndexItem> mFileIndex;
    // Entries of mFileIndex removed but still in place (refnum 0).
    size_t mRemovedEntries = 0;
    // The descriptors of the index's records by data id, once read or written: a walk over
    // one type reads no header the file already gave.
    std::unordered_map<CPSimpleDBDataID, CPSimpleDBDataInfo> mInfos;
    size_t mWalkHint = 0;
    std::unique_ptr<CPSimpleDBFileHeader> mHeader;
    CPSimpleDBHeader mFoundHeader{};
    bool mOpen = false;
    // Opened for writing, the header on disk does not yet say the file is open: the first
    // change writes it (as any header write does).
    bool mOpenFlagDue = false;
    bool mRecovered = false;
    int32_t mFastAddDepth = 0;
    // A fast add made one change (kCPSimpleDBFastAddOneChange) and the header before it.
    bool mOneChange = false;
    CPSimpleDBHeader mOneChangeSaved{};
    bool mOneChangeOpenFlagDue = false;
    uint32_t mOneChangeLogLength = 0;
    std::unique_ptr<CPFileStream> mShareFile;
    // The share file open for writing while the lock is held: the lock itself.
    int16_t mShareRef = -1;
    std::unique_ptr<CPSimpleDBEventFile> mEventFile;
    bool mEventLogRunning = false;
    // OpenWithNewEventLog is opening the file.
    bool mNewEventLog = false;
    CutLog mCutLog;
    bool mUpdatingSharedData = false;
    uint32_t mKnownLogLength = 0;
};

// Opens file for writing. When its event log is cut (CPSimpleDBFile::IsCutLogError), the
// person is asked, the damage named, whether to make the log again from the data file:
// yes opens it with a new log (OpenWithNewEventLog). No (as a run with nobody to ask
// answers) leaves the files as they were and, for a caller that can work read-only,
// opens it read-only and says why; else the opening's failure goes on. Whether it opened
// for writing.
bool CPSimpleDBOpenOfferingNewLog(CPSimpleDBFile& file, uint32_t contentVersion, bool shared,
                                  bool readOnlyIfDeclined);
