// Record sets bound to a fixed-size record structure T (a plain struct whose default
// constructor sets its default values): typed reads and writes move exactly sizeof(T)
// bytes, new records start from T's defaults, and a derived set overrides only the
// typed conversion, editor and comparison. Beside them, the plain sets with an
// embedded sorted, sortable or hierarchic index.
#pragma once

#include "core/CPResourceIndex.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "core/CPSubResourceSet.h"

#include <algorithm>
#include <cstring>
#include <vector>

class CPSortedResourceSet : public CPResourceSet, public CPSortedResourceIndex {
public:
    CPSortedResourceSet(CPResourceStorage& storage, uint32_t type, uint32_t resourceSize)
        : CPResourceSet(storage, type, resourceSize), CPSortedResourceIndex(this) {}
    using CPResourceSet::GetIndex;
    using CPSortedResourceIndex::GetIndex;
};

class CPSortableResourceSet : public CPResourceSet, public CPSortableResourceIndex {
public:
    CPSortableResourceSet(CPResourceStorage& storage, uint32_t type, CPResourceSet& indexSet,
                          short sortIndexId, uint32_t resourceSize)
        : CPResourceSet(storage, type, resourceSize), CPSortableResourceIndex(this, indexSet, sortIndexId) {}
    using CPResourceSet::GetIndex;
    using CPSortableResourceIndex::GetIndex;
};

class CPHierarchicResourceSet : public CPResourceSet, public CPHierarchicResourceIndex {
public:
    CPHierarchicResourceSet(CPResourceStorage& storage, uint32_t type, CPResourceSet& indexSet,
                            short sortIndexId, uint32_t resourceSize)
        : CPResourceSet(storage, type, resourceSize), CPHierarchicResourceIndex(this, indexSet, sortIndexId) {
    }
    using CPHierarchicResourceIndex::GetIndex;
    using CPResourceSet::GetIndex;
};

