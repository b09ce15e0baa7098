#include "devtools/CPStreamResourceStorage.h"

#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPStream.h"
#include "platform/Clock.h"
#include "platform/TextUtils.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr short kNotFound = 1;
constexpr short kAlreadyThere = 2;
constexpr uint8_t kMaxName = 99;

// Index order: type as an unsigned number, then id as a signed one.
bool Before(uint32_t typeA, short idA, uint32_t typeB, short idB) {
    if (typeA != typeB) return typeA < typeB;
    return idA < idB;
}

bool NameMatches(const CPStreamResIndex& entry, const unsigned char* name) {
    return PlatformEqualString(entry.name, name, false, false);
}

void WriteNumber(CPFormattedStream& out, long long value, bool endOfRecord) {
    std::string text = std::to_string(value);
    unsigned char field[256];
    field[0] = uint8_t(text.size());
    std::memcpy(field + 1, text.data(), text.size());
    out.WriteField(field, endOfRecord);
}

void WriteText(CPFormattedStream& out, const char* text, bool endOfRecord) {
    unsigned char field[256];
    size_t length = std::min<size_t>(std::strlen(text), 255);
    field[0] = uint8_t(length);
    std::memcpy(field + 1, text, length);
    out.WriteField(field, endOfRecord);
}

} // namespace

CPStreamResIndex::CPStreamResIndex(uint32_t type, short id) : CPStreamResIndex(type, id, nullptr) {}

CPStreamResIndex::CPStreamResIndex(uint32_t type, const unsigned char* name) : CPStreamResIndex(type, 0, name) {}

CPStreamResIndex::CPStreamResIndex(uint32_t type_, short id_, const unsigned char* name_) {
    std::memset(this, 0, sizeof(*this));
    marker = kMarker;
    created = modified = CPGetDate();
    type = type_;
    id = id_;
    SetName(name_);
}

void CPStreamResIndex::SetName(const unsigned char* text) {
    std::memset(name, 0, sizeof(name));
    if (!text) return;
    uint8_t length = std::min<uint8_t>(text[0], kMaxName);
    name[0] = length;
    std::memcpy(name + 1, text + 1, length);
}

CPStreamResourceStorage::CPStreamResourceStorage(CPStream& stream) : mStream(stream) {
    mStream.SetMarker(0, kCPFromStart);
    if (mStream.GetLength() <= 8) {
        mHeader.version = 1;
        mHeader.dataOffset = uint32_t(kHeaderSize);
        mStream.SetMarker(0, kCPFromStart);
        mStream.WriteData(&mHeader, int32_t(sizeof(mHeader)));
        mStream.WriteLong(int32_t(0));
        mStream.WriteLong(int32_t(kEntrySize));
        int32_t length = mStream.GetLength();
        if (uint32_t(length) != mHeader.dataOffset) mHeader.dataOffset = uint32_t(length);
        return;
    }
    Read();
}

void CPStreamResourceStorage::Read() {
    mStream.ReadData(&mHeader, int32_t(sizeof(mHeader)));
    if (mHeader.version > 1) {
        mWritable = false;
        return;
    }
    int32_t count = 0, entrySize = 0;
    if (mStream.GetRemaining() < 8) {
        mWritable = false;
        return;
    }
    mStream.ReadLong(count);
    mStream.ReadLong(entrySize);
    if (entrySize != kEntrySize || count < 0) {
        mWritable = false;
        return;
    }
    // The count is checked against what the stream holds before anything is allocated.
    if (count > mStream.GetRemaining() / kEntrySize) throw CPException(short(kEofErr));
    mSlots.resize(size_t(count), CPStreamResIndex(0, short(0)));
    if (count) mStream.ReadData(mSlots.data(), count * kEntrySize);
    mIsTouched.assign(mSlots.size(), false);
    mOwnsBytes.assign(mSlots.size(), false);
    for (uint32_t slot = 0; slot < mSlots.size(); ++slot) {
        CPStreamResIndex& entry = mSlots[slot];
        if (entry.name[0] > kMaxName) entry.name[0] = kMaxName;
        if (entry.IsFree())
            mFree.push_back(slot);
        else
            mKeys.push_back(Key{entry.type, entry.id, slot});
        Placed(slot);
    }
    // Whatever order the stream gives (sorted when written before, by slot now, any in
    // a damaged file), lookups search the sorted keys.
    std::stable_sort(mKeys.begin(), mKeys.end(),
                     [](const Key& a, const Key& b) { return Before(a.type, a.id, b.type, b.id); });
}

