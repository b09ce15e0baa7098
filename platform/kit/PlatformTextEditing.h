// Text editing in the kit: one editing engine (text, selection, undo, clipboard, keys)
// shared by the one-line fields, through the window's field editor, and by the
// multi-line text view. Offsets count characters (code points), not bytes. Cut, copy
// and paste go through the general pasteboard as UTF-8 text.
#pragma once

#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformMenu.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The standard editing commands, numbered as the program's Edit menu tags them.
enum class PlatformEditAction { Undo = 11, Cut = 12, Copy = 13, Paste = 14, Delete = 15, SelectAll = 16, Redo = 17 };
// The action of an Edit menu tag, or null for other tags.
std::optional<PlatformEditAction> PlatformEditActionForTag(int32_t tag);

class PlatformTextBuffer {
public:
    PlatformTextBuffer() = default;
    virtual ~PlatformTextBuffer() = default;

    std::string Text() const;
    // Replaces everything, as the program does it: no undo, caret at the end.
    void SetText(const std::string& utf8);
    size_t Length() const { return fText.size(); }

    size_t SelectionStart() const { return fStart; }
    size_t SelectionEnd() const { return fStart + fLength; }
    bool HasSelection() const { return fLength > 0; }
    // Clamped to the text; start may be past end (they are put in order).
    void SetSelection(size_t start, size_t end);
    void SelectAll() { SetSelection(0, fText.size()); }
    std::string SelectedText() const;

    // Replaces the selection as typing does (undoable); false when refused.
    bool InsertText(const std::string& utf8);
    // Replaces a range; the caret goes after the new text. false when refused.
    bool Replace(size_t start, size_t length, const std::string& utf8, bool coalesce = false);

    bool CanPerform(PlatformEditAction action) const;
    bool Perform(PlatformEditAction action);
    bool CanUndo() const { return !fUndo.empty(); }
    bool CanRedo() const { return !fRedo.empty(); }

    // Editing keys: characters, Delete, forward delete, arrows (shift extends), Home,
    // End, and command with Z, X, C, V, A. false for keys it leaves to others.
    bool HandleKey(const PlatformEvent& e, bool multiLine);

    // Secure text never leaves by the clipboard.
    void SetSecure(bool secure) { fSecure = secure; }
    bool IsSecure() const { return fSecure; }

    // Asked before each change (range in the old text, new text); false refuses it.
    std::function<bool(size_t start, size_t length, const std::string& replacement)> shouldChange;
    // Told after each change of the text.
    std::function<void()> didChange;
    // Told after the selection moved without a change of the text.
    std::function<void()> didChangeSelection;

    // Words: letters and digits, with an apostrophe between two letters ("l'été").
    // The word around an offset (empty where there is none), the start of the word
    // before it and the end of the word after it.
    static std::pair<size_t, size_t> WordAt(std::u32string_view text, size_t at);
    static size_t PreviousWordStart(std::u32string_view text, size_t at);
    static size_t NextWordEnd(std::u32string_view text, size_t at);
    // Selects the word around an offset (a double click).
    void SelectWordAt(size_t at);

    static std::u32string Decode(const std::string& utf8);
    static std::string Encode(std::u32string_view text);

protected:
    const std::u32string& Chars() const { return fText; }
    // The end of the selection that moves (the other is the anchor Shift keeps).
    size_t Caret() const { return fStart == fAnchor ? fStart + fLength : fStart; }
    void MoveCaret(size_t to, bool extend);

private:
    struct Step {
        size_t start;
        std::u32string removed;
        std::u32string inserted;
        size_t selStart, selLength;  // before the change
        bool typing;
    };
    bool Apply(size_t start, size_t length, std::u32string inserted, bool typing, bool record);

    std::u32string fText;
    size_t fStart = 0;
    size_t fLength = 0;
    size_t fAnchor = 0;  // the fixed end while shift extends
    bool fTypingOpen = false;  // the next character typed joins the last undo step
    std::vector<Step> fUndo;
    std::vector<Step> fRedo;
    bool fSecure = false;
};

class PlatformTextField;

// The editor a window lends to the one-line field being edited. Change notifications
// carry it, as the desktop's do; it exists for a field only while the field edits.
class PlatformFieldEditor : public PlatformTextBuffer {
public:
    // The window's editor (made on first use).
    static PlatformFieldEditor& ForWindow(PlatformWindow& window);
    PlatformTextField* Client() const { return fClient; }

private:
    friend class PlatformTextField;
    PlatformTextField* fClient = nullptr;
};

// A one-line field. Focus starts editing through the window's field editor (all text
// selected); the first change tells begin-editing, each change tells its text, Return
// sends the action, and losing the focus (or Return) tells the end of editing.
class PlatformTextField : public PlatformControl {
public:
    using Notice = std::function<void(PlatformTextField&, PlatformFieldEditor&)>;

