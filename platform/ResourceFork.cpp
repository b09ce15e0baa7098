// Reader and writer of the classic resource-file format.
//
// Layout (all integers big-endian):
//   0    header: data offset, map offset, data length, map length (4 bytes each);
//        the rest of the 256-byte header area is reserved (zero when we write)
//   data area: records, each a 4-byte length then its bytes
//   map: 16-byte copy of the header, 4-byte next-map handle, 2-byte file reference,
//        2-byte attributes, 2-byte type-list offset, 2-byte name-list offset (both from
//        the map's start); type list: count - 1 (0xFFFF when empty), then per type
//        its code, count - 1, offset of its reference list from the type list's start;
//        reference entries of 12 bytes: id, name offset from the name list (0xFFFF for
//        none), attributes, 24-bit data offset from the data area, 4 reserved bytes;
//        name list: length-prefixed names.
//
// What we write is compact and depends only on the fork's contents: data at 256, the
// map right after the data, the type list at 28 in the map, the reference lists right
// after it, then the name list. Types come in order of first appearance in `resources`,
// each type's references (and their data records) in vector order, and the names of
// the named resources in that same reference order, one entry per resource. Handles,
// file reference and the reserved bytes are zero.
//
// The reader accepts any sound fork (other offsets, gaps, trailing bytes, a header copy
// that does not match), but checks every offset, count and length against the fork, and
// refuses overlapping areas, data records or reference lists and types listed twice.
#include "platform/ResourceFork.h"
#include "platform/FileCalls.h"
#include "platform/StoreCounters.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>

#ifndef KAMBRIO_DEFAULT_RESOURCE_FILE
#define KAMBRIO_DEFAULT_RESOURCE_FILE "Kambrio.rsrc"
#endif

namespace {

constexpr uint64_t kHeaderArea = 256;
constexpr uint64_t kMapHeaderSize = 28;
constexpr uint64_t kTypeEntrySize = 8;
constexpr uint64_t kRefEntrySize = 12;
constexpr uint16_t kNoName = 0xFFFF;

uint32_t Get8(std::string_view b, uint64_t at) {
    return uint8_t(b[at]);
}
uint32_t Get16(std::string_view b, uint64_t at) {
    return (Get8(b, at) << 8) | Get8(b, at + 1);
}
uint32_t Get24(std::string_view b, uint64_t at) {
    return (Get8(b, at) << 16) | Get16(b, at + 1);
}
uint32_t Get32(std::string_view b, uint64_t at) {
    return (Get16(b, at) << 16) | Get16(b, at + 2);
}

void Append16(std::string& out, uint32_t v) {
    out += char(v >> 8);
    out += char(v);
}
void Append24(std::string& out, uint32_t v) {
    out += char(v >> 16);
    Append16(out, v);
}
void Append32(std::string& out, uint32_t v) {
    Append16(out, v >> 16);
    Append16(out, v);
}

// [begin, begin + length) lies inside [low, high].
bool Inside(uint64_t begin, uint64_t length, uint64_t low, uint64_t high) {
    return begin >= low && begin <= high && length <= high - begin;
}

struct Span {
    uint64_t begin;
    uint64_t end;
    bool operator<(const Span& o) const { return begin < o.begin || (begin == o.begin && end < o.end); }
};

bool Disjoint(std::vector<Span>& spans) {
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].begin < spans[i - 1].end) return false;
    return true;
}

// A reference entry, checked, before anything is copied.
struct RefEntry {
    uint32_t type;
    int16_t id;
    uint8_t attributes;
    bool hasName;
    uint64_t nameAt; // in the map
    uint64_t dataAt; // in the data area, after the length
    uint32_t length;
};

int16_t ReadErrorFromErrno(int e) {
    switch (e) {
    case ENOENT:
        return kFnfErr;
    case EACCES:
    case EPERM:
        return kPermErr;
    default:
        return kIoErr;
    }
}

