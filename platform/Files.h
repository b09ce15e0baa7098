// Files and folders on POSIX, as the program sees them: a file reference (FSSpec)
// is the path of the holding folder plus the item's name. Names are Mac Roman
// inside the program and UTF-8 on disk; a '/' in a name is stored as ':' on disk
// (and back), so a name can never leave its folder.
//
// Each document keeps its resource fork and its Finder information (type, creator,
// flags) in an AppleDouble sidecar "._<name>" beside it. Every operation here carries
// the sidecar with its file, and folder listings never show sidecars.
//
// Calls return a platform error code (kNoErr on success), as the File Manager did.
#pragma once

#include "platform/PlatformTypes.h"

#include <optional>
#include <string>
#include <string_view>

// Codes our file layer gives beside those of PlatformTypes.h.
enum : int16_t {
    kRfNumErr = -51,          // no open fork has that reference number
    kBadMovErr = -122,        // a folder moved or copied into itself
    kNotAFileErr = -1302,     // a folder where a file is needed
    kDiffVolErr = -1303,      // the two items are on different volumes
    kAfpAccessDenied = -5000, // the user may not open the item
};

// Finder flags the program reads and sets.
enum : uint16_t {
    kFinderFlagHasBundle = 0x2000,
    kFinderFlagInvisible = 0x4000,
};

struct FSSpec {
    std::string folder;           // absolute path of the holding folder, as on disk (UTF-8)
    unsigned char name[256] = {}; // length-prefixed Mac Roman; empty only for the root "/"
};

// Permissions of an open fork.
enum : int8_t { kPlatformCurPerm = 0, kPlatformRdPerm = 1, kPlatformWrPerm = 2, kPlatformRdWrPerm = 3 };
// Read and write beside other shared writers, never beside an exclusive one (data fork only).
constexpr int8_t kPlatformRdWrShPerm = 4;
// Origins of a move of the mark.
enum : int16_t { kPlatformAtMark = 0, kPlatformFromStart = 1, kPlatformFromEOF = 2, kPlatformFromMark = 3 };

// ---- references, paths and URLs

// The item's full path on disk (UTF-8).
std::string PlatformSpecPath(const FSSpec& spec);
// The reference of a UTF-8 path; a relative path is taken from the working folder.
// "." and ".." are resolved by the text alone. kBdNamErr for a name Mac Roman cannot hold.
int16_t PlatformPathToSpec(std::string_view utf8Path, FSSpec* spec);
// The reference of a Mac Roman name inside a folder given by its path. kBdNamErr
// for an empty name, ".", "..", a name with ':' or a NUL byte, or one too long on disk.
int16_t PlatformMakeSpec(const std::string& folderPath, const unsigned char* name, FSSpec* spec);
// Name conversions at the edge: Mac Roman name <-> one component of a path on disk.
std::string PlatformNameToDisk(const unsigned char* name);
// false when the disk name holds a character Mac Roman lacks (it becomes '?') or is
// longer than 255 bytes once converted.
bool PlatformNameFromDisk(std::string_view diskName, unsigned char* name);
// "file://" and the path with every byte outside the unreserved set percent-encoded;
// a folder's URL ends with '/'.
std::string PlatformFileURL(const std::string& utf8Path, bool isFolder);
// Same folder (by path) and the same name, byte for byte.
bool PlatformEqualSpecs(const FSSpec& a, const FSSpec& b);

// ---- information

struct PlatformItemInfo {
    bool isFolder = false;
    bool isLink = false;         // a symbolic link (its target's kind is in isFolder)
    uint64_t dataLength = 0;     // data fork
    uint64_t resourceLength = 0; // resource-fork entry of the sidecar
    uint32_t creationDate = 0;   // seconds since 1904, local time
    uint32_t modificationDate = 0;
    uint16_t mode = 0;           // POSIX permissions
    uint8_t finderInfo[32] = {}; // from the sidecar; zero when there is none
    bool sidecarDamaged = false; // then finderInfo and resourceLength are zero
};

// kFnfErr for a missing item, kDirNFErr when its folder is missing. A damaged sidecar
// does not hide the item: it is flagged (the calls that read the sidecar fail with kIoErr).
int16_t PlatformGetItemInfo(const FSSpec& spec, PlatformItemInfo* info);

