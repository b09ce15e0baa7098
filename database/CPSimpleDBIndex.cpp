#include "database/CPSimpleDBIndex.h"

#include "core/CPCharset.h"
#include "core/CPException.h"
#include "core/CPStream.h"
#include "database/CPSimpleDBErrors.h"
#include "platform/Collation.h"

#include <algorithm>

namespace {


uint32_t KeptSize(uint32_t keyType, uint32_t asked) {
    if (keyType == kCPSimpleDBLongKey) return 4;
    if (keyType == kCPSimpleDBCharKey || keyType == kCPSimpleDBCustomKey) return asked >= 1 && asked <= 8 ? asked : 8;
    return 8;
}

int32_t ByIds(CPSimpleDBDataID a, CPSimpleDBDataID b) { return a < b ? -1 : a > b ? 1 : 0; }

} // namespace

CPSimpleDBIndexKeyValue CPSimpleDBIndexKeyValue::FromChars(const char* chars, size_t length) {
    CPSimpleDBIndexKeyValue key;
    std::memcpy(key.mBytes, chars, std::min<size_t>(length, 8));
    return key;
}

void CPSimpleDBIndexItem::Swap(uint32_t keyType, uint32_t keySize, bool macToWin) {
    dataID = CPSimpleDBSwap32(dataID);
    uint8_t* bytes = key.Bytes();
    if (keyType == kCPSimpleDBCharKey) {
        for (uint32_t i = 0; i < std::min<uint32_t>(keySize, 8); ++i)
            bytes[i] = macToWin ? CPMacToWin(bytes[i]) : CPWinToMac(bytes[i]);
    } else if (keyType == kCPSimpleDBLongKey) {
        std::reverse(bytes, bytes + 4);
    }
}

// ---- life

CPSimpleDBIndex::CPSimpleDBIndex(CPSimpleDBDataHandler& handler, uint32_t key, uint32_t keyType, uint32_t keySize,
                                 bool load, bool saveOnDestroy)
    : CPSimpleDBSession(handler.GetProvider(), 0, true), mHandler(handler),
      mIndexInfo(handler.GetType(), key, keyType, KeptSize(keyType, keySize), 0), mSaveOnDestroy(saveOnDestroy),
      mPendingLoad(load) {}

CPSimpleDBIndex::~CPSimpleDBIndex() {
    // An index never used was never read: there is nothing of it to save.
    if (!mSaveOnDestroy || mPendingLoad) return;
    try {
        Save();
    } catch (const CPException&) {
    } catch (short) {
    }
}

// ---- keys and ordering

bool CPSimpleDBIndex::KeysOnly() const {
    const uint32_t t = mIndexInfo.keyType;
    return t == kCPSimpleDBLongKey || t == kCPSimpleDBRealKey || t == kCPSimpleDBCharKey || t == kCPSimpleDBCustomKey;
}

CPSimpleDBIndexKeyValue CPSimpleDBIndex::Kept(const CPSimpleDBIndexKeyValue& key) const {
    CPSimpleDBIndexKeyValue kept;
    std::memcpy(kept.Bytes(), key.Bytes(), mIndexInfo.keySize);
    return kept;
}

int32_t CPSimpleDBIndex::CompareKeyValues(const CPSimpleDBIndexKeyValue& a, const CPSimpleDBIndexKeyValue& b) {
    switch (mIndexInfo.keyType) {
    case kCPSimpleDBCustomKey:
        return CompareKeys(a, b);
    case kCPSimpleDBLongKey:
        return a.GetLong() < b.GetLong() ? -1 : a.GetLong() > b.GetLong() ? 1 : 0;
    case kCPSimpleDBRealKey:
        return a.GetNum() > b.GetNum() ? 1 : b.GetNum() > a.GetNum() ? -1 : 0;
    default: {
        // Texts of at most keySize characters, ending at a zero byte.
        unsigned char textA[9], textB[9];
        const auto text = [this](const CPSimpleDBIndexKeyValue& key, unsigned char* out) {
            const uint8_t* bytes = key.Bytes();
            const size_t length = std::find(bytes, bytes + mIndexInfo.keySize, 0) - bytes;
            out[0] = uint8_t(length);
            std::memcpy(out + 1, bytes, length);
        };
        text(a, textA);
        text(b, textB);
        const int result = PlatformCompareText(textA, textB);
        return result < 0 ? -1 : result > 0 ? 1 : 0;
    }
    }
}

