// The kit's controls: buttons (push, check box, radio), pop-up and pull-down buttons,
// segmented controls, static text, group boxes and tab views. They draw themselves with
// the theme, track the mouse, and call their action when the user acts on them; an
// exception thrown by an action stays inside the kit (the control beeps).
#pragma once

#include "platform/gfx/PlatformImage.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/kit/PlatformTheme.h"
#include "platform/wm/PlatformWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PlatformControl : public PlatformView {
public:
    using Action = std::function<void(PlatformControl&)>;

    explicit PlatformControl(PlatformFRect frame = {});
    std::string ClassName() const override { return "PlatformControl"; }

    void SetAction(Action action) { fAction = std::move(action); }
    bool HasAction() const { return bool(fAction); }
    // Calls the action; false when it threw (the exception does not get out).
    bool SendAction();

    void SetEnabled(bool enabled);
    bool IsEnabled() const { return fEnabled; }
    void SetTag(int32_t tag) { fTag = tag; }
    int32_t Tag() const { return fTag; }
    void SetToolTip(std::string text);
    const std::string& ToolTip() const { return fToolTip; }
    // The name screen readers say for a control with no text of its own (a field, a
    // picture): this one when set, else the tool tip.
    void SetAccessibleName(std::string name) { fAccessibleName = std::move(name); }

    // The value as a string and a number; plain controls keep both here.
    virtual void SetStringValue(std::string value);
    virtual std::string StringValue() const { return fStringValue; }
    virtual void SetIntValue(int32_t value);
    virtual int32_t IntValue() const;

    virtual void SetFont(PlatformTextStyle font);
    const PlatformTextStyle& Font() const { return fFont; }
    // Fits the frame to the content, keeping the origin.
    virtual void SizeToFit() {}

    // A key equivalent (one character, optionally with modifiers) presses the control
    // from anywhere in its window; true when it did.
    void SetKeyEquivalent(std::string utf8Char, uint16_t modifiers = 0);
    const std::string& KeyEquivalent() const { return fKeyEquivalent; }
    using PlatformView::KeyEquivalent; // the responder's form stays reachable
    bool PerformKeyEquivalent(const PlatformEvent& e) override;

    bool AcceptsFirstResponder() const override { return fEnabled && IsVisibleInWindow(); }
    bool HasFocus() const;
    std::string DumpValue() const override;
    PlatformAccessibleInfo AccessibleInfo() const override;

protected:
    PlatformThemeState ThemeState() const;
    bool MatchesKeyEquivalent(const PlatformEvent& e) const;
    // Runs code of the program: an exception is swallowed with a beep.
    static bool Guard(const std::function<void()>& fn);

    PlatformTextStyle fFont;
    bool fPressed = false;

private:
    Action fAction;
    bool fEnabled = true;
    int32_t fTag = 0;
    std::string fToolTip;
    std::string fAccessibleName;
    std::string fStringValue;
    std::string fKeyEquivalent;
    uint16_t fKeyModifiers = 0;
};

// Button types with the platform's numbers: 0 momentary, 1 push on/push off, 2 toggle,
// 3 check box (switch), 4 radio.
enum class PlatformButtonType { MomentaryLight = 0, PushOnPushOff = 1, Toggle = 2, Switch = 3, Radio = 4 };
// 0 no bezel, 1 rounded, 11 textured rounded (toolbars).
enum class PlatformBezelStyle { None = 0, Rounded = 1, TexturedRounded = 11 };

class PlatformButton : public PlatformControl {
public:
    explicit PlatformButton(PlatformFRect frame = {}, std::string title = {});
    std::string ClassName() const override { return "PlatformButton"; }

    void SetTitle(std::string title);
    const std::string& Title() const { return fTitle; }
    void SetButtonType(PlatformButtonType type);
    PlatformButtonType ButtonType() const { return fType; }
    void SetBezelStyle(PlatformBezelStyle style);
    PlatformBezelStyle BezelStyle() const { return fBezel; }
    void SetBordered(bool bordered);
    bool IsBordered() const { return fBordered; }
    void SetImage(PlatformImage image);
    const PlatformImage& Image() const { return fImage; }
    // Check boxes and radios may be mixed (-1); others are 0 or 1.
    void SetState(int state);
    int State() const { return fState; }
    void SetAllowsMixedState(bool allows) { fAllowsMixed = allows; }

    void SetStringValue(std::string value) override { SetTitle(std::move(value)); }
    std::string StringValue() const override { return fTitle; }
    void SetIntValue(int32_t value) override { SetState(value); }
    int32_t IntValue() const override { return fState; }

