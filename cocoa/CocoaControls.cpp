#include "cocoa/CocoaControls.h"

#include "ui/CPControl.h"
#include "ui/CPTextField.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

std::map<std::string, PlatformImage>& Images() {
    static std::map<std::string, PlatformImage> images;
    return images;
}

// Texts for the neutral side: length-prefixed Mac Roman, cut as the conversion cuts.
struct PText {
    explicit PText(const CocoaString& s) { stringToPString(s, data); }
    unsigned char data[256] = {};
};

}  // namespace

PlatformImage CocoaImageNamed(const std::string& name) {
    auto it = Images().find(name);
    return it == Images().end() ? PlatformImage::Named(name) : it->second;
}

void CocoaRegisterImage(const std::string& name, PlatformImage image) { Images()[name] = std::move(image); }

// The control controller.

CocoaControlController::CocoaControlController(CPPane* pane) : CocoaViewController(pane) {}

CocoaControlController::CocoaControlController(CPControl* control, PlatformFRect frame)
    : CocoaViewController(control) {
    _cp_control = control;
    adopt(std::make_unique<PlatformControl>(frame), false);
}

void CocoaControlController::adopt(std::unique_ptr<PlatformControl> control, bool withAction) {
    _control = control.get();
    if (withAction) _control->SetAction([this](PlatformControl&) { handleAction(); });
    _view = std::move(control);
}

void CocoaControlController::setToolTip(const CocoaString& text) {
    if (_control) _control->SetToolTip(text);
}

void CocoaControlController::setCPPane(CPPane* pane) {
    CocoaViewController::setCPPane(pane);
    if (!pane) _cp_control = nullptr;
}

// Buttons.

CocoaButtonController::CocoaButtonController(CPButton* button, PlatformFRect frame, const CocoaString& title)
    : CocoaControlController(button), _cp_button(button) {
    _cp_control = button;
    auto b = std::make_unique<PlatformButton>(frame, title);
    b->SetButtonType(PlatformButtonType::MomentaryLight);
    b->SetBezelStyle(PlatformBezelStyle::Rounded);
    _button = b.get();
    adopt(std::move(b), true);
}

void CocoaButtonController::setImageName(const CocoaString& name) { _button->SetImage(CocoaImageNamed(name)); }

void CocoaButtonController::setCPPane(CPPane* pane) {
    CocoaControlController::setCPPane(pane);
    if (!pane) _cp_button = nullptr;
}

void CocoaButtonController::handleAction() {
    if (_cp_button) _cp_button->HandleClick();
}

CocoaCheckBoxController::CocoaCheckBoxController(CPCheckBox* checkBox, PlatformFRect frame, const CocoaString& title,
                                                 int8_t value)
    : CocoaControlController(checkBox), _cp_checkBox(checkBox) {
    _cp_control = checkBox;
    auto b = std::make_unique<PlatformButton>(frame, title);
    b->SetButtonType(PlatformButtonType::Switch);
    b->SetState(value);
    b->SizeToFit();
    b->SetNeedsDisplay();
    _checkBox = b.get();
    adopt(std::move(b), true);
}

void CocoaCheckBoxController::setCPPane(CPPane* pane) {
    CocoaControlController::setCPPane(pane);
    if (!pane) _cp_checkBox = nullptr;
}

void CocoaCheckBoxController::handleAction() {
    if (_cp_checkBox) _cp_checkBox->HandleValueChanged();
}

CocoaRadioButtonController::CocoaRadioButtonController(CPRadioButton* radio, PlatformFRect frame,
                                                       const CocoaString& title, int8_t value)
    : CocoaControlController(radio), _cp_radioButton(radio) {
    _cp_control = radio;
    auto b = std::make_unique<PlatformButton>(frame, title);
    b->SetButtonType(PlatformButtonType::Radio);
    b->SetState(value);
    b->SizeToFit();
    b->SetNeedsDisplay();
    _radioButton = b.get();
    adopt(std::move(b), true);
}

void CocoaRadioButtonController::setCPPane(CPPane* pane) {
    CocoaControlController::setCPPane(pane);
    if (!pane) _cp_radioButton = nullptr;
}

