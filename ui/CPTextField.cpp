#include "ui/CPTextField.h"

#include "cocoa/CocoaControls.h"
#include "platform/ResourceFork.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>

namespace {

PlatformFRect FrameOf(long left, long top, long width, long height) {
    return PlatformMakeRect(float(left), float(top), float(width), float(height));
}

// The message of an empty text where one is needed.
constexpr int16_t kValidationList = 259;

}  // namespace

// What the fields share.

CPTextFieldBase::CPTextFieldBase(CPCommandHandler* handler, CPBroadcaster* broadcaster)
    : CPControl(handler, broadcaster) {}

void CPTextFieldBase::SetInitialText(const unsigned char* text, bool selectAll, short maxLength) {
    if (selectAll) PlatformSelectAll();
    if (maxLength >= 0) SetMaxLength(maxLength);
    if (text) SetText(text, -1, false);
}

void CPTextFieldBase::ClearText() {
    const unsigned char empty[1] = {0};
    SetText(empty, -1, false);
}

void CPTextFieldBase::SetText(const unsigned char* text, short maxLength, bool selectAll) {
    PlatformSetText(stringWithPString(text));
    if (maxLength != -1) SetMaxLength(maxLength);
    if (selectAll) SelectAllText();
}

void CPTextFieldBase::GetText(unsigned char* out, short maxLength) {
    if (!out) return;
    // Cut before copying: out may hold no more than maxLength characters.
    Str255 text = {};
    stringToPString(PlatformGetText(), text);
    const int limit = std::clamp<int>(maxLength, 0, 255);
    if (text[0] > limit) text[0] = uint8_t(limit);
    std::memcpy(out, text, size_t(text[0]) + 1);
}

void CPTextFieldBase::InsertText(const unsigned char* text) { PlatformInsert(stringWithPString(text)); }

void CPTextFieldBase::InsertText(unsigned char character) {
    const unsigned char text[2] = {1, character};
    InsertText(text);
}

bool CPTextFieldBase::GetSelectionPos(short* start, short* end) {
    short s = 0, e = 0;
    PlatformSelectionPos(&s, &e);
    if (start) *start = s;
    if (end) *end = e;
    return true;
}

void CPTextFieldBase::GetSelectedText(unsigned char* out) {
    if (out) stringToPString(PlatformSelectedText(), out);
}

void CPTextFieldBase::SelectText(short start, short end) { PlatformSelect(start, end); }

void CPTextFieldBase::SelectAllText() { PlatformSelectAll(); }

void CPTextFieldBase::HandleTextValidation() {
    if (fSendOnValidation) SendCommandToHandler(GetCommand());
}

void CPTextFieldBase::HandleTextChanged(unsigned char*) {
    if (!fSendOnValidation) SendCommandToHandler(GetCommand());
}

bool CPTextFieldBase::TextIsValid(unsigned char* message) {
    if (!fNotEmpty) return true;
    unsigned char text[256];
    GetText(text, 255);
    const std::string_view s(reinterpret_cast<const char*>(text + 1), text[0]);
    if (s.find_first_not_of(' ') != std::string_view::npos) return true;
    if (message) {
        std::string m;
        PlatformGetIndString(kValidationList, 1, m);
        m.resize(std::min<size_t>(m.size(), 255));
        message[0] = uint8_t(m.size());
        std::memcpy(message + 1, m.data(), m.size());
    }
    return false;
}

// One-line fields.

CPTextField::CPTextField(CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command, CPWindow* window,
                         CPPane* parent, uint32_t id, long left, long top, long width, long height, long resizing,
                         const unsigned char* text, bool selectAll, short maxLength, bool, CPControlStyle)
    : CPTextFieldBase(handler, broadcaster) {
    Build(false, command, window, parent, id, left, top, width, height, resizing, text, selectAll, maxLength);
}

CPTextField::CPTextField(Secure, CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command,
                         CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                         long resizing, const unsigned char* text, bool selectAll, short maxLength)
    : CPTextFieldBase(handler, broadcaster) {
    Build(true, command, window, parent, id, left, top, width, height, resizing, text, selectAll, maxLength);
}