bool CPSimpleDBIndex::ReadRecord(CPSimpleDBDataID id, std::vector<uint8_t>& bytes, CPSimpleDBDataInfo* info) {
    uint32_t refnum = 0;
    if (!GetDataRefnum(id, &refnum)) return false;
    bytes.resize(CPSimpleDBSession::GetDataSize(refnum));
    CPSimpleDBSession::GetData(refnum, info, nullptr, bytes.data(), uint32_t(bytes.size()));
    return true;
}

std::vector<uint8_t> CPSimpleDBIndex::Unstreamed(const CPSimpleDBDataInfo& info, const void* data, uint32_t size) {
    CPPtrStream stream(const_cast<void*>(data), size);
    Handle handle = PlatformNewHandle(0);
    try {
        CPDataEncoding encoding;
        info.GetEncoding(encoding);
        mHandler.StreamToData(info, stream, encoding, handle);
    } catch (...) {
        PlatformDisposeHandle(handle);
        throw;
    }
    std::vector<uint8_t> out(*handle, *handle + PlatformGetHandleSize(handle));
    PlatformDisposeHandle(handle);
    return out;
}

int32_t CPSimpleDBIndex::CompareItems(const CPSimpleDBIndexItem& a, const void* dataA, uint32_t sizeA, size_t b) {
    const CPSimpleDBIndexItem& itemB = mItems[b];
    if (a.dataID == itemB.dataID) return 0;
    if (KeysOnly()) {
        const int32_t byKey = CompareKeyValues(a.key, itemB.key);
        return byKey ? byKey : ByIds(a.dataID, itemB.dataID);
    }
    std::vector<uint8_t> bytes;
    CPSimpleDBDataInfo infoB;
    if (!ReadRecord(itemB.dataID, bytes, &infoB)) return ByIds(a.dataID, itemB.dataID);
    int32_t result = 0;
    if (mHandler.IsStreamed(infoB)) {
        const std::vector<uint8_t> hostA = Unstreamed(infoB, dataA, sizeA);
        const std::vector<uint8_t> hostB = Unstreamed(infoB, bytes.data(), uint32_t(bytes.size()));
        result = CompareData(a.dataID, hostA.data(), uint32_t(hostA.size()), itemB.dataID, hostB.data(),
                             uint32_t(hostB.size()));
    } else {
        result = CompareData(a.dataID, dataA, sizeA, itemB.dataID, bytes.data(), uint32_t(bytes.size()));
    }
    return result ? result : ByIds(a.dataID, itemB.dataID);
}

int32_t CPSimpleDBIndex::SearchItems(const CPSimpleDBIndexItem& probe, const void* probeData, uint32_t probeSize,
                                     size_t b) {
    const CPSimpleDBIndexItem& itemB = mItems[b];
    if (KeysOnly()) return CompareKeyValues(probe.key, itemB.key);
    std::vector<uint8_t> bytes;
    CPSimpleDBDataInfo infoB;
    if (!ReadRecord(itemB.dataID, bytes, &infoB)) return 0;
    if (mHandler.IsStreamed(infoB)) {
        const std::vector<uint8_t> hostB = Unstreamed(infoB, bytes.data(), uint32_t(bytes.size()));
        return SearchData(probeData, probeSize, hostB.data(), uint32_t(hostB.size()));
    }
    return SearchData(probeData, probeSize, bytes.data(), uint32_t(bytes.size()));
}

CPSimpleDBIndexKeyValue CPSimpleDBIndex::GetDataKey(const CPSimpleDBDataInfo& info, const void* data, uint32_t size) {
    return mHandler.IsStreamed(info) ? StreamToKey(info, data, size) : DataToKey(info, data, size);
}

CPSimpleDBIndexKeyValue CPSimpleDBIndex::StreamToKey(const CPSimpleDBDataInfo& info, const void* data,
                                                     uint32_t size) {
    const std::vector<uint8_t> host = Unstreamed(info, data, size);
    return DataToKey(info, host.data(), uint32_t(host.size()));
}

// ---- the items

