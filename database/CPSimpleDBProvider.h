// The programming interface of the record database: the abstract record store (the
// provider), the sessions through which every read and write goes, the data handlers
// that keep one record type in a chosen form, the bulk-add guard and the access lock.
// A provider tells every concerned session about each change it makes.
#pragma once

#include "database/CPSimpleDBDataInfo.h"
#include "platform/MemoryHandle.h"

#include <vector>

class CPStream;
class CPSimpleDBSession;
class CPSimpleDBDataHandler;

// Action codes of the permission check.
enum : uint32_t {
    kCPSimpleDBActionAdd = 1801,
    kCPSimpleDBActionModify = 1802,
    kCPSimpleDBActionDelete = 1803,
    kCPSimpleDBActionGet = CPFourCC("get "),
};

// Error codes of the engine (thrown as CPException).
enum : int16_t {
    kCPSimpleDBShortFileErr = 1001,
    kCPSimpleDBMarkerErr = 1002,
    kCPSimpleDBStructureVersionErr = 1003,
    kCPSimpleDBContentVersionErr = 1004,
    kCPSimpleDBReadOnlyErr = 1005,
    kCPSimpleDBLockTimeoutErr = 1009,
    kCPSimpleDBStreamPlaceErr = 1101,
    kCPSimpleDBStreamMarkerErr = 1102,
    kCPSimpleDBBlockAreaErr = 1200,
    kCPSimpleDBNoRoomErr = 1203,
    kCPSimpleDBBlockCountErr = 1204,
    kCPSimpleDBDataMarkerErr = 1300,
    // A record whose size is not its structure's (given to an index or a typed handler).
    kCPSimpleDBRecordSizeErr = 1301,
    kCPSimpleDBCheckSumErr = 1302,
    kCPSimpleDBNoRecordErr = 1303,
    kCPSimpleDBRefnumErr = 1304,
    kCPSimpleDBZeroIDErr = 1305,
    kCPSimpleDBOtherIDErr = 1306,
    kCPSimpleDBOtherTypeErr = 1307,
    kCPSimpleDBFreeRunErr = 1308,
    kCPSimpleDBNotResourceErr = 1309,
    kCPSimpleDBTooMuchAskedErr = 1311,
    kCPSimpleDBFastAddErr = 1312,
    kCPSimpleDBFastScanErr = 1313,
    kCPSimpleDBFileIndexErr = 1400,
    kCPSimpleDBNotIndexErr = 1700,
    kCPSimpleDBRefusedErr = 1800,
    // Every 16-bit resource id of a type is taken.
    kCPSimpleDBNoResourceIDErr = 1314,
};

// The resource descriptor at the start of a resource record's stored bytes (stored of
// them, or the descriptor's room when that is less, in the encoding given), in host form;
// 1309 when the record holds none.
CPSimpleDBDataResInfo CPSimpleDBReadResInfo(const CPSimpleDBDataInfo& info, const CPDataEncoding& encoding,
                                            const void* data, uint32_t stored);

// Declares, inside a provider or a session, its own handling of a record added, modified
// and deleted (the notifications below).
#define CP_SIMPLEDB_CHANGE_NOTIFICATIONS                                                                \
    void DataAdded(const CPSimpleDBDataInfo& info, uint32_t refnum, const void* data, uint32_t size,    \
                   bool local) override;                                                                \
    void DataModified(const CPSimpleDBDataInfo& info, uint32_t oldRefnum, const void* oldData,          \
                      uint32_t oldSize, uint32_t newRefnum, const void* newData, uint32_t newSize,      \
                      bool local) override;                                                             \
    void DataDeleted(const CPSimpleDBDataInfo& info, uint32_t refnum, const void* data, uint32_t size,  \
                     bool local) override

class CPSimpleDBDataProvider {
public:
    CPSimpleDBDataProvider() = default;
    // Releases the lists only: the sessions and handlers still listed are not touched.
    virtual ~CPSimpleDBDataProvider() = default;
    CPSimpleDBDataProvider(const CPSimpleDBDataProvider&) = delete;
    CPSimpleDBDataProvider& operator=(const CPSimpleDBDataProvider&) = delete;

