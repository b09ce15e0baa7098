// Faults and a trace of the system calls that make the record store durable. The test
// program of this folder replaces pwrite, fsync and rename with pass-through versions that
// can fail on demand and note what they did.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct StoreFaults {
    // The next pwrite of exactly this many bytes at this offset fails with EIO (once).
    static void FailNextPwrite(size_t size, off_t offset);
    // Each successful rename and fsync from now on, as "rename <to>" / "fsync <path>".
    static void StartTrace();
    static std::vector<std::string> StopTrace();
};