size_t CPSimpleDBIndex::InsertPlace(const CPSimpleDBIndexItem& item, const void* data, uint32_t size) {
    // After every item that comes before it or equals it.
    size_t low = 0, high = mItems.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (CompareItems(item, data, size, middle) >= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void CPSimpleDBIndex::Insert(const CPSimpleDBIndexItem& item, const void* data, uint32_t size) {
    mItems.insert(mItems.begin() + ptrdiff_t(InsertPlace(item, data, size)), item);
}

bool CPSimpleDBIndex::Remove(const CPSimpleDBDataInfo& info, const void* data, uint32_t size) {
    const CPSimpleDBIndexItem item(info.dataID, Kept(GetDataKey(info, data, size)));
    size_t low = 0, high = mItems.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const int32_t order = CompareItems(item, data, size, middle);
        if (order == 0) {
            if (mItems[middle].dataID != info.dataID) return false;
            mItems.erase(mItems.begin() + ptrdiff_t(middle));
            return true;
        }
        if (order > 0)
            low = middle + 1;
        else
            high = middle;
    }
    return false;
}

void CPSimpleDBIndex::DataAdded(const CPSimpleDBDataInfo& info, uint32_t, const void* data, uint32_t size, bool) {
    // Not read yet: the load will find the record.
    if (mPendingLoad) return;
    Insert(CPSimpleDBIndexItem(info.dataID, Kept(GetDataKey(info, data, size))), data, size);
}

void CPSimpleDBIndex::DataModified(const CPSimpleDBDataInfo& info, uint32_t, const void* oldData, uint32_t oldSize,
                                   uint32_t, const void* newData, uint32_t newSize, bool) {
    if (mPendingLoad) return;
    bool removed = false;
    try {
        removed = Remove(info, oldData, oldSize);
    } catch (const CPException&) {
        removed = false;
    }
    if (!removed) {
        Rebuild();
        return;
    }
    Insert(CPSimpleDBIndexItem(info.dataID, Kept(GetDataKey(info, newData, newSize))), newData, newSize);
}

void CPSimpleDBIndex::DataDeleted(const CPSimpleDBDataInfo& info, uint32_t, const void* data, uint32_t size, bool) {
    if (mPendingLoad) return;
    bool removed = false;
    try {
        removed = Remove(info, data, size);
    } catch (const CPException&) {
        removed = false;
    }
    if (!removed) Rebuild();
}

void CPSimpleDBIndex::Rebuild() {
    mPendingLoad = false;
    CPSimpleDBDataIterator it(*this, mIndexInfo.type);
    std::vector<uint8_t> buffer(it.GetMaxSize());
    mItems.clear();
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    while (it.Next(&info, &refnum)) {
        const uint32_t size = CPSimpleDBSession::GetDataSize(refnum);
        if (size > buffer.size()) buffer.resize(size);
        CPSimpleDBSession::GetData(refnum, &info, nullptr, buffer.data(), size);
        const CPSimpleDBIndexItem item(info.dataID, Kept(GetDataKey(info, buffer.data(), size)));
        if (KeysOnly())
            mItems.push_back(item);
        else
            Insert(item, buffer.data(), size);
    }
    if (KeysOnly()) {
        std::stable_sort(mItems.begin(), mItems.end(), [this](const CPSimpleDBIndexItem& a, const CPSimpleDBIndexItem& b) {
            const int32_t byKey = CompareKeyValues(a.key, b.key);
            return byKey ? byKey < 0 : a.dataID < b.dataID;
        });
    }
}

bool CPSimpleDBIndex::Find(const void* probeData, uint32_t probeSize, CPSimpleDBDataID* id, bool* exact) {
    EnsureLoaded();
    const CPSimpleDBDataInfo info(mHandler);
    const CPSimpleDBIndexItem probe(0, Kept(DataToKey(info, probeData, probeSize)));
    size_t low = 0, high = mItems.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (SearchItems(probe, probeData, probeSize, middle) > 0)
            low = middle + 1;
        else
            high = middle;
    }
    if (low >= mItems.size()) return false;
    if (id) *id = mItems[low].dataID;
    if (exact) *exact = SearchItems(probe, probeData, probeSize, low) == 0;
    return true;
}

// ---- saved index