void CocoaRadioButtonController::handleAction() {
    if (_cp_radioButton) _cp_radioButton->HandleValueChanged();
}

// Segmented controls.

CocoaTopOfViewSegmentedControl::CocoaTopOfViewSegmentedControl(PlatformFRect frame) : CocoaSegmentedControl(frame) {
    PlatformTextStyle font;
    font.family = "Helvetica";
    font.size = 13;
    font.bold = true;
    SetFont(font);
}

void CocoaTopOfViewSegmentedControl::DrawSegment(PlatformCGContext& c, int segment, PlatformFRect frame) {
    // The segment's rectangle as the control lays it out.
    const PlatformFRect r = RectForSegment(segment);
    const float x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    if (IsSelected(segment)) {
        PlatformTheme::DrawImage(c, r, CocoaImageNamed("topOfViewSegmentedControl_pushed.png"));
        PlatformTheme::DrawImage(c, PlatformMakeRect(x + w - 14, y, 14, h),
                                 CocoaImageNamed("topOfViewSegmentedControl_pushedarrow.png"));
    } else {
        PlatformTheme::DrawImage(c, r, CocoaImageNamed("topOfViewSegmentedControl_back.png"));
        PlatformTheme::DrawImage(c, PlatformMakeRect(x, y, 2, h), CocoaImageNamed("topOfViewSegmentedControl_left.png"));
        PlatformTheme::DrawImage(c, PlatformMakeRect(x + w - 2, y, 2, h),
                                 CocoaImageNamed("topOfViewSegmentedControl_right.png"));
    }
    // The label from the frame's corner, one point down; image segments show no image here.
    const std::string label = Label(segment);
    if (label.empty()) return;
    const PlatformTextMetrics m = PlatformMeasureText(Font(), label);
    c.SaveGState();
    c.ClipToRect(PlatformMakeRect(frame.origin.x, frame.origin.y + 1, frame.size.width, frame.size.height));
    // A segment that cannot be chosen has its label greyed.
    const float shade = IsEnabled(segment) ? 1.0f : 0.6f;
    PlatformTheme::DrawText(c, frame.origin.x, std::round(frame.origin.y + 1 + float(m.ascent)), Font(),
                            {shade, shade, shade, 1}, label);
    c.RestoreGState();
}

PlatformAccessibleInfo CocoaTopOfViewSegmentedControl::AccessibleItem(int segment) const {
    PlatformAccessibleInfo info = CocoaSegmentedControl::AccessibleItem(segment);
    if (segment >= 0 && segment < SegmentCount() && !IsEnabled(segment)) info.name += ", indisponible";
    return info;
}

CocoaSegmentedControlController::CocoaSegmentedControlController(CPSegmentedControl* control, short selectionMode,
                                                                 short style, PlatformFRect frame)
    : CocoaControlController(control), _cp_segmentedControl(control) {
    _cp_control = control;
    std::unique_ptr<CocoaSegmentedControl> seg;
    if (style == 1) seg = std::make_unique<CocoaTopOfViewSegmentedControl>(frame);
    else seg = std::make_unique<CocoaSegmentedControl>(frame);
    if (selectionMode == 0) seg->SetTrackingMode(PlatformSegmentTracking::Momentary);
    else if (selectionMode == 1) seg->SetTrackingMode(PlatformSegmentTracking::SelectOne);
    else if (selectionMode == 2) seg->SetTrackingMode(PlatformSegmentTracking::SelectAny);
    _segmentedControl = seg.get();
    adopt(std::move(seg), true);
}

void CocoaSegmentedControlController::setLabel(const CocoaString& label, int segment, uint32_t command) {
    _segmentedControl->SetLabel(segment, label);
    _segmentedControl->SetTag(segment, int32_t(command));
}

void CocoaSegmentedControlController::setImage(const PlatformImage& image, int segment, uint32_t command) {
    _segmentedControl->SetImage(segment, image);
    _segmentedControl->SetTag(segment, int32_t(command));
}

uint32_t CocoaSegmentedControlController::commandForSegment(int segment) const {
    return uint32_t(_segmentedControl->TagOf(segment));
}

