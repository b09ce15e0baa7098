#include "core/CPArray.h"

#include "core/CPException.h"
#include "core/CPHandle.h"
#include "core/CPStream.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

uint32_t Swap32If(uint32_t v, bool swap) {
    return swap ? __builtin_bswap32(v) : v;
}

[[noreturn]] void ThrowMemory() {
    throw CPException(kMemFullErr, kCPErrorStrings, kCPMemoryErrorIndex);
}

// Room for count items and some more: the step, or half the count once that is larger, so
// that filling an array one item at a time copies each item a bounded number of times
// (a fixed step made it quadratic).
uint32_t RoomFor(uint32_t count, uint32_t step) {
    uint64_t room = uint64_t(count) + std::max(step, count / 2);
    return uint32_t(std::min<uint64_t>(room, UINT32_MAX));
}

} // namespace

// ---- CPCollection

void CPCollection::GetFrom(CPStream& stream, const CPDataEncoding& encoding) {
    uint32_t count = 0;
    stream.ReadLong(count);
    mCount = Swap32If(count, CPNeedByteSwapping(encoding));
}

void CPCollection::PutTo(CPStream& stream, const CPDataEncoding& encoding) const {
    stream.WriteLong(Swap32If(mCount, CPNeedByteSwapping(encoding)));
}

// ---- CPArray: construction and storage

CPArray::CPArray(uint32_t itemSize) : mItemSize(itemSize) {}

CPArray::CPArray(const CPArray& other)
    : CPCollection(other), mItemSize(other.mItemSize), mGrowStep(other.mGrowStep), mCapacity(other.mCapacity),
      mItems(other.mItems ? CPNewHandle(other.mItems) : nullptr) {}

CPArray& CPArray::operator=(const CPArray& other) {
    if (this == &other) return *this;
    Handle copy = other.mItems ? CPNewHandle(other.mItems) : nullptr;
    CPDisposeHandle(mItems);
    mItems = copy;
    mCount = other.mCount;
    mItemSize = other.mItemSize;
    mGrowStep = other.mGrowStep;
    mCapacity = other.mCapacity;
    return *this;
}

CPArray::~CPArray() {
    CPDisposeHandle(mItems);
}

CPArray* CPArray::Clone() const {
    return new CPArray(*this);
}

void CPArray::CheckIndex(uint32_t n) const {
    if (n == 0 || n > mCount) throw CPException(kIndexError);
}

void CPArray::SetCapacity(uint32_t items) {
    uint64_t size = uint64_t(items) * mItemSize;
    if (size > kPlatformMaxHandleSize) ThrowMemory();
    if (!mItems)
        mItems = CPNewHandle(size_t(size));
    else
        CPSetHandleSize(mItems, size_t(size));
    mCapacity = items;
}

void CPArray::GrowForOne() {
    if (mCount == UINT32_MAX) ThrowMemory();
    if (mCount >= mCapacity || !mItems) SetCapacity(RoomFor(mCount, mGrowStep));
}

void CPArray::ShrinkIfSparse() {
    // Shrinks only once the free room is over twice what growing would leave, so that
    // deleting and adding around one count does not resize every time.
    uint64_t spare = RoomFor(mCount, mGrowStep) - uint64_t(mCount);
    if (uint64_t(mCount) + 2 * spare < mCapacity) SetCapacity(RoomFor(mCount, mGrowStep));
}

