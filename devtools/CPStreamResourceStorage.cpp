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

// Index order: type as an unsigned number, then id as a signed one. Free entries
// (type 0) come first.
bool Before(uint32_t typeA, short idA, uint32_t typeB, short idB) {
    if (typeA != typeB) return typeA < typeB;
    return idA < idB;
}
bool EntryBefore(const CPStreamResIndex& a, const CPStreamResIndex& b) {
    return Before(a.type, a.id, b.type, b.id);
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
    mIndex.resize(size_t(count), CPStreamResIndex(0, short(0)));
    if (count) mStream.ReadData(mIndex.data(), count * kEntrySize);
    for (CPStreamResIndex& entry : mIndex)
        if (entry.name[0] > kMaxName) entry.name[0] = kMaxName;
    // Lookups search the index: a damaged file's order must not mislead them.
    std::stable_sort(mIndex.begin(), mIndex.end(), EntryBefore);
}

void CPStreamResourceStorage::CheckWritable() const {
    if (!mWritable) throw CPException(short(kWrPermErr));
}

std::ptrdiff_t CPStreamResourceStorage::Find(uint32_t type, short id) const {
    auto at = std::lower_bound(mIndex.begin(), mIndex.end(), 0, [&](const CPStreamResIndex& e, int) {
        return Before(e.type, e.id, type, id);
    });
    if (at == mIndex.end() || at->type != type || at->id != id) return -1;
    return at - mIndex.begin();
}

std::ptrdiff_t CPStreamResourceStorage::FindOrThrow(uint32_t type, short id) const {
    std::ptrdiff_t at = Find(type, id);
    if (at < 0) throw short(kNotFound);
    return at;
}

std::size_t CPStreamResourceStorage::Insert(const CPStreamResIndex& entry) {
    auto at = std::upper_bound(mIndex.begin(), mIndex.end(), entry, EntryBefore);
    // The insert may move the items: begin() is asked after it.
    auto inserted = mIndex.insert(at, entry);
    const size_t position = size_t(inserted - mIndex.begin());
    Touch(position);
    return position;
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
    // Free entries sort first: the walk stops at the first live one. A block that the
    // stream does not hold (a damaged entry) is not handed out.
    const uint64_t length = uint64_t(std::max<int32_t>(mStream.GetLength(), 0));
    for (size_t i = 0; i < mIndex.size() && mIndex[i].IsFree(); ++i) {
        if (mIndex[i].blocSize >= size && uint64_t(mIndex[i].begin) + mIndex[i].blocSize <= length) {
            if (position) *position = short(i + 1);
            return true;
        }
    }
    return false;
}

uint32_t CPStreamResourceStorage::FindFirstResource(short* position) const {
    uint32_t lowest = 0;
    size_t where = 0;
    for (size_t i = 0; i < mIndex.size(); ++i) {
        if (lowest == 0 || mIndex[i].begin < lowest) {
            lowest = mIndex[i].begin;
            where = i + 1;
        }
    }
    if (position) *position = short(where);
    return lowest;
}

