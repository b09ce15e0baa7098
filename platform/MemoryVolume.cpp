#include "platform/MemoryVolume.h"

#include "platform/FileCalls.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <unordered_map>

namespace {

// Descriptors of memory files are numbered far above any the system gives.
constexpr int kFirstFd = 0x40000000;
// Far beyond what the store writes: a write past it fails as on a full volume.
constexpr off_t kMaxFileSize = off_t(1) << 32;
constexpr uint64_t kBlockSize = 4096;
constexpr uint64_t kVolumeBlocks = uint64_t(1) << 28; // 1 TiB of room

struct RangeLock {
    const void* owner; // the open description, as for OFD locks
    off_t start;
    off_t end; // past the last byte
    short type;
};

struct FileLock {
    const void* owner;
    bool exclusive;
};

struct Node {
    bool folder = false;
    dev_t dev = 0;
    ino_t ino = 0;
    nlink_t links = 0;
    mode_t mode = 0;
    timespec modified{};
    std::string data;
    std::string synced; // data as of the last sync
    std::vector<RangeLock> ranges;
    std::vector<FileLock> flocks;
};

void Touch(Node& node) {
    clock_gettime(CLOCK_REALTIME, &node.modified);
}

// An open file description: what dup shares and what owns the locks taken through it.
struct Description {
    std::shared_ptr<Node> node;
    off_t offset = 0;
    int access = O_RDONLY;
    bool append = false;

    ~Description() {
        auto& ranges = node->ranges;
        ranges.erase(std::remove_if(ranges.begin(), ranges.end(), [&](const RangeLock& l) { return l.owner == this; }),
                     ranges.end());
        auto& flocks = node->flocks;
        flocks.erase(std::remove_if(flocks.begin(), flocks.end(), [&](const FileLock& l) { return l.owner == this; }),
                     flocks.end());
    }
    bool Readable() const { return access == O_RDONLY || access == O_RDWR; }
    bool Writable() const { return access == O_WRONLY || access == O_RDWR; }
};

struct Volume {
    std::string root; // absolute, no trailing slash
    dev_t dev = 0;
    // Every item by its path inside the volume ("" is the root folder, "a/b" an item of
    // folder "a"): the items of a folder, and everything below it, sort together.
    std::map<std::string, std::shared_ptr<Node>> items;
};

struct Volumes {
    std::mutex mutex;
    std::vector<std::unique_ptr<Volume>> mounted;
    std::unordered_map<int, std::shared_ptr<Description>> fds;
    int nextFd = kFirstFd;
    ino_t nextIno = 2;
    // A root keeps its device number from one mounting to the next, so that the volumes
    // the file layer has met (one entry per device) do not grow with every mounting.
    std::map<std::string, unsigned> devices;
    uint64_t nextTemp = 0;
};

Volumes& State() {
    static Volumes volumes;
    return volumes;
}

std::atomic<bool> sAnyMounted{false};

int Fail(int err) {
    errno = err;
    return -1;
}

bool Inside(std::string_view path, std::string_view root) {
    return path.size() >= root.size() && path.compare(0, root.size(), root) == 0 &&
           (path.size() == root.size() || path[root.size()] == '/');
}

// true when the path needs resolving: an empty, "." or ".." component, or a trailing '/'.
bool Unusual(std::string_view path) {
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '/') continue;
        const std::string_view rest = path.substr(i + 1);
        if (rest.empty() || rest[0] == '/' || rest == "." || rest.substr(0, 2) == "./" || rest == ".." ||
            rest.substr(0, 3) == "../")
            return true;
    }
    return false;
}

