#include "platform/backend/PlatformDesktopModule.h"

#include "platform/Library.h"

namespace {

PlatformDesktopModule* Load() {
    constexpr const char* kModule = "kambrio-desktop.so";
    const std::string without = "pas de fenêtre sur le bureau";
    void* module = PlatformOpenModule(kModule, without);
    PlatformDesktopModule* (*entry)() = nullptr;
    if (!module || !PlatformBind(module, kModule, "KambrioDesktopModule", entry, without)) return nullptr;
    return entry();
}

} // namespace

PlatformDesktopModule* PlatformLoadDesktopModule() {
    // Kept loaded for the life of the process: its types stay registered with GObject.
    static PlatformDesktopModule* const desktop = Load();
    return desktop;
}
