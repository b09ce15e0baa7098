#include "core/CPFilesPack.h"

#include "core/CPException.h"
#include "core/CPFiles.h"
#include "core/CPHandle.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kVersion = 1;
constexpr uint32_t kHeaderSize = 8;
constexpr uint32_t kArrayHeaderSize = 8;
// Markers of our streams are signed 32-bit.
constexpr uint64_t kMaxArchiveSize = 0x7FFFFFFF;

uint32_t LittleEndian(const uint8_t* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

int16_t Swap16(int16_t v) {
    return int16_t(__builtin_bswap16(uint16_t(v)));
}

// The archive says it is damaged: its directory does not fit the file.
[[noreturn]] void Damaged() {
    throw CPException(kIoErr, kCPErrorStrings, 4);
}

// A stored name is one plain name: it can never name a parent or a sub-folder.
bool PlainName(const unsigned char* name) {
    const int n = name[0];
    if (n == 0 || (n == 1 && name[1] == '.') || (n == 2 && name[1] == '.' && name[2] == '.')) return false;
    for (int i = 1; i <= n; ++i)
        if (name[i] == ':' || name[i] == '\\' || name[i] == 0) return false;
    return true;
}

bool IsPictureType(uint32_t type) {
    return type == CPFourCC("JPEG") || type == CPFourCC("GIFf") || type == CPFourCC("PICT");
}

// Stops the writer: the alert has told the user, nothing more is shown.
[[noreturn]] void StopPacking(short index) {
    CPAlertDialog(kCPFilesPackStrings, index);
    throw short(0);
}

void AppendItem(CPEncodableArray_T<CPFilesPackItem>& items, const CPFilesPackItem& item) {
    if (items.GetNumItems() >= uint32_t(INT16_MAX)) StopPacking(6);
    items.AddItem(item);
}

// Copies the data fork of a file at the archive's marker; the bytes written.
uint32_t CopyFile(const FSSpec& file, CPFileStream& archive) {
    CPFileStream source(file);
    int32_t length = 0;
    try {
        source.Open(kCPReadAccess);
        length = source.GetLength();
    } catch (const CPException&) {
        StopPacking(3);
    }
    if (uint64_t(uint32_t(archive.GetMarker())) + uint64_t(uint32_t(length)) > kMaxArchiveSize)
        StopPacking(5);
    std::vector<char> buffer(size_t(std::min<int32_t>(length, 1 << 16)));
    int32_t remaining = length;
    while (remaining > 0) {
        const int32_t n = std::min<int32_t>(remaining, int32_t(buffer.size()));
        try {
            source.ReadData(buffer.data(), n);
        } catch (const CPException&) {
            StopPacking(4);
        }
        archive.WriteData(buffer.data(), n);
        remaining -= n;
    }
    return uint32_t(length);
}

void WriteHeader(CPFileStream& stream, uint32_t directory) {
    stream.SetMarker(0, kCPFromStart);
    stream.WriteLong(kVersion);
    stream.WriteLong(directory);
}

} // namespace

// ---------------------------------------------------------------- items

void CPFilesPackItem::SetType(uint32_t code) {
    type[0] = uint8_t(code >> 24);
    type[1] = uint8_t(code >> 16);
    type[2] = uint8_t(code >> 8);
    type[3] = uint8_t(code);
}

void CPFilesPackItem::Encode(const CPDataEncoding& encoding) {
    CPEncodeString(name, encoding);
    lastUse = CPEncodeDate(lastUse, encoding);
    if (CPNeedByteSwapping(encoding)) {
        level = Swap16(level);
        offset = __builtin_bswap32(offset);
        length = __builtin_bswap32(length);
        lockCount = int32_t(__builtin_bswap32(uint32_t(lockCount)));
    }
}

void CPFilesPackItem::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) {
        level = Swap16(level);
        offset = __builtin_bswap32(offset);
        length = __builtin_bswap32(length);
        lockCount = int32_t(__builtin_bswap32(uint32_t(lockCount)));
    }
    lastUse = CPDecodeDate(lastUse, encoding);
    CPDecodeString(name, encoding);
}

bool CPFilesPackItem::NameIs(const unsigned char* other, bool withType) const {
    if (!other) return false;
    if (CPEqualString(name, other, false)) return true;
    if (!withType || kind == kCPFilesPackFolder || name[0] > 251) return false;
    unsigned char full[256];
    CPStrCopy(name, full);
    std::memcpy(full + 1 + full[0], type, 4);
    full[0] = uint8_t(full[0] + 4);
    return CPEqualString(full, other, false);
}

