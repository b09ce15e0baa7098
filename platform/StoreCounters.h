// What the document store costs the disk: every write and sync of a document's forks,
// their journals and sidecars goes through these calls, which count it. The counters
// let a test or a bench see what a look at a document writes without tracing the system.
//
// The no-sync mode turns the syncs into no-ops (still counted apart) for fuzzing and
// for tests that never claim durability; the crash and durability tests keep real syncs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

struct PlatformStoreCounters {
    uint64_t syncs = 0;        // syncs that reached the system
    uint64_t skippedSyncs = 0; // syncs the no-sync mode left out
    uint64_t bytesWritten = 0; // bytes written to files (data, journals, sidecars)
    uint64_t writes = 0;       // write calls
};

PlatformStoreCounters PlatformGetStoreCounters();
void PlatformResetStoreCounters();

// Durable by default; false makes every sync of the store a no-op.
void PlatformSetStoreSyncs(bool enabled);
bool PlatformStoreSyncsEnabled();

// fsync (dataOnly false) or fdatasync: 0, or -1 with errno, as the system calls answer.
int PlatformStoreSync(int fd, bool dataOnly = false);
// write and pwrite, counted; they answer as the system calls do.
ssize_t PlatformStoreWrite(int fd, const void* bytes, size_t size);
ssize_t PlatformStorePWrite(int fd, const void* bytes, size_t size, off_t offset);
// ftruncate, counted as a write of no bytes.
int PlatformStoreTruncate(int fd, off_t length);
