// The platform window of a CPWindow: built for the window's kind and attributes, with
// a bare custom view as content, and the platform's window events routed back: main
// changes, close requests, keys, key equivalents, menu commands and their validation.
#pragma once

#include "cocoa/CocoaViewController.h"

#include <memory>
#include <optional>

class CPWindow;

// Style bits of the platform window.
enum : uint32_t {
    kCocoaTitled = 1,
    kCocoaClosable = 2,
    kCocoaMiniaturizable = 4,
    kCocoaResizable = 8,
    kCocoaUtility = 0x10,
    kCocoaUnifiedTitleAndToolbar = 0x1000,
};

class CocoaWindowController_ : public PlatformWindowDelegate {
public:
    CocoaWindowController_(CPWindow* window, short kind, long attributes);
    ~CocoaWindowController_() override;

    PlatformView* mainView() { return &_mainview; }
    PlatformWindow* window() { return _window.get(); }
    uint32_t styleMask() const { return _styleMask; }
    // The title bar's zoom and miniaturize buttons (and their menu items): false, with
    // a beep, when the window has no such button or cannot go.
    bool performZoom();
    bool performMiniaturize();
    // Runs the window's modal loop from a one-shot 0.1 s timer, so that the caller finishes first.
    void makeWindowModal();
    void startModal();
    // Stops the modal loop of this window if it runs.
    void stopModal();
    bool modalLoopRunning() const { return _modalRunning; }
    // No later event reaches the CPWindow.
    void killed();

    bool ShouldClose(PlatformWindow&) override;
    void WillClose(PlatformWindow&) override;
    void BecameKey(PlatformWindow&) override;
    void ResignedKey(PlatformWindow&) override;
    bool KeyDown(PlatformWindow&, const PlatformEvent& e) override;
    // Menu items reaching the window through the responder chain: the owner's commands.
    bool MenuAction(PlatformWindow&, PlatformMenuItem& item) override;
    std::optional<bool> Validate(PlatformWindow&, PlatformMenuItem& item) override;

    // A menu item's command: to the owner. Validation: the owner's state, or nullopt
    // when no owner knows the command (the platform validates it then).
    void handleMenuAction(uint32_t command);
    std::optional<bool> validateMenuItem(uint32_t command, bool* checked);

private:
    CPWindow* _cp_window;
    std::unique_ptr<PlatformWindow> _window;
    CocoaCustomView _mainview;
    uint32_t _styleMask = 0;
    PlatformTimer* _modalTimer = nullptr;
    bool _modalRunning = false;
    bool _killed = false;
};