    virtual uint32_t GetBaseID() = 0;
    virtual uint32_t GetNoBase() = 0;
    virtual void SetNoBase(uint32_t noBase) = 0;
    virtual CPSimpleDBEventID GetEventID() = 0;
    virtual CPSimpleDBDataID GetAutoID() = 0;

    virtual void OpenSession(CPSimpleDBSession& session);
    virtual void CloseSession(CPSimpleDBSession& session);
    virtual const std::vector<CPSimpleDBSession*>& GetSessions() { return mSessions; }

    virtual void GetDataInfos(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataInfo* info,
                              CPDataEncoding* encoding) = 0;
    virtual uint32_t GetDataSize(CPSimpleDBSession& session, uint32_t refnum) = 0;
    virtual uint32_t GetNbOfData(CPSimpleDBSession& session) = 0;
    virtual bool GetNthData(CPSimpleDBSession& session, uint32_t n, uint32_t type, CPSimpleDBDataInfo* info,
                            uint32_t* refnum) = 0;
    virtual bool GetFirstData(CPSimpleDBSession& session, uint32_t type, CPSimpleDBDataInfo* info,
                              uint32_t* refnum) = 0;
    virtual bool GetNextData(CPSimpleDBSession& session, uint32_t type, CPSimpleDBDataInfo* info,
                             uint32_t* refnum) = 0;
    virtual CPSimpleDBDataID GetNewID() = 0;
    virtual bool IDExists(CPSimpleDBSession& session, CPSimpleDBDataID id);
    virtual bool GetDataID(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataID* id);
    virtual bool GetDataRefnum(CPSimpleDBSession& session, CPSimpleDBDataID id, uint32_t* refnum);
    virtual bool GetDataRefnum(CPSimpleDBSession& session, CPSimpleDBDataID id, CPSimpleDBDataInfo* info,
                               uint32_t* refnum);
    virtual void GetData(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataInfo* info,
                         CPDataEncoding* encoding, void* data, uint32_t size) = 0;
    virtual void AddData(CPSimpleDBSession& session, CPSimpleDBDataInfo* info, const CPDataEncoding& encoding,
                         const void* data, uint32_t size, uint32_t* refnum, CPSimpleDBDataID id,
                         uint32_t fastAddID) = 0;
    virtual void ModifyData(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataInfo* info,
                            const CPDataEncoding& encoding, const void* data, uint32_t size,
                            uint32_t* newRefnum) = 0;
    virtual void DeleteData(CPSimpleDBSession& session, uint32_t refnum, const CPSimpleDBDataInfo& info) = 0;
    virtual void MoveData(CPSimpleDBSession& session, uint32_t refnum, uint32_t destination) = 0;

    virtual int16_t GetNewResourceID(CPSimpleDBSession& session, CPSimpleDBDataID belongsTo, uint32_t type);
    virtual bool ResourceIDExists(CPSimpleDBSession& session, CPSimpleDBDataID belongsTo, uint32_t type,
                                  int16_t resID, uint32_t* refnum, CPSimpleDBDataResInfo* resInfo);
    virtual bool ResourceIDExists(CPSimpleDBSession& session, CPSimpleDBDataID belongsTo, uint32_t type,
                                  const unsigned char* name, uint32_t* refnum, CPSimpleDBDataResInfo* resInfo);
    virtual void SetResourceInfos(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataInfo& info,
                                  CPSimpleDBDataResInfo& resInfo, uint32_t* newRefnum);
    virtual void GetResourceInfos(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataInfo* info,
                                  CPSimpleDBDataResInfo* resInfo, CPDataEncoding* encoding, uint32_t* size);
    virtual void GetResource(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataInfo* info,
                             CPSimpleDBDataResInfo* resInfo, CPDataEncoding* encoding, void* data,
                             uint32_t maxSize);
    virtual void AddResource(CPSimpleDBSession& session, CPSimpleDBDataInfo* info, CPSimpleDBDataResInfo* resInfo,
                             const CPDataEncoding& encoding, const void* data, uint32_t size, uint32_t* refnum);
    virtual void ModifyResource(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataInfo* info,
                                CPSimpleDBDataResInfo* resInfo, const CPDataEncoding& encoding, const void* data,
                                uint32_t size, uint32_t* newRefnum);
    virtual void DeleteResource(CPSimpleDBSession& session, uint32_t refnum, const CPSimpleDBDataInfo& info,
                                const CPSimpleDBDataResInfo& resInfo);

