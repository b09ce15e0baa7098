#include "platform/Files.h"
#include "platform/FilesAt.h"
#include "platform/FileCalls.h"
#include "platform/StoreCounters.h"

#include "platform/AppleDouble.h"
#include "platform/FileReplace.h"
#include "platform/Clock.h"
#include "platform/ForkJournal.h"
#include "platform/LargeBlocks.h"
#include "platform/MacRoman.h"
#include "platform/MemoryVolume.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <pwd.h>
#include <random>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

// ---- names and paths

bool StartsWithSidecarPrefix(std::string_view diskName) {
    return diskName.size() >= 2 && diskName[0] == '.' && diskName[1] == '_';
}

std::string Join(const std::string& folder, const std::string& diskName) {
    if (diskName.empty()) return folder.empty() ? std::string("/") : folder;
    if (folder.empty() || folder == "/") return "/" + diskName;
    return folder + "/" + diskName;
}

std::string DiskName(const FSSpec& spec) {
    return PlatformNameToDisk(spec.name);
}

std::string SidecarPathOf(const std::string& folder, const std::string& diskName) {
    if (diskName.empty()) return {};
    return Join(folder, "._" + diskName);
}

std::string SidecarPath(const FSSpec& spec) {
    return SidecarPathOf(spec.folder, DiskName(spec));
}

// Absolute, with "." and ".." resolved by the text alone and no trailing slash.
std::string NormalizePath(std::string_view path) {
    std::string full;
    if (path.empty() || path[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd)) full = cwd;
        full += '/';
    }
    full.append(path);
    const std::string out = PlatformResolvedPath(full);
    return out.empty() ? std::string("/") : out;
}

int16_t CheckName(const unsigned char* name) {
    if (!name || name[0] == 0) return kBdNamErr;
    const std::string_view n(reinterpret_cast<const char*>(name + 1), name[0]);
    if (n == "." || n == ".." || n.find('\0') != std::string_view::npos ||
        n.find(':') != std::string_view::npos)
        return kBdNamErr;
    if (PlatformNameToDisk(name).size() > NAME_MAX) return kBdNamErr;
    return kNoErr;
}

// A name the program may give to a new item: sidecar names are ours.
int16_t CheckNewName(const unsigned char* name) {
    if (int16_t err = CheckName(name)) return err;
    return StartsWithSidecarPrefix(PlatformNameToDisk(name)) ? kBdNamErr : kNoErr;
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return PlatformSysStat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st;
    return PlatformSysLStat(path.c_str(), &st) == 0;
}

// The error for a failed call on an item: a missing folder is told apart from a missing item.
int16_t ItemError(int err, const FSSpec& spec) {
    if (err == ENOENT || err == ENOTDIR) return IsDirectory(spec.folder) ? kFnfErr : kDirNFErr;
    return PlatformErrnoToError(err);
}

// The same for a call that changes a folder: a folder we may not write is a locked volume.
int16_t ChangeError(int err, const FSSpec& spec) {
    if (err == EACCES || err == EPERM) return kVLckdErr;
    return ItemError(err, spec);
}

uint32_t ToMacDate(time_t t) {
    if (t <= 0) return 0;
    struct tm tm;
    if (!localtime_r(&t, &tm)) return 0;
    if (tm.tm_year + 1900 < 1904) return 0;
    PlatformDateTime d{int16_t(tm.tm_year + 1900),
                       int16_t(tm.tm_mon + 1),
                       int16_t(tm.tm_mday),
                       int16_t(tm.tm_hour),
                       int16_t(tm.tm_min),
                       int16_t(tm.tm_sec),
                       0};
    return PlatformDateToSeconds(d);
}

// Creation time when the file system keeps one, else the modification time.
void ItemDates(const std::string& path, uint32_t* created, uint32_t* modified) {
    struct statx sx;
    if (PlatformSysStatx(path.c_str(), STATX_BTIME | STATX_MTIME, &sx) == 0) {
        *modified = ToMacDate(time_t(sx.stx_mtime.tv_sec));
        *created = (sx.stx_mask & STATX_BTIME) ? ToMacDate(time_t(sx.stx_btime.tv_sec)) : *modified;
    } else {
        *created = *modified = 0;
    }
}

// ---- whole-file reads and durable writes

