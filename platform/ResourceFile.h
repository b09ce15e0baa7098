// A small Resource Manager: the resource fork of a file (kept in its sidecar) is
// opened under a 16-bit reference number and read into memory; resources come out
// as handles that the manager owns until they are detached, released or the file
// closes. Changes reach the disk when the file is updated or closed: the whole fork
// is written back to the sidecar atomically and durably.
//
// The current resource file is PlatformCurResFile() (platform/GrafPort.h); number 0
// is the application's own resource file, read-only. Opening a file makes it current;
// the files opened before it and the application's file below them form the chain
// that the non-"1" calls search.
//
// Calls set PlatformResError() as the platform did.
#pragma once

#include "platform/Files.h"
#include "platform/MemoryHandle.h"

// A changed resource cannot be released or detached before it is written.
enum : int16_t { kResAttrErr = -198 };

int16_t PlatformResError();

// An empty resource fork (a fork with an empty map) for the file, creating the data
// file (without type) when it does not exist. Nothing happens when a fork is there.
void PlatformCreateResFile(const FSSpec& spec);
// -1 on failure: kFnfErr/kDirNFErr for a missing file, kEofErr when the file has no
// resource fork, kMapReadErr for a damaged fork, kPermErr when the fork is open for
// writing elsewhere. A file already open here gives its number again.
int16_t PlatformOpenResFile(const FSSpec& spec, int8_t permission);
// Writes the changes back, then forgets the file and disposes of its handles.
void PlatformCloseResFile(int16_t refNum);
// Writes the whole fork back when something changed.
void PlatformUpdateResFile(int16_t refNum);

// In the current file only.
Handle PlatformGet1Resource(uint32_t type, int16_t id);
Handle PlatformGet1IndResource(uint32_t type, int16_t index); // from 1
Handle PlatformGet1NamedResource(uint32_t type, const unsigned char* name);
int16_t PlatformCount1Resources(uint32_t type);
// An id not used by the type in the current file (from 128 up, then 1 to 127, then
// the negative ids); 0 with kAddResFailed when none is left.
int16_t PlatformUnique1ID(uint32_t type);
// Along the chain from the current file down to the application's file.
Handle PlatformGetResource(uint32_t type, int16_t id);
// Name of a resource without loading it; false when not found (one file or the chain).
bool PlatformGetResourceNameByID(uint32_t type, int16_t id, bool oneDeep, unsigned char* name);

// The data handle becomes the resource (owned by the manager) of the current file.
// kAddResFailed when the type and id are taken or the handle is already a resource;
// kWrPermErr in a file opened for reading.
void PlatformAddResource(Handle data, uint32_t type, int16_t id, const unsigned char* name);
// The resource leaves its file; the handle is the caller's again.
void PlatformRemoveResource(Handle resource);
void PlatformGetResInfo(Handle resource, int16_t* id, uint32_t* type, unsigned char* name);
// New id and name (null name keeps it). kAddResFailed when the id is taken.
void PlatformSetResInfo(Handle resource, int16_t id, const unsigned char* name);
// Marks the handle's bytes as to be written by the next update.
void PlatformChangedResource(Handle resource);
// Writes the file at once when the resource changed.
void PlatformWriteResource(Handle resource);
// Forgets the handle (disposing of it); the resource stays in the file. A changed
// resource not yet written is kept (kResAttrErr), for both calls.
void PlatformReleaseResource(Handle resource);
// The handle becomes the caller's; the resource stays in the file.
void PlatformDetachResource(Handle resource);
// The file of a resource handle; -1 when the handle is not a resource.
int16_t PlatformHomeResFile(Handle resource);
