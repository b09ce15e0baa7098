#include "StoreFaults.h"

#include <cerrno>
#include <climits>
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
    const int r = int(syscall(SYS_fsync, fd));
    if (r == 0) Note("fsync " + PathOfFd(fd));
    return r;
}

extern "C" int rename(const char* from, const char* to) {
    const int r = int(syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
    if (r == 0) Note(std::string("rename ") + to);
    return r;
}
