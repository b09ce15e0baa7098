#include "core/CPResourceIndex.h"

#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "platform/Collation.h"
#include "platform/System.h"

#include <algorithm>
#include <cstring>

// ---------------------------------------------------------------------------
// Generic child queries

// The record holding childId and the child's position under it; the outputs stay
// as they were when no record holds it.
bool CPResourceSetIndex::FindParent(short childId, short& parentId, short& position) {
    if (!mSet->HasSubResources()) return false;
    const short count = mSet->GetResourcesCount();
    for (short n = 1; n <= count && n > 0; ++n) {
        const short id = mSet->GetNthResource(n, true);
        const short children = GetSubCount(id);
        for (short k = 1; k <= children && k > 0; ++k) {
            if (GetNthSub(id, k) == childId) {
                parentId = id;
                position = k;
                return true;
            }
        }
    }
    return false;
}

bool CPResourceSetIndex::GetSupID(short childId, short& parentId) {
    short position;
    return FindParent(childId, parentId, position);
}

bool CPResourceSetIndex::GetSupIndex(short childId, short& n) {
    short parentId;
    return FindParent(childId, parentId, n);
}

short CPResourceSetIndex::GetCount(bool withChildren) {
    int32_t count = mSet->GetResourcesCount();
    if (withChildren && mSet->HasSubResources()) {
        const short records = short(count);
        for (short n = 1; n <= records && n > 0; ++n)
            count += GetSubCount(mSet->GetNthResource(n, true));
    }
    return short(count);
}

short CPResourceSetIndex::GetIndex(short id, bool withChildren) {
    if (!(withChildren && mSet->HasSubResources())) return mSet->GetResourceIndex(id);
    const short count = mSet->GetResourcesCount();
    int32_t line = 1;
    for (short n = 1; n <= count && n > 0; ++n) {
        const short record = mSet->GetNthResource(n, true);
        if (record == id) return short(line);
        line += 1 + GetSubCount(record);
    }
    throw short(1);
}

short CPResourceSetIndex::GetNth(short line, bool withChildren, bool* isChild) {
    if (isChild) *isChild = false;
    if (!(withChildren && mSet->HasSubResources())) return mSet->GetNthResource(line, true);
    const short count = mSet->GetResourcesCount();
    int32_t running = 1;
    for (short n = 1; n <= count && n > 0; ++n) {
        const short record = mSet->GetNthResource(n, true);
        if (line == running) return record;
        const short children = GetSubCount(record);
        if (line > running && line <= running + children) {
            if (isChild) *isChild = true;
            return GetNthSub(record, short(line - running));
        }
        running += 1 + children;
    }
    throw short(1);
}

// ---------------------------------------------------------------------------
// Sorted index

void CPResourceSetIndex::AddRecords(std::bitset<65536>* seen, bool named) {
    const short count = mSet->GetResourcesCount();
    for (short n = 1; n <= count && n > 0; ++n) {
        const short id = mSet->GetNthResource(n, false);
        if (seen) {
            if (seen->test(uint16_t(id))) continue;
            seen->set(uint16_t(id));
        }
        Str255 name = {};
        if (named) mSet->GetResourceName(id, name);
        Add(id, named ? name : nullptr, 0, nullptr);
    }
}

CPSortedResourceIndex::CPSortedResourceIndex(CPResourceSet* set) : CPResourceSetIndex(set) {
    Build();
    set->SetIndex(this);
}

void CPSortedResourceIndex::Build() {
    mIds.clear();
    mPresent.reset();
    mPlacesValid = false;
    const short count = mSet->GetResourcesCount();
    mIds.reserve(size_t(count > 0 ? count : 0));
    AddRecords(nullptr, true);
}

void CPSortedResourceIndex::Check() {
    if (short(mIds.size()) != mSet->GetResourcesCount()) Build();
}

short CPSortedResourceIndex::GetNth(short n) {
    if (n < 1 || size_t(n) > mIds.size()) throw short(1);
    return mIds[size_t(n - 1)];
}

