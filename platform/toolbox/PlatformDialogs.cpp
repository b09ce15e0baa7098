#include "platform/toolbox/PlatformDialogs.h"

#include "platform/MacRoman.h"
#include "platform/MemoryHandle.h"
#include "platform/ResourceFile.h"
#include "platform/System.h"
#include "platform/gfx/PlatformQuickDraw.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTextEditing.h"
#include "platform/kit/PlatformTheme.h"
#include "platform/toolbox/PlatformMenus.h"
#include "platform/wm/PlatformPasteboard.h"
#include "platform/wm/PlatformWindow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int16_t kHiddenOffset = 16384;

int16_t Be16(std::string_view b, size_t at) { return int16_t((uint8_t(b[at]) << 8) | uint8_t(b[at + 1])); }
int32_t Be32(std::string_view b, size_t at) {
    return int32_t((uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
                   (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3])));
}
PlatformRect RectAt(std::string_view b, size_t at) {
    return {Be16(b, at), Be16(b, at + 2), Be16(b, at + 4), Be16(b, at + 6)};
}
[[noreturn]] void Damaged(const char* what) { throw PlatformDialogResourceError(kMapReadErr, what); }
std::string PascalAt(std::string_view b, size_t at, const char* what) {
    if (at >= b.size()) Damaged(what);
    const size_t n = uint8_t(b[at]);
    if (at + 1 + n > b.size()) Damaged(what);
    return std::string(b.substr(at + 1, n));
}

std::string ToUTF8(const std::string& macRoman) { return PlatformMacRomanToUTF8(macRoman); }
std::string ToMacRoman(const std::string& utf8) {
    std::string out;
    PlatformUTF8ToMacRoman(utf8, out);
    return out;
}

PlatformFRect ToFRect(const PlatformRect& r) {
    return {{float(r.left), float(r.top)}, {float(r.right - r.left), float(r.bottom - r.top)}};
}

std::string ResourceBytes(uint32_t type, int16_t id) {
    Handle h = PlatformGetResource(type, id);
    if (!h) {
        throw PlatformDialogResourceError(kResNotFound, "resource '" + std::string{char(type >> 24), char(type >> 16),
                                                                                 char(type >> 8), char(type)} +
                                                            "' " + std::to_string(id) + " not found");
    }
    std::string bytes(*h, PlatformGetHandleSize(h));
    // The bytes are copied: the handle goes back (the application's file is never closed).
    PlatformReleaseResource(h);
    return bytes;
}

bool HasResource(uint32_t type, int16_t id) {
    Handle h = PlatformGetResource(type, id);
    if (h) PlatformReleaseResource(h);
    return h != nullptr;
}

// ParamText's four strings, shared by every dialog as the platform shares them.
std::array<std::string, 4>& ParamStrings() {
    static std::array<std::string, 4> strings;
    return strings;
}

std::string Substitute(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '^' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3') {
            out += ParamStrings()[size_t(text[i + 1] - '0')];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

uint8_t PlatformClassicChar(const PlatformEvent& e) {
    switch (e.ch) {
    case 0xF729: return kPlatformHomeChar;
    case 0xF72B: return kPlatformEndChar;
    case 0xF746: return kPlatformHelpChar;
    case 0xF72C: return kPlatformPageUpChar;
    case 0xF72D: return kPlatformPageDownChar;
    case 0xF702: return kPlatformLeftArrowChar;
    case 0xF703: return kPlatformRightArrowChar;
    case 0xF700: return kPlatformUpArrowChar;
    case 0xF701: return kPlatformDownArrowChar;
    case 0xF728: return kPlatformDeleteChar;
    case 0x7F: return kPlatformBackspaceChar;  // the platform's delete is the classic backspace
    default: break;
    }
    if (e.ch == 0 || e.ch >= 0xF700) return 0;
    const int c = PlatformUnicodeToMacRoman(uint32_t(e.ch));
    return c < 0 ? 0 : uint8_t(c);
}

// A position in the record's 16 bits: one beyond them is held at the nearest edge.
static int16_t ClassicCoordinate(float v) {
    if (!(v == v)) return 0;
    return int16_t(std::clamp(v, float(INT16_MIN), float(INT16_MAX)));
}

PlatformEventRecord PlatformMakeEventRecord(const PlatformEvent& e) {
    PlatformEventRecord r;
    r.source = e;
    r.when = e.ticks;
    r.where = {ClassicCoordinate(e.global.y), ClassicCoordinate(e.global.x)};
    r.modifiers = e.modifiers;
    switch (e.kind) {
    case PlatformEventKind::MouseDown: r.what = kPlatformMouseDownEvent; break;
    case PlatformEventKind::MouseUp: r.what = kPlatformMouseUpEvent; break;
    case PlatformEventKind::KeyDown:
        r.what = kPlatformKeyDownEvent;
        r.message = PlatformClassicChar(e) | (uint32_t(e.classicKey) << 8);
        break;
    case PlatformEventKind::KeyUp:
        r.what = kPlatformKeyUpEvent;
        r.message = PlatformClassicChar(e) | (uint32_t(e.classicKey) << 8);
        break;
    case PlatformEventKind::Update:
        r.what = kPlatformUpdateEvent;
        r.message = e.window;
        break;
    case PlatformEventKind::Activate:
        r.what = kPlatformActivateEvent;
        r.message = e.window;
        break;
    default: r.what = kPlatformNullEvent; break;
    }
    return r;
}

PlatformDialogTemplate PlatformParseDLOG(std::string_view b) {
    if (b.size() < 21) Damaged("'DLOG' too short");
    PlatformDialogTemplate t;
    t.bounds = RectAt(b, 0);
    t.procID = Be16(b, 8);
    t.visible = b[10] != 0;
    t.goAway = b[12] != 0;
    t.refCon = Be32(b, 14);
    t.itemsID = Be16(b, 18);
    t.title = PascalAt(b, 20, "'DLOG' title cut");
    size_t after = 21 + t.title.size();
    after += after & 1;
    if (after + 2 <= b.size()) t.position = uint16_t(Be16(b, after));
    if (t.bounds.bottom < t.bounds.top || t.bounds.right < t.bounds.left) Damaged("'DLOG' bounds upside down");
    return t;
}

std::vector<PlatformItemTemplate> PlatformParseDITL(std::string_view b) {
    if (b.size() < 2) Damaged("'DITL' too short");
    const int count = Be16(b, 0) + 1;
    if (count < 0) Damaged("'DITL' count negative");
    std::vector<PlatformItemTemplate> items;
    size_t at = 2;
    for (int i = 0; i < count; ++i) {
        if (at + 14 > b.size()) Damaged("'DITL' item cut");
        PlatformItemTemplate it;
        it.rect = RectAt(b, at + 4);
        it.type = uint8_t(b[at + 12]);
        const size_t n = uint8_t(b[at + 13]);
        at += 14;
        if (at + n > b.size()) Damaged("'DITL' item data cut");
        it.data = std::string(b.substr(at, n));
        at += n + (n & 1);
        items.push_back(std::move(it));
    }
    return items;
}

PlatformControlTemplate PlatformParseCNTL(std::string_view b) {
    if (b.size() < 23) Damaged("'CNTL' too short");
    PlatformControlTemplate t;
    t.rect = RectAt(b, 0);
    t.value = Be16(b, 8);
    t.visible = b[10] != 0;
    t.max = Be16(b, 12);
    t.min = Be16(b, 14);
    t.procID = Be16(b, 16);
    t.refCon = Be32(b, 18);
    t.title = PascalAt(b, 22, "'CNTL' title cut");
    return t;
}

std::vector<std::string> PlatformParseTabList(std::string_view b) {
    if (b.size() < 4) Damaged("'tab#' too short");
    const int count = Be16(b, 2);
    if (count < 0) Damaged("'tab#' count negative");
    std::vector<std::string> names;
    size_t at = 4;
    for (int i = 0; i < count; ++i) {
        if (at + 2 > b.size()) Damaged("'tab#' cut");
        names.push_back(PascalAt(b, at + 2, "'tab#' name cut"));
        at += 2 + 1 + names.back().size() + 6;
        if (at > b.size()) Damaged("'tab#' cut");
    }
    return names;
}

// ---------------------------------------------------------------------------------
// Records

struct PlatformControlRecord {
    PlatformDialogRecord* dialog = nullptr;
    int16_t item = 0;
    int16_t proc = 0;
    int16_t value = 0, min = 0, max = 1;
    int16_t hilite = 0;
    bool visible = true;
    bool active = true;
    std::string title;  // Mac Roman
    intptr_t reference = 0;
    uint32_t features = 0;
    PlatformView* view = nullptr;
    PlatformControlRecord* super = nullptr;
    std::vector<PlatformControlRecord*> embedded;
    std::vector<std::string> tabTitles;  // Mac Roman
    std::vector<bool> tabEnabled;
    int16_t menuID = 0;
    // A pop-up's menu, loaded from its 'MENU' with the dialog; the kit's list shows it.
    std::unique_ptr<PlatformClassicMenu, void (*)(MenuHandle)> menu{nullptr, PlatformDisposeMenu};
    PlatformUserPaneProcs pane;
    bool hasFocus = false;
    std::string accessibleName;  // UTF-8, given by the program; empty: the item's label
};

struct PlatformDialogItem {
    uint8_t type = 0;
    PlatformRect rect;
    std::string text;  // Mac Roman, as set (static texts show it with ParamText)
    std::unique_ptr<PlatformView> view;
    std::unique_ptr<PlatformControlRecord> control;
    PlatformUserItemProc userProc;
};

class PlatformDialogWindow;

struct PlatformDialogRecord {
    std::unique_ptr<PlatformDialogWindow> window;
    std::unique_ptr<PlatformView> content;
    std::vector<PlatformDialogItem> items;
    PlatformGrafPort port;
    int16_t defaultItem = 0;
    int16_t cancelItem = 0;
    intptr_t refCon = 0;
    bool tracksCursor = false;
    bool modalPushed = false;
    int16_t pendingHit = -1;  // an item the kit reported while an event ran
    int16_t baseItems = 0;    // items of the dialog's own list (ShortenDITL keeps them)
    bool movable = false;     // a movable modal: the user drags it by its background
    bool goAway = false;      // it has a close box
    std::unique_ptr<PlatformWindowDelegate> closer;
};

class PlatformDialogWindow : public PlatformWindow {
public:
    PlatformDialogWindow(PlatformDialogRecord* d, PlatformFRect frame, std::string title)
        : PlatformWindow(PlatformWindowKind::ModalPanel, frame, std::move(title)), fDialog(d) {}
    PlatformDialogRecord* fDialog;
};

namespace {

PlatformDialogItem* ItemOf(PlatformDialogRef d, int16_t item) {
    if (!d || item < 1 || item > int16_t(d->items.size())) return nullptr;
    return &d->items[size_t(item - 1)];
}

bool IsHiddenRect(const PlatformRect& r) { return r.left >= 8192; }

bool IsStaticItem(const PlatformDialogItem& it) { return (it.type & 127) == kPlatformStatText; }
bool IsEditItem(const PlatformDialogItem& it) { return (it.type & 127) == kPlatformEditText; }

std::string ItemName(const PlatformDialogRecord* d, int16_t number);

// What labels an item for screen readers: the static text before it in the item list,
// hidden items and empty texts passed over, as long as nothing that takes input lies
// between them ("Montant :", then the amount's field). A pop-up or picture right after
// a field completes it and is called as the field is. The label's closing colon goes.
std::string LabelOf(const PlatformDialogRecord* d, int16_t number) {
    const bool field = IsEditItem(d->items[size_t(number - 1)]);
    for (int16_t i = int16_t(number - 1); i >= 1; --i) {
        const PlatformDialogItem& it = d->items[size_t(i - 1)];
        if (!it.view || it.view->IsHidden()) continue;
        if (IsStaticItem(it)) {
            const auto* text = dynamic_cast<const PlatformStaticText*>(it.view.get());
            std::string label = text ? text->StringValue() : std::string();
            // Spaces, no-break spaces (UTF-8) and colons at the end go.
            for (bool trimmed = true; trimmed && !label.empty();) {
                trimmed = label.back() == ':' || label.back() == ' ';
                if (trimmed) label.pop_back();
                else if (label.size() >= 2 && label.compare(label.size() - 2, 2, "\xC2\xA0") == 0) {
                    label.resize(label.size() - 2);
                    trimmed = true;
                }
            }
            if (label.empty()) continue;
            return label;
        }
        if (IsEditItem(it) && !field) return ItemName(d, i);
        return {};
    }
    return {};
}

// The name the program gave the item, else its label.
std::string ItemName(const PlatformDialogRecord* d, int16_t number) {
    const PlatformDialogItem& it = d->items[size_t(number - 1)];
    if (it.control && !it.control->accessibleName.empty()) return it.control->accessibleName;
    return LabelOf(d, number);
}

// The content view of a dialog: the window's background.
class DialogContentView : public PlatformView {
public:
    using PlatformView::PlatformView;
    std::string ClassName() const override { return "PlatformDialogContent"; }
    void Draw(PlatformCGContext& c, PlatformFRect) override {
        c.SetRGBFillColor(PlatformTheme::WindowBackground());
        c.FillRect(Bounds());
    }
};

// Runs a QuickDraw drawing over a view's rectangle of the dialog: the dialog's port
// draws into a clear picture laid over the view.
void DrawOnPort(PlatformDialogRecord& d, const PlatformRect& r, PlatformCGContext& c, PlatformFRect where,
                const std::function<void()>& draw) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0 || !draw) return;
    PlatformImage image(w, h);
    image.Fill(0);
    PlatformGrafPort* const old = PlatformGetPort();
    const PlatformRect oldBounds = d.port.bounds, oldClip = d.port.clip;
    d.port.bounds = r;
    d.port.clip = r;
    PlatformAttachPortImage(&d.port, image);
    PlatformSetPort(&d.port);
    draw();
    PlatformSetPort(old);
    PlatformDetachPortImage(&d.port);
    d.port.bounds = oldBounds;
    d.port.clip = oldClip;
    // Views are flipped: the theme rights the picture.
    PlatformTheme::DrawImage(c, where, image);
}

