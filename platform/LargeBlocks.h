// Large blocks of fresh memory.
#pragma once

#include <cstddef>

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
