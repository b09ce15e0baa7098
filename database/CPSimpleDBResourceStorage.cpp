#include "database/CPSimpleDBResourceStorage.h"

#include "core/CPException.h"
#include "database/CPSimpleDBErrors.h"
#include "platform/Clock.h"
#include "platform/TextUtils.h"

#include <cstring>

// ---- a set: one record type of one storage

CPSimpleDBResourceSetStorage::CPSimpleDBResourceSetStorage(CPSimpleDBResourceStorage& storage, uint32_t storageID,
                                                           uint32_t type)
    : CPSimpleDBSession(storage.GetProvider(), 0, true), mStorage(storage), mStorageID(storageID), mType(type) {
    LoadIndex();
}

CPSimpleDBResourceSetStorage::CPSimpleDBResourceSetStorage(CPSimpleDBResourceStorage& storage, uint32_t storageID,
                                                           uint32_t type,
                                                           const std::vector<std::pair<int16_t, uint32_t>>& entries)
    : CPSimpleDBSession(storage.GetProvider(), 0, true), mStorage(storage), mStorageID(storageID), mType(type) {
    LoadIndex(entries);
}

void CPSimpleDBResourceSetStorage::LoadIndex() {
    mItems.clear();
    mPositions.clear();
    CPSimpleDBDataIterator it(*this, mType);
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    while (it.Next(&info, &refnum)) {
        CPSimpleDBDataResInfo resInfo;
        GetResourceInfos(refnum, nullptr, &resInfo, nullptr, nullptr);
        // Two records of one id (a damaged file): the first one answers for it.
        if (resInfo.storageID == mStorageID && !mPositions.count(resInfo.resID)) Append(resInfo.resID, refnum);
    }
}

void CPSimpleDBResourceSetStorage::LoadIndex(const std::vector<std::pair<int16_t, uint32_t>>& entries) {
    mItems.clear();
    mPositions.clear();
    mItems.reserve(entries.size());
    for (const auto& [id, refnum] : entries)
        if (!mPositions.count(id)) Append(id, refnum);
}

void CPSimpleDBResourceSetStorage::Append(int16_t id, uint32_t refnum) {
    CPSimpleDBResItem item(id);
    item.refnum = refnum;
    mPositions[id] = mItems.size();
    mItems.push_back(item);
}

void CPSimpleDBResourceSetStorage::Remove(int16_t id) {
    auto found = mPositions.find(id);
    if (found == mPositions.end()) return;
    const size_t at = found->second;
    mPositions.erase(found);
    mItems.erase(mItems.begin() + long(at));
    for (size_t i = at; i < mItems.size(); ++i) mPositions[mItems[i].resID] = i;
}

const CPSimpleDBResItem& CPSimpleDBResourceSetStorage::Entry(short id) {
    auto found = mPositions.find(id);
    if (found == mPositions.end()) throw short(1);
    return mItems[found->second];
}

bool CPSimpleDBResourceSetStorage::FindResource(short id, CPSimpleDBResItem* item, short* index) {
    auto found = mPositions.find(id);
    if (found == mPositions.end()) return false;
    if (item) *item = mItems[found->second];
    if (index) *index = short(found->second + 1);
    return true;
}

bool CPSimpleDBResourceSetStorage::FindResource(const unsigned char* name, CPSimpleDBResItem* item, short* index) {
    if (!name) return false;
    for (size_t i = 0; i < mItems.size(); ++i) {
        CPSimpleDBDataResInfo resInfo;
        GetResourceInfos(mItems[i].refnum, nullptr, &resInfo, nullptr, nullptr);
        if (PlatformEqualString(resInfo.name, name, false, false)) {
            if (item) *item = mItems[i];
            if (index) *index = short(i + 1);
            return true;
        }
    }
    return false;
}

short CPSimpleDBResourceSetStorage::GetUniqueID() {
    // The ids of the list are those of the database: no disk walk per candidate. The
    // search starts at a varying place, as the provider's does.
    int16_t candidate = int16_t(uint16_t(PlatformTickCount() % 65535));
    for (uint32_t tries = 0; tries < 65536; ++tries) {
        if (candidate != 0 && !mPositions.count(candidate)) return candidate;
        candidate = int16_t(uint16_t((int32_t(candidate) + 1) % 65535));
    }
    CPSimpleDBFail(kCPSimpleDBNoResourceIDErr);
}

bool CPSimpleDBResourceSetStorage::ResourceExists(short id) { return FindResource(id, nullptr, nullptr); }