// The Finder information of a file: type, creator, flags. Answers kFnfErr for a
// folder, as the platform did; a file without sidecar has type and creator 0.
struct PlatformFInfo {
    uint32_t fdType = 0;
    uint32_t fdCreator = 0;
    uint16_t fdFlags = 0;
    int16_t fdLocationV = 0;
    int16_t fdLocationH = 0;
    int16_t fdFldr = 0;
};
int16_t PlatformGetFInfo(const FSSpec& spec, PlatformFInfo* info);
int16_t PlatformSetFInfo(const FSSpec& spec, const PlatformFInfo& info);
// The Finder flags of a file or a folder (a folder keeps them in "._<folder>" too).
int16_t PlatformGetFinderFlags(const FSSpec& spec, uint16_t* flags);
int16_t PlatformSetFinderFlags(const FSSpec& spec, uint16_t flags);

// ---- creating, deleting, renaming, moving, exchanging, copying

// A new empty file; with a type or a creator the sidecar is written too.
// kDupFNErr when an item of that name exists.
int16_t PlatformCreate(const FSSpec& spec, uint32_t creator, uint32_t type);
int16_t PlatformDirCreate(const FSSpec& spec);
// A file (with its sidecar) or an empty folder. kFBsyErr for a file open for
// writing anywhere or a folder that is not empty.
int16_t PlatformDelete(const FSSpec& spec);
// kDupFNErr when the new name is taken; the item keeps its place.
int16_t PlatformRename(const FSSpec& spec, const unsigned char* newName);
// Into another folder on the same volume (kDiffVolErr otherwise).
int16_t PlatformCatMove(const FSSpec& spec, const FSSpec& destFolder);
// Exchanges the contents (data, resource fork and Finder information) of two files.
// kFBsyErr when a file's fork is open for writing other than by a journaled fork of
// this process opened under that name (which follows its contents).
int16_t PlatformExchangeFiles(const FSSpec& a, const FSSpec& b);
// Copies a file and its sidecar into a folder under a new name (the source's name
// when null or empty). kDskFulErr when the volume has no room; nothing is left
// behind on failure. A symbolic link is copied as a link.
int16_t PlatformCopyFile(const FSSpec& source, const FSSpec& destFolder, const unsigned char* newName);
// Gives the item the permission bits of another (the last step of a copy).
int16_t PlatformCopyPermissions(const FSSpec& from, const FSSpec& to);

// ---- folders and volumes

// The n-th item (from 1) of a folder in name order, sidecars left out. kFnfErr past
// the last item. A symbolic link counts as a file.
int16_t PlatformGetNthFolderItem(const FSSpec& folder, int n, FSSpec* item, bool* isFolder);
// The folder that holds the item; kFnfErr for the root.
int16_t PlatformGetParent(const FSSpec& spec, FSSpec* folder);
// The folder's own directory id (its inode number, cut to 32 bits).
int16_t PlatformGetFolderDirID(const FSSpec& folder, int32_t* dirID);
// The volume (mounted file system) that holds the item, numbered -1, -2, ... in the
// order the program meets them.
int16_t PlatformGetVolumeRef(const FSSpec& spec, int16_t* vRefNum);

enum : uint16_t { kPlatformVolHardwareLock = 0x0080, kPlatformVolSoftwareLock = 0x8000 };
struct PlatformVolumeInfo {
    unsigned char name[256] = {}; // the mount point's path, Mac Roman
    uint64_t totalBytes = 0;
    uint64_t freeBytes = 0;
    uint32_t creationDate = 0;  // the mount point's creation, seconds since 1904; 0 when unknown
    uint32_t rootFileCount = 0; // files (not folders, not sidecars) in the root folder
    uint16_t attributes = 0;    // software lock when mounted read-only
    FSSpec root;
};
// kNsvErr for a number that names no volume met so far.
int16_t PlatformGetVolumeInfo(int16_t vRefNum, PlatformVolumeInfo* info);
// Only the attributes of PlatformGetVolumeInfo (no listing of the root folder): what an
// opening asks to know whether it may write.
int16_t PlatformGetVolumeAttributes(int16_t vRefNum, uint16_t* attributes);

