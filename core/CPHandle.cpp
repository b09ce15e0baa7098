#include "core/CPHandle.h"

#include "core/CPException.h"

#include <cstdlib>
#include <cstring>

namespace {
[[noreturn]] void ThrowMemory() {
    throw CPException(kMemFullErr, kCPErrorStrings, kCPMemoryErrorIndex);
}
Handle Checked(Handle h) {
    if (!h) ThrowMemory();
    return h;
}
}  // namespace

Handle CPNewHandle() {
    return Checked(PlatformNewHandle(0));
}

Handle CPNewHandle(size_t size) {
    return Checked(PlatformNewHandle(size));
}

Handle CPNewHandle(const void* data, size_t size) {
    Handle h = Checked(PlatformNewHandle(size));
    if (size) std::memcpy(*h, data, size);
    return h;
}

Handle CPNewHandle(Handle source) {
    size_t size = PlatformGetHandleSize(source);
    Handle h = PlatformNewHandle(size);
    if (!h) throw CPException(kMemFullErr);
    if (size) std::memcpy(*h, *source, size);
    return h;
}

size_t CPGetHandleSize(Handle h) {
    return PlatformGetHandleSize(h);
}

void CPSetHandleSize(Handle h, size_t size) {
    if (!h) return;
    if (!PlatformSetHandleSize(h, size)) ThrowMemory();
}

void CPSizeHandle(Handle& h, size_t size) {
    if (!h)
        h = CPNewHandle(size);
    else
        CPSetHandleSize(h, size);
}

void CPDisposeHandle(Handle& h) {
    PlatformDisposeHandle(h);
    h = nullptr;
}

void CPAddToHandle(Handle h, const void* data, size_t size) {
    if (!h || !size) return;
    size_t old = PlatformGetHandleSize(h);
    if (!PlatformSetHandleSize(h, old + size)) throw CPException(kMemFullErr);
    std::memcpy(*h + old, data, size);
}

void CPAddToHandle(Handle h, Handle source) {
    if (!source) return;
    uint8_t state = PlatformHGetState(source);
    PlatformHLock(source);
    try {
        if (h == source) {
            // Appending a handle to itself: copy first, the block may move.
            size_t size = PlatformGetHandleSize(source);
            char* copy = static_cast<char*>(std::malloc(size ? size : 1));
            if (!copy) throw CPException(kMemFullErr);
            std::memcpy(copy, *source, size);
            PlatformHSetState(source, state);
            try {
                CPAddToHandle(h, copy, size);
            } catch (...) {
                // Any failure: what was begun is undone, then the failure goes on.
                std::free(copy);
                throw;
            }
            std::free(copy);
            return;
        }
        CPAddToHandle(h, *source, PlatformGetHandleSize(source));
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        PlatformHSetState(source, state);
        throw;
    }
    PlatformHSetState(source, state);
}

CPHandleKiller::~CPHandleKiller() {
    PlatformDisposeHandle(mHandle);
}

CPStackHandle::CPStackHandle() : mHandle(CPNewHandle()) {}
CPStackHandle::CPStackHandle(Handle h) : mHandle(h) {}
CPStackHandle::CPStackHandle(size_t size) : mHandle(CPNewHandle(size)) {}
CPStackHandle::CPStackHandle(const void* data, size_t size) : mHandle(CPNewHandle(data, size)) {}
CPStackHandle::~CPStackHandle() {
    PlatformDisposeHandle(mHandle);
}
Handle CPStackHandle::Release() {
    Handle h = mHandle;
    mHandle = nullptr;
    return h;
}

CPStackPtr::CPStackPtr(size_t size) : mHandle(CPNewHandle(size)) {
    PlatformHLock(mHandle);
}
CPStackPtr::CPStackPtr(const void* data, size_t size) : mHandle(CPNewHandle(data, size)) {
    PlatformHLock(mHandle);
}
CPStackPtr::~CPStackPtr() {
    PlatformHUnlock(mHandle);
    PlatformDisposeHandle(mHandle);
}

CPStackHandleLock::CPStackHandleLock(Handle h) : mHandle(h), mState(PlatformHGetState(h)) {
    PlatformHLock(h);
}
CPStackHandleLock::~CPStackHandleLock() {
    PlatformHSetState(mHandle, mState);
}

SNewPtr::SNewPtr(size_t size) : mPtr(static_cast<char*>(std::calloc(size ? size : 1, 1))) {
    if (!mPtr) ThrowMemory();
}
SNewPtr::~SNewPtr() {
    std::free(mPtr);
}

SNewHandle::SNewHandle() : mHandle(CPNewHandle()) {}
SNewHandle::SNewHandle(size_t size) : mHandle(CPNewHandle(size)) {}
SNewHandle::~SNewHandle() {
    PlatformDisposeHandle(mHandle);
}