short CPSortedResourceIndex::GetIndex(short id) {
    if (!HasEntry(id)) throw short(1);
    if (!mPlacesValid) {
        mPlaces.clear();
        mPlaces.reserve(mIds.size());
        for (size_t n = 0; n < mIds.size(); ++n)
            mPlaces[mIds[n]] = short(n + 1);
        mPlacesValid = true;
    }
    return mPlaces.at(id);
}

void CPSortedResourceIndex::Add(short id, const unsigned char* name, short, short* outPosition) {
    if (HasEntry(id)) return;
    // Before the first entry whose name sorts after the new one, so that equal names
    // keep the order in which they came. A binary search finds the same place as a
    // walk from the first entry while the entries are in order.
    size_t low = 0, high = mIds.size();
    Str255 other = {};
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        mSet->GetResourceName(mIds[middle], other);
        if (Compare(other, name) > 0)
            high = middle;
        else
            low = middle + 1;
    }
    mIds.insert(mIds.begin() + std::ptrdiff_t(low), id);
    mPresent.set(uint16_t(id));
    // Last in name order moves no other entry; anywhere else the places are found again.
    if (low + 1 == mIds.size() && mPlacesValid)
        mPlaces[id] = short(low + 1);
    else
        mPlacesValid = false;
    if (outPosition) *outPosition = short(low + 1);
}

void CPSortedResourceIndex::Remove(short id) {
    if (!HasEntry(id)) return;
    const auto at = std::find(mIds.begin(), mIds.end(), id);
    if (at + 1 == mIds.end() && mPlacesValid)
        mPlaces.erase(id);
    else
        mPlacesValid = false;
    mIds.erase(at);
    mPresent.reset(uint16_t(id));
}

int32_t CPSortedResourceIndex::Compare(const unsigned char* name1, const unsigned char* name2) {
    return PlatformCompareText(name1, name2);
}

// ---------------------------------------------------------------------------
// Entries and their stored form

namespace {

void SwapItem(CPHierResourceItem& item) {
    item.kind = int16_t(__builtin_bswap16(uint16_t(item.kind)));
    item.id = int16_t(__builtin_bswap16(uint16_t(item.id)));
    item.value = int32_t(__builtin_bswap32(uint32_t(item.value)));
}

} // namespace

void CPHierResourceItemArray::EncodeItem(CPHierResourceItem& item, const CPDataEncoding& encoding) const {
    if (CPNeedByteSwapping(encoding)) SwapItem(item);
}

void CPHierResourceItemArray::DecodeItem(CPHierResourceItem& item, const CPDataEncoding& encoding) const {
    if (CPNeedByteSwapping(encoding)) SwapItem(item);
}

// ---------------------------------------------------------------------------
// Sortable index

CPSortableResourceIndex::CPSortableResourceIndex(CPResourceSet* set, CPResourceSet& indexSet,
                                                 short sortIndexId, bool load)
    : CPResourceSetIndex(set), mSortIndexId(sortIndexId), mIndexSet(indexSet) {
    if (!load) return;
    Load();
    set->SetIndex(this);
}

CPSortableResourceIndex::CPSortableResourceIndex(CPResourceSet* set, CPResourceSet& indexSet,
                                                 short sortIndexId)
    : CPSortableResourceIndex(set, indexSet, sortIndexId, true) {}

// A destructor runs while a document closes, when the user may already have been told
// why its store refuses writes (a full document): a failed last save says nothing more,
// and the next opening rebuilds the order from the records.
CPSortableResourceIndex::~CPSortableResourceIndex() {
    if (!mSaveAtEnd) return;
    try {
        Save();
    } catch (const CPException&) {
    } catch (short) {
    }
}

CPHierResourceItem CPSortableResourceIndex::Item(uint32_t n) const {
    CPHierResourceItem item;
    mItems.GetArrayItem(n, item);
    return item;
}