void CPStreamResourceStorage::Save() {
    const uint32_t indexEnd = uint32_t(IndexEnd());
    if (!mIndex.empty()) {
        mHeader.dataOffset = FindFirstResource();
        bool ownsBytes = std::any_of(mIndex.begin(), mIndex.end(), [](auto& e) { return e.blocSize != 0; });
        if (!ownsBytes) {
            for (CPStreamResIndex& entry : mIndex) entry.begin = indexEnd;
            Touch(0);
        } else if (indexEnd > mHeader.dataOffset) {
            // The index grew over the first blocks: each one below its end moves once,
            // behind everything. The stream is first made as long as the index, so a
            // moved block never lands below it again.
            if (uint32_t(mStream.GetLength()) < indexEnd) mStream.SetLength(int32_t(indexEnd));
            std::vector<size_t> moving;
            for (size_t i = 0; i < mIndex.size(); ++i)
                if (mIndex[i].begin < indexEnd) moving.push_back(i);
            std::sort(moving.begin(), moving.end(),
                      [&](size_t a, size_t b) { return mIndex[a].begin < mIndex[b].begin; });
            std::vector<unsigned char> bytes;
            for (size_t i : moving) {
                CPStreamResIndex& entry = mIndex[i];
                Touch(i);
                if (entry.size == 0) {
                    // Nothing to carry: the entry owns no bytes from now on.
                    entry.begin = indexEnd;
                    entry.blocSize = 0;
                    continue;
                }
                ReadBlock(entry.begin, entry.size, bytes);
                uint32_t begin = 0;
                Append(bytes.data(), entry.size, &begin);
                entry.begin = begin;
                entry.blocSize = entry.size;
            }
            mHeader.dataOffset = FindFirstResource();
        }
    }
    mStream.SetMarker(0, kCPFromStart);
    mStream.WriteData(&mHeader, int32_t(sizeof(mHeader)));
    mStream.WriteLong(int32_t(mIndex.size()));
    mStream.WriteLong(int32_t(kEntrySize));
    // The entries before the first changed one are on the stream already.
    if (mFirstChanged < mIndex.size()) {
        mStream.SetMarker(kHeaderSize + kEntrySize * int32_t(mFirstChanged), kCPFromStart);
        mStream.WriteData(mIndex.data() + mFirstChanged, int32_t(mIndex.size() - mFirstChanged) * kEntrySize);
    }
    mFirstChanged = SIZE_MAX;
}

short CPStreamResourceStorage::GetUniqueID(uint32_t type) {
    uint16_t candidate = uint16_t(PlatformTickCount() % 65535u);
    // Every one of the 65535 non-zero ids is tried at most once.
    for (uint32_t tries = 0; tries <= 65536; ++tries) {
        if (candidate != 0 && Find(type, short(candidate)) < 0) return short(candidate);
        ++candidate;
    }
    throw CPException(short(kDirFulErr));
}

bool CPStreamResourceStorage::ResourceExists(uint32_t type, short id) {
    return Find(type, id) >= 0;
}

bool CPStreamResourceStorage::ResourceExists(uint32_t type, const unsigned char* name) {
    return std::any_of(mIndex.begin(), mIndex.end(),
                       [&](auto& e) { return e.type == type && NameMatches(e, name); });
}

void CPStreamResourceStorage::AddResource(uint32_t type, short id, const CPDataEncoding&,
                                          const unsigned char* name, const void* data, uint32_t size,
                                          short* position) {
    CheckWritable();
    CPStreamResIndex entry(type, id, name);
    if (Find(type, id) >= 0) throw short(kAlreadyThere);
    short free = 0;
    if (FindEmptyPlace(size, &free)) {
        CPStreamResIndex place = mIndex[size_t(free - 1)];
        mIndex.erase(mIndex.begin() + (free - 1));
        Touch(size_t(free - 1));
        entry.begin = place.begin;
        entry.blocSize = place.blocSize;
        entry.size = WriteAt(place.begin, data, size);
    } else {
        uint32_t begin = 0;
        entry.size = entry.blocSize = Append(data, size, &begin);
        entry.begin = begin;
    }
    entry.modified = CPGetDate();
    entry.changed = 1;
    size_t at = Insert(entry);
    Save();
    if (position) {
        // The rank among the records of the type, as GetNthResource counts them.
        auto first = std::lower_bound(mIndex.begin(), mIndex.end(), 0, [&](const CPStreamResIndex& e, int) {
            return Before(e.type, e.id, type, INT16_MIN);
        });
        *position = short(at - size_t(first - mIndex.begin()) + 1);
    }
}

void CPStreamResourceStorage::RemoveResource(uint32_t type, short id) {
    CheckWritable();
    std::ptrdiff_t at = FindOrThrow(type, id);
    CPStreamResIndex entry = mIndex[size_t(at)];
    mIndex.erase(mIndex.begin() + at);
    Touch(size_t(at));
    entry.type = 0;
    entry.id = 0;
    entry.size = 0;
    entry.modified = CPGetDate();
    entry.changed = 1;
    Insert(entry);
    Save();
}

short CPStreamResourceStorage::GetResourcesCount(uint32_t type) {
    auto first = std::partition_point(mIndex.begin(), mIndex.end(), [&](auto& e) { return e.type < type; });
    auto last = std::partition_point(first, mIndex.end(), [&](auto& e) { return e.type == type; });
    return short(last - first);
}