void CocoaSegmentedControlController::setCommandForSegment(uint32_t command, int segment) {
    _segmentedControl->SetTag(segment, int32_t(command));
}

void CocoaSegmentedControlController::setCPPane(CPPane* pane) {
    CocoaControlController::setCPPane(pane);
    if (!pane) _cp_segmentedControl = nullptr;
}

void CocoaSegmentedControlController::handleAction() {
    if (_cp_segmentedControl)
        _cp_segmentedControl->HandleSegmentSelection(short(_segmentedControl->SelectedSegment() + 1));
}

// Pop-up and pull-down buttons.

CocoaPopUpButtonController::CocoaPopUpButtonController(CPControl* popUp, PlatformFRect frame)
    : CocoaControlController(popUp), _cp_popUpButton(popUp) {
    _cp_control = popUp;
    auto b = std::make_unique<PlatformPopUpButton>(frame, false);
    _popupButton = b.get();
    adopt(std::move(b), true);
}

void CocoaPopUpButtonController::setCPPane(CPPane* pane) {
    CocoaControlController::setCPPane(pane);
    if (!pane) _cp_popUpButton = nullptr;
}

// A chosen item reaches the owner as the control's command; the owner reads the value.
void CocoaPopUpButtonController::handleAction() {
    if (_cp_popUpButton) _cp_popUpButton->DoControlAction();
}

CocoaPullDownButtonController::CocoaPullDownButtonController(CPControl* pullDown, PlatformFRect frame)
    : CocoaControlController(pullDown), _cp_pullDownButton(pullDown) {
    _cp_control = pullDown;
    auto b = std::make_unique<PlatformPopUpButton>(frame, true);
    // The first item is the title shown on the button.
    b->AddItem("");
    _pullDownButton = b.get();
    adopt(std::move(b), true);
}

void CocoaPullDownButtonController::setTitle(const CocoaString& title) {
    if (PlatformMenuItem* item = _pullDownButton->ItemAt(0)) {
        item->SetTitle(title);
        _pullDownButton->SetNeedsDisplay();
    }
}

void CocoaPullDownButtonController::setImageName(const CocoaString& name) {
    if (_pullDownButton->ItemAt(0)) _pullDownButton->SetTitleImage(CocoaImageNamed(name));
}

bool CocoaPullDownButtonController::validateTitleItem() const { return _cp_control && _cp_control->GetControlState(); }

void CocoaPullDownButtonController::setCPPane(CPPane* pane) {
    CocoaControlController::setCPPane(pane);
    if (!pane) _cp_pullDownButton = nullptr;
}

void CocoaPullDownButtonController::handleAction() {
    if (_cp_control) _cp_control->DoControlAction();
}

// Static text.

CocoaStaticTextController::CocoaStaticTextController(CPStaticText* text, PlatformFRect frame)
    : CocoaControlController(text), _cp_staticText(text) {
    auto t = std::make_unique<PlatformStaticText>(frame);
    t->SetBordered(false);
    t->SetDrawsBackground(false);
    _staticText = t.get();
    adopt(std::move(t), false);
}

void CocoaStaticTextController::setCPPane(CPPane* pane) {
    CocoaControlController::setCPPane(pane);
    if (!pane) _cp_staticText = nullptr;
}

// Edit menu on fields.

std::optional<bool> CocoaValidateEditTag(uint32_t tag, bool hasSelection) {
    switch (tag) {
        case 12:
        case 13:
        case 15:
            return hasSelection;
        case 16:
            return true;
        default:
            return std::nullopt;
    }
}

// One-line text fields.

