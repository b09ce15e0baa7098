#include "StoreFaults.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::mutex gMutex;
bool gFailArmed = false;
size_t gFailSize = 0;
off_t gFailOffset = 0;
bool gTracing = false;
std::vector<std::string> gTrace;
StoreFaults::Step gKillBefore = StoreFaults::Step::None;
bool gRefuseUnnamed = false;
bool gFailFdatasync = false;

void MaybeKill(StoreFaults::Step step) {
    if (gKillBefore == step) raise(SIGKILL);
}

std::string PathOfFd(int fd) {
    char link[64], path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    return n > 0 ? std::string(path, size_t(n)) : std::string();
}

void Note(std::string line) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gTracing) gTrace.push_back(std::move(line));
}

} // namespace

void StoreFaults::FailNextPwrite(size_t size, off_t offset) {
    std::lock_guard<std::mutex> lock(gMutex);
    gFailArmed = true;
    gFailSize = size;
    gFailOffset = offset;
}

void StoreFaults::FailNextFdatasync() {
    std::lock_guard<std::mutex> lock(gMutex);
    gFailFdatasync = true;
}

void StoreFaults::StartTrace() {
    std::lock_guard<std::mutex> lock(gMutex);
    gTrace.clear();
    gTracing = true;
}

std::vector<std::string> StoreFaults::StopTrace() {
    std::lock_guard<std::mutex> lock(gMutex);
    gTracing = false;
    return std::move(gTrace);
}

void StoreFaults::KillBefore(Step step) {
    gKillBefore = step;
}

void StoreFaults::RefuseUnnamedFiles(bool refuse) {
    gRefuseUnnamed = refuse;
}

// The program's own definitions take the place of the C library's for every call made
// by the code linked into it; each goes to the kernel directly.
extern "C" ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (gFailArmed && size == gFailSize && offset == gFailOffset) {
            gFailArmed = false;
            errno = EIO;
            return -1;
        }
    }
    return ssize_t(syscall(SYS_pwrite64, fd, buffer, size, offset));
}

extern "C" int fsync(int fd) {
    MaybeKill(StoreFaults::Step::Fsync);
    const int r = int(syscall(SYS_fsync, fd));
    if (r == 0) Note("fsync " + PathOfFd(fd));
    return r;
}

extern "C" int fdatasync(int fd) {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (gFailFdatasync) {
            gFailFdatasync = false;
            errno = EIO;
            return -1;
        }
    }
    return int(syscall(SYS_fdatasync, fd));
}

extern "C" int rename(const char* from, const char* to) {
    MaybeKill(StoreFaults::Step::Rename);
    const int r = int(syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
    if (r == 0) Note(std::string("rename ") + to);
    return r;
}

namespace {

int OpenAt(const char* path, int flags, va_list args) {
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) mode = va_arg(args, mode_t);
    if ((flags & O_TMPFILE) == O_TMPFILE && gRefuseUnnamed) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return int(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

} // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int fd = OpenAt(path, flags, args);
    va_end(args);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int fd = OpenAt(path, flags, args);
    va_end(args);
    return fd;
}