void CPStreamResourceStorage::CheckWritable() const {
    if (!mWritable) throw CPException(short(kWrPermErr));
}

void CPStreamResourceStorage::CheckType(uint32_t type) {
    if (type == 0) throw CPException(short(kParamErr));
}

const std::vector<CPStreamResIndex>& CPStreamResourceStorage::Index() const {
    mIndexView.clear();
    mIndexView.reserve(mSlots.size());
    for (uint32_t slot : mFree) mIndexView.push_back(mSlots[slot]);
    for (const Key& key : mKeys) mIndexView.push_back(mSlots[key.slot]);
    return mIndexView;
}

CPStreamResourceStorage::Keys::const_iterator CPStreamResourceStorage::Find(uint32_t type, short id) const {
    auto at = std::lower_bound(mKeys.begin(), mKeys.end(), 0,
                               [&](const Key& k, int) { return Before(k.type, k.id, type, id); });
    if (at == mKeys.end() || at->type != type || at->id != id) return mKeys.end();
    return at;
}

uint32_t CPStreamResourceStorage::SlotOrThrow(uint32_t type, short id) const {
    auto at = Find(type, id);
    if (at == mKeys.end()) throw short(kNotFound);
    return at->slot;
}

CPStreamResourceStorage::Keys::const_iterator CPStreamResourceStorage::FirstOfType(uint32_t type) const {
    return std::lower_bound(mKeys.begin(), mKeys.end(), 0,
                            [&](const Key& k, int) { return Before(k.type, k.id, type, INT16_MIN); });
}

std::size_t CPStreamResourceStorage::InsertKey(const CPStreamResIndex& entry, uint32_t slot) {
    auto at = std::upper_bound(mKeys.begin(), mKeys.end(), 0, [&](int, const Key& k) {
        return Before(entry.type, entry.id, k.type, k.id);
    });
    return size_t(mKeys.insert(at, Key{entry.type, entry.id, slot}) - mKeys.begin());
}

uint32_t CPStreamResourceStorage::AppendSlot(const CPStreamResIndex& entry) {
    const uint32_t slot = uint32_t(mSlots.size());
    mSlots.push_back(entry);
    mIsTouched.push_back(false);
    mOwnsBytes.push_back(false);
    return slot;
}

void CPStreamResourceStorage::Touch(uint32_t slot) {
    if (mIsTouched[slot]) return;
    mIsTouched[slot] = true;
    mTouched.push_back(slot);
}

void CPStreamResourceStorage::Placed(uint32_t slot) {
    const CPStreamResIndex& entry = mSlots[slot];
    const bool owns = entry.blocSize != 0;
    if (owns != mOwnsBytes[slot]) {
        mOwnsBytes[slot] = owns;
        if (owns)
            ++mOwning;
        else
            --mOwning;
    }
    // Stale pairs pile up with the changes: past twice the entries they are dropped.
    if (mBegins.size() > 2 * mSlots.size() + 64) {
        std::vector<std::pair<uint32_t, uint32_t>> live;
        live.reserve(mSlots.size());
        for (uint32_t s = 0; s < mSlots.size(); ++s) live.emplace_back(uint32_t(mSlots[s].begin), s);
        mBegins = decltype(mBegins)(std::greater<>(), std::move(live));
        return;
    }
    mBegins.emplace(uint32_t(entry.begin), slot);
}

uint32_t CPStreamResourceStorage::LowestBegin() {
    while (!mBegins.empty() && mSlots[mBegins.top().second].begin != mBegins.top().first) mBegins.pop();
    return mBegins.empty() ? 0 : mBegins.top().first;
}

uint32_t CPStreamResourceStorage::WriteAt(uint32_t offset, const void* data, uint32_t size) {
    // Blocks lie inside the stream: a damaged entry must not make it grow to its offset.
    const int32_t length = mStream.GetLength();
    if (length < 0 || uint64_t(offset) + size > uint64_t(length)) throw CPException(short(kEofErr));
    mStream.SetMarker(int32_t(offset), kCPFromStart);
    int32_t count = int32_t(size);
    if (count) mStream.WriteData(data, &count);
    return uint32_t(count);
}

uint32_t CPStreamResourceStorage::Append(const void* data, uint32_t size, uint32_t* begin) {
    mStream.SetMarker(0, kCPFromEnd);
    *begin = uint32_t(mStream.GetMarker());
    int32_t count = int32_t(size);
    if (count) mStream.WriteData(data, &count);
    return uint32_t(count);
}

