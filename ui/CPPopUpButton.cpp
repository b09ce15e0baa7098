#include "ui/CPPopUpButton.h"

#include "cocoa/CocoaControls.h"
#include "cocoa/CocoaMenuBar.h"
#include "ui/CPWindow.h"

#include <algorithm>

namespace {

PlatformFRect FrameOf(long left, long top, long width, long height) {
    return PlatformMakeRect(float(left), float(top), float(width), float(height));
}

// Every item shows the command's state; without a command every item is enabled.
bool CommandItemState(CPControl& control, bool* enabled, bool* checked) {
    bool e = true, c = false;
    if (const uint32_t command = control.GetCommand(); command != 0) {
        e = false;
        if (!control.GetCommandState(command, &e, &c)) e = c = false;
    }
    if (enabled) *enabled = e;
    if (checked) *checked = c;
    return true;
}

}  // namespace

// The menu binding lets go of the platform button's menu before the button and its
// menu go (the binding itself goes later, with the menu part).
void CPMenuControl::ReleaseMenu() {
    if (CPMenu* menu = GetMenu(); menu && menu->GetMenuController()) {
        menu->GetMenuController()->setCPMenu(nullptr);
        menu->GetMenuController()->setMenu(nullptr);
    }
}

// Pop-up buttons.

CPPopUpButton::CPPopUpButton(CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command, CPWindow* window,
                             CPPane* parent, uint32_t id, long left, long top, long width, long height,
                             long resizing, long, CPControlStyle)
    : CPMenuControl(handler, broadcaster), CPMenu(false, false) {
    auto* controller = new CocoaPopUpButtonController(this, FrameOf(left, top, width, height));
    SetCocoaMenu(&controller->popupButton()->Menu());
    Install(controller, controller->popupButton(), command, window, parent, id, left, top, width, height, resizing);
}

CPPopUpButton::~CPPopUpButton() {
    ReleaseMenu();
    DetachController();
}

PlatformPopUpButton* CPPopUpButton::GetPlatformMenuControl() { return static_cast<PlatformPopUpButton*>(fPlatformControl); }

long CPPopUpButton::GetValue() {
    PlatformPopUpButton* b = GetPlatformMenuControl();
    return b ? b->IndexOfSelectedItem() + 1 : 0;
}

void CPPopUpButton::SetValue(long value) {
    PlatformPopUpButton* b = GetPlatformMenuControl();
    if (b && value >= 1 && value <= b->NumberOfItems()) b->SelectItem(int(value - 1));
}

void CPPopUpButton::GetValue(unsigned char* text) { GetItem(short(GetValue()), text); }

void CPPopUpButton::HandleMenuChanged() { SendCommandToHandler(GetCommand()); }

bool CPPopUpButton::GetMenuItemState(short, bool* enabled, bool* checked) {
    return CommandItemState(*this, enabled, checked);
}

bool CPPopUpButton::DoMenuItemAction(short) {
    HandleMenuChanged();
    return true;
}

// Pull-down buttons.

CPPullDownButton::CPPullDownButton(CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command,
                                   CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                                   long height, long resizing, long, CPControlStyle)
    : CPMenuControl(handler, broadcaster), CPMenu(false, true) {
    auto* controller = new CocoaPullDownButtonController(this, FrameOf(left, top, width, height));
    SetCocoaMenu(&controller->pullDownButton()->Menu());
    Install(controller, controller->pullDownButton(), command, window, parent, id, left, top, width, height,
            resizing);
}

CPPullDownButton::~CPPullDownButton() {
    ReleaseMenu();
    DetachController();
}

CocoaPullDownButtonController* CPPullDownButton::Controller() const {
    return static_cast<CocoaPullDownButtonController*>(ControlController());
}

PlatformPopUpButton* CPPullDownButton::GetPlatformMenuControl() {
    return static_cast<PlatformPopUpButton*>(fPlatformControl);
}

long CPPullDownButton::GetValue() {
    PlatformPopUpButton* b = GetPlatformMenuControl();
    return b ? std::max(0, b->LastChosenIndex()) : 0;
}

void CPPullDownButton::SetValue(long value) {
    PlatformPopUpButton* b = GetPlatformMenuControl();
    if (b && value > 0) b->SelectItem(int(value));
}

void CPPullDownButton::GetValue(unsigned char* text) { GetItem(short(GetValue()), text); }

void CPPullDownButton::HandleMenuChanged() { SendCommandToHandler(GetCommand()); }

bool CPPullDownButton::GetMenuItemState(short, bool* enabled, bool* checked) {
    return CommandItemState(*this, enabled, checked);
}

bool CPPullDownButton::DoMenuItemAction(short) {
    HandleMenuChanged();
    return true;
}

void CPPullDownButton::SetTitle(const unsigned char* title) {
    if (Controller()) Controller()->setTitle(stringWithPString(title));
}

CPImagePullDownButton::CPImagePullDownButton(const unsigned char* imageName, const unsigned char* toolTip,
                                             CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command,
                                             CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                                             long width, long height, long resizing, long initialValue,
                                             CPControlStyle style)
    : CPPullDownButton(handler, broadcaster, command, window, parent, id, left, top, width, height, resizing,
                       initialValue, style) {
    if (Controller()) {
        Controller()->setImageName(stringWithPString(imageName));
        Controller()->setToolTip(stringWithPString(toolTip));
    }
}

// Wrapped buttons.

CPMenuControlController::CPMenuControlController(PlatformPopUpButton* button)
    : CPControlController(button), CPMenu(button ? &button->Menu() : nullptr, button && button->PullsDown()),
      fButton(button) {}

long CPMenuControlController::GetValue() {
    if (!fButton) return 0;
    if (fButton->PullsDown()) return std::max(0, fButton->LastChosenIndex());
    return fButton->IndexOfSelectedItem() + 1;
}

void CPMenuControlController::SetValue(long value) {
    if (!fButton || value < 1) return;
    fButton->SelectItem(int(fButton->PullsDown() ? value : value - 1));
}