    virtual bool FindIndex(CPSimpleDBSession& session, CPSimpleDBDataIndexInfo* indexInfo, CPSimpleDBDataID* id,
                           uint32_t* refnum);
    virtual void SetIndexInfos(CPSimpleDBSession& session, uint32_t refnum, const CPSimpleDBDataIndexInfo& indexInfo,
                               CPSimpleDBDataInfo* info);
    virtual void GetIndexInfos(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataIndexInfo* indexInfo,
                               uint32_t* size, CPSimpleDBDataInfo* info);
    virtual void GetIndex(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataInfo* info,
                          CPSimpleDBDataIndexInfo* indexInfo, CPDataEncoding* encoding, void* data, uint32_t maxSize);
    virtual void AddIndex(CPSimpleDBSession& session, CPSimpleDBDataInfo* info, const CPSimpleDBDataIndexInfo& indexInfo,
                          const CPDataEncoding& encoding, const void* data, uint32_t size, uint32_t* refnum);
    virtual void ModifyIndex(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataInfo* info,
                             const CPSimpleDBDataIndexInfo& indexInfo, const CPDataEncoding& encoding,
                             const void* data, uint32_t size, uint32_t* newRefnum);
    virtual void DeleteIndex(CPSimpleDBSession& session, uint32_t refnum, const CPSimpleDBDataInfo& info,
                             const CPSimpleDBDataIndexInfo& indexInfo);

    virtual void RegisterHandler(CPSimpleDBDataHandler& handler);
    virtual void UnregisterHandler(CPSimpleDBDataHandler& handler);
    // The permission hook: every read, add, modify and delete passes it.
    virtual bool ActionAllowed(CPSimpleDBSession& session, uint32_t userID, uint32_t access, uint32_t action,
                               void* info, void* extra);
    // A nonzero lock number when the lock is granted (nested requests of the holder too).
    virtual uint32_t LockAccess(uint32_t* key);
    virtual void UnLockAccess(uint32_t lockID, uint32_t key);
    virtual bool AccessLocked() { return false; }

    // Change notifications, passed to each concerned session in the order they opened.
    virtual void DataAdded(const CPSimpleDBDataInfo& info, uint32_t refnum, const void* data, uint32_t size,
                           bool local);
    virtual void DataModified(const CPSimpleDBDataInfo& info, uint32_t oldRefnum, const void* oldData,
                              uint32_t oldSize, uint32_t newRefnum, const void* newData, uint32_t newSize,
                              bool local);
    virtual void DataDeleted(const CPSimpleDBDataInfo& info, uint32_t refnum, const void* data, uint32_t size,
                             bool local);
    virtual void DataMoved(const CPSimpleDBDataInfo& info, uint32_t oldRefnum, uint32_t newRefnum);

    virtual int32_t NewFastScan(CPSimpleDBSession& session, uint32_t flags);
    virtual void CloseFastScan(CPSimpleDBSession& session, int32_t scan);
    virtual bool GetFirstData(CPSimpleDBSession& session, int32_t scan, uint32_t type, CPSimpleDBDataInfo* info,
                              uint32_t* refnum);
    virtual bool GetNextData(CPSimpleDBSession& session, int32_t scan, uint32_t type, CPSimpleDBDataInfo* info,
                             uint32_t* refnum);
    bool FastScan() const { return mFastScanCount > 0; }
    virtual int32_t NewFastAdd(CPSimpleDBSession& session, uint32_t flags);
    virtual void CloseFastAdd(CPSimpleDBSession& session, int32_t fastAddID);
    bool FastAdd() const { return mFastAddCount > 0; }

    virtual uint32_t GetStreamSize(CPSimpleDBSession&) { return 0; }
    virtual CPStream* GetStream(CPSimpleDBSession& session) = 0;
    virtual void MakeStream();
    virtual void BeforeStreaming() {}
    virtual void StreamData(const CPSimpleDBDataInfo&, uint32_t) {}
    virtual void AfterStreaming() {}
    virtual void Read(CPStream&) {}
    virtual void Write(CPStream&) {}