int16_t WriteErrorFromErrno(int e) {
    switch (e) {
    case ENOSPC:
    case EDQUOT:
        return kDskFulErr;
    case EACCES:
    case EPERM:
        return kWrPermErr;
    case EROFS:
        return kVLckdErr;
    case ENOENT:
        return kFnfErr;
    default:
        return kIoErr;
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = PlatformStoreWrite(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

// Replaces path with bytes so that a crash leaves the old file or the new one: the new
// contents go to a temporary file of the same folder, which is synced and renamed over
// path, and the folder is synced so the rename itself survives.
bool WriteFileDurably(const std::string& path, std::string_view bytes, int16_t& error) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) {
        error = kBdNamErr;
        return false;
    }
    static std::atomic<unsigned> sCounter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = (folder == "/" ? "" : folder) + "/." + name + ".tmp" + std::to_string(getpid()) + "-" +
               std::to_string(sCounter++);
        fd = PlatformSysOpen(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100)) {
            error = WriteErrorFromErrno(errno);
            return false;
        }
    }
    // A replaced file keeps its permissions.
    struct stat old;
    if (PlatformSysStat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) PlatformSysFChmod(fd, old.st_mode & 07777);

    bool ok = WriteAll(fd, bytes) && PlatformStoreSync(fd) == 0;
    int savedErrno = errno;
    if (PlatformSysClose(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && PlatformSysRename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        PlatformSysUnlink(temp.c_str());
        error = WriteErrorFromErrno(savedErrno);
        return false;
    }
    int dir = PlatformSysOpen(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || PlatformStoreSync(dir) != 0) {
        error = WriteErrorFromErrno(errno);
        if (dir >= 0) PlatformSysClose(dir);
        return false;
    }
    PlatformSysClose(dir);
    error = kNoErr;
    return true;
}

} // namespace

bool PlatformResourceFork::Parse(std::string_view bytes, PlatformResourceFork& out, int16_t& error) {
    PlatformResourceFork fork;
    error = kMapReadErr;
    if (bytes.empty()) {
        out = std::move(fork);
        error = kNoErr;
        return true;
    }
    const uint64_t size = bytes.size();
    if (size < 16) return false;
    const uint64_t dataOffset = Get32(bytes, 0);
    const uint64_t mapOffset = Get32(bytes, 4);
    const uint64_t dataLength = Get32(bytes, 8);
    const uint64_t mapLength = Get32(bytes, 12);
    if (!Inside(dataOffset, dataLength, kHeaderArea, size) ||
        !Inside(mapOffset, mapLength, kHeaderArea, size))
        return false;
    if (dataLength > 0 && mapOffset < dataOffset + dataLength && dataOffset < mapOffset + mapLength)
        return false;
    if (mapLength < kMapHeaderSize + 2) return false;

    const std::string_view map = bytes.substr(mapOffset, mapLength);
    const std::string_view data = bytes.substr(dataOffset, dataLength);
    fork.mapAttributes = uint16_t(Get16(map, 22));
    const uint64_t typeList = Get16(map, 24);
    const uint64_t nameList = Get16(map, 26);
    if (typeList < kMapHeaderSize || typeList + 2 > mapLength) return false;
    if (nameList < kMapHeaderSize || nameList > mapLength) return false;
    const uint64_t typeCount = (Get16(map, typeList) + 1) & 0xFFFF;
    const uint64_t typesEnd = typeList + 2 + typeCount * kTypeEntrySize;
    if (typesEnd > mapLength) return false;

    // The reference lists first: once they are known to be apart, the entries they hold
    // are bounded by the map's size.
    std::vector<Span> refLists;
    std::vector<uint32_t> types;
    for (uint64_t t = 0; t < typeCount; ++t) {
        const uint64_t entry = typeList + 2 + t * kTypeEntrySize;
        const uint64_t count = Get16(map, entry + 4) + 1;
        const uint64_t listStart = typeList + Get16(map, entry + 6);
        const uint64_t listEnd = listStart + count * kRefEntrySize;
        if (listStart < typesEnd || listEnd > mapLength) return false;
        refLists.push_back({listStart, listEnd});
        types.push_back(Get32(map, entry));
    }
    std::sort(types.begin(), types.end());
    if (std::adjacent_find(types.begin(), types.end()) != types.end()) return false;
    if (!Disjoint(refLists)) return false;

    std::vector<RefEntry> refs;
    std::vector<Span> records;
    for (uint64_t t = 0; t < typeCount; ++t) {
        const uint64_t entry = typeList + 2 + t * kTypeEntrySize;
        const uint32_t type = Get32(map, entry);
        const uint64_t count = Get16(map, entry + 4) + 1;
        const uint64_t listStart = typeList + Get16(map, entry + 6);
        for (uint64_t r = 0; r < count; ++r) {
            const uint64_t at = listStart + r * kRefEntrySize;
            RefEntry ref;
            ref.type = type;
            ref.id = int16_t(Get16(map, at));
            const uint32_t nameOffset = Get16(map, at + 2);
            ref.attributes = uint8_t(Get8(map, at + 4));
            const uint64_t recordAt = Get24(map, at + 5);
            if (recordAt + 4 > dataLength) return false;
            ref.length = Get32(data, recordAt);
            ref.dataAt = recordAt + 4;
            if (ref.length > dataLength - ref.dataAt) return false;
            records.push_back({recordAt, ref.dataAt + ref.length});
            ref.hasName = nameOffset != kNoName;
            ref.nameAt = nameList + nameOffset;
            if (ref.hasName && (ref.nameAt >= mapLength || Get8(map, ref.nameAt) >= mapLength - ref.nameAt))
                return false;
            refs.push_back(ref);
        }
    }
    if (!Disjoint(records)) return false;

    // Every record is distinct, so the copies add up to at most the data area.
    fork.resources.reserve(refs.size());
    for (const RefEntry& ref : refs) {
        PlatformResource& res = fork.resources.emplace_back();
        res.type = ref.type;
        res.id = ref.id;
        res.attributes = ref.attributes;
        res.hasName = ref.hasName;
        if (ref.hasName) res.name = std::string(map.substr(ref.nameAt + 1, Get8(map, ref.nameAt)));
        res.data = std::string(data.substr(ref.dataAt, ref.length));
    }
    out = std::move(fork);
    error = kNoErr;
    return true;
}

