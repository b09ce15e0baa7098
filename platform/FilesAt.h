// Transfers at a position and syncs of open data forks (platform/Files.h), for files
// of records read and written at known places: one system call each, the mark left
// where it is.
#pragma once

#include "platform/Files.h"
#include "platform/MemoryHandle.h"

#include <cstdint>

// *count bytes at offset; kEofErr when the read meets the end (*count tells how many
// were there).
int16_t PlatformFSReadAt(int16_t refNum, int32_t offset, int32_t* count, void* buffer);
int16_t PlatformFSWriteAt(int16_t refNum, int32_t offset, int32_t* count, const void* buffer);
// size bytes of an open data fork from offset, in a handle whose pages are the file's own
// until written (PlatformNewFileHandle): nothing read into fresh memory. For a fork that
// nobody else writes while the handle lives, since a file cut below the handle's bytes
// takes its pages away. Null where it cannot be mapped (a memory volume, a range past the
// file's end, a fork open read-only that a writer holds): read it then.
Handle PlatformMapForkAt(int16_t refNum, uint32_t offset, uint32_t size);
// Makes the file's bytes durable, and its length, but not its dates (fdatasync), whoever
// wrote them: for a file rewritten within its length this leaves the file system's own
// journal alone.
int16_t PlatformFlushFileData(int16_t refNum);
// Makes the names in the folder holding the item durable (after it was made bare, with
// PlatformCreate and no type: such a file has no sidecar, whose writing syncs the folder).
int16_t PlatformSyncFolderOf(const FSSpec& spec);
