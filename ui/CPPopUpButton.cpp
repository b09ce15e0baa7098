#include "ui/CPPopUpButton.h"

#include "cocoa/CocoaControls.h"
#include "cocoa/CocoaMenuBar.h"
#include "core/CPResourceSet.h"
#include "platform/ResourceFork.h"
#include "platform/System.h"
#include "ui/CPDialogs.h"
#include "ui/CPLocalMenus.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>
#include <string>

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

CPPopUpButton::CPPopUpButton(short menuId, CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command,
                             CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                             long height, long resizing, long initialValue, CPControlStyle style)
    : CPPopUpButton(handler, broadcaster, command, window, parent, id, left, top, width, height, resizing,
                    initialValue, style) {
    fMenuId = menuId;
    // A local menu's items are the program's own, in a fixed order (records keep the
    // item number); an id outside the table leaves the menu empty.
    Str255 text;
    for (short item = 1; gGetLocalMenuDefaultItem(menuId, item, text); ++item) AddItem(text, true, false, false);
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
    // 0 (the title) or below: back to no choice, so that the value read next is 0.
    if (b) b->SelectItem(value > 0 ? int(value) : -1);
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
    if (!fButton) return;
    // A pull-down goes back to no choice below its first action.
    if (fButton->PullsDown()) fButton->SelectItem(value > 0 ? int(value) : -1);
    else if (value >= 1) fButton->SelectItem(int(value - 1));
}

// Record-set pop-up buttons.

namespace {

constexpr short kSetMenuTexts = 272;

void ToPString(const std::string& s, unsigned char* out) {
    const size_t n = std::min<size_t>(s.size(), 255);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, s.data(), n);
}

}  // namespace

CPResourceSetPopUpButton::CPResourceSetPopUpButton(CPResourceSet* set, short menuId, long options,
                                                   CPCommandHandler* handler, CPBroadcaster* broadcaster,
                                                   uint32_t command, CPWindow* window, CPPane* parent, uint32_t id,
                                                   long left, long top, long width, long height, long resizing,
                                                   long initialRecord, CPControlStyle style)
    : CPPopUpButton(menuId, handler, broadcaster, command, window, parent, id, left, top, width, height, resizing,
                    initialRecord, style),
      fSet(set) {
    fEntries.SetWanted(options & kAddItem, options & kModifyItem, options & kEditItem, options & kSortItem);
    LoadResources();
    if (fSet) fSet->AddListener(this, true);
    SetValue(initialRecord);
}

CPResourceSetPopUpButton::~CPResourceSetPopUpButton() = default;

void CPResourceSetPopUpButton::Shift(short position, short by) { fEntries.Shift(position, by, {&fOffset, &fFirstRecordItem}); }

short CPResourceSetPopUpButton::InsertItem(short position, const unsigned char* name, bool enabled, bool checked) {
    Shift(position, 1);
    return CPPopUpButton::InsertItem(position, name, enabled, checked);
}

short CPResourceSetPopUpButton::InsertSeparator(short position) {
    Shift(position, 1);
    return CPPopUpButton::InsertSeparator(position);
}

short CPResourceSetPopUpButton::InsertResources(short position, CPResourceSet& set) {
    Shift(position, set.GetResourcesCount());
    return CPPopUpButton::InsertResources(position, set);
}

void CPResourceSetPopUpButton::RemoveItems() {
    // The separator only follows command items.
    for (short n = fEntries.Count(); n > 0; --n) CPPopUpButton::RemoveItem(1);
    fEntries.Forget();
    CPPopUpButton::RemoveItems();
}

void CPResourceSetPopUpButton::LoadResources() {
    RemoveItems();
    fOffset = 1;
    fFirstRecordItem = 1;
    if (fSet)
        fEntries.Load(*fSet, [this](const unsigned char* text) {
            if (text) InsertItem(1, text, true, false);
            else InsertSeparator(1);
        });
    fOffset = GetNbOfItems();
    fFirstRecordItem = short(fOffset + 1);
    if (fSet) AddResources(*fSet, false);
}

short CPResourceSetPopUpButton::GetLastItem() { return short(fOffset + (fSet ? fSet->GetResourcesCount() : 0)); }

long CPResourceSetPopUpButton::GetValue() {
    const long item = CPPopUpButton::GetValue();
    if (!fSet || item < fFirstRecordItem) return 0;
    return fSet->GetNthResource(short(item - fFirstRecordItem + 1), true);
}

void CPResourceSetPopUpButton::SetValue(long recordId) {
    if (fSet && recordId != 0 && fSet->ResourceExists(short(recordId))) {
        CPPopUpButton::SetValue(fFirstRecordItem + fSet->GetResourceIndex(short(recordId)) - 1);
        fCurrent = short(recordId);
    } else {
        if (fOffset > 0) CPPopUpButton::SetValue(fOffset);
        fCurrent = 0;
    }
    if (fEntries.Modify().present) {
        unsigned char name[256];
        ToPString(fEntries.ModifyText(*fSet, fCurrent), name);
        SetItem(fEntries.Modify().position, name);
        EnableItem(fEntries.Modify().position, fCurrent != 0);
    }
}

void CPResourceSetPopUpButton::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass == kCPResourceSetMessage && fSet && sender == fSet) {
        if (code == kCPEndLoading || code == kCPResourceAdded || code == kCPResourceRenamed ||
            code == kCPResourceRemoved || code == kCPEndMoving || code == kCPResourcesSorted)
            LoadResources();
        return;
    }
    CPPopUpButton::ListenTo(sender, broadcastClass, code, data);
}

bool CPResourceSetPopUpButton::DoMenuItemAction(short) {
    const CPResourceSetMenuEntries::Kind kind = fEntries.Which(short(CPPopUpButton::GetValue()));
    if (fSet && kind != CPResourceSetMenuEntries::kNone)
        SetValue(fEntries.Perform(*fSet, kind, fCurrent, fOffset > 0, [] { return CPConfirmDialog(kSetMenuTexts, 6); }));
    HandleMenuChanged();
    return true;
}
