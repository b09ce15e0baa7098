#include "cocoa/CocoaWindowController.h"

#include "platform/System.h"
#include "platform/kit/PlatformMenu.h"
#include "ui/CPWindow.h"
#include "ui/CPWindowOwner.h"

namespace {

PlatformWindowKind KindFor(short kind) {
    switch (kind) {
        case 2: return PlatformWindowKind::Panel;
        case 3: return PlatformWindowKind::ModalPanel;
        case 4: return PlatformWindowKind::UtilityPanel;
        default: return PlatformWindowKind::Document;
    }
}

uint32_t StyleFor(short kind, long attributes) {
    if (kind == 2 || kind == 3) return kCocoaTitled | kCocoaMiniaturizable | kCocoaUnifiedTitleAndToolbar;
    if (kind == 4) {
        uint32_t style = kCocoaTitled | kCocoaClosable | kCocoaUtility;
        if (attributes & kCPWindowResizable) style |= kCocoaResizable;
        if (attributes & kCPWindowMiniaturizable) style |= kCocoaMiniaturizable;
        return style;
    }
    uint32_t style = kCocoaTitled | kCocoaMiniaturizable | kCocoaUnifiedTitleAndToolbar;
    if (attributes & kCPWindowResizable) style |= kCocoaResizable;
    if (attributes & kCPWindowClosable) style |= kCocoaClosable;
    return style;
}

}  // namespace

CocoaWindowController_::CocoaWindowController_(CPWindow* window, short kind, long attributes)
    : _cp_window(window),
      _window(std::make_unique<PlatformWindow>(KindFor(kind), PlatformMakeRect(0, 0, 800, 500), std::string())),
      _mainview(nullptr, nullptr, PlatformMakeRect(0, 0, 800, 500)),
      _styleMask(StyleFor(kind, attributes)) {
    _window->SetDelegate(this);
    _window->SetMiniaturizable(_styleMask & kCocoaMiniaturizable);
    _mainview.setHandleMouseMoved(true);
    _mainview.SetAutoresizingMask(18);
    _window->SetContentView(&_mainview);
}

CocoaWindowController_::~CocoaWindowController_() {
    if (_modalTimer) _modalTimer->Invalidate();
    if (_window) _window->SetDelegate(nullptr);
    // The content view goes with the controller: take it out of the window first.
    if (_window) _window->SetContentView(nullptr);
}

bool CocoaWindowController_::performZoom() {
    // The zoom button belongs to resizable windows.
    if (!_window || !(_styleMask & kCocoaResizable)) {
        PlatformBeep();
        return false;
    }
    _window->Zoom();
    return true;
}

bool CocoaWindowController_::performMiniaturize() {
    if (_window && _window->Miniaturize()) return true;
    PlatformBeep();
    return false;
}

void CocoaWindowController_::makeWindowModal() {
    if (_modalTimer) _modalTimer->Invalidate();
    _modalTimer = PlatformTimer::Schedule(0.1, false, {PlatformRunLoopMode::Default}, [this] {
        _modalTimer = nullptr;
        startModal();
    });
}

void CocoaWindowController_::startModal() {
    if (!_window || _killed) return;
    _modalRunning = true;
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{_modalRunning};
    _window->RunModal();
}

void CocoaWindowController_::stopModal() {
    if (_modalTimer) {
        _modalTimer->Invalidate();
        _modalTimer = nullptr;
    }
    if (_modalRunning && PlatformWindowServer::Shared().ModalWindow() == _window.get())
        PlatformEventPump::Shared().StopModal(0);
}

void CocoaWindowController_::killed() {
    _killed = true;
    _cp_window = nullptr;
    if (_window) _window->SetDelegate(nullptr);
}

bool CocoaWindowController_::ShouldClose(PlatformWindow&) {
    // A detached window closes as the platform wants.
    return _cp_window ? _cp_window->WindowShouldClose() : true;
}

void CocoaWindowController_::WillClose(PlatformWindow&) {
    CPWindow* window = _cp_window;
    _cp_window = nullptr;
    // The window may delete itself, and this controller with it.
    if (window) window->WindowWillClose();
}

void CocoaWindowController_::BecameKey(PlatformWindow&) {
    if (_cp_window) _cp_window->MovedToFront();
}

void CocoaWindowController_::ResignedKey(PlatformWindow&) {
    if (_cp_window) _cp_window->MovedToBack();
}

bool CocoaWindowController_::KeyDown(PlatformWindow&, const PlatformEvent& e) {
    CPWindowOwner* owner = _cp_window ? _cp_window->GetWindowOwner() : nullptr;
    if (!owner || e.ch == 0) return false;
    const short modifiers = CocoaTranslateModifiers(e.modifiers);
    // The platform's delete character reaches owners as the classic backspace.
    if (e.ch == 0x7F) return owner->HandleKeyDown(8, modifiers);
    if (e.ch >= 0xF700) return false;
    unsigned char text[256];
    std::string utf8;
    const char32_t c = e.ch;
    if (c < 0x80) utf8 += char(c);
    else if (c < 0x800) utf8 += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    else if (c < 0x10000) utf8 += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    stringToPString(utf8, text);
    return text[0] > 0 && owner->HandleKeyDown(text[1], modifiers);
}

void CocoaWindowController_::handleMenuAction(uint32_t command) {
    if (CPWindowOwner* owner = _cp_window ? _cp_window->GetWindowOwner() : nullptr) owner->DoCommand(command);
}

std::optional<bool> CocoaWindowController_::validateMenuItem(uint32_t command, bool* checked) {
    CPWindowOwner* owner = _cp_window ? _cp_window->GetWindowOwner() : nullptr;
    bool enabled = false, mark = false;
    if (!owner || !owner->GetCommandState(command, &enabled, &mark)) return std::nullopt;
    if (checked) *checked = mark;
    return enabled;
}

bool CocoaWindowController_::MenuAction(PlatformWindow&, PlatformMenuItem& item) {
    // Only an owner that knows the command takes it; others leave it to the application.
    if (!validateMenuItem(uint32_t(item.Tag()), nullptr)) return false;
    handleMenuAction(uint32_t(item.Tag()));
    return true;
}

std::optional<bool> CocoaWindowController_::Validate(PlatformWindow&, PlatformMenuItem& item) {
    bool checked = false;
    const std::optional<bool> enabled = validateMenuItem(uint32_t(item.Tag()), &checked);
    if (enabled) item.SetState(checked ? 1 : 0);
    return enabled;
}