// User items and user panes: drawn by the program on the dialog's port; a pane with
// a focus procedure is one stop of the focus loop.
class UserItemView : public PlatformView {
public:
    UserItemView(PlatformDialogRecord* d, int16_t item, PlatformFRect frame) : PlatformView(frame), fDialog(d), fItem(item) {}
    std::string ClassName() const override { return "PlatformUserItem"; }
    PlatformDialogItem& Item() const { return fDialog->items[size_t(fItem - 1)]; }
    void Draw(PlatformCGContext& c, PlatformFRect) override {
        PlatformDialogItem& it = Item();
        PlatformRect r = it.rect;
        if (IsHiddenRect(r)) return;
        DrawOnPort(*fDialog, r, c, Bounds(), [&] {
            if (it.control && it.control->pane.draw) it.control->pane.draw(it.control.get(), 0);
            else if (it.userProc) it.userProc(fDialog, fItem);
        });
    }
    bool AcceptsFirstResponder() const override {
        const PlatformDialogItem& it = Item();
        if (!it.control || !it.control->pane.focus || !it.control->active || !IsVisibleInWindow()) return false;
        return !it.control->pane.acceptsFocus || it.control->pane.acceptsFocus(it.control.get());
    }
    bool BecomeFirstResponder() override {
        PlatformDialogItem& it = Item();
        if (it.control && it.control->pane.focus) it.control->hasFocus = it.control->pane.focus(it.control.get(), -1) != 0;
        SetNeedsDisplay();
        return true;
    }
    bool ResignFirstResponder() override {
        PlatformDialogItem& it = Item();
        if (it.control && it.control->pane.focus) {
            it.control->pane.focus(it.control.get(), 0);
            it.control->hasFocus = false;
        }
        SetNeedsDisplay();
        return true;
    }
    std::string DumpValue() const override { return "item " + std::to_string(fItem); }
    PlatformAccessibleInfo AccessibleInfo() const override {
        PlatformAccessibleInfo info = PlatformView::AccessibleInfo();
        info.focusable = AcceptsFirstResponder();
        const PlatformDialogItem& it = Item();
        if (it.control && it.control->pane.describe) it.control->pane.describe(it.control.get(), info);
        // A pane that is more than a picture is called by its label.
        if (info.name.empty() && (info.focusable || (info.role != PlatformAccessibleRole::Group &&
                                                     info.role != PlatformAccessibleRole::Decoration)))
            info.name = ItemName(fDialog, fItem);
        return info;
    }

private:
    PlatformDialogRecord* fDialog;
    int16_t fItem;
};

// An edit item, called by its label.
// A reader acts on an item between events: the modal loop, waiting for input, is
// told by an event of its own that the item was used, as a click would have told it.
void PostItemRequest(PlatformDialogRecord* d, int16_t item) {
    if (!d || !d->window) return;
    PlatformEvent e;
    e.kind = PlatformEventKind::AppDefined;
    e.window = d->window->Id();
    e.data = kPlatformDialogItemRequest;
    e.clicks = item;
    PlatformEventPump::Shared().Post(e);
}

class DialogTextField : public PlatformTextField {
public:
    DialogTextField(PlatformDialogRecord* d, int16_t item, PlatformFRect frame) : PlatformTextField(frame), fDialog(d), fItem(item) {}
    PlatformAccessibleInfo AccessibleInfo() const override {
        PlatformAccessibleInfo info = PlatformTextField::AccessibleInfo();
        if (info.name.empty() && fItem <= int16_t(fDialog->items.size())) info.name = ItemName(fDialog, fItem);
        return info;
    }
    bool AccessibleSetText(const std::string& utf8) override {
        if (!PlatformTextField::AccessibleSetText(utf8)) return false;
        PostItemRequest(fDialog, fItem);
        return true;
    }

private:
    PlatformDialogRecord* fDialog;
    int16_t fItem;
};

// A button, check box or radio: a reader's press reaches the modal loop.
class DialogButton : public PlatformButton {
public:
    DialogButton(PlatformDialogRecord* d, int16_t item, PlatformFRect frame, std::string title)
        : PlatformButton(frame, std::move(title)), fDialog(d), fItem(item) {}
    bool AccessibleAction(const std::string& action) override {
        if (!PlatformButton::AccessibleAction(action)) return false;
        PostItemRequest(fDialog, fItem);
        return true;
    }

private:
    PlatformDialogRecord* fDialog;
    int16_t fItem;
};

