#include "ui/CPControl.h"

#include "cocoa/CocoaControls.h"
#include "ui/CPWindow.h"

namespace {

PlatformFRect FrameOf(long left, long top, long width, long height) {
    return PlatformMakeRect(float(left), float(top), float(width), float(height));
}

}  // namespace

// Controls.

CPControl::CPControl(CPCommandHandler* handler, CPBroadcaster* broadcaster)
    : fHandler(handler), fBroadcaster(broadcaster) {
    if (broadcaster) broadcaster->AddListener(this, true);
}

// The controller goes first, so that no late call finds the control half gone; the
// listener part then leaves its broadcasters.
CPControl::~CPControl() { DetachController(); }

void CPControl::Install(CocoaControlController* controller, PlatformControl* platform, uint32_t command,
                        CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                        long resizing) {
    fControlController = controller;
    AttachController(controller);
    fPlatformControl = platform;
    if (controller) controller->setCommand(command);
    Attach(parent ? static_cast<CPPaneContainer*>(parent) : window, id, left, top, width, height, resizing);
}

bool CPControl::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    return fHandler && fHandler->GetCommandState(command, enabled, checked);
}

bool CPControl::SendCommandToHandler(uint32_t command) { return fHandler && fHandler->DoCommand(command); }

void CPControl::SetCommand(uint32_t command) {
    if (fControlController) fControlController->setCommand(command);
}

uint32_t CPControl::GetCommand() { return fControlController ? fControlController->command() : 0; }

void CPControl::SetTitle(const unsigned char* title) {
    if (fControlController && fControlController->control())
        fControlController->control()->SetStringValue(stringWithPString(title));
}

void CPControl::GetTitle(unsigned char* title) {
    if (fControlController && fControlController->control())
        stringToPString(fControlController->control()->StringValue(), title);
    else if (title)
        title[0] = 0;
}

void CPControl::SetEnabled(bool enabled) {
    if (fPlatformControl) fPlatformControl->SetEnabled(enabled);
}

bool CPControl::IsEnabled() { return fPlatformControl && fPlatformControl->IsEnabled(); }

void CPControl::UpdateState() {
    const uint32_t command = GetCommand();
    if (command == 0) return;
    bool enabled = false, checked = false;
    if (!GetCommandState(command, &enabled, &checked)) return;
    SetEnabled(enabled);
    SetState(checked ? kCPButtonOn : kCPButtonOff);
}

void CPControl::SetValue(long value) {
    if (fPlatformControl) fPlatformControl->SetIntValue(int32_t(value));
}

long CPControl::GetValue() { return fPlatformControl ? fPlatformControl->IntValue() : 0; }

void CPControl::SetStyle(unsigned char style, short size, bool sizeToFit) {
    if (!fPlatformControl) return;
    PlatformTextStyle font = fPlatformControl->Font();
    font.family = PlatformFonts::FamilyForNumber(0);
    font.size = size;
    font.bold = style & 1;
    fPlatformControl->SetFont(font);
    if (sizeToFit) fPlatformControl->SizeToFit();
}

void CPControl::ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) {
    if (broadcastClass == kCPCommandBroadcast && code == kCPCommandStateChanged) UpdateState();
}

bool CPControl::GetControlState() {
    bool enabled = false, checked = false;
    return GetCommandState(GetCommand(), &enabled, &checked) && enabled;
}

void CPControl::DoControlAction() { SendCommandToHandler(GetCommand()); }

// Buttons.

CPButton::CPButton(CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command, CPWindow* window,
                   CPPane* parent, uint32_t id, long left, long top, long width, long height, long resizing,
                   CPButtonType type, const unsigned char* title, CPControlStyle)
    : CPControl(handler, broadcaster) {
    fButtonController = new CocoaButtonController(this, FrameOf(left, top, width, height), stringWithPString(title));
    fButton = fButtonController->button();
    Install(fButtonController, fButton, command, window, parent, id, left, top, width, height, resizing);
    SetType(type);
}

CPButton::~CPButton() {
    DetachController();
    fButtonController = nullptr;
    fButton = nullptr;
}

void CPButton::SetType(CPButtonType type) {
    if (!fButton) return;
    if (type == kCPMomentaryButton) fButton->SetButtonType(PlatformButtonType::MomentaryLight);
    else if (type == kCPPushOnPushOffButton) fButton->SetButtonType(PlatformButtonType::PushOnPushOff);
}

void CPButton::HandleClick() { SendCommandToHandler(GetCommand()); }

void CPButton::SetDefaultButton(bool on) {
    if (fButton) fButton->SetKeyEquivalent(on ? "\r" : "");
}