// The volume holding an absolute path, and the path inside it. Paths as the file layer
// makes them (already normal) cost no copy to test.
Volume* Resolve(Volumes& s, const char* path, std::string* key) {
    if (!path || path[0] != '/') return nullptr;
    std::string normal;
    std::string_view full(path);
    if (Unusual(full)) {
        normal = PlatformResolvedPath(full);
        full = normal;
    }
    for (auto& v : s.mounted) {
        if (!Inside(full, v->root)) continue;
        if (key) key->assign(full.size() == v->root.size() ? std::string_view() : full.substr(v->root.size() + 1));
        return v.get();
    }
    return nullptr;
}

std::string ParentKey(const std::string& key) {
    const size_t slash = key.rfind('/');
    return slash == std::string::npos ? std::string() : key.substr(0, slash);
}

std::shared_ptr<Node> Find(Volume& v, const std::string& key) {
    auto it = v.items.find(key);
    return it == v.items.end() ? nullptr : it->second;
}

// Why a missing item is missing: its nearest existing folder is a file (ENOTDIR), or not.
int MissingError(Volume& v, const std::string& key) {
    for (std::string k = key; !k.empty();) {
        k = ParentKey(k);
        if (auto n = Find(v, k)) return n->folder ? ENOENT : ENOTDIR;
    }
    return ENOENT;
}

// 0 when an item may be made at key: its folder exists.
int ParentError(Volume& v, const std::string& key) {
    if (key.empty()) return EEXIST;
    auto parent = Find(v, ParentKey(key));
    if (!parent) return MissingError(v, ParentKey(key));
    return parent->folder ? 0 : ENOTDIR;
}

std::shared_ptr<Node> NewNode(Volumes& s, Volume& v, bool folder, mode_t mode) {
    auto node = std::make_shared<Node>();
    node->folder = folder;
    node->dev = v.dev;
    node->ino = s.nextIno++;
    node->mode = mode & 07777;
    node->links = 1;
    Touch(*node);
    return node;
}

void Fill(const Node& node, struct stat* st) {
    std::memset(st, 0, sizeof *st);
    st->st_dev = node.dev;
    st->st_ino = node.ino;
    st->st_mode = (node.folder ? S_IFDIR : S_IFREG) | node.mode;
    st->st_nlink = node.folder ? 2 : node.links;
    static const uid_t uid = getuid();
    static const gid_t gid = getgid();
    st->st_uid = uid;
    st->st_gid = gid;
    st->st_size = off_t(node.data.size());
    st->st_blksize = blksize_t(kBlockSize);
    st->st_blocks = blkcnt_t((node.data.size() + 511) / 512);
    st->st_atim = st->st_mtim = st->st_ctim = node.modified;
}

Description* FindFd(Volumes& s, int fd) {
    auto it = s.fds.find(fd);
    return it == s.fds.end() ? nullptr : it->second.get();
}

// A call on an open descriptor: the volumes' lock, held while the call runs, and the
// descriptor (null when fd is not open here).
struct FdCall {
    std::unique_lock<std::mutex> lock;
    Description* d;
};

FdCall LockFd(int fd) {
    Volumes& s = State();
    std::unique_lock<std::mutex> lock(s.mutex);
    Description* d = FindFd(s, fd);
    return {std::move(lock), d};
}

// A call on a path: the volumes' lock, held while the call runs, the volume holding the
// path (null outside every volume), the path inside it and its item. error is why the
// item is missing (ENOENT outside every volume), 0 when it exists.
struct PathCall {
    std::unique_lock<std::mutex> lock;
    Volume* v = nullptr;
    std::string key;
    std::shared_ptr<Node> node;
    int error = ENOENT;
};

PathCall LockPath(const char* path) {
    Volumes& s = State();
    PathCall call;
    call.lock = std::unique_lock<std::mutex>(s.mutex);
    call.v = Resolve(s, path, &call.key);
    if (!call.v) return call;
    call.node = Find(*call.v, call.key);
    call.error = call.node ? 0 : MissingError(*call.v, call.key);
    return call;
}

