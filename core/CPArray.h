// Persistent arrays: fixed-size items kept contiguously in one relocatable handle,
// copied in and out by value, indexed from 1, searched, sorted, and written to and
// read from streams under a data encoding. Items are plain bytes: no constructor or
// destructor ever runs for them.
#pragma once

#include <type_traits>

#include "core/CPDataEncoding.h"
#include "platform/MemoryHandle.h"
#include "platform/PlatformTypes.h"

#include <cstddef>
#include <memory>

class CPStream;

// Anything with a stream form.
class CPPersistent {
public:
    virtual ~CPPersistent() = default;
    virtual void GetFrom(CPStream& stream, const CPDataEncoding& encoding) = 0;
    virtual void PutTo(CPStream& stream, const CPDataEncoding& encoding) const = 0;
};

// A count of items; alone its stream form is the 32-bit count.
class CPCollection : public CPPersistent {
public:
    void GetFrom(CPStream& stream, const CPDataEncoding& encoding) override;
    void PutTo(CPStream& stream, const CPDataEncoding& encoding) const override;
    virtual uint32_t GetNumItems() const { return mCount; }

protected:
    uint32_t mCount = 0;
};

// Width of the count in the compact saved form.
enum CPArraySavedSize : int16_t {
    kCPArrayLongCount = 0,  // 32-bit count
    kCPArrayShortCount = 1, // 16-bit count
};

// Callbacks take the caller's data pointer last. A comparator answers negative when
// the key sorts before the item, 0 when equal, positive after.
using CPArrayComparator = int32_t (*)(const void* key, const void* item, uint32_t index, void* data);
using CPArrayPredicate = bool (*)(const void* key, const void* item, uint32_t index, void* data);
using CPArrayAction = void (*)(void* item, uint32_t index, void* data, bool* stop);

// Index errors throw CPException(7); a buffer size that fits neither count width
// throws a bare short 8; a failed operation leaves count and items as they were.
class CPArray : public CPCollection {
public:
    enum : int16_t { kIndexError = 7, kBadBufferSize = 8 };

    explicit CPArray(uint32_t itemSize);
    CPArray(const CPArray& other);
    CPArray& operator=(const CPArray& other);
    ~CPArray() override;
    CPArray* Clone() const;

    // count and item size (in the encoding's integer order), then the items, each
    // converted with EncodeItem when the encoding is not the native one.
    void PutTo(CPStream& stream, const CPDataEncoding& encoding) const override;
    // Clears, then reads the form above. A stored item size other than ours leaves
    // the array empty and the items unread; a count the stream cannot hold throws
    // end of file before anything is allocated.
    void GetFrom(CPStream& stream, const CPDataEncoding& encoding) override;

    virtual void Clear(); // keeps room for growStep items
    virtual void LoadItems(uint32_t n, const void* data);
    virtual void LoadItems(uint32_t n, const void* data, const CPDataEncoding& encoding);
    // false, and nothing done, when the item sizes differ or the other array is empty.
    virtual bool LoadArray(const CPArray& other);
    // The compact form: count (32 or 16 bits, told by the size), then the items.
    virtual void LoadFromPtr(const void* data, uint32_t size);
    virtual void LoadFromPtr(const void* data, uint32_t size, const CPDataEncoding& encoding);
    virtual void LoadFromHandle(Handle h);
    virtual void LoadFromHandle(Handle h, const CPDataEncoding& encoding);
    virtual void SaveItems(void* out) const;
    virtual void SaveToPtr(void* data, uint32_t size) const;
    virtual void SaveToPtr(void* data, uint32_t size, const CPDataEncoding& encoding) const;
    // Creates h when null, else resizes it to the saved size.
    virtual void SaveToHandle(Handle& h, CPArraySavedSize savedSize) const;
    virtual void SaveToHandle(Handle& h, CPArraySavedSize savedSize, const CPDataEncoding& encoding) const;
    virtual void SetArrayItem(uint32_t n, const void* item);
    virtual void GetArrayItem(uint32_t n, void* item) const;
    virtual void AddItem(const void* item, uint32_t* index = nullptr);
    // Before item n; n beyond the count appends.
    virtual void InsertItem(uint32_t n, const void* item);
    virtual void DeleteItem(uint32_t n);
    // Converting one item to and from a stored form; a plain array leaves items as they are.
    virtual void EncodeItem(void* item, const CPDataEncoding& encoding) const;
    virtual void DecodeItem(void* item, const CPDataEncoding& encoding) const;
    virtual void MoveItemToIndex(uint32_t from, uint32_t to);
    virtual void SwapItems(uint32_t a, uint32_t b);
    // The first item the predicate accepts.
    virtual bool Search(const void* key, void* data, CPArrayPredicate predicate,
                        uint32_t* index = nullptr) const;
    // false when the action stopped the walk.
    virtual bool DoForEachItem(void* data, CPArrayAction action);
    virtual bool DoForEachItem(void* data, uint32_t first, uint32_t last, CPArrayAction action);
    // false for an empty array. Not stable; exchanges go through SwapItems.
    virtual bool SortArray(void* data, CPArrayComparator comparator);
    virtual void InsertSortedItem(const void* item, void* data, CPArrayComparator comparator,
                                  uint32_t* index = nullptr);
    // Binary search of a sorted array. false when the key sorts after the last item
    // (index not set); otherwise index is the equal item or the one the key goes before.
    virtual bool FindSortedItem(const void* key, void* data, CPArrayComparator comparator, uint32_t* index,
                                bool* exact) const;