// ---- standard folders

enum class PlatformFolderKind {
    Home,               // $HOME
    Documents,          // XDG documents folder
    Desktop,            // XDG desktop folder
    Preferences,        // $XDG_CONFIG_HOME
    Caches,             // $XDG_CACHE_HOME
    ApplicationSupport, // $XDG_DATA_HOME
    Temporary,          // $TMPDIR or /tmp
    Applications,       // /usr/share/applications
};
// The folder, made when create is set and it is missing (never for Applications).
int16_t PlatformFindFolder(PlatformFolderKind kind, bool create, FSSpec* folder);
// Redirects one folder to a path (tests); nullopt goes back to the environment.
void PlatformSetStandardFolder(PlatformFolderKind kind, std::optional<std::string> path);
// The running program's executable (from /proc/self/exe, or the path set for tests).
int16_t PlatformGetExecutable(FSSpec* executable);
void PlatformSetExecutablePath(std::optional<std::string> path);

// ---- data forks

// Opens the data fork. Opening for writing takes a lock that every other write open
// (in this process or another) meets: it then fails with kPermErr, the file being
// in use. kCurPerm opens for writing when it can, else for reading.
int16_t PlatformOpenDF(const FSSpec& spec, int8_t permission, int16_t* refNum);
int16_t PlatformFSClose(int16_t refNum);
// Moves *count bytes at the mark; kEofErr when fewer were left (those were moved
// and *count tells how many).
int16_t PlatformFSRead(int16_t refNum, int32_t* count, void* buffer);
int16_t PlatformFSWrite(int16_t refNum, int32_t* count, const void* buffer);
int16_t PlatformGetFPos(int16_t refNum, int32_t* position);
// kEofErr (mark left at the end) beyond the end, kPosErr before the start.
int16_t PlatformSetFPos(int16_t refNum, int16_t mode, int32_t offset);
int16_t PlatformGetEOF(int16_t refNum, int32_t* length);
int16_t PlatformSetEOF(int16_t refNum, int32_t length);
// Makes what was written durable.
int16_t PlatformFlushFile(int16_t refNum);
// The reference and permission of an open fork (data or resource).
int16_t PlatformGetForkSpec(int16_t refNum, FSSpec* spec, int8_t* permission);
// true when the file's data fork is open for writing anywhere.
bool PlatformDataForkInUse(const FSSpec& spec);

// ---- resource-fork bytes (the sidecar's entry)

// The whole fork; empty without sidecar.
int16_t PlatformReadResourceForkBytes(const FSSpec& spec, std::string* bytes);
// Replaces the whole fork atomically and durably (temporary file, fsync, rename,
// fsync of the folder), keeping the Finder information. The file must exist.
// kFBsyErr while the file's fork is open for writing, here or elsewhere, under this
// name or any other of the same file.
int16_t PlatformWriteResourceForkBytes(const FSSpec& spec, std::string_view bytes);
// The same for the one who has the fork open for writing: lockFd is its descriptor of
// the data file holding the fork's in-use lock (else as above).
int16_t PlatformWriteOwnResourceForkBytes(const FSSpec& spec, std::string_view bytes, int lockFd);

// ---- for the platform layer itself (resource files share the file numbers)

// A free reference number (2 to 32767); 0 when all are taken.
int16_t PlatformAllocateFileRefNum();
void PlatformReleaseFileRefNum(int16_t refNum);
// Takes the in-use lock of a fork on an open descriptor of the data file: false when
// another open holds it.
bool PlatformLockFork(int fd, bool resourceFork);
// true when some open holds a fork lock of the file at path.
bool PlatformForkLockHeld(const std::string& utf8Path);
// Removes the temporary copies that writers of this program left in a folder when they
// died (a crash during a durable write); never one still being written.
void PlatformRemoveStaleTemporaries(const std::string& folder);
// Creates a file that must not exist yet (kDupFNErr) with its whole contents, durably:
// the file has its name only once complete, and the folder is synced.
int16_t PlatformWriteNewFile(const std::string& utf8Path, std::string_view bytes, uint16_t mode);
// The platform code of an errno value.
int16_t PlatformErrnoToError(int err);