// Tabs: a reader's choice of a page reaches the modal loop.
class DialogTabView : public PlatformTabView {
public:
    DialogTabView(PlatformDialogRecord* d, int16_t item, PlatformFRect frame) : PlatformTabView(frame), fDialog(d), fItem(item) {}
    bool AccessibleItemAction(int index, const std::string& action) override {
        if (!PlatformTabView::AccessibleItemAction(index, action)) return false;
        PostItemRequest(fDialog, fItem);
        return true;
    }

private:
    PlatformDialogRecord* fDialog;
    int16_t fItem;
};

// A pop-up control, called by its label.
class DialogPopUpButton : public PlatformPopUpButton {
public:
    DialogPopUpButton(PlatformDialogRecord* d, int16_t item, PlatformFRect frame) : PlatformPopUpButton(frame), fDialog(d), fItem(item) {}
    PlatformAccessibleInfo AccessibleInfo() const override {
        PlatformAccessibleInfo info = PlatformPopUpButton::AccessibleInfo();
        if (info.name.empty() && fItem <= int16_t(fDialog->items.size())) info.name = ItemName(fDialog, fItem);
        return info;
    }

private:
    PlatformDialogRecord* fDialog;
    int16_t fItem;
};

class ProgressView : public PlatformView {
public:
    ProgressView(PlatformControlRecord* c, PlatformFRect frame) : PlatformView(frame), fControl(c) {}
    std::string ClassName() const override { return "PlatformProgressBar"; }
    void Draw(PlatformCGContext& c, PlatformFRect) override {
        const PlatformFRect b = Bounds();
        const float h = std::min(b.size.height, 8.0f);
        const PlatformFRect bar{{0, (b.size.height - h) / 2}, {b.size.width, h}};
        c.SetRGBFillColor(PlatformTheme::Border());
        PlatformTheme::AddRoundedRect(c, bar, h / 2);
        c.FillPath();
        const int range = fControl->max - fControl->min;
        const float f = range > 0 ? std::clamp(float(fControl->value - fControl->min) / float(range), 0.0f, 1.0f) : 0;
        if (f > 0) {
            c.SetRGBFillColor(PlatformTheme::Accent());
            PlatformTheme::AddRoundedRect(c, {bar.origin, {std::max(h, bar.size.width * f), h}}, h / 2);
            c.FillPath();
        }
    }
    std::string DumpValue() const override { return std::to_string(fControl->value) + "/" + std::to_string(fControl->max); }

private:
    PlatformControlRecord* fControl;
};

class SeparatorView : public PlatformView {
public:
    using PlatformView::PlatformView;
    std::string ClassName() const override { return "PlatformSeparator"; }
    void Draw(PlatformCGContext& c, PlatformFRect) override {
        const PlatformFRect b = Bounds();
        c.SetRGBFillColor(PlatformTheme::Border());
        if (b.size.width >= b.size.height) c.FillRect({{0, std::floor(b.size.height / 2)}, {b.size.width, 1}});
        else c.FillRect({{std::floor(b.size.width / 2), 0}, {1, b.size.height}});
    }
};

// Static texts draw the dialog's text with ParamText's strings in place of ^0 to ^3.
class DialogStaticText : public PlatformStaticText {
public:
    using PlatformStaticText::PlatformStaticText;
};

void Relayout(PlatformDialogItem& it) {
    if (!it.view) return;
    it.view->SetFrame(ToFRect(it.rect));
    const bool hidden = IsHiddenRect(it.rect) || (it.control && !it.control->visible);
    it.view->SetHidden(hidden);
    it.view->SetNeedsDisplay();
}

bool IsCheckLike(int16_t proc) { return proc == kPlatformCheckBoxProc || proc == kPlatformRadioButProc; }
bool IsPopUp(int16_t proc) { return proc == kPlatformPopupButtonProc || proc == kPlatformPopupMenuProc; }

// The kit control's look follows the record.
void SyncControl(PlatformControlRecord& c) {
    PlatformView* v = c.view;
    if (!v) return;
    const bool enabled = c.active && c.hilite != 255;
    if (auto* pc = dynamic_cast<PlatformControl*>(v)) pc->SetEnabled(enabled);
    if (auto* b = dynamic_cast<PlatformButton*>(v)) {
        b->SetTitle(ToUTF8(c.title));
        if (IsCheckLike(c.proc)) b->SetState(c.value == 1 ? 1 : (c.value == 2 ? -1 : 0));
    } else if (auto* p = dynamic_cast<PlatformPopUpButton*>(v)) {
        if (c.value >= 1 && c.value <= p->NumberOfItems()) p->SelectItem(c.value - 1);
        else p->SelectItem(-1);
    } else if (auto* t = dynamic_cast<PlatformTabView*>(v)) {
        while (t->NumberOfTabs() < c.max) t->AddTab(t->NumberOfTabs() + 1, "");
        while (t->NumberOfTabs() > std::max<int>(c.max, 0)) t->RemoveTab(t->NumberOfTabs() - 1);
        for (int i = 0; i < t->NumberOfTabs(); ++i)
            t->SetLabel(i, size_t(i) < c.tabTitles.size() ? ToUTF8(c.tabTitles[size_t(i)]) : std::string());
        if (c.value >= 1 && c.value <= t->NumberOfTabs() && t->SelectedIndex() != c.value - 1) {
            auto keep = std::function<void(PlatformTabView&, int)>();
            t->SetDidSelect({});
            t->SelectTab(c.value - 1);
        }
    } else if (auto* box = dynamic_cast<PlatformBox*>(v)) {
        box->SetTitle(ToUTF8(c.title));
        box->SetShowsTitle(!c.title.empty());
    } else if (auto* s = dynamic_cast<PlatformStaticText*>(v)) {
        (void)s;
    }
    // An item being built is not in the list yet.
    v->SetHidden(!c.visible || (c.dialog && c.item > 0 && size_t(c.item) <= c.dialog->items.size() &&
                                IsHiddenRect(c.dialog->items[size_t(c.item - 1)].rect)));
    v->SetNeedsDisplay();
}

// The kit's list of a pop-up shows the control's menu: its entries, separators and
// disabled entries; the chosen entry stays when it still exists.
void FillPopUp(PlatformControlRecord& c) {
    auto* p = dynamic_cast<PlatformPopUpButton*>(c.view);
    if (!p) return;
    p->RemoveAllItems();
    if (c.menu) {
        for (const PlatformClassicMenuItem& item : c.menu->items) {
            if (item.text == "-") {
                p->AddSeparator();
                continue;
            }
            PlatformMenuItem* m = p->AddItem(ToUTF8(item.text));
            m->SetEnabled(item.enabled && c.menu->enabled);
        }
    }
    SyncControl(c);
}

// The 'MENU' of a pop-up, or PlatformDialogResourceError when there is none.
void LoadPopUpMenu(PlatformControlRecord& c, int16_t menuId) {
    MenuHandle m = PlatformGetMenu(menuId);
    if (!m) throw PlatformDialogResourceError(kResNotFound, "resource 'MENU' " + std::to_string(menuId) + " not found");
    c.menu.reset(m);
    c.menuID = menuId;
    FillPopUp(c);
}

void ReportHit(PlatformDialogRecord* d, int16_t item) {
    if (d && item > 0) d->pendingHit = item;
}

void WireTabs(PlatformControlRecord* c, PlatformTabView* t);

void WireTabs(PlatformControlRecord* c, PlatformTabView* t) {
    t->SetDidSelect([c](PlatformTabView& tv, int index) {
        const int16_t v = int16_t(index + 1);
        if (size_t(index) < c->tabEnabled.size() && !c->tabEnabled[size_t(index)]) {
            // A disabled tab is not chosen: the old one comes back.
            tv.SetDidSelect({});
            if (c->value >= 1) tv.SelectTab(c->value - 1);
            WireTabs(c, &tv);
            return;
        }
        c->value = v;
        ReportHit(c->dialog, c->item);
    });
}