CocoaTextFieldController::CocoaTextFieldController(CPTextFieldBase* field, PlatformFRect frame, bool secure)
    : CocoaControlController(field), _cp_textField(field) {
    std::unique_ptr<PlatformTextField> f;
    if (secure) f = std::make_unique<PlatformSecureTextField>(frame);
    else f = std::make_unique<PlatformTextField>(frame);
    // Each notice comes from this controller's own field: the sender is checked anyway.
    f->SetDidBeginEditing([this](PlatformTextField& sender, PlatformFieldEditor&) { textDidBeginEditing(sender); });
    f->SetDidChange([this](PlatformTextField& sender, PlatformFieldEditor& ed) { textDidChange(sender, ed); });
    f->SetDidEndEditing([this](PlatformTextField& sender, PlatformFieldEditor& ed) { textDidEndEditing(sender, ed); });
    f->SetDidBecomeFirstResponder([this](PlatformTextField&) { becomeFirstResponder(); });
    f->SetKeyFilter([this](const PlatformEvent& e) { return filterKey(e); });
    _textField = f.get();
    adopt(std::move(f), true);
}

void CocoaTextFieldController::insertText(const CocoaString& text) {
    if (PlatformFieldEditor* ed = _textField->CurrentEditor()) ed->InsertText(text);
}

void CocoaTextFieldController::selectAllText() {
    if (PlatformFieldEditor* ed = _textField->CurrentEditor()) ed->SelectAll();
}

void CocoaTextFieldController::selectText(short from, short to) {
    if (PlatformFieldEditor* ed = _textField->CurrentEditor())
        ed->SetSelection(size_t(std::max<short>(0, from)), size_t(std::max<short>(from, to)));
}

CocoaString CocoaTextFieldController::selectedText() const {
    PlatformFieldEditor* ed = _textField->CurrentEditor();
    return ed ? ed->SelectedText() : CocoaString();
}

void CocoaTextFieldController::selectionPos(short* start, short* end) const {
    PlatformFieldEditor* ed = _textField->CurrentEditor();
    *start = ed ? short(ed->SelectionStart()) : 0;
    *end = ed ? short(ed->SelectionEnd()) : 0;
}

std::optional<bool> CocoaTextFieldController::validateEditTag(uint32_t tag) const {
    PlatformFieldEditor* ed = _textField->CurrentEditor();
    // A hidden text never goes to the clipboard.
    if (ed && ed->IsSecure() && (tag == 12 || tag == 13)) return false;
    return CocoaValidateEditTag(tag, ed && ed->HasSelection());
}

bool CocoaTextFieldController::performEditTag(uint32_t tag) {
    const auto action = PlatformEditActionForTag(int32_t(tag));
    return action && _textField->PerformEditAction(*action);
}

void CocoaTextFieldController::setCPPane(CPPane* pane) {
    CocoaControlController::setCPPane(pane);
    if (!pane) _cp_textField = nullptr;
}

void CocoaTextFieldController::handleAction() {
    if (_cp_textField) _cp_textField->HandleTextValidation();
}

namespace {

// A key as panes see it: the classic codes of the arrows, Home, End, the page keys and
// the two erasing keys, else the character's Mac Roman byte; 0 for none.
unsigned char ClassicKey(const PlatformEvent& e) {
    if (e.ch == 0xF728) return 127; // forward delete
    if (e.ch == 0x7F) return 8;     // delete
    if (const unsigned char code = CocoaClassicKeyCode(e.ch)) return code;
    return CocoaMacRomanKey(e.ch);
}

}  // namespace

bool CocoaTextFieldController::filterKey(const PlatformEvent& e) {
    if (!_cp_textField) return true;
    unsigned char key = ClassicKey(e);
    return key == 0 || _cp_textField->CharFilter(CocoaTranslateModifiers(e.modifiers), &key);
}

void CocoaTextFieldController::becomeFirstResponder() {
    if (_cp_textField) _cp_textField->HandleBecomeKeyResponder();
}

void CocoaTextFieldController::textDidBeginEditing(PlatformTextField& sender) {
    if (&sender != _textField || !_cp_textField) return;
    _cp_textField->HandleBeginEditing();
}

void CocoaTextFieldController::textDidChange(PlatformTextField& sender, PlatformFieldEditor& editor) {
    if (&sender != _textField || !_cp_textField) return;
    PText text(editor.Text());
    _cp_textField->HandleTextChanged(text.data);
}

void CocoaTextFieldController::textDidEndEditing(PlatformTextField& sender, PlatformFieldEditor& editor) {
    if (&sender != _textField || !_cp_textField) return;
    PText text(editor.Text());
    _cp_textField->HandleEndEditing(text.data);
}