namespace {
uint32_t PlaceKey(int16_t kind, int16_t id) {
    return uint32_t(uint16_t(kind)) << 16 | uint16_t(id);
}
uint32_t PlaceKey(const CPHierResourceItem& item) {
    return PlaceKey(item.kind, item.id);
}
// Past this many entries after a change, the places are found again at the next question
// rather than moved one by one.
constexpr uint32_t kPlacesShiftedAtMost = 64;
} // namespace

uint32_t CPSortableResourceIndex::FindEntry(int16_t kind, int16_t id) const {
    if (!mPlacesValid) {
        const uint32_t count = mItems.GetNumItems();
        const CPHierResourceItem* items = mItems.Data();
        mPlaces.clear();
        mPlaces.reserve(count);
        mPlacesUnique = true;
        for (uint32_t n = 0; n < count; ++n)
            if (!mPlaces.try_emplace(PlaceKey(items[n]), n + 1).second) mPlacesUnique = false;
        mPlacesValid = true;
    }
    const auto found = mPlaces.find(PlaceKey(kind, id));
    return found == mPlaces.end() ? 0 : found->second;
}

void CPSortableResourceIndex::PlacesShifted(uint32_t first, uint32_t last) {
    if (!mPlacesValid || first > last) return;
    if (!mPlacesUnique || last - first >= kPlacesShiftedAtMost) {
        mPlacesValid = false;
        return;
    }
    const CPHierResourceItem* items = mItems.Data();
    for (uint32_t k = first; k <= last; ++k)
        mPlaces[PlaceKey(items[k - 1])] = k;
}

void CPSortableResourceIndex::InsertEntry(uint32_t n, const CPHierResourceItem& item) {
    const uint32_t where = std::min(n, mItems.GetNumItems() + 1);
    mItems.InsertItem(where, item);
    if (!mPlacesValid) return;
    PlacesShifted(where + 1, mItems.GetNumItems());
    if (!mPlacesValid) return;
    const auto [place, added] = mPlaces.try_emplace(PlaceKey(item), where);
    if (!added) {
        // There twice now: the first one is the one found.
        place->second = std::min(place->second, where);
        mPlacesUnique = false;
    }
}

void CPSortableResourceIndex::DeleteEntry(uint32_t n) {
    const CPHierResourceItem gone = Item(n);
    mItems.DeleteItem(n);
    if (!mPlacesValid) return;
    if (!mPlacesUnique) {
        mPlacesValid = false;
        return;
    }
    mPlaces.erase(PlaceKey(gone));
    PlacesShifted(n, mItems.GetNumItems());
}

void CPSortableResourceIndex::SetEntry(uint32_t n, const CPHierResourceItem& item) {
    const CPHierResourceItem before = Item(n);
    mItems.SetArrayItem(n, item);
    if (PlaceKey(before) != PlaceKey(item)) mPlacesValid = false;
}

uint32_t CPSortableResourceIndex::FindEndMarker() const {
    return FindEntry(0, 0);
}

void CPSortableResourceIndex::Load() {
    mItems.Clear();
    EntriesChanged();
    // A saved order must be exactly a 16-bit count and that many 8-byte entries;
    // anything else is damaged and Build starts from the store's order.
    try {
        if (mIndexSet.ResourceExists(mSortIndexId)) {
            const uint32_t size = mIndexSet.GetResourceSize(mSortIndexId);
            if (size >= 2 && (size - 2) % sizeof(CPHierResourceItem) == 0) {
                mIndexSet.LoadArray(mSortIndexId, mItems);
                if (mItems.GetNumItems() * sizeof(CPHierResourceItem) + 2 != size) mItems.Clear();
                EntriesChanged();
            }
        }
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // An index that cannot be read is built again.
        mItems.Clear();
        EntriesChanged();
    }
    Build();
}

void CPSortableResourceIndex::SaveAs(const unsigned char* name) {
    if (!mIndexSet.SaveArray(mSortIndexId, name, mItems))
        throw CPException(kIoErr, kCPErrorStrings, kCPStorageErrorIndex);
}