// ---------------------------------------------------------------- reading

CPFilesPack::CPFilesPack(const FSSpec& file, int32_t maxKilobytes)
    : mMaxMemory(uint32_t(std::clamp<int64_t>(int64_t(maxKilobytes) * 1024, 0, UINT32_MAX))) {
    Open(file);
}

CPFilesPack::CPFilesPack(const FSSpec& folder, const unsigned char* name, int32_t maxKilobytes)
    : mMaxMemory(uint32_t(std::clamp<int64_t>(int64_t(maxKilobytes) * 1024, 0, UINT32_MAX))) {
    FSSpec file;
    if (PlatformMakeSpec(PlatformSpecPath(folder), name, &file) != kNoErr) throw CPException(kFnfErr);
    Open(file);
}

CPFilesPack::~CPFilesPack() {
    for (Handle& h : mHandles)
        CPDisposeHandle(h);
}

void CPFilesPack::Open(const FSSpec& file) {
    mFile.SetFileSpec(file);
    mFile.Open(kCPReadAccess);
    const int32_t fileLength = mFile.GetLength();
    uint8_t header[kHeaderSize];
    mFile.ReadData(header, int32_t(kHeaderSize));
    uint32_t version = LittleEndian(header);
    uint32_t directory = LittleEndian(header + 4);
    // A version word whose low half is 0 was written in the other byte order.
    mEncoding = CPMacIntelEncoding();
    if ((version & 0xFFFF) == 0) {
        version = __builtin_bswap32(version);
        directory = __builtin_bswap32(directory);
        mEncoding = CPMacPowerPCEncoding();
    }
    if (version != kVersion) return;
    CheckDirectory(uint32_t(fileLength), directory);
}

void CPFilesPack::CheckDirectory(uint32_t fileLength, uint32_t directory) {
    if (directory < kHeaderSize || uint64_t(directory) + kArrayHeaderSize > fileLength) Damaged();
    mFile.SetMarker(int32_t(directory), kCPFromStart);
    uint8_t arrayHeader[kArrayHeaderSize];
    mFile.ReadData(arrayHeader, int32_t(kArrayHeaderSize));
    uint32_t count = LittleEndian(arrayHeader);
    uint32_t itemSize = LittleEndian(arrayHeader + 4);
    if (CPNeedByteSwapping(mEncoding)) {
        count = __builtin_bswap32(count);
        itemSize = __builtin_bswap32(itemSize);
    }
    if (itemSize != sizeof(CPFilesPackItem) || count > uint32_t(INT16_MAX) ||
        uint64_t(directory) + kArrayHeaderSize + uint64_t(count) * itemSize > fileLength)
        Damaged();
    mFile.SetMarker(int32_t(directory), kCPFromStart);
    mItems.GetFrom(mFile, mEncoding);
    if (mItems.GetNumItems() != count) Damaged();

    // Every entry must make sense before anything uses it: a known kind, levels that
    // nest (a level one deeper only right after a folder), data inside the data area.
    int16_t previousLevel = 0;
    bool previousIsFolder = true;
    for (uint32_t i = 1; i <= count; ++i) {
        CPFilesPackItem item;
        mItems.GetArrayItem(i, item);
        if (item.kind < kCPFilesPackFolder || item.kind > kCPFilesPackPicture) Damaged();
        if (item.level < 1 || item.level > previousLevel + 1 ||
            (item.level == previousLevel + 1 && !previousIsFolder))
            Damaged();
        if (item.kind != kCPFilesPackFolder &&
            (item.offset < kHeaderSize || uint64_t(item.offset) + item.length > directory))
            Damaged();
        item.handle = 0;
        item.lastUse = 0;
        item.lockCount = 0;
        mItems.SetArrayItem(i, item);
        previousLevel = item.level;
        previousIsFolder = item.kind == kCPFilesPackFolder;
    }
    mCount = short(count);
    mHandles.assign(size_t(count) + 1, nullptr);
}

bool CPFilesPack::WithType() const {
    return mEncoding.stringEncoding == kCPWindowsLatin1Encoding;
}