std::unique_ptr<PlatformView> MakeControlView(PlatformDialogRecord* d, int16_t item, PlatformControlRecord* c,
                                              PlatformFRect frame) {
    switch (c->proc) {
    case kPlatformPushButProc:
    case kPlatformCheckBoxProc:
    case kPlatformRadioButProc: {
        auto b = std::make_unique<DialogButton>(d, item, frame, ToUTF8(c->title));
        if (c->proc == kPlatformCheckBoxProc) b->SetButtonType(PlatformButtonType::Switch);
        if (c->proc == kPlatformRadioButProc) b->SetButtonType(PlatformButtonType::Radio);
        b->SetAction([d, item, c](PlatformControl& v) {
            // The program decides the value of check boxes and radios.
            if (IsCheckLike(c->proc)) static_cast<PlatformButton&>(v).SetState(c->value == 1 ? 1 : 0);
            ReportHit(d, item);
        });
        c->features = kPlatformControlSupportsFocus;
        return b;
    }
    case kPlatformPopupButtonProc:
    case kPlatformPopupMenuProc: {
        auto p = std::make_unique<DialogPopUpButton>(d, item, frame);
        p->SetAction([d, item, c](PlatformControl& v) {
            c->value = int16_t(static_cast<PlatformPopUpButton&>(v).IndexOfSelectedItem() + 1);
            ReportHit(d, item);
        });
        c->features = kPlatformControlSupportsFocus;
        return p;
    }
    case kPlatformTabProc: {
        auto t = std::make_unique<DialogTabView>(d, item, frame);
        WireTabs(c, t.get());
        c->features = kPlatformControlSupportsFocus;
        return t;
    }
    case kPlatformGroupBoxTextTitleProc:
    case kPlatformGroupBoxSecondaryProc:
    case kPlatformGroupBoxPopupProc: {
        auto box = std::make_unique<PlatformBox>(frame);
        box->SetBoxType(PlatformBoxType::Secondary);
        return box;
    }
    case kPlatformProgressBarProc: return std::make_unique<ProgressView>(c, frame);
    case kPlatformSeparatorProc: return std::make_unique<SeparatorView>(frame);
    case kPlatformStaticTextProc: {
        auto s = std::make_unique<PlatformStaticText>(frame, ToUTF8(c->title));
        s->SetWraps(true);
        return s;
    }
    case kPlatformEditTextProc: {
        auto f = std::make_unique<DialogTextField>(d, item, frame);
        c->features = kPlatformControlSupportsFocus;
        return f;
    }
    default: return std::make_unique<UserItemView>(d, item, frame);
    }
}

bool IsBackgroundProc(int16_t proc) {
    return proc == kPlatformTabProc || proc == kPlatformGroupBoxTextTitleProc ||
           proc == kPlatformGroupBoxSecondaryProc || proc == kPlatformGroupBoxPopupProc;
}

// Builds one item's record and view; views are added to the window afterwards.
PlatformDialogItem MakeItem(PlatformDialogRecord* d, int16_t number, const PlatformItemTemplate& t) {
    PlatformDialogItem it;
    it.type = t.type;
    it.rect = t.rect;
    const uint8_t kind = t.type & 127;
    const PlatformFRect frame = ToFRect(t.rect);
    auto control = std::make_unique<PlatformControlRecord>();
    control->dialog = d;
    control->item = number;
    control->title = t.data;
    if (kind & kPlatformCtrlItem) {
        const uint8_t sub = kind & 3;
        if (sub == kPlatformResCtrl) {
            if (t.data.size() < 2) Damaged("'DITL' control item without its 'CNTL' id");
            const PlatformControlTemplate ct = PlatformParseCNTL(ResourceBytes(CPFourCC("CNTL"), Be16(t.data, 0)));
            control->proc = ct.procID;
            control->value = ct.value;
            control->min = ct.min;
            control->max = ct.max;
            control->visible = ct.visible;
            control->reference = ct.refCon;
            control->title = ct.title;
            if (IsPopUp(ct.procID)) {
                // The pop-up's menu id is its minimum; the menu's entries set the range.
                control->menuID = ct.min;
                control->min = 1;
                control->max = 0;
            }
            if (ct.procID == kPlatformTabProc) {
                // The value names the 'tab#' of the tab names; the first tab is chosen.
                if (HasResource(CPFourCC("tab#"), ct.value))
                    control->tabTitles = PlatformParseTabList(ResourceBytes(CPFourCC("tab#"), ct.value));
                control->title.clear();
                control->max = int16_t(control->tabTitles.size());
                control->min = 1;
                control->value = control->max > 0 ? 1 : 0;
                control->tabEnabled.assign(size_t(std::max<int16_t>(control->max, 0)), true);
            }
        } else {
            control->proc = int16_t(sub);  // push button, check box, radio: their procedures
            control->value = 0;
            control->max = 1;
        }
        it.view = MakeControlView(d, number, control.get(), frame);
        control->view = it.view.get();
        // A pop-up without its menu would be half an item: the dialog is not made.
        if (IsPopUp(control->proc)) LoadPopUpMenu(*control, control->menuID);
    } else if (kind & kPlatformEditText) {
        control->proc = kPlatformEditTextProc;
        it.text = t.data;
        control->title.clear();
        control->features = kPlatformControlSupportsFocus;
        auto f = std::make_unique<DialogTextField>(d, number, frame);
        f->SetStringValue(ToUTF8(t.data));
        it.view = std::move(f);
    } else if (kind & kPlatformStatText) {
        control->proc = kPlatformStaticTextProc;
        it.text = t.data;
        control->title.clear();
        auto s = std::make_unique<PlatformStaticText>(frame, ToUTF8(Substitute(t.data)));
        s->SetWraps(true);
        it.view = std::move(s);
    } else {
        // User items, icons and pictures: the program draws them.
        control->proc = kPlatformUserPaneProc;
        control->title.clear();
        it.view = std::make_unique<UserItemView>(d, number, frame);
    }
    control->view = it.view.get();
    it.control = std::move(control);
    it.view->SetIdentifier("item" + std::to_string(number));
    return it;
}

void AddItems(PlatformDialogRecord* d, const std::vector<PlatformItemTemplate>& list, PlatformPoint offset) {
    std::vector<PlatformDialogItem> made;
    const int16_t first = int16_t(d->items.size() + 1);
    made.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        PlatformItemTemplate t = list[i];
        t.rect.left += offset.h;
        t.rect.right += offset.h;
        t.rect.top += offset.v;
        t.rect.bottom += offset.v;
        made.push_back(MakeItem(d, int16_t(first + int16_t(i)), t));
    }
    // Nothing is added until every item was made: a failure leaves the dialog as it was.
    for (auto& it : made) d->items.push_back(std::move(it));
    // Frames go below the items they hold.
    for (size_t i = size_t(first - 1); i < d->items.size(); ++i) {
        PlatformDialogItem& it = d->items[i];
        if (IsBackgroundProc(it.control->proc)) d->content->AddSubview(it.view.get());
    }
    for (size_t i = size_t(first - 1); i < d->items.size(); ++i) {
        PlatformDialogItem& it = d->items[i];
        if (!IsBackgroundProc(it.control->proc)) d->content->AddSubview(it.view.get());
        SyncControl(*it.control);
        Relayout(it);
    }
}

int16_t ItemOfView(PlatformDialogRef d, const PlatformView* v) {
    if (!d || !v) return -1;
    for (size_t i = 0; i < d->items.size(); ++i)
        if (d->items[i].view.get() == v) return int16_t(i + 1);
    return -1;
}

PlatformTextField* FocusedField(PlatformDialogRef d, int16_t* item = nullptr) {
    if (!d || !d->window) return nullptr;
    PlatformView* v = d->window->FirstResponder();
    const int16_t n = ItemOfView(d, v);
    if (n < 1 || !(d->items[size_t(n - 1)].type & kPlatformEditText)) return nullptr;
    if (item) *item = n;
    return dynamic_cast<PlatformTextField*>(v);
}

// The text buffer of the focused edit item, editing begun.
PlatformFieldEditor* FocusedEditor(PlatformDialogRef d) {
    PlatformTextField* f = FocusedField(d);
    if (!f) return nullptr;
    return f->CurrentEditor();
}

bool CanFocus(const PlatformDialogItem& it) {
    return it.view && !IsHiddenRect(it.rect) && it.view->AcceptsFirstResponder();
}

int16_t MoveFocus(PlatformDialogRef d, bool forward) {
    if (!d || d->items.empty()) return -1;
    const int16_t count = int16_t(d->items.size());
    int16_t current = ItemOfView(d, d->window->FirstResponder());
    if (current < 1) current = forward ? 0 : int16_t(count + 1);
    for (int16_t step = 1; step <= count; ++step) {
        int16_t n = forward ? int16_t(current + step) : int16_t(current - step);
        n = int16_t(((n - 1) % count + count) % count + 1);
        if (n == current) continue;
        PlatformDialogItem& it = d->items[size_t(n - 1)];
        if (CanFocus(it)) return d->window->MakeFirstResponder(it.view.get()) ? 0 : -1;
    }
    return -1;
}

// A close request (the window's close box, the desktop's close button) never closes
// the window under the program: it comes to the modal loop as an event of its own.
class DialogCloser : public PlatformWindowDelegate {
public:
    bool ShouldClose(PlatformWindow& w) override {
        PlatformEvent e;
        e.kind = PlatformEventKind::AppDefined;
        e.window = w.Id();
        e.data = kPlatformDialogCloseRequest;
        PlatformEventPump::Shared().Post(e);
        return false;
    }
};

// The caret blinks while the loop waits; any event shows it again.
constexpr double kCaretSeconds = 32.0 / 60.0;

void ShowCaret(PlatformDialogRef d, bool shown) {
    if (PlatformTextField* f = FocusedField(d); f && f->CaretShown() != shown) f->SetCaretShown(shown);
}

