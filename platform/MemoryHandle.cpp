#include "platform/MemoryHandle.h"

#include "platform/LargeBlocks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <unordered_map>
// GCC says AddressSanitizer is on by a macro, clang (before 16) only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define KAMBRIO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAMBRIO_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(KAMBRIO_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The master pointer comes first, so a Handle (char**) is the address of the block record.
struct Block {
    char* data;
    size_t size;
    size_t room;
    uint8_t state;
    uint32_t magic;
    bool mapped = false; // data is a mapping of its own (a large block that grew), not from malloc
    size_t used = 0;     // in a mapping, the bytes past this were never part of the block: still cleared
    // A block read from a file (PlatformNewFileHandle): the mapping starts at base, a
    // page before data at most, and is length bytes long; the bytes of data up to
    // fileEnd are still the file's pages.
    char* base = nullptr;
    size_t length = 0;
    size_t fileEnd = 0;
};
constexpr uint32_t kMagic = 0x48444C31;  // guards against foreign pointers
constexpr uint8_t kLocked = 0x80;
// From this room on, a block grows by reallocation.
constexpr size_t kRemappedRoom = size_t(1) << 20;
// From this room on, a block has pages of its own, which the system moves as it grows.
constexpr size_t kMappedRoom = size_t(32) << 20;

int16_t sMemError = kNoErr;
bool sFailAll = false;

Block* BlockOf(Handle h) {
    return reinterpret_cast<Block*>(h);
}

char* Allocate(size_t size) {
    if (sFailAll || size > kPlatformMaxHandleSize) return nullptr;
    return static_cast<char*>(std::calloc(size ? size : 1, 1));
}

// Room for a block that grows: its bytes are copied or cleared by the caller, so none
// is cleared here.
char* AllocateRoom(size_t size) {
    if (sFailAll || size > kPlatformMaxHandleSize) return nullptr;
    char* data = static_cast<char*>(std::malloc(size ? size : 1));
    if (data) PlatformAdviseLargeBlock(data, size);
    return data;
}

constexpr size_t kLargePage = size_t(2) << 20;

size_t MappedLength(size_t room) {
    constexpr size_t kPage = 4096;
    return (room + kPage - 1) & ~(kPage - 1);
}

// The leak checker is told of each mapping: a list of pointers may live there.
void Watch(void* data, size_t length, bool watched) {
#if defined(KAMBRIO_ADDRESS_SANITIZER)
    if (watched)
        __lsan_register_root_region(data, length);
    else
        __lsan_unregister_root_region(data, length);
#else
    (void)data, (void)length, (void)watched;
#endif
}

// What the leak checker watches of a mapped block: its room, to the page's end where
// the mapping starts with the block.
size_t WatchedLength(const Block* b) {
    return b->base ? b->room : MappedLength(b->room);
}

void FreeData(Block* b) {
    if (b->mapped) {
        Watch(b->data, WatchedLength(b), false);
        if (b->base)
            munmap(b->base, b->length);
        else
            munmap(b->data, MappedLength(b->room));
        b->base = nullptr;
        b->length = b->fileEnd = 0;
    } else
        std::free(b->data);
}