void CPSortableResourceIndex::Save() {
    if (!mNameKept) mSet->GetResourceSetName(mSetName);
    SaveAs(mSetName);
}

void CPSortableResourceIndex::KeepSetName() {
    mSet->GetResourceSetName(mSetName);
    mNameKept = true;
}

void CPSortableResourceIndex::Build() {
    std::bitset<65536> seen;
    for (uint32_t n = 1; n <= mItems.GetNumItems();) {
        const CPHierResourceItem item = Item(n);
        if (item.kind != 0 || seen.test(uint16_t(item.id)) || !mSet->ResourceExists(item.id)) {
            DeleteEntry(n);
            continue;
        }
        seen.set(uint16_t(item.id));
        ++n;
    }
    AddRecords(&seen, true);
}

void CPSortableResourceIndex::Check() {
    if (int32_t(mItems.GetNumItems()) != mSet->GetResourcesCount()) Build();
}

short CPSortableResourceIndex::GetNth(short n) {
    Check();
    if (n < 1 || uint32_t(n) > mItems.GetNumItems()) throw short(1);
    return Item(uint32_t(n)).id;
}

short CPSortableResourceIndex::GetIndex(short id) {
    const uint32_t position = FindEntry(0, id);
    if (!position) throw short(1);
    return short(position);
}

void CPSortableResourceIndex::Add(short id, const unsigned char*, short position, short* outPosition) {
    if (uint32_t present = FindEntry(0, id)) {
        if (outPosition) *outPosition = short(present);
        return;
    }
    CPHierResourceItem item;
    item.id = id;
    uint32_t where;
    if (position >= 1) {
        where = std::min<uint32_t>(uint32_t(position), mItems.GetNumItems() + 1);
    } else if (uint32_t marker = FindEndMarker()) {
        where = marker;
    } else {
        where = mItems.GetNumItems() + 1;
    }
    InsertEntry(where, item);
    if (outPosition) *outPosition = short(where);
}

void CPSortableResourceIndex::Remove(short id) {
    if (uint32_t position = FindEntry(0, id)) DeleteEntry(position);
}

void CPSortableResourceIndex::MoveTo(short from, short to) {
    if (from == to) return;
    const uint32_t count = mItems.GetNumItems();
    if (from < 1 || uint32_t(from) > count || to < 1) return;
    uint32_t target = std::min<uint32_t>(uint32_t(to), count);
    const CPHierResourceItem item = Item(uint32_t(from));
    if (item.kind > 0) {
        if (target == 1) {
            PlatformBeep();
            return;
        }
    } else {
        if (item.id == 0) {
            PlatformBeep();
            return;
        }
        const uint32_t marker = FindEndMarker();
        if (marker && marker <= target) target = marker - 1;
    }
    if (target < 1 || target == uint32_t(from)) return;
    mItems.MoveItemToIndex(uint32_t(from), target);
    PlacesShifted(std::min(uint32_t(from), target), std::max(uint32_t(from), target));
}

namespace {
int32_t CompareEntries(const void* key, const CPHierResourceItem& item, uint32_t, void* data) {
    auto* index = static_cast<CPSortableResourceIndex*>(data);
    return index->CompareItems(*static_cast<const CPHierResourceItem*>(key), item, 0);
}
} // namespace

void CPSortableResourceIndex::Sort() {
    EntriesChanged(); // before as well: a failing comparison leaves the entries half sorted
    mItems.SortArray(this, &CompareEntries);
    EntriesChanged();
}

int32_t CPSortableResourceIndex::Compare(const unsigned char* name1, const void* data1, uint32_t size1,
                                         const unsigned char* name2, const void* data2, uint32_t size2) {
    return mSet->CompareResources(name1, data1, size1, name2, data2, size2);
}

void CPSortableResourceIndex::EncodeItem(CPHierResourceItem& item, const CPDataEncoding& encoding) {
    mItems.EncodeItem(item, encoding);
}

