// Large blocks of fresh memory.
#pragma once

#include "platform/MemoryHandle.h"

#include <cstddef>
#include <cstdint>

// A large block about to be filled for the first time (a list read from a file, a
// growing handle) asks the system for large pages: touching fresh memory one small
// page at a time costs more than filling it. Nothing happens below a few megabytes,
// or where the system has no such pages; the block's contents are not changed.
void PlatformAdviseLargeBlock(void* address, size_t size);

// Blocks mapped on their own, for areas of many megabytes: fresh zeroed memory, null
// when the system has none.
void* PlatformMapBlock(size_t size);
// Gives back a mapped block, or a page-aligned stretch of one.
void PlatformUnmapBlock(void* address, size_t size) noexcept;
// Asks for huge pages over a mapped stretch already aligned on them (advice only).
void PlatformAdviseHugePages(void* address, size_t size) noexcept;
// The pages of a mapped stretch go back to the system; read again, they are zero.
void PlatformDropPages(void* address, size_t size) noexcept;

// size bytes of an open file from offset, as a handle whose pages are the system's cached
// pages of the file until the handle writes them (nothing is read into fresh memory nor
// copied); it then behaves as any other handle. The file holds the whole range when it
// is made; it must not be cut below what the handle holds of it while the handle lives
// (a page of the file cut away can no longer be read). The file's pages past a shrunk
// handle's end are given back. Null for a descriptor the system cannot map.
Handle PlatformNewFileHandle(int fd, uint64_t offset, size_t size);
