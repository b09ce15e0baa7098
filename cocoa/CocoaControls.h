// Controllers of the program's controls and text fields: each makes one kit control,
// keeps the control's command number, and turns the control's action and editing
// notices into calls on its pane. A controller whose pane has gone (setCPPane(null))
// ignores whatever the control still tells it.
#pragma once

#include "cocoa/CocoaViewController.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformScrollView.h"
#include "platform/kit/PlatformTextEditing.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CPControl;
class CPButton;
class CPCheckBox;
class CPRadioButton;
class CPSegmentedControl;
class CPStaticText;
class CPTextFieldBase;

// Application images by name ("vtb_add.tiff"): what was registered under the name, else
// the picture of the application's resources, else a null image (which draws nothing).
PlatformImage CocoaImageNamed(const std::string& name);
void CocoaRegisterImage(const std::string& name, PlatformImage image);

class CocoaControlController : public CocoaViewController {
public:
    // The base of every control controller; command 0.
    explicit CocoaControlController(CPPane* pane);
    // A plain control with the frame, no action.
    CocoaControlController(CPControl* control, PlatformFRect frame);

    PlatformControl* control() const { return _control; }
    uint32_t command() const { return _command; }
    void setCommand(uint32_t command) { _command = command; }
    void setToolTip(const CocoaString& text);
    void setCPPane(CPPane* pane) override;
    // The control's action.
    virtual void handleAction() {}

protected:
    // Makes the control the controller's view and points its action here.
    void adopt(std::unique_ptr<PlatformControl> control, bool withAction);

    PlatformControl* _control = nullptr;
    CPControl* _cp_control = nullptr;
    uint32_t _command = 0;
};

class CocoaButtonController : public CocoaControlController {
public:
    CocoaButtonController(CPButton* button, PlatformFRect frame, const CocoaString& title);
    PlatformButton* button() const { return _button; }
    void setImageName(const CocoaString& name);
    void setCPPane(CPPane* pane) override;
    void handleAction() override;

private:
    PlatformButton* _button;
    CPButton* _cp_button;
};

class CocoaCheckBoxController : public CocoaControlController {
public:
    CocoaCheckBoxController(CPCheckBox* checkBox, PlatformFRect frame, const CocoaString& title, int8_t value);
    PlatformButton* checkBox() const { return _checkBox; }
    void setCPPane(CPPane* pane) override;
    void handleAction() override;

private:
    PlatformButton* _checkBox;
    CPCheckBox* _cp_checkBox;
};

class CocoaRadioButtonController : public CocoaControlController {
public:
    CocoaRadioButtonController(CPRadioButton* radio, PlatformFRect frame, const CocoaString& title, int8_t value);
    PlatformButton* radioButton() const { return _radioButton; }
    void setCPPane(CPPane* pane) override;
    void handleAction() override;

private:
    PlatformButton* _radioButton;
    CPRadioButton* _cp_radioButton;
};

// A segmented control as the panes make it: the platform's, with its own look.
class CocoaSegmentedControl : public PlatformSegmentedControl {
public:
    using PlatformSegmentedControl::PlatformSegmentedControl;
};

// The bar of tabs along the top of a view: every segment drawn from five application
// images with a white bold label. The control draws its segments itself, so it is also
// the cell that gives the font and the segments' look.
class CocoaTopOfViewSegmentedControl : public CocoaSegmentedControl {
public:
    explicit CocoaTopOfViewSegmentedControl(PlatformFRect frame);
    std::string ClassName() const override { return "CocoaTopOfViewSegmentedControl"; }
    void DrawSegment(PlatformCGContext& c, int segment, PlatformFRect frame) override;
    // A segment that cannot be chosen says so after its label, as the source list's rows do.
    PlatformAccessibleInfo AccessibleItem(int segment) const override;
};
using CocoaTopOfViewSegmentedControlCell = CocoaTopOfViewSegmentedControl;

class CocoaSegmentedControlController : public CocoaControlController {
public:
    // Selection mode 0 momentary, 1 one, 2 any; style 1 the top-of-view look.
    CocoaSegmentedControlController(CPSegmentedControl* control, short selectionMode, short style,
                                    PlatformFRect frame);
    CocoaSegmentedControl* segmentedControl() const { return _segmentedControl; }
    void setLabel(const CocoaString& label, int segment, uint32_t command);
    void setImage(const PlatformImage& image, int segment, uint32_t command);
    uint32_t commandForSegment(int segment) const;
    void setCommandForSegment(uint32_t command, int segment);
    void setCPPane(CPPane* pane) override;
    void handleAction() override;

private:
    CocoaSegmentedControl* _segmentedControl;
    CPSegmentedControl* _cp_segmentedControl;
};