bool PlatformResourceFork::Serialize(std::string& out, int16_t& error) const {
    std::vector<PlatformResourceView> views;
    views.reserve(resources.size());
    for (const PlatformResource& res : resources)
        views.push_back({res.type, res.id, res.attributes, res.hasName, res.name, res.data});
    return Serialize(views, mapAttributes, out, error);
}

bool PlatformResourceFork::Serialize(const std::vector<PlatformResourceView>& resources, uint16_t mapAttributes,
                                     std::string& out, int16_t& error) {
    out.clear();
    error = kAddResFailed;
    // What cannot be written leaves no bytes behind: callers read an empty result as failure.
    const auto fail = [&out] {
        out.clear();
        return false;
    };
    // Types in order of first appearance, each with its resources in vector order.
    std::vector<std::vector<const PlatformResourceView*>> groups;
    std::unordered_map<uint32_t, size_t> groupOf;
    for (const PlatformResourceView& res : resources) {
        auto [it, added] = groupOf.try_emplace(res.type, groups.size());
        if (added) groups.emplace_back();
        groups[it->second].push_back(&res);
    }
    // 0xFFFF as count - 1 stands for an empty type list.
    if (groups.size() > 0xFFFF) return fail();

    // The data go straight into the output after the header area: the data area is most
    // of a fork (megabytes), so the output is sized once, map and names included, and
    // every byte is copied once.
    size_t dataBytes = 0, nameBytes = 0;
    for (const PlatformResourceView& res : resources) {
        dataBytes += 4 + res.data.size();
        if (res.hasName) nameBytes += 1 + res.name.size();
    }
    std::string refLists, names;
    std::string typeList;
    refLists.reserve(resources.size() * kRefEntrySize);
    names.reserve(nameBytes);
    out.reserve(kHeaderArea + dataBytes + kMapHeaderSize + 2 + groups.size() * kTypeEntrySize +
                resources.size() * kRefEntrySize + nameBytes);
    out.resize(kHeaderArea, '\0');
    Append16(typeList, uint32_t(groups.size()) - 1);
    const uint64_t refListsStart = 2 + groups.size() * kTypeEntrySize;
    for (const auto& group : groups) {
        const uint64_t listOffset = refListsStart + refLists.size();
        if (group.size() > 0x10000 || listOffset > 0xFFFF) return fail();
        Append32(typeList, group.front()->type);
        Append16(typeList, uint32_t(group.size() - 1));
        Append16(typeList, uint32_t(listOffset));
        for (const PlatformResourceView* res : group) {
            Append16(refLists, uint16_t(res->id));
            if (res->hasName) {
                if (res->name.size() > 255 || names.size() >= kNoName) return fail();
                Append16(refLists, uint32_t(names.size()));
                names += char(res->name.size());
                names += res->name;
            } else {
                Append16(refLists, kNoName);
            }
            refLists += char(res->attributes);
            const uint64_t dataOffset = out.size() - kHeaderArea;
            if (dataOffset > 0xFFFFFF || res->data.size() > 0xFFFFFFFFu) return fail();
            Append24(refLists, uint32_t(dataOffset));
            Append32(refLists, 0);
            Append32(out, uint32_t(res->data.size()));
            out += res->data;
        }
    }
    const uint64_t dataSize = out.size() - kHeaderArea;
    const uint64_t nameListOffset = kMapHeaderSize + typeList.size() + refLists.size();
    if (nameListOffset > 0xFFFF) return fail();
    const uint64_t mapLength = nameListOffset + names.size();
    const uint64_t mapOffset = kHeaderArea + dataSize;
    if (mapOffset + mapLength > 0xFFFFFFFFu) return fail();

    std::string header;
    Append32(header, uint32_t(kHeaderArea));
    Append32(header, uint32_t(mapOffset));
    Append32(header, uint32_t(dataSize));
    Append32(header, uint32_t(mapLength));

    out.replace(0, header.size(), header);
    out += header;
    Append32(out, 0); // next-map handle
    Append16(out, 0); // file reference
    Append16(out, mapAttributes);
    Append16(out, uint32_t(kMapHeaderSize));
    Append16(out, uint32_t(nameListOffset));
    out += typeList;
    out += refLists;
    out += names;
    error = kNoErr;
    return true;
}