// A call on two paths of one volume: the volumes' lock, held while the call runs, the
// volume and both paths inside it. error is ENOENT when a path is outside every volume,
// EXDEV when they are on two volumes, 0 otherwise.
struct PathsCall {
    std::unique_lock<std::mutex> lock;
    Volume* v = nullptr;
    std::string fromKey, toKey;
    int error = 0;
};

PathsCall LockPaths(const char* from, const char* to) {
    Volumes& s = State();
    PathsCall call;
    call.lock = std::unique_lock<std::mutex>(s.mutex);
    call.v = Resolve(s, from, &call.fromKey);
    Volume* w = Resolve(s, to, &call.toKey);
    if (!call.v || !w)
        call.error = ENOENT;
    else if (call.v != w)
        call.error = EXDEV;
    return call;
}

int NewFd(Volumes& s, std::shared_ptr<Description> description) {
    // Numbers wrap round after a long run, past those still open.
    for (int tries = 0; tries < INT_MAX - kFirstFd; ++tries) {
        const int fd = s.nextFd;
        s.nextFd = s.nextFd == INT_MAX ? kFirstFd : s.nextFd + 1;
        if (s.fds.count(fd)) continue;
        s.fds.emplace(fd, std::move(description));
        return fd;
    }
    return Fail(EMFILE);
}

// The items at key and below it.
std::vector<std::pair<std::string, std::shared_ptr<Node>>> Subtree(Volume& v, const std::string& key) {
    std::vector<std::pair<std::string, std::shared_ptr<Node>>> out;
    if (auto it = v.items.find(key); it != v.items.end()) out.emplace_back(*it);
    const std::string prefix = key + "/";
    for (auto it = v.items.lower_bound(prefix); it != v.items.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it)
        out.emplace_back(*it);
    return out;
}

void RemoveSubtree(Volume& v, const std::vector<std::pair<std::string, std::shared_ptr<Node>>>& items) {
    for (const auto& [key, node] : items) {
        v.items.erase(key);
        if (node->links > 0) --node->links;
    }
}

void PlaceSubtree(Volume& v, const std::vector<std::pair<std::string, std::shared_ptr<Node>>>& items,
                  const std::string& from, const std::string& to) {
    for (const auto& [key, node] : items) {
        v.items[to + key.substr(from.size())] = node;
        ++node->links;
    }
}

bool HasChildren(Volume& v, const std::string& key) {
    if (key.empty()) return v.items.size() > 1;
    const std::string prefix = key + "/";
    auto it = v.items.lower_bound(prefix);
    return it != v.items.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

ssize_t WriteAt(Node& node, const void* buffer, size_t size, off_t offset) {
    if (offset < 0) return Fail(EINVAL);
    if (offset > kMaxFileSize || size > size_t(kMaxFileSize - offset)) return Fail(EFBIG);
    const size_t end = size_t(offset) + size;
    if (node.data.size() < end) node.data.resize(end, '\0');
    if (size) std::memcpy(node.data.data() + offset, buffer, size);
    Touch(node);
    return ssize_t(size);
}

} // namespace

// ---------------------------------------------------------------- mounting

bool PlatformMountMemoryVolume(const std::string& root) {
    if (root.empty() || root[0] != '/') return false;
    const std::string normal = PlatformResolvedPath(root);
    if (normal.empty()) return false; // not the whole disk
    Volumes& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto& v : s.mounted)
        if (Inside(normal, v->root) || Inside(v->root, normal)) return false;
    auto volume = std::make_unique<Volume>();
    volume->root = normal;
    // A device number no disk has, so that the store sees a volume of its own.
    const auto device = s.devices.emplace(normal, unsigned(s.devices.size() + 1)).first;
    volume->dev = makedev(0xFFFFF, device->second);
    volume->items.emplace(std::string(), NewNode(s, *volume, true, 0755));
    s.mounted.push_back(std::move(volume));
    sAnyMounted = true;
    return true;
}