void CPSortableResourceIndex::DecodeItem(CPHierResourceItem& item, const CPDataEncoding& encoding) {
    mItems.DecodeItem(item, encoding);
}

int32_t CPSortableResourceIndex::CompareItems(const CPHierResourceItem& a, const CPHierResourceItem& b,
                                              short) {
    const uint32_t sizeA = mSet->GetResourceSize(a.id), sizeB = mSet->GetResourceSize(b.id);
    std::vector<char> dataA(sizeA ? sizeA : 1), dataB(sizeB ? sizeB : 1);
    mSet->GetResource(a.id, dataA.data(), sizeA);
    mSet->GetResource(b.id, dataB.data(), sizeB);
    Str255 nameA = {}, nameB = {};
    mSet->GetResourceName(a.id, nameA);
    mSet->GetResourceName(b.id, nameB);
    return Compare(nameA, dataA.data(), sizeA, nameB, dataB.data(), sizeB);
}

// ---------------------------------------------------------------------------
// Hierarchic index

CPHierarchicResourceIndex::CPHierarchicResourceIndex(CPResourceSet* set, CPResourceSet& indexSet,
                                                     short sortIndexId)
    : CPSortableResourceIndex(set, indexSet, sortIndexId, false) {
    mSaveAtEnd = false; // saved by this destructor, under the name taken now
    Load();
    set->GetResourceSetName(mSetName);
    set->SetIndex(this);
}

CPHierarchicResourceIndex::~CPHierarchicResourceIndex() {
    try {
        if (uint32_t marker = FindEndMarker())
            while (mItems.GetNumItems() >= marker)
                DeleteEntry(mItems.GetNumItems());
        SaveAs(mSetName);
    } catch (const CPException&) { // silent, as for the sortable index
    } catch (short) {
    }
}

void CPHierarchicResourceIndex::Save() {
    SaveAs(mSetName);
}

void CPHierarchicResourceIndex::Build() {
    // 1. Children before the first record go; children met later are kept (value 100);
    //    a missing (or repeated) record goes with the children that follow it, and so
    //    does the end marker.
    std::bitset<65536> seen;
    auto dropWithChildren = [this](uint32_t n) {
        DeleteEntry(n);
        while (n <= mItems.GetNumItems() && Item(n).kind != 0)
            DeleteEntry(n);
    };
    for (uint32_t n = 1; n <= mItems.GetNumItems();) {
        CPHierResourceItem item = Item(n);
        if (item.kind != 0) {
            if (n == 1) {
                DeleteEntry(1);
                continue;
            }
            item.value = 100;
            SetEntry(n, item);
            ++n;
        } else if (item.id == 0 || seen.test(uint16_t(item.id)) || !mSet->ResourceExists(item.id)) {
            dropWithChildren(n);
        } else {
            seen.set(uint16_t(item.id));
            ++n;
        }
    }
    // 2. Records missing from the saved tree.
    AddRecords(&seen, false);
    // 3. The children of no parent after the marker; gone, repeated or strange entries out.
    CPResourceSet* sub = mSet->GetSubResources();
    if (!sub) return;
    if (!FindEndMarker()) InsertEntry(mItems.GetNumItems() + 1, CPHierResourceItem{});
    std::bitset<65536> children;
    for (uint32_t n = 1; n <= mItems.GetNumItems();) {
        const CPHierResourceItem item = Item(n);
        if (item.kind == 1) {
            if (children.test(uint16_t(item.id)) || !sub->ResourceExists(item.id)) {
                DeleteEntry(n);
                continue;
            }
            children.set(uint16_t(item.id));
        } else if (item.kind != 0) {
            DeleteEntry(n);
            continue;
        }
        ++n;
    }
    const short subCount = sub->GetResourcesCount();
    for (short n = 1; n <= subCount && n > 0; ++n) {
        const short id = sub->GetNthResource(n, true);
        if (children.test(uint16_t(id))) continue;
        children.set(uint16_t(id));
        CPHierResourceItem item;
        item.kind = 1;
        item.id = id;
        InsertEntry(mItems.GetNumItems() + 1, item);
    }
}