std::string PlatformResourceFork::Serialize() const {
    std::string out;
    int16_t error;
    Serialize(out, error);
    return out;
}

bool PlatformResourceFork::ReadFile(const std::string& path, PlatformResourceFork& out, int16_t& error) {
    int fd = PlatformSysOpen(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = ReadErrorFromErrno(errno);
        return false;
    }
    std::string bytes;
    struct stat st;
    bool ok = PlatformSysFStat(fd, &st) == 0;
    int savedErrno = errno;
    if (ok && uint64_t(st.st_size) > 0xFFFFFFFFu) {
        // Offsets are 32-bit: no sound fork is that large.
        PlatformSysClose(fd);
        error = kMapReadErr;
        return false;
    }
    if (ok) {
        bytes.reserve(size_t(st.st_size));
        char buffer[65536];
        for (;;) {
            ssize_t n = PlatformSysRead(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ok = false;
                savedErrno = errno;
                break;
            }
            if (n == 0) break;
            bytes.append(buffer, size_t(n));
            if (bytes.size() > 0xFFFFFFFFu) {
                PlatformSysClose(fd);
                error = kMapReadErr;
                return false;
            }
        }
    }
    PlatformSysClose(fd);
    if (!ok) {
        error = ReadErrorFromErrno(savedErrno);
        return false;
    }
    return Parse(bytes, out, error);
}

bool PlatformResourceFork::WriteFile(const std::string& path, int16_t& error) const {
    std::string bytes;
    if (!Serialize(bytes, error)) return false;
    return WriteFileDurably(path, bytes, error);
}

namespace {

// Below this many resources a walk costs less than keeping an index.
constexpr size_t kIndexedFrom = 32;

uint64_t IndexKey(uint32_t type, int16_t id) { return uint64_t(type) << 16 | uint16_t(id); }

} // namespace

void PlatformResourceFork::Index() const {
    if (mIndexedData == resources.data() && mIndexedSize == resources.size()) return;
    mIndex.clear();
    mIndex.reserve(resources.size());
    // The first of two resources with one type and id is the one found, as by a walk.
    for (size_t i = 0; i < resources.size(); ++i) mIndex.emplace(IndexKey(resources[i].type, resources[i].id), i);
    mIndexedData = resources.data();
    mIndexedSize = resources.size();
}