bool PlatformUnmountMemoryVolume(const std::string& root) {
    if (root.empty() || root[0] != '/') return false;
    const std::string normal = PlatformResolvedPath(root);
    Volumes& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = std::find_if(s.mounted.begin(), s.mounted.end(), [&](const auto& v) { return v->root == normal; });
    if (it == s.mounted.end()) return false;
    s.mounted.erase(it);
    sAnyMounted = !s.mounted.empty();
    return true;
}

// ---------------------------------------------------------------- the calls

bool PlatformMemoryVolumeCalls::AnyMounted() {
    return sAnyMounted.load(std::memory_order_relaxed);
}

bool PlatformMemoryVolumeCalls::OwnsPath(const char* path) {
    Volumes& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return Resolve(s, path, nullptr) != nullptr;
}

bool PlatformMemoryVolumeCalls::OwnsFd(int fd) {
    return fd >= kFirstFd;
}

int PlatformMemoryVolumeCalls::Open(const char* path, int flags, mode_t mode) {
    Volumes& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::string key;
    Volume* v = Resolve(s, path, &key);
    if (!v) return Fail(ENOENT);
    // Every file has a name here: writers fall back on named temporaries.
    if ((flags & O_TMPFILE) == O_TMPFILE) return Fail(EOPNOTSUPP);
    const int access = flags & O_ACCMODE;
    std::shared_ptr<Node> node = Find(*v, key);
    if (!node) {
        if (!(flags & O_CREAT)) return Fail(MissingError(*v, key));
        if (int err = ParentError(*v, key)) return Fail(err);
        node = NewNode(s, *v, false, mode);
        v->items.emplace(key, node);
    } else {
        if ((flags & O_CREAT) && (flags & O_EXCL)) return Fail(EEXIST);
        if (node->folder && access != O_RDONLY) return Fail(EISDIR);
        if (!node->folder && (flags & O_DIRECTORY)) return Fail(ENOTDIR);
        if (!node->folder && (flags & O_TRUNC) && access != O_RDONLY) {
            node->data.clear();
            Touch(*node);
        }
    }
    auto description = std::make_shared<Description>();
    description->node = node;
    description->access = access;
    description->append = flags & O_APPEND;
    return NewFd(s, std::move(description));
}

int PlatformMemoryVolumeCalls::Close(int fd) {
    Volumes& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.fds.erase(fd) ? 0 : Fail(EBADF);
}

int PlatformMemoryVolumeCalls::Dup(int fd) {
    Volumes& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.fds.find(fd);
    if (it == s.fds.end()) return Fail(EBADF);
    return NewFd(s, it->second);
}

ssize_t PlatformMemoryVolumeCalls::Read(int fd, void* buffer, size_t size) {
    auto [lock, d] = LockFd(fd);
    if (!d || !d->Readable()) return Fail(EBADF);
    if (d->node->folder) return Fail(EISDIR);
    const std::string& data = d->node->data;
    if (d->offset >= off_t(data.size())) return 0;
    const size_t n = std::min(size, data.size() - size_t(d->offset));
    std::memcpy(buffer, data.data() + d->offset, n);
    d->offset += off_t(n);
    return ssize_t(n);
}

ssize_t PlatformMemoryVolumeCalls::PRead(int fd, void* buffer, size_t size, off_t offset) {
    auto [lock, d] = LockFd(fd);
    if (!d || !d->Readable()) return Fail(EBADF);
    if (d->node->folder) return Fail(EISDIR);
    if (offset < 0) return Fail(EINVAL);
    const std::string& data = d->node->data;
    if (offset >= off_t(data.size())) return 0;
    const size_t n = std::min(size, data.size() - size_t(offset));
    std::memcpy(buffer, data.data() + offset, n);
    return ssize_t(n);
}

ssize_t PlatformMemoryVolumeCalls::Write(int fd, const void* buffer, size_t size) {
    auto [lock, d] = LockFd(fd);
    if (!d || !d->Writable()) return Fail(EBADF);
    if (d->append) d->offset = off_t(d->node->data.size());
    const ssize_t n = WriteAt(*d->node, buffer, size, d->offset);
    if (n > 0) d->offset += n;
    return n;
}