void CPStreamResourceStorage::ReadBlock(uint32_t begin, uint32_t size, std::vector<unsigned char>& bytes) {
    // An entry pointing past the stream's end is an error, not a short read.
    const int32_t length = mStream.GetLength();
    if (length < 0 || uint64_t(begin) + size > uint64_t(length)) throw CPException(short(kEofErr));
    bytes.resize(size);
    if (!size) return;
    mStream.SetMarker(int32_t(begin), kCPFromStart);
    int32_t count = int32_t(size);
    mStream.ReadData(bytes.data(), &count);
    if (count != int32_t(size)) throw CPException(short(kEofErr));
}

bool CPStreamResourceStorage::FindEmptyPlace(uint32_t size, short* position) const {
    // Free entries come first in the index: their rank is the position. A block that
    // the stream does not hold (a damaged entry) is not handed out.
    const uint64_t length = uint64_t(std::max<int32_t>(mStream.GetLength(), 0));
    for (size_t i = 0; i < mFree.size(); ++i) {
        const CPStreamResIndex& entry = mSlots[mFree[i]];
        if (entry.blocSize >= size && uint64_t(entry.begin) + entry.blocSize <= length) {
            if (position) *position = short(i + 1);
            return true;
        }
    }
    return false;
}

uint32_t CPStreamResourceStorage::FindFirstResource(short* position) const {
    uint32_t lowest = 0;
    size_t where = 0, rank = 0;
    for (const CPStreamResIndex& entry : Index()) {
        ++rank;
        if (lowest == 0 || entry.begin < lowest) {
            lowest = entry.begin;
            where = rank;
        }
    }
    if (position) *position = short(where);
    return lowest;
}

void CPStreamResourceStorage::Save() {
    const uint32_t indexEnd = uint32_t(IndexEnd());
    if (!mSlots.empty()) {
        mHeader.dataOffset = LowestBegin();
        if (mOwning == 0) {
            for (uint32_t slot = 0; slot < mSlots.size(); ++slot) {
                if (mSlots[slot].begin == indexEnd) continue;
                mSlots[slot].begin = indexEnd;
                Touch(slot);
                Placed(slot);
            }
        } else if (indexEnd > mHeader.dataOffset) {
            // The index grew over the first blocks: each one below its end moves once,
            // behind everything, lowest first. The stream is first made as long as the
            // index, so a moved block never lands below it again.
            if (uint32_t(mStream.GetLength()) < indexEnd) mStream.SetLength(int32_t(indexEnd));
            std::vector<unsigned char> bytes;
            while (LowestBegin() < indexEnd && !mBegins.empty()) {
                const uint32_t slot = mBegins.top().second;
                mBegins.pop();
                CPStreamResIndex& entry = mSlots[slot];
                Touch(slot);
                if (entry.size == 0) {
                    // Nothing to carry: the entry owns no bytes from now on.
                    entry.begin = indexEnd;
                    entry.blocSize = 0;
                } else {
                    ReadBlock(entry.begin, entry.size, bytes);
                    uint32_t begin = 0;
                    Append(bytes.data(), entry.size, &begin);
                    entry.begin = begin;
                    entry.blocSize = entry.size;
                }
                Placed(slot);
            }
            mHeader.dataOffset = LowestBegin();
        }
    }
    mStream.SetMarker(0, kCPFromStart);
    mStream.WriteData(&mHeader, int32_t(sizeof(mHeader)));
    mStream.WriteLong(int32_t(mSlots.size()));
    mStream.WriteLong(int32_t(kEntrySize));
    // Only the touched entries are written, a run of neighbouring slots at once.
    std::sort(mTouched.begin(), mTouched.end());
    for (size_t i = 0; i < mTouched.size();) {
        size_t j = i + 1;
        while (j < mTouched.size() && mTouched[j] == mTouched[j - 1] + 1) ++j;
        mStream.SetMarker(kHeaderSize + kEntrySize * int32_t(mTouched[i]), kCPFromStart);
        mStream.WriteData(mSlots.data() + mTouched[i], int32_t(j - i) * kEntrySize);
        i = j;
    }
    for (uint32_t slot : mTouched) mIsTouched[slot] = false;
    mTouched.clear();
}

short CPStreamResourceStorage::GetUniqueID(uint32_t type) {
    uint16_t candidate = uint16_t(PlatformTickCount() % 65535u);
    // Every one of the 65535 non-zero ids is tried at most once.
    for (uint32_t tries = 0; tries <= 65536; ++tries) {
        if (candidate != 0 && Find(type, short(candidate)) == mKeys.end()) return short(candidate);
        ++candidate;
    }
    throw CPException(short(kDirFulErr));
}