template <class T> class CPResourceSet_T : public CPResourceSet {
public:
    CPResourceSet_T(CPResourceStorage& storage, uint32_t type) : CPResourceSet(storage, type, sizeof(T)) {}
    // The filtered form is built on the parent's store, type and size.
    CPResourceSet_T(CPResourceStorage& storage, uint32_t type, uint32_t) : CPResourceSet_T(storage, type) {}

    // ---- the typed operations
    virtual void GetDefaultResource(short, T* record) { *record = T(); }
    virtual void SetResource(short id, const T& record) {
        CPResourceSet::SetResource(id, &record, sizeof(T));
    }
    virtual void SetResource(short id, const CPDataEncoding& encoding, const T& record) {
        CPResourceSet::SetResource(id, encoding, &record, sizeof(T));
    }
    virtual void GetResource(short id, T* record) { CPResourceSet::GetResource(id, record, sizeof(T)); }
    virtual void GetResource(short id, CPDataEncoding& encoding, T* record) {
        CPResourceSet::GetResource(id, encoding, record, sizeof(T));
    }
    virtual void AddResource(short id, unsigned char* name, const T& record, short* position) {
        CPResourceSet::AddResource(id, name, &record, sizeof(T), position);
    }
    virtual void DuplicateResource(short sourceId, short newId, unsigned char* name, T* record,
                                   short* position) {
        CPResourceSet::DuplicateResource(sourceId, newId, name, record, sizeof(T), position);
    }
    virtual bool ReadResource(short id, T* record) {
        return CPResourceSet::ReadResource(id, record, sizeof(T));
    }
    virtual bool ReadResource(const unsigned char* name, short* id, T* record) {
        return CPResourceSet::ReadResource(name, id, record, sizeof(T));
    }
    virtual bool WriteResource(short id, const unsigned char* name, const T& record) {
        return CPResourceSet::WriteResource(id, name, &record, sizeof(T));
    }
    virtual bool EditResource(unsigned char* name, T* record) {
        return CPResourceSet::EditResource(name, record, sizeof(T));
    }
    virtual void EncodeResource(short, T*, const CPDataEncoding&) {}
    virtual void DecodeResource(short, T*, const CPDataEncoding&) {}
    virtual int32_t CompareResources(const unsigned char* name1, const T& record1, const unsigned char* name2,
                                     const T& record2) {
        return CPResourceSet::CompareResources(name1, &record1, sizeof(T), name2, &record2, sizeof(T));
    }

    // ---- the untyped operations land on the typed ones. A caller's buffer is only
    // read or written up to its own size, never past it.
    uint32_t GetDefaultBufferSize() override { return std::max<uint32_t>(this->GetDefaultSize(), sizeof(T)); }
    void GetDefaultResource(short id, void* buffer) override {
        T record;
        GetDefaultResource(id, &record);
        std::memcpy(buffer, &record, sizeof(T));
    }
    void AddResource(short id, unsigned char* name, const void* data, uint32_t size,
                     short* position) override {
        T record = FromBuffer(data, size);
        AddResource(id, name, record, position);
    }
    using CPResourceSet::AddResource;
    void DuplicateResource(short sourceId, short newId, unsigned char* name, const void* data, uint32_t size,
                           short* position) override {
        T record = FromBuffer(data, size);
        DuplicateResource(sourceId, newId, name, &record, position);
    }
    void GetResource(short id, void* buffer, uint32_t size) override {
        T record = FromBuffer(buffer, size);
        GetResource(id, &record);
        ToBuffer(record, buffer, size);
    }
    using CPResourceSet::GetResource;
    void SetResource(short id, const void* data, uint32_t size) override {
        SetResource(id, FromBuffer(data, size));
    }
    using CPResourceSet::SetResource;
    void EncodeResource(short id, void* data, uint32_t size, const CPDataEncoding& encoding) override {
        T record = FromBuffer(data, size);
        EncodeResource(id, &record, encoding);
        ToBuffer(record, data, size);
    }
    void DecodeResource(short id, void* data, uint32_t size, const CPDataEncoding& encoding) override {
        T record = FromBuffer(data, size);
        DecodeResource(id, &record, encoding);
        ToBuffer(record, data, size);
    }
    bool ReadResource(short id, void* buffer, uint32_t size) override {
        T record = FromBuffer(buffer, size);
        if (!ReadResource(id, &record)) return false;
        ToBuffer(record, buffer, size);
        return true;
    }
    bool ReadResource(const unsigned char* name, short* id, void* buffer, uint32_t size) override {
        T record = FromBuffer(buffer, size);
        if (!ReadResource(name, id, &record)) return false;
        ToBuffer(record, buffer, size);
        return true;
    }
    using CPResourceSet::ReadResource;
    bool WriteResource(short id, const unsigned char* name, const void* data, uint32_t size) override {
        return WriteResource(id, name, FromBuffer(data, size));
    }
    using CPResourceSet::WriteResource;
    int32_t CompareResources(const unsigned char* name1, const void* data1, uint32_t size1,
                             const unsigned char* name2, const void* data2, uint32_t size2) override {
        return CompareResources(name1, FromBuffer(data1, size1), name2, FromBuffer(data2, size2));
    }
    bool EditResource(unsigned char* name, void* data, uint32_t size) override {
        T record = FromBuffer(data, size);
        if (!EditResource(name, &record)) return false;
        ToBuffer(record, data, size);
        return true;
    }

    // ---- the editing flows on a T held by value
    bool AddNewResource(short* id, unsigned char* name, short* position) override {
        const short newId = this->GetUniqueID();
        T record;
        GetDefaultResource(newId, &record);
        if (this->HasUniqueNames()) this->MakeUniqueName(name);
        if (!EditResource(name, &record)) return false;
        if (id) *id = newId;
        AddResource(newId, name, record, position);
        return true;
    }
    bool ModifyResource(short id, unsigned char* name, short* position) override {
        if (!this->ResourceExists(id)) return false;
        T record;
        GetResource(id, &record);
        this->GetResourceName(id, name);
        if (!EditResource(name, &record)) return false;
        SetResource(id, record);
        this->SetResourceName(id, name);
        if (position) *position = this->GetResourceIndex(id);
        return true;
    }
    bool DuplicateResource(short id, unsigned char* name, bool editFirst, short* newId,
                           short* position) override {
        if (!this->ResourceExists(id)) return false;
        T record;
        GetResource(id, &record);
        if (this->HasUniqueNames()) this->MakeUniqueName(name);
        if (editFirst && !EditResource(name, &record)) return false;
        const short created = this->GetUniqueID();
        if (newId) *newId = created;
        DuplicateResource(id, created, name, &record, position);
        return true;
    }

protected:
    // A T from a caller's buffer: its first bytes (all of T when the size is -1 or
    // larger), the rest from T's defaults.
    static T FromBuffer(const void* data, uint32_t size) {
        T record;
        if (data) std::memcpy(&record, data, std::min<size_t>(size, sizeof(T)));
        return record;
    }
    static void ToBuffer(const T& record, void* data, uint32_t size) {
        if (data) std::memcpy(data, &record, std::min<size_t>(size, sizeof(T)));
    }
};