constexpr uint64_t kMaxSidecarSize = 0x7FFFFFFF;

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = PlatformStoreWrite(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

int16_t SyncFolder(const std::string& folder) {
    const int fd = PlatformSysOpen(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return PlatformErrnoToError(errno);
    const int r = PlatformStoreSync(fd);
    PlatformSysClose(fd);
    return r == 0 || errno == EINVAL ? kNoErr : kIoErr;
}

int RenameNoReplace(const std::string& from, const std::string& to) {
    if (PlatformSysRenameAt2(from.c_str(), to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without the flag: check, then rename.
    if (Exists(to)) return EEXIST;
    return PlatformSysRename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Temporary copies of files being written. Each holds an exclusive flock for as long as
// its writer uses it, so that a copy whose writer died (the lock goes with the process)
// can be told from one being written, here or in another process.
constexpr char kTempPrefix[] = "._~kambrio.";

int16_t TempError(int err) {
    return err == EACCES || err == EPERM ? int16_t(kVLckdErr) : PlatformErrnoToError(err);
}

std::string RandomTempName(const std::string& folder) {
    static std::random_device device;
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string name = kTempPrefix;
    for (int i = 0; i < 10; ++i)
        name += kDigits[device() % 62];
    return Join(folder, name);
}

// An unnamed file of the folder (O_TMPFILE), locked; -1 with errno when the file system
// has none.
int OpenUnnamedTemp(const std::string& folder, mode_t mode) {
    const int fd = PlatformSysOpen(folder.empty() ? "/" : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode & 0666);
    if (fd < 0) return -1;
    PlatformSysFLock(fd, LOCK_EX);
    return fd;
}

// Gives an unnamed file a name; EEXIST when the name is taken.
int NameUnnamed(int fd, const std::string& path) {
    return PlatformSysNameUnnamed(fd, path.c_str()) == 0 ? 0 : errno;
}

// A named temporary of the folder, locked, for file systems without O_TMPFILE. The lock
// comes after the name exists: a sweep may take the file in between, which the writer
// sees (the name no longer leads to its file) and then starts again.
int OpenNamedTemp(const std::string& folder, std::string* temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temp = Join(folder, std::string(kTempPrefix) + "XXXXXX");
        const int fd = PlatformSysMkostemp(temp->data(), O_CLOEXEC);
        if (fd < 0) return -1;
        PlatformSysFLock(fd, LOCK_EX);
        struct stat own, named;
        if (PlatformSysFStat(fd, &own) == 0 && own.st_nlink > 0 && PlatformSysLStat(temp->c_str(), &named) == 0 &&
            named.st_dev == own.st_dev && named.st_ino == own.st_ino)
            return fd;
        PlatformSysClose(fd);
    }
    errno = EEXIST;
    return -1;
}

// Writes bytes to a new locked temporary of the folder and syncs it: unnamed when the
// file system can (*temp stays empty), else named.
// The bytes are given in pieces written one after the other, so that a large part is
// written from where it lies rather than copied beside the others first.
using Pieces = std::initializer_list<std::string_view>;

int16_t WriteTemp(const std::string& folder, Pieces bytes, mode_t mode, int* fdOut, std::string* temp,
                  bool unnamed = true) {
    temp->clear();
    int fd = unnamed ? OpenUnnamedTemp(folder, mode) : -1;
    if (!unnamed) errno = EOPNOTSUPP;
    if (fd < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
            return TempError(errno);
        fd = OpenNamedTemp(folder, temp);
        if (fd < 0) return TempError(errno);
    }
    PlatformSysFChmod(fd, mode & 0666); // the mode asked, whatever the umask
    bool written = true;
    for (std::string_view piece : bytes)
        written = written && WriteAll(fd, piece.data(), piece.size());
    if (!written || PlatformStoreSync(fd) != 0) {
        const int16_t err = PlatformErrnoToError(errno);
        if (!temp->empty()) PlatformSysUnlink(temp->c_str());
        PlatformSysClose(fd);
        return err;
    }
    *fdOut = fd;
    return kNoErr;
}

// Temporary file, fsync, rename over the target, fsync of the folder: a crash
// leaves the old bytes or the new ones. The temporary has a name only once it is complete
// (hidden like a sidecar, and removed by the next sweep of the folder if a crash comes
// before the rename).
int16_t WriteFileAtomically(const std::string& folder, const std::string& target, Pieces bytes, mode_t mode,
                            bool syncFolder = true) {
    int fd = -1;
    std::string temp;
    if (int16_t err = WriteTemp(folder, bytes, mode, &fd, &temp)) return err;
    int16_t err = kNoErr;
    if (temp.empty()) {
        for (int attempt = 0;; ++attempt) {
            temp = RandomTempName(folder);
            const int e = NameUnnamed(fd, temp);
            if (e == 0) break;
            if (e != EEXIST || attempt > 100) {
                // An unnamed file that cannot be named here: a named temporary then.
                PlatformSysClose(fd);
                if ((err = WriteTemp(folder, bytes, mode, &fd, &temp, false))) return err;
                break;
            }
        }
    }
    if (!err && PlatformSysRename(temp.c_str(), target.c_str()) != 0) err = PlatformErrnoToError(errno);
    if (err && !temp.empty()) PlatformSysUnlink(temp.c_str());
    PlatformSysClose(fd); // the lock goes only once the temporary has become the target
    if (err) return err;
    return syncFolder ? SyncFolder(folder) : int16_t(kNoErr);
}

// ---- sidecars

int16_t ReadSidecar(const std::string& path, PlatformAppleDouble* sidecar, bool* exists) {
    sidecar->entries.clear();
    std::string bytes;
    if (int16_t err = PlatformReadWholeFile(path, &bytes, exists)) return err;
    if (!*exists) return kNoErr;
    int16_t err = kNoErr;
    PlatformAppleDouble::Parse(bytes, *sidecar, err);
    return err;
}

mode_t ModeOf(const std::string& path) {
    struct stat st;
    return PlatformSysStat(path.c_str(), &st) == 0 ? (st.st_mode & 0666) : 0644;
}

// Writes the bytes of an item's sidecar.
int16_t WriteSidecarBytes(const FSSpec& spec, Pieces bytes, bool syncFolder) {
    const std::string path = SidecarPath(spec);
    if (path.empty()) return kParamErr;
    return WriteFileAtomically(spec.folder, path, bytes, ModeOf(PlatformSpecPath(spec)) | 0600, syncFolder);
}

// Writes the sidecar of an item, or removes it when nothing is left in it.
int16_t WriteSidecar(const FSSpec& spec, const PlatformAppleDouble& sidecar, bool syncFolder = true) {
    const std::string path = SidecarPath(spec);
    if (path.empty()) return kParamErr;
    if (sidecar.IsEmpty()) {
        if (PlatformSysUnlink(path.c_str()) != 0 && errno != ENOENT) return ChangeError(errno, spec);
        return kNoErr;
    }
    return WriteSidecarBytes(spec, {sidecar.Serialize()}, syncFolder);
}

// The sidecar of an existing item: kFnfErr/kDirNFErr when the item is missing.
int16_t ReadItemSidecar(const FSSpec& spec, struct stat* st, PlatformAppleDouble* sidecar) {
    if (PlatformSysStat(PlatformSpecPath(spec).c_str(), st) != 0) return ItemError(errno, spec);
    bool exists = false;
    if (spec.name[0] == 0) {
        sidecar->entries.clear();
        return kNoErr; // the root keeps no sidecar
    }
    return ReadSidecar(SidecarPath(spec), sidecar, &exists);
}

void RemoveStaleSidecar(const FSSpec& spec) {
    const std::string path = SidecarPath(spec);
    if (!path.empty()) PlatformSysUnlink(path.c_str());
    // A fork journal left beside the name, and kept copies of damaged ones, go with the sidecar.
    if (spec.name[0] != 0) {
        PlatformSysUnlink(PlatformForkJournalPath(spec).c_str());
        PlatformRemoveDamagedForkJournals(spec);
    }
}

// ---- open forks

struct OpenFork {
    int fd = -1;
    FSSpec spec;
    int8_t permission = kPlatformRdPerm;
    bool unsynced = false; // written since the last flush
};

std::map<int16_t, OpenFork>& OpenForks() {
    static std::map<int16_t, OpenFork> forks;
    return forks;
}

std::set<int16_t>& UsedRefNums() {
    static std::set<int16_t> used;
    return used;
}

// Fork locks sit far beyond any data so that they never meet a lock of someone else.
constexpr off_t kDataForkLockOffset = off_t(0x7FFFFFFFFFFFFF00LL);
constexpr off_t kResourceForkLockOffset = kDataForkLockOffset + 1;

bool LockHeld(const std::string& path, off_t start, off_t length) {
    const int fd = PlatformSysOpen(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    const bool held = PlatformSysLock(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    PlatformSysClose(fd);
    return held;
}

// Holds a file's resource-fork lock while its sidecar is replaced, so that no store
// has the fork open meanwhile. The lock lives on the file itself, so every name of it
// (another spelling of the path, a symbolic link, a hard link) meets it.
class ForkLockGuard {
public:
    ForkLockGuard() = default;
    ForkLockGuard(const ForkLockGuard&) = delete;
    ForkLockGuard& operator=(const ForkLockGuard&) = delete;
    ~ForkLockGuard() {
        if (mFd >= 0) PlatformSysClose(mFd);
    }
    // kFBsyErr while the fork is open for writing, here or in another process. A missing
    // item or a folder is left for the caller to report.
    int16_t Acquire(const std::string& path) {
        const int fd = PlatformSysOpen(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            // A file we may not write cannot be locked by us, but may be by its owner.
            const bool denied = errno == EACCES || errno == EPERM || errno == EROFS;
            return denied && LockHeld(path, kResourceForkLockOffset, 1) ? int16_t(kFBsyErr) : int16_t(kNoErr);
        }
        struct stat st;
        if (PlatformSysFStat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            PlatformSysClose(fd);
            return kNoErr;
        }
        if (!PlatformLockFork(fd, true)) {
            PlatformSysClose(fd);
            return kFBsyErr;
        }
        mFd = fd;
        return kNoErr;
    }
    int Fd() const { return mFd; }

private:
    int mFd = -1;
};

// ---- standard folders and executable

std::map<PlatformFolderKind, std::string>& FolderOverrides() {
    static std::map<PlatformFolderKind, std::string> overrides;
    return overrides;
}

std::optional<std::string>& ExecutableOverride() {
    static std::optional<std::string> path;
    return path;
}

std::string AbsoluteEnv(const char* name) {
    const char* v = getenv(name);
    return v && v[0] == '/' ? std::string(v) : std::string();
}

std::string HomePath() {
    std::string home = AbsoluteEnv("HOME");
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    return home;
}

std::string XdgPath(const char* var, const char* fallback) {
    std::string v = AbsoluteEnv(var);
    if (!v.empty()) return v;
    const std::string home = HomePath();
    return home.empty() ? std::string() : home + "/" + fallback;
}

// XDG user folders: the environment, then user-dirs.dirs, then the usual name in the home.
std::string UserDirPath(const char* key, const char* fallback) {
    std::string v = AbsoluteEnv(key);
    if (!v.empty()) return v;
    const std::string home = HomePath();
    const std::string config = XdgPath("XDG_CONFIG_HOME", ".config");
    if (!config.empty()) {
        std::ifstream in(config + "/user-dirs.dirs");
        std::string line;
        const std::string prefix = std::string(key) + "=\"";
        while (std::getline(in, line)) {
            if (line.compare(0, prefix.size(), prefix) != 0 || line.size() < prefix.size() + 1 ||
                line.back() != '"')
                continue;
            std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
            if (value.compare(0, 5, "$HOME") == 0 && !home.empty()) return home + value.substr(5);
            if (!value.empty() && value[0] == '/') return value;
        }
    }
    return home.empty() ? std::string() : home + "/" + fallback;
}

std::string StandardFolderPath(PlatformFolderKind kind) {
    if (auto it = FolderOverrides().find(kind); it != FolderOverrides().end()) return it->second;
    switch (kind) {
    case PlatformFolderKind::Home:
        return HomePath();
    case PlatformFolderKind::Documents:
        return UserDirPath("XDG_DOCUMENTS_DIR", "Documents");
    case PlatformFolderKind::Desktop:
        return UserDirPath("XDG_DESKTOP_DIR", "Desktop");
    case PlatformFolderKind::Preferences:
        return XdgPath("XDG_CONFIG_HOME", ".config");
    case PlatformFolderKind::Caches:
        return XdgPath("XDG_CACHE_HOME", ".cache");
    case PlatformFolderKind::ApplicationSupport:
        return XdgPath("XDG_DATA_HOME", ".local/share");
    case PlatformFolderKind::Temporary: {
        std::string t = AbsoluteEnv("TMPDIR");
        return t.empty() ? std::string("/tmp") : t;
    }
    case PlatformFolderKind::Applications:
        return "/usr/share/applications";
    }
    return {};
}

bool MakeFolders(const std::string& path, mode_t mode) {
    if (IsDirectory(path)) return true;
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash), mode)) return false;
    return PlatformSysMkdir(path.c_str(), mode) == 0 || (errno == EEXIST && IsDirectory(path));
}

// ---- volumes

struct Volume {
    dev_t dev;
    std::string mountPoint;
};

std::vector<Volume>& Volumes() {
    static std::vector<Volume> volumes;
    return volumes;
}

std::string MountPointOf(const std::string& path, dev_t dev) {
    std::string current = path;
    while (current != "/") {
        const size_t slash = current.find_last_of('/');
        const std::string parent = slash == 0 ? std::string("/") : current.substr(0, slash);
        struct stat st;
        if (PlatformSysStat(parent.c_str(), &st) != 0 || st.st_dev != dev) break;
        current = parent;
    }
    return current;
}

} // namespace

std::string PlatformSidecarPath(const FSSpec& spec) {
    return SidecarPath(spec);
}

// ---------------------------------------------------------------- names and paths

std::string PlatformNameToDisk(const unsigned char* name) {
    if (!name) return {};
    std::string mac(reinterpret_cast<const char*>(name + 1), name[0]);
    std::replace(mac.begin(), mac.end(), '/', ':');
    return PlatformMacRomanToUTF8(mac);
}

bool PlatformNameFromDisk(std::string_view diskName, unsigned char* name) {
    std::string utf8(diskName);
    std::replace(utf8.begin(), utf8.end(), ':', '/');
    std::string mac;
    bool ok = PlatformUTF8ToMacRoman(utf8, mac);
    if (mac.size() > 255) {
        mac.resize(255);
        ok = false;
    }
    name[0] = uint8_t(mac.size());
    std::memcpy(name + 1, mac.data(), mac.size());
    return ok;
}

std::string PlatformSpecPath(const FSSpec& spec) {
    return Join(spec.folder, DiskName(spec));
}

int16_t PlatformPathToSpec(std::string_view utf8Path, FSSpec* spec) {
    if (utf8Path.empty() || utf8Path.find('\0') != std::string_view::npos) return kBdNamErr;
    const std::string path = NormalizePath(utf8Path);
    FSSpec result;
    if (path == "/") {
        result.folder = "/";
    } else {
        const size_t slash = path.find_last_of('/');
        result.folder = slash == 0 ? std::string("/") : path.substr(0, slash);
        const std::string_view disk = std::string_view(path).substr(slash + 1);
        if (disk.size() > NAME_MAX || !PlatformNameFromDisk(disk, result.name)) return kBdNamErr;
    }
    *spec = std::move(result);
    return kNoErr;
}

int16_t PlatformMakeSpec(const std::string& folderPath, const unsigned char* name, FSSpec* spec) {
    if (int16_t err = CheckName(name)) return err;
    if (folderPath.find('\0') != std::string::npos) return kBdNamErr;
    FSSpec result;
    result.folder = NormalizePath(folderPath);
    std::memcpy(result.name, name, size_t(name[0]) + 1);
    *spec = std::move(result);
    return kNoErr;
}

std::string PlatformFileURL(const std::string& utf8Path, bool isFolder) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : utf8Path) {
        if (std::isalnum(c) && c < 0x80) {
            url += char(c);
        } else if (c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            url += char(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    if (isFolder && url.back() != '/') url += '/';
    return url;
}

bool PlatformEqualSpecs(const FSSpec& a, const FSSpec& b) {
    return a.folder == b.folder && a.name[0] == b.name[0] &&
           std::memcmp(a.name + 1, b.name + 1, a.name[0]) == 0;
}

// ---------------------------------------------------------------- information

int16_t PlatformGetItemInfo(const FSSpec& spec, PlatformItemInfo* info) {
    const std::string path = PlatformSpecPath(spec);
    struct stat st, lst;
    if (PlatformSysLStat(path.c_str(), &lst) != 0) return ItemError(errno, spec);
    PlatformItemInfo result;
    result.isLink = S_ISLNK(lst.st_mode);
    if (PlatformSysStat(path.c_str(), &st) != 0) st = lst; // a dangling link is a file of its own
    result.isFolder = S_ISDIR(st.st_mode);
    result.dataLength = result.isFolder ? 0 : uint64_t(st.st_size);
    result.mode = uint16_t(st.st_mode & 07777);
    ItemDates(path, &result.creationDate, &result.modificationDate);
    if (spec.name[0] != 0) {
        PlatformAppleDouble sidecar;
        bool exists = false;
        if (ReadSidecar(SidecarPath(spec), &sidecar, &exists) == kNoErr) {
            sidecar.GetFinderInfo(result.finderInfo);
            result.resourceLength = sidecar.ResourceFork().size();
        } else {
            result.sidecarDamaged = true;
        }
    }
    *info = result;
    return kNoErr;
}

int16_t PlatformGetFInfo(const FSSpec& spec, PlatformFInfo* info) {
    struct stat st;
    PlatformAppleDouble sidecar;
    if (int16_t err = ReadItemSidecar(spec, &st, &sidecar)) return err;
    if (S_ISDIR(st.st_mode)) return kFnfErr; // folders have no file information
    uint8_t fi[32];
    sidecar.GetFinderInfo(fi);
    PlatformFInfo result;
    result.fdType = PlatformFinderInfoType(fi);
    result.fdCreator = PlatformFinderInfoCreator(fi);
    result.fdFlags = PlatformFinderInfoFlags(fi);
    result.fdLocationV = int16_t((fi[10] << 8) | fi[11]);
    result.fdLocationH = int16_t((fi[12] << 8) | fi[13]);
    result.fdFldr = int16_t((fi[14] << 8) | fi[15]);
    *info = result;
    return kNoErr;
}

int16_t PlatformSetFInfo(const FSSpec& spec, const PlatformFInfo& info) {
    struct stat st;
    PlatformAppleDouble sidecar;
    if (int16_t err = ReadItemSidecar(spec, &st, &sidecar)) return err;
    if (S_ISDIR(st.st_mode)) return kFnfErr;
    uint8_t fi[32];
    sidecar.GetFinderInfo(fi);
    PlatformSetFinderInfoType(fi, info.fdType);
    PlatformSetFinderInfoCreator(fi, info.fdCreator);
    PlatformSetFinderInfoFlags(fi, info.fdFlags);
    fi[10] = uint8_t(uint16_t(info.fdLocationV) >> 8);
    fi[11] = uint8_t(info.fdLocationV);
    fi[12] = uint8_t(uint16_t(info.fdLocationH) >> 8);
    fi[13] = uint8_t(info.fdLocationH);
    fi[14] = uint8_t(uint16_t(info.fdFldr) >> 8);
    fi[15] = uint8_t(info.fdFldr);
    sidecar.SetFinderInfo(fi);
    return WriteSidecar(spec, sidecar);
}

int16_t PlatformGetFinderFlags(const FSSpec& spec, uint16_t* flags) {
    struct stat st;
    PlatformAppleDouble sidecar;
    if (int16_t err = ReadItemSidecar(spec, &st, &sidecar)) return err;
    uint8_t fi[32];
    sidecar.GetFinderInfo(fi);
    *flags = PlatformFinderInfoFlags(fi);
    return kNoErr;
}

int16_t PlatformSetFinderFlags(const FSSpec& spec, uint16_t flags) {
    struct stat st;
    PlatformAppleDouble sidecar;
    if (int16_t err = ReadItemSidecar(spec, &st, &sidecar)) return err;
    if (spec.name[0] == 0) return kParamErr;
    uint8_t fi[32];
    sidecar.GetFinderInfo(fi);
    PlatformSetFinderInfoFlags(fi, flags);
    sidecar.SetFinderInfo(fi);
    return WriteSidecar(spec, sidecar);
}

// ---------------------------------------------------------------- create, delete, rename, move

int16_t PlatformCreate(const FSSpec& spec, uint32_t creator, uint32_t type) {
    if (int16_t err = CheckNewName(spec.name)) return err;
    if (!IsDirectory(spec.folder)) return kDirNFErr;
    const std::string path = PlatformSpecPath(spec);
    const int fd = PlatformSysOpen(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return ChangeError(errno, spec);
    PlatformSysClose(fd);
    if (creator == 0 && type == 0) {
        RemoveStaleSidecar(spec); // a sidecar left by a file of the same name is not ours
        return kNoErr;
    }
    PlatformRemoveDamagedForkJournals(spec); // not this new file's
    PlatformAppleDouble sidecar;
    uint8_t fi[32] = {};
    PlatformSetFinderInfoType(fi, type);
    PlatformSetFinderInfoCreator(fi, creator);
    sidecar.SetFinderInfo(fi);
    if (int16_t err = WriteSidecar(spec, sidecar)) {
        PlatformSysUnlink(path.c_str());
        return err;
    }
    return kNoErr;
}

int16_t PlatformSyncFolderOf(const FSSpec& spec) {
    const std::string path = PlatformSpecPath(spec);
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return kBdNamErr;
    return SyncFolder(slash == 0 ? std::string("/") : path.substr(0, slash));
}

int16_t PlatformDirCreate(const FSSpec& spec) {
    if (int16_t err = CheckNewName(spec.name)) return err;
    if (!IsDirectory(spec.folder)) return kDirNFErr;
    if (PlatformSysMkdir(PlatformSpecPath(spec).c_str(), 0777) != 0) return ChangeError(errno, spec);
    RemoveStaleSidecar(spec);
    return kNoErr;
}

int16_t PlatformDelete(const FSSpec& spec) {
    if (spec.name[0] == 0) return kParamErr;
    const std::string path = PlatformSpecPath(spec);
    struct stat st;
    if (PlatformSysLStat(path.c_str(), &st) != 0) return ItemError(errno, spec);
    if (S_ISDIR(st.st_mode)) {
        // Sidecars whose files are gone do not keep a folder alive.
        std::vector<std::string> orphans;
        std::vector<PlatformSysEntry> entries;
        if (PlatformSysListFolder(path.c_str(), &entries) == 0) {
            bool visible = false;
            for (PlatformSysEntry& e : entries) {
                if (StartsWithSidecarPrefix(e.name))
                    orphans.push_back(std::move(e.name));
                else
                    visible = true;
            }
            if (visible) return kFBsyErr;
        }
        for (const std::string& o : orphans) {
            const std::string p = Join(path, o);
            struct stat ost;
            if (PlatformSysLStat(p.c_str(), &ost) == 0 && !S_ISDIR(ost.st_mode)) PlatformSysUnlink(p.c_str());
        }
        if (PlatformSysRmdir(path.c_str()) != 0)
            return errno == ENOTEMPTY || errno == EEXIST ? int16_t(kFBsyErr) : ChangeError(errno, spec);
    } else {
        if (S_ISREG(st.st_mode) && PlatformForkLockHeld(path)) return kFBsyErr;
        if (PlatformSysUnlink(path.c_str()) != 0) return ChangeError(errno, spec);
    }
    // The data is gone first: a failure now leaves a stray sidecar, never a file without its fork.
    RemoveStaleSidecar(spec);
    return kNoErr;
}

namespace {

int Exchange(const std::string& a, const std::string& b, const std::string& folderForTemp) {
    if (PlatformSysRenameAt2(a.c_str(), b.c_str(), RENAME_EXCHANGE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    std::string temp = Join(folderForTemp, "._~kambrio-swap.XXXXXX");
    const int fd = PlatformSysMkostemp(temp.data(), 0);
    if (fd < 0) return errno;
    PlatformSysClose(fd);
    if (PlatformSysRename(a.c_str(), temp.c_str()) != 0) {
        const int err = errno;
        PlatformSysUnlink(temp.c_str());
        return err;
    }
    if (PlatformSysRename(b.c_str(), a.c_str()) != 0) {
        const int err = errno;
        PlatformSysRename(temp.c_str(), a.c_str());
        return err;
    }
    if (PlatformSysRename(temp.c_str(), b.c_str()) != 0) {
        const int err = errno;
        PlatformSysRename(a.c_str(), b.c_str());
        PlatformSysRename(temp.c_str(), a.c_str());
        return err;
    }
    return 0;
}

// Moves an item and its sidecar; the item goes back when its sidecar cannot follow.
int16_t MoveWithSidecar(const FSSpec& from, const FSSpec& to) {
    const std::string fromPath = PlatformSpecPath(from), toPath = PlatformSpecPath(to);
    if (int err = RenameNoReplace(fromPath, toPath)) {
        if (err == EINVAL) return kBadMovErr; // a folder into itself
        return ChangeError(err, to);
    }
    const std::string fromSide = SidecarPath(from), toSide = SidecarPath(to);
    if (Exists(fromSide)) {
        if (PlatformSysRename(fromSide.c_str(), toSide.c_str()) != 0) {
            const int err = errno;
            PlatformSysRename(toPath.c_str(), fromPath.c_str());
            return ChangeError(err, to);
        }
    } else {
        PlatformSysUnlink(toSide.c_str()); // a stray sidecar must not dress the item that arrives
    }
    // The fork's journal, when a crash left one (or the fork is open), follows too.
    if (int16_t err = PlatformMoveForkJournal(from, to)) {
        if (Exists(toSide)) PlatformSysRename(toSide.c_str(), fromSide.c_str());
        PlatformSysRename(toPath.c_str(), fromPath.c_str());
        return err;
    }
    // The new names survive a crash together (an open fork's journal goes on at its new name).
    if (int16_t err = SyncFolder(to.folder)) return err;
    return from.folder == to.folder ? int16_t(kNoErr) : SyncFolder(from.folder);
}

} // namespace

int16_t PlatformRename(const FSSpec& spec, const unsigned char* newName) {
    if (spec.name[0] == 0) return kParamErr;
    if (int16_t err = CheckNewName(newName)) return err;
    if (!Exists(PlatformSpecPath(spec))) return ItemError(ENOENT, spec);
    FSSpec to = spec;
    std::memcpy(to.name, newName, size_t(newName[0]) + 1);
    if (PlatformEqualSpecs(spec, to)) return kNoErr;
    return MoveWithSidecar(spec, to);
}

int16_t PlatformCatMove(const FSSpec& spec, const FSSpec& destFolder) {
    if (spec.name[0] == 0) return kParamErr;
    if (!Exists(PlatformSpecPath(spec))) return ItemError(ENOENT, spec);
    const std::string dest = PlatformSpecPath(destFolder);
    if (!IsDirectory(dest)) return kDirNFErr;
    FSSpec to;
    to.folder = dest;
    std::memcpy(to.name, spec.name, size_t(spec.name[0]) + 1);
    if (PlatformEqualSpecs(spec, to)) return kNoErr;
    return MoveWithSidecar(spec, to);
}

int16_t PlatformExchangeFiles(const FSSpec& a, const FSSpec& b) {
    const std::string pa = PlatformSpecPath(a), pb = PlatformSpecPath(b);
    struct stat sa, sb;
    if (PlatformSysStat(pa.c_str(), &sa) != 0) return ItemError(errno, a);
    if (PlatformSysStat(pb.c_str(), &sb) != 0) return ItemError(errno, b);
    if (!S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode)) return kNotAFileErr;
    if (sa.st_dev != sb.st_dev) return kDiffVolErr;
    if (PlatformEqualSpecs(a, b)) return kNoErr;
    // A fork open here follows its contents to the other name; one open under another
    // name of the file or in another process could not, so the exchange waits for it.
    const std::vector<PlatformJournaledFork*> forksA = PlatformJournaledForksAt(a),
                                              forksB = PlatformJournaledForksAt(b);
    auto writable = [](const std::vector<PlatformJournaledFork*>& forks) {
        return std::any_of(forks.begin(), forks.end(),
                           [](PlatformJournaledFork* f) { return f->Writable(); });
    };
    const bool sameFile = sa.st_ino == sb.st_ino; // two hard links: one lock covers both
    ForkLockGuard lockA, lockB;
    if (!writable(forksA) && !(sameFile && writable(forksB)))
        if (int16_t err = lockA.Acquire(pa)) return err;
    if (!writable(forksB) && !(sameFile && (writable(forksA) || lockA.Fd() >= 0)))
        if (int16_t err = lockB.Acquire(pb)) return err;
    PlatformSettleForkJournal(a, lockA.Fd());
    PlatformSettleForkJournal(b, sameFile ? lockA.Fd() : lockB.Fd());
    if (int err = Exchange(pa, pb, a.folder)) return ChangeError(err, a);
    const std::string ca = SidecarPath(a), cb = SidecarPath(b);
    const bool hasA = Exists(ca), hasB = Exists(cb);
    int err = 0;
    if (hasA && hasB)
        err = Exchange(ca, cb, a.folder);
    else if (hasA)
        err = PlatformSysRename(ca.c_str(), cb.c_str()) == 0 ? 0 : errno;
    else if (hasB)
        err = PlatformSysRename(cb.c_str(), ca.c_str()) == 0 ? 0 : errno;
    if (err) {
        Exchange(pa, pb, a.folder); // contents back: a fork must never change owner alone
        return ChangeError(err, a);
    }
    // Fork journals follow their forks (settled above, so normally there are none).
    const std::string ja = PlatformForkJournalPath(a), jb = PlatformForkJournalPath(b);
    const bool hasJA = Exists(ja), hasJB = Exists(jb);
    if (hasJA && hasJB)
        err = Exchange(ja, jb, a.folder);
    else if (hasJA)
        err = PlatformSysRename(ja.c_str(), jb.c_str()) == 0 ? 0 : errno;
    else if (hasJB)
        err = PlatformSysRename(jb.c_str(), ja.c_str()) == 0 ? 0 : errno;
    if (err) return ChangeError(err, a);
    // So do kept copies of damaged journals.
    const size_t keptA = PlatformDamagedForkJournals(a).size(), keptB = PlatformDamagedForkJournals(b).size();
    for (int n = 1; !err && size_t(n) <= std::max(keptA, keptB); ++n) {
        const std::string ka = PlatformDamagedForkJournalPath(a, n),
                          kb = PlatformDamagedForkJournalPath(b, n);
        if (size_t(n) <= keptA && size_t(n) <= keptB)
            err = Exchange(ka, kb, a.folder);
        else if (size_t(n) <= keptA)
            err = PlatformSysRename(ka.c_str(), kb.c_str()) == 0 ? 0 : errno;
        else
            err = PlatformSysRename(kb.c_str(), ka.c_str()) == 0 ? 0 : errno;
    }
    if (err) return ChangeError(err, a);
    // A fork open here follows its contents, journal and all.
    for (PlatformJournaledFork* f : forksA)
        f->SetSpec(b);
    for (PlatformJournaledFork* f : forksB)
        f->SetSpec(a);
    // A crash must not leave a file with the other one's fork.
    if (int16_t syncErr = SyncFolder(a.folder)) return syncErr;
    return a.folder == b.folder ? int16_t(kNoErr) : SyncFolder(b.folder);
}

int16_t PlatformCopyFile(const FSSpec& source, const FSSpec& destFolder, const unsigned char* newName) {
    const std::string src = PlatformSpecPath(source);
    struct stat lst;
    if (PlatformSysLStat(src.c_str(), &lst) != 0) return ItemError(errno, source);
    if (S_ISDIR(lst.st_mode)) return kNotAFileErr;
    const std::string destFolderPath = PlatformSpecPath(destFolder);
    if (!IsDirectory(destFolderPath)) return kDirNFErr;
    FSSpec dest;
    dest.folder = destFolderPath;
    const unsigned char* name = newName && newName[0] ? newName : source.name;
    if (int16_t err = CheckNewName(name)) return err;
    std::memcpy(dest.name, name, size_t(name[0]) + 1);
    const std::string dst = PlatformSpecPath(dest);
    if (Exists(dst)) return kDupFNErr;

    // A fork with a journal is folded first, so that the copy holds every change.
    if (int16_t err = PlatformSettleForkJournal(source)) return err;
    std::string sidecarBytes;
    bool hasSidecar = false;
    if (int16_t err = PlatformReadWholeFile(SidecarPath(source), &sidecarBytes, &hasSidecar)) return err;
    std::string journalBytes;
    bool hasJournal = false;
    if (int16_t err = PlatformReadWholeFile(PlatformForkJournalPath(source), &journalBytes, &hasJournal)) return err;

    if (S_ISLNK(lst.st_mode)) {
        std::vector<char> target(size_t(PATH_MAX) + 1);
        const ssize_t n = PlatformSysReadlink(src.c_str(), target.data(), PATH_MAX);
        if (n < 0) return PlatformErrnoToError(errno);
        if (PlatformSysSymlink(std::string(target.data(), size_t(n)).c_str(), dst.c_str()) != 0)
            return ChangeError(errno, dest);
    } else {
        // The room is checked first, as a copy that fills the disk helps nobody.
        struct statvfs vfs;
        if (PlatformSysStatVFS(destFolderPath.c_str(), &vfs) == 0 &&
            uint64_t(vfs.f_bavail) * vfs.f_frsize < uint64_t(lst.st_size) + sidecarBytes.size())
            return kDskFulErr;
        const int in = PlatformSysOpen(src.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) return ItemError(errno, source);
        const int out = PlatformSysOpen(dst.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (out < 0) {
            const int err = errno;
            PlatformSysClose(in);
            return ChangeError(err, dest);
        }
        int16_t err = kNoErr;
        std::vector<char> buffer(1 << 16);
        for (;;) {
            const ssize_t n = PlatformSysRead(in, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                err = PlatformErrnoToError(errno);
                break;
            }
            if (n == 0) break;
            if (!WriteAll(out, buffer.data(), size_t(n))) {
                err = PlatformErrnoToError(errno);
                break;
            }
        }
        PlatformSysClose(in);
        // The copy's data is on disk before its sidecar (synced) names it a document.
        if (!err && PlatformStoreSync(out) != 0) err = PlatformErrnoToError(errno);
        if (PlatformSysClose(out) != 0 && !err) err = PlatformErrnoToError(errno);
        if (err) {
            PlatformSysUnlink(dst.c_str());
            return err;
        }
    }
    if (hasSidecar) {
        if (int16_t err =
                WriteFileAtomically(dest.folder, SidecarPath(dest), {sidecarBytes}, ModeOf(dst) | 0600)) {
            PlatformSysUnlink(dst.c_str());
            return err;
        }
    } else {
        RemoveStaleSidecar(dest);
    }
    // Kept copies of damaged journals stay with the original.
    PlatformRemoveDamagedForkJournals(dest);
    // Only a fork open for writing elsewhere still has a journal: it goes with the copy.
    if (hasJournal) {
        if (int16_t err = WriteFileAtomically(dest.folder, PlatformForkJournalPath(dest), {journalBytes},
                                              ModeOf(dst) | 0600)) {
            PlatformSysUnlink(SidecarPath(dest).c_str());
            PlatformSysUnlink(dst.c_str());
            return err;
        }
    }
    return kNoErr;
}

int16_t PlatformCopyPermissions(const FSSpec& from, const FSSpec& to) {
    struct stat st;
    if (PlatformSysStat(PlatformSpecPath(from).c_str(), &st) != 0) return ItemError(errno, from);
    if (PlatformSysChmod(PlatformSpecPath(to).c_str(), st.st_mode & 07777) != 0) return ItemError(errno, to);
    return kNoErr;
}

// ---------------------------------------------------------------- folders and volumes

// A walk asks for items 1, 2, 3… in turn: the folder is read and sorted when the walk
// asks for its first item (or for any item out of turn), and the next items of the same
// walk come from that reading, so a walk over n items reads the folder once, not n times.
// A walk thus sees the folder as it was when it began.
int16_t PlatformGetNthFolderItem(const FSSpec& folder, int n, FSSpec* item, bool* isFolder) {
    const std::string path = PlatformSpecPath(folder);
    using Entry = PlatformSysEntry;
    struct Walk {
        std::string path;
        int last = 0;
        std::vector<Entry> entries;
    };
    thread_local Walk walk;
    if (n <= 1 || n != walk.last + 1 || walk.path != path) {
        walk = Walk{};
        std::vector<Entry> entries;
        if (PlatformSysListFolder(path.c_str(), &entries) != 0)
            return errno == ENOENT || errno == ENOTDIR ? int16_t(kDirNFErr) : PlatformErrnoToError(errno);
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const Entry& e) { return StartsWithSidecarPrefix(e.name); }),
                      entries.end());
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
        walk.path = path;
        walk.entries = std::move(entries);
    }
    walk.last = n;
    if (n < 1 || size_t(n) > walk.entries.size()) {
        walk = Walk{};
        return kFnfErr;
    }
    const Entry& nth = walk.entries[size_t(n - 1)];
    FSSpec result;
    result.folder = path;
    PlatformNameFromDisk(nth.name, result.name);
    bool folderKind = nth.type == DT_DIR;
    if (nth.type == DT_UNKNOWN) {
        struct stat st;
        folderKind = PlatformSysLStat(Join(path, nth.name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    *item = std::move(result);
    if (isFolder) *isFolder = folderKind;
    return kNoErr;
}

int16_t PlatformGetParent(const FSSpec& spec, FSSpec* folder) {
    if (spec.name[0] == 0) return kFnfErr;
    return PlatformPathToSpec(spec.folder, folder);
}

int16_t PlatformGetFolderDirID(const FSSpec& folder, int32_t* dirID) {
    struct stat st;
    if (PlatformSysStat(PlatformSpecPath(folder).c_str(), &st) != 0) return ItemError(errno, folder);
    if (!S_ISDIR(st.st_mode)) return kDirNFErr;
    *dirID = int32_t(uint32_t(st.st_ino));
    return kNoErr;
}

int16_t PlatformGetVolumeRef(const FSSpec& spec, int16_t* vRefNum) {
    std::string path = PlatformSpecPath(spec);
    struct stat st;
    if (PlatformSysStat(path.c_str(), &st) != 0) {
        path = spec.folder;
        if (PlatformSysStat(path.c_str(), &st) != 0) return kNsvErr;
    }
    auto& volumes = Volumes();
    for (size_t i = 0; i < volumes.size(); ++i)
        if (volumes[i].dev == st.st_dev) {
            *vRefNum = int16_t(-int(i) - 1);
            return kNoErr;
        }
    if (volumes.size() >= 32767) return kNsvErr;
    if (!S_ISDIR(st.st_mode)) path = spec.folder;
    volumes.push_back(Volume{st.st_dev, MountPointOf(path, st.st_dev)});
    *vRefNum = int16_t(-int(volumes.size()));
    return kNoErr;
}

namespace {

// The mount point of a volume number and its file-system figures.
int16_t VolumeStat(int16_t vRefNum, std::string* mount, struct statvfs* vfs) {
    const auto& volumes = Volumes();
    const int index = -int(vRefNum) - 1;
    if (index < 0 || size_t(index) >= volumes.size()) return kNsvErr;
    *mount = volumes[size_t(index)].mountPoint;
    if (PlatformSysStatVFS(mount->c_str(), vfs) != 0) return PlatformErrnoToError(errno);
    return kNoErr;
}

uint16_t VolumeAttributes(const struct statvfs& vfs) {
    return (vfs.f_flag & ST_RDONLY) ? kPlatformVolSoftwareLock : 0;
}

} // namespace

int16_t PlatformGetVolumeAttributes(int16_t vRefNum, uint16_t* attributes) {
    std::string mount;
    struct statvfs vfs;
    if (int16_t err = VolumeStat(vRefNum, &mount, &vfs)) return err;
    *attributes = VolumeAttributes(vfs);
    return kNoErr;
}

int16_t PlatformGetVolumeInfo(int16_t vRefNum, PlatformVolumeInfo* info) {
    std::string mount;
    struct statvfs vfs;
    if (int16_t err = VolumeStat(vRefNum, &mount, &vfs)) return err;
    PlatformVolumeInfo result;
    PlatformNameFromDisk(mount, result.name);
    result.totalBytes = uint64_t(vfs.f_blocks) * vfs.f_frsize;
    result.freeBytes = uint64_t(vfs.f_bavail) * vfs.f_frsize;
    result.attributes = VolumeAttributes(vfs);
    uint32_t modified = 0;
    ItemDates(mount, &result.creationDate, &modified);
    std::vector<PlatformSysEntry> entries;
    if (PlatformSysListFolder(mount.c_str(), &entries) == 0) {
        for (const PlatformSysEntry& e : entries) {
            if (StartsWithSidecarPrefix(e.name)) continue;
            struct stat st;
            if (PlatformSysLStat(Join(mount, e.name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
                ++result.rootFileCount;
        }
    }
    PlatformPathToSpec(mount, &result.root);
    *info = std::move(result);
    return kNoErr;
}

// ---------------------------------------------------------------- standard folders

int16_t PlatformFindFolder(PlatformFolderKind kind, bool create, FSSpec* folder) {
    const std::string path = StandardFolderPath(kind);
    if (path.empty() || path[0] != '/') return kFnfErr;
    if (!IsDirectory(path)) {
        if (!create || kind == PlatformFolderKind::Applications) return kFnfErr;
        const bool privateFolder = kind == PlatformFolderKind::Preferences ||
                                   kind == PlatformFolderKind::Caches ||
                                   kind == PlatformFolderKind::ApplicationSupport;
        if (!MakeFolders(NormalizePath(path), privateFolder ? 0700 : 0755))
            return PlatformErrnoToError(errno);
    }
    return PlatformPathToSpec(path, folder);
}

void PlatformSetStandardFolder(PlatformFolderKind kind, std::optional<std::string> path) {
    if (path)
        FolderOverrides()[kind] = *path;
    else
        FolderOverrides().erase(kind);
}

int16_t PlatformGetExecutable(FSSpec* executable) {
    if (ExecutableOverride()) return PlatformPathToSpec(*ExecutableOverride(), executable);
    std::vector<char> buffer(size_t(PATH_MAX) + 1);
    const ssize_t n = PlatformSysReadlink("/proc/self/exe", buffer.data(), PATH_MAX);
    if (n <= 0) return kFnfErr;
    return PlatformPathToSpec(std::string_view(buffer.data(), size_t(n)), executable);
}

void PlatformSetExecutablePath(std::optional<std::string> path) {
    ExecutableOverride() = std::move(path);
}

// ---------------------------------------------------------------- data forks

int16_t PlatformAllocateFileRefNum() {
    auto& used = UsedRefNums();
    for (int r = 2; r <= 32767; ++r)
        if (!used.count(int16_t(r))) {
            used.insert(int16_t(r));
            return int16_t(r);
        }
    return 0;
}

void PlatformReleaseFileRefNum(int16_t refNum) {
    UsedRefNums().erase(refNum);
}

bool PlatformLockFork(int fd, bool resourceFork) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = resourceFork ? kResourceForkLockOffset : kDataForkLockOffset;
    fl.l_len = 1;
    return PlatformSysLock(fd, F_OFD_SETLK, &fl) == 0;
}

namespace {

OpenFork* FindFork(int16_t refNum) {
    auto it = OpenForks().find(refNum);
    return it == OpenForks().end() ? nullptr : &it->second;
}

// *count bytes through read(byte, size), one system call from that byte of the transfer
// on: kEofErr when the end comes first, *count telling how many were there.
template <class Read>
int16_t ReadFully(int32_t* count, Read read) {
    const int32_t wanted = *count;
    int32_t done = 0;
    while (done < wanted) {
        const ssize_t n = read(done, size_t(wanted - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *count = done;
            return kIoErr;
        }
        if (n == 0) break;
        done += int32_t(n);
    }
    *count = done;
    return done < wanted ? kEofErr : kNoErr;
}

// The same for writing the fork's bytes; the fork is unsynced from the first call on.
template <class Write>
int16_t WriteFully(OpenFork& fork, int32_t* count, Write write) {
    const int32_t wanted = *count;
    int32_t done = 0;
    while (done < wanted) {
        fork.unsynced = true;
        const ssize_t n = write(done, size_t(wanted - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *count = done;
            return n < 0 ? PlatformErrnoToError(errno) : int16_t(kIoErr);
        }
        done += int32_t(n);
    }
    *count = done;
    return kNoErr;
}

} // namespace

bool PlatformForkLockHeld(const std::string& utf8Path) {
    return LockHeld(utf8Path, kDataForkLockOffset, 2);
}

bool PlatformDataForkInUse(const FSSpec& spec) {
    return LockHeld(PlatformSpecPath(spec), kDataForkLockOffset, 1);
}

int16_t PlatformOpenDF(const FSSpec& spec, int8_t permission, int16_t* refNum) {
    *refNum = 0;
    if (permission < kPlatformCurPerm || permission > kPlatformRdWrShPerm) return kParamErr;
    if (spec.name[0] == 0) return kFnfErr;
    const std::string path = PlatformSpecPath(spec);
    int8_t granted = permission;
    int fd = -1;
    if (permission == kPlatformRdWrShPerm) {
        // Shared writers hold a read lock on the fork's lock byte: they meet an exclusive
        // writer's write lock, not each other.
        fd = PlatformSysOpen(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return errno == EACCES || errno == EPERM ? int16_t(kAfpAccessDenied) : ItemError(errno, spec);
        struct flock fl {};
        fl.l_type = F_RDLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = kDataForkLockOffset;
        fl.l_len = 1;
        if (PlatformSysLock(fd, F_OFD_SETLK, &fl) != 0) {
            PlatformSysClose(fd);
            return kPermErr;
        }
        granted = kPlatformRdWrPerm;
    } else if (permission != kPlatformRdPerm) {
        fd = PlatformSysOpen(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && errno == EISDIR) return kFnfErr;
        if (fd < 0 &&
            (permission != kPlatformCurPerm || (errno != EACCES && errno != EPERM && errno != EROFS)))
            return errno == EACCES || errno == EPERM ? int16_t(kAfpAccessDenied) : ItemError(errno, spec);
        if (fd >= 0 && !PlatformLockFork(fd, false)) {
            PlatformSysClose(fd);
            fd = -1;
            if (permission != kPlatformCurPerm) return kPermErr; // open for writing elsewhere
        }
        if (fd >= 0 && permission == kPlatformCurPerm) granted = kPlatformRdWrPerm;
    }
    if (fd < 0) {
        fd = PlatformSysOpen(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return errno == EACCES || errno == EPERM ? int16_t(kAfpAccessDenied) : ItemError(errno, spec);
        granted = kPlatformRdPerm;
    }
    struct stat st;
    if (PlatformSysFStat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        PlatformSysClose(fd);
        return kFnfErr; // a folder has no data fork
    }
    const int16_t ref = PlatformAllocateFileRefNum();
    if (ref == 0) {
        PlatformSysClose(fd);
        return kTmfoErr;
    }
    OpenForks()[ref] = OpenFork{fd, spec, granted};
    *refNum = ref;
    return kNoErr;
}

int16_t PlatformFSClose(int16_t refNum) {
    OpenFork* fork = FindFork(refNum);
    if (!fork) return kRfNumErr;
    const int r = PlatformSysClose(fork->fd);
    OpenForks().erase(refNum);
    PlatformReleaseFileRefNum(refNum);
    return r == 0 ? kNoErr : kIoErr;
}

int16_t PlatformFSRead(int16_t refNum, int32_t* count, void* buffer) {
    OpenFork* fork = FindFork(refNum);
    if (!fork) return kRfNumErr;
    if (*count < 0) return kParamErr;
    auto* out = static_cast<char*>(buffer);
    return ReadFully(count, [&](int32_t at, size_t size) { return PlatformSysRead(fork->fd, out + at, size); });
}

int16_t PlatformFSWrite(int16_t refNum, int32_t* count, const void* buffer) {
    OpenFork* fork = FindFork(refNum);
    if (!fork) return kRfNumErr;
    if (*count < 0) return kParamErr;
    if (fork->permission == kPlatformRdPerm) {
        *count = 0;
        return kWrPermErr;
    }
    const off_t mark = PlatformSysLSeek(fork->fd, 0, SEEK_CUR);
    if (mark < 0 || mark + off_t(*count) > off_t(INT32_MAX)) {
        *count = 0;
        return kDskFulErr; // beyond what a 32-bit mark can reach
    }
    const auto* in = static_cast<const char*>(buffer);
    return WriteFully(*fork, count, [&](int32_t at, size_t size) { return PlatformStoreWrite(fork->fd, in + at, size); });
}

int16_t PlatformFSReadAt(int16_t refNum, int32_t offset, int32_t* count, void* buffer) {
    OpenFork* fork = FindFork(refNum);
    if (!fork) return kRfNumErr;
    if (*count < 0 || offset < 0) return kParamErr;
    auto* out = static_cast<char*>(buffer);
    return ReadFully(count, [&](int32_t at, size_t size) {
        return PlatformSysPRead(fork->fd, out + at, size, off_t(offset) + at);
    });
}

Handle PlatformMapForkAt(int16_t refNum, uint32_t offset, uint32_t size) {
    OpenFork* fork = FindFork(refNum);
    if (!fork || size == 0) return nullptr;
    // A memory volume's descriptors are not the system's.
    if (PlatformMemoryVolumeCalls::AnyMounted() && PlatformMemoryVolumeCalls::OwnsFd(fork->fd)) return nullptr;
    struct stat st {};
    if (PlatformSysFStat(fork->fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        uint64_t(st.st_size) < uint64_t(offset) + size)
        return nullptr;
    // A reader takes the pages only of a file that no writer holds: a writer could cut it.
    if (fork->permission == kPlatformRdPerm && PlatformDataForkInUse(fork->spec)) return nullptr;
    return PlatformNewFileHandle(fork->fd, offset, size);
}

int16_t PlatformFSWriteAt(int16_t refNum, int32_t offset, int32_t* count, const void* buffer) {
    OpenFork* fork = FindFork(refNum);
    if (!fork) return kRfNumErr;
    if (*count < 0 || offset < 0) return kParamErr;
    if (fork->permission == kPlatformRdPerm) {
        *count = 0;
        return kWrPermErr;
    }
    if (off_t(offset) + off_t(*count) > off_t(INT32_MAX)) {
        *count = 0;
        return kDskFulErr; // beyond what a 32-bit mark can reach
    }
    const auto* in = static_cast<const char*>(buffer);
    return WriteFully(*fork, count, [&](int32_t at, size_t size) {
        return PlatformStorePWrite(fork->fd, in + at, size, off_t(offset) + at);
    });
}

int16_t PlatformGetFPos(int16_t refNum, int32_t* position) {
    OpenFork* fork = FindFork(refNum);
    if (!fork) return kRfNumErr;
    const off_t mark = PlatformSysLSeek(fork->fd, 0, SEEK_CUR);
    if (mark < 0 || mark > off_t(INT32_MAX)) return kPosErr;
    *position = int32_t(mark);
    return kNoErr;
}

int16_t PlatformSetFPos(int16_t refNum, int16_t mode, int32_t offset) {
    OpenFork* fork = FindFork(refNum);
    if (!fork) return kRfNumErr;
    struct stat st;
    if (PlatformSysFStat(fork->fd, &st) != 0) return kIoErr;
    const int64_t eof = st.st_size;
    int64_t target;
    switch (mode) {
    case kPlatformAtMark:
        return kNoErr;
    case kPlatformFromStart:
        target = offset;
        break;
    case kPlatformFromEOF:
        target = eof + offset;
        break;
    case kPlatformFromMark:
        target = int64_t(PlatformSysLSeek(fork->fd, 0, SEEK_CUR)) + offset;
        break;
    default:
        return kParamErr;
    }
    if (target < 0) return kPosErr;
    int16_t err = kNoErr;
    if (target > eof) {
        target = eof;
        err = kEofErr;
    }
    if (PlatformSysLSeek(fork->fd, off_t(target), SEEK_SET) < 0) return kIoErr;
    return err;
}

int16_t PlatformGetEOF(int16_t refNum, int32_t* length) {
    OpenFork* fork = FindFork(refNum);
    if (!fork) return kRfNumErr;
    struct stat st;
    if (PlatformSysFStat(fork->fd, &st) != 0) return kIoErr;
    if (st.st_size > off_t(INT32_MAX)) return kPosErr;
    *length = int32_t(st.st_size);
    return kNoErr;
}

int16_t PlatformSetEOF(int16_t refNum, int32_t length) {
    OpenFork* fork = FindFork(refNum);
    if (!fork) return kRfNumErr;
    if (length < 0) return kParamErr;
    if (fork->permission == kPlatformRdPerm) return kWrPermErr;
    fork->unsynced = true;
    if (PlatformStoreTruncate(fork->fd, off_t(length)) != 0) return PlatformErrnoToError(errno);
    if (PlatformSysLSeek(fork->fd, 0, SEEK_CUR) > off_t(length)) PlatformSysLSeek(fork->fd, off_t(length), SEEK_SET);
    return kNoErr;
}

int16_t PlatformFlushFile(int16_t refNum) {
    OpenFork* fork = FindFork(refNum);
    if (!fork) return kRfNumErr;
    if (fork->permission == kPlatformRdPerm) return kNoErr;
    // Nothing written through this fork since its last flush: nothing to make durable.
    if (!fork->unsynced) return kNoErr;
    if (PlatformStoreSync(fork->fd) != 0) return kIoErr;
    fork->unsynced = false;
    return kNoErr;
}

int16_t PlatformFlushFileData(int16_t refNum) {
    OpenFork* fork = FindFork(refNum);
    if (!fork) return kRfNumErr;
    if (fork->permission == kPlatformRdPerm) return kNoErr;
    // Always synced: another open of the file (another process) may have written it.
    if (PlatformStoreSync(fork->fd, true) != 0) return kIoErr;
    fork->unsynced = false;
    return kNoErr;
}

int16_t PlatformGetForkSpec(int16_t refNum, FSSpec* spec, int8_t* permission) {
    OpenFork* fork = FindFork(refNum);
    if (!fork) return kRfNumErr;
    if (spec) *spec = fork->spec;
    if (permission) *permission = fork->permission;
    return kNoErr;
}

// ---------------------------------------------------------------- resource-fork bytes

int16_t PlatformReadResourceForkBytes(const FSSpec& spec, std::string* bytes) {
    PlatformSettleForkJournal(spec); // a journal's changes belong to the fork
    struct stat st;
    PlatformAppleDouble sidecar;
    if (int16_t err = ReadItemSidecar(spec, &st, &sidecar)) return err;
    if (S_ISDIR(st.st_mode)) return kNotAFileErr;
    bytes->assign(sidecar.ResourceFork());
    return kNoErr;
}

namespace {

int16_t ReplaceForkBytes(const FSSpec& spec, std::string_view bytes, bool syncFolder = true) {
    struct stat st;
    PlatformAppleDouble sidecar;
    if (int16_t err = ReadItemSidecar(spec, &st, &sidecar)) return err;
    if (S_ISDIR(st.st_mode)) return kNotAFileErr;
    if (bytes.empty()) {
        sidecar.SetResourceFork(bytes);
        return WriteSidecar(spec, sidecar, syncFolder); // removed when nothing else is left
    }
    // The fork, last in the sidecar, is written from the caller's bytes: megabytes are not
    // copied into the sidecar first.
    return WriteSidecarBytes(spec, {sidecar.SerializeBeforeFork(bytes), bytes}, syncFolder);
}

} // namespace

int16_t PlatformWriteResourceForkBytes(const FSSpec& spec, std::string_view bytes) {
    if (bytes.size() > kMaxSidecarSize - 4096) return kDskFulErr; // more than the sidecar's offsets hold
    // Never under a fork open for writing: its later changes would go to a journal that
    // no longer matches the sidecar, and its closing would undo this write.
    ForkLockGuard lock;
    if (int16_t err = lock.Acquire(PlatformSpecPath(spec))) return err;
    PlatformSettleForkJournal(spec, lock.Fd());
    return ReplaceForkBytes(spec, bytes);
}

int16_t PlatformWriteOwnResourceForkBytes(const FSSpec& spec, std::string_view bytes, int lockFd) {
    return PlatformWriteOwnResourceForkBytes(spec, bytes, lockFd, true);
}

int16_t PlatformWriteOwnResourceForkBytes(const FSSpec& spec, std::string_view bytes, int lockFd,
                                          bool syncFolder) {
    if (bytes.size() > kMaxSidecarSize - 4096) return kDskFulErr;
    struct stat held, st;
    if (lockFd < 0 || PlatformSysFStat(lockFd, &held) != 0 || PlatformSysStat(PlatformSpecPath(spec).c_str(), &st) != 0 ||
        held.st_dev != st.st_dev || held.st_ino != st.st_ino)
        return PlatformWriteResourceForkBytes(spec, bytes); // not the lock of this file
    PlatformSettleForkJournal(spec);
    return ReplaceForkBytes(spec, bytes, syncFolder);
}

// ---------------------------------------------------------------- temporaries and new files

void PlatformRemoveStaleTemporaries(const std::string& folder) {
    const std::string path = folder.empty() ? std::string("/") : folder;
    std::vector<PlatformSysEntry> entries;
    if (PlatformSysListFolder(path.c_str(), &entries) != 0) return;
    std::vector<std::string> candidates;
    for (PlatformSysEntry& e : entries) {
        const std::string_view n(e.name);
        if (n.size() > sizeof kTempPrefix - 1 && n.substr(0, sizeof kTempPrefix - 1) == kTempPrefix)
            candidates.push_back(std::move(e.name));
    }
    for (const std::string& name : candidates) {
        const std::string p = Join(path, name);
        const int fd = PlatformSysOpen(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat own, named;
        // Only an unlocked copy is stale: its writer is gone. Checked again by identity so
        // that a name reused meanwhile is left alone.
        if (PlatformSysFStat(fd, &own) == 0 && S_ISREG(own.st_mode) && PlatformSysFLock(fd, LOCK_EX | LOCK_NB) == 0 &&
            PlatformSysLStat(p.c_str(), &named) == 0 && named.st_dev == own.st_dev && named.st_ino == own.st_ino)
            PlatformSysUnlink(p.c_str());
        PlatformSysClose(fd);
    }
}

int16_t PlatformReplaceFile(const std::string& path, std::string_view bytes, uint16_t mode) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 == path.size()) return kBdNamErr;
    return WriteFileAtomically(slash == 0 ? std::string("/") : path.substr(0, slash), path, {bytes}, mode);
}

int16_t PlatformSetAside(const std::string& path, const std::string& suffix, std::string* kept) {
    for (int n = 1; n <= 100; ++n) {
        const std::string name = path + suffix + (n == 1 ? std::string() : "-" + std::to_string(n));
        const int e = RenameNoReplace(path, name);
        if (e == 0) {
            *kept = name;
            const size_t slash = path.rfind('/');
            return SyncFolder(slash == std::string::npos ? std::string(".") : slash == 0 ? "/" : path.substr(0, slash));
        }
        if (e != EEXIST && e != ENOTEMPTY) return PlatformErrnoToError(e);
    }
    return kDupFNErr;
}

int16_t PlatformWriteNewFile(const std::string& path, std::string_view bytes, uint16_t mode) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 == path.size()) return kBdNamErr;
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    int fd = -1;
    std::string temp;
    if (int16_t err = WriteTemp(folder, {bytes}, mode, &fd, &temp)) return err;
    int e = 0;
    if (temp.empty()) {
        e = NameUnnamed(fd, path);
        if (e != 0 && e != EEXIST) {
            // An unnamed file that cannot be named here: a named temporary then.
            PlatformSysClose(fd);
            if (int16_t err = WriteTemp(folder, {bytes}, mode, &fd, &temp, false)) return err;
        }
    }
    if (!temp.empty()) {
        e = PlatformSysLink(temp.c_str(), path.c_str()) == 0 ? 0 : errno;
        if (e != 0 && e != EEXIST) e = RenameNoReplace(temp, path); // a file system without hard links
        PlatformSysUnlink(temp.c_str());
    }
    PlatformSysClose(fd);
    if (e) return e == EEXIST ? int16_t(kDupFNErr) : TempError(e);
    return SyncFolder(folder);
}

// ---------------------------------------------------------------- errors

int16_t PlatformErrnoToError(int err) {
    switch (err) {
    case 0:
        return kNoErr;
    case ENOENT:
        return kFnfErr;
    case ENOTDIR:
        return kDirNFErr;
    case EEXIST:
        return kDupFNErr;
    case EACCES:
    case EPERM:
        return kAfpAccessDenied;
    case EROFS:
        return kWPrErr;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return kDskFulErr;
    case EMFILE:
    case ENFILE:
        return kTmfoErr;
    case ENAMETOOLONG:
        return kBdNamErr;
    case EXDEV:
        return kDiffVolErr;
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY:
        return kFBsyErr;
    case EISDIR:
        return kNotAFileErr;
    case EINVAL:
        return kParamErr;
    case ENOMEM:
        return kMemFullErr;
    default:
        return kIoErr;
    }
}