uint32_t CPStreamResourceStorage::GetResourceSize(uint32_t type, short id) {
    return mIndex[size_t(FindOrThrow(type, id))].size;
}

void CPStreamResourceStorage::GetResource(uint32_t type, short id, CPDataEncoding& encoding, void* buffer,
                                          uint32_t size) {
    const CPStreamResIndex& entry = mIndex[size_t(FindOrThrow(type, id))];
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
    const CPStreamResIndex& entry = mIndex[size_t(FindOrThrow(type, id))];
    std::memcpy(name, entry.name, size_t(entry.name[0]) + 1);
    return name;
}

short CPStreamResourceStorage::GetResourceID(uint32_t type, const unsigned char* name) {
    for (const CPStreamResIndex& entry : mIndex)
        if (entry.type == type && NameMatches(entry, name)) return entry.id;
    throw short(kNotFound);
}

short CPStreamResourceStorage::GetNthResource(uint32_t type, short n) {
    auto first = std::lower_bound(mIndex.begin(), mIndex.end(), 0, [&](const CPStreamResIndex& e, int) {
        return Before(e.type, e.id, type, INT16_MIN);
    });
    if (n < 1 || mIndex.end() - first < n) throw short(kNotFound);
    const CPStreamResIndex& entry = *(first + (n - 1));
    // A found id of 0 counts as missing, as a free entry's does.
    if (entry.type != type || entry.id == 0) throw short(kNotFound);
    return entry.id;
}

void CPStreamResourceStorage::SetResource(uint32_t type, short id, const CPDataEncoding&, const void* data,
                                          uint32_t size) {
    CheckWritable();
    size_t at = size_t(FindOrThrow(type, id));
    CPStreamResIndex& entry = mIndex[at];
    Touch(at);
    const uint32_t oldBegin = entry.begin, oldSize = entry.size, oldBloc = entry.blocSize;
    entry.modified = CPGetDate();
    entry.changed = 1;
    short free = 0;
    if (size <= entry.blocSize) {
        entry.size = WriteAt(entry.begin, data, size);
    } else if (FindEmptyPlace(size, &free)) {
        CPStreamResIndex& place = mIndex[size_t(free - 1)];
        Touch(size_t(free - 1));
        entry.size = WriteAt(place.begin, data, size);
        entry.begin = place.begin;
        entry.blocSize = place.blocSize;
        place.begin = oldBegin;
        place.size = oldSize;
        place.blocSize = oldBloc;
        place.modified = CPGetDate();
        place.changed = 1;
    } else {
        uint32_t begin = 0;
        entry.size = entry.blocSize = Append(data, size, &begin);
        entry.begin = begin;
        CPStreamResIndex old(0, short(0));
        old.begin = oldBegin;
        old.size = oldSize;
        old.blocSize = oldBloc;
        old.changed = 1;
        Insert(old);
    }
    Save();
}

void CPStreamResourceStorage::SetResourceName(uint32_t type, short id, const unsigned char* name) {
    CheckWritable();
    const size_t at = size_t(FindOrThrow(type, id));
    CPStreamResIndex& entry = mIndex[at];
    Touch(at);
    entry.SetName(name);
    entry.modified = CPGetDate();
    Save();
}

void CPStreamResourceStorage::PutTo(CPFormattedStream& out) {
    WriteText(out, "Version :", false);
    WriteNumber(out, mHeader.version, true);
    WriteText(out, "Data Offset :", false);
    WriteNumber(out, mHeader.dataOffset, true);
    WriteText(out, "Index Size :", false);
    WriteNumber(out, (long long)mIndex.size(), true);
    WriteText(out, "", true);
    const char* titles[] = {"No", "Marker", "Type", "ID", "Begin", "Size", "BlocSize", "End", "Changed", "Val1", "Name"};
    for (size_t i = 0; i < std::size(titles); ++i) WriteText(out, titles[i], i + 1 == std::size(titles));
    const int32_t length = mStream.GetLength();
    for (size_t i = 0; i < mIndex.size(); ++i) {
        const CPStreamResIndex& entry = mIndex[i];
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