// A press on the background of a movable dialog drags the window until the release.
void DragDialog(PlatformDialogRef d, const PlatformEvent& down) {
    PlatformEventPump& pump = PlatformEventPump::Shared();
    const PlatformFRect start = d->window->Frame();
    const uint32_t mask = PlatformEventBit(PlatformEventKind::MouseDragged) | PlatformEventBit(PlatformEventKind::MouseUp);
    for (;;) {
        const std::optional<PlatformEvent> e = pump.Next(mask, kPlatformNoTimeLimit, PlatformRunLoopMode::EventTracking);
        if (!e || e->kind == PlatformEventKind::MouseUp) return;
        PlatformFRect f = d->window->Frame();
        f.origin = {start.origin.x + e->global.x - down.global.x, start.origin.y + e->global.y - down.global.y};
        // The title bar's place stays on the visible screen, so it can be reached again.
        const PlatformFRect screen = PlatformWindowServer::Shared().VisibleScreenFrame();
        f.origin.y = std::clamp(f.origin.y, screen.origin.y, std::max(screen.origin.y, screen.MaxY() - 20));
        f.origin.x = std::clamp(f.origin.x, screen.origin.x - f.size.width + 40, std::max(screen.origin.x, screen.MaxX() - 40));
        d->window->SetFrame(f);
    }
}

PlatformDialogRef FrontDialog() {
    PlatformWindowServer& server = PlatformWindowServer::Shared();
    if (PlatformDialogRef d = PlatformGetWindowDialog(server.ModalWindow())) return d;
    if (PlatformDialogRef d = PlatformGetWindowDialog(server.KeyWindow())) return d;
    for (PlatformWindow* w : server.Windows())
        if (w->IsVisible())
            if (PlatformDialogRef d = PlatformGetWindowDialog(w)) return d;
    return nullptr;
}

void PushButtonOf(PlatformControlRecord* c) {
    PlatformHiliteControl(c, 1);
    PlatformDelay(8);
    PlatformHiliteControl(c, 0);
}

}  // namespace

// ---------------------------------------------------------------------------------
// Dialog Manager

PlatformDialogRef PlatformGetNewDialog(int16_t id) {
    const PlatformDialogTemplate t = PlatformParseDLOG(ResourceBytes(CPFourCC("DLOG"), id));
    const std::vector<PlatformItemTemplate> list = PlatformParseDITL(ResourceBytes(CPFourCC("DITL"), t.itemsID));
    auto d = std::make_unique<PlatformDialogRecord>();
    PlatformFRect frame = ToFRect(t.bounds);
    if ((t.position & 0x00FF) == 0x0A && (t.position & 0xF800)) {
        // Centred on the visible screen; alert position leaves a fifth of the free height above.
        const PlatformFRect screen = PlatformWindowServer::Shared().VisibleScreenFrame();
        frame.origin.x = std::floor(screen.origin.x + (screen.size.width - frame.size.width) / 2);
        const float free = std::max(0.0f, screen.size.height - frame.size.height);
        frame.origin.y = std::floor(screen.origin.y + ((t.position & 0x7800) == 0x3000 ? free / 5 : free / 2));
    }
    d->window = std::make_unique<PlatformDialogWindow>(d.get(), frame, ToUTF8(t.title));
    d->content = std::make_unique<DialogContentView>(PlatformFRect{{0, 0}, frame.size});
    d->window->SetContentView(d->content.get());
    d->port.bounds = {0, 0, int16_t(t.bounds.bottom - t.bounds.top), int16_t(t.bounds.right - t.bounds.left)};
    d->port.clip = d->port.bounds;
    d->refCon = t.refCon;
    d->movable = t.procID == kPlatformMovableModalProc;
    d->goAway = t.goAway;
    d->closer = std::make_unique<DialogCloser>();
    d->window->SetDelegate(d->closer.get());
    AddItems(d.get(), list, {});
    d->baseItems = int16_t(d->items.size());
    if (t.visible) PlatformShowDialog(d.get());
    return d.release();
}

void PlatformDisposeDialog(PlatformDialogRef d) {
    if (!d) return;
    PlatformHideDialog(d);
    if (d->window) {
        d->window->SetDelegate(nullptr);
        d->window->Close();
    }
    for (auto& it : d->items) it.view.reset();
    d->items.clear();
    d->content.reset();
    d->window.reset();
    delete d;
}

PlatformWindow* PlatformGetDialogWindow(PlatformDialogRef d) { return d ? d->window.get() : nullptr; }
PlatformGrafPort* PlatformGetDialogPort(PlatformDialogRef d) { return d ? &d->port : nullptr; }

PlatformDialogRef PlatformGetWindowDialog(const PlatformWindow* w) {
    auto* dw = dynamic_cast<const PlatformDialogWindow*>(w);
    return dw ? dw->fDialog : nullptr;
}

bool PlatformHasDialogResource(int16_t id) { return HasResource(CPFourCC("DLOG"), id); }

int16_t PlatformCountDITL(PlatformDialogRef d) { return d ? int16_t(d->items.size()) : 0; }

bool PlatformAppendDITL(PlatformDialogRef d, int16_t ditlId, int16_t method) {
    if (!d) return false;
    std::vector<PlatformItemTemplate> list;
    try {
        list = PlatformParseDITL(ResourceBytes(CPFourCC("DITL"), ditlId));
    } catch (const PlatformDialogResourceError&) {
        return false;
    }
    PlatformFRect frame = d->window->Frame();
    PlatformPoint offset{};
    if (method == 1) offset.h = int16_t(frame.size.width);
    else if (method == 2) offset.v = int16_t(frame.size.height);
    else if (method < 0) {
        if (PlatformDialogItem* ref = ItemOf(d, int16_t(-method))) offset = {ref->rect.top, ref->rect.left};
    }
    const size_t before = d->items.size();
    try {
        AddItems(d, list, offset);
    } catch (const PlatformDialogResourceError&) {
        return false;
    }
    // The window grows to hold what came.
    float right = frame.size.width, bottom = frame.size.height;
    for (size_t i = before; i < d->items.size(); ++i) {
        const PlatformRect& r = d->items[i].rect;
        if (IsHiddenRect(r)) continue;
        right = std::max(right, float(r.right + (method == 1 ? 8 : 0)));
        bottom = std::max(bottom, float(r.bottom + (method == 2 ? 8 : 0)));
    }
    if (right != frame.size.width || bottom != frame.size.height)
        PlatformSizeDialog(d, int16_t(right), int16_t(bottom));
    return true;
}

void PlatformShortenDITL(PlatformDialogRef d, int16_t count) {
    if (!d) return;
    count = std::min<int16_t>(count, int16_t(d->items.size()));
    for (int16_t i = 0; i < count; ++i) {
        PlatformDialogItem& it = d->items.back();
        if (d->window->FirstResponder() == it.view.get()) d->window->MakeFirstResponder(nullptr);
        it.view.reset();
        d->items.pop_back();
    }
    if (d->defaultItem > int16_t(d->items.size())) d->defaultItem = 0;
    if (d->cancelItem > int16_t(d->items.size())) d->cancelItem = 0;
}

bool PlatformGetDialogItem(PlatformDialogRef d, int16_t item, uint8_t* type, PlatformRect* rect) {
    PlatformDialogItem* it = ItemOf(d, item);
    if (!it) return false;
    if (type) *type = it->type;
    if (rect) *rect = it->rect;
    return true;
}

PlatformControlRef PlatformGetDialogItemAsControl(PlatformDialogRef d, int16_t item) {
    PlatformDialogItem* it = ItemOf(d, item);
    return it ? it->control.get() : nullptr;
}

PlatformView* PlatformGetDialogItemView(PlatformDialogRef d, int16_t item) {
    PlatformDialogItem* it = ItemOf(d, item);
    return it ? it->view.get() : nullptr;
}

bool PlatformSetDialogItemType(PlatformDialogRef d, int16_t item, uint8_t type) {
    PlatformDialogItem* it = ItemOf(d, item);
    if (!it) return false;
    // Only the disabled bit may change: the kind of an item is its view.
    it->type = uint8_t((it->type & 127) | (type & kPlatformItemDisable));
    return true;
}

bool PlatformSetDialogUserItem(PlatformDialogRef d, int16_t item, PlatformUserItemProc proc) {
    PlatformDialogItem* it = ItemOf(d, item);
    if (!it) return false;
    it->userProc = std::move(proc);
    if (it->view) it->view->SetNeedsDisplay();
    return true;
}

void PlatformHideDialogItem(PlatformDialogRef d, int16_t item) {
    PlatformDialogItem* it = ItemOf(d, item);
    if (!it || IsHiddenRect(it->rect)) return;
    if (d->window->FirstResponder() == it->view.get()) d->window->MakeFirstResponder(nullptr);
    it->rect.left += kHiddenOffset;
    it->rect.right += kHiddenOffset;
    Relayout(*it);
    for (PlatformControlRecord* inner : it->control->embedded) PlatformHideDialogItem(d, inner->item);
}

void PlatformShowDialogItem(PlatformDialogRef d, int16_t item) {
    PlatformDialogItem* it = ItemOf(d, item);
    if (!it || !IsHiddenRect(it->rect)) return;
    it->rect.left -= kHiddenOffset;
    it->rect.right -= kHiddenOffset;
    Relayout(*it);
    for (PlatformControlRecord* inner : it->control->embedded) PlatformShowDialogItem(d, inner->item);
}