std::unique_ptr<std::max_align_t[]> CPArray::NewScratch() const {
    size_t n = (mItemSize + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
    return std::make_unique<std::max_align_t[]>(std::max<size_t>(n, 1));
}

uint32_t CPArray::GetSaveSize(CPArraySavedSize savedSize) const {
    switch (savedSize) {
    case kCPArrayLongCount:
        return GetItemsSize() + 4;
    case kCPArrayShortCount:
        return GetItemsSize() + 2;
    }
    return 0;
}

// ---- item access

void CPArray::SetArrayItem(uint32_t n, const void* item) {
    CheckIndex(n);
    std::memmove(ItemPtr(n), item, mItemSize);
}

void CPArray::GetArrayItem(uint32_t n, void* item) const {
    CheckIndex(n);
    std::memmove(item, ItemPtr(n), mItemSize);
}

void CPArray::AddItem(const void* item, uint32_t* index) {
    InsertRaw(mCount + 1, item);
    if (index) *index = mCount;
}

void CPArray::InsertItem(uint32_t n, const void* item) {
    if (n == 0) throw CPException(kIndexError);
    InsertRaw(n, item);
}

void CPArray::InsertRaw(uint32_t n, const void* item) {
    // An item that lies in our own block is copied out first: the block may move as it grows.
    const char* p = static_cast<const char*>(item);
    std::unique_ptr<std::max_align_t[]> copy;
    if (mItems && std::less_equal<const char*>()(*mItems, p) &&
        std::less<const char*>()(p, *mItems + size_t(mCapacity) * mItemSize)) {
        copy = NewScratch();
        std::memcpy(copy.get(), item, mItemSize);
        p = reinterpret_cast<const char*>(copy.get());
    }
    GrowForOne();
    if (n > mCount) n = mCount + 1;
    char* at = ItemPtr(n);
    std::memmove(at + mItemSize, at, size_t(mCount - n + 1) * mItemSize);
    std::memcpy(at, p, mItemSize);
    ++mCount;
}

void CPArray::DeleteItem(uint32_t n) {
    CheckIndex(n);
    char* at = ItemPtr(n);
    std::memmove(at, at + mItemSize, size_t(mCount - n) * mItemSize);
    --mCount;
    ShrinkIfSparse();
}

void CPArray::SwapItems(uint32_t a, uint32_t b) {
    CheckIndex(a);
    CheckIndex(b);
    if (a == b) return;
    // In place, byte for byte: a sort swaps many times, and a scratch block each time
    // cost more than the swap.
    char* pa = ItemPtr(a);
    std::swap_ranges(pa, pa + mItemSize, ItemPtr(b));
}

void CPArray::MoveItemToIndex(uint32_t from, uint32_t to) {
    CheckIndex(from);
    CheckIndex(to);
    if (from == to) return;
    // The slot after the last item is the scratch space.
    if (mCount >= mCapacity) SetCapacity(mCount + 1);
    char* scratch = ItemPtr(mCount + 1);
    std::memcpy(scratch, ItemPtr(from), mItemSize);
    if (from < to)
        std::memmove(ItemPtr(from), ItemPtr(from + 1), size_t(to - from) * mItemSize);
    else
        std::memmove(ItemPtr(to + 1), ItemPtr(to), size_t(from - to) * mItemSize);
    std::memcpy(ItemPtr(to), scratch, mItemSize);
}

void CPArray::EncodeItem(void*, const CPDataEncoding&) const {}
void CPArray::DecodeItem(void*, const CPDataEncoding&) const {}

void CPArray::EncodeArray(const CPDataEncoding& encoding) {
    for (uint32_t i = 1; i <= mCount; ++i)
        EncodeItem(ItemPtr(i), encoding);
}

void CPArray::DecodeArray(const CPDataEncoding& encoding) {
    for (uint32_t i = 1; i <= mCount; ++i)
        DecodeItem(ItemPtr(i), encoding);
}

// ---- bulk operations

void CPArray::Clear() {
    mCount = 0;
    SetCapacity(mGrowStep);
}

void CPArray::AppendRaw(uint32_t n, const void* data) {
    if (n == 0) return;
    uint64_t total = uint64_t(mCount) + n;
    if (total > UINT32_MAX) ThrowMemory();
    // A first load takes exactly its items; later loads grow as appends do.
    if (total > mCapacity || !mItems) SetCapacity(mCount == 0 ? uint32_t(total) : std::max(uint32_t(total), RoomFor(mCount, mGrowStep)));
    std::memcpy(ItemPtr(mCount + 1), data, size_t(n) * mItemSize);
    mCount = uint32_t(total);
}

void CPArray::LoadItems(uint32_t n, const void* data) {
    AppendRaw(n, data);
}

void CPArray::LoadItems(uint32_t n, const void* data, const CPDataEncoding& encoding) {
    uint32_t first = mCount + 1;
    AppendRaw(n, data);
    for (uint32_t i = first; i <= mCount; ++i)
        DecodeItem(ItemPtr(i), encoding);
}

bool CPArray::LoadArray(const CPArray& other) {
    if (other.mItemSize != mItemSize || other.mCount == 0) return false;
    if (&other == this) {
        // Our block may move while it grows: copy the items out first.
        std::vector<char> copy(*mItems, *mItems + GetItemsSize());
        LoadItems(other.mCount, copy.data());
    } else {
        CPStackHandleLock lock(other.mItems);
        LoadItems(other.mCount, *other.mItems);
    }
    return true;
}

uint32_t CPArray::CountWidth(uint32_t size) const {
    uint32_t rest = mItemSize ? size % mItemSize : size;
    if (rest == 0) rest = mItemSize;
    if (rest != 4 && rest != 2) throw short(kBadBufferSize);
    return rest;
}

namespace {
// Reads the count of a compact form, checked against the items the buffer holds.
uint32_t ReadSavedCount(const char* p, uint32_t size, uint32_t width, uint32_t itemSize, bool swap) {
    uint32_t count;
    if (width == 4) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        count = swap ? __builtin_bswap32(v) : v;
    } else {
        uint16_t v;
        std::memcpy(&v, p, 2);
        count = swap ? __builtin_bswap16(v) : v;
    }
    uint32_t room = itemSize ? (size - width) / itemSize : 0;
    if (count > room) throw short(CPArray::kBadBufferSize);
    return count;
}
} // namespace

