// A volume whose files live in this process's memory: once mounted at a path, that path
// stands for the volume's root folder and every call of the file layer on a path inside it
// (data forks, sidecars, fork journals, temporaries, locks) is served from memory by the
// same code as on disk. For fuzzing and for tests that claim no durability: nothing is
// synced (there is nothing to sync), nothing survives the process, and one process alone
// sees the volume.
#pragma once

#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <vector>

struct PlatformSysEntry;

// false when root is not an absolute path other than "/", or is (or is inside, or holds)
// a memory volume already mounted. The volume starts empty.
bool PlatformMountMemoryVolume(const std::string& root);
// Forgets the volume and every file in it; descriptors still open on it keep their file
// until they are closed. false when nothing is mounted there.
bool PlatformUnmountMemoryVolume(const std::string& root);

// What a file of a volume held at its last sync (empty when never synced): the bytes a
// power cut would leave, for tests of what a store makes durable. Names (creations,
// renames, removals) are taken as durable at once. false for no such file.
bool PlatformMemoryVolumeSyncedBytes(const std::string& path, std::string* bytes);

// The calls of platform/FileCalls.h for paths and descriptors of memory volumes.
struct PlatformMemoryVolumeCalls {
    // Set while any volume is mounted: the disk calls need only this test otherwise.
    static bool AnyMounted();
    static bool OwnsPath(const char* path);
    static bool OwnsFd(int fd);

    static int Open(const char* path, int flags, mode_t mode);
    static int Close(int fd);
    static int Dup(int fd);
    static ssize_t Read(int fd, void* buffer, size_t size);
    static ssize_t Write(int fd, const void* buffer, size_t size);
    static ssize_t PRead(int fd, void* buffer, size_t size, off_t offset);
    static ssize_t PWrite(int fd, const void* buffer, size_t size, off_t offset);
    static off_t LSeek(int fd, off_t offset, int whence);
    static int FTruncate(int fd, off_t length);
    static int FSync(int fd);
    static int FStat(int fd, struct stat* st);
    static int FChmod(int fd, mode_t mode);
    static int Lock(int fd, int command, struct flock* lock);
    static int FLock(int fd, int operation);

    static int Stat(const char* path, struct stat* st);
    static int StatVFS(const char* path, struct statvfs* st);
    static int Chmod(const char* path, mode_t mode);
    static int Rename(const char* from, const char* to, unsigned flags);
    static int Unlink(const char* path);
    static int Link(const char* from, const char* to);
    static int Mkdir(const char* path, mode_t mode);
    static int Rmdir(const char* path);
    // mkostemp: a name no item of the folder has.
    static int MakeTemp(char* pathTemplate, int flags);
    static int ListFolder(const char* path, std::vector<PlatformSysEntry>* entries);
};
