#include "platform/ForkJournal.h"
#include "platform/FileCalls.h"
#include "platform/Hash.h"
#include "platform/StoreCounters.h"

#include "platform/ResourceFork.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint32_t kJournalMagic = 0x4B4A524E; // "KJRN"
constexpr uint32_t kJournalVersion = 1;
constexpr uint64_t kHeaderSize = 32;
constexpr uint64_t kEntryHeaderSize = 16;
constexpr uint64_t kMinPayload = 7; // op, type, id
constexpr uint64_t kFoldMin = 1 << 20;

enum : uint8_t { kOpAdd = 1, kOpSet = 2, kOpRemove = 3, kOpRename = 4 };

// Limits of what the classic format can hold (see PlatformResourceFork::Serialize),
// taken conservatively so that a fork we accept can always be written.
constexpr int64_t kMaxMapBeforeNames = 0xFFFF;
constexpr int64_t kMaxNameBytes = 0xFFFF;
constexpr int64_t kMaxDataBytes = 0xFFFFFF + 4;

// Set while the journal code itself reads or writes forks, so that the settling hooks
// of the file layer leave it alone.
thread_local int tInside = 0;
struct Inside {
    Inside() { ++tInside; }
    ~Inside() { --tInside; }
};

uint64_t Hash(uint64_t seed, std::string_view bytes) {
    return PlatformHash64(seed, bytes.data(), bytes.size());
}

void Put8(std::string& out, uint32_t v) {
    out += char(uint8_t(v));
}
void Put16(std::string& out, uint32_t v) {
    Put8(out, v);
    Put8(out, v >> 8);
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v);
    Put16(out, v >> 16);
}
void Put64(std::string& out, uint64_t v) {
    Put32(out, uint32_t(v));
    Put32(out, uint32_t(v >> 32));
}
uint64_t Get(std::string_view b, size_t at, int bytes) {
    uint64_t v = 0;
    for (int k = bytes - 1; k >= 0; --k)
        v = (v << 8) | uint8_t(b[at + size_t(k)]);
    return v;
}

uint64_t EntryHash(uint64_t salt, uint32_t seq, std::string_view payload) {
    return Hash(salt ^ (uint64_t(seq) << 32) ^ payload.size(), payload);
}

std::string Header(uint64_t salt, uint64_t baseHash) {
    std::string h;
    Put32(h, kJournalMagic);
    Put32(h, kJournalVersion);
    Put64(h, salt);
    Put64(h, baseHash);
    Put64(h, Hash(0, h));
    return h;
}

// The salt and base hash of a sound header.
bool ParseHeader(std::string_view journal, uint64_t* salt, uint64_t* baseHash) {
    if (journal.size() < kHeaderSize) return false;
    if (Get(journal, 0, 4) != kJournalMagic || Get(journal, 4, 4) != kJournalVersion) return false;
    if (Get(journal, 24, 8) != Hash(0, journal.substr(0, 24))) return false;
    *salt = Get(journal, 8, 8);
    *baseHash = Get(journal, 16, 8);
    return true;
}

uint64_t NewSalt(uint64_t old) {
    static std::random_device device;
    uint64_t salt;
    do {
        salt = (uint64_t(device()) << 32) ^ device();
    } while (salt == old || salt == 0);
    return salt;
}

std::string PayloadHead(uint8_t op, uint32_t type, int16_t id) {
    std::string p;
    Put8(p, op);
    Put32(p, type);
    Put16(p, uint16_t(id));
    return p;
}

void PutName(std::string& p, const unsigned char* name) {
    Put8(p, name ? 1 : 0);
    Put8(p, name ? name[0] : 0);
    if (name) p.append(reinterpret_cast<const char*>(name + 1), name[0]);
}