    uint32_t GetItemSize() const { return mItemSize; }
    uint32_t GetItemsSize() const { return mCount * mItemSize; }
    uint32_t GetPutSize() const { return GetItemsSize() + 8; }
    uint32_t GetSaveSize(CPArraySavedSize savedSize) const;
    void EncodeArray(const CPDataEncoding& encoding);
    void DecodeArray(const CPDataEncoding& encoding);

protected:
    char* ItemPtr(uint32_t n) const { return *mItems + size_t(n - 1) * mItemSize; }
    void CheckIndex(uint32_t n) const;
    void SetCapacity(uint32_t items); // resizes the handle, creating it when needed
    void GrowForOne();
    // Inserts before item n (appends beyond the count) without telling anyone.
    void InsertRaw(uint32_t n, const void* item);
    void ShrinkIfSparse();
    // Appends raw items without telling anyone (shared by both LoadItems).
    void AppendRaw(uint32_t n, const void* data);
    // Width (2 or 4) of the count of a compact form of size bytes, or throws 8.
    uint32_t CountWidth(uint32_t size) const;
    // An item-sized scratch block aligned for any item type.
    std::unique_ptr<std::max_align_t[]> NewScratch() const;

    uint32_t mItemSize;
    uint32_t mGrowStep = 5;
    uint32_t mCapacity = 0;
    Handle mItems = nullptr;
};

// Object pointers, never owned: clearing or destroying the array leaves them alive.
class CPObjectArray : public CPArray {
public:
    using ObjectPredicate = bool (*)(const void* key, void* object, uint32_t index, void* data);
    using ObjectAction = void (*)(void* object, uint32_t index, void* data, bool* stop);

    CPObjectArray() : CPArray(sizeof(void*)) {}

    void AddObject(void* object); // nothing for null
    // Only when not null and not present; true when appended.
    bool AddUniqueObject(void* object);
    // The first entry equal to the pointer; true when one was found.
    bool RemoveObject(void* object);
    void RemoveObject(uint32_t n);
    void* GetObject(uint32_t n) const;
    void SetObject(uint32_t n, void* object);
    bool FindObject(const void* object, uint32_t* index = nullptr) const;
    bool SearchObject(const void* key, void* data, ObjectPredicate predicate,
                      uint32_t* index = nullptr) const;
    bool DoForEachObject(void* data, ObjectAction action);
};