void PlatformMoveDialogItem(PlatformDialogRef d, int16_t item, int16_t h, int16_t v) {
    PlatformDialogItem* it = ItemOf(d, item);
    if (!it) return;
    const int16_t dh = int16_t(h - it->rect.left), dv = int16_t(v - it->rect.top);
    it->rect = {v, h, int16_t(it->rect.bottom + dv), int16_t(it->rect.right + dh)};
    Relayout(*it);
    for (PlatformControlRecord* inner : it->control->embedded) {
        PlatformDialogItem* in = ItemOf(d, inner->item);
        if (in) PlatformMoveDialogItem(d, inner->item, int16_t(in->rect.left + dh), int16_t(in->rect.top + dv));
    }
}

void PlatformSizeDialogItem(PlatformDialogRef d, int16_t item, int16_t width, int16_t height) {
    PlatformDialogItem* it = ItemOf(d, item);
    if (!it) return;
    it->rect.right = int16_t(it->rect.left + width);
    it->rect.bottom = int16_t(it->rect.top + height);
    Relayout(*it);
}

int16_t PlatformFindDialogItem(PlatformDialogRef d, PlatformPoint p) {
    if (!d) return -1;
    // Frames (group boxes, tabs) lie under the items they hold: those win the point.
    int16_t frame = -1;
    for (size_t i = 0; i < d->items.size(); ++i) {
        const PlatformRect& r = d->items[i].rect;
        if (!(p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom)) continue;
        if (!IsBackgroundProc(d->items[i].control->proc)) return int16_t(i);
        if (frame < 0) frame = int16_t(i);
    }
    return frame;
}

bool PlatformGetDialogItemText(PlatformDialogRef d, int16_t item, std::string& text) {
    PlatformDialogItem* it = ItemOf(d, item);
    if (!it) return false;
    if (it->type & kPlatformEditText) {
        if (auto* f = dynamic_cast<PlatformTextField*>(it->view.get())) text = ToMacRoman(f->StringValue());
        return true;
    }
    if (it->type & kPlatformStatText) {
        text = it->text;
        return true;
    }
    return false;
}

bool PlatformSetDialogItemText(PlatformDialogRef d, int16_t item, const std::string& text) {
    PlatformDialogItem* it = ItemOf(d, item);
    if (!it) return false;
    it->text = text;
    if (it->type & kPlatformEditText) {
        if (auto* f = dynamic_cast<PlatformTextField*>(it->view.get())) {
            if (PlatformFieldEditor* e = f->CurrentEditor()) e->SetText(ToUTF8(text));
            else f->SetStringValue(ToUTF8(text));
        }
        return true;
    }
    if (it->type & kPlatformStatText) {
        if (auto* s = dynamic_cast<PlatformStaticText*>(it->view.get())) s->SetStringValue(ToUTF8(Substitute(text)));
        return true;
    }
    return false;
}

void PlatformParamText(const std::string& p0, const std::string& p1, const std::string& p2, const std::string& p3) {
    ParamStrings() = {p0, p1, p2, p3};
}

void PlatformSelectDialogItemText(PlatformDialogRef d, int16_t item, int16_t start, int16_t end) {
    PlatformDialogItem* it = ItemOf(d, item);
    if (!it || !(it->type & kPlatformEditText)) return;
    auto* f = dynamic_cast<PlatformTextField*>(it->view.get());
    if (!f) return;
    if (d->window->FirstResponder() != f && !d->window->MakeFirstResponder(f)) return;
    if (PlatformFieldEditor* e = f->CurrentEditor())
        e->SetSelection(size_t(std::max<int16_t>(start, 0)), size_t(std::max<int16_t>(end, 0)));
}

void PlatformSetDialogDefaultItem(PlatformDialogRef d, int16_t item) {
    if (!d) return;
    if (auto* old = dynamic_cast<PlatformButton*>(PlatformGetDialogItemView(d, d->defaultItem))) old->SetKeyEquivalent("");
    d->defaultItem = item;
    if (auto* b = dynamic_cast<PlatformButton*>(PlatformGetDialogItemView(d, item))) b->SetKeyEquivalent("\r");
}
int16_t PlatformGetDialogDefaultItem(PlatformDialogRef d) { return d ? d->defaultItem : 0; }
void PlatformSetDialogCancelItem(PlatformDialogRef d, int16_t item) {
    if (d) d->cancelItem = item;
}
int16_t PlatformGetDialogCancelItem(PlatformDialogRef d) { return d ? d->cancelItem : 0; }
void PlatformSetDialogTracksCursor(PlatformDialogRef d, bool tracks) {
    if (d) d->tracksCursor = tracks;
}

int16_t PlatformGetDialogKeyboardFocusItem(PlatformDialogRef d) {
    int16_t item = -1;
    return FocusedField(d, &item) ? item : -1;
}

void PlatformSetWRefCon(PlatformDialogRef d, intptr_t refCon) {
    if (d) d->refCon = refCon;
}
intptr_t PlatformGetWRefCon(PlatformDialogRef d) { return d ? d->refCon : 0; }

void PlatformShowDialog(PlatformDialogRef d) {
    if (!d || d->window->IsVisible()) return;
    d->window->OrderFront();
    if (!d->modalPushed) {
        PlatformWindowServer::Shared().PushModal(d->window.get());
        d->modalPushed = true;
    }
}

void PlatformHideDialog(PlatformDialogRef d) {
    if (!d) return;
    if (d->modalPushed) {
        PlatformWindowServer& server = PlatformWindowServer::Shared();
        if (server.ModalWindow() == d->window.get()) server.PopModal();
        d->modalPushed = false;
    }
    if (d->window->IsVisible()) d->window->OrderOut();
}

bool PlatformIsDialogVisible(PlatformDialogRef d) { return d && d->window->IsVisible(); }
bool PlatformIsDialogHilited(PlatformDialogRef d) {
    return d && d->window->IsVisible() && PlatformWindowServer::Shared().KeyWindow() == d->window.get();
}

void PlatformMoveDialog(PlatformDialogRef d, int16_t h, int16_t v) {
    if (!d) return;
    PlatformFRect f = d->window->Frame();
    f.origin = {float(h), float(v)};
    d->window->SetFrame(f);
}

PlatformPoint PlatformGetDialogPosition(PlatformDialogRef d) {
    if (!d) return {};
    const PlatformFRect f = d->window->Frame();
    return {int16_t(f.origin.y), int16_t(f.origin.x)};
}

void PlatformSizeDialog(PlatformDialogRef d, int16_t width, int16_t height) {
    if (!d) return;
    PlatformFRect f = d->window->Frame();
    f.size = {float(std::max<int16_t>(width, 1)), float(std::max<int16_t>(height, 1))};
    d->window->SetFrame(f);
    d->content->SetFrame({{0, 0}, f.size});
    d->port.bounds = {0, 0, int16_t(f.size.height), int16_t(f.size.width)};
    d->port.clip = d->port.bounds;
}

void PlatformRedrawDialog(PlatformDialogRef d) {
    if (!d) return;
    d->content->SetNeedsDisplay();
    for (auto& it : d->items)
        if (it.view) it.view->SetNeedsDisplay();
}

void PlatformInvalDialogRect(PlatformDialogRef d, const PlatformRect& r) {
    if (!d) return;
    d->content->SetNeedsDisplayInRect(ToFRect(r));
    for (auto& it : d->items) {
        const PlatformRect& ir = it.rect;
        if (it.view && ir.left < r.right && r.left < ir.right && ir.top < r.bottom && r.top < ir.bottom)
            it.view->SetNeedsDisplay();
    }
}

bool PlatformStdFilter(PlatformDialogRef d, PlatformEventRecord& e, int16_t* item) {
    if (!d || (e.what != kPlatformKeyDownEvent && e.what != kPlatformAutoKeyEvent)) return false;
    const uint8_t ch = uint8_t(e.message & 0xFF);
    int16_t target = 0;
    if ((ch == kPlatformReturnChar || ch == kPlatformEnterChar) && !(e.modifiers & kPlatformCmdKey))
        target = d->defaultItem;
    else if ((ch == kPlatformEscapeChar && !(e.modifiers & kPlatformCmdKey)) ||
             (ch == '.' && (e.modifiers & kPlatformCmdKey)))
        target = d->cancelItem;
    PlatformDialogItem* it = ItemOf(d, target);
    if (!it || !(it->type & kPlatformCtrlItem)) return false;
    PlatformControlRecord* c = it->control.get();
    if (c->hilite == 255 || !c->active) {
        e.what = kPlatformNullEvent;
        return false;
    }
    PushButtonOf(c);
    if (item) *item = target;
    return true;
}

