#include "platform/StoreCounters.h"
#include "platform/FileCalls.h"

#include <atomic>
#include <unistd.h>

namespace {

// The store is one per process, as the file system is.
struct Counters {
    std::atomic<uint64_t> syncs{0}, skippedSyncs{0}, bytesWritten{0}, writes{0};
    std::atomic<bool> syncsEnabled{true};
};

Counters& Store() {
    static Counters counters;
    return counters;
}

void CountWrite(ssize_t n) {
    Store().writes.fetch_add(1, std::memory_order_relaxed);
    if (n > 0) Store().bytesWritten.fetch_add(uint64_t(n), std::memory_order_relaxed);
}

} // namespace

PlatformStoreCounters PlatformGetStoreCounters() {
    PlatformStoreCounters c;
    c.syncs = Store().syncs.load(std::memory_order_relaxed);
    c.skippedSyncs = Store().skippedSyncs.load(std::memory_order_relaxed);
    c.bytesWritten = Store().bytesWritten.load(std::memory_order_relaxed);
    c.writes = Store().writes.load(std::memory_order_relaxed);
    return c;
}

void PlatformResetStoreCounters() {
    Store().syncs = 0;
    Store().skippedSyncs = 0;
    Store().bytesWritten = 0;
    Store().writes = 0;
}

void PlatformSetStoreSyncs(bool enabled) {
    Store().syncsEnabled = enabled;
}

bool PlatformStoreSyncsEnabled() {
    return Store().syncsEnabled;
}

int PlatformStoreSync(int fd, bool dataOnly) {
    if (!Store().syncsEnabled) {
        Store().skippedSyncs.fetch_add(1, std::memory_order_relaxed);
        return 0;
    }
    Store().syncs.fetch_add(1, std::memory_order_relaxed);
    return dataOnly ? PlatformSysFDataSync(fd) : PlatformSysFSync(fd);
}

ssize_t PlatformStoreWrite(int fd, const void* bytes, size_t size) {
    const ssize_t n = PlatformSysWrite(fd, bytes, size);
    CountWrite(n);
    return n;
}

ssize_t PlatformStorePWrite(int fd, const void* bytes, size_t size, off_t offset) {
    const ssize_t n = PlatformSysPWrite(fd, bytes, size, offset);
    CountWrite(n);
    return n;
}

int PlatformStoreTruncate(int fd, off_t length) {
    CountWrite(0);
    return PlatformSysFTruncate(fd, length);
}
