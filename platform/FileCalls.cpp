#include "platform/FileCalls.h"

#include "platform/Files.h"
#include "platform/MemoryVolume.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using Memory = PlatformMemoryVolumeCalls;

bool InMemory(const char* path) {
    return Memory::AnyMounted() && Memory::OwnsPath(path);
}

bool InMemory(int fd) {
    return Memory::OwnsFd(fd);
}

// A call that names two paths: both on disk, or both in memory (the volume checks they
// are the same one); between the two, as between two file systems.
enum class Pair { Disk, Memory, Apart };
Pair Where(const char* a, const char* b) {
    const bool ma = InMemory(a), mb = InMemory(b);
    if (ma != mb) return Pair::Apart;
    return ma ? Pair::Memory : Pair::Disk;
}

int Fail(int err) {
    errno = err;
    return -1;
}

} // namespace

int PlatformSysOpen(const char* path, int flags, mode_t mode) {
    return InMemory(path) ? Memory::Open(path, flags, mode) : ::open(path, flags, mode);
}

int PlatformSysClose(int fd) {
    return InMemory(fd) ? Memory::Close(fd) : ::close(fd);
}

int PlatformSysDup(int fd) {
    return InMemory(fd) ? Memory::Dup(fd) : ::dup(fd);
}

ssize_t PlatformSysRead(int fd, void* buffer, size_t size) {
    return InMemory(fd) ? Memory::Read(fd, buffer, size) : ::read(fd, buffer, size);
}

ssize_t PlatformSysWrite(int fd, const void* buffer, size_t size) {
    return InMemory(fd) ? Memory::Write(fd, buffer, size) : ::write(fd, buffer, size);
}

ssize_t PlatformSysPRead(int fd, void* buffer, size_t size, off_t offset) {
    return InMemory(fd) ? Memory::PRead(fd, buffer, size, offset) : ::pread(fd, buffer, size, offset);
}

ssize_t PlatformSysPWrite(int fd, const void* buffer, size_t size, off_t offset) {
    return InMemory(fd) ? Memory::PWrite(fd, buffer, size, offset) : ::pwrite(fd, buffer, size, offset);
}

off_t PlatformSysLSeek(int fd, off_t offset, int whence) {
    return InMemory(fd) ? Memory::LSeek(fd, offset, whence) : ::lseek(fd, offset, whence);
}

int PlatformSysFTruncate(int fd, off_t length) {
    return InMemory(fd) ? Memory::FTruncate(fd, length) : ::ftruncate(fd, length);
}

int PlatformSysFSync(int fd) {
    return InMemory(fd) ? Memory::FSync(fd) : ::fsync(fd);
}

int PlatformSysFDataSync(int fd) {
    return InMemory(fd) ? Memory::FSync(fd) : ::fdatasync(fd);
}

int PlatformSysFStat(int fd, struct stat* st) {
    return InMemory(fd) ? Memory::FStat(fd, st) : ::fstat(fd, st);
}

int PlatformSysFChmod(int fd, mode_t mode) {
    return InMemory(fd) ? Memory::FChmod(fd, mode) : ::fchmod(fd, mode);
}

int PlatformSysLock(int fd, int command, struct flock* lock) {
    return InMemory(fd) ? Memory::Lock(fd, command, lock) : ::fcntl(fd, command, lock);
}

int PlatformSysFLock(int fd, int operation) {
    return InMemory(fd) ? Memory::FLock(fd, operation) : ::flock(fd, operation);
}

int PlatformSysStat(const char* path, struct stat* st) {
    return InMemory(path) ? Memory::Stat(path, st) : ::stat(path, st);
}

int PlatformSysLStat(const char* path, struct stat* st) {
    // A memory volume has no symbolic links.
    return InMemory(path) ? Memory::Stat(path, st) : ::lstat(path, st);
}

int PlatformSysStatx(const char* path, unsigned mask, struct statx* st) {
    if (!InMemory(path)) return ::statx(AT_FDCWD, path, 0, mask, st);
    struct stat plain;
    if (Memory::Stat(path, &plain) != 0) return -1;
    *st = {};
    st->stx_mask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME; // no birth time kept
    st->stx_mode = uint16_t(plain.st_mode);
    st->stx_size = uint64_t(plain.st_size);
    st->stx_mtime.tv_sec = plain.st_mtim.tv_sec;
    st->stx_mtime.tv_nsec = uint32_t(plain.st_mtim.tv_nsec);
    return 0;
}

int PlatformSysStatVFS(const char* path, struct statvfs* st) {
    return InMemory(path) ? Memory::StatVFS(path, st) : ::statvfs(path, st);
}

