// Large blocks of fresh memory.
#pragma once

#include <cstddef>

// A large block about to be filled for the first time (a list read from a file, a
// growing handle) asks the system for large pages: touching fresh memory one small
// page at a time costs more than filling it. Nothing happens below a few megabytes,
// or where the system has no such pages; the block's contents are not changed.
void PlatformAdviseLargeBlock(void* address, size_t size);