ssize_t PlatformMemoryVolumeCalls::PWrite(int fd, const void* buffer, size_t size, off_t offset) {
    auto [lock, d] = LockFd(fd);
    if (!d || !d->Writable()) return Fail(EBADF);
    return WriteAt(*d->node, buffer, size, offset);
}

off_t PlatformMemoryVolumeCalls::LSeek(int fd, off_t offset, int whence) {
    auto [lock, d] = LockFd(fd);
    if (!d) return Fail(EBADF);
    off_t base = 0;
    switch (whence) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        base = d->offset;
        break;
    case SEEK_END:
        base = off_t(d->node->data.size());
        break;
    default:
        return Fail(EINVAL);
    }
    if ((offset < 0 && base + offset < 0) || (offset > 0 && base > LLONG_MAX - offset)) return Fail(EINVAL);
    d->offset = base + offset;
    return d->offset;
}

int PlatformMemoryVolumeCalls::FTruncate(int fd, off_t length) {
    auto [lock, d] = LockFd(fd);
    if (!d) return Fail(EBADF);
    if (!d->Writable() || d->node->folder || length < 0) return Fail(EINVAL);
    if (length > kMaxFileSize) return Fail(EFBIG);
    d->node->data.resize(size_t(length), '\0');
    Touch(*d->node);
    return 0;
}

int PlatformMemoryVolumeCalls::FSync(int fd) {
    auto [lock, d] = LockFd(fd);
    if (!d) return Fail(EBADF);
    if (!d->node->folder) d->node->synced = d->node->data;
    return 0;
}

bool PlatformMemoryVolumeSyncedBytes(const std::string& path, std::string* bytes) {
    auto [lock, v, key, node, error] = LockPath(path.c_str());
    if (!node || node->folder) return false;
    *bytes = node->synced;
    return true;
}

int PlatformMemoryVolumeCalls::FStat(int fd, struct stat* st) {
    auto [lock, d] = LockFd(fd);
    if (!d) return Fail(EBADF);
    Fill(*d->node, st);
    return 0;
}

int PlatformMemoryVolumeCalls::FChmod(int fd, mode_t mode) {
    auto [lock, d] = LockFd(fd);
    if (!d) return Fail(EBADF);
    d->node->mode = mode & 07777;
    return 0;
}

int PlatformMemoryVolumeCalls::Lock(int fd, int command, struct flock* request) {
    Volumes& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    Description* d = FindFd(s, fd);
    if (!d) return Fail(EBADF);
    if (command != F_OFD_SETLK && command != F_OFD_SETLKW && command != F_OFD_GETLK) return Fail(EINVAL);
    off_t base = 0;
    if (request->l_whence == SEEK_CUR) base = d->offset;
    if (request->l_whence == SEEK_END) base = off_t(d->node->data.size());
    const off_t start = base + request->l_start;
    const off_t end = request->l_len == 0 ? LLONG_MAX : start + request->l_len;
    if (start < 0 || request->l_len < 0) return Fail(EINVAL);
    auto& ranges = d->node->ranges;
    auto conflict = std::find_if(ranges.begin(), ranges.end(), [&](const RangeLock& l) {
        return l.owner != d && l.start < end && start < l.end &&
               (l.type == F_WRLCK || request->l_type == F_WRLCK);
    });
    if (command == F_OFD_GETLK) {
        if (conflict == ranges.end() || request->l_type == F_UNLCK) {
            request->l_type = F_UNLCK;
        } else {
            request->l_type = conflict->type;
            request->l_whence = SEEK_SET;
            request->l_start = conflict->start;
            request->l_len = conflict->end == LLONG_MAX ? 0 : conflict->end - conflict->start;
            request->l_pid = -1;
        }
        return 0;
    }
    // A wait would never end in one process: a held lock answers at once.
    if (request->l_type != F_UNLCK && conflict != ranges.end()) return Fail(EAGAIN);
    // The owner's locks in the range are replaced (whole; the store never splits one).
    ranges.erase(std::remove_if(ranges.begin(), ranges.end(),
                                [&](const RangeLock& l) { return l.owner == d && l.start < end && start < l.end; }),
                 ranges.end());
    if (request->l_type != F_UNLCK) ranges.push_back(RangeLock{d, start, end, request->l_type});
    return 0;
}