int PlatformSysChmod(const char* path, mode_t mode) {
    return InMemory(path) ? Memory::Chmod(path, mode) : ::chmod(path, mode);
}

int PlatformSysRename(const char* from, const char* to) {
    switch (Where(from, to)) {
    case Pair::Disk:
        return ::rename(from, to);
    case Pair::Memory:
        return Memory::Rename(from, to, 0);
    case Pair::Apart:
        break;
    }
    return Fail(EXDEV);
}

int PlatformSysRenameAt2(const char* from, const char* to, unsigned flags) {
    switch (Where(from, to)) {
    case Pair::Disk:
        return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
    case Pair::Memory:
        return Memory::Rename(from, to, flags);
    case Pair::Apart:
        break;
    }
    return Fail(EXDEV);
}

int PlatformSysUnlink(const char* path) {
    return InMemory(path) ? Memory::Unlink(path) : ::unlink(path);
}

int PlatformSysLink(const char* from, const char* to) {
    switch (Where(from, to)) {
    case Pair::Disk:
        return ::link(from, to);
    case Pair::Memory:
        return Memory::Link(from, to);
    case Pair::Apart:
        break;
    }
    return Fail(EXDEV);
}

int PlatformSysSymlink(const char* target, const char* path) {
    return InMemory(path) ? Fail(EPERM) : ::symlink(target, path);
}

ssize_t PlatformSysReadlink(const char* path, char* buffer, size_t size) {
    if (!InMemory(path)) return ::readlink(path, buffer, size);
    struct stat st;
    return Memory::Stat(path, &st) != 0 ? -1 : Fail(EINVAL); // never a link
}

int PlatformSysMkdir(const char* path, mode_t mode) {
    return InMemory(path) ? Memory::Mkdir(path, mode) : ::mkdir(path, mode);
}

int PlatformSysRmdir(const char* path) {
    return InMemory(path) ? Memory::Rmdir(path) : ::rmdir(path);
}

int PlatformSysMkostemp(char* pathTemplate, int flags) {
    if (!InMemory(pathTemplate)) return ::mkostemp(pathTemplate, flags);
    return Memory::MakeTemp(pathTemplate, flags);
}

int PlatformSysMkostemps(char* pathTemplate, int suffixLength, int flags) {
    if (InMemory(pathTemplate)) return Fail(EOPNOTSUPP);
    return ::mkostemps(pathTemplate, suffixLength, flags);
}

int PlatformSysNameUnnamed(int fd, const char* path) {
    if (InMemory(fd) || InMemory(path)) return Fail(EOPNOTSUPP); // memory volumes make no unnamed files
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    if (linkat(AT_FDCWD, proc, AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno == EEXIST) return -1;
    // Without /proc, a process allowed to may name it from the descriptor itself.
    return linkat(fd, "", AT_FDCWD, path, AT_EMPTY_PATH);
}

int PlatformSysListFolder(const char* path, std::vector<PlatformSysEntry>* entries) {
    entries->clear();
    if (InMemory(path)) return Memory::ListFolder(path, entries);
    DIR* dir = opendir(path);
    if (!dir) return -1;
    while (const dirent* e = readdir(dir)) {
        const std::string_view name(e->d_name);
        if (name == "." || name == "..") continue;
        entries->push_back(PlatformSysEntry{std::string(name), e->d_type});
    }
    closedir(dir);
    return 0;
}

std::string PlatformResolvedPath(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (std::string_view p : parts) {
        out += '/';
        out.append(p);
    }
    return out;
}

int16_t PlatformReadWholeFile(const std::string& path, std::string* bytes, bool* exists) {
    bytes->clear();
    *exists = false;
    const int fd = PlatformSysOpen(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? int16_t(kNoErr) : PlatformErrnoToError(errno);
    *exists = true;
    struct stat st;
    int16_t err = kNoErr;
    if (PlatformSysFStat(fd, &st) != 0) {
        err = PlatformErrnoToError(errno);
    } else if (!S_ISREG(st.st_mode) || st.st_size > 0x7FFFFFFF) {
        err = kIoErr;
    } else {
        bytes->resize(size_t(st.st_size));
        size_t done = 0;
        while (done < bytes->size()) {
            const ssize_t n = PlatformSysRead(fd, bytes->data() + done, bytes->size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                err = PlatformErrnoToError(errno);
                break;
            }
            if (n == 0) break;
            done += size_t(n);
        }
        bytes->resize(done);
    }
    PlatformSysClose(fd);
    return err;
}
