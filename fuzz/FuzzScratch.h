// Where the file fuzz targets make their files: a folder of their own in memory
// (/dev/shm when the system has it, else the temporary folder), removed at exit, with
// the store's syncs off: an input claims no durability, and a sync per input would
// hold a target to a few dozen executions a second.
#pragma once

#include "platform/StoreCounters.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline const std::string& FuzzScratchFolder() {
    static const std::string folder = [] {
        PlatformSetStoreSyncs(false);
        std::error_code ec;
        const std::filesystem::path shm("/dev/shm");
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, ec) && access("/dev/shm", W_OK) == 0
                ? shm
                : std::filesystem::temp_directory_path();
        std::string pattern = (base / "kambrio-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    static const bool cleaned = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(FuzzScratchFolder(), ec);
        });
        return true;
    }();
    (void)cleaned;
    return folder;
}