// Sorting by the typed comparison: both records read as T.
template <class T, class Index> class CPTypedIndexSet_T : public CPResourceSet_T<T>, public Index {
public:
    template <class... Args>
    CPTypedIndexSet_T(CPResourceStorage& storage, uint32_t type, Args&&... indexArgs)
        : CPResourceSet_T<T>(storage, type), Index(this, indexArgs...) {}
    using CPResourceSet_T<T>::GetIndex;
    using Index::GetIndex;
    using CPResourceSet_T<T>::CompareResources;

    int32_t CompareItems(const CPHierResourceItem& a, const CPHierResourceItem& b, short) override {
        T recordA, recordB;
        CPResourceSet::GetResource(a.id, &recordA, sizeof(T));
        CPResourceSet::GetResource(b.id, &recordB, sizeof(T));
        Str255 nameA = {}, nameB = {};
        this->GetResourceName(a.id, nameA);
        this->GetResourceName(b.id, nameB);
        return Index::Compare(nameA, &recordA, sizeof(T), nameB, &recordB, sizeof(T));
    }
};

template <class T> class CPSortedResourceSet_T : public CPResourceSet_T<T>, public CPSortedResourceIndex {
public:
    CPSortedResourceSet_T(CPResourceStorage& storage, uint32_t type)
        : CPResourceSet_T<T>(storage, type), CPSortedResourceIndex(this) {}
    using CPResourceSet_T<T>::GetIndex;
    using CPSortedResourceIndex::GetIndex;
};

template <class T> class CPSortableResourceSet_T : public CPTypedIndexSet_T<T, CPSortableResourceIndex> {
public:
    CPSortableResourceSet_T(CPResourceStorage& storage, uint32_t type, CPResourceSet& indexSet,
                            short sortIndexId)
        : CPTypedIndexSet_T<T, CPSortableResourceIndex>(storage, type, indexSet, sortIndexId) {}
};

template <class T> class CPHierResourceSet_T : public CPTypedIndexSet_T<T, CPHierarchicResourceIndex> {
public:
    CPHierResourceSet_T(CPResourceStorage& storage, uint32_t type, CPResourceSet& indexSet, short sortIndexId)
        : CPTypedIndexSet_T<T, CPHierarchicResourceIndex>(storage, type, indexSet, sortIndexId) {}
};

// The typed predicate: the record read into a default T.
template <class T> class CPSubResourceSetFilter_T : public CPSubResourceSetFilter {
public:
    virtual bool IsConcerned(const unsigned char* name, T& record) = 0;
    bool IsConcerned(const unsigned char* name, const void* data, uint32_t size) override {
        T record;
        if (data) std::memcpy(&record, data, std::min<size_t>(size, sizeof(T)));
        return IsConcerned(name, record);
    }
};