    // A click as the user makes it: the state moves on, then the action.
    void PerformClick();
    void SizeToFit() override;
    bool IsDefaultButton() const;
    bool IsDefaultControl() const override { return IsDefaultButton(); }

    void Draw(PlatformCGContext& c, PlatformFRect dirty) override;
    void MouseDown(const PlatformEvent& e) override;
    void MouseDragged(const PlatformEvent& e) override;
    void MouseUp(const PlatformEvent& e) override;
    bool KeyDown(const PlatformEvent& e) override;
    bool PerformKeyEquivalent(const PlatformEvent& e) override;
    std::string DumpValue() const override;
    PlatformAccessibleInfo AccessibleInfo() const override;
    bool AccessibleAction(const std::string& action) override;

private:
    void AdvanceState();
    bool IsCheckLike() const { return fType == PlatformButtonType::Switch || fType == PlatformButtonType::Radio; }

    std::string fTitle;
    PlatformButtonType fType = PlatformButtonType::MomentaryLight;
    PlatformBezelStyle fBezel = PlatformBezelStyle::Rounded;
    bool fBordered = true;
    PlatformImage fImage;
    int fState = 0;
    bool fAllowsMixed = false;
};

// A line of the list a pop-up opens (also the search field's recent searches).
struct PlatformPopUpItem {
    std::string title;
    int32_t tag = 0;
    bool enabled = true;
    bool separator = false;
    int state = 0;  // 1 shows a check mark
    PlatformImage image;
    std::string mark;     // shown instead of the check mark when set (UTF-8)
    uint8_t face = 0;     // bold 1, italic 2, underline 4
    bool submenu = false; // leads to a sub-list: an arrow, and Right chooses it
    std::string shortcut; // its key, shown at the right end of the row ("Ctrl+N")
};

// A pop-up button shows its chosen item; a pull-down shows its first item as a fixed
// title and offers the others. The items are a kit menu that the button owns, not
// enabled automatically: an item with a target asks it when the list opens. The list
// opens on a click (or Space / arrows when focused) and is answered by a click on an
// item, arrows and Return, or Escape. A chosen item is performed (when it has a
// target), else the button's action runs.
class PlatformPopUpButton : public PlatformControl {
public:
    explicit PlatformPopUpButton(PlatformFRect frame = {}, bool pullsDown = false);
    std::string ClassName() const override { return "PlatformPopUpButton"; }

    void SetPullsDown(bool pullsDown);
    bool PullsDown() const { return fPullsDown; }

    PlatformMenu& Menu() { return fMenu; }
    int NumberOfItems() const { return fMenu.Count(); }
    PlatformMenuItem* AddItem(std::string title, int32_t tag = 0);
    void AddSeparator();
    void RemoveItem(int index);
    void RemoveAllItems();
    PlatformMenuItem* ItemAt(int index) const { return fMenu.ItemAt(index); }
    int IndexOfTag(int32_t tag) const;
    // The picture shown on a pull-down in place of its title.
    void SetTitleImage(PlatformImage image);
    // Without its arrow (a band's buttons carry their own mark in their picture).
    void SetShowsArrow(bool shows);
    bool ShowsArrow() const { return fShowsArrow; }

    // -1 when nothing is chosen. A pull-down shows no choice: selecting only sets
    // LastChosenIndex.
    void SelectItem(int index);
    int IndexOfSelectedItem() const;
    std::string TitleOfSelectedItem() const;
    // The item the user chose last (pull-downs keep no selection); -1 before any.
    int LastChosenIndex() const { return fLastChosen; }

    // Told before the list opens, to set the items' enabling and marks.
    void SetMenuWillOpen(std::function<void(PlatformPopUpButton&)> fn) { fWillOpen = std::move(fn); }
    // Opens the list and waits for the answer; the chosen index or -1.
    int TrackMenu();

    void SetIntValue(int32_t value) override { SelectItem(value); }
    int32_t IntValue() const override { return IndexOfSelectedItem(); }
    std::string StringValue() const override { return TitleOfSelectedItem(); }
    void SizeToFit() override;

    void Draw(PlatformCGContext& c, PlatformFRect dirty) override;
    void MouseDown(const PlatformEvent& e) override;
    bool KeyDown(const PlatformEvent& e) override;
    std::string DumpValue() const override;
    PlatformAccessibleInfo AccessibleInfo() const override;

private:
    void Choose(int index);