void CPButton::SetEscapeButton(bool on) {
    if (fButton) fButton->SetKeyEquivalent(on ? "\x1B" : "");
}

void CPButton::SetTitle(const unsigned char* title) {
    if (fButton) fButton->SetTitle(stringWithPString(title));
}

void CPButton::SetState(CPButtonState state) {
    if (!fButton) return;
    if (state == kCPButtonOn) fButton->SetState(1);
    else if (state == kCPButtonOff) fButton->SetState(0);
    else if (state == kCPButtonMixed) fButton->SetState(-1);
}

CPButtonState CPButton::GetState() {
    if (!fButton) return kCPButtonOff;
    const int state = fButton->State();
    return state == -1 ? kCPButtonMixed : state == 1 ? kCPButtonOn : kCPButtonOff;
}

CPImageButton::CPImageButton(const unsigned char* imageName, const unsigned char* toolTip, CPCommandHandler* handler,
                             CPBroadcaster* broadcaster, uint32_t command, CPWindow* window, CPPane* parent,
                             uint32_t id, long left, long top, long width, long height, long resizing,
                             CPButtonType type, const unsigned char* title, CPControlStyle style)
    : CPButton(handler, broadcaster, command, window, parent, id, left, top, width, height, resizing, type, title,
               style) {
    fButtonController->setImageName(stringWithPString(imageName));
    fButtonController->setToolTip(stringWithPString(toolTip));
}

CPPictureButton::CPPictureButton(const unsigned char* imageName, const unsigned char* toolTip,
                                 CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command,
                                 CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                                 long height, long resizing, CPButtonType type, const unsigned char* title,
                                 CPControlStyle style)
    : CPImageButton(imageName, toolTip, handler, broadcaster, command, window, parent, id, left, top, width, height,
                    resizing, type, title, style) {
    fButton->SetButtonType(PlatformButtonType::Toggle);
    fButton->SetBordered(false);
}

CPPushOnPushOffImageButton::CPPushOnPushOffImageButton(const unsigned char* imageName, const unsigned char* toolTip,
                                                       CPCommandHandler* handler, CPBroadcaster* broadcaster,
                                                       uint32_t command, CPWindow* window, CPPane* parent,
                                                       uint32_t id, long left, long top, long width, long height,
                                                       long resizing, CPButtonType type, const unsigned char* title,
                                                       CPControlStyle style)
    : CPImageButton(imageName, toolTip, handler, broadcaster, command, window, parent, id, left, top, width, height,
                    resizing, type, title, style) {
    fButton->SetButtonType(PlatformButtonType::PushOnPushOff);
    UpdateState();
}

// Check boxes and radio buttons.

CPCheckBox::CPCheckBox(CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command, CPWindow* window,
                       CPPane* parent, uint32_t id, long left, long top, long width, long height, long resizing,
                       const unsigned char* title, bool value, CPControlStyle)
    : CPControl(handler, broadcaster) {
    auto* controller = new CocoaCheckBoxController(this, FrameOf(left, top, width, height), stringWithPString(title),
                                                   int8_t(value));
    Install(controller, controller->checkBox(), command, window, parent, id, left, top, width, height, resizing);
}

CPCheckBox::~CPCheckBox() { DetachController(); }

void CPCheckBox::HandleValueChanged() { SendCommandToHandler(GetCommand()); }

PlatformButton* CPCheckBox::GetPlatformCheckBox() const { return static_cast<PlatformButton*>(fPlatformControl); }

void CPCheckBox::SetTitle(const unsigned char* title) {
    if (PlatformButton* b = GetPlatformCheckBox()) b->SetTitle(stringWithPString(title));
}

CPRadioButton::CPRadioButton(CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command,
                             CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                             long height, long resizing, const unsigned char* title, bool value, CPControlStyle)
    : CPControl(handler, broadcaster) {
    auto* controller = new CocoaRadioButtonController(this, FrameOf(left, top, width, height),
                                                      stringWithPString(title), int8_t(value));
    Install(controller, controller->radioButton(), command, window, parent, id, left, top, width, height, resizing);
}

CPRadioButton::~CPRadioButton() { DetachController(); }

void CPRadioButton::HandleValueChanged() { SendCommandToHandler(GetCommand()); }

PlatformButton* CPRadioButton::GetPlatformRadioButton() const { return static_cast<PlatformButton*>(fPlatformControl); }

void CPRadioButton::SetTitle(const unsigned char* title) {
    PlatformButton* b = GetPlatformRadioButton();
    if (!b) return;
    b->SetTitle(stringWithPString(title));
    b->SizeToFit();
}

// Segmented controls.