bool CPSimpleDBResourceSetStorage::ResourceExists(const unsigned char* name) {
    return FindResource(name, nullptr, nullptr);
}

short CPSimpleDBResourceSetStorage::GetResourcesCount() { return short(mItems.size()); }

short CPSimpleDBResourceSetStorage::GetNthResource(short n) {
    if (n < 1 || size_t(n) > mItems.size()) throw CPException(7);
    return mItems[size_t(n - 1)].resID;
}

short CPSimpleDBResourceSetStorage::GetResourceID(const unsigned char* name) {
    CPSimpleDBResItem item;
    if (!FindResource(name, &item, nullptr)) throw short(1);
    return item.resID;
}

unsigned char* CPSimpleDBResourceSetStorage::GetResourceName(short id, unsigned char* name) {
    CPSimpleDBDataResInfo resInfo;
    GetResourceInfos(Entry(id).refnum, nullptr, &resInfo, nullptr, nullptr);
    std::memcpy(name, resInfo.name, size_t(resInfo.name[0]) + 1);
    return name;
}

uint32_t CPSimpleDBResourceSetStorage::GetResourceSize(short id) {
    uint32_t size = 0;
    GetResourceInfos(Entry(id).refnum, nullptr, nullptr, nullptr, &size);
    return size;
}

void CPSimpleDBResourceSetStorage::GetResource(short id, CPDataEncoding& encoding, void* buffer, uint32_t size) {
    CPSimpleDBSession::GetResource(Entry(id).refnum, nullptr, nullptr, &encoding, buffer, size);
}

void CPSimpleDBResourceSetStorage::AddResource(short id, const CPDataEncoding& encoding, const unsigned char* name,
                                               const void* data, uint32_t size, short* index) {
    static const unsigned char kNoName[1] = {0};
    // Before the lock: a change the owner begins takes the file first.
    mStorage.BeforeChange();
    CPSimpleDBAccessLocker lock(GetProvider());
    CPSimpleDBDataInfo info(mType, kCPSimpleDBResourceFormat, 0);
    // The storage id is kept in the owner field too, where the provider's id search looks.
    info.belongsTo = mStorageID;
    CPSimpleDBDataResInfo resInfo(mStorageID, id, name ? name : kNoName);
    if (mPositions.count(id)) throw short(2);
    uint32_t refnum = 0;
    CPSimpleDBSession::AddResource(&info, &resInfo, encoding, data, size, &refnum);
    // A set opened while notifications were off would not have the entry yet.
    if (!mPositions.count(id)) Append(id, refnum);
    if (index) FindResource(id, nullptr, index);
}

void CPSimpleDBResourceSetStorage::RemoveResource(short id) {
    const uint32_t refnum = Entry(id).refnum;
    CPSimpleDBDataInfo info;
    CPSimpleDBDataResInfo resInfo;
    GetResourceInfos(refnum, &info, &resInfo, nullptr, nullptr);
    mStorage.BeforeChange();
    DeleteResource(refnum, info, resInfo);
    Remove(id);
}

void CPSimpleDBResourceSetStorage::SetResource(short id, const CPDataEncoding& encoding, const void* data,
                                               uint32_t size) {
    const uint32_t refnum = Entry(id).refnum;
    CPSimpleDBDataInfo info;
    CPSimpleDBDataResInfo resInfo;
    CPDataEncoding storedEncoding;
    uint32_t storedSize = 0;
    GetResourceInfos(refnum, &info, &resInfo, &storedEncoding, &storedSize);
    // A record written again as it stands changes nothing: the file is not touched (the
    // settings saved at every closing are mostly those read at the opening).
    if (storedSize == size && storedEncoding == encoding) {
        std::vector<uint8_t> stored(size);
        CPSimpleDBSession::GetResource(refnum, nullptr, nullptr, nullptr, stored.data(), size);
        if (size == 0 || std::memcmp(stored.data(), data, size) == 0) return;
    }
    uint32_t moved = refnum;
    mStorage.BeforeChange();
    ModifyResource(refnum, &info, &resInfo, encoding, data, size, &moved);
}

void CPSimpleDBResourceSetStorage::SetResourceName(short id, const unsigned char* name) {
    static const unsigned char kNoName[1] = {0};
    const uint32_t refnum = Entry(id).refnum;
    CPSimpleDBDataResInfo resInfo(mStorageID, id, name ? name : kNoName);
    CPSimpleDBDataInfo info;
    GetResourceInfos(refnum, &info, nullptr, nullptr, nullptr);
    uint32_t moved = refnum;
    mStorage.BeforeChange();
    SetResourceInfos(refnum, info, resInfo, &moved);
}