    // Hooks of the event log and the synchronisation; nothing here.
    virtual void InitiateSynchronisation(uint32_t) {}
    virtual void GetLastSynchroEventID(uint32_t, uint32_t*, uint32_t*) {}
    virtual void SetLastSynchroEventID(uint32_t, uint32_t, uint32_t) {}
    virtual void GetLastSynchroEvents(uint32_t, std::vector<CPSimpleDBSynchroEvent>&, uint32_t*) {}
    virtual uint32_t GetEventDataInfos(uint32_t, CPSimpleDBDataInfo*) { return 0; }
    virtual void GetEventData(uint32_t, void*, uint32_t) {}
    virtual uint32_t GetBroadcastKey() { return 0; }
    virtual void GetLastBroadcastInfos(uint32_t*, uint32_t*) {}
    virtual void SetLastBroadcastInfos(uint32_t, uint32_t) {}
    virtual uint32_t GetListeningKey() { return 0; }
    virtual void SetListeningKey(uint32_t) {}
    virtual void GetLastListeningInfos(uint32_t*, uint32_t*) {}
    virtual void SetLastListeningInfos(uint32_t, uint32_t) {}

protected:
    int32_t FastAddCount() const { return mFastAddCount; }

private:
    // The stored buffer of a resource or index record: its encoded descriptor, then data.
    static std::vector<uint8_t> ResourceBuffer(const CPSimpleDBDataResInfo& resInfo, const CPDataEncoding& encoding,
                                               const void* data, uint32_t size);
    static std::vector<uint8_t> IndexBuffer(const CPSimpleDBDataIndexInfo& indexInfo, const CPDataEncoding& encoding,
                                            const void* data, uint32_t size);

    std::vector<CPSimpleDBDataHandler*> mHandlers;
    int32_t mFastScanCount = 0;
    int32_t mFastAddCount = 0;
    std::vector<CPSimpleDBSession*> mSessions;
};

class CPSimpleDBSession {
public:
    // noBase 0 takes the provider's station number; open registers the session.
    CPSimpleDBSession(CPSimpleDBDataProvider& provider, uint32_t noBase = 0, bool open = true);
    virtual ~CPSimpleDBSession();
    CPSimpleDBSession(const CPSimpleDBSession&) = delete;
    CPSimpleDBSession& operator=(const CPSimpleDBSession&) = delete;

    virtual void OpenSession() { mProvider.OpenSession(*this); }
    virtual void CloseSession() { mProvider.CloseSession(*this); }
    virtual uint32_t GetNoBase() { return mNoBase; }
    virtual void SetNoBase(uint32_t noBase) { mNoBase = noBase; }
    virtual uint32_t GetNbOfData() { return mProvider.GetNbOfData(*this); }
    virtual bool GetFirstData(uint32_t type, CPSimpleDBDataInfo* info, uint32_t* refnum) {
        return mProvider.GetFirstData(*this, type, info, refnum);
    }
    virtual bool GetNextData(uint32_t type, CPSimpleDBDataInfo* info, uint32_t* refnum) {
        return mProvider.GetNextData(*this, type, info, refnum);
    }
    virtual bool GetDataID(uint32_t refnum, CPSimpleDBDataID* id) { return mProvider.GetDataID(*this, refnum, id); }
    virtual bool GetDataRefnum(CPSimpleDBDataID id, uint32_t* refnum) {
        return mProvider.GetDataRefnum(*this, id, refnum);
    }
    virtual bool GetDataRefnum(CPSimpleDBDataID id, CPSimpleDBDataInfo* info, uint32_t* refnum) {
        return mProvider.GetDataRefnum(*this, id, info, refnum);
    }
    virtual void GetDataInfos(uint32_t refnum, CPSimpleDBDataInfo* info, CPDataEncoding* encoding) {
        mProvider.GetDataInfos(*this, refnum, info, encoding);
    }
    virtual uint32_t GetDataSize(uint32_t refnum) { return mProvider.GetDataSize(*this, refnum); }
    // Reads, adds, modifies and deletes pass the permission hook first (1800 when refused).
    virtual void GetData(uint32_t refnum, CPSimpleDBDataInfo* info, CPDataEncoding* encoding, void* data,
                         uint32_t size);
    virtual void AddData(CPSimpleDBDataInfo* info, const CPDataEncoding& encoding, const void* data, uint32_t size,
                         uint32_t* refnum, CPSimpleDBDataID id = 0, uint32_t fastAddID = 0);
    virtual void ModifyData(uint32_t refnum, CPSimpleDBDataInfo* info, const CPDataEncoding& encoding,
                            const void* data, uint32_t size, uint32_t* newRefnum);
    virtual void DeleteData(uint32_t refnum, const CPSimpleDBDataInfo& info);
    virtual void MoveData(uint32_t refnum, uint32_t destination) { mProvider.MoveData(*this, refnum, destination); }
    virtual int32_t NewFastAdd(uint32_t flags) { return mProvider.NewFastAdd(*this, flags); }
    virtual void CloseFastAdd(int32_t fastAddID) { mProvider.CloseFastAdd(*this, fastAddID); }

