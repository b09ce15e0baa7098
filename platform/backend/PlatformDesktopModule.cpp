#include "platform/backend/PlatformDesktopModule.h"

#include "platform/Library.h"
#include "platform/MacRoman.h"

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

PlatformDesktopColourPicker::PlatformDesktopColourPicker(PlatformDesktopModule& desktop)
    : mDesktop(desktop), mPrevious(PlatformSetColourPicker(this)) {}

PlatformDesktopColourPicker::~PlatformDesktopColourPicker() {
    PlatformSetColourPicker(mPrevious);
}

bool PlatformDesktopColourPicker::ChooseColour(const PlatformMessage& prompt, PlatformRGBColor& colour) {
    return mDesktop.ChooseColour(PlatformMacRomanToUTF8(prompt.text), colour);
}