    bool fPullsDown;
    PlatformMenu fMenu;
    // Kept by item, so that items added or removed through the menu move nothing.
    const PlatformMenuItem* fSelected = nullptr;
    bool fNoChoice = false;  // the program chose nothing (-1)
    int fLastChosen = -1;
    PlatformImage fTitleImage;
    bool fShowsArrow = true;
    std::function<void(PlatformPopUpButton&)> fWillOpen;
};

// Segments with labels or images and a tag each. Tracking modes with the platform's
// numbers: 0 one selected, 1 any selected, 2 momentary (nothing stays selected).
enum class PlatformSegmentTracking { SelectOne = 0, SelectAny = 1, Momentary = 2 };

class PlatformSegmentedControl : public PlatformControl {
public:
    explicit PlatformSegmentedControl(PlatformFRect frame = {});
    std::string ClassName() const override { return "PlatformSegmentedControl"; }

    void SetTrackingMode(PlatformSegmentTracking mode) { fMode = mode; }
    PlatformSegmentTracking TrackingMode() const { return fMode; }
    // Growing adds empty segments; shrinking drops the last ones.
    void SetSegmentCount(int count);
    int SegmentCount() const { return int(fSegments.size()); }
    void SetLabel(int segment, std::string label);
    std::string Label(int segment) const;
    void SetImage(int segment, PlatformImage image);
    PlatformImage Image(int segment) const;
    void SetTag(int segment, int32_t tag);
    int32_t TagOf(int segment) const;
    // What screen readers call a segment that shows a picture rather than a label.
    void SetSegmentAccessibleName(int segment, std::string name);
    void SetEnabled(int segment, bool enabled);
    bool IsEnabled(int segment) const;
    // 0: an equal share of what the fixed widths leave.
    void SetWidth(int segment, float width);
    void SetSelected(int segment, bool selected);
    bool IsSelected(int segment) const;
    // The last segment chosen, or -1.
    int SelectedSegment() const { return fSelectedSegment; }
    void SetSelectedSegment(int segment);

    // Each segment's rectangle in the control.
    PlatformFRect RectForSegment(int segment) const;
    int SegmentAt(PlatformFPoint viewPoint) const;
    void SizeToFit() override;

    void SetIntValue(int32_t value) override { SetSelectedSegment(value); }
    int32_t IntValue() const override { return fSelectedSegment; }
    // Screen readers see one radio button per segment, named by its label, which they
    // can press.
    PlatformAccessibleInfo AccessibleInfo() const override;
    int AccessibleItemCount() const override { return SegmentCount(); }
    PlatformAccessibleInfo AccessibleItem(int segment) const override;
    bool AccessibleItemAction(int segment, const std::string& action) override;

    void Draw(PlatformCGContext& c, PlatformFRect dirty) override;
    // One segment: the bezel and its label or image. Subclasses draw their own look.
    virtual void DrawSegment(PlatformCGContext& c, int segment, PlatformFRect frame);
    void MouseDown(const PlatformEvent& e) override;
    void MouseDragged(const PlatformEvent& e) override;
    void MouseUp(const PlatformEvent& e) override;
    bool KeyDown(const PlatformEvent& e) override;
    std::string DumpValue() const override;

protected:
    int PressedSegment() const { return fPressedSegment; }

private:
    void Choose(int segment);
    bool Valid(int segment) const { return segment >= 0 && segment < int(fSegments.size()); }

    struct Segment {
        std::string label;
        std::string accessibleName;
        PlatformImage image;
        int32_t tag = 0;
        bool enabled = true;
        bool selected = false;
        float width = 0;
    };
    std::vector<Segment> fSegments;
    PlatformSegmentTracking fMode = PlatformSegmentTracking::SelectOne;
    int fSelectedSegment = -1;
    int fPressedSegment = -1;
    int fFocusSegment = 0;
};

// A label: one line or wrapped, optionally selectable; no border, no background unless asked.
class PlatformStaticText : public PlatformControl {
public:
    explicit PlatformStaticText(PlatformFRect frame = {}, std::string text = {});
    std::string ClassName() const override { return "PlatformStaticText"; }

    void SetStringValue(std::string value) override;
    void SetTextColor(PlatformRGBA color);
    PlatformRGBA TextColor() const { return fColor; }
    void SetWraps(bool wraps);
    bool Wraps() const { return fWraps; }
    void SetSelectable(bool selectable) { fSelectable = selectable; }
    bool IsSelectable() const { return fSelectable; }
    void SetAlignment(PlatformTextAlignment alignment);
    void SetDrawsBackground(bool draws, PlatformRGBA color = {1, 1, 1, 1});
    void SetBordered(bool bordered);
    // Fits the frame to the text; once fitted, a new text, font or wrapping fits it
    // again (wrapped text keeps the width it was given before the first fit).
    void SizeToFit() override;
    void SetFont(PlatformTextStyle font) override;
    // The lines the text takes at the current width.
    std::vector<std::string> Lines() const;