template <class T>
class CPSubResourceSet_T : public CPSubResourceSetBase_T<CPResourceSet_T<T>, CPSubResourceSetFilter_T<T>> {
    using Base = CPSubResourceSetBase_T<CPResourceSet_T<T>, CPSubResourceSetFilter_T<T>>;

public:
    explicit CPSubResourceSet_T(CPResourceSet_T<T>& parent) : Base(parent) {}
    using Base::IsConcerned;
    bool IsConcerned(short id) override {
        T record;
        static_cast<CPResourceSet_T<T>*>(this->mParent)->GetResource(id, &record);
        Str255 name = {};
        this->mParent->GetResourceName(id, name);
        return IsConcerned(name, record);
    }
    // Typed reads and writes go to the parent's typed operations.
    void GetResource(short id, T* record) override { Parent().GetResource(id, record); }
    void SetResource(short id, const T& record) override { Parent().SetResource(id, record); }
    void AddResource(short id, unsigned char* name, const T& record, short* position) override {
        this->mMembers.CheckArray();
        Parent().AddResource(id, name, record, position);
    }
    bool ReadResource(short id, T* record) override { return Parent().ReadResource(id, record); }
    bool WriteResource(short id, const unsigned char* name, const T& record) override {
        return Parent().WriteResource(id, name, record);
    }
    using Base::AddResource;
    using Base::GetResource;
    using Base::ReadResource;
    using Base::SetResource;
    using Base::WriteResource;

private:
    CPResourceSet_T<T>& Parent() { return *static_cast<CPResourceSet_T<T>*>(this->mParent); }
};

