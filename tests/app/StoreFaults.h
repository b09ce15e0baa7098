// Faults and a trace of the system calls that make the record store durable. The test
// program of this folder replaces pwrite, fsync, fdatasync, rename and open with pass-through versions
// that can fail on demand, kill the process at a step and note what they did.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct StoreFaults {
    // The next pwrite of exactly this many bytes at this offset fails with EIO (once).
    static void FailNextPwrite(size_t size, off_t offset);
    // The next fdatasync fails with EIO (once), after the data was written.
    static void FailNextFdatasync();
    // Each successful rename and fsync from now on, as "rename <to>" / "fsync <path>".
    static void StartTrace();
    static std::vector<std::string> StopTrace();
    // The process kills itself (SIGKILL) just before its next fsync or rename: a crash at
    // that step (for forked children).
    enum class Step { None, Fsync, Rename };
    static void KillBefore(Step step);
    // Opening with O_TMPFILE fails as on a file system without unnamed files.
    static void RefuseUnnamedFiles(bool refuse);
};
