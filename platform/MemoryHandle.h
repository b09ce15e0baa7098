// Relocatable memory handles: a handle is the address of a master pointer, so the
// block behind it may move whenever it is resized while unlocked. Blocks are
// zero-filled when allocated or grown.
#pragma once

#include "platform/PlatformTypes.h"

using Handle = char**;

// All return null (or false) on failure and set the error that PlatformMemError() reports.
Handle PlatformNewHandle(size_t size);  // zero-filled
bool PlatformSetHandleSize(Handle h, size_t size);
size_t PlatformGetHandleSize(Handle h);  // 0 for null
void PlatformDisposeHandle(Handle h);    // null accepted
int16_t PlatformMemError();              // error of the last call above (kNoErr or kMemFullErr)

// Locking pins the block: a locked handle that must grow beyond its room fails
// with kMemFullErr instead of moving.
void PlatformHLock(Handle h);
void PlatformHUnlock(Handle h);
bool PlatformIsHandleLocked(Handle h);
uint8_t PlatformHGetState(Handle h);  // bit 7 set when locked
void PlatformHSetState(Handle h, uint8_t state);

// Largest size one handle may have; larger requests fail as out of memory.
constexpr size_t kPlatformMaxHandleSize = size_t(1) << 31;

// Tests can make every allocation from now on fail, to exercise the out-of-memory paths.
void PlatformSetAllocationFailure(bool fail);

// Stored layouts that keep 4 bytes for a handle get a 32-bit id from this table.
class CPHandleTable {
public:
    static uint32_t Register(Handle h);  // 0 for null; the same id for the same handle
    static Handle Find(uint32_t id);     // null when unknown
    static void Unregister(uint32_t id);
};
