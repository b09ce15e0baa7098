#include "platform/kit/PlatformTextEditing.h"

#include "platform/System.h"
#include "platform/kit/PlatformItemList.h"
#include "platform/wm/PlatformPasteboard.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>

namespace {

constexpr char32_t kUp = 0xF700, kDown = 0xF701, kLeft = 0xF702, kRight = 0xF703;
constexpr char32_t kHome = 0xF729, kEnd = 0xF72B, kForwardDelete = 0xF728;
constexpr char32_t kBackspace = 0x7F;

// Program callbacks never get out of the kit.
template <typename Fn>
void Safely(const Fn& fn) {
    PlatformGuardCallback("text editing", fn);
}

float Width(const PlatformTextStyle& style, const std::string& utf8) {
    return float(PlatformTheme::TextWidth(style, utf8));
}

}  // namespace

std::optional<PlatformEditAction> PlatformEditActionForTag(int32_t tag) {
    if (tag >= 11 && tag <= 16) return PlatformEditAction(tag);
    return std::nullopt;
}

// The editing engine

std::u32string PlatformTextBuffer::Decode(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const uint8_t b = uint8_t(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            // A broken byte stands for itself as a replacement character.
            out += U'\uFFFD';
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const uint8_t n = uint8_t(s[i + size_t(k)]);
            if ((n & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (n & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not characters.
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += c;
        i += size_t(extra) + 1;
    }
    return out;
}

std::string PlatformTextBuffer::Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t ch : text) {
        if (ch < 0x80) {
            out += char(ch);
        } else if (ch < 0x800) {
            out += char(0xC0 | (ch >> 6));
            out += char(0x80 | (ch & 0x3F));
        } else if (ch < 0x10000) {
            out += char(0xE0 | (ch >> 12));
            out += char(0x80 | ((ch >> 6) & 0x3F));
            out += char(0x80 | (ch & 0x3F));
        } else {
            out += char(0xF0 | (ch >> 18));
            out += char(0x80 | ((ch >> 12) & 0x3F));
            out += char(0x80 | ((ch >> 6) & 0x3F));
            out += char(0x80 | (ch & 0x3F));
        }
    }
    return out;
}

std::string PlatformTextBuffer::Text() const { return Encode(fText); }

void PlatformTextBuffer::SetText(const std::string& utf8) {
    fText = Decode(utf8);
    fStart = fText.size();
    fLength = 0;
    fAnchor = fStart;
    fTypingOpen = false;
    fUndo.clear();
    fRedo.clear();
}

void PlatformTextBuffer::SetSelection(size_t start, size_t end) {
    start = std::min(start, fText.size());
    end = std::min(end, fText.size());
    if (start > end) std::swap(start, end);
    fStart = start;
    fLength = end - start;
    fAnchor = start;
    fTypingOpen = false;
    if (didChangeSelection) Safely(didChangeSelection);
}

std::string PlatformTextBuffer::SelectedText() const { return Encode(std::u32string_view(fText).substr(fStart, fLength)); }

bool PlatformTextBuffer::Apply(size_t start, size_t length, std::u32string inserted, bool typing, bool record) {
    start = std::min(start, fText.size());
    length = std::min(length, fText.size() - start);
    if (shouldChange) {
        bool allowed = false;
        Safely([&] { allowed = shouldChange(start, length, Encode(inserted)); });
        if (!allowed) return false;
    }
    Step step{start, fText.substr(start, length), inserted, fStart, fLength, typing};
    fText.replace(start, length, inserted);
    fStart = start + inserted.size();
    fLength = 0;
    fAnchor = fStart;
    if (record) {
        fRedo.clear();
        // Characters typed one after the other undo together.
        Step* last = fUndo.empty() ? nullptr : &fUndo.back();
        if (typing && fTypingOpen && last && last->typing && step.removed.empty() &&
            last->start + last->inserted.size() == start)
            last->inserted += step.inserted;
        else
            fUndo.push_back(std::move(step));
    }
    fTypingOpen = typing;
    if (didChange) Safely(didChange);
    return true;
}

bool PlatformTextBuffer::Replace(size_t start, size_t length, const std::string& utf8, bool coalesce) {
    return Apply(start, length, Decode(utf8), coalesce, true);
}

bool PlatformTextBuffer::InsertText(const std::string& utf8) { return Apply(fStart, fLength, Decode(utf8), false, true); }

bool PlatformTextBuffer::CanPerform(PlatformEditAction action) const {
    switch (action) {
        case PlatformEditAction::Undo:
            return CanUndo();
        case PlatformEditAction::Redo:
            return CanRedo();
        case PlatformEditAction::Cut:
        case PlatformEditAction::Copy:
            return fLength > 0 && !fSecure;
        case PlatformEditAction::Delete:
            return fLength > 0;
        case PlatformEditAction::Paste:
            return PlatformPasteboard::General().Has(kPlatformTextType);
        case PlatformEditAction::SelectAll:
            return true;
    }
    return false;
}

bool PlatformTextBuffer::Perform(PlatformEditAction action) {
    if (!CanPerform(action)) return false;
    switch (action) {
        case PlatformEditAction::Undo: {
            Step step = fUndo.back();
            fUndo.pop_back();
            if (!Apply(step.start, step.inserted.size(), step.removed, false, false)) {
                fUndo.push_back(std::move(step));
                return false;
            }
            fStart = std::min(step.selStart, fText.size());
            fLength = std::min(step.selLength, fText.size() - fStart);
            fAnchor = fStart;
            fRedo.push_back(std::move(step));
            return true;
        }
        case PlatformEditAction::Redo: {
            Step step = fRedo.back();
            fRedo.pop_back();
            if (!Apply(step.start, step.removed.size(), step.inserted, false, false)) {
                fRedo.push_back(std::move(step));
                return false;
            }
            step.typing = false;
            fUndo.push_back(std::move(step));
            return true;
        }
        case PlatformEditAction::Cut:
            PlatformPasteboard::General().ClearContents();
            PlatformPasteboard::General().SetString(SelectedText());
            return Apply(fStart, fLength, {}, false, true);
        case PlatformEditAction::Copy:
            PlatformPasteboard::General().ClearContents();
            PlatformPasteboard::General().SetString(SelectedText());
            return true;
        case PlatformEditAction::Delete:
            return Apply(fStart, fLength, {}, false, true);
        case PlatformEditAction::Paste:
            return Apply(fStart, fLength, Decode(PlatformPasteboard::General().String().value_or("")), false, true);
        case PlatformEditAction::SelectAll:
            SelectAll();
            return true;
    }
    return false;
}

void PlatformTextBuffer::MoveCaret(size_t to, bool extend) {
    to = std::min(to, fText.size());
    // Typing after the caret moved is a new step to undo.
    fTypingOpen = false;
    if (extend) {
        // The anchor stays; the moving end is the one away from it.
        const size_t a = fAnchor;
        fStart = std::min(a, to);
        fLength = std::max(a, to) - fStart;
        fAnchor = a;
    } else {
        fStart = to;
        fLength = 0;
        fAnchor = to;
    }
    if (didChangeSelection) Safely(didChangeSelection);
}

namespace {

bool IsLetter(char32_t c) {
    if (c < 0x80) return (c >= U'0' && c <= U'9') || ((c | 0x20) >= U'a' && (c | 0x20) <= U'z');
    // Latin-1 signs and punctuation, general punctuation and the function keys are not.
    if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
    if (c >= 0x2000 && c <= 0x2BFF) return false;
    return c < 0xF700 || c > 0xF8FF;
}

bool IsApostrophe(char32_t c) { return c == U'\'' || c == 0x2019; }

// Part of a word: a letter, or an apostrophe with letters on both sides.
bool InWord(std::u32string_view t, size_t i) {
    if (i >= t.size()) return false;
    if (IsLetter(t[i])) return true;
    return IsApostrophe(t[i]) && i > 0 && i + 1 < t.size() && IsLetter(t[i - 1]) && IsLetter(t[i + 1]);
}

}  // namespace

std::pair<size_t, size_t> PlatformTextBuffer::WordAt(std::u32string_view text, size_t at) {
    at = std::min(at, text.size());
    // A click just after a word's last letter still means that word.
    if (!InWord(text, at) && at > 0 && InWord(text, at - 1)) --at;
    if (!InWord(text, at)) return {at, at};
    size_t start = at, end = at;
    while (start > 0 && InWord(text, start - 1)) --start;
    while (end < text.size() && InWord(text, end)) ++end;
    return {start, end};
}

size_t PlatformTextBuffer::PreviousWordStart(std::u32string_view text, size_t at) {
    at = std::min(at, text.size());
    while (at > 0 && !InWord(text, at - 1)) --at;
    while (at > 0 && InWord(text, at - 1)) --at;
    return at;
}

size_t PlatformTextBuffer::NextWordEnd(std::u32string_view text, size_t at) {
    while (at < text.size() && !InWord(text, at)) ++at;
    while (at < text.size() && InWord(text, at)) ++at;
    return std::min(at, text.size());
}

void PlatformTextBuffer::SelectWordAt(size_t at) {
    const auto [start, end] = WordAt(fText, at);
    SetSelection(start, end);
}

bool PlatformTextBuffer::HandleKey(const PlatformEvent& e, bool multiLine) {
    const bool shift = e.modifiers & kPlatformShiftKey;
    // Word moves: Ctrl (the command key here) or Option with the side arrows.
    if ((e.ch == kLeft || e.ch == kRight) &&
        (e.modifiers & (kPlatformCmdKey | kPlatformControlKey | kPlatformOptionKey))) {
        const size_t caret = fStart == fAnchor ? fStart + fLength : fStart;
        MoveCaret(e.ch == kLeft ? PreviousWordStart(fText, caret) : NextWordEnd(fText, caret), shift);
        return true;
    }
    if (e.modifiers & kPlatformCmdKey) {
        switch (e.ch) {
            case U'z':
            case U'Z':
                Perform(shift ? PlatformEditAction::Redo : PlatformEditAction::Undo);
                return true;
            case U'x':
            case U'X':
                Perform(PlatformEditAction::Cut);
                return true;
            case U'c':
            case U'C':
                Perform(PlatformEditAction::Copy);
                return true;
            case U'v':
            case U'V':
                Perform(PlatformEditAction::Paste);
                return true;
            case U'a':
            case U'A':
                Perform(PlatformEditAction::SelectAll);
                return true;
            default:
                return false;
        }
    }
    if (e.modifiers & kPlatformControlKey) return false;
    // The end the caret moves from: with shift the one away from the anchor.
    const size_t caret = fStart == fAnchor ? fStart + fLength : fStart;
    switch (e.ch) {
        case kLeft:
            if (!shift && fLength > 0) MoveCaret(fStart, false);
            else MoveCaret(caret > 0 ? caret - 1 : 0, shift);
            return true;
        case kRight:
            if (!shift && fLength > 0) MoveCaret(fStart + fLength, false);
            else MoveCaret(caret + 1, shift);
            return true;
        case kHome:
        case kUp:
            MoveCaret(0, shift);
            return true;
        case kEnd:
        case kDown:
            MoveCaret(fText.size(), shift);
            return true;
        case kBackspace:
            if (fLength > 0) Apply(fStart, fLength, {}, false, true);
            else if (fStart > 0) Apply(fStart - 1, 1, {}, false, true);
            return true;
        case kForwardDelete:
            if (fLength > 0) Apply(fStart, fLength, {}, false, true);
            else if (fStart < fText.size()) Apply(fStart, 1, {}, false, true);
            return true;
        case U'\t':
            if (!multiLine) return false;
            Apply(fStart, fLength, U"\t", true, true);
            return true;
        case U'\r':
        case 0x03:
            if (!multiLine) return false;
            // A new line closes the typing that undoes as one step.
            Apply(fStart, fLength, U"\n", false, true);
            return true;
        default:
            break;
    }
    if (e.ch < 0x20 || e.ch == 0x7F || (e.ch >= 0xF700 && e.ch <= 0xF8FF)) return false;
    Apply(fStart, fLength, std::u32string(1, e.ch), true, true);
    return true;
}

// The field editor

PlatformFieldEditor& PlatformFieldEditor::ForWindow(PlatformWindow& window) {
    // Keyed by the window's number: numbers are never reused.
    static std::map<uint32_t, std::unique_ptr<PlatformFieldEditor>> editors;
    auto& editor = editors[window.Id()];
    if (!editor) editor = std::make_unique<PlatformFieldEditor>();
    return *editor;
}

// One-line fields

PlatformTextField::PlatformTextField(PlatformFRect frame) : PlatformControl(frame) {}

PlatformTextField::~PlatformTextField() {
    // Going away: the editor lets go without telling anyone, and forgets a secret.
    if (fEditor) {
        if (fEditor->IsSecure()) {
            fEditor->SetText({});
            fEditor->SetSecure(false);
        }
        fEditor->fClient = nullptr;
        fEditor->didChange = nullptr;
        fEditor->didChangeSelection = nullptr;
        fEditor->shouldChange = nullptr;
    }
}

void PlatformTextField::SetStringValue(std::string value) {
    fValue = std::move(value);
    if (fEditor) fEditor->SetText(fValue);
    SetNeedsDisplay();
}

std::string PlatformTextField::StringValue() const { return fEditor ? fEditor->Text() : fValue; }

void PlatformTextField::SetRoundedBezel(bool rounded) {
    fRoundedBezel = rounded;
    SetNeedsDisplay();
}

void PlatformTextField::SetPlaceholder(std::string text) {
    fPlaceholder = std::move(text);
    SetNeedsDisplay();
}

void PlatformTextField::SetBezeled(bool bezeled) {
    fBezeled = bezeled;
    SetNeedsDisplay();
}

void PlatformTextField::SetAlignment(PlatformTextAlignment alignment) {
    fAlignment = alignment;
    SetNeedsDisplay();
}

void PlatformTextField::Notify(const Notice& fn) {
    if (!fn || !fEditor) return;
    Safely([&] { fn(*this, *fEditor); });
}

bool PlatformTextField::BecomeFirstResponder() {
    PlatformWindow* w = Window();
    if (!w || !AcceptsFirstResponder()) return false;
    if (!fEditor) {
        PlatformFieldEditor& editor = PlatformFieldEditor::ForWindow(*w);
        // Another field of the window still holding the editor finishes first.
        if (editor.fClient && editor.fClient != this) editor.fClient->EndEditing();
        editor.fClient = this;
        editor.SetText(fValue);
        editor.SelectAll();
        editor.shouldChange = nullptr;
        editor.didChange = [this] { EditorChanged(); };
        editor.didChangeSelection = [this] { SetNeedsDisplay(); };
        fEditor = &editor;
        fBegan = false;
        fScroll = 0;
    }
    SetNeedsDisplay();
    if (fDidFocus) {
        auto fn = fDidFocus;
        Safely([&] { fn(*this); });
    }
    return true;
}

bool PlatformTextField::ResignFirstResponder() {
    EndEditing();
    SetNeedsDisplay();
    return true;
}

void PlatformTextField::BeginEditingIfNeeded() {
    if (fBegan || !fEditor) return;
    fBegan = true;
    Notify(fDidBegin);
}

void PlatformTextField::EditorChanged() {
    BeginEditingIfNeeded();
    Notify(fDidChange);
    SetNeedsDisplay();
}

void PlatformTextField::EndEditing() {
    if (!fEditor) return;
    fValue = fEditor->Text();
    if (fBegan) {
        fBegan = false;
        Notify(fDidEnd);
    }
    // The notice may have ended editing already (focus moved from inside it).
    if (!fEditor) return;
    fEditor->fClient = nullptr;
    fEditor->didChange = nullptr;
    fEditor->didChangeSelection = nullptr;
    fEditor = nullptr;
}

void PlatformTextField::Validate() {
    if (fEditor) {
        fValue = fEditor->Text();
        if (fBegan) {
            fBegan = false;
            Notify(fDidEnd);
        }
    }
    SendAction();
    if (fEditor) fEditor->SelectAll();
    SetNeedsDisplay();
}

std::optional<bool> PlatformTextField::ValidateEditAction(PlatformEditAction action) const {
    if (!fEditor) return false;
    if (!fEditable && (action == PlatformEditAction::Cut || action == PlatformEditAction::Paste ||
                       action == PlatformEditAction::Delete || action == PlatformEditAction::Undo ||
                       action == PlatformEditAction::Redo))
        return false;
    return fEditor->CanPerform(action);
}

bool PlatformTextField::PerformEditAction(PlatformEditAction action) {
    if (ValidateEditAction(action) != true) return false;
    return fEditor->Perform(action);
}

PlatformFRect PlatformTextField::TextRect() const {
    const PlatformFRect b = Bounds();
    return PlatformMakeRect(b.origin.x + 6, b.origin.y, std::max(0.f, b.size.width - 12), b.size.height);
}

size_t PlatformTextField::OffsetAt(PlatformFPoint p) const {
    const std::u32string chars = PlatformTextBuffer::Decode(StringValue());
    const float x = p.x - TextRect().origin.x + fScroll;
    size_t best = 0;
    float bestDistance = std::abs(x);
    for (size_t i = 1; i <= chars.size(); ++i) {
        const float w = Width(fFont, Shown(PlatformTextBuffer::Encode(std::u32string_view(chars).substr(0, i))));
        if (std::abs(x - w) < bestDistance) {
            bestDistance = std::abs(x - w);
            best = i;
        }
    }
    return best;
}

void PlatformTextField::Draw(PlatformCGContext& c, PlatformFRect) {
    const PlatformFRect b = Bounds();
    PlatformThemeState s = ThemeState();
    s.focused = fEditor != nullptr && HasFocus();
    if (fBezeled) PlatformTheme::DrawTextFieldBezel(c, b, s, fRoundedBezel);
    const PlatformFRect r = TextRect();
    const std::string text = StringValue();
    const PlatformRGBA color = PlatformTheme::TextColor(IsEnabled());
    c.SaveGState();
    c.ClipToRect(r);
    if (text.empty() && !fPlaceholder.empty() && !fEditor) {
        PlatformTheme::DrawLabel(c, r, fFont, PlatformTheme::TextColor(false), fPlaceholder, fAlignment);
        c.RestoreGState();
        return;
    }
    const std::u32string chars = PlatformTextBuffer::Decode(text);
    auto prefixWidth = [&](size_t n) {
        return Width(fFont, Shown(PlatformTextBuffer::Encode(std::u32string_view(chars).substr(0, n))));
    };
    const float full = Width(fFont, Shown(text));
    float origin = r.origin.x;
    if (!fEditor) {
        fScroll = 0;
        if (fAlignment == PlatformTextAlignment::Right) origin = r.MaxX() - full;
        if (fAlignment == PlatformTextAlignment::Center) origin = std::floor(r.origin.x + (r.size.width - full) / 2);
    } else {
        // Long texts scroll to keep the caret in sight.
        const float caretX = prefixWidth(fEditor->SelectionEnd());
        if (caretX - fScroll > r.size.width - 1) fScroll = caretX - r.size.width + 1;
        if (caretX < fScroll) fScroll = caretX;
        origin -= fScroll;
        const float x0 = origin + prefixWidth(fEditor->SelectionStart());
        if (fEditor->HasSelection()) {
            PlatformRGBA sel = PlatformTheme::SelectionBackground(s.focused);
            sel.a = 0.35f;
            c.SetRGBFillColor(sel);
            c.FillRect(PlatformMakeRect(x0, r.origin.y + 4, origin + prefixWidth(fEditor->SelectionEnd()) - x0,
                                        r.size.height - 8));
        } else if (s.focused && fCaretShown) {
            c.SetRGBFillColor(PlatformTheme::TextColor(true));
            c.FillRect(PlatformMakeRect(std::round(x0), r.origin.y + 4, 1, r.size.height - 8));
        }
    }
    PlatformTheme::DrawLabel(c, PlatformMakeRect(origin, r.origin.y, std::max(full + 2, r.MaxX() - origin), r.size.height),
                             fFont, color, Shown(text));
    c.RestoreGState();
}

void PlatformTextField::SetCaretShown(bool shown) {
    if (fCaretShown == shown) return;
    fCaretShown = shown;
    SetNeedsDisplay();
}

void PlatformTextField::MouseDown(const PlatformEvent& e) {
    if (!IsEnabled()) return;
    if (!fEditor) {
        if (PlatformWindow* w = Window()) w->MakeFirstResponder(this);
        if (!fEditor) return;
    }
    const size_t at = OffsetAt(ConvertFromWindow(e.where));
    fDragAnchor = at;
    if (e.clicks >= 3) {
        fEditor->SelectAll();
    } else if (e.clicks == 2) {
        fEditor->SelectWordAt(at);
    } else if (e.modifiers & kPlatformShiftKey) {
        fDragAnchor = fEditor->SelectionStart();
        fEditor->SetSelection(std::min(at, fEditor->SelectionStart()), std::max(at, fEditor->SelectionEnd()));
    } else {
        fEditor->SetSelection(at, at);
    }
    SetNeedsDisplay();
}

void PlatformTextField::MouseDragged(const PlatformEvent& e) {
    if (!fEditor) return;
    // The selection runs from where the press was to the pointer, either way.
    fEditor->SetSelection(fDragAnchor, OffsetAt(ConvertFromWindow(e.where)));
    SetNeedsDisplay();
}

std::optional<bool> PlatformTextField::Validate(PlatformMenuItem& item) {
    const auto action = PlatformEditActionForTag(item.Tag());
    if (!action || !fEditor) return std::nullopt;
    return ValidateEditAction(*action);
}

bool PlatformTextField::MenuAction(PlatformMenuItem& item) {
    const auto action = PlatformEditActionForTag(item.Tag());
    if (!action || !fEditor) return false;
    PerformEditAction(*action);
    return true;
}

bool PlatformTextField::KeyDown(const PlatformEvent& e) {
    if (!IsEnabled() || !fEditor) return false;
    if ((e.ch == U'\r' || e.ch == 0x03) && !(e.modifiers & kPlatformCmdKey)) {
        // A field without an action of its own lets Return go on to the default button.
        Validate();
        return HasAction();
    }
    if (e.ch == U'\t' || e.ch == 0x1B) return false;
    if (!fEditable) {
        // Read-only: selection moves and copying only.
        const bool cmd = e.modifiers & kPlatformCmdKey;
        const bool allowed = cmd ? (e.ch == U'c' || e.ch == U'a') : (e.ch >= 0xF700 && e.ch <= 0xF72F);
        if (!allowed) return false;
    }
    if (fEditor->IsSecure() && (e.modifiers & kPlatformCmdKey) && (e.ch == U'c' || e.ch == U'x')) return true;
    if (fKeyFilter && !(e.modifiers & kPlatformCmdKey)) {
        bool pass = true;
        auto filter = fKeyFilter;
        Safely([&] { pass = filter(e); });
        if (!pass) return true;
    }
    return fEditor && fEditor->HandleKey(e, false);
}

std::string PlatformTextField::DumpValue() const {
    // The text as shown, then the editing state in brackets.
    std::string out = Shown(StringValue());
    std::string state;
    if (fEditor) {
        state = "sel=" + std::to_string(fEditor->SelectionStart()) + "," + std::to_string(fEditor->SelectionEnd());
        if (fBegan) state += " editing";
    }
    if (!IsEnabled()) state += state.empty() ? "disabled" : " disabled";
    if (!state.empty()) out += " [" + state + "]";
    return out;
}

// Secure fields

PlatformSecureTextField::PlatformSecureTextField(PlatformFRect frame) : PlatformTextField(frame) {}

bool PlatformSecureTextField::BecomeFirstResponder() {
    const bool ok = PlatformTextField::BecomeFirstResponder();
    if (CurrentEditor()) CurrentEditor()->SetSecure(true);
    return ok;
}

bool PlatformSecureTextField::ResignFirstResponder() {
    PlatformFieldEditor* editor = CurrentEditor();
    const bool ok = PlatformTextField::ResignFirstResponder();
    // The window's editor serves other fields next: it forgets the secret and its undo.
    if (editor) {
        editor->SetText({});
        editor->SetSecure(false);
    }
    return ok;
}

std::string PlatformSecureTextField::Shown(const std::string& text) const {
    std::string out;
    for (size_t i = 0, n = PlatformTextBuffer::Decode(text).size(); i < n; ++i) out += "•";
    return out;
}

std::string PlatformSecureTextField::DumpValue() const {
    // Dumps never show the secret either.
    return PlatformTextField::DumpValue();
}

// Search fields

PlatformSearchField::PlatformSearchField(PlatformFRect frame) : PlatformTextField(frame) {
    fRoundedBezel = true;
    SetPlaceholder("Rechercher");
}

void PlatformSearchField::SetMaximumRecents(int count) {
    fMaxRecents = std::max(0, count);
    if (int(fRecents.size()) > fMaxRecents) fRecents.resize(size_t(fMaxRecents));
}

void PlatformSearchField::SetRecentSearches(std::vector<std::string> recents) {
    fRecents = std::move(recents);
    if (int(fRecents.size()) > fMaxRecents) fRecents.resize(size_t(fMaxRecents));
}

void PlatformSearchField::Remember(const std::string& text) {
    if (text.empty() || fMaxRecents == 0) return;
    std::erase(fRecents, text);
    fRecents.insert(fRecents.begin(), text);
    if (int(fRecents.size()) > fMaxRecents) fRecents.resize(size_t(fMaxRecents));
}

PlatformFRect PlatformSearchField::SearchMarkRect() const {
    const PlatformFRect b = Bounds();
    return PlatformMakeRect(b.origin.x + 4, b.origin.y, 20, b.size.height);
}

PlatformFRect PlatformSearchField::CancelRect() const {
    const PlatformFRect b = Bounds();
    return PlatformMakeRect(b.MaxX() - 22, b.origin.y, 20, b.size.height);
}

PlatformFRect PlatformSearchField::TextRect() const {
    const PlatformFRect b = Bounds();
    return PlatformMakeRect(b.origin.x + 26, b.origin.y, std::max(0.f, b.size.width - 50), b.size.height);
}

void PlatformSearchField::Validate() {
    Remember(StringValue());
    PlatformTextField::Validate();
}

void PlatformSearchField::Draw(PlatformCGContext& c, PlatformFRect dirty) {
    PlatformTextField::Draw(c, dirty);
    const PlatformRGBA grey = PlatformTheme::TextColor(false);
    // The search mark: a lens and its handle.
    const PlatformFRect m = SearchMarkRect();
    const float cx = m.origin.x + 9, cy = m.origin.y + m.size.height / 2 - 1;
    c.SetRGBStrokeColor(grey);
    c.SetLineWidth(1.5f);
    c.BeginPath();
    c.AddEllipseInRect(PlatformMakeRect(cx - 4.5f, cy - 4.5f, 9, 9));
    c.StrokePath();
    c.BeginPath();
    c.MoveToPoint(cx + 3.2f, cy + 3.2f);
    c.AddLineToPoint(cx + 6.5f, cy + 6.5f);
    c.StrokePath();
    if (StringValue().empty()) return;
    const PlatformFRect x = CancelRect();
    const float xc = x.origin.x + 10, yc = x.origin.y + x.size.height / 2;
    c.SetRGBFillColor(grey);
    c.BeginPath();
    c.AddEllipseInRect(PlatformMakeRect(xc - 7, yc - 7, 14, 14));
    c.FillPath();
    c.SetRGBStrokeColor({1, 1, 1, 1});
    c.SetLineWidth(1.5f);
    c.BeginPath();
    c.MoveToPoint(xc - 3, yc - 3);
    c.AddLineToPoint(xc + 3, yc + 3);
    c.MoveToPoint(xc + 3, yc - 3);
    c.AddLineToPoint(xc - 3, yc + 3);
    c.StrokePath();
}

void PlatformSearchField::MouseDown(const PlatformEvent& e) {
    if (!IsEnabled()) return;
    const PlatformFPoint p = ConvertFromWindow(e.where);
    if (CancelRect().Contains(p) && !StringValue().empty()) {
        // Clearing is a change like any other, and searches for nothing.
        if (PlatformWindow* w = Window()) w->MakeFirstResponder(this);
        if (PlatformFieldEditor* editor = CurrentEditor()) {
            editor->SelectAll();
            editor->InsertText({});
        }
        SendAction();
        return;
    }
    if (SearchMarkRect().Contains(p) && fSearchMenu) {
        RunSearchMenu();
        return;
    }
    if (SearchMarkRect().Contains(p) && !fRecents.empty()) {
        std::vector<PlatformPopUpItem> items;
        for (const std::string& r : fRecents) {
            PlatformPopUpItem item;
            item.title = r;
            items.push_back(std::move(item));
        }
        const int chosen = PlatformTrackItemList(*this, items, -1);
        if (chosen >= 0) {
            const std::string text = fRecents[size_t(chosen)];
            SetStringValue(text);
            Remember(text);
            SendAction();
        }
        return;
    }
    PlatformTextField::MouseDown(e);
}

PlatformSearchField::~PlatformSearchField() = default;

void PlatformSearchField::SetSearchMenuTemplate(std::unique_ptr<PlatformMenu> menu) { fSearchMenu = std::move(menu); }

void PlatformSearchField::RunSearchMenu() {
    // What each line of the list stands for: a template item, or a recent search.
    struct Line {
        PlatformMenuItem* item = nullptr;
        int recent = -1;
    };
    std::vector<PlatformPopUpItem> items;
    std::vector<Line> lines;
    const bool hasRecents = !fRecents.empty();
    for (int i = 0; i < fSearchMenu->Count(); ++i) {
        PlatformMenuItem* t = fSearchMenu->ItemAt(i);
        const int32_t tag = t->Tag();
        if (!hasRecents &&
            (tag == kPlatformSearchFieldRecentsTitleMenuItemTag || tag == kPlatformSearchFieldClearRecentsMenuItemTag))
            continue;
        if (tag == kPlatformSearchFieldRecentsMenuItemTag) {
            for (size_t r = 0; r < fRecents.size(); ++r) {
                PlatformPopUpItem line;
                line.title = fRecents[r];
                items.push_back(std::move(line));
                lines.push_back({nullptr, int(r)});
            }
            continue;
        }
        PlatformPopUpItem line;
        line.title = t->Title();
        line.separator = t->IsSeparator();
        // The recents' title is a heading, not a choice.
        line.enabled = t->IsEnabled() && tag != kPlatformSearchFieldRecentsTitleMenuItemTag;
        items.push_back(std::move(line));
        lines.push_back({t, -1});
    }
    if (items.empty()) return;
    const int chosen = PlatformTrackItemList(*this, items, -1);
    if (chosen < 0 || size_t(chosen) >= lines.size()) return;
    const Line line = lines[size_t(chosen)];
    if (line.recent >= 0) {
        const std::string text = fRecents[size_t(line.recent)];
        SetStringValue(text);
        Remember(text);
        SendAction();
    } else if (line.item->Tag() == kPlatformSearchFieldClearRecentsMenuItemTag) {
        fRecents.clear();
    } else {
        line.item->Perform();
    }
}

// Text views

PlatformTextView::PlatformTextView(PlatformFRect frame) : PlatformView(frame), fFont(PlatformTheme::ControlFont()) {
    didChange = [this] { TextChanged(); };
    didChangeSelection = [this] { SetNeedsDisplay(); };
}

void PlatformTextView::TextChanged() { SetNeedsDisplay(); }

void PlatformTextView::SetFont(PlatformTextStyle font) {
    fFont = std::move(font);
    SetNeedsDisplay();
}

void PlatformTextView::SetTextColor(PlatformRGBA color) {
    fColor = color;
    SetNeedsDisplay();
}

void PlatformTextView::SetBackgroundColor(PlatformRGBA color) {
    fBackground = color;
    SetNeedsDisplay();
}

void PlatformTextView::SetDrawsBackground(bool draws) {
    fDrawsBackground = draws;
    SetNeedsDisplay();
}

float PlatformTextView::LineHeight() const {
    const PlatformTextMetrics m = PlatformMeasureText(fFont, "Ag");
    return std::ceil(float(m.ascent + m.descent));
}

std::vector<PlatformTextView::Line> PlatformTextView::Lines() const {
    const std::u32string& text = Chars();
    const float width = std::max(10.f, Bounds().size.width - 8);
    std::vector<Line> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find(U'\n', start);
        const size_t pe = nl == std::u32string::npos ? text.size() : nl;
        // Greedy wrapping: the longest run that fits (found by halving, widths grow
        // with length), broken after its last space, else inside the word.
        size_t ls = start;
        while (true) {
            auto fits = [&](size_t end) {
                return Width(fFont, Encode(std::u32string_view(text).substr(ls, end - ls))) <= width;
            };
            size_t end = pe;
            if (!fits(pe)) {
                size_t lo = ls + 1, hi = pe;  // lo always kept: a line holds one character at least
                while (lo + 1 < hi) {
                    const size_t mid = lo + (hi - lo) / 2;
                    if (fits(mid)) lo = mid;
                    else hi = mid;
                }
                end = lo;
                if (text[end] == U' ') {
                    ++end;  // the word fits whole: the space ends the line
                } else {
                    const size_t space = text.rfind(U' ', end - 1);
                    if (space != std::u32string::npos && space >= ls && space + 1 > ls) end = space + 1;
                }
            }
            lines.push_back({ls, end - ls});
            if (end >= pe) break;
            ls = end;
        }
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return lines;
}

size_t PlatformTextView::OffsetAt(PlatformFPoint p) const {
    const std::vector<Line> lines = Lines();
    const float lh = LineHeight();
    const int row = std::clamp(int(std::floor((p.y - 4) / lh)), 0, int(lines.size()) - 1);
    const Line& line = lines[size_t(row)];
    const std::u32string& text = Chars();
    size_t best = line.start;
    float bestDistance = std::abs(p.x - 4);
    for (size_t i = 1; i <= line.length; ++i) {
        const float w = Width(fFont, Encode(std::u32string_view(text).substr(line.start, i)));
        if (std::abs(p.x - 4 - w) < bestDistance) {
            bestDistance = std::abs(p.x - 4 - w);
            best = line.start + i;
        }
    }
    return best;
}

std::optional<bool> PlatformTextView::ValidateEditAction(PlatformEditAction action) const {
    if (!fEditable && action != PlatformEditAction::Copy && action != PlatformEditAction::SelectAll) return false;
    return CanPerform(action);
}

bool PlatformTextView::PerformEditAction(PlatformEditAction action) {
    if (ValidateEditAction(action) != true) return false;
    return Perform(action);
}

std::optional<bool> PlatformTextView::Validate(PlatformMenuItem& item) {
    const auto action = PlatformEditActionForTag(item.Tag());
    if (!action) return std::nullopt;
    return ValidateEditAction(*action);
}

bool PlatformTextView::MenuAction(PlatformMenuItem& item) {
    const auto action = PlatformEditActionForTag(item.Tag());
    if (!action) return false;
    PerformEditAction(*action);
    return true;
}

void PlatformTextView::Draw(PlatformCGContext& c, PlatformFRect) {
    const PlatformFRect b = Bounds();
    if (fDrawsBackground) {
        c.SetRGBFillColor(fBackground);
        c.FillRect(b);
    }
    const std::u32string& text = Chars();
    const float lh = LineHeight();
    const bool focused = Window() && Window()->FirstResponder() == this;
    float y = 4;
    for (const Line& line : Lines()) {
        auto x = [&](size_t offset) {
            return 4 + Width(fFont, Encode(std::u32string_view(text).substr(line.start, offset - line.start)));
        };
        const size_t s0 = std::max(SelectionStart(), line.start), s1 = std::min(SelectionEnd(), line.start + line.length);
        if (HasSelection() && s0 < s1) {
            PlatformRGBA sel = PlatformTheme::SelectionBackground(focused);
            sel.a = 0.35f;
            c.SetRGBFillColor(sel);
            c.FillRect(PlatformMakeRect(x(s0), y, x(s1) - x(s0), lh));
        }
        PlatformTheme::DrawLabel(c, PlatformMakeRect(4, y, b.size.width, lh), fFont, fColor,
                                 Encode(std::u32string_view(text).substr(line.start, line.length)));
        if (focused && fEditable && !HasSelection() && SelectionStart() >= line.start &&
            SelectionStart() <= line.start + line.length) {
            c.SetRGBFillColor(fColor);
            c.FillRect(PlatformMakeRect(std::round(x(SelectionStart())), y, 1, lh));
        }
        y += lh;
    }
}

bool PlatformTextView::BecomeFirstResponder() {
    if (!AcceptsFirstResponder()) return false;
    fFocused = true;
    SetNeedsDisplay();
    if (didBecomeFirstResponder) Safely(didBecomeFirstResponder);
    return true;
}

void PlatformTextView::MouseDown(const PlatformEvent& e) {
    if (!fSelectable && !fEditable) return;
    if (PlatformWindow* w = Window()) w->MakeFirstResponder(this);
    const size_t at = OffsetAt(ConvertFromWindow(e.where));
    fDragAnchor = at;
    if (e.clicks >= 3) {
        // The line between its breaks, the break itself left out.
        const std::u32string& text = Chars();
        const size_t before = at == 0 ? std::u32string::npos : text.rfind(U'\n', at - 1);
        const size_t start = before == std::u32string::npos ? 0 : before + 1;
        const size_t end = std::min(text.find(U'\n', start), text.size());
        SetSelection(start, end);
    } else if (e.clicks == 2) {
        SelectWordAt(at);
    } else {
        SetSelection(at, at);
    }
    SetNeedsDisplay();
}

void PlatformTextView::MouseDragged(const PlatformEvent& e) { SetSelection(fDragAnchor, OffsetAt(ConvertFromWindow(e.where))); }

bool PlatformTextView::KeyDown(const PlatformEvent& e) {
    // Tab types a tab; with Shift, Control or the command key it leaves the view.
    if (e.ch == U'\t' && fEditable && !(e.modifiers & (kPlatformShiftKey | kPlatformControlKey | kPlatformCmdKey)))
        return HandleKey(e, true);
    if (e.ch == U'\t' || e.ch == 0x19 || e.ch == 0x1B) return false;
    const bool shift = e.modifiers & kPlatformShiftKey;
    const bool plain = !(e.modifiers & (kPlatformCmdKey | kPlatformControlKey | kPlatformOptionKey));
    if ((e.ch == kUp || e.ch == kDown || e.ch == kHome || e.ch == kEnd) && plain) {
        // Line by line from the moving end, so Shift-Up after Shift-Down shrinks the range.
        const std::vector<Line> lines = Lines();
        const size_t caret = Caret();
        int row = 0;
        for (int i = 0; i < int(lines.size()); ++i)
            if (caret >= lines[size_t(i)].start) row = i;
        const Line& line = lines[size_t(row)];
        if (e.ch == kHome || e.ch == kEnd) {
            size_t end = line.start + line.length;
            // A wrapped line's end is before the space it broke at, still on the line.
            if (row + 1 < int(lines.size()) && end == lines[size_t(row) + 1].start && end > line.start &&
                Chars()[end - 1] == U' ')
                --end;
            MoveCaret(e.ch == kHome ? line.start : end, shift);
            return true;
        }
        const int target = row + (e.ch == kUp ? -1 : 1);
        if (target < 0 || target >= int(lines.size())) {
            MoveCaret(e.ch == kUp ? 0 : Length(), shift);
            return true;
        }
        const float lh = LineHeight();
        const float x = 4 + Width(fFont, Encode(std::u32string_view(Chars()).substr(line.start, caret - line.start)));
        MoveCaret(OffsetAt({x, 4 + lh * float(target) + lh / 2}), shift);
        return true;
    }
    if (!fEditable) {
        const bool cmd = e.modifiers & kPlatformCmdKey;
        if (!(cmd ? (e.ch == U'c' || e.ch == U'a') : (e.ch >= 0xF700 && e.ch <= 0xF72F))) return false;
    }
    return HandleKey(e, true);
}

std::string PlatformTextView::DumpValue() const {
    std::string text = Text();
    std::string escaped;
    for (char ch : text) escaped += ch == '\n' ? std::string("\\n") : ch == '\t' ? std::string("\\t") : std::string(1, ch);
    return escaped + " [sel=" + std::to_string(SelectionStart()) + "," + std::to_string(SelectionEnd()) + "]";
}

// What screen readers are told: the text as shown (a hidden field's bullets only).

PlatformAccessibleInfo PlatformTextField::AccessibleInfo() const {
    PlatformAccessibleInfo info = PlatformControl::AccessibleInfo();
    info.role = PlatformAccessibleRole::TextField;
    info.value = Shown(StringValue());
    info.editable = fEditable;
    return info;
}

// Typed over through the window's editor, so the field's checks and notices see it as
// they see typing.
bool PlatformTextField::AccessibleSetText(const std::string& utf8) {
    PlatformWindow* w = Window();
    if (!w || !fEditable || !IsEnabled()) return false;
    if (!fEditor && !w->MakeFirstResponder(this)) return false;
    if (!fEditor) return false;
    fEditor->SelectAll();
    return fEditor->InsertText(utf8) || fEditor->Text() == utf8;
}

PlatformAccessibleInfo PlatformSecureTextField::AccessibleInfo() const {
    PlatformAccessibleInfo info = PlatformTextField::AccessibleInfo();
    info.role = PlatformAccessibleRole::PasswordField;
    return info;
}

PlatformAccessibleInfo PlatformTextView::AccessibleInfo() const {
    PlatformAccessibleInfo info = PlatformView::AccessibleInfo();
    info.role = PlatformAccessibleRole::TextArea;
    info.name = fAccessibleName;
    info.value = Text();
    info.editable = fEditable;
    return info;
}