    bool AcceptsFirstResponder() const override { return false; }
    PlatformAccessibleInfo AccessibleInfo() const override;
    void Draw(PlatformCGContext& c, PlatformFRect dirty) override;

private:
    PlatformRGBA fColor;
    bool fWraps = false;
    bool fSelectable = false;
    PlatformTextAlignment fAlignment = PlatformTextAlignment::Left;
    bool fDrawsBackground = false;
    PlatformRGBA fBackground{1, 1, 1, 1};
    bool fBordered = false;
    bool fFitted = false;
    float fGivenWidth = 0;
};

// A group frame with an optional title around a content view (owned) that holds the
// group's views. Primary boxes are filled; secondary ones only framed.
enum class PlatformBoxType { Primary = 0, Secondary = 1 };

class PlatformBox : public PlatformView {
public:
    explicit PlatformBox(PlatformFRect frame = {});
    ~PlatformBox() override;
    std::string ClassName() const override { return "PlatformBox"; }

    void SetBoxType(PlatformBoxType type);
    PlatformBoxType BoxType() const { return fType; }
    void SetTitle(std::string title);
    const std::string& Title() const { return fTitle; }
    // Without a title line the frame starts at the top.
    void SetShowsTitle(bool shows);
    bool ShowsTitle() const { return fShowsTitle; }
    PlatformView* ContentView() const { return fContent.get(); }

    void FrameDidChange() override { Layout(); }
    void Draw(PlatformCGContext& c, PlatformFRect dirty) override;
    std::string DumpValue() const override;

private:
    void Layout();

    PlatformBoxType fType = PlatformBoxType::Primary;
    std::string fTitle = "Titre";
    bool fShowsTitle = true;
    std::unique_ptr<PlatformView> fContent;
};

// Tabs along the top; each tab owns the view that holds its page, shown while it is
// chosen. Identifiers are the caller's numbers.
class PlatformTabView : public PlatformView {
public:
    explicit PlatformTabView(PlatformFRect frame = {});
    ~PlatformTabView() override;
    std::string ClassName() const override { return "PlatformTabView"; }

    int NumberOfTabs() const { return int(fTabs.size()); }
    // Index -1 or past the end appends; the new tab's view fills the content rectangle.
    void InsertTab(int32_t identifier, std::string label, int index = -1);
    void AddTab(int32_t identifier, std::string label) { InsertTab(identifier, std::move(label)); }
    void RemoveTab(int index);
    int IndexOfIdentifier(int32_t identifier) const;  // -1 when none
    int32_t IdentifierAt(int index) const;
    void SetLabel(int index, std::string label);
    std::string Label(int index) const;
    PlatformView* TabViewAt(int index) const;

    // -1 when there is no tab.
    int SelectedIndex() const { return fSelected; }
    // Selecting by the program tells the delegate too, as the platform does.
    void SelectTab(int index);
    void SetDidSelect(std::function<void(PlatformTabView&, int)> fn) { fDidSelect = std::move(fn); }

    // Where the pages go, in the tab view's coordinates.
    PlatformFRect ContentRect() const;
    PlatformFRect TabRect(int index) const;

    bool AcceptsFirstResponder() const override { return !fTabs.empty() && IsVisibleInWindow(); }
    void FrameDidChange() override;
    void Draw(PlatformCGContext& c, PlatformFRect dirty) override;
    void MouseDown(const PlatformEvent& e) override;
    bool KeyDown(const PlatformEvent& e) override;
    // Control-Tab and Control-Shift-Tab (or with the command key) turn the pages,
    // wherever the focus is.
    bool PerformKeyEquivalent(const PlatformEvent& e) override;
    std::string DumpValue() const override;
    // The strip, named as set (else by its chosen page), and its tabs as items.
    void SetAccessibleName(std::string name) { fAccessibleName = std::move(name); }
    PlatformAccessibleInfo AccessibleInfo() const override;
    int AccessibleItemCount() const override { return NumberOfTabs(); }
    PlatformAccessibleInfo AccessibleItem(int index) const override;
    bool AccessibleItemAction(int index, const std::string& action) override;

private:
    struct Tab {
        int32_t identifier;
        std::string label;
        std::unique_ptr<PlatformView> view;
    };
    std::vector<Tab> fTabs;
    int fSelected = -1;
    std::function<void(PlatformTabView&, int)> fDidSelect;
    std::string fAccessibleName;
};