void CPSimpleDBIndex::Load() {
    mPendingLoad = false;
    mLoaded = false;
    CPSimpleDBDataIndexInfo found = mIndexInfo;
    uint32_t refnum = 0;
    if (FindIndex(&found, nullptr, &refnum) && found.eventID == GetProvider().GetEventID() &&
        found.keyType == mIndexInfo.keyType && found.keySize == mIndexInfo.keySize) {
        try {
            Load(refnum);
            mLoaded = true;
            return;
        } catch (const CPException& e) {
            // A damaged saved index: the records are the truth.
            if (e.GetError() != kCPSimpleDBBadIndexErr) throw;
        }
    }
    Rebuild();
}

void CPSimpleDBIndex::Load(uint32_t refnum) {
    mPendingLoad = false;
    CPSimpleDBAccessLocker lock(GetProvider());
    CPSimpleDBDataIndexInfo stored;
    CPSimpleDBDataInfo info;
    uint32_t size = 0;
    GetIndexInfos(refnum, &stored, &size, &info);
    if (info.format != kCPSimpleDBIndexFormat || stored.keySize != mIndexInfo.keySize ||
        stored.keyType != mIndexInfo.keyType || size % stored.GetItemSize())
        CPSimpleDBFail(kCPSimpleDBBadIndexErr);
    std::vector<uint8_t> bytes(size);
    CPDataEncoding encoding;
    GetIndex(refnum, &info, nullptr, &encoding, bytes.data(), size);
    const uint32_t itemSize = GetItemSize();
    std::vector<CPSimpleDBIndexItem> items(size / itemSize);
    for (size_t i = 0; i < items.size(); ++i) {
        std::memcpy(&items[i].dataID, bytes.data() + i * itemSize, 4);
        std::memcpy(items[i].key.Bytes(), bytes.data() + i * itemSize + 4, mIndexInfo.keySize);
        if (encoding.integerEncoding != CPMacIntelEncoding().integerEncoding) SwapItem(items[i], false);
        if (items[i].dataID == 0) CPSimpleDBFail(kCPSimpleDBBadIndexErr);
    }
    mItems = std::move(items);
    // Items out of order would send every search astray: such an index is refused.
    if (KeysOnly()) {
        for (size_t i = 1; i < mItems.size(); ++i) {
            const int32_t byKey = CompareKeyValues(mItems[i - 1].key, mItems[i].key);
            if (byKey > 0 || (byKey == 0 && mItems[i - 1].dataID >= mItems[i].dataID)) {
                mItems.clear();
                CPSimpleDBFail(kCPSimpleDBBadIndexErr);
            }
        }
    }
}

void CPSimpleDBIndex::Save() {
    EnsureLoaded();
    CPSimpleDBDataIndexInfo found = mIndexInfo;
    uint32_t refnum = 0;
    if (FindIndex(&found, nullptr, &refnum)) {
        if (found.eventID != GetProvider().GetEventID() || found.keyType != mIndexInfo.keyType ||
            found.keySize != mIndexInfo.keySize)
            Save(refnum, &refnum);
        return;
    }
    Save(0, &refnum);
}

void CPSimpleDBIndex::Save(uint32_t refnum, uint32_t* newRefnum) {
    CPSimpleDBAccessLocker lock(GetProvider());
    CPSimpleDBDataInfo info(kCPSimpleDBIndexType, kCPSimpleDBIndexFormat, 0);
    const uint32_t itemSize = GetItemSize();
    std::vector<uint8_t> bytes(mItems.size() * itemSize);
    for (size_t i = 0; i < mItems.size(); ++i) {
        std::memcpy(bytes.data() + i * itemSize, &mItems[i].dataID, 4);
        std::memcpy(bytes.data() + i * itemSize + 4, mItems[i].key.Bytes(), mIndexInfo.keySize);
    }
    mIndexInfo.eventID = GetProvider().GetEventID();
    const CPMacIntelEncoding host;
    uint32_t at = refnum;
    if (refnum) {
        GetDataInfos(refnum, &info, nullptr);
        ModifyIndex(refnum, &info, mIndexInfo, host, bytes.data(), uint32_t(bytes.size()), &at);
    } else {
        AddIndex(&info, mIndexInfo, host, bytes.data(), uint32_t(bytes.size()), &at);
    }
    if (newRefnum) *newRefnum = at;
}
