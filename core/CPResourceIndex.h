// Record-set indexes: the display order of a record set and, for the hierarchic
// kind, a two-level tree of the set's records with the records of a sub-record set
// under them. Sorted: name order, rebuilt when made. Sortable: the user's order,
// saved as a record of the document's index set. Hierarchic: the tree, saved likewise.
#pragma once

#include "core/CPArray.h"
#include "platform/PlatformTypes.h"

#include <bitset>
#include <unordered_map>
#include <vector>

class CPResourceSet;

class CPResourceSetIndex {
public:
    explicit CPResourceSetIndex(CPResourceSet* set) : mSet(set) {}
    virtual ~CPResourceSetIndex() = default;
    CPResourceSetIndex(const CPResourceSetIndex&) = delete;
    CPResourceSetIndex& operator=(const CPResourceSetIndex&) = delete;

    virtual void Load() {}
    virtual void Save() {}
    virtual void Build() {}
    virtual void Check() {}
    virtual short GetCount() { return 0; }
    virtual short GetNth(short) { return 0; }
    virtual short GetIndex(short) { return 0; }
    virtual void Add(short, const unsigned char*, short, short*) {}
    virtual void Remove(short) {}
    virtual bool CanMove() { return false; }
    virtual void MoveTo(short, short) {}
    virtual bool CanSort() { return false; }
    virtual void Sort() {}
    virtual short GetSubCount(short) { return 0; }
    virtual short GetNthSub(short, short) { return 0; }
    virtual bool GetSubIndex(short, short, short&) { return false; }
    virtual bool GetSupID(short childId, short& parentId);
    virtual bool GetSupIndex(short childId, short& n);
    virtual short GetCount(bool withChildren);
    virtual short GetIndex(short id, bool withChildren);
    virtual short GetNth(short line, bool withChildren, bool* isChild);
    virtual bool GetSubIndex(short, short&) { return false; }
    // Whether the index has an entry for the record (the set undoes a failed add with it).
    virtual bool HasEntry(short) { return false; }

    CPResourceSet* GetOwner() const { return mSet; }

protected:
    bool FindParent(short childId, short& parentId, short& position);
    // Adds the set's records in set order, those seen holds left out and marked in it as
    // they come (with none, all); with their names when named.
    void AddRecords(std::bitset<65536>* seen, bool named);

    CPResourceSet* mSet;
};

// Ids in name order.
class CPSortedResourceIndex : public CPResourceSetIndex {
public:
    explicit CPSortedResourceIndex(CPResourceSet* set);

    void Build() override;
    void Check() override;
    short GetCount() override { return short(mIds.size()); }
    short GetNth(short n) override;
    short GetIndex(short id) override;
    using CPResourceSetIndex::GetCount;
    using CPResourceSetIndex::GetIndex;
    using CPResourceSetIndex::GetNth;
    void Add(short id, const unsigned char* name, short position, short* outPosition) override;
    void Remove(short id) override;
    bool HasEntry(short id) override { return mPresent.test(uint16_t(id)); }
    virtual int32_t Compare(const unsigned char* name1, const unsigned char* name2);

private:
    // Kept in step with mIds so that the common question "is it there" costs nothing.
    std::vector<short> mIds;
    std::bitset<65536> mPresent;
    // Each id's place (from 1), made at the first question after a change that moved
    // entries, so that asking the place of every entry in turn is one walk, not one each.
    std::unordered_map<short, short> mPlaces;
    bool mPlacesValid = false;
};

// The entry of the sortable and hierarchic indexes; stored big-endian in documents.
#pragma pack(push, 2)
struct CPHierResourceItem {
    int16_t kind = 0;  // 0 a record of the set, 1 a record of the sub-record set
    int16_t id = 0;    // {0, 0} is the end marker of the hierarchic index
    int32_t value = 0; // 100 in child entries kept by the hierarchic Build
};
#pragma pack(pop)
static_assert(sizeof(CPHierResourceItem) == 8);

// The array of entries with its stored form (each field swapped when needed).
class CPHierResourceItemArray : public CPArray_T<CPHierResourceItem> {
public:
    using CPArray_T<CPHierResourceItem>::EncodeItem;
    using CPArray_T<CPHierResourceItem>::DecodeItem;
    void EncodeItem(CPHierResourceItem& item, const CPDataEncoding& encoding) const override;
    void DecodeItem(CPHierResourceItem& item, const CPDataEncoding& encoding) const override;
    const CPHierResourceItem* Data() const {
        return mCount ? reinterpret_cast<const CPHierResourceItem*>(*mItems) : nullptr;
    }
};