// ---- following the database's changes

void CPSimpleDBResourceSetStorage::ReadHead(const CPSimpleDBDataInfo& info, const void* data, uint32_t size,
                                            uint32_t* storageID, int16_t* resID) {
    if (!(info.flags & kCPSimpleDBResourceBit) || size < 9 || !data) CPSimpleDBFail(kCPSimpleDBNotResourceErr);
    uint32_t sid = 0;
    uint16_t rid = 0;
    std::memcpy(&sid, data, 4);
    std::memcpy(&rid, static_cast<const uint8_t*>(data) + 4, 2);
    if (info.NeedByteSwapping()) {
        sid = CPSimpleDBSwap32(sid);
        rid = CPSimpleDBSwap16(rid);
    }
    *storageID = sid;
    *resID = int16_t(rid);
}

void CPSimpleDBResourceSetStorage::DataAdded(const CPSimpleDBDataInfo& info, uint32_t refnum, const void* data,
                                             uint32_t size, bool) {
    uint32_t storageID = 0;
    int16_t id = 0;
    ReadHead(info, data, size, &storageID, &id);
    if (storageID != mStorageID || mPositions.count(id)) return;
    Append(id, refnum);
}

void CPSimpleDBResourceSetStorage::DataModified(const CPSimpleDBDataInfo& info, uint32_t, const void* oldData,
                                                uint32_t oldSize, uint32_t newRefnum, const void* newData,
                                                uint32_t newSize, bool) {
    uint32_t oldStorage = 0, newStorage = 0;
    int16_t oldID = 0, newID = 0;
    ReadHead(info, oldData, oldSize, &oldStorage, &oldID);
    ReadHead(info, newData, newSize, &newStorage, &newID);
    if (oldID != newID) CPSimpleDBFail(kCPSimpleDBResIDChangedErr);
    if (oldStorage != mStorageID) return;
    auto found = mPositions.find(oldID);
    if (found != mPositions.end()) mItems[found->second].refnum = newRefnum;
}

void CPSimpleDBResourceSetStorage::DataDeleted(const CPSimpleDBDataInfo& info, uint32_t, const void* data,
                                               uint32_t size, bool) {
    uint32_t storageID = 0;
    int16_t id = 0;
    ReadHead(info, data, size, &storageID, &id);
    if (storageID != mStorageID) return;
    Remove(id);
}

void CPSimpleDBResourceSetStorage::DataMoved(const CPSimpleDBDataInfo& info, uint32_t, uint32_t newRefnum) {
    if (!(info.flags & kCPSimpleDBResourceBit)) CPSimpleDBFail(kCPSimpleDBNotResourceErr);
    CPSimpleDBDataResInfo resInfo;
    GetResourceInfos(newRefnum, nullptr, &resInfo, nullptr, nullptr);
    if (resInfo.storageID != mStorageID) return;
    auto found = mPositions.find(resInfo.resID);
    if (found != mPositions.end()) mItems[found->second].refnum = newRefnum;
}

// ---- the storage: handles to sets

CPSimpleDBResourceStorage::CPSimpleDBResourceStorage(CPSimpleDBDataProvider& provider, uint32_t storageID)
    : mProvider(provider), mStorageID(storageID) {}

CPSimpleDBResourceStorage::~CPSimpleDBResourceStorage() = default;

CPSimpleDBResourceSetStorage* CPSimpleDBResourceStorage::GetSet(uint32_t handle) const {
    auto found = mSets.find(handle);
    return found == mSets.end() ? nullptr : found->second.get();
}

void CPSimpleDBResourceEntries::Note(const CPSimpleDBDataInfo& info, uint32_t refnum,
                                     const CPSimpleDBDataResInfo* resInfo) {
    if (info.flags & kCPSimpleDBIndexBit) return;
    if (!(info.flags & kCPSimpleDBResourceBit) || !resInfo) {
        plainTypes.insert(info.type);
        return;
    }
    if (resInfo->storageID == storageID) byType[info.type].emplace_back(resInfo->resID, refnum);
}

void CPSimpleDBResourceStorage::BeforeChange() {
    if (mBeforeChange) mBeforeChange();
}

void CPSimpleDBResourceStorage::TakeEntries(CPSimpleDBResourceEntries entries, CPSimpleDBEventID eventID) {
    if (entries.storageID != mStorageID) return;
    mEntries = std::move(entries);
    mEntriesKnown = true;
    mEntriesEventID = eventID;
}

