// An index of the records of one type, sorted by a key and kept in memory. It follows
// every change of those records through the provider's notifications, and can be saved
// into the database as an index record ("indx", format "ind1"), which the next opening
// reads instead of rebuilding, but only when nothing was logged since it was saved.
//
// Four kinds of key are ordered from the item alone: "long" (signed 32 bits), "real"
// (8-byte floating point), "char" (text of at most keySize characters, in the reader's
// collation) and "cust" (keySize raw bytes ordered by CompareKeys). Any other key type
// orders by the records themselves (CompareData, SearchData), read at each comparison.
// Items whose keys are equal are ordered by data id, so that the item removed after a
// change is always the changed record's own.
#pragma once

#include "database/CPSimpleDBProvider.h"

#include <cstring>
#include <vector>

constexpr uint32_t kCPSimpleDBLongKey = CPFourCC("long");
constexpr uint32_t kCPSimpleDBRealKey = CPFourCC("real");
constexpr uint32_t kCPSimpleDBCharKey = CPFourCC("char");
constexpr uint32_t kCPSimpleDBCustomKey = CPFourCC("cust");

enum : int16_t {
    // A saved index record that is not one, or whose items are damaged.
    kCPSimpleDBBadIndexErr = 1702,
};

// Eight bytes holding one key.
class CPSimpleDBIndexKeyValue {
public:
    CPSimpleDBIndexKeyValue() = default;
    static CPSimpleDBIndexKeyValue FromLong(int32_t value) {
        CPSimpleDBIndexKeyValue key;
        std::memcpy(key.mBytes, &value, 4);
        return key;
    }
    static CPSimpleDBIndexKeyValue FromNum(double value) {
        CPSimpleDBIndexKeyValue key;
        std::memcpy(key.mBytes, &value, 8);
        return key;
    }
    // At most 8 characters of a text, zero after its last one.
    static CPSimpleDBIndexKeyValue FromChars(const char* chars, size_t length);

    int32_t GetLong() const {
        int32_t value;
        std::memcpy(&value, mBytes, 4);
        return value;
    }
    double GetNum() const {
        double value;
        std::memcpy(&value, mBytes, 8);
        return value;
    }
    const char* GetChar() const { return reinterpret_cast<const char*>(mBytes); }
    uint8_t* Bytes() { return mBytes; }
    const uint8_t* Bytes() const { return mBytes; }

private:
    uint8_t mBytes[8] = {0};
};

class CPSimpleDBIndexItem {
public:
    CPSimpleDBIndexItem() = default;
    CPSimpleDBIndexItem(CPSimpleDBDataID id, const CPSimpleDBIndexKeyValue& key) : dataID(id), key(key) {}

    const CPSimpleDBIndexKeyValue& GetKey() const { return key; }
    void SetKey(const CPSimpleDBIndexKeyValue& value) { key = value; }
    int32_t GetLong() const { return key.GetLong(); }
    double GetNum() const { return key.GetNum(); }
    const char* GetChar() const { return key.GetChar(); }
    // Between the two byte orders: the id always, "long" keys reversed, "char" keys
    // converted between Mac Roman and Windows-1252; other keys are left as stored.
    void Swap(uint32_t keyType, uint32_t keySize, bool macToWin);

    CPSimpleDBDataID dataID = 0;
    CPSimpleDBIndexKeyValue key;
};

class CPSimpleDBIndex : public CPSimpleDBSession {
public:
    // keySize is what "char" and "cust" keys keep (1 to 8; anything else is 8); "long"
    // keeps 4 and every other type 8. load reads the saved index, or rebuilds: at the
    // first use rather than here, where a subclass's keys are not yet there to call.
    CPSimpleDBIndex(CPSimpleDBDataHandler& handler, uint32_t key, uint32_t keyType, uint32_t keySize, bool load,
                    bool saveOnDestroy);
    // Saves the index when asked at construction; a failure to save is not reported (the
    // next opening rebuilds).
    ~CPSimpleDBIndex() override;

    // The saved index when it is current and of this kind; otherwise, or when it is
    // damaged, the index is rebuilt from the records.
    virtual void Load();
    // Written only when something was logged since the saved copy (or there is none).
    virtual void Save();
    // The saved index record at refnum, under the access lock (1702 when it is not a
    // whole index of this kind in order).
    virtual void Load(uint32_t refnum);
    // Writes the index into the record at refnum, or a new one when 0.
    virtual void Save(uint32_t refnum, uint32_t* newRefnum);
    // The first item whose key is not before the probe's: true with its id, exact when
    // their keys are equal; false when the index is empty or the probe comes after all.
    virtual bool Find(const void* probeData, uint32_t probeSize, CPSimpleDBDataID* id, bool* exact);
    virtual void Rebuild();