int PlatformMemoryVolumeCalls::FLock(int fd, int operation) {
    Volumes& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    Description* d = FindFd(s, fd);
    if (!d) return Fail(EBADF);
    auto& flocks = d->node->flocks;
    flocks.erase(std::remove_if(flocks.begin(), flocks.end(), [&](const FileLock& l) { return l.owner == d; }),
                 flocks.end());
    const int kind = operation & ~LOCK_NB;
    if (kind == LOCK_UN) return 0;
    if (kind != LOCK_SH && kind != LOCK_EX) return Fail(EINVAL);
    const bool exclusive = kind == LOCK_EX;
    const bool taken = std::any_of(flocks.begin(), flocks.end(),
                                   [&](const FileLock& l) { return l.exclusive || exclusive; });
    // A wait would never end in one process: a held lock answers at once.
    if (taken) return Fail(EWOULDBLOCK);
    flocks.push_back(FileLock{d, exclusive});
    return 0;
}

int PlatformMemoryVolumeCalls::Stat(const char* path, struct stat* st) {
    auto [lock, v, key, node, error] = LockPath(path);
    if (!node) return Fail(error);
    Fill(*node, st);
    return 0;
}

int PlatformMemoryVolumeCalls::StatVFS(const char* path, struct statvfs* st) {
    auto [lock, v, key, node, error] = LockPath(path);
    if (!node) return Fail(error);
    uint64_t used = 0;
    for (const auto& [k, node] : v->items)
        used += (node->data.size() + kBlockSize - 1) / kBlockSize;
    std::memset(st, 0, sizeof *st);
    st->f_bsize = st->f_frsize = kBlockSize;
    st->f_blocks = kVolumeBlocks;
    st->f_bfree = st->f_bavail = used < kVolumeBlocks ? kVolumeBlocks - used : 0;
    st->f_files = st->f_ffree = st->f_favail = 1u << 30;
    st->f_fsid = v->dev;
    st->f_namemax = NAME_MAX;
    return 0;
}

int PlatformMemoryVolumeCalls::Chmod(const char* path, mode_t mode) {
    auto [lock, v, key, node, error] = LockPath(path);
    if (!node) return Fail(error);
    node->mode = mode & 07777;
    return 0;
}

int PlatformMemoryVolumeCalls::Rename(const char* from, const char* to, unsigned flags) {
    auto [lock, v, fromKey, toKey, error] = LockPaths(from, to);
    if (error) return Fail(error);
    if ((flags & RENAME_EXCHANGE) && (flags & RENAME_NOREPLACE)) return Fail(EINVAL);
    auto source = Find(*v, fromKey);
    if (!source) return Fail(MissingError(*v, fromKey));
    if (fromKey.empty() || toKey.empty()) return Fail(EBUSY);
    if (fromKey == toKey) return 0;
    if (Inside(toKey, fromKey)) return Fail(EINVAL); // into itself
    if (int err = ParentError(*v, toKey)) return Fail(err);
    auto target = Find(*v, toKey);
    if (flags & RENAME_EXCHANGE) {
        if (!target) return Fail(ENOENT);
        if (Inside(fromKey, toKey)) return Fail(EINVAL);
        const auto a = Subtree(*v, fromKey), b = Subtree(*v, toKey);
        RemoveSubtree(*v, a);
        RemoveSubtree(*v, b);
        PlaceSubtree(*v, a, fromKey, toKey);
        PlaceSubtree(*v, b, toKey, fromKey);
        return 0;
    }
    if (target) {
        if (flags & RENAME_NOREPLACE) return Fail(EEXIST);
        if (target == source) return 0; // two names of one file: nothing to do
        if (source->folder) {
            if (!target->folder) return Fail(ENOTDIR);
            if (HasChildren(*v, toKey)) return Fail(ENOTEMPTY);
        } else if (target->folder) {
            return Fail(EISDIR);
        }
        RemoveSubtree(*v, Subtree(*v, toKey));
    }
    const auto moving = Subtree(*v, fromKey);
    RemoveSubtree(*v, moving);
    PlaceSubtree(*v, moving, fromKey, toKey);
    return 0;
}