const CPSimpleDBResourceEntries::List& CPSimpleDBResourceStorage::Entries(uint32_t type) {
    const CPSimpleDBEventID now = mProvider.GetEventID();
    if (!mEntriesKnown || now != mEntriesEventID) {
        mEntries = CPSimpleDBResourceEntries();
        mEntries.storageID = mStorageID;
        CPSimpleDBSession session(mProvider, 0, false);
        CPSimpleDBDataIterator it(session, 0);
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        while (it.Next(&info, &refnum)) {
            if ((info.flags & kCPSimpleDBResourceBit) && !(info.flags & kCPSimpleDBIndexBit)) {
                CPSimpleDBDataResInfo resInfo;
                mProvider.GetResourceInfos(session, refnum, nullptr, &resInfo, nullptr, nullptr);
                mEntries.Note(info, refnum, &resInfo);
            } else {
                mEntries.Note(info, refnum, nullptr);
            }
        }
        mEntriesKnown = true;
        mEntriesEventID = now;
    }
    // A set's type holds records that are not resources: the file is not what it claims.
    if (mEntries.plainTypes.count(type)) CPSimpleDBFail(kCPSimpleDBNotResourceErr);
    static const CPSimpleDBResourceEntries::List none;
    auto found = mEntries.byType.find(type);
    return found == mEntries.byType.end() ? none : found->second;
}

uint32_t CPSimpleDBResourceStorage::OpenResourceSet(uint32_t type) {
    auto set = std::make_unique<CPSimpleDBResourceSetStorage>(*this, mStorageID, type, Entries(type));
    const uint32_t handle = mNextHandle++;
    if (mNextHandle == 0) mNextHandle = 1;
    mSets[handle] = std::move(set);
    return handle;
}

void CPSimpleDBResourceStorage::CloseResourceSet(uint32_t handle) { mSets.erase(handle); }

short CPSimpleDBResourceStorage::GetUniqueID(uint32_t handle) {
    auto* set = GetSet(handle);
    return set ? set->GetUniqueID() : 0;
}

bool CPSimpleDBResourceStorage::ResourceExists(uint32_t handle, short id) {
    auto* set = GetSet(handle);
    return set && set->ResourceExists(id);
}

bool CPSimpleDBResourceStorage::ResourceExists(uint32_t handle, const unsigned char* name) {
    auto* set = GetSet(handle);
    return set && set->ResourceExists(name);
}

void CPSimpleDBResourceStorage::AddResource(uint32_t handle, short id, const CPDataEncoding& encoding,
                                            const unsigned char* name, const void* data, uint32_t size,
                                            short* position) {
    if (auto* set = GetSet(handle)) set->AddResource(id, encoding, name, data, size, position);
}

void CPSimpleDBResourceStorage::RemoveResource(uint32_t handle, short id) {
    if (auto* set = GetSet(handle)) set->RemoveResource(id);
}

short CPSimpleDBResourceStorage::GetResourcesCount(uint32_t handle) {
    auto* set = GetSet(handle);
    return set ? set->GetResourcesCount() : 0;
}

uint32_t CPSimpleDBResourceStorage::GetResourceSize(uint32_t handle, short id) {
    auto* set = GetSet(handle);
    return set ? set->GetResourceSize(id) : 0;
}

void CPSimpleDBResourceStorage::GetResource(uint32_t handle, short id, CPDataEncoding& encoding, void* buffer,
                                            uint32_t size) {
    if (auto* set = GetSet(handle)) set->GetResource(id, encoding, buffer, size);
}

unsigned char* CPSimpleDBResourceStorage::GetResourceName(uint32_t handle, short id, unsigned char* name) {
    if (auto* set = GetSet(handle)) return set->GetResourceName(id, name);
    name[0] = 0;
    return name;
}

short CPSimpleDBResourceStorage::GetResourceID(uint32_t handle, const unsigned char* name) {
    auto* set = GetSet(handle);
    return set ? set->GetResourceID(name) : 0;
}

short CPSimpleDBResourceStorage::GetNthResource(uint32_t handle, short n) {
    auto* set = GetSet(handle);
    return set ? set->GetNthResource(n) : 0;
}

void CPSimpleDBResourceStorage::SetResource(uint32_t handle, short id, const CPDataEncoding& encoding,
                                            const void* data, uint32_t size) {
    if (auto* set = GetSet(handle)) set->SetResource(id, encoding, data, size);
}

void CPSimpleDBResourceStorage::SetResourceName(uint32_t handle, short id, const unsigned char* name) {
    if (auto* set = GetSet(handle)) set->SetResourceName(id, name);
}
