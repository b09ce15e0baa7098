// The desktop presenter: the window server's windows shown as GTK 3 windows, the
// desktop's input as the program's events, real time, cursors, the beep, the
// clipboard and the file chooser, and each window's views on the accessibility bus.
// Installing it makes it the pump's back end; windows drawn by the kit are copied to
// the screen where they changed, at the monitor's device scale.
#pragma once

#include "platform/backend/PlatformDesktopModule.h"
#include "platform/backend/gtk3/PlatformGtkInput.h"
#include "platform/event/PlatformEvent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
class PlatformView;

class PlatformGtkBackend : public PlatformDesktopPresenter {
public:
    // Opens the desktop's display; false when there is none to open.
    static bool OpenDisplay(int* argc, char*** argv);

    // In the desktop's session the general pasteboard rides the desktop clipboard (copy
    // and paste with other programs) and windows keep to the screen's work area; a
    // presenter for pictures alone leaves both out.
    explicit PlatformGtkBackend(bool desktopSession = true);
    ~PlatformGtkBackend() override;
    PlatformGtkBackend(const PlatformGtkBackend&) = delete;
    PlatformGtkBackend& operator=(const PlatformGtkBackend&) = delete;

    uint32_t Ticks() override;
    // Shows what changed, then waits for the desktop's input or the time; false when
    // no window is shown, so nothing more can come.
    bool WaitForInput(uint32_t untilTicks) override;
    void SleepUntil(uint32_t ticks) override;
    void SetCursor(int16_t cursorId) override;
    void Beep() override;
    void WindowChanged(PlatformWindow& window, PlatformWindowChange change) override;
    void Present(PlatformWindow& window, const PlatformLongRect& damage) override;

    // "command" is Ctrl unless set otherwise.
    void SetCommandKey(PlatformGtkCommandKey key) override;
    PlatformGtkCommandKey CommandKey() const;

    // Draws every shown window now and waits until the screen shows it (pictures).
    void Flush() override;
    // The window's picture as the screen shows it, read back from the display in device
    // pixels; nullopt when it is not shown.
    std::optional<PlatformImage> ScreenPicture(PlatformWindow& window) override;

    void ViewWillGo(PlatformView& view) override;
    void WakeFromThread() override;

    struct Impl;

private:
    std::unique_ptr<Impl> f;
    PlatformBackend* fPrevious;
};

// The window's GtkOverlay (a web view is added over the drawing); null when the window
// is not shown by the desktop presenter.
GtkWidget* PlatformGtkOverlayFor(PlatformWindow& window);
// Pixels per point of the screen showing the window (1 when not shown by GTK).
double PlatformGtkDeviceScale(PlatformWindow& window);

// The desktop's file chooser: a file to open (of the given Finder types, by their
// sidecar; any file when empty) or a place to save. Paths are UTF-8; false when
// cancelled. title may be empty.
bool PlatformGtkChooseFile(const std::string& title, const std::string& startFolder,
                           const std::vector<uint32_t>& types, std::string& path);
bool PlatformGtkSaveFile(const std::string& title, const std::string& startFolder, const std::string& name,
                         std::string& path);
// The desktop's colour chooser: colour is where it starts and receives the choice;
// false when cancelled.
bool PlatformGtkChooseColour(const std::string& title, PlatformRGBColor& colour);