const PlatformResource* PlatformResourceFork::Find(uint32_t type, int16_t id) const {
    if (resources.size() >= kIndexedFrom) {
        Index();
        const auto it = mIndex.find(IndexKey(type, id));
        if (it == mIndex.end()) return nullptr;
        if (it->second < resources.size()) {
            const PlatformResource& res = resources[it->second];
            if (res.type == type && res.id == id) return &res;
        }
        // The vector was changed in place since: walk it, and index it again next time.
        mIndexedData = nullptr;
    }
    for (const PlatformResource& res : resources)
        if (res.type == type && res.id == id) return &res;
    return nullptr;
}

PlatformResource* PlatformResourceFork::Find(uint32_t type, int16_t id) {
    return const_cast<PlatformResource*>(std::as_const(*this).Find(type, id));
}

const PlatformResource* PlatformResourceFork::FindNamed(uint32_t type, std::string_view name) const {
    for (const PlatformResource& res : resources)
        if (res.type == type && res.hasName && res.name == name) return &res;
    return nullptr;
}

void PlatformResourceFork::Put(const PlatformResource& resource) {
    if (PlatformResource* existing = Find(resource.type, resource.id)) {
        *existing = resource;
        return;
    }
    // After the last resource of its type, so each type's resources stay together.
    auto last = std::find_if(resources.rbegin(), resources.rend(),
                             [&](const PlatformResource& r) { return r.type == resource.type; });
    resources.insert(last == resources.rend() ? resources.end() : last.base(), resource);
    mIndexedData = nullptr;
}

bool PlatformResourceFork::Remove(uint32_t type, int16_t id) {
    auto it = std::find_if(resources.begin(), resources.end(),
                           [&](const PlatformResource& r) { return r.type == type && r.id == id; });
    if (it == resources.end()) return false;
    resources.erase(it);
    mIndexedData = nullptr;
    return true;
}

namespace {

std::mutex gAppMutex;
PlatformResourceFork gAppResources;
bool gAppLoaded = false;
uint64_t gAppGeneration = 0;

std::string DefaultResourcePath() {
    const char* path = std::getenv("KAMBRIO_RESOURCES");
    return path && *path ? path : KAMBRIO_DEFAULT_RESOURCE_FILE;
}

bool LoadAppResourcesLocked(const std::string& path, int16_t& error) {
    PlatformResourceFork fork;
    bool ok = PlatformResourceFork::ReadFile(path, fork, error);
    gAppResources = ok ? std::move(fork) : PlatformResourceFork();
    // Indexed here, under the lock: every later lookup only reads.
    gAppResources.Index();
    gAppLoaded = true;
    ++gAppGeneration;
    return ok;
}

} // namespace

const PlatformResourceFork& PlatformAppResources() {
    std::lock_guard lock(gAppMutex);
    if (!gAppLoaded) {
        std::string path = DefaultResourcePath();
        int16_t error;
        if (!LoadAppResourcesLocked(path, error))
            std::fprintf(stderr, "kambrio: cannot read the application's resources %s (error %d)\n",
                         path.c_str(), error);
    }
    return gAppResources;
}

bool PlatformLoadAppResources(const std::string& path) {
    std::lock_guard lock(gAppMutex);
    int16_t error;
    return LoadAppResourcesLocked(path.empty() ? DefaultResourcePath() : path, error);
}

uint64_t PlatformAppResourcesGeneration() {
    std::lock_guard lock(gAppMutex);
    return gAppGeneration;
}

bool PlatformGetIndString(int16_t listId, int16_t index, std::string& out) {
    out.clear();
    const PlatformResource* list = PlatformAppResources().Find(CPFourCC("STR#"), listId);
    if (!list || index < 1) return false;
    std::string_view data = list->data;
    if (data.size() < 2 || uint32_t(index) > Get16(data, 0)) return false;
    size_t at = 2;
    for (int16_t item = 1;; ++item) {
        if (at >= data.size()) return false;
        size_t length = Get8(data, at);
        if (length > data.size() - at - 1) return false;
        if (item == index) {
            out.assign(data.substr(at + 1, length));
            return true;
        }
        at += 1 + length;
    }
}