void CPArray::LoadFromPtr(const void* data, uint32_t size) {
    if (size == 0) return;
    uint32_t width = CountWidth(size);
    const char* p = static_cast<const char*>(data);
    uint32_t count = ReadSavedCount(p, size, width, mItemSize, false);
    LoadItems(count, p + width);
}

void CPArray::LoadFromPtr(const void* data, uint32_t size, const CPDataEncoding& encoding) {
    if (size == 0) return;
    uint32_t width = CountWidth(size);
    const char* p = static_cast<const char*>(data);
    uint32_t count = ReadSavedCount(p, size, width, mItemSize, CPNeedByteSwapping(encoding));
    LoadItems(count, p + width, encoding);
}

void CPArray::LoadFromHandle(Handle h) {
    if (!h) return;
    CPStackHandleLock lock(h);
    LoadFromPtr(*h, uint32_t(CPGetHandleSize(h)));
}

void CPArray::LoadFromHandle(Handle h, const CPDataEncoding& encoding) {
    if (!h) return;
    CPStackHandleLock lock(h);
    LoadFromPtr(*h, uint32_t(CPGetHandleSize(h)), encoding);
}

void CPArray::SaveItems(void* out) const {
    if (mCount) std::memcpy(out, *mItems, GetItemsSize());
}

namespace {
void WriteSavedCount(char* p, uint32_t count, uint32_t width, bool swap) {
    if (width == 4) {
        uint32_t v = swap ? __builtin_bswap32(count) : count;
        std::memcpy(p, &v, 4);
    } else {
        uint16_t v = uint16_t(count);
        if (swap) v = __builtin_bswap16(v);
        std::memcpy(p, &v, 2);
    }
}
} // namespace

void CPArray::SaveToPtr(void* data, uint32_t size) const {
    uint32_t width = CountWidth(size);
    // Neither a buffer too small for the items nor a count its width cannot hold.
    if (uint64_t(size) < uint64_t(width) + GetItemsSize() || (width == 2 && mCount > 0xFFFF))
        throw short(kBadBufferSize);
    char* p = static_cast<char*>(data);
    WriteSavedCount(p, mCount, width, false);
    SaveItems(p + width);
}

void CPArray::SaveToPtr(void* data, uint32_t size, const CPDataEncoding& encoding) const {
    uint32_t width = CountWidth(size);
    if (uint64_t(size) < uint64_t(width) + GetItemsSize() || (width == 2 && mCount > 0xFFFF))
        throw short(kBadBufferSize);
    char* p = static_cast<char*>(data);
    WriteSavedCount(p, mCount, width, CPNeedByteSwapping(encoding));
    // Converted through an aligned copy: the items sit at an odd offset of the buffer.
    auto item = NewScratch();
    for (uint32_t i = 1; i <= mCount; ++i) {
        std::memcpy(item.get(), ItemPtr(i), mItemSize);
        EncodeItem(item.get(), encoding);
        std::memcpy(p + width + size_t(i - 1) * mItemSize, item.get(), mItemSize);
    }
}

void CPArray::SaveToHandle(Handle& h, CPArraySavedSize savedSize) const {
    const uint32_t size = GetSaveSize(savedSize);
    CPSizeHandle(h, size);
    CPStackHandleLock lock(h);
    SaveToPtr(*h, size);
}

