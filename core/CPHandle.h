// Handle helpers that throw when memory runs out, and scoped holders that release
// handles and platform state when a scope ends, normally or by an exception.
#pragma once

#include "platform/MemoryHandle.h"

Handle CPNewHandle();
Handle CPNewHandle(size_t size);                    // zero-filled
Handle CPNewHandle(const void* data, size_t size);  // a copy of the block
Handle CPNewHandle(Handle source);                  // a copy of the handle's bytes
size_t CPGetHandleSize(Handle h);                   // 0 for null
void CPSetHandleSize(Handle h, size_t size);        // nothing for null; on failure the size is kept
void CPSizeHandle(Handle& h, size_t size);          // a new handle of that size for null, else resized
void CPDisposeHandle(Handle& h);                    // and sets h to null
void CPAddToHandle(Handle h, const void* data, size_t size);
void CPAddToHandle(Handle h, Handle source);

// Disposes of the handle it was given (null allowed).
class CPHandleKiller {
public:
    explicit CPHandleKiller(Handle h) : mHandle(h) {}
    ~CPHandleKiller();
    CPHandleKiller(const CPHandleKiller&) = delete;
    CPHandleKiller& operator=(const CPHandleKiller&) = delete;

private:
    Handle mHandle;
};

// Owns a handle: a given one, a new empty one, a zero-filled one or a copy of a block.
class CPStackHandle {
public:
    CPStackHandle();
    explicit CPStackHandle(Handle h);
    explicit CPStackHandle(size_t size);
    CPStackHandle(const void* data, size_t size);
    virtual ~CPStackHandle();
    operator char**() const { return mHandle; }
    Handle Get() const { return mHandle; }
    // Gives the handle up: the holder no longer disposes of it.
    Handle Release();
    CPStackHandle(const CPStackHandle&) = delete;
    CPStackHandle& operator=(const CPStackHandle&) = delete;

protected:
    Handle mHandle;
};

// A locked, zero-filled (or copied) handle used as a plain buffer.
class CPStackPtr {
public:
    explicit CPStackPtr(size_t size);
    CPStackPtr(const void* data, size_t size);
    virtual ~CPStackPtr();
    operator char*() const { return *mHandle; }
    CPStackPtr(const CPStackPtr&) = delete;
    CPStackPtr& operator=(const CPStackPtr&) = delete;

private:
    Handle mHandle;
};

// Locks a handle for the scope and then restores its former state.
class CPStackHandleLock {
public:
    explicit CPStackHandleLock(Handle h);
    ~CPStackHandleLock();
    operator char*() const { return mHandle ? *mHandle : nullptr; }
    CPStackHandleLock(const CPStackHandleLock&) = delete;
    CPStackHandleLock& operator=(const CPStackHandleLock&) = delete;

private:
    Handle mHandle;
    uint8_t mState;
};

// Saves a handle's state and restores it at scope end.
class SHandleState {
public:
    explicit SHandleState(Handle h) : mHandle(h), mState(PlatformHGetState(h)) {}
    ~SHandleState() { PlatformHSetState(mHandle, mState); }
    SHandleState(const SHandleState&) = delete;
    SHandleState& operator=(const SHandleState&) = delete;

private:
    Handle mHandle;
    uint8_t mState;
};

// A zero-filled non-relocatable block.
class SNewPtr {
public:
    explicit SNewPtr(size_t size);
    ~SNewPtr();
    operator char*() const { return mPtr; }
    SNewPtr(const SNewPtr&) = delete;
    SNewPtr& operator=(const SNewPtr&) = delete;

private:
    char* mPtr;
};

class SNewHandle {
public:
    SNewHandle();
    explicit SNewHandle(size_t size);
    explicit SNewHandle(Handle h) : mHandle(h) {}
    ~SNewHandle();
    operator char**() const { return mHandle; }
    SNewHandle(const SNewHandle&) = delete;
    SNewHandle& operator=(const SNewHandle&) = delete;

private:
    Handle mHandle;
};
