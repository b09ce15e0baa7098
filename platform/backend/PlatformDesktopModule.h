// The desktop presenter (GTK 3 windows, input methods, the clipboard, the file chooser
// and the accessibility bridge) lives in a module of its own, kambrio-desktop.so beside
// the program, loaded when a run wants a display; the desktop's web engine is another,
// loaded with the first web view. A headless run maps neither.
#pragma once

#include "platform/ColourPicker.h"
#include "platform/GrafPort.h"
#include "platform/backend/gtk3/PlatformGtkInput.h"
#include "platform/event/PlatformEvent.h"
#include "platform/gfx/PlatformImage.h"
#include "platform/web/PlatformWebEngine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PlatformWindow;

// The presenter of the desktop: installing it makes it the pump's back end.
class PlatformDesktopPresenter : public PlatformBackend {
public:
    // "command" is Ctrl unless set otherwise.
    virtual void SetCommandKey(PlatformGtkCommandKey key) = 0;
    // Draws every shown window now and waits until the screen shows it (pictures).
    virtual void Flush() = 0;
    // The window's picture as the screen shows it, read back from the display in device
    // pixels; nullopt when it is not shown.
    virtual std::optional<PlatformImage> ScreenPicture(PlatformWindow& window) = 0;
};

class PlatformDesktopModule {
public:
    // Opens the desktop's display; false when there is none to open.
    virtual bool OpenDisplay(int* argc, char*** argv) = 0;
    // In the desktop's session the general pasteboard rides the desktop clipboard and
    // windows keep to the screen's work area; a presenter for pictures alone leaves both out.
    virtual std::unique_ptr<PlatformDesktopPresenter> NewPresenter(bool desktopSession) = 0;
    // The desktop's file chooser: a file to open (of the given Finder types; any file when
    // empty) or a place to save. Paths are UTF-8; false when cancelled.
    virtual bool ChooseFile(const std::string& title, const std::string& startFolder,
                            const std::vector<uint32_t>& types, std::string& path) = 0;
    virtual bool SaveFile(const std::string& title, const std::string& startFolder, const std::string& name,
                          std::string& path) = 0;
    // Web views shown over the presenter's windows by the desktop's web engine, loaded
    // with the first one; without it (not built, or missing) each view gets null, so the
    // built-in engine serves it.
    virtual PlatformWebEngineFactory WebEngines() = 0;
    // The desktop's colour chooser titled with the prompt (UTF-8), on colour at first;
    // colour receives the choice; false when cancelled (Escape leaves the colour).
    virtual bool ChooseColour(const std::string& title, PlatformRGBColor& colour) = 0;

protected:
    ~PlatformDesktopModule() = default;
};

// The desktop's colour chooser answering the colour requests while it lives.
class PlatformDesktopColourPicker : public PlatformColourPicker {
public:
    explicit PlatformDesktopColourPicker(PlatformDesktopModule& desktop);
    ~PlatformDesktopColourPicker() override;
    PlatformDesktopColourPicker(const PlatformDesktopColourPicker&) = delete;
    PlatformDesktopColourPicker& operator=(const PlatformDesktopColourPicker&) = delete;
    bool ChooseColour(const PlatformMessage& prompt, PlatformRGBColor& colour) override;

private:
    PlatformDesktopModule& mDesktop;
    PlatformColourPicker* mPrevious;
};

// The presenter's module, loaded on the first call; null when it or a library it needs
// cannot be loaded (said once on standard error, naming it).
PlatformDesktopModule* PlatformLoadDesktopModule();

// The module's entry point: the presenter's one instance.
extern "C" PlatformDesktopModule* KambrioDesktopModule();