void CPTextField::Build(bool secure, uint32_t command, CPWindow* window, CPPane* parent, uint32_t id, long left,
                        long top, long width, long height, long resizing, const unsigned char* text, bool selectAll,
                        short maxLength) {
    auto* controller = new CocoaTextFieldController(this, FrameOf(left, top, width, height), secure);
    Install(controller, controller->textField(), command, window, parent, id, left, top, width, height, resizing);
    SetInitialText(text, selectAll, maxLength);
}

CPTextField::~CPTextField() { DetachController(); }

CocoaTextFieldController* CPTextField::Controller() const {
    return static_cast<CocoaTextFieldController*>(ControlController());
}

PlatformTextField* CPTextField::GetPlatformTextField() const {
    return static_cast<PlatformTextField*>(fPlatformControl);
}

bool CPTextField::IsEditing() { return Controller() && Controller()->isFirstResponder(); }

void CPTextField::PlatformSetText(const std::string& text) {
    if (Controller()) Controller()->setText(text);
}

std::string CPTextField::PlatformGetText() {
    return GetPlatformTextField() ? GetPlatformTextField()->StringValue() : std::string();
}

void CPTextField::PlatformInsert(const std::string& text) {
    if (Controller()) Controller()->insertText(text);
}

void CPTextField::PlatformSelect(short start, short end) {
    if (Controller()) Controller()->selectText(start, end);
}

void CPTextField::PlatformSelectAll() {
    if (Controller()) Controller()->selectAllText();
}

std::string CPTextField::PlatformSelectedText() { return Controller() ? Controller()->selectedText() : std::string(); }

void CPTextField::PlatformSelectionPos(short* start, short* end) {
    if (Controller()) Controller()->selectionPos(start, end);
}

CPSecureTextField::CPSecureTextField(CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command,
                                     CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                                     long height, long resizing, const unsigned char* text, bool selectAll,
                                     short maxLength, bool, CPControlStyle)
    : CPTextField(Secure{}, handler, broadcaster, command, window, parent, id, left, top, width, height, resizing,
                  text, selectAll, maxLength) {}

// The edit field.

CPEditField::CPEditField(CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t, CPWindow* window,
                         CPPane* parent, uint32_t id, long left, long top, long width, long height, long resizing,
                         const unsigned char* text, bool selectAll, short maxLength, bool, CPControlStyle)
    : CPTextFieldBase(handler, broadcaster) {
    fEditController = new CocoaEditFieldController(this, FrameOf(left, top, width, height));
    // Only the pane holds the controller: the control part has neither controller nor control.
    AttachController(fEditController);
    fPlatformView = fEditController->editField();
    Attach(parent ? static_cast<CPPaneContainer*>(parent) : window, id, left, top, width, height, resizing);
    SetInitialText(text, selectAll, maxLength);
}

CPEditField::~CPEditField() {
    DetachController();
    fEditController = nullptr;
}

PlatformTextView* CPEditField::GetPlatformEditField() const {
    return fEditController ? fEditController->editField() : nullptr;
}

bool CPEditField::IsEditing() { return fEditController && fEditController->isFirstResponder(); }

void CPEditField::SetText(Handle text, short maxLength, bool selectAll) {
    PlatformSetText(stringWithHandle(text, kCocoaMacRomanStringEncoding));
    if (maxLength != -1) SetMaxLength(maxLength);
    if (selectAll) SelectAllText();
}

Handle CPEditField::GetText() {
    return stringToHandleWithEncoding(PlatformGetText(), kCocoaMacRomanStringEncoding);
}

void CPEditField::PlatformSetText(const std::string& text) {
    if (fEditController) fEditController->setText(text);
}

std::string CPEditField::PlatformGetText() {
    return fEditController ? fEditController->editField()->Text() : std::string();
}

void CPEditField::PlatformInsert(const std::string& text) {
    if (fEditController) fEditController->insertText(text);
}

void CPEditField::PlatformSelect(short start, short end) {
    if (fEditController) fEditController->selectText(start, end);
}

void CPEditField::PlatformSelectAll() {
    if (fEditController) fEditController->selectAllText();
}

std::string CPEditField::PlatformSelectedText() {
    return fEditController ? fEditController->selectedText() : std::string();
}

void CPEditField::PlatformSelectionPos(short* start, short* end) {
    if (fEditController) fEditController->selectionPos(start, end);
}