namespace {

// The next event of the modal loop of the front dialog d (null for none); the caret of its
// focused field blinks while the loop waits.
std::optional<PlatformEvent> WaitForDialogEvent(PlatformDialogRef d) {
    PlatformTimer* blink = nullptr;
    if (d && FocusedField(d)) {
        const uint32_t window = d->window->Id();
        blink = PlatformTimer::Schedule(kCaretSeconds, true, {PlatformRunLoopMode::ModalPanel}, [window] {
            PlatformDialogRef front = PlatformGetWindowDialog(PlatformWindowServer::Shared().FindById(window));
            if (PlatformTextField* f = FocusedField(front)) f->SetCaretShown(!f->CaretShown());
        });
    }
    std::optional<PlatformEvent> event;
    try {
        event = PlatformEventPump::Shared().Next(kPlatformAllEvents, kPlatformNoTimeLimit,
                                                 PlatformRunLoopMode::ModalPanel);
    } catch (const PlatformInputExhausted& e) {
        // The end of a scripted run's input names the dialog that waited for it.
        if (blink) blink->Invalidate();
        if (!d || !d->window) throw;
        throw PlatformInputExhausted("dialog '" + d->window->Title() + "' < " + e.what());
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        if (blink) blink->Invalidate();
        throw;
    }
    if (blink) blink->Invalidate();
    return event;
}

// What the kit asks of the dialog d through its window while the loop waited: its close
// box, or an item a reader used. true, with the item answered, when event is one of them.
bool AnswerWindowRequest(PlatformDialogRef d, const PlatformEvent& event, int16_t* item) {
    if (!d || event.kind != PlatformEventKind::AppDefined) return false;
    if (event.data == kPlatformDialogCloseRequest) {
        // The close box stands for the cancel button; without an enabled one it does nothing.
        PlatformDialogItem* cancel = event.window == d->window->Id() ? ItemOf(d, d->cancelItem) : nullptr;
        if (cancel && (cancel->type & kPlatformCtrlItem) && cancel->control->active && cancel->control->hilite != 255) {
            PushButtonOf(cancel->control.get());
            if (item) *item = d->cancelItem;
        } else {
            if (event.window == d->window->Id()) PlatformBeep();
            if (item) *item = -1;
        }
        return true;
    }
    if (event.data == kPlatformDialogItemRequest) {
        // Used by a reader while the loop waited: the item, unless it went meanwhile.
        PlatformDialogItem* used = event.window == d->window->Id() ? ItemOf(d, event.clicks) : nullptr;
        d->pendingHit = -1;
        if (item) *item = used && !(used->type & kPlatformItemDisable) ? event.clicks : -1;
        return true;
    }
    return false;
}

// A press in the dialog d: on an enabled user item it is a hit; outside every item of a
// movable dialog it drags the dialog (no hit). true, with the item answered, for those;
// any other press goes to the kit.
bool AnswerPress(PlatformDialogRef d, const PlatformEvent& event, int16_t* item) {
    if (!d || event.kind != PlatformEventKind::MouseDown || (event.window && event.window != d->window->Id()))
        return false;
    const int16_t n = int16_t(PlatformFindDialogItem(d, {int16_t(event.where.y), int16_t(event.where.x)}) + 1);
    PlatformDialogItem* it = ItemOf(d, n);
    if (it && (it->type & 127 & ~(kPlatformCtrlItem | kPlatformStatText | kPlatformEditText)) == (it->type & 127) &&
        !(it->type & kPlatformItemDisable)) {
        if (it->view && it->view->AcceptsFirstResponder()) d->window->MakeFirstResponder(it->view.get());
        if (item) *item = n;
        return true;
    }
    if (!it && d->movable) {
        DragDialog(d, event);
        if (item) *item = -1;
        return true;
    }
    return false;
}

// The item an event the kit handled hit in the dialog d: the one a control reported, else
// for keys and presses the edit item with the focus; -1 for none or a disabled item.
int16_t HitOfDispatched(PlatformDialogRef d, const PlatformEvent& event, int16_t hit) {
    if (d->pendingHit > 0) hit = d->pendingHit;
    // Keys and presses in an edit item report it.
    int16_t edit = -1;
    if (hit < 0 && FocusedField(d, &edit) &&
        (event.kind == PlatformEventKind::KeyDown || event.kind == PlatformEventKind::MouseDown))
        hit = edit;
    d->pendingHit = -1;
    if (PlatformDialogItem* it = ItemOf(d, hit); it && (it->type & kPlatformItemDisable)) hit = -1;
    return hit;
}

} // namespace

void PlatformModalDialog(const PlatformModalFilter& filter, int16_t* item) {
    int16_t hit = -1;
    const std::optional<PlatformEvent> event = WaitForDialogEvent(FrontDialog());
    // The dialog may have gone while the loop waited (a timer's work).
    PlatformDialogRef d = FrontDialog();
    if (d) ShowCaret(d, true);
    if (!event) {
        if (item) *item = -1;
        return;
    }
    if (AnswerWindowRequest(d, *event, item)) return;
    PlatformEventRecord record = PlatformMakeEventRecord(*event);
    const int16_t originalKind = record.what;
    if (filter && d && filter(d, record, &hit)) {
        if (item) *item = hit;
        return;
    }
    if (d && PlatformStdFilter(d, record, &hit)) {
        if (item) *item = hit;
        return;
    }
    if (record.what == kPlatformNullEvent && originalKind != kPlatformNullEvent) {
        // The filter took the event away.
        if (item) *item = -1;
        return;
    }
    if (d && record.what == kPlatformKeyDownEvent && (record.message & 0xFF) == kPlatformTabChar &&
        !(record.modifiers & kPlatformCmdKey) && (!event->window || event->window == d->window->Id())) {
        // Tab walks the items in their order.
        if (record.modifiers & kPlatformShiftKey) PlatformReverseKeyboardFocus(d);
        else PlatformAdvanceKeyboardFocus(d);
        if (item) *item = -1;
        return;
    }
    if (d) d->pendingHit = -1;
    if (AnswerPress(d, *event, item)) return;
    PlatformEventPump::Shared().Dispatch(*event);
    if (d && PlatformGetDialogWindow(d)) hit = HitOfDispatched(d, *event, hit);
    if (item) *item = hit;
}

int16_t PlatformGetKeyboardFocus(PlatformDialogRef d, PlatformControlRef* control) {
    if (!d) return kParamErr;
    const int16_t n = ItemOfView(d, d->window->FirstResponder());
    if (control) *control = n > 0 ? d->items[size_t(n - 1)].control.get() : nullptr;
    return kNoErr;
}

int16_t PlatformSetKeyboardFocus(PlatformDialogRef d, PlatformControlRef c, int16_t part) {
    if (!d) return kParamErr;
    if (!c || part == 0) return PlatformClearKeyboardFocus(d);
    if (!c->view || !c->view->AcceptsFirstResponder()) return -30585;  // the control takes no focus
    return d->window->MakeFirstResponder(c->view) ? int16_t(kNoErr) : int16_t(-30585);
}

int16_t PlatformClearKeyboardFocus(PlatformDialogRef d) {
    if (!d) return kParamErr;
    d->window->MakeFirstResponder(nullptr);
    return kNoErr;
}

int16_t PlatformAdvanceKeyboardFocus(PlatformDialogRef d) { return MoveFocus(d, true); }
int16_t PlatformReverseKeyboardFocus(PlatformDialogRef d) { return MoveFocus(d, false); }

// ---------------------------------------------------------------------------------
// Control Manager