    explicit PlatformTextField(PlatformFRect frame = {});
    ~PlatformTextField() override;
    std::string ClassName() const override { return "PlatformTextField"; }

    void SetStringValue(std::string value) override;
    std::string StringValue() const override;
    void SetEditable(bool editable) { fEditable = editable; }
    bool IsEditable() const { return fEditable; }
    void SetPlaceholder(std::string text);
    void SetBezeled(bool bezeled);
    void SetRoundedBezel(bool rounded);
    bool HasRoundedBezel() const { return fRoundedBezel; }
    void SetAlignment(PlatformTextAlignment alignment);

    void SetDidBeginEditing(Notice fn) { fDidBegin = std::move(fn); }
    void SetDidChange(Notice fn) { fDidChange = std::move(fn); }
    void SetDidEndEditing(Notice fn) { fDidEnd = std::move(fn); }
    // Told when the field takes the focus.
    void SetDidBecomeFirstResponder(std::function<void(PlatformTextField&)> fn) { fDidFocus = std::move(fn); }
    // Sees each key before the field edits with it (not Tab, Return, Escape or keys
    // with the command key); false consumes the key.
    void SetKeyFilter(std::function<bool(const PlatformEvent&)> fn) { fKeyFilter = std::move(fn); }

    // The field editor while the field edits, else null.
    PlatformFieldEditor* CurrentEditor() const { return fEditor; }
    bool IsEditing() const { return fEditor != nullptr; }
    // The caret's blink: hidden for half of each beat by whoever runs the loop.
    void SetCaretShown(bool shown);
    bool CaretShown() const { return fCaretShown; }

    // Focus changes, as the window makes them.
    bool BecomeFirstResponder() override;
    bool ResignFirstResponder() override;
    // The Edit menu's items (tags 11 to 16) act on the field while it edits.
    std::optional<bool> Validate(PlatformMenuItem& item) override;
    bool MenuAction(PlatformMenuItem& item) override;

    // Edit menu: whether an item applies (null: not an editing command), and carrying
    // it out on the field.
    std::optional<bool> ValidateEditAction(PlatformEditAction action) const;
    bool PerformEditAction(PlatformEditAction action);

    bool AcceptsFirstResponder() const override { return IsEnabled() && (fEditable || fSelectable) && IsVisibleInWindow(); }
    // Rounded fields search: Tab reaches them, but a window does not open in one.
    bool IsTextEntry() const override { return fEditable && !HasRoundedBezel(); }
    void Draw(PlatformCGContext& c, PlatformFRect dirty) override;
    void MouseDown(const PlatformEvent& e) override;
    void MouseDragged(const PlatformEvent& e) override;
    bool KeyDown(const PlatformEvent& e) override;
    std::string DumpValue() const override;
    PlatformAccessibleInfo AccessibleInfo() const override;
    bool AccessibleSetText(const std::string& utf8) override;

protected:
    // What the field shows of its text (secure fields hide it).
    virtual std::string Shown(const std::string& text) const { return text; }
    // The rectangle the text is laid out in.
    virtual PlatformFRect TextRect() const;
    // Ends editing if it began, sends the action; the text stays selected.
    virtual void Validate();
    void BeginEditingIfNeeded();
    void EndEditing();
    size_t OffsetAt(PlatformFPoint viewPoint) const;

    bool fBezeled = true;
    bool fRoundedBezel = false;

private:
    void Notify(const Notice& fn);
    void EditorChanged();

    std::string fValue;
    std::string fPlaceholder;
    bool fEditable = true;
    bool fSelectable = true;
    PlatformTextAlignment fAlignment = PlatformTextAlignment::Left;
    PlatformFieldEditor* fEditor = nullptr;
    bool fCaretShown = true;
    bool fBegan = false;  // begin-editing told since the focus came
    float fScroll = 0;    // horizontal scroll of long texts
    size_t fDragAnchor = 0;  // where the press that selects began
    Notice fDidBegin, fDidChange, fDidEnd;
    std::function<void(PlatformTextField&)> fDidFocus;
    std::function<bool(const PlatformEvent&)> fKeyFilter;
};

// Shows bullets; its text cannot be cut or copied.
class PlatformSecureTextField : public PlatformTextField {
public:
    explicit PlatformSecureTextField(PlatformFRect frame = {});
    std::string ClassName() const override { return "PlatformSecureTextField"; }
    bool BecomeFirstResponder() override;
    bool ResignFirstResponder() override;
    std::string DumpValue() const override;
    PlatformAccessibleInfo AccessibleInfo() const override;

protected:
    std::string Shown(const std::string& text) const override;
};

