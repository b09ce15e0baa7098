// The system's small clipboard helpers. Until the windowing layer brings the desktop's
// clipboard, the clipboard lives in the process behind CPClipboard: one interface,
// an in-process implementation installed by default, and a way to install another.
// Flavors are four-char codes. Clipboard errors are returned, never thrown.
#pragma once

#include "platform/MemoryHandle.h"
#include "platform/PlatformTypes.h"

#include <map>
#include <string>

class CPHandleStream;

class CPClipboard {
public:
    virtual ~CPClipboard() = default;
    virtual int16_t Clear() = 0;
    virtual int16_t Put(uint32_t flavor, const void* data, uint32_t size) = 0;
    virtual bool Has(uint32_t flavor) = 0;
    // The flavor's bytes; false when the clipboard lacks it.
    virtual bool Get(uint32_t flavor, std::string& bytes) = 0;
};

// Holds its flavors in memory for the life of the process.
class CPInProcessClipboard : public CPClipboard {
public:
    int16_t Clear() override;
    int16_t Put(uint32_t flavor, const void* data, uint32_t size) override;
    bool Has(uint32_t flavor) override;
    bool Get(uint32_t flavor, std::string& bytes) override;

private:
    std::map<uint32_t, std::string> mFlavors;
};

// The installed clipboard (gCoreHooks.clipboard, core/CPCoreHooks.h), or the
// in-process one when none is.
CPClipboard& CPGetClipboard();

bool CPScrapAvailable(uint32_t flavor);
// Creates the handle when *h is null, else resizes it, and fills it with the flavor's
// bytes; false on any clipboard error (the handle is then left as it was).
bool CPGetScrapData(uint32_t flavor, Handle* h);
// Clears the clipboard, then puts the bytes under the flavor; the platform status.
int16_t CPPutToScrap(uint32_t flavor, const void* data, uint32_t size);
// A handle's bytes; an empty flavor for a null handle.
int16_t CPPutToScrap(uint32_t flavor, Handle h);
// The bytes of the stream's handle, always as 'TEXT'.
int16_t CPPutToScrap(CPHandleStream& stream);