bool WriteAllAt(int fd, std::string_view bytes, uint64_t at) {
    while (!bytes.empty()) {
        const ssize_t n = PlatformStorePWrite(fd, bytes.data(), bytes.size(), off_t(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
        at += uint64_t(n);
    }
    return true;
}

int16_t SyncFolderOf(const FSSpec& spec) {
    const int fd = PlatformSysOpen(spec.folder.empty() ? "/" : spec.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return PlatformErrnoToError(errno);
    const int r = PlatformStoreSync(fd);
    const int e = errno;
    PlatformSysClose(fd);
    return r == 0 || e == EINVAL ? int16_t(kNoErr) : PlatformErrnoToError(e);
}

bool PathExists(const std::string& path) {
    struct stat st;
    return PlatformSysLStat(path.c_str(), &st) == 0;
}

// The same name in the same folder, whatever the spelling of the folder's path.
bool SameEntry(const FSSpec& a, const FSSpec& b) {
    if (std::memcmp(a.name, b.name, size_t(a.name[0]) + 1) != 0) return false;
    if (a.folder == b.folder) return true;
    struct stat sa, sb;
    return PlatformSysStat(a.folder.empty() ? "/" : a.folder.c_str(), &sa) == 0 &&
           PlatformSysStat(b.folder.empty() ? "/" : b.folder.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

std::map<int16_t, std::unique_ptr<PlatformJournaledFork>>& OpenJournaledForks() {
    static std::map<int16_t, std::unique_ptr<PlatformJournaledFork>> forks;
    return forks;
}

} // namespace

// Reaches the fork's replay for the functions below that work without files.
struct PlatformForkJournalAccess {
    struct Replayed {
        int applied = -1;     // -1 when the journal is not for this fork
        bool damaged = false; // entries that were written could not be replayed
    };
    // Replays the journal over the fork (which holds the bytes hashed to baseHash), up to
    // the first entry that is not sound or does not apply. A torn last entry is the end of
    // the journal; a sound entry that does not apply, or sound entries after a bad one,
    // mean that written changes are lost.
    static Replayed Replay(PlatformJournaledFork& fork, std::string_view journal, uint64_t baseHash) {
        Replayed result;
        uint64_t salt = 0, journalBase = 0;
        if (!ParseHeader(journal, &salt, &journalBase) || journalBase != baseHash) return result;
        result.applied = 0;
        uint64_t at = kHeaderSize;
        for (uint32_t seq = 1;; ++seq) {
            if (!SoundEntryAt(journal, at, seq, salt)) {
                result.damaged = LaterSoundEntry(journal, at, seq, salt);
                break;
            }
            const uint64_t length = Get(journal, at, 4);
            if (fork.ApplyEntry(journal.substr(at + kEntryHeaderSize, length)) != kNoErr) {
                result.damaged = true;
                break;
            }
            ++result.applied;
            at += kEntryHeaderSize + length;
        }
        return result;
    }
    // An entry with that sequence number at that place, whole and signed.
    static bool SoundEntryAt(std::string_view journal, uint64_t at, uint32_t seq, uint64_t salt) {
        if (journal.size() - at < kEntryHeaderSize) return false;
        const uint64_t length = Get(journal, at, 4);
        if (length < kMinPayload || length > journal.size() - at - kEntryHeaderSize) return false;
        if (Get(journal, at + 4, 4) != seq) return false;
        return Get(journal, at + 8, 8) == EntryHash(salt, seq, journal.substr(at + kEntryHeaderSize, length));
    }
    // A sound entry after seq anywhere past the bad one at `at` (whose length may itself
    // be damaged, so every place is tried).
    static bool LaterSoundEntry(std::string_view journal, uint64_t at, uint32_t seq, uint64_t salt) {
        if (journal.size() < at + kEntryHeaderSize + kMinPayload) return false;
        const uint64_t maxEntries = (journal.size() - at) / (kEntryHeaderSize + kMinPayload) + 1;
        for (uint64_t p = at + 1; p + kEntryHeaderSize + kMinPayload <= journal.size(); ++p) {
            const uint64_t later = Get(journal, p + 4, 4);
            if (later <= seq || later - seq > maxEntries) continue;
            if (SoundEntryAt(journal, p, uint32_t(later), salt)) return true;
        }
        return false;
    }
    static std::unique_ptr<PlatformJournaledFork> Make() {
        return std::unique_ptr<PlatformJournaledFork>(new PlatformJournaledFork);
    }
    static bool Load(PlatformJournaledFork& fork, std::string_view bytes, int16_t* error) {
        return fork.Load(bytes, error);
    }
    static bool HasChanges(const PlatformJournaledFork& fork) {
        return fork.mEnd > kHeaderSize || !fork.mPending.empty();
    }
};

namespace {

// "._" followed by a name that itself starts with "._": no file of the program has such
// a name, so neither the journal nor a kept copy is ever taken for a sidecar.
std::string JournalFilePath(const FSSpec& spec, const std::string& suffix) {
    const std::string disk = PlatformNameToDisk(spec.name);
    std::string name = "._._" + disk + suffix;
    if (name.size() > 255) {
        char hex[17];
        snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Hash(0, disk)));
        name = std::string("._._") + hex + suffix;
    }
    const std::string& folder = spec.folder;
    if (folder.empty() || folder == "/") return "/" + name;
    return folder + "/" + name;
}

constexpr int kMaxKeptJournals = 99;

struct DamageNotice {
    FSSpec file;
    std::string kept;
};

std::vector<DamageNotice>& DamageNotices() {
    static std::vector<DamageNotice> notices;
    return notices;
}

// Keeps a damaged journal's bytes (without the zeros written ahead) under the first free
// kept name, or the one that holds them already (a crash came before the fold last time).
int16_t KeepDamagedJournal(const FSSpec& spec, std::string_view journal, std::string* kept) {
    const size_t end = journal.find_last_not_of('\0');
    journal = journal.substr(0, end == std::string_view::npos ? 0 : end + 1);
    struct stat st;
    const uint16_t mode = PlatformSysStat(PlatformSpecPath(spec).c_str(), &st) == 0
                              ? uint16_t((st.st_mode & 0666) | 0600)
                              : uint16_t(0644);
    for (int n = 1; n <= kMaxKeptJournals; ++n) {
        const std::string path = PlatformDamagedForkJournalPath(spec, n);
        const int16_t err = PlatformWriteNewFile(path, journal, mode);
        if (err == kNoErr) {
            *kept = path;
            return kNoErr;
        }
        if (err != kDupFNErr) return err;
        std::string existing;
        bool exists = false;
        if (PlatformReadWholeFile(path, &existing, &exists) == kNoErr && exists && existing == journal) {
            *kept = path;
            return kNoErr;
        }
    }
    return kDupFNErr;
}

} // namespace

std::string PlatformForkJournalPath(const FSSpec& spec) {
    return JournalFilePath(spec, ".journal");
}

std::string PlatformDamagedForkJournalPath(const FSSpec& spec, int n) {
    return JournalFilePath(spec, n <= 1 ? std::string(".journal-damaged")
                                        : ".journal-damaged-" + std::to_string(n));
}

std::vector<std::string> PlatformDamagedForkJournals(const FSSpec& spec) {
    std::vector<std::string> kept;
    for (int n = 1; n <= kMaxKeptJournals; ++n) {
        std::string path = PlatformDamagedForkJournalPath(spec, n);
        if (!PathExists(path)) break;
        kept.push_back(std::move(path));
    }
    return kept;
}

void PlatformRemoveDamagedForkJournals(const FSSpec& spec) {
    for (const std::string& path : PlatformDamagedForkJournals(spec))
        PlatformSysUnlink(path.c_str());
}

std::vector<std::string> PlatformTakeForkJournalDamage(const FSSpec& spec) {
    std::vector<std::string> kept;
    auto& notices = DamageNotices();
    for (auto it = notices.begin(); it != notices.end();) {
        if (SameEntry(it->file, spec)) {
            kept.push_back(std::move(it->kept));
            it = notices.erase(it);
        } else {
            ++it;
        }
    }
    return kept;
}

// ---------------------------------------------------------------- the fork in memory

bool PlatformJournaledFork::Load(std::string_view forkBytes, int16_t* error) {
    PlatformResourceFork fork;
    if (!PlatformResourceFork::Parse(forkBytes, fork, *error)) return false;
    mMapAttributes = fork.mapAttributes;
    for (PlatformResource& r : fork.resources) {
        if (mRecords.count(Key(r.type, r.id))) {
            *error = kMapReadErr; // the same record twice: the fork is damaged
            return false;
        }
        DoAdd(r.type, r.id, r.attributes, r.hasName, r.name, r.data);
    }
    *error = kNoErr;
    return true;
}

namespace {

// References a map can list before its name list, whose 16-bit offset counts from the
// map's start: a 28-byte header, the type count, 8 bytes a type, then 12 a reference.
int64_t MaxRefs(int64_t types) {
    return (kMaxMapBeforeNames - 28 - 2 - 8 * types) / 12;
}

} // namespace

int64_t PlatformJournaledFork::RecordLimit(int64_t extraTypes) const {
    return MaxRefs(int64_t(mTypes.size()) + extraTypes);
}

int16_t PlatformJournaledFork::Fits(int64_t extraRefs, int64_t extraNames, int64_t extraData,
                                    int64_t extraTypes) const {
    const int64_t types = int64_t(mTypes.size()) + extraTypes;
    const int64_t refs = mRefCount + extraRefs;
    if (types > 0xFFFF || refs > MaxRefs(types)) return kAddResFailed;
    if (mNameBytes + extraNames > kMaxNameBytes || mDataBytes + extraData > kMaxDataBytes)
        return kAddResFailed;
    return kNoErr;
}

void PlatformJournaledFork::DoAdd(uint32_t type, int16_t id, uint8_t attributes, bool hasName,
                                  std::string_view name, std::string_view data) {
    Record& r = mRecords[Key(type, id)];
    r.type = type;
    r.id = id;
    r.attributes = attributes;
    r.hasName = hasName;
    r.name.assign(hasName ? name : std::string_view()); // a journal may carry bytes for no name
    r.data.assign(data);
    TypeList& list = mLists[type];
    if (list.order.empty()) mTypes.push_back(type);
    list.order.push_back(id);
    ++mRefCount;
    mDataBytes += 4 + int64_t(data.size());
    if (hasName) {
        mNameBytes += 1 + int64_t(name.size());
        std::string key(reinterpret_cast<const char*>(&type), 4);
        mNames[key.append(name)].push_back(id);
    }
}

void PlatformJournaledFork::DoRename(Record& r, bool hasName, std::string_view name) {
    std::string key(reinterpret_cast<const char*>(&r.type), 4);
    if (r.hasName) {
        auto it = mNames.find(key + r.name);
        if (it != mNames.end()) {
            auto& ids = it->second;
            ids.erase(std::find(ids.begin(), ids.end(), r.id));
            if (ids.empty()) mNames.erase(it);
        }
        mNameBytes -= 1 + int64_t(r.name.size());
    }
    r.hasName = hasName;
    r.name.assign(hasName ? name : std::string_view());
    if (hasName) {
        mNameBytes += 1 + int64_t(r.name.size());
        mNames[key + r.name].push_back(r.id);
    }
}

void PlatformJournaledFork::DoRemove(uint32_t type, int16_t id) {
    auto it = mRecords.find(Key(type, id));
    if (it == mRecords.end()) return;
    DoRename(it->second, false, {});
    mDataBytes -= 4 + int64_t(it->second.data.size());
    --mRefCount;
    mRecords.erase(it);
    TypeList& list = mLists[type];
    list.order.erase(std::find(list.order.begin(), list.order.end(), id));
    if (list.order.empty()) mTypes.erase(std::find(mTypes.begin(), mTypes.end(), type));
}

int16_t PlatformJournaledFork::ApplyEntry(std::string_view p) {
    if (p.size() < kMinPayload) return kMapReadErr;
    const uint8_t op = uint8_t(p[0]);
    const uint32_t type = uint32_t(Get(p, 1, 4));
    const int16_t id = int16_t(uint16_t(Get(p, 5, 2)));
    auto it = mRecords.find(Key(type, id));
    const bool exists = it != mRecords.end();
    size_t at = kMinPayload;
    switch (op) {
    case kOpAdd: {
        if (exists || p.size() < at + 3) return kMapReadErr;
        const uint8_t attributes = uint8_t(p[at]);
        const bool hasName = p[at + 1] != 0;
        const size_t nameLength = uint8_t(p[at + 2]);
        at += 3;
        if (p.size() - at < nameLength) return kMapReadErr;
        const std::string_view name = p.substr(at, nameLength);
        const std::string_view data = p.substr(at + nameLength);
        const bool newType = mLists.count(type) == 0 || mLists[type].order.empty();
        if (Fits(1, hasName ? 1 + int64_t(nameLength) : 0, 4 + int64_t(data.size()), newType ? 1 : 0))
            return kMapReadErr;
        DoAdd(type, id, attributes, hasName, name, data);
        return kNoErr;
    }
    case kOpSet: {
        if (!exists) return kMapReadErr;
        const std::string_view data = p.substr(at);
        if (Fits(0, 0, int64_t(data.size()) - int64_t(it->second.data.size()), 0)) return kMapReadErr;
        mDataBytes += int64_t(data.size()) - int64_t(it->second.data.size());
        it->second.data.assign(data);
        return kNoErr;
    }
    case kOpRemove:
        if (!exists || p.size() != at) return kMapReadErr;
        DoRemove(type, id);
        return kNoErr;
    case kOpRename: {
        if (!exists || p.size() < at + 2) return kMapReadErr;
        const bool hasName = p[at] != 0;
        const size_t nameLength = uint8_t(p[at + 1]);
        if (p.size() - at - 2 != nameLength) return kMapReadErr;
        const int64_t before = it->second.hasName ? 1 + int64_t(it->second.name.size()) : 0;
        if (Fits(0, (hasName ? 1 + int64_t(nameLength) : 0) - before, 0, 0)) return kMapReadErr;
        DoRename(it->second, hasName, p.substr(at + 2, nameLength));
        return kNoErr;
    }
    default:
        return kMapReadErr;
    }
}

const PlatformJournaledFork::Record* PlatformJournaledFork::Find(uint32_t type, int16_t id) const {
    auto it = mRecords.find(Key(type, id));
    return it == mRecords.end() ? nullptr : &it->second;
}

const PlatformJournaledFork::Record* PlatformJournaledFork::FindNamed(uint32_t type,
                                                                      std::string_view name) const {
    std::string key(reinterpret_cast<const char*>(&type), 4);
    auto it = mNames.find(key.append(name));
    if (it == mNames.end()) return nullptr;
    if (it->second.size() == 1) return Find(type, it->second.front());
    // The same name twice: the first in the fork's order.
    for (int16_t id : mLists.at(type).order)
        if (std::find(it->second.begin(), it->second.end(), id) != it->second.end()) return Find(type, id);
    return nullptr;
}

int16_t PlatformJournaledFork::Count(uint32_t type) const {
    auto it = mLists.find(type);
    return it == mLists.end() ? 0 : int16_t(std::min<size_t>(32767, it->second.order.size()));
}

const PlatformJournaledFork::Record* PlatformJournaledFork::Nth(uint32_t type, int n) const {
    auto it = mLists.find(type);
    if (it == mLists.end() || n < 1 || size_t(n) > it->second.order.size()) return nullptr;
    return Find(type, it->second.order[size_t(n - 1)]);
}

int16_t PlatformJournaledFork::UniqueID(uint32_t type) {
    // Ids in the order 128..32767, 1..127, -32768..-1, searched from where the last
    // search stopped so that adding many records stays cheap.
    constexpr int kCount = 65535;
    auto idAt = [](int i) -> int16_t {
        if (i < 32640) return int16_t(128 + i);
        if (i < 32767) return int16_t(1 + (i - 32640));
        return int16_t(-32768 + (i - 32767));
    };
    TypeList& list = mLists[type];
    int start = list.nextHint >= 128 ? list.nextHint - 128 : 0;
    if (start >= kCount) start = 0;
    for (int k = 0; k < kCount; ++k) {
        const int i = (start + k) % kCount;
        const int16_t id = idAt(i);
        if (!mRecords.count(Key(type, id))) {
            list.nextHint = 128 + (i + 1) % kCount;
            return id;
        }
    }
    return 0;
}

std::string PlatformJournaledFork::Serialize() const {
    // The records are read in place: their bytes are copied once, into the fork written.
    std::vector<PlatformResourceView> views;
    views.reserve(mRecords.size());
    for (uint32_t type : mTypes) {
        for (int16_t id : mLists.at(type).order) {
            const Record& r = mRecords.at(Key(type, id));
            views.push_back({r.type, r.id, r.attributes, r.hasName, r.name, r.data});
        }
    }
    std::string out;
    int16_t error;
    PlatformResourceFork::Serialize(views, mMapAttributes, out, error);
    return out;
}

// ---------------------------------------------------------------- changes

int16_t PlatformJournaledFork::Add(uint32_t type, int16_t id, const unsigned char* name,
                                   std::string_view data) {
    if (!Changeable()) return kWrPermErr;
    if (Find(type, id)) return kAddResFailed;
    const bool newType = Count(type) == 0;
    if (int16_t err = Fits(1, name ? 1 + name[0] : 0, 4 + int64_t(data.size()), newType ? 1 : 0)) return err;
    std::string p = PayloadHead(kOpAdd, type, id);
    p.reserve(p.size() + 3 + (name ? name[0] : 0) + data.size());
    Put8(p, 0);
    PutName(p, name);
    p.append(data);
    if (int16_t err = Write(std::move(p))) return err;
    DoAdd(type, id, 0, name != nullptr,
          name ? std::string_view(reinterpret_cast<const char*>(name + 1), name[0]) : std::string_view(),
          data);
    MaybeFold();
    return kNoErr;
}

int16_t PlatformJournaledFork::Set(uint32_t type, int16_t id, std::string_view data) {
    if (!Changeable()) return kWrPermErr;
    auto it = mRecords.find(Key(type, id));
    if (it == mRecords.end()) return kResNotFound;
    // The same bytes again change nothing: saving settings that did not change costs
    // no write.
    if (it->second.data == data) return kNoErr;
    const int64_t growth = int64_t(data.size()) - int64_t(it->second.data.size());
    if (int16_t err = Fits(0, 0, growth, 0)) return err;
    std::string p = PayloadHead(kOpSet, type, id);
    p.reserve(p.size() + data.size());
    p.append(data);
    if (int16_t err = Write(std::move(p))) return err;
    mDataBytes += growth;
    it->second.data.assign(data);
    MaybeFold();
    return kNoErr;
}

int16_t PlatformJournaledFork::Remove(uint32_t type, int16_t id) {
    if (!Changeable()) return kWrPermErr;
    if (!Find(type, id)) return kResNotFound;
    if (int16_t err = Write(PayloadHead(kOpRemove, type, id))) return err;
    DoRemove(type, id);
    MaybeFold();
    return kNoErr;
}

int16_t PlatformJournaledFork::RemoveLater(uint32_t type, int16_t id) {
    if (!Changeable()) return kWrPermErr;
    if (!Find(type, id)) return kResNotFound;
    if (mWritable) mPending.push_back(PayloadHead(kOpRemove, type, id));
    DoRemove(type, id);
    return kNoErr;
}

int16_t PlatformJournaledFork::Rename(uint32_t type, int16_t id, const unsigned char* name) {
    if (!Changeable()) return kWrPermErr;
    auto it = mRecords.find(Key(type, id));
    if (it == mRecords.end()) return kResNotFound;
    // The name it has already: nothing to write.
    if (name && it->second.hasName &&
        it->second.name == std::string_view(reinterpret_cast<const char*>(name + 1), name[0]))
        return kNoErr;
    const int64_t before = it->second.hasName ? 1 + int64_t(it->second.name.size()) : 0;
    if (int16_t err = Fits(0, (name ? 1 + name[0] : 0) - before, 0, 0)) return err;
    std::string p = PayloadHead(kOpRename, type, id);
    PutName(p, name);
    if (int16_t err = Write(std::move(p))) return err;
    DoRename(it->second, name != nullptr,
             name ? std::string_view(reinterpret_cast<const char*>(name + 1), name[0]) : std::string_view());
    MaybeFold();
    return kNoErr;
}

// ---------------------------------------------------------------- the journal

int16_t PlatformJournaledFork::StartJournal() {
    // Until the new header is on disk, what the journal holds is unknown.
    mJournalSound = false;
    const std::string path = PlatformForkJournalPath(mSpec);
    bool created = false;
    if (mJournalFd < 0) {
        created = !PathExists(path);
        struct stat st;
        const mode_t mode =
            PlatformSysStat(PlatformSpecPath(mSpec).c_str(), &st) == 0 ? ((st.st_mode & 0666) | 0600) : 0644;
        mJournalFd = PlatformSysOpen(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, mode);
        if (mJournalFd < 0) return PlatformErrnoToError(errno);
    }
    // The header names the fork as it now is in the sidecar.
    std::string fork;
    {
        Inside inside;
        if (int16_t err = PlatformReadResourceForkBytes(mSpec, &fork)) return err;
    }
    mSalt = NewSalt(mSalt);
    if (!WriteAllAt(mJournalFd, Header(mSalt, Hash(0, fork)), 0) || PlatformStoreSync(mJournalFd, true) != 0)
        return PlatformErrnoToError(errno);
    // A new journal must be found after a crash; the sync also keeps a fork rewritten
    // without one (EndBatch), which the journal's header names.
    if (created || mFolderUnsynced) {
        if (int16_t err = SyncFolderOf(mSpec)) return err;
        mFolderUnsynced = false;
    }
    mEnd = kHeaderSize;
    mSeq = 0;
    mFoldAt = kHeaderSize + std::max<uint64_t>(kFoldMin, fork.size());
    mJournalSound = true;
    return kNoErr;
}

int16_t PlatformJournaledFork::Append(const std::string* payload) {
    if (!mWritable) return kWrPermErr;
    // A fold that wrote the sidecar but not the new header: entries after the old header
    // would be replayed onto the old fork, or not at all. The sidecar holds everything.
    if (!mJournalSound)
        if (int16_t err = StartJournal()) return err;
    std::string bytes;
    uint32_t seq = mSeq;
    auto entry = [&](const std::string& p) {
        ++seq;
        Put32(bytes, uint32_t(p.size()));
        Put32(bytes, seq);
        Put64(bytes, EntryHash(mSalt, seq, p));
        bytes += p;
    };
    for (const std::string& p : mPending)
        entry(p);
    if (payload) entry(*payload);
    // The journal grows as it is written: a look that changes nothing writes nothing,
    // and a new journal costs no zeros written ahead.
    if (!WriteAllAt(mJournalFd, bytes, mEnd) || PlatformStoreSync(mJournalFd, true) != 0) {
        const int16_t err = PlatformErrnoToError(errno);
        // What may have reached the disk must not count as written: not the first entry,
        // nor a later one of the batch that would then look like one cut off by damage.
        const std::string zeros(bytes.size(), '\0');
        if (WriteAllAt(mJournalFd, zeros, mEnd)) PlatformStoreSync(mJournalFd, true);
        return err == kNoErr ? int16_t(kIoErr) : err;
    }
    mEnd += bytes.size();
    mSeq = seq;
    mPending.clear();
    return kNoErr;
}

int16_t PlatformJournaledFork::Write(std::string payload) {
    if (!mWritable) return kNoErr; // changes kept in memory only
    if (mBatchDepth > 0) {
        mPending.push_back(std::move(payload));
        mBatchHasWrites = true;
        return kNoErr;
    }
    return Append(&payload);
}

void PlatformJournaledFork::BeginBatch() {
    ++mBatchDepth;
}

int16_t PlatformJournaledFork::EndBatch(bool durable) {
    if (mBatchDepth == 0 || --mBatchDepth > 0) return kNoErr;
    if (!mBatchHasWrites || !mWritable) return kNoErr;
    // What failed stays pending: it goes with the next change or the closing.
    if (mJournalFd < 0) {
        // No journal yet: the fork is rewritten whole, which costs the sync of its new
        // copy (and of the folder when the batch must be durable); starting a journal
        // would cost its header, its folder and its entries. Without the folder's sync,
        // the old fork or the new one is there after a crash, and the sync rides on the
        // journal's creation.
        const std::string bytes = Serialize();
        if (bytes.empty()) return kAddResFailed;
        {
            Inside inside;
            if (int16_t err = PlatformWriteOwnResourceForkBytes(mSpec, bytes, mLockFd, durable)) return err;
        }
        mFolderUnsynced = !durable;
    } else if (int16_t err = Append(nullptr)) {
        return err;
    }
    mPending.clear();
    mBatchHasWrites = false;
    MaybeFold();
    return kNoErr;
}

void PlatformJournaledFork::KeepChangesInMemory(bool keep) {
    mMemoryOnly = keep;
}

int16_t PlatformJournaledFork::Checkpoint() {
    if (!mWritable) return kWrPermErr;
    // Written through the format's own writer, which checks its limits.
    const std::string bytes = Serialize();
    if (bytes.empty()) return kAddResFailed;
    {
        Inside inside;
        if (int16_t err = PlatformWriteOwnResourceForkBytes(mSpec, bytes, mLockFd)) return err;
    }
    mPending.clear();
    return StartJournal();
}

int16_t PlatformJournaledFork::MaybeFold() {
    if (mEnd <= mFoldAt) return kNoErr;
    const int16_t err = Checkpoint();
    // A fold that fails only lets the journal grow: try again later.
    if (err) mFoldAt = mEnd + kFoldMin;
    return err;
}

void PlatformJournaledFork::CloseJournalFd() {
    if (mJournalFd >= 0) PlatformSysClose(mJournalFd);
    mJournalFd = -1;
}

void PlatformJournaledFork::SetSpec(const FSSpec& spec) {
    mSpec = spec;
}

int16_t PlatformJournaledFork::Close() {
    if (mWritable) {
        if (PlatformForkJournalAccess::HasChanges(*this)) {
            const std::string bytes = Serialize();
            if (bytes.empty()) return kAddResFailed;
            Inside inside;
            if (int16_t err = PlatformWriteOwnResourceForkBytes(mSpec, bytes, mLockFd)) return err;
            mPending.clear();
        }
        const bool hadJournal = mJournalFd >= 0;
        CloseJournalFd();
        // A fork that was only looked at has no journal: nothing to remove or sync.
        const std::string journal = PlatformForkJournalPath(mSpec);
        if (hadJournal || PathExists(journal)) {
            if (PlatformSysUnlink(journal.c_str()) != 0 && errno != ENOENT) return PlatformErrnoToError(errno);
            if (int16_t err = SyncFolderOf(mSpec)) return err;
        }
    }
    CloseJournalFd();
    if (mLockFd >= 0) PlatformSysClose(mLockFd);
    mLockFd = -1;
    mWritable = false;
    return kNoErr;
}

PlatformJournaledFork::~PlatformJournaledFork() {
    CloseJournalFd();
    if (mLockFd >= 0) PlatformSysClose(mLockFd);
}

int16_t PlatformJournaledFork::Open(const FSSpec& spec, int8_t permission,
                                    std::unique_ptr<PlatformJournaledFork>* out) {
    if (permission < kPlatformCurPerm || permission > kPlatformRdWrPerm) return kParamErr;
    if (spec.name[0] == 0) return kFnfErr;
    auto fork = PlatformForkJournalAccess::Make();
    fork->mSpec = spec;
    const std::string path = PlatformSpecPath(spec);
    if (permission != kPlatformRdPerm) {
        const int fd = PlatformSysOpen(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return errno == ENOENT ? kFnfErr : kDirNFErr;
        if (fd >= 0 && PlatformLockFork(fd, true)) {
            fork->mLockFd = fd;
            fork->mWritable = true;
        } else {
            const bool inUse = fd >= 0;
            if (fd >= 0) PlatformSysClose(fd);
            if (permission != kPlatformCurPerm) return inUse ? int16_t(kPermErr) : int16_t(kAfpAccessDenied);
        }
    }
    std::string bytes;
    {
        Inside inside;
        if (int16_t err = PlatformReadResourceForkBytes(spec, &bytes)) return err;
    }
    if (bytes.empty()) return kEofErr;
    int16_t err = kNoErr;
    if (!fork->Load(bytes, &err)) return err;

    std::string journal;
    bool exists = false;
    if ((err = PlatformReadWholeFile(PlatformForkJournalPath(spec), &journal, &exists))) return err;
    PlatformForkJournalAccess::Replayed replayed;
    if (exists) replayed = PlatformForkJournalAccess::Replay(*fork, journal, Hash(0, bytes));
    if (fork->mWritable) {
        // Copies of the fork that an earlier crash left half written.
        PlatformRemoveStaleTemporaries(spec.folder);
        // Changes that cannot be replayed are not thrown away with the journal.
        std::string kept;
        if (replayed.damaged)
            if ((err = KeepDamagedJournal(spec, journal, &kept))) return err;
        // What a crash left is folded at once and the journal starts again; without a
        // journal on disk it is started by the first change.
        if (exists) {
            err = replayed.applied > 0 ? fork->Checkpoint() : fork->StartJournal();
            if (err) return err;
        }
        if (replayed.damaged) DamageNotices().push_back({spec, kept});
    }
    *out = std::move(fork);
    return kNoErr;
}

// ---------------------------------------------------------------- by reference number

int16_t PlatformOpenJournaledFork(const FSSpec& spec, int8_t permission, int16_t* refNum) {
    *refNum = -1;
    std::unique_ptr<PlatformJournaledFork> fork;
    if (int16_t err = PlatformJournaledFork::Open(spec, permission, &fork)) return err;
    const int16_t ref = PlatformAllocateFileRefNum();
    if (ref == 0) return kTmfoErr;
    OpenJournaledForks()[ref] = std::move(fork);
    *refNum = ref;
    return kNoErr;
}

int16_t PlatformCloseJournaledFork(int16_t refNum) {
    auto& forks = OpenJournaledForks();
    auto it = forks.find(refNum);
    if (it == forks.end()) return kRfNumErr;
    const int16_t err = it->second->Close();
    forks.erase(it);
    PlatformReleaseFileRefNum(refNum);
    return err;
}

PlatformJournaledFork* PlatformJournaledForkOf(int16_t refNum) {
    auto& forks = OpenJournaledForks();
    auto it = forks.find(refNum);
    return it == forks.end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------- for the file layer

int16_t PlatformSettleForkJournal(const FSSpec& spec, int heldLockFd) {
    if (tInside) return kNoErr;
    Inside inside;
    const std::string path = PlatformSpecPath(spec);
    for (auto& [ref, fork] : OpenJournaledForks()) {
        if (fork->Writable() && SameEntry(fork->Spec(), spec)) {
            if (!PlatformForkJournalAccess::HasChanges(*fork)) return kNoErr;
            return fork->Checkpoint();
        }
    }
    const std::string journalPath = PlatformForkJournalPath(spec);
    if (!PathExists(journalPath)) return kNoErr;
    // A journal left by a crash. Whoever holds the file open for writing owns it.
    const int fd = heldLockFd >= 0 ? PlatformSysDup(heldLockFd) : PlatformSysOpen(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return kNoErr;
    if (heldLockFd < 0 && !PlatformLockFork(fd, true)) {
        PlatformSysClose(fd);
        return kNoErr;
    }
    std::string bytes, journal, folded;
    bool exists = false;
    int16_t err = PlatformReadResourceForkBytes(spec, &bytes);
    if (!err) err = PlatformReadWholeFile(journalPath, &journal, &exists);
    if (!err && exists) {
        auto fork = PlatformForkJournalAccess::Make();
        int16_t loadErr = kNoErr;
        if (!bytes.empty() && PlatformForkJournalAccess::Load(*fork, bytes, &loadErr)) {
            PlatformRemoveStaleTemporaries(spec.folder);
            const PlatformForkJournalAccess::Replayed replayed =
                PlatformForkJournalAccess::Replay(*fork, journal, Hash(0, bytes));
            std::string kept;
            if (replayed.damaged) err = KeepDamagedJournal(spec, journal, &kept);
            if (!err && replayed.applied > 0) {
                folded = fork->Serialize();
                err = folded.empty() ? int16_t(kAddResFailed)
                                     : PlatformWriteOwnResourceForkBytes(spec, folded, fd);
            }
            if (!err && PlatformSysUnlink(journalPath.c_str()) != 0 && errno != ENOENT)
                err = PlatformErrnoToError(errno);
            if (!err) err = SyncFolderOf(spec);
            // Told when the document is next opened here.
            if (!err && replayed.damaged) DamageNotices().push_back({spec, kept});
        }
        // A fork that does not load keeps its journal for the one who repairs it.
    }
    PlatformSysClose(fd);
    return err;
}

int16_t PlatformMoveForkJournal(const FSSpec& from, const FSSpec& to) {
    const std::string fromJournal = PlatformForkJournalPath(from), toJournal = PlatformForkJournalPath(to);
    if (PathExists(fromJournal)) {
        if (PlatformSysRename(fromJournal.c_str(), toJournal.c_str()) != 0) return PlatformErrnoToError(errno);
    } else {
        PlatformSysUnlink(toJournal.c_str()); // a stray journal must not apply to the file that arrives
    }
    // Kept copies of damaged journals go along too; those of a file that was at the new
    // name are not the arriving file's.
    const std::vector<std::string> kept = PlatformDamagedForkJournals(from);
    PlatformRemoveDamagedForkJournals(to);
    for (size_t n = 0; n < kept.size(); ++n)
        if (PlatformSysRename(kept[n].c_str(), PlatformDamagedForkJournalPath(to, int(n) + 1).c_str()) != 0)
            return PlatformErrnoToError(errno);
    for (auto& [ref, fork] : OpenJournaledForks())
        if (SameEntry(fork->Spec(), from)) fork->SetSpec(to);
    for (DamageNotice& notice : DamageNotices())
        if (SameEntry(notice.file, from)) notice.file = to;
    return kNoErr;
}

std::vector<PlatformJournaledFork*> PlatformJournaledForksAt(const FSSpec& spec) {
    std::vector<PlatformJournaledFork*> forks;
    for (auto& [ref, fork] : OpenJournaledForks())
        if (SameEntry(fork->Spec(), spec)) forks.push_back(fork.get());
    return forks;
}

bool PlatformReplayForkJournal(std::string_view forkBytes, std::string_view journalBytes, std::string* out,
                               int16_t* error, bool* damaged) {
    if (damaged) *damaged = false;
    auto fork = PlatformForkJournalAccess::Make();
    out->clear();
    if (forkBytes.empty()) {
        *error = kEofErr;
        return false;
    }
    if (!PlatformForkJournalAccess::Load(*fork, forkBytes, error)) return false;
    const PlatformForkJournalAccess::Replayed replayed =
        PlatformForkJournalAccess::Replay(*fork, journalBytes, Hash(0, forkBytes));
    if (damaged) *damaged = replayed.damaged;
    *out = fork->Serialize();
    *error = out->empty() ? int16_t(kAddResFailed) : int16_t(kNoErr);
    return !out->empty();
}

std::string PlatformSignForkJournal(std::string_view forkBytes, std::string_view journalBytes) {
    std::string journal(journalBytes);
    if (journal.size() < kHeaderSize) journal.resize(kHeaderSize, '\0');
    journal.replace(0, kHeaderSize, Header(Get(journal, 8, 8), Hash(0, forkBytes)));
    uint64_t at = kHeaderSize;
    for (uint32_t seq = 1; journal.size() - at >= kEntryHeaderSize + kMinPayload; ++seq) {
        uint64_t length = Get(journal, at, 4);
        if (length < kMinPayload) break;
        std::string head;
        if (length > journal.size() - at - kEntryHeaderSize) length = journal.size() - at - kEntryHeaderSize;
        Put32(head, uint32_t(length));
        Put32(head, seq);
        Put64(head, EntryHash(Get(journal, 8, 8), seq,
                              std::string_view(journal).substr(at + kEntryHeaderSize, length)));
        journal.replace(at, kEntryHeaderSize, head);
        at += kEntryHeaderSize + length;
    }
    return journal;
}