void CPArray::SaveToHandle(Handle& h, CPArraySavedSize savedSize, const CPDataEncoding& encoding) const {
    const uint32_t size = GetSaveSize(savedSize);
    CPSizeHandle(h, size);
    CPStackHandleLock lock(h);
    SaveToPtr(*h, size, encoding);
}

// ---- stream form

void CPArray::PutTo(CPStream& stream, const CPDataEncoding& encoding) const {
    bool swap = CPNeedByteSwapping(encoding);
    stream.WriteLong(Swap32If(mCount, swap));
    stream.WriteLong(Swap32If(mItemSize, swap));
    if (mCount == 0) return;
    CPStackHandleLock lock(mItems);
    if (!CPNeedEncoding(encoding)) {
        stream.WriteData(*mItems, int32_t(GetItemsSize()));
        return;
    }
    CPStackPtr scratch(*mItems, GetItemsSize());
    char* p = scratch;
    for (uint32_t i = 0; i < mCount; ++i)
        EncodeItem(p + size_t(i) * mItemSize, encoding);
    stream.WriteData(p, int32_t(GetItemsSize()));
}

void CPArray::GetFrom(CPStream& stream, const CPDataEncoding& encoding) {
    Clear();
    bool swap = CPNeedByteSwapping(encoding);
    uint32_t count = 0, size = 0;
    stream.ReadLong(count);
    stream.ReadLong(size);
    count = Swap32If(count, swap);
    size = Swap32If(size, swap);
    if (size != mItemSize) return;
    // The count comes from outside: no allocation beyond what the stream holds.
    uint64_t bytes = uint64_t(count) * size;
    if (bytes > uint64_t(stream.GetRemaining())) throw CPException(kEofErr);
    SetCapacity(count);
    if (bytes) {
        CPStackHandleLock lock(mItems);
        int32_t read = int32_t(bytes);
        stream.ReadData(*mItems, &read);
        if (uint64_t(read) != bytes) throw CPException(kEofErr);
        if (CPNeedEncoding(encoding))
            for (uint32_t i = 0; i < count; ++i)
                DecodeItem(*mItems + size_t(i) * size, encoding);
    }
    mCount = count;
}

// ---- searching and walking

bool CPArray::Search(const void* key, void* data, CPArrayPredicate predicate, uint32_t* index) const {
    if (mCount == 0) return false;
    CPStackHandleLock lock(mItems);
    for (uint32_t i = 1; i <= mCount; ++i) {
        if (predicate(key, ItemPtr(i), i, data)) {
            if (index) *index = i;
            return true;
        }
    }
    return false;
}

bool CPArray::DoForEachItem(void* data, CPArrayAction action) {
    return CPArray::DoForEachItem(data, 1, mCount, action);
}

bool CPArray::DoForEachItem(void* data, uint32_t first, uint32_t last, CPArrayAction action) {
    if (first == 0) throw CPException(kIndexError);
    uint32_t from = std::min(mCount, first), to = std::min(mCount, last);
    if (from == 0) return true;
    CPStackHandleLock lock(mItems);
    bool stop = false;
    // The count is read again at every step: the action may delete items.
    for (uint32_t i = from; i <= to && i <= mCount; ++i) {
        action(ItemPtr(i), i, data, &stop);
        if (stop) return false;
    }
    return true;
}

// ---- sorting

bool CPArray::SortArray(void* data, CPArrayComparator comparator) {
    if (mCount == 0) return false;
    CPStackHandleLock lock(mItems);
    auto pivot = NewScratch();
    // Quicksort on the middle item. Ranges wait on a heap stack in the order the
    // recursive form would visit them (left part first), so that no input, however
    // shaped, can exhaust the call stack.
    std::vector<std::pair<int64_t, int64_t>> ranges{{1, mCount}};
    while (!ranges.empty()) {
        auto [lo, hi] = ranges.back();
        ranges.pop_back();
        hi = std::min<int64_t>(hi, mCount); // an exchange listener may have shortened us
        if (lo >= hi) continue;
        std::memcpy(pivot.get(), ItemPtr(uint32_t((lo + hi) / 2)), mItemSize);
        int64_t i = lo, j = hi;
        do {
            while (i <= std::min<int64_t>(hi, mCount) &&
                   comparator(pivot.get(), ItemPtr(uint32_t(i)), uint32_t(i), data) > 0)
                ++i;
            while (j >= lo && j <= mCount &&
                   comparator(pivot.get(), ItemPtr(uint32_t(j)), uint32_t(j), data) < 0)
                --j;
            if (i > j) break;
            SwapItems(uint32_t(i), uint32_t(j));
            ++i;
            --j;
        } while (i <= j);
        if (i < hi) ranges.push_back({i, hi});
        if (lo < j) ranges.push_back({lo, j});
    }
    return true;
}