// A very large block's room in pages of its own, which the system moves without
// copying when it grows: the allocator may serve such a block from its heap, where
// growing it copies every byte into fresh memory. The pages after the old room come
// cleared.
char* MapRoom(Block* b, size_t room) {
    if (sFailAll || room > kPlatformMaxHandleSize) return nullptr;
    // A block read from a file is two mappings, which the system does not move as one.
    void* data = b->mapped && !b->base
                     ? mremap(b->data, MappedLength(b->room), MappedLength(room), MREMAP_MAYMOVE)
                     : MAP_FAILED;
    if (data != MAP_FAILED) {
        Watch(b->data, MappedLength(b->room), false);
    } else {
        data = mmap(nullptr, MappedLength(room), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (data == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
        // The whole mapping takes the advice: pages that differ in it cannot move together.
        madvise(data, MappedLength(room), MADV_HUGEPAGE); // advice only: a refusal changes nothing
#endif
        std::memcpy(data, b->data, b->size);
        FreeData(b);
        b->used = b->size;
    }
    Watch(data, MappedLength(room), true);
    return static_cast<char*>(data);
}

// The system's page, on which a file's mapping starts and is cut.
size_t SystemPage() {
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? size_t(page) : 4096;
}

size_t WholePages(size_t bytes) {
    const size_t page = SystemPage();
    return (bytes + page - 1) / page * page;
}

// A block read from a file that shrinks gives back the file's pages past its new end
// for cleared ones: the file may be cut after it (a compaction), and a page of a mapping
// past the end of its file can no longer be read, even where the block had written it.
bool ReleaseFilePages(Block* b, size_t size) {
    if (!b->base || size >= b->fileEnd) return true;
    const size_t lead = size_t(b->data - b->base);
    const size_t keep = WholePages(lead + size);
    const size_t end = lead + b->fileEnd;
    if (keep < end && mmap(b->base + keep, end - keep, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
        return false;
    b->fileEnd = std::min(b->fileEnd, keep - lead);
    return true;
}

// Clears what the block gains in growing to size, but for a mapping's pages that were
// never part of it: the system cleared them, and touching them now would only take
// the memory earlier.
void ClearGrown(Block* b, size_t size) {
    if (size <= b->size) return;
    const size_t end = b->mapped ? std::min(size, b->used) : size;
    if (end > b->size) std::memset(b->data + b->size, 0, end - b->size);
    b->used = std::max(b->used, size);
}

}  // namespace

Handle PlatformNewHandle(size_t size) {
    char* data = Allocate(size);
    Block* b = data ? new (std::nothrow) Block{data, size, size, 0, kMagic} : nullptr;
    if (!b) {
        std::free(data);
        sMemError = kMemFullErr;
        return nullptr;
    }
    sMemError = kNoErr;
    return &b->data;
}

Handle PlatformNewFileHandle(int fd, uint64_t offset, size_t size) {
    if (sFailAll || size == 0 || size > kPlatformMaxHandleSize) {
        sMemError = kMemFullErr;
        return nullptr;
    }
    const size_t lead = size_t(offset % SystemPage());
    const size_t fileLength = WholePages(lead + size);
    // Room to grow without moving, cleared pages after the file's.
    const size_t room = std::min(kPlatformMaxHandleSize, size + std::max<size_t>(size / 2, size_t(64) << 10));
    const size_t length = std::max(fileLength, WholePages(lead + room));
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) {
        sMemError = kMemFullErr;
        return nullptr;
    }
    if (mmap(base, fileLength, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, off_t(offset - lead)) ==
        MAP_FAILED) {
        munmap(base, length);
        sMemError = kMemFullErr;
        return nullptr;
    }
    // The walk that follows reads it in order.
    madvise(base, fileLength, MADV_WILLNEED); // advice only
    char* data = static_cast<char*>(base) + lead;
    Block* b = new (std::nothrow) Block{data, size, room, 0, kMagic};
    if (!b) {
        munmap(base, length);
        sMemError = kMemFullErr;
        return nullptr;
    }
    b->mapped = true;
    b->base = static_cast<char*>(base);
    b->length = length;
    // The file's bytes after the block's end are cleared when it grows over them.
    b->used = b->fileEnd = fileLength - lead;
    Watch(b->data, WatchedLength(b), true);
    sMemError = kNoErr;
    return &b->data;
}

bool PlatformSetHandleSize(Handle h, size_t size) {
    if (!h) {
        sMemError = kNilHandleErr;
        return false;
    }
    Block* b = BlockOf(h);
    if (size <= b->room) {
        if (!ReleaseFilePages(b, size)) {
            sMemError = kMemFullErr;
            return false;
        }
        ClearGrown(b, size);
        b->size = size;
        sMemError = kNoErr;
        return true;
    }
    if (b->state & kLocked) {
        sMemError = kMemFullErr;
        return false;
    }
    // The new room doubles so that growing item by item copies each byte about once.
    // Only the new size is cleared: the room after it is cleared when the block grows
    // into it.
    size_t room = b->room * 2;
    if (room < size || room > kPlatformMaxHandleSize) room = size;
    char* data = nullptr;
    if (room >= kMappedRoom || b->base) {
        // A very large block is moved by the system's pages rather than copied byte by
        // byte; where it cannot grow in place its old pages are unmapped, so a stale
        // pointer into it still fails at once.
        data = MapRoom(b, room);
        if (!data) {
            sMemError = kMemFullErr;
            return false;
        }
        b->data = data;
        b->room = room;
        b->mapped = true;
        ClearGrown(b, size);
        b->size = size;
        sMemError = kNoErr;
        return true;
    } else if (b->room >= kRemappedRoom) {
        // A large one is reallocated: the allocator may grow it in place, and reuses the
        // memory of those freed before.
        data = sFailAll ? nullptr : static_cast<char*>(std::realloc(b->data, room));
        if (!data) {
            sMemError = kMemFullErr;
            return false;
        }
        PlatformAdviseLargeBlock(data, room);
    } else {
        // A smaller growing block always moves, so stale pointers into it show up at once.
        data = AllocateRoom(room);
        if (!data) {
            sMemError = kMemFullErr;
            return false;
        }
        std::memcpy(data, b->data, b->size);
        std::free(b->data);
    }
    std::memset(data + b->size, 0, size - b->size);
    b->data = data;
    b->size = size;
    b->room = room;
    sMemError = kNoErr;
    return true;
}

size_t PlatformGetHandleSize(Handle h) {
    return h ? BlockOf(h)->size : 0;
}

void PlatformDisposeHandle(Handle h) {
    if (!h) return;
    Block* b = BlockOf(h);
    b->magic = 0;
    FreeData(b);
    delete b;
}

int16_t PlatformMemError() {
    return sMemError;
}

void PlatformHLock(Handle h) {
    if (h) BlockOf(h)->state |= kLocked;
}
void PlatformHUnlock(Handle h) {
    if (h) BlockOf(h)->state &= uint8_t(~kLocked);
}
bool PlatformIsHandleLocked(Handle h) {
    return h && (BlockOf(h)->state & kLocked);
}
uint8_t PlatformHGetState(Handle h) {
    return h ? BlockOf(h)->state : 0;
}
void PlatformHSetState(Handle h, uint8_t state) {
    if (h) BlockOf(h)->state = state;
}

void PlatformSetAllocationFailure(bool fail) {
    sFailAll = fail;
}

void PlatformAdviseLargeBlock(void* address, size_t size) {
    // Only whole large pages inside the block can be given.
    const auto start = reinterpret_cast<uintptr_t>(address);
    const uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = (start + size) & ~(kLargePage - 1);
    if (!address || end <= first) return;
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE); // advice only: a refusal changes nothing
#endif
}

void* PlatformMapBlock(size_t size) {
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void PlatformUnmapBlock(void* address, size_t size) noexcept {
    munmap(address, size);
}

void PlatformAdviseHugePages(void* address, size_t size) noexcept {
    madvise(address, size, MADV_HUGEPAGE);
}

void PlatformDropPages(void* address, size_t size) noexcept {
    madvise(address, size, MADV_DONTNEED);
}

namespace {
struct HandleTableData {
    std::unordered_map<uint32_t, Handle> byId;
    std::unordered_map<Handle, uint32_t> byHandle;
    uint32_t next = 1;
};
HandleTableData& Table() {
    static HandleTableData t;
    return t;
}
}  // namespace

uint32_t CPHandleTable::Register(Handle h) {
    if (!h) return 0;
    auto& t = Table();
    auto it = t.byHandle.find(h);
    if (it != t.byHandle.end()) return it->second;
    uint32_t id = t.next++;
    if (t.next == 0) t.next = 1;
    t.byId[id] = h;
    t.byHandle[h] = id;
    return id;
}

Handle CPHandleTable::Find(uint32_t id) {
    auto& t = Table();
    auto it = t.byId.find(id);
    return it == t.byId.end() ? nullptr : it->second;
}

void CPHandleTable::Unregister(uint32_t id) {
    auto& t = Table();
    auto it = t.byId.find(id);
    if (it == t.byId.end()) return;
    t.byHandle.erase(it->second);
    t.byId.erase(it);
}