bool CPFilesPack::GetItem(short i, CPFilesPackItem& item) const {
    if (i < 1 || i > mCount) return false;
    mItems.GetArrayItem(uint32_t(i), item);
    return true;
}

uint32_t CPFilesPack::GetType(short i) const {
    CPFilesPackItem item;
    return GetItem(i, item) ? item.GetType() : 0;
}

bool CPFilesPack::GetFolder(short i, short* parent) const {
    CPFilesPackItem item;
    if (!GetItem(i, item)) return false;
    const int16_t level = item.level;
    if (level == 1) {
        if (parent) *parent = 0;
        return true;
    }
    for (short j = short(i - 1); j >= 1; --j) {
        GetItem(j, item);
        if (item.level < level) {
            if (item.level != level - 1 || item.kind != kCPFilesPackFolder) return false;
            if (parent) *parent = j;
            return true;
        }
    }
    return false;
}

bool CPFilesPack::FolderLevel(short parent, int16_t* level) const {
    if (parent == 0) {
        *level = 0;
        return true;
    }
    CPFilesPackItem item;
    if (!GetItem(parent, item) || item.kind != kCPFilesPackFolder) return false;
    *level = item.level;
    return true;
}

bool CPFilesPack::GetSubFile(short parent, short n, short* index, bool* isFolder) const {
    int16_t level = 0;
    if (n < 1 || !FolderLevel(parent, &level)) return false;
    short found = 0;
    CPFilesPackItem item;
    for (short j = short(parent + 1); j >= 1 && GetItem(j, item) && item.level > level; ++j) {
        if (item.level != level + 1 || ++found != n) continue;
        if (index) *index = j;
        if (isFolder) *isFolder = item.kind == kCPFilesPackFolder;
        return true;
    }
    return false;
}

bool CPFilesPack::GetSubFile(short parent, const unsigned char* name, short* index, bool* isFolder) const {
    int16_t level = 0;
    if (!name || !FolderLevel(parent, &level)) return false;
    const bool withType = WithType();
    CPFilesPackItem item;
    for (short j = short(parent + 1); j >= 1 && GetItem(j, item) && item.level > level; ++j) {
        if (item.level != level + 1 || !item.NameIs(name, withType)) continue;
        if (index) *index = j;
        if (isFolder) *isFolder = item.kind == kCPFilesPackFolder;
        return true;
    }
    return false;
}

bool CPFilesPack::GetSubFile(short parent, short n, unsigned char* name, bool* isFolder) const {
    short index = 0;
    if (!GetSubFile(parent, n, &index, isFolder)) return false;
    CPFilesPackItem item;
    GetItem(index, item);
    if (name) CPStrCopy(item.name, name);
    return true;
}

bool CPFilesPack::SubItemExists(short parent, const unsigned char* name) const {
    return GetSubFile(parent, name, static_cast<short*>(nullptr), nullptr);
}

Handle CPFilesPack::GetHandle(short i) {
    CPFilesPackItem item;
    if (!GetItem(i, item) || item.kind == kCPFilesPackFolder) return nullptr;
    if (!mHandles[size_t(i)]) {
        if (uint64_t(item.length) + mUsedMemory > mMaxMemory) FreeMemory(item.length);
        CPStackHandle data(size_t(item.length));
        if (item.length) {
            mFile.SetMarker(int32_t(item.offset), kCPFromStart);
            mFile.ReadData(*data.Get(), int32_t(item.length));
        }
        mHandles[size_t(i)] = data.Release();
        mUsedMemory += item.length;
    }
    item.lockCount++;
    item.lastUse = PlatformTickCount();
    mItems.SetArrayItem(uint32_t(i), item);
    return mHandles[size_t(i)];
}

Handle CPFilesPack::GetHandle(short parent, const unsigned char* name, short* index) {
    short found = 0;
    if (!GetSubFile(parent, name, &found, nullptr)) return nullptr;
    if (index) *index = found;
    return GetHandle(found);
}

void CPFilesPack::FreeHandle(short i, Handle) {
    CPFilesPackItem item;
    if (!GetItem(i, item) || item.lockCount <= 0) return;
    item.lockCount--;
    mItems.SetArrayItem(uint32_t(i), item);
}

