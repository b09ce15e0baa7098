// A persistent array that broadcasts its own changes, class 'ARAY', the array as
// sender. Codes: 1 and 2 before and after Clear, 3 and 4 around a load, 5 item set,
// 6 item added, 7 item inserted, 8 item deleted, 9 item moved, 10 items swapped.
#pragma once

#include "core/CPArray.h"
#include "core/CPBroadcaster.h"

constexpr uint32_t kCPArrayBroadcast = CPFourCC("ARAY");

enum : uint32_t {
    kCPArrayWillClear = 1,
    kCPArrayCleared = 2,
    kCPArrayStartLoading = 3,
    kCPArrayEndLoading = 4,
    kCPArrayItemSet = 5,       // data: CPArrayItemMessage
    kCPArrayItemAdded = 6,     // data: the new index (uint32_t)
    kCPArrayItemInserted = 7,  // data: CPArrayItemMessage
    kCPArrayItemDeleted = 8,   // data: the deleted index (uint32_t)
    kCPArrayItemMoved = 9,     // data: CPArrayPairMessage (from, to)
    kCPArrayItemsSwapped = 10, // data: CPArrayPairMessage (a, b)
};

struct CPArrayItemMessage {
    uint32_t index;
    const void* item;
};

// Two positions as 16-bit values, as listeners have always read them.
struct CPArrayPairMessage {
    uint16_t first;
    uint16_t second;
};
static_assert(sizeof(CPArrayPairMessage) == 4);

// The broadcaster part goes first when it is destroyed, then the array.
class CPBroadcastArray : public CPArray, public CPBroadcaster {
public:
    explicit CPBroadcastArray(uint32_t itemSize) : CPArray(itemSize) {}

    using CPArray::LoadItems;

    void GetFrom(CPStream& stream, const CPDataEncoding& encoding) override;
    void Clear() override;
    void LoadItems(uint32_t n, const void* data) override;
    void SetArrayItem(uint32_t n, const void* item) override;
    void AddItem(const void* item, uint32_t* index = nullptr) override;
    void InsertItem(uint32_t n, const void* item) override;
    void DeleteItem(uint32_t n) override;
    void MoveItemToIndex(uint32_t from, uint32_t to) override;
    void SwapItems(uint32_t a, uint32_t b) override;

    // Both answer whether the array was loading before the call; 3 and 4 go out
    // only on an actual change of the loading state.
    bool StartLoading();
    bool EndLoading();
    bool IsLoading() const { return mLoading; }

private:
    bool mLoading = false;
};

// Brackets a bulk load: only the guard that started the loading ends it, so nested
// loads are announced by a single 3 and a single 4.
class CPStackArrayLoad {
public:
    explicit CPStackArrayLoad(CPBroadcastArray& array) : mArray(array), mStarted(!array.StartLoading()) {}
    ~CPStackArrayLoad() {
        if (mStarted && mArray.IsLoading()) mArray.EndLoading();
    }
    CPStackArrayLoad(const CPStackArrayLoad&) = delete;
    CPStackArrayLoad& operator=(const CPStackArrayLoad&) = delete;

private:
    CPBroadcastArray& mArray;
    bool mStarted;
};
