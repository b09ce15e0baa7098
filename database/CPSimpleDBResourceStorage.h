// The record store (type, 16-bit id, name) kept in a record database: each record of
// the store is one resource record of the database, whose data begins with its resource
// descriptor (storage id, id, name) followed by the bytes as given. Several stores can
// share a database; each sees only the records that carry its storage id.
//
// Each set opened on the store is a session of the database that keeps the list of its
// type's records in memory and follows every change of that type, made through any
// session or replayed from the shared event log, so two sets of one type stay alike.
#pragma once

#include "core/CPResourceStorage.h"
#include "database/CPSimpleDBProvider.h"

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// A modification changed the resource id of a record.
constexpr int16_t kCPSimpleDBResIDChangedErr = 1310;

class CPSimpleDBResourceStorage;

struct CPSimpleDBResItem {
    int16_t resID = 0;
    uint32_t refnum = 0;

    CPSimpleDBResItem() = default;
    explicit CPSimpleDBResItem(int16_t id) : resID(id) {}
};

// The resource records of one storage of a database by type, in file order, and the
// types that hold records that are not resources, as one walk of every record finds them.
struct CPSimpleDBResourceEntries {
    using List = std::vector<std::pair<int16_t, uint32_t>>;
    uint32_t storageID = 0;
    std::unordered_map<uint32_t, List> byType;
    std::unordered_set<uint32_t> plainTypes;

    // One record of the walk: resInfo is its descriptor when it is a resource record.
    void Note(const CPSimpleDBDataInfo& info, uint32_t refnum, const CPSimpleDBDataResInfo* resInfo);
};

class CPSimpleDBResourceSetStorage : public CPSimpleDBSession {
public:
    CPSimpleDBResourceSetStorage(CPSimpleDBResourceStorage& storage, uint32_t storageID, uint32_t type);
    // With the list of the type's records already read by the storage.
    CPSimpleDBResourceSetStorage(CPSimpleDBResourceStorage& storage, uint32_t storageID, uint32_t type,
                                 const std::vector<std::pair<int16_t, uint32_t>>& entries);
    ~CPSimpleDBResourceSetStorage() override = default;

    virtual short GetUniqueID();
    virtual bool ResourceExists(short id);
    virtual bool ResourceExists(const unsigned char* name);
    virtual short GetResourcesCount();
    // By id, through the set's index and descriptors. The session's AddResource and
    // GetResource by record stay hidden: they are the layer under these (called
    // qualified) and would bypass the descriptor the set writes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
    virtual void AddResource(short id, const CPDataEncoding& encoding, const unsigned char* name, const void* data,
                             uint32_t size, short* index);
    virtual void RemoveResource(short id);
    virtual uint32_t GetResourceSize(short id);
    virtual void GetResource(short id, CPDataEncoding& encoding, void* buffer, uint32_t size);
#pragma GCC diagnostic pop
    virtual unsigned char* GetResourceName(short id, unsigned char* name);
    virtual short GetResourceID(const unsigned char* name);
    virtual short GetNthResource(short n);
    virtual void SetResource(short id, const CPDataEncoding& encoding, const void* data, uint32_t size);
    virtual void SetResourceName(short id, const unsigned char* name);

    bool IsConcerned(const CPSimpleDBDataInfo& info) override { return info.type == mType; }
    CP_SIMPLEDB_CHANGE_NOTIFICATIONS;
    void DataMoved(const CPSimpleDBDataInfo& info, uint32_t oldRefnum, uint32_t newRefnum) override;

    // Reads the list of the type's records of this storage again, in storage order.
    void LoadIndex();
    // The same from the storage's list of every resource record (one walk of the file
    // for all the sets opened together).
    void LoadIndex(const std::vector<std::pair<int16_t, uint32_t>>& entries);
    uint32_t CountResources() const { return uint32_t(mItems.size()); }
    // The entry and its position (from 1) of an id, or of a name compared without case
    // and diacritical marks; false when none.
    bool FindResource(short id, CPSimpleDBResItem* item, short* index);
    bool FindResource(const unsigned char* name, CPSimpleDBResItem* item, short* index);
    uint32_t GetType() const { return mType; }

private:
    // The entry of an id, or the bare 1 when there is none.
    const CPSimpleDBResItem& Entry(short id);
    void Append(int16_t id, uint32_t refnum);
    void Remove(int16_t id);
    // Storage id and resource id at the start of a stored record's data (1309 when the
    // record is not a resource record).
    static void ReadHead(const CPSimpleDBDataInfo& info, const void* data, uint32_t size, uint32_t* storageID,
                         int16_t* resID);

    CPSimpleDBResourceStorage& mStorage;
    uint32_t mStorageID;
    uint32_t mType;
    std::vector<CPSimpleDBResItem> mItems;
    std::unordered_map<int16_t, size_t> mPositions; // resID -> index in mItems
};

class CPSimpleDBResourceStorage : public CPResourceStorage {
public:
    explicit CPSimpleDBResourceStorage(CPSimpleDBDataProvider& provider, uint32_t storageID = 0);
    ~CPSimpleDBResourceStorage() override;
    CPSimpleDBResourceStorage(const CPSimpleDBResourceStorage&) = delete;
    CPSimpleDBResourceStorage& operator=(const CPSimpleDBResourceStorage&) = delete;

    CPSimpleDBDataProvider& GetProvider() const { return mProvider; }
    uint32_t GetStorageID() const { return mStorageID; }
    // The set behind a handle; null for 0 or a closed one.
    CPSimpleDBResourceSetStorage* GetSet(uint32_t handle) const;

    uint32_t OpenResourceSet(uint32_t type) override;
    void CloseResourceSet(uint32_t handle) override;
    void GetEncoding(CPDataEncoding& encoding) override { CPResourceStorage::GetEncoding(encoding); }
    CP_RESOURCE_STORAGE_RECORD_OPERATIONS;

    // What a walk of every record of the database made elsewhere found while the database
    // counted eventID: the sets opened then read it instead of walking the file again,
    // as long as the database counts no further change. Entries of another storage are
    // not taken.
    void TakeEntries(CPSimpleDBResourceEntries entries, CPSimpleDBEventID eventID);
    // Called before the store changes a record of the database (not for a record written
    // again as it stands): the owner may begin a change of the file there. Null: nothing.
    void SetBeforeChange(std::function<void()> call) { mBeforeChange = std::move(call); }
    void BeforeChange();

private:
    // The resource records of this storage by type, in storage order, from one walk of
    // the file; kept while the file counts no change.
    const CPSimpleDBResourceEntries::List& Entries(uint32_t type);

    CPSimpleDBDataProvider& mProvider;
    uint32_t mStorageID;
    uint32_t mNextHandle = 1;
    CPSimpleDBResourceEntries mEntries;
    std::function<void()> mBeforeChange;
    bool mEntriesKnown = false;
    CPSimpleDBEventID mEntriesEventID = 0;
    std::map<uint32_t, std::unique_ptr<CPSimpleDBResourceSetStorage>> mSets;
};