bool CPStreamResourceStorage::ResourceExists(uint32_t type, short id) {
    return Find(type, id) != mKeys.end();
}

bool CPStreamResourceStorage::ResourceExists(uint32_t type, const unsigned char* name) {
    return std::any_of(mKeys.begin(), mKeys.end(),
                       [&](const Key& k) { return k.type == type && NameMatches(mSlots[k.slot], name); });
}

void CPStreamResourceStorage::AddResource(uint32_t type, short id, const CPDataEncoding&,
                                          const unsigned char* name, const void* data, uint32_t size,
                                          short* position) {
    CheckWritable();
    CheckType(type);
    CPStreamResIndex entry(type, id, name);
    if (Find(type, id) != mKeys.end()) throw short(kAlreadyThere);
    short free = 0;
    uint32_t slot = 0;
    if (FindEmptyPlace(size, &free)) {
        // The new entry takes the free entry's block and its slot.
        slot = mFree[size_t(free - 1)];
        const CPStreamResIndex& place = mSlots[slot];
        entry.size = WriteAt(place.begin, data, size);
        entry.begin = place.begin;
        entry.blocSize = place.blocSize;
        mFree.erase(mFree.begin() + (free - 1));
        entry.modified = CPGetDate();
        entry.changed = 1;
        mSlots[slot] = entry;
    } else {
        uint32_t begin = 0;
        entry.size = entry.blocSize = Append(data, size, &begin);
        entry.begin = begin;
        entry.modified = CPGetDate();
        entry.changed = 1;
        slot = AppendSlot(entry);
    }
    Touch(slot);
    Placed(slot);
    const size_t at = InsertKey(entry, slot);
    Save();
    // The rank among the records of the type, as GetNthResource counts them.
    if (position) *position = short(at - size_t(FirstOfType(type) - mKeys.begin()) + 1);
}

void CPStreamResourceStorage::RemoveResource(uint32_t type, short id) {
    CheckWritable();
    auto at = Find(type, id);
    if (at == mKeys.end()) throw short(kNotFound);
    const uint32_t slot = at->slot;
    mKeys.erase(at);
    // The entry turns free where it stands, behind the other free entries.
    CPStreamResIndex& entry = mSlots[slot];
    entry.type = 0;
    entry.id = 0;
    entry.size = 0;
    entry.modified = CPGetDate();
    entry.changed = 1;
    mFree.push_back(slot);
    Touch(slot);
    Save();
}

short CPStreamResourceStorage::GetResourcesCount(uint32_t type) {
    if (type == 0) return short(mFree.size());
    auto first = FirstOfType(type);
    auto last = std::partition_point(first, mKeys.cend(), [&](const Key& k) { return k.type == type; });
    return short(last - first);
}

uint32_t CPStreamResourceStorage::GetResourceSize(uint32_t type, short id) {
    return mSlots[SlotOrThrow(type, id)].size;
}

void CPStreamResourceStorage::GetResource(uint32_t type, short id, CPDataEncoding& encoding, void* buffer,
                                          uint32_t size) {
    const CPStreamResIndex& entry = mSlots[SlotOrThrow(type, id)];
    encoding = CPMacIntelEncoding();
    std::vector<unsigned char> bytes;
    ReadBlock(entry.begin, std::min<uint32_t>(size, uint32_t(entry.size)), bytes);
    if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
}

unsigned char* CPStreamResourceStorage::GetResourceName(uint32_t type, short id, unsigned char* name) {
    if (id == 0) {
        name[0] = 0;
        return name;
    }
    const CPStreamResIndex& entry = mSlots[SlotOrThrow(type, id)];
    std::memcpy(name, entry.name, size_t(entry.name[0]) + 1);
    return name;
}

short CPStreamResourceStorage::GetResourceID(uint32_t type, const unsigned char* name) {
    for (auto k = FirstOfType(type); k != mKeys.end() && k->type == type; ++k)
        if (NameMatches(mSlots[k->slot], name)) return k->id;
    throw short(kNotFound);
}

short CPStreamResourceStorage::GetNthResource(uint32_t type, short n) {
    auto first = FirstOfType(type);
    if (n < 1 || mKeys.end() - first < n) throw short(kNotFound);
    const Key& key = *(first + (n - 1));
    // A found id of 0 counts as missing, as a free entry's does.
    if (key.type != type || key.id == 0) throw short(kNotFound);
    return key.id;
}