bool CPArray::FindSortedItem(const void* key, void* data, CPArrayComparator comparator, uint32_t* index,
                             bool* exact) const {
    if (mCount == 0) return false;
    CPStackHandleLock lock(mItems);
    auto answer = [&](uint32_t i, bool isExact) {
        if (index) *index = i;
        if (exact) *exact = isExact;
        return true;
    };
    int32_t c = comparator(key, ItemPtr(mCount), mCount, data);
    if (c > 0) return false;
    if (c == 0) return answer(mCount, true);
    c = comparator(key, ItemPtr(1), 1, data);
    if (c <= 0) return answer(1, c == 0);
    uint32_t lo = 1, hi = mCount;
    while (hi > lo + 1) {
        uint32_t mid = lo + (hi - lo) / 2;
        c = comparator(key, ItemPtr(mid), mid, data);
        if (c == 0) return answer(mid, true);
        if (c > 0)
            lo = mid;
        else
            hi = mid;
    }
    return answer(hi, comparator(key, ItemPtr(hi), hi, data) == 0);
}

void CPArray::InsertSortedItem(const void* item, void* data, CPArrayComparator comparator, uint32_t* index) {
    uint32_t at = 0;
    bool exact = false;
    if (!FindSortedItem(item, data, comparator, &at, &exact)) {
        AddItem(item, &at);
    } else {
        if (exact) ++at;
        InsertItem(at, item);
    }
    if (index) *index = at;
}

// ---- CPObjectArray

namespace {
bool SamePointer(const void* key, const void* item, uint32_t, void*) {
    const void* p;
    std::memcpy(&p, item, sizeof p);
    return p == key;
}
} // namespace

void* CPObjectArray::GetObject(uint32_t n) const {
    void* object = nullptr;
    GetArrayItem(n, &object);
    return object;
}

void CPObjectArray::SetObject(uint32_t n, void* object) {
    SetArrayItem(n, &object);
}

void CPObjectArray::AddObject(void* object) {
    if (object) AddItem(&object);
}

bool CPObjectArray::AddUniqueObject(void* object) {
    if (!object || FindObject(object)) return false;
    AddItem(&object);
    return true;
}

bool CPObjectArray::FindObject(const void* object, uint32_t* index) const {
    return Search(object, nullptr, &SamePointer, index);
}

bool CPObjectArray::RemoveObject(void* object) {
    uint32_t index = 0;
    if (!FindObject(object, &index)) return false;
    DeleteItem(index);
    return true;
}

void CPObjectArray::RemoveObject(uint32_t n) {
    DeleteItem(n);
}

namespace {
struct ObjectSearch {
    CPObjectArray::ObjectPredicate predicate;
    void* data;
};
struct ObjectWalk {
    CPObjectArray::ObjectAction action;
    void* data;
};
} // namespace

bool CPObjectArray::SearchObject(const void* key, void* data, ObjectPredicate predicate,
                                 uint32_t* index) const {
    ObjectSearch s{predicate, data};
    return Search(
        key, &s,
        [](const void* k, const void* item, uint32_t i, void* d) {
            auto* search = static_cast<ObjectSearch*>(d);
            void* object;
            std::memcpy(&object, item, sizeof object);
            return search->predicate(k, object, i, search->data);
        },
        index);
}

bool CPObjectArray::DoForEachObject(void* data, ObjectAction action) {
    ObjectWalk w{action, data};
    return DoForEachItem(&w, [](void* item, uint32_t i, void* d, bool* stop) {
        auto* walk = static_cast<ObjectWalk*>(d);
        void* object;
        std::memcpy(&object, item, sizeof object);
        walk->action(object, i, walk->data, stop);
    });
}