// A rounded field with a search mark, a clear button while it holds text, and the
// recent searches (remembered at each Return) offered from the search mark.
// Tags of a search menu template's items: shown only when there are recent searches
// (a title or a separator), the place of the recent searches, the item that forgets them.
// Items with other tags are ordinary items, performed when chosen.
inline constexpr int32_t kPlatformSearchFieldRecentsTitleMenuItemTag = 1000;
inline constexpr int32_t kPlatformSearchFieldRecentsMenuItemTag = 1001;
inline constexpr int32_t kPlatformSearchFieldClearRecentsMenuItemTag = 1002;

class PlatformSearchField : public PlatformTextField {
public:
    explicit PlatformSearchField(PlatformFRect frame = {});
    ~PlatformSearchField() override;
    std::string ClassName() const override { return "PlatformSearchField"; }
    bool IsTextEntry() const override { return false; }

    // The menu under the magnifier, built from the template each time it opens; without
    // one the magnifier offers the recent searches alone.
    void SetSearchMenuTemplate(std::unique_ptr<PlatformMenu> menu);
    PlatformMenu* SearchMenuTemplate() const { return fSearchMenu.get(); }

    void SetMaximumRecents(int count);
    const std::vector<std::string>& RecentSearches() const { return fRecents; }
    void SetRecentSearches(std::vector<std::string> recents);
    // Sends the action for every change too (the field searches as one types).
    void SetSendsSearchStringImmediately(bool flag) { fImmediate = flag; }

    void Draw(PlatformCGContext& c, PlatformFRect dirty) override;
    void MouseDown(const PlatformEvent& e) override;

protected:
    PlatformFRect TextRect() const override;
    void Validate() override;

private:
    PlatformFRect CancelRect() const;
    PlatformFRect SearchMarkRect() const;
    void Remember(const std::string& text);

    void RunSearchMenu();

    std::vector<std::string> fRecents;
    std::unique_ptr<PlatformMenu> fSearchMenu;
    int fMaxRecents = 10;
    bool fImmediate = false;
};

// Multi-line editable text wrapped at the view's width.
class PlatformTextView : public PlatformView, public PlatformTextBuffer {
public:
    explicit PlatformTextView(PlatformFRect frame = {});
    std::string ClassName() const override { return "PlatformTextView"; }

    void SetEditable(bool editable) { fEditable = editable; }
    bool IsEditable() const { return fEditable; }
    void SetSelectable(bool selectable) { fSelectable = selectable; }
    void SetFont(PlatformTextStyle font);
    const PlatformTextStyle& Font() const { return fFont; }
    void SetTextColor(PlatformRGBA color);
    void SetBackgroundColor(PlatformRGBA color);
    PlatformRGBA BackgroundColor() const { return fBackground; }
    // What a screen reader calls the text (UTF-8); none by default.
    void SetAccessibleName(std::string name) { fAccessibleName = std::move(name); }
    void SetDrawsBackground(bool draws);

    std::optional<bool> ValidateEditAction(PlatformEditAction action) const;
    bool PerformEditAction(PlatformEditAction action);

    // Focus changes, as the window makes them; the hook hears of the focus coming.
    bool BecomeFirstResponder() override;
    bool ResignFirstResponder() override {
        fFocused = false;
        SetNeedsDisplay();
        return true;
    }
    std::function<void()> didBecomeFirstResponder;
    std::optional<bool> Validate(PlatformMenuItem& item) override;
    bool MenuAction(PlatformMenuItem& item) override;

    // The wrapped lines: start offset and length of each.
    struct Line {
        size_t start;
        size_t length;
    };
    std::vector<Line> Lines() const;
    float LineHeight() const;

    bool AcceptsFirstResponder() const override { return (fEditable || fSelectable) && IsVisibleInWindow(); }
    bool IsTextEntry() const override { return fEditable; }
    void Draw(PlatformCGContext& c, PlatformFRect dirty) override;
    void MouseDown(const PlatformEvent& e) override;
    void MouseDragged(const PlatformEvent& e) override;
    bool KeyDown(const PlatformEvent& e) override;
    std::string DumpValue() const override;
    PlatformAccessibleInfo AccessibleInfo() const override;

private:
    size_t OffsetAt(PlatformFPoint p) const;
    void TextChanged();

    bool fEditable = true;
    bool fSelectable = true;
    PlatformTextStyle fFont;
    PlatformRGBA fColor{0, 0, 0, 1};
    PlatformRGBA fBackground{1, 1, 1, 1};
    bool fDrawsBackground = true;
    bool fFocused = false;
    size_t fDragAnchor = 0;
    std::string fAccessibleName;
};