void CPStreamResourceStorage::SetResource(uint32_t type, short id, const CPDataEncoding&, const void* data,
                                          uint32_t size) {
    CheckWritable();
    const uint32_t slot = SlotOrThrow(type, id);
    CPStreamResIndex& entry = mSlots[slot];
    const uint32_t oldBegin = entry.begin, oldSize = entry.size, oldBloc = entry.blocSize;
    short free = 0;
    if (size <= entry.blocSize) {
        entry.size = WriteAt(entry.begin, data, size);
    } else if (FindEmptyPlace(size, &free)) {
        // The record and the free entry exchange their blocks.
        const uint32_t placeSlot = mFree[size_t(free - 1)];
        CPStreamResIndex& place = mSlots[placeSlot];
        entry.size = WriteAt(place.begin, data, size);
        entry.begin = place.begin;
        entry.blocSize = place.blocSize;
        place.begin = oldBegin;
        place.size = oldSize;
        place.blocSize = oldBloc;
        place.modified = CPGetDate();
        place.changed = 1;
        Touch(placeSlot);
        Placed(placeSlot);
    } else {
        uint32_t begin = 0;
        const uint32_t written = Append(data, size, &begin);
        CPStreamResIndex old(0, short(0));
        old.begin = oldBegin;
        old.size = oldSize;
        old.blocSize = oldBloc;
        old.changed = 1;
        // The entry is asked again: a new slot may move the others.
        CPStreamResIndex& moved = mSlots[slot];
        moved.size = moved.blocSize = written;
        moved.begin = begin;
        const uint32_t freed = AppendSlot(old);
        mFree.push_back(freed);
        Touch(freed);
        Placed(freed);
    }
    CPStreamResIndex& changed = mSlots[slot];
    changed.modified = CPGetDate();
    changed.changed = 1;
    Touch(slot);
    Placed(slot);
    Save();
}

void CPStreamResourceStorage::SetResourceName(uint32_t type, short id, const unsigned char* name) {
    CheckWritable();
    const uint32_t slot = SlotOrThrow(type, id);
    CPStreamResIndex& entry = mSlots[slot];
    entry.SetName(name);
    entry.modified = CPGetDate();
    Touch(slot);
    Save();
}

void CPStreamResourceStorage::PutTo(CPFormattedStream& out) {
    WriteText(out, "Version :", false);
    WriteNumber(out, mHeader.version, true);
    WriteText(out, "Data Offset :", false);
    WriteNumber(out, mHeader.dataOffset, true);
    WriteText(out, "Index Size :", false);
    WriteNumber(out, (long long)mSlots.size(), true);
    WriteText(out, "", true);
    const char* titles[] = {"No", "Marker", "Type", "ID", "Begin", "Size", "BlocSize", "End", "Changed", "Val1", "Name"};
    for (size_t i = 0; i < std::size(titles); ++i) WriteText(out, titles[i], i + 1 == std::size(titles));
    const int32_t length = mStream.GetLength();
    const std::vector<CPStreamResIndex>& index = Index();
    for (size_t i = 0; i < index.size(); ++i) {
        const CPStreamResIndex& entry = index[i];
        WriteNumber(out, (long long)(i + 1), false);
        WriteText(out, entry.marker == CPStreamResIndex::kMarker ? "OK" : "?", false);
        if (entry.type == 0) {
            WriteText(out, "Empty", false);
        } else {
            char code[5] = {char(entry.type >> 24), char(entry.type >> 16), char(entry.type >> 8), char(entry.type), 0};
            unsigned char field[5] = {4, uint8_t(code[0]), uint8_t(code[1]), uint8_t(code[2]), uint8_t(code[3])};
            out.WriteField(field, false);
        }
        WriteNumber(out, entry.id, false);
        WriteNumber(out, entry.begin, false);
        WriteNumber(out, entry.size, false);
        WriteNumber(out, entry.blocSize, false);
        WriteNumber(out, (long long)entry.begin + entry.blocSize, false);
        WriteText(out, entry.changed ? "Y" : "N", false);
        // The first two bytes of the block; a block outside the stream shows 0.
        int16_t first = 0;
        if (int64_t(entry.begin) + 2 <= int64_t(length)) {
            mStream.SetMarker(int32_t(entry.begin), kCPFromStart);
            mStream.ReadData(&first, 2);
        }
        WriteNumber(out, first, false);
        out.WriteField(entry.name, true);
    }
}
