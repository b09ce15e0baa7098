// The system calls of the file layer (data forks, sidecars, fork journals, resource
// files), behind one seam: a path inside a memory volume (platform/MemoryVolume.h) or a
// descriptor that one gave out is served from memory; everything else goes to the system
// as it is. Each call answers as its system call does: its result, or -1 with errno.
#pragma once

#include <cstdint>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <vector>

int PlatformSysOpen(const char* path, int flags, mode_t mode = 0);
int PlatformSysClose(int fd);
int PlatformSysDup(int fd);
ssize_t PlatformSysRead(int fd, void* buffer, size_t size);
ssize_t PlatformSysWrite(int fd, const void* buffer, size_t size);
ssize_t PlatformSysPRead(int fd, void* buffer, size_t size, off_t offset);
ssize_t PlatformSysPWrite(int fd, const void* buffer, size_t size, off_t offset);
off_t PlatformSysLSeek(int fd, off_t offset, int whence);
int PlatformSysFTruncate(int fd, off_t length);
int PlatformSysFSync(int fd);
int PlatformSysFDataSync(int fd);
int PlatformSysFStat(int fd, struct stat* st);
int PlatformSysFChmod(int fd, mode_t mode);
// F_OFD_SETLK and F_OFD_GETLK.
int PlatformSysLock(int fd, int command, struct flock* lock);
int PlatformSysFLock(int fd, int operation);

int PlatformSysStat(const char* path, struct stat* st);
int PlatformSysLStat(const char* path, struct stat* st);
int PlatformSysStatx(const char* path, unsigned mask, struct statx* st);
int PlatformSysStatVFS(const char* path, struct statvfs* st);
int PlatformSysChmod(const char* path, mode_t mode);
int PlatformSysRename(const char* from, const char* to);
// RENAME_NOREPLACE and RENAME_EXCHANGE.
int PlatformSysRenameAt2(const char* from, const char* to, unsigned flags);
int PlatformSysUnlink(const char* path);
int PlatformSysLink(const char* from, const char* to);
int PlatformSysSymlink(const char* target, const char* path);
ssize_t PlatformSysReadlink(const char* path, char* buffer, size_t size);
int PlatformSysMkdir(const char* path, mode_t mode);
int PlatformSysRmdir(const char* path);
// mkostemp: the template's last six X become the name.
int PlatformSysMkostemp(char* pathTemplate, int flags);
// mkostemps: the same with a suffix of that many characters after the six X; not in
// a memory volume (EOPNOTSUPP).
int PlatformSysMkostemps(char* pathTemplate, int suffixLength, int flags);
// Names an unnamed file (O_TMPFILE) of the folder; errno EEXIST when the name is taken.
int PlatformSysNameUnnamed(int fd, const char* path);

// A folder's entries without "." and "..": the name and the d_type (DT_UNKNOWN when the
// file system does not tell).
struct PlatformSysEntry {
    std::string name;
    unsigned char type = 0;
};
int PlatformSysListFolder(const char* path, std::vector<PlatformSysEntry>* entries);

// The path with its empty, "." and ".." components resolved by the text alone (no
// link is followed), each kept one after a '/'; "" for the root.
std::string PlatformResolvedPath(std::string_view path);

// A whole regular file of at most 2 GiB into *bytes: a platform error code (kIoErr for
// anything but a regular file of that size), and kNoErr with *exists false for no file.
// A file that shrinks while it is read gives what was there.
int16_t PlatformReadWholeFile(const std::string& path, std::string* bytes, bool* exists);
