#include "core/CPClipboard.h"

#include "core/CPCoreHooks.h"
#include "core/CPStream.h"

#include <cstring>
#include <new>

namespace {
CPInProcessClipboard sInProcess;
} // namespace

int16_t CPInProcessClipboard::Clear() {
    mFlavors.clear();
    return kNoErr;
}

int16_t CPInProcessClipboard::Put(uint32_t flavor, const void* data, uint32_t size) {
    if (!data && size) return kParamErr;
    try {
        mFlavors[flavor].assign(static_cast<const char*>(data), data ? size : 0);
    } catch (const std::bad_alloc&) {
        return kMemFullErr;
    }
    return kNoErr;
}

bool CPInProcessClipboard::Has(uint32_t flavor) {
    return mFlavors.count(flavor) != 0;
}

bool CPInProcessClipboard::Get(uint32_t flavor, std::string& bytes) {
    const auto it = mFlavors.find(flavor);
    if (it == mFlavors.end()) return false;
    bytes = it->second;
    return true;
}

CPClipboard& CPGetClipboard() {
    return gCoreHooks.clipboard ? *gCoreHooks.clipboard : sInProcess;
}

bool CPScrapAvailable(uint32_t flavor) {
    return CPGetClipboard().Has(flavor);
}

bool CPGetScrapData(uint32_t flavor, Handle* h) {
    if (!h) return false;
    std::string bytes;
    try {
        if (!CPGetClipboard().Get(flavor, bytes)) return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (*h) {
        if (!PlatformSetHandleSize(*h, bytes.size())) return false;
    } else {
        *h = PlatformNewHandle(bytes.size());
        if (!*h) return false;
    }
    if (!bytes.empty()) std::memcpy(**h, bytes.data(), bytes.size());
    return true;
}

int16_t CPPutToScrap(uint32_t flavor, const void* data, uint32_t size) {
    CPClipboard& clipboard = CPGetClipboard();
    if (int16_t err = clipboard.Clear()) return err;
    return clipboard.Put(flavor, data, size);
}

int16_t CPPutToScrap(uint32_t flavor, Handle h) {
    const size_t size = PlatformGetHandleSize(h);
    if (size > UINT32_MAX) return kParamErr;
    return CPPutToScrap(flavor, h ? *h : nullptr, uint32_t(size));
}

int16_t CPPutToScrap(CPHandleStream& stream) {
    return CPPutToScrap(CPFourCC("TEXT"), static_cast<Handle>(stream));
}