bool CPFilesPack::FreeMemory(uint32_t bytes) {
    std::vector<CPFilesPackFree> candidates;
    CPFilesPackItem item;
    for (short i = 1; i <= mCount; ++i) {
        GetItem(i, item);
        if (mHandles[size_t(i)] && item.lockCount == 0) candidates.push_back({i, item.lastUse});
    }
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const CPFilesPackFree& a, const CPFilesPackFree& b) { return a.lastUse < b.lastUse; });
    uint64_t freed = 0;
    for (const CPFilesPackFree& c : candidates) {
        if (freed >= bytes) break;
        GetItem(short(c.index), item);
        CPDisposeHandle(mHandles[size_t(c.index)]);
        mUsedMemory -= item.length;
        freed += item.length;
    }
    return freed >= bytes;
}

bool CPFilesPack::GetFileSpec(short i, FSSpec* spec) const {
    std::vector<short> chain;
    for (short at = i; at != 0;) {
        CPFilesPackItem item;
        if (!GetItem(at, item) || chain.size() > size_t(mCount)) return false;
        chain.push_back(at);
        if (!GetFolder(at, &at)) return false;
    }
    if (chain.empty()) return false;
    FSSpec current;
    if (PlatformPathToSpec(mFile.GetFileSpec().folder, &current) != kNoErr) return false;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        CPFilesPackItem item;
        GetItem(*it, item);
        FSSpec next;
        if (!PlainName(item.name) || !CPGetSubFile(current, item.name, &next)) return false;
        current = std::move(next);
    }
    if (spec) *spec = std::move(current);
    return true;
}

// ---------------------------------------------------------------- containers

CPFileContainer::CPFileContainer(const FSSpec& folder) : mKind(kFolder), mSpec(folder) {}

CPFileContainer::CPFileContainer(const unsigned char* path) : mKind(kPathPrefix) {
    if (path) mPath.assign(reinterpret_cast<const char*>(path + 1), path[0]);
}

CPFileContainer::CPFileContainer(CPFilesPack* pack, short item)
    : mKind(kPackFolder), mPack(pack), mItem(item) {}

CPFileContainer::CPFileContainer(const CPFileContainer* parent, const unsigned char* name) {
    if (!parent || !name) return;
    mKind = parent->mKind;
    switch (mKind) {
    case kFolder:
        // The reference is kept even when the folder does not exist: nothing is found in it.
        if (!CPGetSubFile(parent->mSpec, name, &mSpec) && mSpec.name[0] == 0) mKind = kNone;
        break;
    case kPathPrefix:
        mPath = parent->mPath;
        mPath.append(reinterpret_cast<const char*>(name + 1), name[0]);
        if (mPath.size() > 255) mPath.resize(255);
        break;
    case kPackFolder: {
        mPack = parent->mPack;
        short index = 0;
        bool isFolder = false;
        mItem = parent->mItem >= 0 && mPack && mPack->GetSubFile(parent->mItem, name, &index, &isFolder)
                    ? index
                    : -1;
        break;
    }
    case kNone:
        break;
    }
}

bool CPFileContainer::SubItemExists(const unsigned char* name) const {
    switch (mKind) {
    case kFolder: {
        FSSpec spec;
        return name && CPGetSubFile(mSpec, name, &spec);
    }
    case kPackFolder:
        return mPack && mItem >= 0 && mPack->SubItemExists(mItem, name);
    case kPathPrefix:
        CPBeep();
        return false;
    case kNone:
        break;
    }
    return false;
}

bool CPFileContainer::GetSubFileSpec(const unsigned char* name, FSSpec* spec) const {
    if (!name) return false;
    if (mKind == kFolder) {
        FSSpec found;
        if (!CPGetSubFile(mSpec, name, &found)) return false;
        if (spec) *spec = std::move(found);
        return true;
    }
    short index = 0;
    if (mKind == kPackFolder && mPack && mItem >= 0 && mPack->GetSubFile(mItem, name, &index, nullptr))
        return mPack->GetFileSpec(index, spec);
    return false;
}

bool CPFileContainer::GetSubFileSpec(short n, FSSpec* spec, bool* isFolder) const {
    if (mKind == kFolder) {
        FSSpec found;
        bool folder = false;
        if (!CPGetNthDirectoryItem(mSpec, n, &found, &folder)) return false;
        if (spec) *spec = std::move(found);
        if (isFolder) *isFolder = folder;
        return true;
    }
    short index = 0;
    if (mKind == kPackFolder && mPack && mItem >= 0 && mPack->GetSubFile(mItem, n, &index, isFolder))
        return mPack->GetFileSpec(index, spec);
    return false;
}