int PlatformMemoryVolumeCalls::Unlink(const char* path) {
    auto [lock, v, key, node, error] = LockPath(path);
    if (!node) return Fail(error);
    if (node->folder) return Fail(EISDIR);
    v->items.erase(key);
    --node->links;
    return 0;
}

int PlatformMemoryVolumeCalls::Link(const char* from, const char* to) {
    auto [lock, v, fromKey, toKey, error] = LockPaths(from, to);
    if (error) return Fail(error);
    auto source = Find(*v, fromKey);
    if (!source) return Fail(MissingError(*v, fromKey));
    if (source->folder) return Fail(EPERM);
    if (Find(*v, toKey)) return Fail(EEXIST);
    if (int err = ParentError(*v, toKey)) return Fail(err);
    v->items.emplace(toKey, source);
    ++source->links;
    return 0;
}

int PlatformMemoryVolumeCalls::Mkdir(const char* path, mode_t mode) {
    auto [lock, v, key, node, error] = LockPath(path);
    if (!v) return Fail(ENOENT);
    if (node) return Fail(EEXIST);
    if (int err = ParentError(*v, key)) return Fail(err);
    v->items.emplace(key, NewNode(State(), *v, true, mode));
    return 0;
}

int PlatformMemoryVolumeCalls::Rmdir(const char* path) {
    auto [lock, v, key, node, error] = LockPath(path);
    if (!node) return Fail(error);
    if (!node->folder) return Fail(ENOTDIR);
    if (key.empty()) return Fail(EBUSY);
    if (HasChildren(*v, key)) return Fail(ENOTEMPTY);
    v->items.erase(key);
    return 0;
}

int PlatformMemoryVolumeCalls::ListFolder(const char* path, std::vector<PlatformSysEntry>* entries) {
    auto [lock, v, key, node, error] = LockPath(path);
    if (!node) return Fail(error);
    if (!node->folder) return Fail(ENOTDIR);
    const std::string prefix = key.empty() ? std::string() : key + "/";
    for (auto it = v->items.lower_bound(prefix); it != v->items.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it) {
        const std::string_view rest = std::string_view(it->first).substr(prefix.size());
        if (rest.empty() || rest.find('/') != std::string_view::npos) continue;
        entries->push_back(PlatformSysEntry{std::string(rest), uint8_t(it->second->folder ? DT_DIR : DT_REG)});
    }
    return 0;
}

int PlatformMemoryVolumeCalls::MakeTemp(char* pathTemplate, int flags) {
    const std::string_view name(pathTemplate);
    if (name.size() < 6 || name.substr(name.size() - 6) != "XXXXXX") return Fail(EINVAL);
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    char* x = pathTemplate + name.size() - 6;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        uint64_t n;
        {
            Volumes& s = State();
            std::lock_guard<std::mutex> lock(s.mutex);
            n = s.nextTemp++;
        }
        for (int i = 0; i < 6; ++i, n /= 62)
            x[i] = kDigits[n % 62];
        const int fd = Open(pathTemplate, O_RDWR | O_CREAT | O_EXCL | flags, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return Fail(EEXIST);
}