int16_t PlatformGetControlHilite(PlatformControlRef c) { return c ? c->hilite : 0; }
void PlatformHiliteControl(PlatformControlRef c, int16_t state) {
    if (!c) return;
    c->hilite = state;
    SyncControl(*c);
}
int16_t PlatformGetControlValue(PlatformControlRef c) {
    if (!c) return 0;
    if (auto* f = dynamic_cast<PlatformPopUpButton*>(c->view)) {
        const int i = f->IndexOfSelectedItem();
        if (i >= 0) c->value = int16_t(i + 1);
    }
    return c->value;
}
void PlatformSetControlValue(PlatformControlRef c, int16_t value) {
    if (!c) return;
    // Values stay within the range, as the platform keeps them.
    if (!IsPopUp(c->proc) && c->proc != kPlatformUserPaneProc) value = std::clamp(value, std::min(c->min, c->max), std::max(c->min, c->max));
    c->value = value;
    SyncControl(*c);
}
int16_t PlatformGetControlMinimum(PlatformControlRef c) { return c ? c->min : 0; }
void PlatformSetControlMinimum(PlatformControlRef c, int16_t value) {
    if (!c) return;
    c->min = value;
    SyncControl(*c);
}
int16_t PlatformGetControlMaximum(PlatformControlRef c) {
    if (!c) return 0;
    if (auto* p = dynamic_cast<PlatformPopUpButton*>(c->view)) return int16_t(p->NumberOfItems());
    return c->max;
}
void PlatformSetControlMaximum(PlatformControlRef c, int16_t value) {
    if (!c) return;
    c->max = value;
    if (c->proc == kPlatformTabProc) {
        c->tabTitles.resize(size_t(std::max<int16_t>(value, 0)));
        c->tabEnabled.resize(size_t(std::max<int16_t>(value, 0)), true);
    }
    SyncControl(*c);
}
std::string PlatformGetControlTitle(PlatformControlRef c) { return c ? c->title : std::string(); }
void PlatformSetControlTitle(PlatformControlRef c, const std::string& macRoman) {
    if (!c) return;
    c->title = macRoman;
    SyncControl(*c);
}
PlatformRect PlatformGetControlBounds(PlatformControlRef c) {
    if (!c || !c->dialog) return {};
    PlatformDialogItem* it = ItemOf(c->dialog, c->item);
    return it ? it->rect : PlatformRect{};
}
void PlatformMoveControl(PlatformControlRef c, int16_t h, int16_t v) {
    if (c) PlatformMoveDialogItem(c->dialog, c->item, h, v);
}
void PlatformSizeControl(PlatformControlRef c, int16_t width, int16_t height) {
    if (c) PlatformSizeDialogItem(c->dialog, c->item, width, height);
}
bool PlatformIsControlVisible(PlatformControlRef c) {
    if (!c) return false;
    for (PlatformControlRecord* s = c; s; s = s->super)
        if (!s->visible) return false;
    return true;
}
void PlatformSetControlVisibility(PlatformControlRef c, bool visible) {
    if (!c) return;
    c->visible = visible;
    SyncControl(*c);
    for (PlatformControlRecord* inner : c->embedded) {
        if (inner->view) inner->view->SetHidden(!visible || !inner->visible);
    }
}
bool PlatformIsControlActive(PlatformControlRef c) {
    if (!c) return false;
    for (PlatformControlRecord* s = c; s; s = s->super)
        if (!s->active) return false;
    return true;
}
void PlatformActivateControl(PlatformControlRef c) {
    if (!c) return;
    c->active = true;
    SyncControl(*c);
    if (c->pane.activate) c->pane.activate(c, true);
}
void PlatformDeactivateControl(PlatformControlRef c) {
    if (!c) return;
    c->active = false;
    if (c->view && c->dialog && c->dialog->window && c->dialog->window->FirstResponder() == c->view)
        c->dialog->window->MakeFirstResponder(nullptr);
    SyncControl(*c);
    if (c->pane.activate) c->pane.activate(c, false);
}
int16_t PlatformGetControlProc(PlatformControlRef c) { return c ? c->proc : 0; }
uint32_t PlatformGetControlFeatures(PlatformControlRef c) { return c ? c->features : 0; }
intptr_t PlatformGetControlReference(PlatformControlRef c) { return c ? c->reference : 0; }
void PlatformSetControlReference(PlatformControlRef c, intptr_t ref) {
    if (c) c->reference = ref;
}
void PlatformEmbedControl(PlatformControlRef inner, PlatformControlRef container) {
    if (!inner || !container || inner == container) return;
    for (PlatformControlRecord* s = container; s; s = s->super)
        if (s == inner) return;  // no loops
    if (inner->super) {
        auto& v = inner->super->embedded;
        v.erase(std::remove(v.begin(), v.end(), inner), v.end());
    }
    inner->super = container;
    container->embedded.push_back(inner);
}
PlatformControlRef PlatformGetSuperControl(PlatformControlRef c) { return c ? c->super : nullptr; }
PlatformView* PlatformGetControlView(PlatformControlRef c) { return c ? c->view : nullptr; }
PlatformDialogRef PlatformGetControlDialog(PlatformControlRef c) { return c ? c->dialog : nullptr; }

bool PlatformSetControlDataText(PlatformControlRef c, int16_t part, uint32_t tag, const std::string& macRoman) {
    if (!c || tag != kPlatformTabInfoTag || c->proc != kPlatformTabProc) return false;
    if (part < 1 || part > c->max) return false;
    c->tabTitles.resize(size_t(c->max));
    c->tabTitles[size_t(part - 1)] = macRoman;
    SyncControl(*c);
    return true;
}
bool PlatformGetControlDataText(PlatformControlRef c, int16_t part, uint32_t tag, std::string& macRoman) {
    if (!c || tag != kPlatformTabInfoTag || c->proc != kPlatformTabProc) return false;
    if (part < 1 || part > c->max) return false;
    macRoman = size_t(part - 1) < c->tabTitles.size() ? c->tabTitles[size_t(part - 1)] : std::string();
    return true;
}
bool PlatformSetControlDataValue(PlatformControlRef c, int16_t part, uint32_t tag, int32_t value) {
    if (!c) return false;
    if (tag == kPlatformTabEnabledTag && c->proc == kPlatformTabProc && part >= 1 && part <= c->max) {
        c->tabEnabled.resize(size_t(c->max), true);
        c->tabEnabled[size_t(part - 1)] = value != 0;
        SyncControl(*c);
        return true;
    }
    if (tag == kPlatformMenuIDTag && IsPopUp(c->proc)) {
        try {
            LoadPopUpMenu(*c, int16_t(value));
        } catch (const PlatformDialogResourceError&) {
            return false;  // the old menu stays
        }
        return true;
    }
    return false;
}
bool PlatformGetControlDataValue(PlatformControlRef c, int16_t part, uint32_t tag, int32_t* value) {
    if (!c || !value) return false;
    if (tag == kPlatformTabEnabledTag && c->proc == kPlatformTabProc && part >= 1 && part <= c->max) {
        *value = size_t(part - 1) < c->tabEnabled.size() ? int32_t(c->tabEnabled[size_t(part - 1)]) : 1;
        return true;
    }
    if (tag == kPlatformMenuIDTag && IsPopUp(c->proc)) {
        *value = c->menuID;
        return true;
    }
    return false;
}
MenuHandle PlatformGetControlMenuHandle(PlatformControlRef c) { return c ? c->menu.get() : nullptr; }

void PlatformControlMenuChanged(PlatformControlRef c) {
    if (c && IsPopUp(c->proc)) FillPopUp(*c);
}

PlatformMenu* PlatformGetControlMenu(PlatformControlRef c) {
    auto* p = c ? dynamic_cast<PlatformPopUpButton*>(c->view) : nullptr;
    return p ? &p->Menu() : nullptr;
}
void PlatformSetControlAccessibleName(PlatformControlRef c, std::string name) {
    if (c) c->accessibleName = std::move(name);
}

void PlatformSetControlUserPane(PlatformControlRef c, PlatformUserPaneProcs procs) {
    if (!c) return;
    c->pane = std::move(procs);
    c->features = 0;
    if (c->pane.focus) c->features |= kPlatformControlSupportsFocus;
    if (c->pane.activate) c->features |= kPlatformControlWantsActivate;
    if (c->pane.tracking) c->features |= kPlatformControlHandlesTracking;
    if (c->view) c->view->SetNeedsDisplay();
}

// ---------------------------------------------------------------------------------
// Text editing

bool PlatformGetDialogTextEdit(PlatformDialogRef d, PlatformTextEditState& state) {
    PlatformTextField* f = FocusedField(d);
    if (!f) return false;
    PlatformFieldEditor* e = f->CurrentEditor();
    const std::u32string chars = PlatformTextBuffer::Decode(e ? e->Text() : f->StringValue());
    const size_t start = e ? e->SelectionStart() : chars.size(), end = e ? e->SelectionEnd() : chars.size();
    state.text = ToMacRoman(PlatformTextBuffer::Encode(chars));
    // Characters Mac Roman lacks are dropped, so offsets count what stays.
    auto macOffset = [&](size_t at) {
        return int16_t(ToMacRoman(PlatformTextBuffer::Encode(chars.substr(0, std::min(at, chars.size())))).size());
    };
    state.selStart = macOffset(start);
    state.selEnd = macOffset(end);
    state.active = PlatformIsDialogHilited(d);
    return true;
}

bool PlatformTESetSelect(PlatformDialogRef d, int16_t start, int16_t end) {
    PlatformFieldEditor* e = FocusedEditor(d);
    if (!e) return false;
    e->SetSelection(size_t(std::max<int16_t>(start, 0)), size_t(std::max<int16_t>(end, 0)));
    return true;
}

bool PlatformTEInsert(PlatformDialogRef d, const std::string& macRoman) {
    PlatformFieldEditor* e = FocusedEditor(d);
    return e && e->InsertText(ToUTF8(macRoman));
}

bool PlatformTEDelete(PlatformDialogRef d) {
    PlatformFieldEditor* e = FocusedEditor(d);
    return e && e->Perform(PlatformEditAction::Delete);
}
bool PlatformTECut(PlatformDialogRef d) {
    PlatformFieldEditor* e = FocusedEditor(d);
    return e && e->Perform(PlatformEditAction::Cut);
}
bool PlatformTECopy(PlatformDialogRef d) {
    PlatformFieldEditor* e = FocusedEditor(d);
    return e && e->Perform(PlatformEditAction::Copy);
}
bool PlatformTEPaste(PlatformDialogRef d) {
    PlatformFieldEditor* e = FocusedEditor(d);
    return e && e->Perform(PlatformEditAction::Paste);
}
void PlatformTEActivate(PlatformDialogRef d, bool active) {
    if (!d) return;
    if (!active) {
        if (FocusedField(d)) d->window->MakeFirstResponder(nullptr);
    }
}

bool PlatformGetScrapText(std::string& macRoman) {
    const std::optional<std::string> s = PlatformPasteboard::General().String();
    if (!s) return false;
    macRoman = ToMacRoman(*s);
    return true;
}

void PlatformPutScrapText(const std::string& macRoman) {
    PlatformPasteboard& p = PlatformPasteboard::General();
    p.ClearContents();
    p.SetString(ToUTF8(macRoman));
}

void PlatformDelay(uint32_t ticks) { PlatformEventPump::Shared().Yield(ticks, 0); }
