// Whole small files of the disk, read, written through a temporary, appended to and
// synced, asked of the system directly (a memory volume is not looked into). The file
// stands alone, with nothing else of the program, so that a plug-in may be built with it.
// Each call that can fail answers 0 or the system's errno.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What tells one version of a file from another: a file written through a temporary
// and a rename is a new inode; one changed in place has a new modification time.
struct PlatformFileStamp {
    uint64_t inode = 0;
    int64_t size = -1;
    int64_t seconds = 0, nanoseconds = 0;
    bool operator==(const PlatformFileStamp&) const = default;
};

// The stamp of the file at path (links followed).
int PlatformStampOfPath(const std::string& path, PlatformFileStamp* stamp);

struct PlatformReadOptions {
    // Larger files are refused (EFBIG), as is one that grows past it while read.
    size_t maxBytes = SIZE_MAX;
    // A file open to others, when it is the user's own, is closed to them (mode 0600)
    // before it is read: for a file of secrets.
    bool ownerOnly = false;
    // Receives the file's stamp as it was opened.
    PlatformFileStamp* stamp = nullptr;
};
// The whole regular file into *bytes, read to its end: ENOENT for no file, EINVAL for
// anything but a regular file.
int PlatformReadSmallFile(const std::string& path, std::string* bytes, const PlatformReadOptions& options = {});

// Writes the bytes into a new file named temporary (never one already there, nor a link
// followed), with that mode within the umask; synced: the bytes reach the disk before
// it is renamed over path. stamp, when given, receives the written file's. On a failure
// the temporary is removed and path is left as it was.
int PlatformWriteThrough(const std::string& temporary, const std::string& path, std::string_view bytes,
                         uint16_t mode, bool synced, PlatformFileStamp* stamp = nullptr);
// Appends the bytes to an existing file; synced: its data reach the disk (fdatasync).
int PlatformAppendToFile(const std::string& path, std::string_view bytes, bool synced);
// The data written to an existing file reach the disk (fdatasync).
int PlatformSyncFileData(const std::string& path);
// Cuts or extends an existing file to length bytes, then syncs it.
int PlatformTruncateFile(const std::string& path, uint64_t length);

// The names of the folder reach the disk (a sync of the folder itself).
int PlatformSyncFolder(const std::string& folder);
// Everything written to the file system holding the folder reaches the disk (syncfs).
int PlatformSyncFileSystemOf(const std::string& folder);
int PlatformMakeFolder(const std::string& path, uint16_t mode);
int PlatformRemoveFile(const std::string& path);
int PlatformRenameFile(const std::string& from, const std::string& to);

// A folder held open, its files looked at by name from it: the system does not walk the
// folder's path again for each.
class PlatformOpenFolder {
public:
    explicit PlatformOpenFolder(const std::string& folder);
    ~PlatformOpenFolder();
    PlatformOpenFolder(const PlatformOpenFolder&) = delete;
    PlatformOpenFolder& operator=(const PlatformOpenFolder&) = delete;
    bool IsOpen() const { return fFd >= 0; }
    // The stamp of the named file of the folder (links followed).
    int StampOf(const std::string& name, PlatformFileStamp* stamp) const;

private:
    int fFd = -1;
};

// A file held open to be written over in place at known offsets, created with mode
// when missing; closed with its holder.
class PlatformRewrittenFile {
public:
    PlatformRewrittenFile() = default;
    ~PlatformRewrittenFile();
    PlatformRewrittenFile(const PlatformRewrittenFile&) = delete;
    PlatformRewrittenFile& operator=(const PlatformRewrittenFile&) = delete;
    // Opens it, unless it already is.
    int Open(const std::string& path, uint16_t mode);
    // Writes all the bytes at offset, then makes the data durable (fdatasync).
    int WriteAtAndSync(std::string_view bytes, uint64_t offset);

private:
    int fFd = -1;
};
