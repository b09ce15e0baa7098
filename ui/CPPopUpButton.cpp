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

// Record-set pop-up buttons.

namespace {

constexpr short kSetMenuTexts = 272;

std::string PString(const unsigned char* p) { return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : ""; }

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
    fAdd.wanted = options & kAddItem;
    fModify.wanted = options & kModifyItem;
    fEdit.wanted = options & kEditItem;
    fSort.wanted = options & kSortItem;
    LoadResources();
    if (fSet) fSet->AddListener(this, true);
    SetValue(initialRecord);
}

CPResourceSetPopUpButton::~CPResourceSetPopUpButton() = default;

std::string CPResourceSetPopUpButton::Text(short index, const unsigned char* param) {
    std::string text;
    PlatformGetIndString(kSetMenuTexts, index, text);
    if (const size_t at = text.find("^1"); at != std::string::npos) text.replace(at, 2, PString(param));
    return text;
}

void CPResourceSetPopUpButton::Shift(short position, short by) {
    for (Special* s : {&fAdd, &fModify, &fEdit, &fSort})
        if (s->present && s->position >= position && s->position >= 1) s->position = short(s->position + by);
    if (fOffset >= position && fOffset >= 1) fOffset = short(fOffset + by);
    if (fFirstRecordItem >= position && fFirstRecordItem >= 1) fFirstRecordItem = short(fFirstRecordItem + by);
}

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

void CPResourceSetPopUpButton::InsertSpecial(Special& special, const std::string& text) {
    unsigned char name[256];
    ToPString(text, name);
    InsertItem(1, name, true, false);
    special.present = true;
    special.position = 1;
}

void CPResourceSetPopUpButton::RemoveItems() {
    bool any = false;
    for (Special* s : {&fAdd, &fModify, &fEdit, &fSort})
        if (s->present) {
            CPPopUpButton::RemoveItem(1);
            any = true;
        }
    // The separator only follows special items.
    if (any) CPPopUpButton::RemoveItem(1);
    for (Special* s : {&fAdd, &fModify, &fEdit, &fSort}) {
        s->present = false;
        s->position = 0;
    }
    CPPopUpButton::RemoveItems();
}

void CPResourceSetPopUpButton::LoadResources() {
    RemoveItems();
    fOffset = 1;
    fFirstRecordItem = 1;
    if (fSet) {
        const bool sort = fSort.wanted && fSet->CanSortResources();
        const bool edit = fEdit.wanted;
        const bool modify = fModify.wanted && fSet->CanChangeResource();
        const bool add = fAdd.wanted && fSet->CanAddResource();
        if (sort || edit || modify || add) InsertSeparator(1);
        unsigned char param[256];
        if (sort) InsertSpecial(fSort, Text(5, nullptr));
        if (edit) InsertSpecial(fEdit, Text(4, fSet->GetResourceSetName(param)));
        if (modify) InsertSpecial(fModify, Text(2, nullptr));
        if (add) InsertSpecial(fAdd, Text(1, fSet->GetNewResourceName(param)));
    }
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
    if (fModify.present) {
        unsigned char name[256];
        ToPString(fCurrent ? Text(3, fSet->GetResourceName(fCurrent, name)) : Text(2, nullptr), name);
        SetItem(fModify.position, name);
        EnableItem(fModify.position, fCurrent != 0);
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
    const short selected = short(CPPopUpButton::GetValue());
    if (fSet && fAdd.present && selected == fAdd.position) {
        const short current = fCurrent;
        try {
            const bool sorted = fSet->IsSorted();
            unsigned char name[256];
            fSet->GetNewResourceName(name);
            short id = current, position = 0;
            if (fSet->AddNewResource(&id, name, &position)) {
                if (sorted) fSet->SortResources();
                SetValue(id);
            } else {
                SetValue(current);
            }
        } catch (...) {
            SetValue(current);
            PlatformBeep();
        }
    } else if (fSet && fModify.present && selected == fModify.position) {
        if (fCurrent) {
            unsigned char name[256];
            fSet->GetResourceName(fCurrent, name);
            short position = 0;
            fSet->ModifyResource(fCurrent, name, &position);
        } else {
            PlatformBeep();
        }
        SetValue(fCurrent);
    } else if (fSet && fEdit.present && selected == fEdit.position) {
        unsigned char title[256];
        short id = fCurrent;
        if (fSet->ChooseAndEditResource(fSet->GetResourceSetName(title), id, fOffset > 0)) SetValue(id);
        else SetValue(fCurrent);
    } else if (fSet && fSort.present && selected == fSort.position) {
        if (CPConfirmDialog(kSetMenuTexts, 6)) fSet->SortResources();
        SetValue(fCurrent);
    }
    HandleMenuChanged();
    return true;
}