// Items of type T (trivially copyable). Typed callbacks get the item as a T.
template <class T> class CPArray_T : public CPArray {
    static_assert(std::is_trivially_copyable_v<T>, "items are moved as bytes");
public:
    using Comparator = int32_t (*)(const void* key, const T& item, uint32_t index, void* data);
    using Predicate = bool (*)(const void* key, const T& item, uint32_t index, void* data);
    using Action = void (*)(T& item, uint32_t index, void* data, bool* stop);

    CPArray_T() : CPArray(sizeof(T)) {}

    using CPArray::AddItem;
    using CPArray::DecodeItem;
    using CPArray::DoForEachItem;
    using CPArray::EncodeItem;
    using CPArray::FindSortedItem;
    using CPArray::GetArrayItem;
    using CPArray::InsertItem;
    using CPArray::InsertSortedItem;
    using CPArray::Search;
    using CPArray::SetArrayItem;
    using CPArray::SortArray;

    virtual void SetArrayItem(uint32_t n, const T& item) { CPArray::SetArrayItem(n, &item); }
    virtual void GetArrayItem(uint32_t n, T& item) const { CPArray::GetArrayItem(n, &item); }
    virtual void AddItem(const T& item, uint32_t* index = nullptr) { CPArray::AddItem(&item, index); }
    virtual void InsertItem(uint32_t n, const T& item) { CPArray::InsertItem(n, &item); }
    virtual void EncodeItem(T&, const CPDataEncoding&) const {}
    virtual void DecodeItem(T&, const CPDataEncoding&) const {}
    virtual bool Search(const void* key, void* data, Predicate predicate, uint32_t* index = nullptr) const {
        Bound<Predicate> b{predicate, data};
        return CPArray::Search(key, &b, &CallPredicate, index);
    }
    virtual bool SortArray(void* data, Comparator comparator) {
        Bound<Comparator> b{comparator, data};
        return CPArray::SortArray(&b, &CallComparator);
    }
    virtual void InsertSortedItem(const T& item, void* data, Comparator comparator,
                                  uint32_t* index = nullptr) {
        Bound<Comparator> b{comparator, data};
        CPArray::InsertSortedItem(&item, &b, &CallComparator, index);
    }
    virtual bool FindSortedItem(const void* key, void* data, Comparator comparator, uint32_t* index,
                                bool* exact) const {
        Bound<Comparator> b{comparator, data};
        return CPArray::FindSortedItem(key, &b, &CallComparator, index, exact);
    }
    virtual bool DoForEachItem(void* data, Action action) {
        Bound<Action> b{action, data};
        return CPArray::DoForEachItem(&b, &CallAction);
    }
    virtual bool DoForEachItem(void* data, uint32_t first, uint32_t last, Action action) {
        Bound<Action> b{action, data};
        return CPArray::DoForEachItem(&b, first, last, &CallAction);
    }

    void EncodeItem(void* item, const CPDataEncoding& encoding) const override {
        EncodeItem(*static_cast<T*>(item), encoding);
    }
    void DecodeItem(void* item, const CPDataEncoding& encoding) const override {
        DecodeItem(*static_cast<T*>(item), encoding);
    }

private:
    template <class F> struct Bound {
        F f;
        void* data;
    };
    static int32_t CallComparator(const void* key, const void* item, uint32_t index, void* data) {
        auto* b = static_cast<Bound<Comparator>*>(data);
        return b->f(key, *static_cast<const T*>(item), index, b->data);
    }
    static bool CallPredicate(const void* key, const void* item, uint32_t index, void* data) {
        auto* b = static_cast<Bound<Predicate>*>(data);
        return b->f(key, *static_cast<const T*>(item), index, b->data);
    }
    static void CallAction(void* item, uint32_t index, void* data, bool* stop) {
        auto* b = static_cast<Bound<Action>*>(data);
        b->f(*static_cast<T*>(item), index, b->data, stop);
    }
};

// Items that convert themselves: T has Encode (encoding) and Decode (encoding).
template <class T> class CPEncodableArray_T : public CPArray_T<T> {
public:
    using CPArray_T<T>::EncodeItem;
    using CPArray_T<T>::DecodeItem;
    void EncodeItem(T& item, const CPDataEncoding& encoding) const override { item.Encode(encoding); }
    void DecodeItem(T& item, const CPDataEncoding& encoding) const override { item.Decode(encoding); }
};

// Typed pointers to objects the array does not own.
template <class T> class CPObjectArray_T : public CPObjectArray {
public:
    using Predicate = bool (*)(const void* key, T* object, uint32_t index, void* data);

    virtual void SetObject(uint32_t n, T* object) { CPObjectArray::SetObject(n, object); }
    virtual T* GetObject(uint32_t n) const { return static_cast<T*>(CPObjectArray::GetObject(n)); }
    virtual void AddObject(T* object) { CPObjectArray::AddObject(object); }
    virtual bool AddUniqueObject(T* object) { return CPObjectArray::AddUniqueObject(object); }
    virtual bool RemoveObject(T* object) { return CPObjectArray::RemoveObject(object); }
    virtual void RemoveObject(uint32_t n) { CPObjectArray::RemoveObject(n); }
    virtual bool FindObject(const T* object, uint32_t* index = nullptr) const {
        return CPObjectArray::FindObject(object, index);
    }
    virtual bool SearchObject(const void* key, void* data, Predicate predicate,
                              uint32_t* index = nullptr) const {
        Bound b{predicate, data};
        return CPObjectArray::SearchObject(key, &b, &CallPredicate, index);
    }

private:
    struct Bound {
        Predicate f;
        void* data;
    };
    static bool CallPredicate(const void* key, void* object, uint32_t index, void* data) {
        auto* b = static_cast<Bound*>(data);
        return b->f(key, static_cast<T*>(object), index, b->data);
    }
};
