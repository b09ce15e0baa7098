#include "platform/PlainFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

PlatformFileStamp StampOf(const struct stat& st) {
    PlatformFileStamp stamp;
    stamp.inode = uint64_t(st.st_ino);
    stamp.size = int64_t(st.st_size);
    stamp.seconds = int64_t(st.st_mtim.tv_sec);
    stamp.nanoseconds = int64_t(st.st_mtim.tv_nsec);
    return stamp;
}

// 0 or errno.
int WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += size_t(n);
    }
    return 0;
}

// Opens the path, runs work on the descriptor (0 or errno) and closes it.
template <class Work> int WithOpenFile(const std::string& path, int flags, Work&& work) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = work(fd);
    ::close(fd);
    return error;
}

int ReadOpenFile(int fd, std::string* bytes, const PlatformReadOptions& options) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    if (uint64_t(st.st_size) > options.maxBytes) return EFBIG;
    if (options.stamp) *options.stamp = StampOf(st);
    if (options.ownerOnly && (st.st_mode & 077) && st.st_uid == ::geteuid()) ::fchmod(fd, 0600);
    bytes->reserve(size_t(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return 0;
        if (bytes->size() + size_t(n) > options.maxBytes) return EFBIG;
        bytes->append(buffer, size_t(n));
    }
}

} // namespace

int PlatformStampOfPath(const std::string& path, PlatformFileStamp* stamp) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    *stamp = StampOf(st);
    return 0;
}

int PlatformReadSmallFile(const std::string& path, std::string* bytes, const PlatformReadOptions& options) {
    bytes->clear();
    return WithOpenFile(path, O_RDONLY, [&](int fd) { return ReadOpenFile(fd, bytes, options); });
}

int PlatformWriteThrough(const std::string& temporary, const std::string& path, std::string_view bytes,
                         uint16_t mode, bool synced, PlatformFileStamp* stamp) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
    if (fd < 0) return errno;
    int error = WriteAll(fd, bytes);
    if (!error && synced && ::fsync(fd) != 0) error = errno;
    struct stat st {};
    if (!error && stamp) {
        if (::fstat(fd, &st) == 0) *stamp = StampOf(st);
        else error = errno;
    }
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error) ::unlink(temporary.c_str());
    return error;
}

int PlatformAppendToFile(const std::string& path, std::string_view bytes, bool synced) {
    return WithOpenFile(path, O_WRONLY | O_APPEND, [&](int fd) {
        if (const int error = WriteAll(fd, bytes)) return error;
        return synced && ::fdatasync(fd) != 0 ? errno : 0;
    });
}

int PlatformSyncFileData(const std::string& path) {
    return WithOpenFile(path, O_WRONLY, [](int fd) { return ::fdatasync(fd) != 0 ? errno : 0; });
}

int PlatformTruncateFile(const std::string& path, uint64_t length) {
    return WithOpenFile(path, O_WRONLY, [&](int fd) {
        return ::ftruncate(fd, off_t(length)) != 0 || ::fsync(fd) != 0 ? errno : 0;
    });
}

int PlatformSyncFolder(const std::string& folder) {
    return WithOpenFile(folder, O_RDONLY | O_DIRECTORY, [](int fd) { return ::fsync(fd) != 0 ? errno : 0; });
}

int PlatformSyncFileSystemOf(const std::string& folder) {
    return WithOpenFile(folder, O_RDONLY | O_DIRECTORY, [](int fd) { return ::syncfs(fd) != 0 ? errno : 0; });
}

int PlatformMakeFolder(const std::string& path, uint16_t mode) {
    return ::mkdir(path.c_str(), mode_t(mode)) != 0 ? errno : 0;
}

int PlatformRemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) != 0 ? errno : 0;
}

int PlatformRenameFile(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) != 0 ? errno : 0;
}

PlatformOpenFolder::PlatformOpenFolder(const std::string& folder)
    : fFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

PlatformOpenFolder::~PlatformOpenFolder() {
    if (fFd >= 0) ::close(fFd);
}

int PlatformOpenFolder::StampOf(const std::string& name, PlatformFileStamp* stamp) const {
    if (fFd < 0) return EBADF;
    struct stat st {};
    if (::fstatat(fFd, name.c_str(), &st, 0) != 0) return errno;
    *stamp = ::StampOf(st);
    return 0;
}

PlatformRewrittenFile::~PlatformRewrittenFile() {
    if (fFd >= 0) ::close(fFd);
}

int PlatformRewrittenFile::Open(const std::string& path, uint16_t mode) {
    if (fFd < 0) fFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, mode_t(mode));
    return fFd < 0 ? errno : 0;
}

int PlatformRewrittenFile::WriteAtAndSync(std::string_view bytes, uint64_t offset) {
    if (fFd < 0) return EBADF;
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fFd, bytes.data() + done, bytes.size() - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        done += size_t(n);
    }
    return ::fdatasync(fFd) != 0 ? errno : 0;
}