void CPHierarchicResourceIndex::Check() {
    int32_t expected = mSet->GetResourcesCount();
    if (CPResourceSet* sub = mSet->GetSubResources()) expected += sub->GetResourcesCount() + 1;
    if (int32_t(mItems.GetNumItems()) != expected) Build();
}

short CPHierarchicResourceIndex::GetCount() {
    Check();
    return mSet->GetResourcesCount();
}

short CPHierarchicResourceIndex::GetCount(bool withChildren) {
    Check();
    return withChildren ? short(mItems.GetNumItems()) : mSet->GetResourcesCount();
}

short CPHierarchicResourceIndex::GetNth(short n) {
    Check();
    if (!mSet->HasSubResources()) {
        if (n < 1 || uint32_t(n) > mItems.GetNumItems()) throw short(1);
        return Item(uint32_t(n)).id;
    }
    const uint32_t count = mItems.GetNumItems();
    const CPHierResourceItem* items = mItems.Data();
    short rank = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (items[i].kind == 0 && items[i].id != 0 && ++rank == n) return items[i].id;
    throw short(1);
}

short CPHierarchicResourceIndex::GetIndex(short id) {
    if (!mSet->HasSubResources()) return CPSortableResourceIndex::GetIndex(id);
    const uint32_t count = mItems.GetNumItems();
    const CPHierResourceItem* items = mItems.Data();
    short rank = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (items[i].kind != 0 || items[i].id == 0) continue;
        ++rank;
        if (items[i].id == id) return rank;
    }
    throw short(1);
}

short CPHierarchicResourceIndex::GetNth(short line, bool withChildren, bool* isChild) {
    if (isChild) *isChild = false;
    if (!(withChildren && mSet->HasSubResources())) return GetNth(line);
    Check();
    if (line < 1 || uint32_t(line) > mItems.GetNumItems()) throw short(1);
    const CPHierResourceItem item = Item(uint32_t(line));
    if (isChild) *isChild = item.kind > 0;
    return item.id;
}

short CPHierarchicResourceIndex::GetIndex(short id, bool withChildren) {
    Check();
    if (!(withChildren && mSet->HasSubResources())) return GetIndex(id);
    const uint32_t position = FindEntry(0, id);
    if (!position) throw short(1);
    return short(position);
}

short CPHierarchicResourceIndex::GetSubCount(short id) {
    Check();
    const uint32_t position = FindEntry(0, id);
    if (!position) throw short(1);
    short children = 0;
    for (uint32_t n = position + 1; n <= mItems.GetNumItems() && Item(n).kind > 0; ++n)
        ++children;
    return children;
}

short CPHierarchicResourceIndex::GetNthSub(short id, short n) {
    Check();
    const uint32_t position = FindEntry(0, id);
    if (!position || n < 1) throw short(1);
    const uint32_t at = position + uint32_t(n);
    if (at > mItems.GetNumItems()) throw short(1);
    for (uint32_t k = position + 1; k <= at; ++k)
        if (Item(k).kind == 0) throw short(1);
    return Item(at).id;
}

bool CPHierarchicResourceIndex::GetSubIndex(short id, short childId, short& n) {
    Check();
    const uint32_t position = FindEntry(0, id);
    if (!position) throw short(1);
    short k = 0;
    for (uint32_t i = position + 1; i <= mItems.GetNumItems(); ++i) {
        const CPHierResourceItem item = Item(i);
        if (item.kind == 0) return false;
        ++k;
        if (item.id == childId) {
            n = k;
            return true;
        }
    }
    return false;
}

bool CPHierarchicResourceIndex::GetSubIndex(short childId, short& line) {
    const uint32_t position = FindEntry(1, childId);
    if (!position) return false;
    line = short(position);
    return true;
}

bool CPHierarchicResourceIndex::CanSort() {
    return !mSet->HasSubResources();
}