    virtual void SetResourceInfos(uint32_t refnum, CPSimpleDBDataInfo& info, CPSimpleDBDataResInfo& resInfo,
                                  uint32_t* newRefnum) {
        mProvider.SetResourceInfos(*this, refnum, info, resInfo, newRefnum);
    }
    virtual void GetResourceInfos(uint32_t refnum, CPSimpleDBDataInfo* info, CPSimpleDBDataResInfo* resInfo,
                                  CPDataEncoding* encoding, uint32_t* size) {
        mProvider.GetResourceInfos(*this, refnum, info, resInfo, encoding, size);
    }
    virtual void GetResource(uint32_t refnum, CPSimpleDBDataInfo* info, CPSimpleDBDataResInfo* resInfo,
                             CPDataEncoding* encoding, void* data, uint32_t maxSize) {
        mProvider.GetResource(*this, refnum, info, resInfo, encoding, data, maxSize);
    }
    virtual void AddResource(CPSimpleDBDataInfo* info, CPSimpleDBDataResInfo* resInfo, const CPDataEncoding& encoding,
                             const void* data, uint32_t size, uint32_t* refnum) {
        mProvider.AddResource(*this, info, resInfo, encoding, data, size, refnum);
    }
    virtual void ModifyResource(uint32_t refnum, CPSimpleDBDataInfo* info, CPSimpleDBDataResInfo* resInfo,
                                const CPDataEncoding& encoding, const void* data, uint32_t size,
                                uint32_t* newRefnum) {
        mProvider.ModifyResource(*this, refnum, info, resInfo, encoding, data, size, newRefnum);
    }
    virtual void DeleteResource(uint32_t refnum, const CPSimpleDBDataInfo& info, const CPSimpleDBDataResInfo& resInfo) {
        mProvider.DeleteResource(*this, refnum, info, resInfo);
    }
    virtual bool FindIndex(CPSimpleDBDataIndexInfo* indexInfo, CPSimpleDBDataID* id, uint32_t* refnum) {
        return mProvider.FindIndex(*this, indexInfo, id, refnum);
    }
    virtual void SetIndexInfos(uint32_t refnum, const CPSimpleDBDataIndexInfo& indexInfo, CPSimpleDBDataInfo* info) {
        mProvider.SetIndexInfos(*this, refnum, indexInfo, info);
    }
    virtual void GetIndexInfos(uint32_t refnum, CPSimpleDBDataIndexInfo* indexInfo, uint32_t* size,
                               CPSimpleDBDataInfo* info) {
        mProvider.GetIndexInfos(*this, refnum, indexInfo, size, info);
    }
    virtual void GetIndex(uint32_t refnum, CPSimpleDBDataInfo* info, CPSimpleDBDataIndexInfo* indexInfo,
                          CPDataEncoding* encoding, void* data, uint32_t maxSize) {
        mProvider.GetIndex(*this, refnum, info, indexInfo, encoding, data, maxSize);
    }
    virtual void AddIndex(CPSimpleDBDataInfo* info, const CPSimpleDBDataIndexInfo& indexInfo,
                          const CPDataEncoding& encoding, const void* data, uint32_t size, uint32_t* refnum) {
        mProvider.AddIndex(*this, info, indexInfo, encoding, data, size, refnum);
    }
    virtual void ModifyIndex(uint32_t refnum, CPSimpleDBDataInfo* info, const CPSimpleDBDataIndexInfo& indexInfo,
                             const CPDataEncoding& encoding, const void* data, uint32_t size, uint32_t* newRefnum) {
        mProvider.ModifyIndex(*this, refnum, info, indexInfo, encoding, data, size, newRefnum);
    }
    virtual void DeleteIndex(uint32_t refnum, const CPSimpleDBDataInfo& info, const CPSimpleDBDataIndexInfo& indexInfo) {
        mProvider.DeleteIndex(*this, refnum, info, indexInfo);
    }