// Records made of a T header followed by a list of Item with a 16-bit count.
template <class T, class Item> class CPResourceSetArray_T : public CPResourceSet_T<T> {
public:
    CPResourceSetArray_T(CPResourceStorage& storage, uint32_t type) : CPResourceSet_T<T>(storage, type) {
        this->SetResourceSize(kCPVariableResourceSize);
    }

    void EncodeResource(short id, T* record, const CPDataEncoding& encoding) override = 0;
    void DecodeResource(short id, T* record, const CPDataEncoding& encoding) override = 0;
    virtual void EncodeItem(short id, Item* item, const CPDataEncoding& encoding) = 0;
    virtual void DecodeItem(short id, Item* item, const CPDataEncoding& encoding) = 0;

    virtual void AddResource(short id, unsigned char* name, const T& header, const CPArray_T<Item>& list,
                             short* position) {
        std::vector<char> bytes = Build(header, list);
        CPResourceSet::AddResource(id, name, bytes.data(), uint32_t(bytes.size()), position);
    }
    virtual void SetResource(short id, const T& header, const CPArray_T<Item>& list) {
        std::vector<char> bytes = Build(header, list);
        CPResourceSet::SetResource(id, bytes.data(), uint32_t(bytes.size()));
    }
    virtual void GetResource(short id, T* header, CPArray_T<Item>& list) {
        std::vector<char> bytes = ReadAll(id);
        *header = CPResourceSet_T<T>::FromBuffer(bytes.data(), uint32_t(bytes.size()));
        list.Clear();
        if (bytes.size() > sizeof(T))
            list.LoadFromPtr(bytes.data() + sizeof(T), uint32_t(bytes.size() - sizeof(T)));
    }
    virtual bool ReadResource(short id, T* header, CPArray_T<Item>& list) {
        if (id == 0 || !this->ResourceExists(id)) return false;
        GetResource(id, header, list);
        return true;
    }
    virtual bool WriteResource(short id, const unsigned char* name, const T& header,
                               const CPArray_T<Item>& list) {
        std::vector<char> bytes = Build(header, list);
        return CPResourceSet::WriteResource(id, name, bytes.data(), uint32_t(bytes.size()));
    }
    using CPResourceSet_T<T>::AddResource;
    using CPResourceSet_T<T>::SetResource;
    using CPResourceSet_T<T>::GetResource;
    using CPResourceSet_T<T>::ReadResource;
    using CPResourceSet_T<T>::WriteResource;
    using CPResourceSet_T<T>::EncodeResource;
    using CPResourceSet_T<T>::DecodeResource;

    // The header alone: the list is kept.
    void SetResource(short id, const T& header) override {
        std::vector<char> bytes = ReadAll(id);
        if (bytes.size() < sizeof(T)) bytes.resize(sizeof(T));
        std::memcpy(bytes.data(), &header, sizeof(T));
        CPResourceSet::SetResource(id, bytes.data(), uint32_t(bytes.size()));
    }
    void GetResource(short id, T* header) override {
        std::vector<char> bytes = ReadAll(id);
        *header = CPResourceSet_T<T>::FromBuffer(bytes.data(), uint32_t(bytes.size()));
    }
    bool LoadArray(short id, CPArray& array) override {
        array.Clear();
        if (id == 0 || !this->ResourceExists(id)) return false;
        std::vector<char> bytes = ReadAll(id);
        if (bytes.size() > sizeof(T))
            array.LoadFromPtr(bytes.data() + sizeof(T), uint32_t(bytes.size() - sizeof(T)));
        return true;
    }
    bool SaveArray(short id, const unsigned char* name, const CPArray& array) override {
        T header;
        if (this->ResourceExists(id)) GetResource(id, &header);
        std::vector<char> bytes(sizeof(T) + array.GetSaveSize(kCPArrayShortCount));
        std::memcpy(bytes.data(), &header, sizeof(T));
        array.SaveToPtr(bytes.data() + sizeof(T), uint32_t(bytes.size() - sizeof(T)));
        return CPResourceSet::WriteResource(id, name, bytes.data(), uint32_t(bytes.size()));
    }
    // In place: the header, then each item with the count read or written in the
    // target encoding. A list whose count passes the bytes there is left alone.
    void EncodeResource(short id, void* data, uint32_t size, const CPDataEncoding& encoding) override {
        Convert(id, data, size, encoding, true);
    }
    void DecodeResource(short id, void* data, uint32_t size, const CPDataEncoding& encoding) override {
        Convert(id, data, size, encoding, false);
    }

protected:
    std::vector<char> Build(const T& header, const CPArray_T<Item>& list) {
        std::vector<char> bytes(sizeof(T) + list.GetSaveSize(kCPArrayShortCount));
        std::memcpy(bytes.data(), &header, sizeof(T));
        list.SaveToPtr(bytes.data() + sizeof(T), uint32_t(bytes.size() - sizeof(T)));
        return bytes;
    }
    // The whole record in memory form.
    std::vector<char> ReadAll(short id) {
        const uint32_t size = this->GetResourceSize(id);
        std::vector<char> bytes(size ? size : 1);
        CPDataEncoding encoding;
        CPResourceSet::GetResource(id, encoding, bytes.data(), size);
        DecodeResource(id, bytes.data(), size, encoding);
        bytes.resize(size);
        return bytes;
    }
    void Convert(short id, void* data, uint32_t size, const CPDataEncoding& encoding, bool encode) {
        char* bytes = static_cast<char*>(data);
        if (size >= sizeof(T)) {
            T header;
            std::memcpy(&header, bytes, sizeof(T));
            encode ? EncodeResource(id, &header, encoding) : DecodeResource(id, &header, encoding);
            std::memcpy(bytes, &header, sizeof(T));
        }
        if (size < sizeof(T) + 2) return;
        char* countAt = bytes + sizeof(T);
        uint16_t count;
        std::memcpy(&count, countAt, 2);
        const bool swap = CPNeedByteSwapping(encoding);
        const uint16_t hostCount = encode || !swap ? count : __builtin_bswap16(count);
        if (size_t(hostCount) * sizeof(Item) > size - sizeof(T) - 2) return;
        for (uint16_t n = 0; n < hostCount; ++n) {
            Item item;
            std::memcpy(&item, countAt + 2 + size_t(n) * sizeof(Item), sizeof(Item));
            encode ? EncodeItem(id, &item, encoding) : DecodeItem(id, &item, encoding);
            std::memcpy(countAt + 2 + size_t(n) * sizeof(Item), &item, sizeof(Item));
        }
        const uint16_t stored = encode && swap ? __builtin_bswap16(count) : hostCount;
        std::memcpy(countAt, &stored, 2);
    }
};