class CocoaPopUpButtonController : public CocoaControlController {
public:
    CocoaPopUpButtonController(CPControl* popUp, PlatformFRect frame);
    PlatformPopUpButton* popupButton() const { return _popupButton; }
    // The button holds its items itself.
    PlatformPopUpButton* menu() const { return _popupButton; }
    void setCPPane(CPPane* pane) override;
    void handleAction() override;

private:
    PlatformPopUpButton* _popupButton;
    CPControl* _cp_popUpButton;
};

class CocoaPullDownButtonController : public CocoaControlController {
public:
    CocoaPullDownButtonController(CPControl* pullDown, PlatformFRect frame);
    PlatformPopUpButton* pullDownButton() const { return _pullDownButton; }
    PlatformPopUpButton* menu() const { return _pullDownButton; }
    void setTitle(const CocoaString& title);
    void setImageName(const CocoaString& name);
    // The title item's state: whether the control's command is enabled.
    bool validateTitleItem() const;
    void setCPPane(CPPane* pane) override;
    void handleAction() override;

private:
    PlatformPopUpButton* _pullDownButton;
    CPControl* _cp_pullDownButton;
};

class CocoaStaticTextController : public CocoaControlController {
public:
    CocoaStaticTextController(CPStaticText* text, PlatformFRect frame);
    PlatformStaticText* staticText() const { return _staticText; }
    bool isSelectable() const { return _staticText->IsSelectable(); }
    void setSelectable(bool selectable) { _staticText->SetSelectable(selectable); }
    void setCPPane(CPPane* pane) override;

private:
    PlatformStaticText* _staticText;
    CPStaticText* _cp_staticText;
};

// The Edit menu on a focused field, by the program's command tags (11 undo, 12 cut,
// 13 copy, 14 paste, 15 clear, 16 select all): enabled or not, or null when the rest of
// the responder chain decides (undo, paste and other tags).
std::optional<bool> CocoaValidateEditTag(uint32_t tag, bool hasSelection);

// One-line fields report to their pane through the neutral field's hooks; both kinds
// share this controller.
class CocoaTextFieldController : public CocoaControlController {
public:
    // secure: a field that hides its text.
    CocoaTextFieldController(CPTextFieldBase* field, PlatformFRect frame, bool secure);

    PlatformTextField* textField() const { return _textField; }
    bool isFirstResponder() const { return _textField->IsEditing(); }
    void setText(const CocoaString& text) { _textField->SetStringValue(text); }
    void insertText(const CocoaString& text);
    void selectAllText();
    void selectText(short from, short to);
    CocoaString selectedText() const;
    void selectionPos(short* start, short* end) const;
    std::optional<bool> validateEditTag(uint32_t tag) const;
    bool performEditTag(uint32_t tag);
    void setCPPane(CPPane* pane) override;
    void handleAction() override;

private:
    void becomeFirstResponder();
    void textDidBeginEditing(PlatformTextField& sender);
    void textDidChange(PlatformTextField& sender, PlatformFieldEditor& editor);
    void textDidEndEditing(PlatformTextField& sender, PlatformFieldEditor& editor);
    // The pane's keystroke filter, with the key as the pane knows it.
    bool filterKey(const PlatformEvent& e);

    PlatformTextField* _textField = nullptr;
    CPTextFieldBase* _cp_textField = nullptr;
};
using CocoaSecureTextFieldController = CocoaTextFieldController;

// The multi-line edit field: a text view in a scroll view inside a bezel (the view).
class CocoaEditFieldController : public CocoaViewController {
public:
    CocoaEditFieldController(CPTextFieldBase* field, PlatformFRect frame);
    ~CocoaEditFieldController() override;

    PlatformTextView* editField() const { return _editField.get(); }
    PlatformScrollView* scrollView() const { return _scrollView; }
    bool isFirstResponder() const;
    void setText(const CocoaString& text);
    void insertText(const CocoaString& text) { _editField->InsertText(text); }
    void selectAllText() { _editField->SelectAll(); }
    void selectText(short from, short to);
    CocoaString selectedText() const { return _editField->SelectedText(); }
    void selectionPos(short* start, short* end) const;
    std::optional<bool> validateEditTag(uint32_t tag) const;
    bool performEditTag(uint32_t tag);
    void setCPPane(CPPane* pane) override;

private:
    PlatformScrollView* _scrollView;
    std::unique_ptr<PlatformScrollView> _ownedScrollView;
    std::unique_ptr<PlatformTextView> _editField;
    CPTextFieldBase* _cp_editField;
};
