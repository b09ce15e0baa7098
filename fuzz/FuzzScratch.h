// Where the file fuzz targets make their files: a volume in memory, emptied before each
// input. The store runs the same code over it as over a disk (sidecars, journals,
// temporaries, locks), without a system call: an input claims no durability, and files
// made, synced and renamed on disk for each one would hold a target to a few dozen
// executions a second.
#pragma once

#include "platform/Files.h"
#include "platform/MemoryVolume.h"
#include "platform/StoreCounters.h"

#include <cstdlib>
#include <string>
#include <string_view>

inline const std::string& FuzzScratchFolder() {
    static const std::string folder = [] {
        PlatformSetStoreSyncs(false);
        return std::string("/kambrio-fuzz-memory");
    }();
    return folder;
}

// The folder, empty, for one input: what the input made goes with it, so that nothing
// one input left can reach the next, and an input frees what it allocated (else each
// one would look like a leak to the fuzzer, which then checks at length).
class FuzzScratch {
public:
    FuzzScratch() {
        if (!PlatformMountMemoryVolume(FuzzScratchFolder())) std::abort();
    }
    ~FuzzScratch() { PlatformUnmountMemoryVolume(FuzzScratchFolder()); }
    FuzzScratch(const FuzzScratch&) = delete;
    FuzzScratch& operator=(const FuzzScratch&) = delete;
};

// The whole data fork of an existing file.
inline void FuzzWriteDataFork(const FSSpec& spec, std::string_view bytes) {
    int16_t refNum = 0;
    if (PlatformOpenDF(spec, kPlatformRdWrPerm, &refNum) != kNoErr) std::abort();
    int32_t count = int32_t(bytes.size());
    if (PlatformSetEOF(refNum, 0) != kNoErr || PlatformFSWrite(refNum, &count, bytes.data()) != kNoErr ||
        PlatformFSClose(refNum) != kNoErr)
        std::abort();
}