    // The key of a record as stored: the handler's stream form is read back first.
    virtual CPSimpleDBIndexKeyValue GetDataKey(const CPSimpleDBDataInfo& info, const void* data, uint32_t size);
    // The key of a record (stored bytes from the notifications, the caller's probe from
    // Find). Nothing in the base: a zero key.
    virtual CPSimpleDBIndexKeyValue DataToKey(const CPSimpleDBDataInfo&, const void*, uint32_t) { return {}; }
    virtual CPSimpleDBIndexKeyValue StreamToKey(const CPSimpleDBDataInfo& info, const void* data, uint32_t size);
    virtual int32_t CompareKeys(const CPSimpleDBIndexKeyValue&, const CPSimpleDBIndexKeyValue&) { return 0; }
    // A (with its record's bytes) against the item at position b of the index.
    virtual int32_t CompareItems(const CPSimpleDBIndexItem& a, const void* dataA, uint32_t sizeA, size_t b);
    virtual int32_t CompareData(CPSimpleDBDataID, const void*, uint32_t, CPSimpleDBDataID, const void*, uint32_t) {
        return 0;
    }
    virtual int32_t SearchItems(const CPSimpleDBIndexItem& probe, const void* probeData, uint32_t probeSize,
                                size_t b);
    virtual int32_t SearchData(const void*, uint32_t, const void*, uint32_t) { return 0; }
    virtual void SwapItem(CPSimpleDBIndexItem& item, bool macToWin) {
        item.Swap(mIndexInfo.keyType, mIndexInfo.keySize, macToWin);
    }

    bool IsConcerned(const CPSimpleDBDataInfo& info) override { return info.type == mIndexInfo.type; }
    CP_SIMPLEDB_CHANGE_NOTIFICATIONS;

    uint32_t GetType() const { return mIndexInfo.type; }
    uint32_t GetKey() const { return mIndexInfo.key; }
    uint32_t GetKeyType() const { return mIndexInfo.keyType; }
    uint32_t GetKeySize() const { return mIndexInfo.keySize; }
    size_t GetCount() {
        EnsureLoaded();
        return mItems.size();
    }
    const CPSimpleDBIndexItem& GetItem(size_t n) {
        EnsureLoaded();
        return mItems[n];
    }
    // The load asked at construction, when not done yet.
    void EnsureLoaded() {
        if (mPendingLoad) Load();
    }
    CPSimpleDBDataHandler& GetHandler() const { return mHandler; }
    // Whether the last Load read a saved index rather than rebuilding.
    bool WasLoaded() {
        EnsureLoaded();
        return mLoaded;
    }

    // Size of an item in a saved index.
    uint32_t GetItemSize() const { return mIndexInfo.keySize + 4; }

private:
    // Whether the key type orders from the items alone.
    bool KeysOnly() const;
    int32_t CompareKeyValues(const CPSimpleDBIndexKeyValue& a, const CPSimpleDBIndexKeyValue& b);
    // The key cut to the size kept.
    CPSimpleDBIndexKeyValue Kept(const CPSimpleDBIndexKeyValue& key) const;
    // The stored bytes of the record of an id, empty when there is none.
    bool ReadRecord(CPSimpleDBDataID id, std::vector<uint8_t>& bytes, CPSimpleDBDataInfo* info);
    // The record's bytes in the handler's host form when it is streamed.
    std::vector<uint8_t> Unstreamed(const CPSimpleDBDataInfo& info, const void* data, uint32_t size);
    size_t InsertPlace(const CPSimpleDBIndexItem& item, const void* data, uint32_t size);
    void Insert(const CPSimpleDBIndexItem& item, const void* data, uint32_t size);
    // Removes the item of info's record; false when it is not where its key says.
    bool Remove(const CPSimpleDBDataInfo& info, const void* data, uint32_t size);

    CPSimpleDBDataHandler& mHandler;
    CPSimpleDBDataIndexInfo mIndexInfo;
    bool mSaveOnDestroy;
    bool mLoaded = false;
    bool mPendingLoad;
    std::vector<CPSimpleDBIndexItem> mItems;
};