    virtual uint32_t GetUserID() { return 0; }
    virtual bool ActionAllowed(uint32_t access, uint32_t action, void* info, void* extra) {
        return mProvider.ActionAllowed(*this, GetUserID(), access, action, info, extra);
    }
    virtual bool IsConcerned(const CPSimpleDBDataInfo&) { return true; }
    virtual void DataAdded(const CPSimpleDBDataInfo&, uint32_t, const void*, uint32_t, bool) {}
    virtual void DataModified(const CPSimpleDBDataInfo&, uint32_t, const void*, uint32_t, uint32_t, const void*,
                              uint32_t, bool) {}
    virtual void DataDeleted(const CPSimpleDBDataInfo&, uint32_t, const void*, uint32_t, bool) {}
    virtual void DataMoved(const CPSimpleDBDataInfo&, uint32_t, uint32_t) {}

    CPSimpleDBDataProvider& GetProvider() const { return mProvider; }

private:
    void CheckAllowed(const CPSimpleDBDataInfo* info, uint32_t action);

    CPSimpleDBDataProvider& mProvider;
    uint32_t mNoBase;
};

class CPSimpleDBDataHandler : public CPSimpleDBSession {
public:
    CPSimpleDBDataHandler(CPSimpleDBDataProvider& provider, uint32_t type, uint32_t defaultFormat,
                          uint32_t defaultVersion);
    ~CPSimpleDBDataHandler() override;

    uint32_t GetType() const { return mType; }
    uint32_t GetDefaultFormat() const { return mDefaultFormat; }
    uint32_t GetDefaultVersion() const { return mDefaultVersion; }
    void Register() { GetProvider().RegisterHandler(*this); }
    void Unregister() { GetProvider().UnregisterHandler(*this); }

    using CPSimpleDBSession::GetFirstData;
    using CPSimpleDBSession::GetNextData;
    virtual bool GetFirstData(CPSimpleDBDataInfo* info, uint32_t* refnum) {
        return GetProvider().GetFirstData(*this, mType, info, refnum);
    }
    virtual bool GetNextData(CPSimpleDBDataInfo* info, uint32_t* refnum) {
        return GetProvider().GetNextData(*this, mType, info, refnum);
    }
    virtual bool IsStreamed(const CPSimpleDBDataInfo& info) { return info.format == kCPSimpleDBStreamFormat; }
    virtual void DataToStream(const CPSimpleDBDataInfo& info, const void* data, uint32_t size,
                              const CPDataEncoding& encoding, CPStream& stream);
    virtual void StreamToData(const CPSimpleDBDataInfo& info, CPStream& stream, const CPDataEncoding& encoding,
                              Handle handle);
    // One record, in place, between host form and an encoding; nothing in the base.
    virtual void EncodeData(const CPSimpleDBDataInfo&, void*, uint32_t, const CPDataEncoding&) {}
    virtual void DecodeData(const CPSimpleDBDataInfo&, void*, uint32_t, const CPDataEncoding&) {}

