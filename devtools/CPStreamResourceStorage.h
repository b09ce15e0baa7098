// A record store kept whole inside one stream (a data fork): a 16-byte header, an
// index of 132-byte entries, then the data blocks the entries point to. Space left by
// removed or moved records stays in free entries (type 0) and is handed out again.
// Numbers are written in host order. Only the developer tools use it; it honours the
// whole record-store interface, so record sets can run over it too.
//
// The index is ordered by (type, id), free entries first, in memory; on the stream an
// entry keeps the slot it was first written to (a removed record's entry turns free
// where it stands, a new record takes a free entry's slot or one behind the others),
// so a change writes the entries it touches, not the index behind them. Readers sort
// the entries, so stores written sorted read the same.
#pragma once

#include "core/CPResourceStorage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

class CPStream;
class CPFormattedStream;

#pragma pack(push, 2)
struct CPStreamResStorageHeader {
    int32_t version = 1;
    uint32_t dataOffset = 0;
};
static_assert(sizeof(CPStreamResStorageHeader) == 8);

struct CPStreamResIndex {
    static constexpr uint32_t kMarker = 0xFDB97531u;

    CPStreamResIndex(uint32_t type, short id);
    CPStreamResIndex(uint32_t type, short id, const unsigned char* name);
    CPStreamResIndex(uint32_t type, const unsigned char* name);

    bool IsFree() const { return type == 0; }
    void SetName(const unsigned char* name);

    uint32_t marker;
    uint32_t created;  // seconds since 1904, local time
    uint32_t modified;
    uint32_t type;     // 0: a free entry
    int16_t id;
    unsigned char name[100]; // length byte 0-99, zeros behind
    uint32_t begin;
    uint32_t size;     // bytes stored
    uint32_t blocSize; // bytes reserved at begin
    uint8_t changed;
    uint8_t padding;
};
#pragma pack(pop)
static_assert(sizeof(CPStreamResIndex) == 132);
static_assert(offsetof(CPStreamResIndex, type) == 12 && offsetof(CPStreamResIndex, id) == 16 &&
              offsetof(CPStreamResIndex, name) == 18 && offsetof(CPStreamResIndex, begin) == 118 &&
              offsetof(CPStreamResIndex, size) == 122 && offsetof(CPStreamResIndex, blocSize) == 126 &&
              offsetof(CPStreamResIndex, changed) == 130);

class CPStreamResourceStorage : public CPResourceStorage {
public:
    static constexpr int32_t kHeaderSize = 16; // header record, entry count, entry size
    static constexpr int32_t kEntrySize = 132;

    // Over an open stream it neither closes nor deletes. A stream of 8 bytes or less
    // becomes an empty store at once; a longer one is read.
    explicit CPStreamResourceStorage(CPStream& stream);

    // Makes room for the index and writes header and index.
    void Save();
    // The first free entry whose block holds size bytes (1-based position).
    bool FindEmptyPlace(uint32_t size, short* position) const;
    // The lowest begin of all entries (0 with no entries), and that entry's position.
    uint32_t FindFirstResource(short* position = nullptr) const;
    // The tab-separated listing of the header and the index.
    void PutTo(CPFormattedStream& stream);

    const CPStreamResStorageHeader& Header() const { return mHeader; }
    // The entries in index order: free ones first, then by type and id. Made again at
    // each call: the list holds until the next call.
    const std::vector<CPStreamResIndex>& Index() const;
    // false when the stream holds a later version or another entry size: such a
    // store lists nothing and refuses changes, which would write over that stream.
    bool Writable() const { return mWritable; }

    uint32_t OpenResourceSet(uint32_t type) override { return type; }
    void CloseResourceSet(uint32_t) override {}
    // AddResource's *position receives the record's rank among the records of its type.
    // Type 0 marks free entries: it is refused (paramErr) for a record.
    CP_RESOURCE_STORAGE_RECORD_OPERATIONS;

private:
    // A live entry's place in the index order, and where it lies on the stream.
    struct Key {
        uint32_t type;
        int16_t id;
        uint32_t slot;
    };
    using Keys = std::vector<Key>;

    void Read();
    void CheckWritable() const;
    static void CheckType(uint32_t type);
    // The live entry (type, id) in mKeys, or end().
    Keys::const_iterator Find(uint32_t type, short id) const;
    // Its slot, or the bare 1 thrown.
    uint32_t SlotOrThrow(uint32_t type, short id) const;
    // The first live entry of the type.
    Keys::const_iterator FirstOfType(uint32_t type) const;
    // Inserted behind the keys equal to it; returns its position in mKeys.
    std::size_t InsertKey(const CPStreamResIndex& entry, uint32_t slot);
    // A new slot behind the others, holding entry.
    uint32_t AppendSlot(const CPStreamResIndex& entry);
    // Kept whenever an entry's begin or blocSize changes: the lowest begin and the
    // count of entries owning bytes are then known without walking the index.
    void Placed(uint32_t slot);
    uint32_t LowestBegin();
    // size bytes at begin, all inside the stream, or kEofErr.
    void ReadBlock(uint32_t begin, uint32_t size, std::vector<unsigned char>& bytes);
    uint32_t WriteAt(uint32_t offset, const void* data, uint32_t size);
    // Appends at the end of the stream; the new block's offset in *begin.
    uint32_t Append(const void* data, uint32_t size, uint32_t* begin);
    // The slot is written at the next save.
    void Touch(uint32_t slot);
    int32_t IndexEnd() const { return kHeaderSize + kEntrySize * int32_t(mSlots.size()); }

    CPStream& mStream;
    CPStreamResStorageHeader mHeader;
    // The entries as they lie on the stream; an entry never leaves its slot.
    std::vector<CPStreamResIndex> mSlots;
    // Live entries in index order, and the free entries' slots in theirs.
    Keys mKeys;
    std::vector<uint32_t> mFree;
    bool mWritable = true;
    std::vector<uint32_t> mTouched;
    std::vector<bool> mIsTouched;
    // (begin, slot) of every placement; stale pairs are skipped when met.
    std::priority_queue<std::pair<uint32_t, uint32_t>, std::vector<std::pair<uint32_t, uint32_t>>,
                        std::greater<>>
        mBegins;
    std::vector<bool> mOwnsBytes;
    size_t mOwning = 0;
    mutable std::vector<CPStreamResIndex> mIndexView;
};