bool CPFileContainer::GetSubFileName(short n, unsigned char* name, bool* isFolder) const {
    if (mKind == kFolder) {
        FSSpec found;
        bool folder = false;
        if (!CPGetNthDirectoryItem(mSpec, n, &found, &folder)) return false;
        if (name) CPStrCopy(found.name, name);
        if (isFolder) *isFolder = folder;
        return true;
    }
    if (mKind == kPackFolder && mPack && mItem >= 0) return mPack->GetSubFile(mItem, n, name, isFolder);
    return false;
}

bool CPFileContainer::SubItemIsVisible(const unsigned char* name) const {
    if (mKind == kPackFolder) return true;
    if (mKind != kFolder || !name) return false;
    FSSpec spec;
    if (!CPGetSubFile(mSpec, name, &spec)) return false;
    uint16_t flags = 0;
    if (PlatformGetFinderFlags(spec, &flags) != kNoErr) return true;
    return (flags & kFinderFlagInvisible) == 0;
}

// ---------------------------------------------------------------- writing

void CPMakeFilesPack(const FSSpec& folder, CPEncodableArray_T<CPFilesPackItem>& items, short level,
                     CPFileStream& stream) {
    for (int n = 1;; ++n) {
        FSSpec entry;
        bool isFolder = false;
        const int16_t err = PlatformGetNthFolderItem(folder, n, &entry, &isFolder);
        if (err == kFnfErr) break;
        if (err != kNoErr) throw CPException(err);
        uint16_t flags = 0;
        if (PlatformGetFinderFlags(entry, &flags) == kNoErr && (flags & kFinderFlagInvisible)) continue;
        if (CPEqualFileSpec(entry, stream.GetFileSpec())) continue;

        CPFilesPackItem item{};
        CPStrCopy(entry.name, item.name);
        item.level = level;
        item.offset = uint32_t(stream.GetMarker());
        if (isFolder) {
            // Windows-only support files stay out of the archive.
            if (CPEqualString(entry.name, CPString("WIN"), true)) continue;
            item.kind = kCPFilesPackFolder;
            AppendItem(items, item);
            CPMakeFilesPack(entry, items, short(level + 1), stream);
            continue;
        }
        PlatformFInfo info;
        if (PlatformGetFInfo(entry, &info) != kNoErr) info = PlatformFInfo();
        item.SetType(info.fdType);
        // Pictures keep the bytes of their file; every file's data is packed, so the
        // archive reads back whatever its type.
        item.kind = IsPictureType(info.fdType) ? kCPFilesPackPicture : kCPFilesPackDataFile;
        item.length = CopyFile(entry, stream);
        AppendItem(items, item);
    }
}

bool CPMakeFilesPack(uint32_t type, uint32_t creator, const unsigned char* defaultName) {
    FSSpec chosen;
    if (!CPStandardChooseFile(CPString(short(kCPFilesPackStrings), short(1)), nullptr, nullptr, -1, false,
                              nullptr, &chosen))
        return false;
    FSSpec folder;
    if (int16_t err = PlatformGetParent(chosen, &folder)) throw CPException(err);
    FSSpec archive;
    bool replacing = false;
    if (!CPStandardSaveFile(CPString(short(kCPFilesPackStrings), short(2)), defaultName, nullptr, creator,
                            &archive, &replacing))
        return false;

    CPFileStream stream(archive);
    stream.Create(creator, type, true);
    try {
        stream.Open(kCPReadWriteAccess);
        WriteHeader(stream, 0);
        CPEncodableArray_T<CPFilesPackItem> items;
        CPMakeFilesPack(folder, items, 1, stream);
        const uint32_t directory = uint32_t(stream.GetMarker());
        if (uint64_t(directory) + items.GetPutSize() > kMaxArchiveSize) StopPacking(5);
        items.PutTo(stream, CPMacIntelEncoding());
        WriteHeader(stream, directory);
        stream.Close();
    } catch (...) {
        // No half-written archive is left behind.
        try {
            stream.Close();
        } catch (...) {
            // Undoing after a failure: the first failure is the one passed on.
        }
        try {
            stream.Delete();
        } catch (...) {
            // Undoing after a failure: the first failure is the one passed on.
        }
        throw;
    }
    return true;
}
