#include "sync/journal/VUVSyncFiles.h"

#include "platform/Collation.h"
#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vuvsync {
namespace {

StepWatcher sWatcher = nullptr;

void Step(const char* step, const std::string& path) {
    if (sWatcher) sWatcher(step, path);
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string Parent(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

void SetStepWatcher(StepWatcher watcher) {
    sWatcher = watcher;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool TakeFolder(const std::string& path) {
    if (IsFolder(path)) return true;
    if (::mkdir(path.c_str(), 0777) == 0) {
        SyncFolder(Parent(path));
        return true;
    }
    return IsFolder(path); // made meanwhile by another station
}

bool ReadWhole(const std::string& path, std::string* bytes, size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > maxBytes) {
        ::close(fd);
        return false;
    }
    bytes->clear();
    bytes->reserve(size_t(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        if (bytes->size() + size_t(n) > maxBytes) {
            ::close(fd);
            return false;
        }
        bytes->append(buffer, size_t(n));
    }
    ::close(fd);
    return true;
}

namespace {

bool AppendTo(const std::string& path, std::string_view bytes, bool sync) {
    Step("append", path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = WriteAll(fd, bytes) && (!sync || ::fdatasync(fd) == 0);
    ::close(fd);
    return ok;
}

} // namespace

bool AppendDurably(const std::string& path, std::string_view bytes) {
    return AppendTo(path, bytes, true);
}

bool Append(const std::string& path, std::string_view bytes) {
    return AppendTo(path, bytes, false);
}

bool SyncData(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fdatasync(fd) == 0;
    ::close(fd);
    return ok;
}

bool WriteDurably(const std::string& folder, const std::string& name, std::string_view bytes) {
    Step("write", Join(folder, name));
    const std::string temp = Join(folder, "." + name);
    // The folder is shared: the temporary name is made afresh and never followed, so that
    // a link or file planted there cannot take the write elsewhere (it fails instead). A
    // temporary left by a run that stopped midway is ours to replace.
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ::close(fd);
    ok = ok && ::rename(temp.c_str(), Join(folder, name).c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    return SyncFolder(folder);
}

bool CopyDurably(const std::string& source, const std::string& folder, const std::string& name) {
    std::string bytes;
    return ReadWhole(source, &bytes, size_t(1) << 30) && WriteDurably(folder, name, bytes);
}

bool MoveDurably(const std::string& source, const std::string& folder, const std::string& name) {
    Step("move", Join(folder, name));
    if (::rename(source.c_str(), Join(folder, name).c_str()) != 0) return false;
    SyncFolder(folder);
    if (Parent(source) != folder) SyncFolder(Parent(source));
    return true;
}

bool Remove(const std::string& path) {
    Step("remove", path);
    if (::unlink(path.c_str()) != 0) return false;
    SyncFolder(Parent(path));
    return true;
}

bool Truncate(const std::string& path, uint64_t length) {
    Step("truncate", path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::ftruncate(fd, off_t(length)) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::vector<std::string> ListFiles(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> keyed; // collation key, disk name
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return {};
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.') continue;
        struct stat st;
        if (::stat(Join(folder, name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        unsigned char mac[256] = {};
        PlatformNameFromDisk(name, mac);
        keyed.emplace_back(PlatformCollationKey(mac), name);
    }
    ::closedir(dir);
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::string> names;
    names.reserve(keyed.size());
    for (auto& item : keyed)
        names.push_back(std::move(item.second));
    return names;
}

} // namespace vuvsync