// The edit field.

namespace {

// The bezel around the edit field: a one-pixel frame, the scroll view inside it.
class EditFieldBezel : public PlatformView {
public:
    explicit EditFieldBezel(PlatformFRect frame) : PlatformView(frame) {}
    std::string ClassName() const override { return "CocoaEditFieldBezel"; }
    void Draw(PlatformCGContext& c, PlatformFRect) override {
        const PlatformFRect b = Bounds();
        c.SetRGBStrokeColor(PlatformTheme::Border());
        c.SetLineWidth(1);
        c.StrokeRect(PlatformMakeRect(b.origin.x + 0.5f, b.origin.y + 0.5f, b.size.width - 1, b.size.height - 1));
    }
};

}  // namespace

CocoaEditFieldController::CocoaEditFieldController(CPTextFieldBase* field, PlatformFRect frame)
    : CocoaViewController(field), _cp_editField(field) {
    auto bezel = std::make_unique<EditFieldBezel>(frame);
    auto scroll = std::make_unique<PlatformScrollView>(
        PlatformMakeRect(1, 1, std::max(0.f, frame.size.width - 2), std::max(0.f, frame.size.height - 2)));
    scroll->SetAutoresizingMask(2 | 16);
    scroll->SetHasVerticalScroller(true);
    scroll->SetHasHorizontalScroller(false);
    scroll->SetAutohidesScrollers(false);
    _editField = std::make_unique<PlatformTextView>(PlatformMakeRect(0, 0, frame.size.width, frame.size.height));
    _editField->SetEditable(true);
    _editField->SetSelectable(true);
    PlatformTextStyle font;
    font.size = 14;
    _editField->SetFont(font);
    _editField->SetDrawsBackground(true);
    _editField->SetTextColor({0, 0, 0, 1});
    _editField->SetAutoresizingMask(2);
    scroll->SetDocumentView(_editField.get());
    // The text takes the width beside the scroller.
    const PlatformFSize visible = scroll->ContentView()->Frame().size;
    _editField->SetFrame(PlatformMakeRect(0, 0, visible.width, visible.height));
    // The owner hears of each change with the text as it now is.
    _editField->didChange = [this] {
        _editField->SetNeedsDisplay();
        if (!_cp_editField) return;
        PText text(_editField->Text());
        _cp_editField->HandleTextChanged(text.data);
    };
    _editField->didBecomeFirstResponder = [this] {
        if (_cp_editField) _cp_editField->HandleBecomeKeyResponder();
    };
    _scrollView = scroll.get();
    _ownedScrollView = std::move(scroll);
    bezel->AddSubview(_scrollView);
    _view = std::move(bezel);
}

CocoaEditFieldController::~CocoaEditFieldController() {
    _editField->didChange = nullptr;
    _editField->didBecomeFirstResponder = nullptr;
    _editField->RemoveFromSuperview();
    _scrollView->RemoveFromSuperview();
}

bool CocoaEditFieldController::isFirstResponder() const {
    PlatformWindow* w = _editField->Window();
    return w && w->FirstResponder() == _editField.get();
}

void CocoaEditFieldController::setText(const CocoaString& text) {
    _editField->SetText(text);
    _editField->SetNeedsDisplay();
}

void CocoaEditFieldController::selectText(short from, short to) {
    _editField->SetSelection(size_t(std::max<short>(0, from)), size_t(std::max<short>(from, to)));
}

void CocoaEditFieldController::selectionPos(short* start, short* end) const {
    *start = short(_editField->SelectionStart());
    *end = short(_editField->SelectionEnd());
}

std::optional<bool> CocoaEditFieldController::validateEditTag(uint32_t tag) const {
    return CocoaValidateEditTag(tag, _editField->HasSelection());
}

bool CocoaEditFieldController::performEditTag(uint32_t tag) {
    const auto action = PlatformEditActionForTag(int32_t(tag));
    return action && _editField->PerformEditAction(*action);
}

void CocoaEditFieldController::setCPPane(CPPane* pane) {
    CocoaViewController::setCPPane(pane);
    if (!pane) _cp_editField = nullptr;
}