CPSegmentedControl::CPSegmentedControl(CPCommandHandler* handler, CPBroadcaster* broadcaster, CPWindow* window,
                                       CPPane* parent, uint32_t id, long left, long top, long width, long height,
                                       long resizing, CPSegmentedControlSelectionMode mode,
                                       CPSegmentedControlStyle segmentStyle, CPControlStyle)
    : CPControl(handler, broadcaster) {
    auto* controller =
        new CocoaSegmentedControlController(this, short(mode), short(segmentStyle), FrameOf(left, top, width, height));
    Install(controller, controller->segmentedControl(), 0, window, parent, id, left, top, width, height, resizing);
}

CPSegmentedControl::~CPSegmentedControl() { DetachController(); }

CocoaSegmentedControlController* CPSegmentedControl::Controller() const {
    return static_cast<CocoaSegmentedControlController*>(ControlController());
}

PlatformSegmentedControl* CPSegmentedControl::GetPlatformSegmentedControl() const {
    return static_cast<PlatformSegmentedControl*>(fPlatformControl);
}

void CPSegmentedControl::SetCommand(short segment, uint32_t command) {
    if (Controller()) Controller()->setCommandForSegment(command, segment - 1);
}

uint32_t CPSegmentedControl::GetCommand(short segment) {
    return Controller() ? Controller()->commandForSegment(segment - 1) : 0;
}

void CPSegmentedControl::HandleSegmentSelection(short segment) { SendCommandToHandler(GetCommand(segment)); }

short CPSegmentedControl::GetNbOfSegments() {
    return GetPlatformSegmentedControl() ? short(GetPlatformSegmentedControl()->SegmentCount()) : 0;
}

short CPSegmentedControl::GetSelectedSegment() {
    return GetPlatformSegmentedControl() ? short(GetPlatformSegmentedControl()->SelectedSegment() + 1) : 0;
}

void CPSegmentedControl::SelectSegment(short segment) {
    if (segment < 1 || segment > GetNbOfSegments()) return;
    GetPlatformSegmentedControl()->SetSelected(segment - 1, true);
}

void CPSegmentedControl::AddTextSegment(const unsigned char* label, uint32_t command, bool sizeToFit) {
    PlatformSegmentedControl* seg = GetPlatformSegmentedControl();
    if (!seg || !Controller()) return;
    seg->SetSegmentCount(seg->SegmentCount() + 1);
    Controller()->setLabel(stringWithPString(label), seg->SegmentCount() - 1, command);
    if (sizeToFit) seg->SizeToFit();
}

void CPSegmentedControl::AddImageSegment(const unsigned char* imageName, uint32_t command, bool sizeToFit) {
    PlatformSegmentedControl* seg = GetPlatformSegmentedControl();
    if (!seg || !Controller()) return;
    seg->SetSegmentCount(seg->SegmentCount() + 1);
    Controller()->setImage(CocoaImageNamed(stringWithPString(imageName)), seg->SegmentCount() - 1, command);
    if (sizeToFit) seg->SizeToFit();
}

// Static text.

CPStaticText::CPStaticText(CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command, CPWindow* window,
                           CPPane* parent, uint32_t id, long left, long top, long width, long height, long resizing,
                           const unsigned char* text, CPControlStyle)
    : CPControl(handler, broadcaster) {
    auto* controller = new CocoaStaticTextController(this, FrameOf(left, top, width, height));
    Install(controller, controller->staticText(), command, window, parent, id, left, top, width, height, resizing);
    if (text) SetText(text, true);
}

CPStaticText::~CPStaticText() { DetachController(); }

CocoaStaticTextController* CPStaticText::Controller() const {
    return static_cast<CocoaStaticTextController*>(ControlController());
}

PlatformStaticText* CPStaticText::GetPlatformStaticText() const {
    return static_cast<PlatformStaticText*>(fPlatformControl);
}

void CPStaticText::SetText(const unsigned char* text, bool sizeToFit) {
    PlatformStaticText* t = GetPlatformStaticText();
    if (!t) return;
    t->SetStringValue(stringWithPString(text));
    if (sizeToFit) t->SizeToFit();
}

void CPStaticText::SetWraps(bool wraps) {
    if (PlatformStaticText* t = GetPlatformStaticText()) t->SetWraps(wraps);
}

void CPStaticText::SetTextColor(const RGBColor& color) {
    // Components divided by 65536, as the platform's device colours were made.
    if (PlatformStaticText* t = GetPlatformStaticText())
        t->SetTextColor({float(color.red) / 65536.f, float(color.green) / 65536.f, float(color.blue) / 65536.f, 1});
}

void CPStaticText::SetSelectable(bool selectable) {
    if (Controller()) Controller()->setSelectable(selectable);
}

bool CPStaticText::IsSelectable() { return Controller() && Controller()->isSelectable(); }