    // Host-form records in and out.
    uint32_t GetDataSize(uint32_t refnum) override;
    void GetData(uint32_t refnum, CPSimpleDBDataInfo* info, CPDataEncoding* encoding, void* data,
                 uint32_t size) override;
    void AddData(CPSimpleDBDataInfo* info, const CPDataEncoding& encoding, const void* data, uint32_t size,
                 uint32_t* refnum, CPSimpleDBDataID id = 0, uint32_t fastAddID = 0) override;
    void ModifyData(uint32_t refnum, CPSimpleDBDataInfo* info, const CPDataEncoding& encoding, const void* data,
                    uint32_t size, uint32_t* newRefnum) override;
    bool IsConcerned(const CPSimpleDBDataInfo& info) override { return info.type == mType; }
    CP_SIMPLEDB_CHANGE_NOTIFICATIONS;

protected:
    // A record handed to a notification, in host form.
    std::vector<uint8_t> HostForm(const CPSimpleDBDataInfo& info, const void* data, uint32_t size, bool local);

private:
    // The stored bytes of a host-form record.
    std::vector<uint8_t> StoredForm(const CPSimpleDBDataInfo& info, const CPDataEncoding& encoding, const void* data,
                                    uint32_t size);
    // A whole stored record read and converted to host form.
    std::vector<uint8_t> ReadHostForm(uint32_t refnum, CPSimpleDBDataInfo* info, CPDataEncoding* encoding);

    uint32_t mType;
    uint32_t mDefaultFormat;
    uint32_t mDefaultVersion;
};

// Holds the provider's access lock for its life; nested requests of the holder are granted.
// Waits up to 300 ticks for the lock, sleeping a millisecond between tries, then throws 1009.
class CPSimpleDBAccessLocker {
public:
    explicit CPSimpleDBAccessLocker(CPSimpleDBDataProvider& provider);
    ~CPSimpleDBAccessLocker();
    CPSimpleDBAccessLocker(const CPSimpleDBAccessLocker&) = delete;
    CPSimpleDBAccessLocker& operator=(const CPSimpleDBAccessLocker&) = delete;

private:
    CPSimpleDBDataProvider& mProvider;
    uint32_t mLockID = 0;
    uint32_t mKey = 0;
};

// Flag of a fast add: every change made while it is open (adds, and any other change)
// is one change of the file, written and synced once when it closes; a process stopped
// before leaves the file as it was. Only for a file no other process shares and that
// keeps no event log; elsewhere the flag is ignored.
constexpr uint32_t kCPSimpleDBFastAddOneChange = 1;

// A bulk insert: records added through it are appended, and the header counters are
// written once at its end. Fast adds nest and must close in reverse order.
class CPSimpleDBFastAdd {
public:
    CPSimpleDBFastAdd(CPSimpleDBSession& session, uint32_t flags = 0);
    // Closes the fast add if Close did not; a failure to close is dropped there.
    virtual ~CPSimpleDBFastAdd();
    CPSimpleDBFastAdd(const CPSimpleDBFastAdd&) = delete;
    CPSimpleDBFastAdd& operator=(const CPSimpleDBFastAdd&) = delete;

    virtual void AddData(CPSimpleDBDataInfo* info, const CPDataEncoding& encoding, const void* data, uint32_t size,
                         uint32_t* refnum, CPSimpleDBDataID id = 0);
    // Ends the fast add; a failure to write what it held is thrown.
    void Close();

private:
    CPSimpleDBAccessLocker mLocker;
    CPSimpleDBSession& mSession;
    int32_t mFastAddID;
    bool mClosed = false;
};

// A cursor over the records of one type (0: every type), in the provider's order.
class CPSimpleDBDataIterator {
public:
    CPSimpleDBDataIterator(CPSimpleDBDataHandler& handler, uint32_t flags = 0);
    CPSimpleDBDataIterator(CPSimpleDBSession& session, uint32_t type, uint32_t flags = 0);
    virtual ~CPSimpleDBDataIterator();
    CPSimpleDBDataIterator(const CPSimpleDBDataIterator&) = delete;
    CPSimpleDBDataIterator& operator=(const CPSimpleDBDataIterator&) = delete;

    bool Next(CPSimpleDBDataInfo* info, uint32_t* refnum);
    // The largest stored size among the records of the type; 0 when none.
    uint32_t GetMaxSize();

private:
    CPSimpleDBDataProvider& mProvider;
    CPSimpleDBSession& mSession;
    int32_t mScan;
    uint32_t mType;
    bool mFirst = true;
    uint32_t mRefnum = 0;
};