// The user's order, saved as a record of the index set under the sort-index id.
class CPSortableResourceIndex : public CPResourceSetIndex {
public:
    CPSortableResourceIndex(CPResourceSet* set, CPResourceSet& indexSet, short sortIndexId);
    // Saves the order; a failure says nothing (a destructor neither throws nor alerts:
    // the next opening rebuilds the order from the records).
    ~CPSortableResourceIndex() override;

    void Load() override;
    // Throws CPException(kIoErr, 258, 4) when the index set could not write the record.
    void Save() override;
    void Build() override;
    void Check() override;
    short GetCount() override { return short(mItems.GetNumItems()); }
    short GetNth(short n) override;
    short GetIndex(short id) override;
    using CPResourceSetIndex::GetCount;
    using CPResourceSetIndex::GetIndex;
    using CPResourceSetIndex::GetNth;
    using CPResourceSetIndex::GetSubIndex;
    void Add(short id, const unsigned char* name, short position, short* outPosition) override;
    void Remove(short id) override;
    bool CanMove() override { return true; }
    void MoveTo(short from, short to) override;
    bool CanSort() override { return true; }
    void Sort() override;
    bool HasEntry(short id) override { return FindEntry(0, id) != 0; }

    virtual int32_t Compare(const unsigned char* name1, const void* data1, uint32_t size1,
                            const unsigned char* name2, const void* data2, uint32_t size2);
    virtual void EncodeItem(CPHierResourceItem& item, const CPDataEncoding& encoding);
    virtual void DecodeItem(CPHierResourceItem& item, const CPDataEncoding& encoding);
    virtual int32_t CompareItems(const CPHierResourceItem& a, const CPHierResourceItem& b, short option);

    // Takes the set's display name now, while the set is whole, for every later save:
    // the save at destruction runs when only the base set is left, whose name would
    // otherwise go to the record.
    void KeepSetName();

    // The entries as they stand (tests and the stored form).
    const CPHierResourceItemArray& Items() const { return mItems; }
    short GetSortIndexID() const { return mSortIndexId; }

protected:
    // Without load: neither loads nor registers (the hierarchic index does both itself).
    CPSortableResourceIndex(CPResourceSet* set, CPResourceSet& indexSet, short sortIndexId, bool load);
    // Position (from 1) of the entry (kind, id), the first one when it is there twice (a
    // saved index not built yet); 0 when absent. Found by key, not by a walk.
    uint32_t FindEntry(int16_t kind, int16_t id) const;
    uint32_t FindEndMarker() const;
    CPHierResourceItem Item(uint32_t n) const;
    // Every change to the entries goes through these, so that the places FindEntry answers
    // follow them: before entry n (beyond the count appends), deleting entry n, replacing
    // entry n, and a change of many entries at once (they are found again at the next question).
    void InsertEntry(uint32_t n, const CPHierResourceItem& item);
    void DeleteEntry(uint32_t n);
    void SetEntry(uint32_t n, const CPHierResourceItem& item);
    void EntriesChanged() { mPlacesValid = false; }
    // Saves under the given name.
    void SaveAs(const unsigned char* name);

    CPHierResourceItemArray mItems;
    short mSortIndexId;
    CPResourceSet& mIndexSet;
    bool mSaveAtEnd = true;
    unsigned char mSetName[256] = {};
    bool mNameKept = false;

private:
    // The entries first to last take their places again after a shift, or the places are
    // given up when that would cost more than finding them all again later.
    void PlacesShifted(uint32_t first, uint32_t last);

    mutable std::unordered_map<uint32_t, uint32_t> mPlaces; // (kind, id) -> position
    mutable bool mPlacesValid = false;
    mutable bool mPlacesUnique = true; // no entry is there twice
};

// The two-level tree: records, each followed by its children, then the end marker
// and the children without parent.
class CPHierarchicResourceIndex : public CPSortableResourceIndex {
public:
    CPHierarchicResourceIndex(CPResourceSet* set, CPResourceSet& indexSet, short sortIndexId);
    // Drops the marker and the unattached children, then saves under the name taken
    // when it was made.
    ~CPHierarchicResourceIndex() override;

    void Save() override;
    void Build() override;
    void Check() override;
    short GetCount() override;
    short GetCount(bool withChildren) override;
    short GetNth(short n) override;
    short GetIndex(short id) override;
    short GetNth(short line, bool withChildren, bool* isChild) override;
    short GetIndex(short id, bool withChildren) override;
    short GetSubCount(short id) override;
    short GetNthSub(short id, short n) override;
    bool GetSubIndex(short id, short childId, short& n) override;
    bool GetSubIndex(short childId, short& line) override;
    bool CanSort() override;
};
