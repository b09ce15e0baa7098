#include "platform/kit/PlatformToolbar.h"

#include "platform/Preferences.h"
#include "platform/event/PlatformEvent.h"
#include "platform/gfx/PlatformText.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTheme.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kGap = 8, kEdge = 8, kOverflowWidth = 30;
const PlatformRGBA kStrip{0.96f, 0.96f, 0.95f, 1}, kBorder{0.80f, 0.78f, 0.76f, 1}, kText{0.18f, 0.20f, 0.21f, 1},
    kDisabled{0.60f, 0.62f, 0.63f, 1}, kPressed{0.85f, 0.84f, 0.82f, 1};

PlatformTextStyle LabelStyle() {
    PlatformTextStyle s;
    s.size = 11;
    return s;
}

std::string Key(const std::string& identifier, const char* what) { return "Toolbar " + identifier + " " + what; }

void DrawText(PlatformCGContext& c, const PlatformTextStyle& style, float x, float y, const std::string& text) {
    c.SetTextMatrix({1, 0, 0, -1, 0, 0});  // upright in the flipped strip
    c.SetTextPosition(x, y);
    c.ShowText(style, text);
}

}  // namespace

void PlatformToolbarOverflowButton::Draw(PlatformCGContext& c, PlatformFRect) {
    const PlatformThemeState s = ThemeState();
    PlatformTheme::DrawPopUpButton(c, Bounds(), s, true, false);
    PlatformTheme::DrawLabel(c, Bounds(), PlatformTheme::ControlFont(), PlatformTheme::TextColor(s.enabled), "\u00BB",
                             PlatformTextAlignment::Center);
}

PlatformToolbar::PlatformToolbar(std::string identifier) : fToolbarIdentifier(std::move(identifier)) {
    SetIdentifier("toolbar");
    fOverflow.SetIdentifier("toolbar-overflow");
    fOverflow.AddItem("\u00BB");  // the pull-down's title
    fOverflow.SetShowsArrow(false);
    fOverflow.SetToolTip("Autres outils");
    fOverflow.SetHidden(true);
    // The list is made when it opens, from the items left out at that moment.
    fOverflow.SetMenuWillOpen([this](PlatformPopUpButton& button) {
        while (button.NumberOfItems() > 1) button.RemoveItem(1);
        ValidateVisibleItems();
        for (PlatformToolbarItem* item : OverflowItems()) {
            const std::string title = !item->label.empty() ? item->label : !item->paletteLabel.empty() ? item->paletteLabel : item->toolTip;
            PlatformMenuItem* line = button.AddItem(title.empty() ? item->Identifier() : title);
            line->SetEnabled(item->enabled);
        }
    });
    fOverflow.SetAction([this](PlatformControl&) {
        const std::vector<PlatformToolbarItem*> items = OverflowItems();
        const int chosen = fOverflow.LastChosenIndex() - 1;
        if (chosen >= 0 && chosen < int(items.size())) ChooseOverflowItem(*items[size_t(chosen)]);
    });
    AddSubview(&fOverflow);
    SetFrame(PlatformMakeRect(0, 0, 400, Height()));
}

PlatformToolbar::~PlatformToolbar() {
    EndCustomization();
    fOverflow.RemoveFromSuperview();
    for (const auto& item : fItems)
        if (item->view && item->view->Superview() == this) item->view->RemoveFromSuperview();
    if (PlatformWindow* w = Window(); w && w->ToolbarView() == this) w->SetToolbarView(nullptr);
}

std::string PlatformToolbar::DumpValue() const {
    std::string out = "mode=" + std::to_string(int(fMode)) + " items=";
    for (size_t i = 0; i < fItems.size(); ++i) {
        out += (i ? "," : "") + fItems[i]->Identifier();
        if (!fItems[i]->enabled) out += "(off)";
    }
    return out;
}

float PlatformToolbar::Height() const {
    switch (fMode) {
        case PlatformToolbarDisplayMode::IconOnly: return 40;
        case PlatformToolbarDisplayMode::LabelOnly: return 28;
        default: {
            // Room for the tallest control and its label under it.
            float tallest = 0;
            for (const auto& item : fItems)
                if (item->view) tallest = std::max(tallest, item->maxSize.height);
            return std::max(54.f, tallest + 18);
        }
    }
}

void PlatformToolbar::SetDisplayMode(PlatformToolbarDisplayMode mode) {
    fMode = mode;
    SetFrame(PlatformMakeRect(0, 0, Frame().size.width, Height()));
    if (fWindowOwner) fWindowOwner->ToolbarDidChange();
    Layout();
    Save();
}

void PlatformToolbar::InstallInWindow(PlatformWindow* window) {
    fWindowOwner = window;
    std::vector<std::string> identifiers;
    bool restored = false;
    if (fAutosaves) {
        PlatformPreferences& prefs = PlatformPreferences::Shared();
        if (auto saved = prefs.StringArray(Key(fToolbarIdentifier, "Items"))) {
            // Only what may still be placed comes back.
            const auto allowed = fDelegate ? fDelegate->AllowedItemIdentifiers(*this) : std::vector<std::string>();
            for (const std::string& id : *saved)
                if (std::find(allowed.begin(), allowed.end(), id) != allowed.end()) identifiers.push_back(id);
            restored = true;
        }
        if (auto mode = prefs.Integer(Key(fToolbarIdentifier, "Display Mode")); mode && *mode >= 0 && *mode <= 3)
            fMode = PlatformToolbarDisplayMode(*mode);
        if (auto visible = prefs.Integer(Key(fToolbarIdentifier, "Visible"))) SetHidden(*visible == 0);
    }
    if (!restored && fDelegate) identifiers = fDelegate->DefaultItemIdentifiers(*this);
    SetFrame(PlatformMakeRect(0, 0, window ? window->Frame().size.width : Frame().size.width, Height()));
    Reload(identifiers);
    if (window) window->SetToolbarView(this);
    Layout();
}

void PlatformToolbar::SetVisible(bool visible) {
    if (visible == IsVisible()) return;
    SetHidden(!visible);
    if (fWindowOwner) fWindowOwner->ToolbarDidChange();
    Save();
}

PlatformToolbarItem* PlatformToolbar::ItemAt(int index) const {
    return index >= 0 && index < Count() ? fItems[size_t(index)].get() : nullptr;
}

PlatformToolbarItem* PlatformToolbar::ItemWithIdentifier(const std::string& identifier) const {
    for (const auto& item : fItems)
        if (item->Identifier() == identifier) return item.get();
    return nullptr;
}

PlatformToolbarItem* PlatformToolbar::ItemWithTag(int32_t tag) const {
    for (const auto& item : fItems)
        if (!item->IsFlexibleSpace() && item->tag == tag) return item.get();
    return nullptr;
}

std::vector<std::string> PlatformToolbar::Identifiers() const {
    std::vector<std::string> ids;
    for (const auto& item : fItems) ids.push_back(item->Identifier());
    return ids;
}

void PlatformToolbar::Reload(const std::vector<std::string>& identifiers) {
    for (const auto& item : fItems)
        if (item->view && item->view->Superview() == this) {
            item->view->RemoveFromSuperview();
            item->view->SetHidden(false);
        }
    fItems.clear();
    fOverflowed.clear();
    for (const std::string& id : identifiers) {
        std::unique_ptr<PlatformToolbarItem> item;
        if (fDelegate) PlatformGuardCallback("toolbar item", [&] { item = fDelegate->ItemForIdentifier(*this, id, true); });
        if (!item && id == kPlatformToolbarFlexibleSpaceItemIdentifier) item = std::make_unique<PlatformToolbarItem>(id);
        if (!item) continue;
        if (item->view) AddSubview(item->view);
        fItems.push_back(std::move(item));
    }
    IndexButtons();
}

void PlatformToolbar::IndexButtons() {
    fButtons.clear();
    for (size_t i = 0; i < fItems.size(); ++i)
        if (!fItems[i]->view && !fItems[i]->IsFlexibleSpace()) fButtons.push_back(i);
}

PlatformAccessibleInfo PlatformToolbar::AccessibleInfo() const {
    PlatformAccessibleInfo info = PlatformView::AccessibleInfo();
    info.name = "Barre d'outils";
    return info;
}

PlatformAccessibleInfo PlatformToolbar::AccessibleItem(int index) const {
    PlatformAccessibleInfo info;
    if (index < 0 || size_t(index) >= fButtons.size()) return info;
    const PlatformToolbarItem& item = *fItems[fButtons[size_t(index)]];
    info.role = PlatformAccessibleRole::PushButton;
    info.name = item.label.empty() ? item.toolTip : item.label;
    info.enabled = item.enabled;
    if (item.enabled) info.actions = {"press", "click"};
    return info;
}

bool PlatformToolbar::AccessibleItemAction(int index, const std::string& action) {
    if ((action != "press" && action != "click") || index < 0 || size_t(index) >= fButtons.size()) return false;
    return PerformItem(*fItems[fButtons[size_t(index)]]);
}

bool PlatformToolbar::InsertItemWithIdentifier(const std::string& identifier, int index) {
    if (!fCustomizable || !fDelegate || index < 0 || index > Count()) return false;
    const auto allowed = fDelegate->AllowedItemIdentifiers(*this);
    if (std::find(allowed.begin(), allowed.end(), identifier) == allowed.end()) return false;
    std::vector<std::string> ids = Identifiers();
    // An item is on the strip once (its control can be in one place only); spaces repeat.
    if (identifier != kPlatformToolbarFlexibleSpaceItemIdentifier &&
        std::find(ids.begin(), ids.end(), identifier) != ids.end())
        return false;
    ids.insert(ids.begin() + index, identifier);
    Reload(ids);
    ValidateVisibleItems();
    Layout();
    Save();
    return true;
}

bool PlatformToolbar::RemoveItemAt(int index) {
    if (!fCustomizable || index < 0 || index >= Count()) return false;
    std::vector<std::string> ids = Identifiers();
    ids.erase(ids.begin() + index);
    Reload(ids);
    ValidateVisibleItems();
    Layout();
    Save();
    return true;
}

bool PlatformToolbar::MoveItem(int from, int to) {
    if (!fCustomizable || from < 0 || from >= Count() || to < 0 || to >= Count()) return false;
    auto item = std::move(fItems[size_t(from)]);
    fItems.erase(fItems.begin() + from);
    fItems.insert(fItems.begin() + to, std::move(item));
    IndexButtons();
    Layout();
    Save();
    return true;
}

std::vector<std::unique_ptr<PlatformToolbarItem>> PlatformToolbar::PaletteItems() {
    std::vector<std::unique_ptr<PlatformToolbarItem>> items;
    if (!fDelegate) return items;
    for (const std::string& id : fDelegate->AllowedItemIdentifiers(*this)) {
        std::unique_ptr<PlatformToolbarItem> item;
        PlatformGuardCallback("toolbar item", [&] { item = fDelegate->ItemForIdentifier(*this, id, false); });
        if (!item && id == kPlatformToolbarFlexibleSpaceItemIdentifier) item = std::make_unique<PlatformToolbarItem>(id);
        if (item) items.push_back(std::move(item));
    }
    return items;
}

void PlatformToolbar::Save() {
    if (!fAutosaves) return;
    PlatformPreferences& prefs = PlatformPreferences::Shared();
    prefs.SetStringArray(Key(fToolbarIdentifier, "Items"), Identifiers());
    prefs.SetInteger(Key(fToolbarIdentifier, "Display Mode"), int(fMode));
    prefs.SetInteger(Key(fToolbarIdentifier, "Visible"), IsVisible() ? 1 : 0);
}

void PlatformToolbar::ValidateVisibleItems() {
    bool changed = false;
    for (const auto& item : fItems) {
        if (item->view || item->IsFlexibleSpace()) continue;
        bool enabled = false;
        // A validation that fails leaves the item disabled.
        if (fDelegate) PlatformGuardCallback("toolbar validation", [&] { enabled = fDelegate->ValidateItem(*this, *item); });
        changed = changed || enabled != item->enabled;
        item->enabled = enabled;
    }
    if (changed) SetNeedsDisplay();
}

bool PlatformToolbar::PerformItem(PlatformToolbarItem& item) {
    if (item.view || item.IsFlexibleSpace() || !fDelegate) return false;
    bool enabled = false;
    PlatformGuardCallback("toolbar validation", [&] { enabled = fDelegate->ValidateItem(*this, item); });
    item.enabled = enabled;
    if (!enabled) return false;
    PlatformGuardCallback("toolbar action", [&] { fDelegate->ItemAction(*this, item); });
    return true;
}

void PlatformToolbar::Layout() {
    if (fLayingOut) return;
    // The items' controls may ask for a taller strip: the window's frame follows now.
    if (Frame().size.height != Height()) {
        fLayingOut = true;
        SetFrame(PlatformMakeRect(Frame().origin.x, Frame().origin.y, Frame().size.width, Height()));
        if (fWindowOwner && fWindowOwner->ToolbarView() == this) fWindowOwner->ToolbarDidChange();
        fLayingOut = false;
    }
    // Placing the items measures their labels, which needs the drawing libraries: it is
    // done when the strip is first drawn, clicked or looked through (a window that
    // nobody draws or uses, as in a headless run, never measures them), once for any
    // number of changes before.
    fLayoutPending = true;
    SetNeedsDisplay();
}

void PlatformToolbar::LayoutIfNeeded() {
    if (!fLayoutPending || fLayingOut) return;
    fLayingOut = true;
    fLayoutPending = false;
    const PlatformTextStyle style = LabelStyle();
    // With labels a control sits above its label, as a button's icon does.
    const bool labelled = fMode != PlatformToolbarDisplayMode::IconOnly && fMode != PlatformToolbarDisplayMode::LabelOnly;
    std::vector<float> widths;
    float used = kEdge * 2;
    int flexible = 0;
    for (const auto& item : fItems) {
        float w = 0;
        if (item->IsFlexibleSpace()) {
            ++flexible;
        } else if (item->view) {
            w = std::max(item->minSize.width, item->view->Frame().size.width);
            // A label wider than its control widens the slot, or it would run into its neighbours'.
            if (labelled) w = std::max(w, std::ceil(float(PlatformMeasureText(style, item->label).width)) + 12);
        } else {
            w = std::max(48.0f, std::ceil(float(PlatformMeasureText(style, item->label).width)) + 12);
        }
        widths.push_back(w);
        used += w;
    }
    if (!fItems.empty()) used += kGap * float(fItems.size() - 1);
    // Too narrow: the items from the first that does not fit go into the overflow menu;
    // a control brought back from there stays on the strip, after the items kept.
    fOverflowed.assign(fItems.size(), false);
    bool overflowing = used > Frame().size.width && !IsCustomizing();
    if (overflowing) {
        const float limit = Frame().size.width - kEdge * 2 - kOverflowWidth - kGap;
        int kept = -1;
        for (size_t i = 0; i < fItems.size(); ++i)
            if (!fBroughtBack.empty() && fItems[i]->Identifier() == fBroughtBack) kept = int(i);
        float taken = kept >= 0 ? widths[size_t(kept)] : 0;
        bool full = false;
        for (size_t i = 0; i < fItems.size(); ++i) {
            if (int(i) == kept) continue;
            if (fItems[i]->IsFlexibleSpace()) {
                fOverflowed[i] = full;
                continue;
            }
            const float w = widths[i] + (taken > 0 ? kGap : 0);
            if (full || taken + w > limit) {
                full = true;
                fOverflowed[i] = true;
                continue;
            }
            taken += w;
        }
        overflowing = std::find(fOverflowed.begin(), fOverflowed.end(), true) != fOverflowed.end();
    }
    if (!overflowing) fBroughtBack.clear();
    const float room = overflowing ? 0 : std::max(0.0f, Frame().size.width - used);
    // The strip's order: the items kept, then the control brought back from the menu.
    std::vector<size_t> order;
    size_t broughtBack = fItems.size();
    for (size_t i = 0; i < fItems.size(); ++i) {
        if (overflowing && fItems[i]->Identifier() == fBroughtBack && !fOverflowed[i]) broughtBack = i;
        else order.push_back(i);
    }
    if (broughtBack < fItems.size()) order.push_back(broughtBack);
    fSlots.assign(fItems.size(), PlatformFRect{});
    float x = kEdge;
    for (size_t i : order) {
        PlatformView* v = fItems[i]->view;
        if (fOverflowed[i]) {
            if (v) v->SetHidden(true);
            continue;
        }
        float w = widths[i];
        if (fItems[i]->IsFlexibleSpace()) w = overflowing ? 0 : std::floor(room / float(flexible));
        const PlatformFRect slot = PlatformMakeRect(x, 0, w, Frame().size.height);
        fSlots[i] = slot;
        if (v) {
            v->SetHidden(false);
            const float room = labelled ? slot.size.height - 18 : slot.size.height;
            const float h = std::min(v->Frame().size.height, room);
            // The control keeps its own width, centred over a wider label.
            const float cw = std::min(w, std::max(fItems[i]->minSize.width, v->Frame().size.width));
            v->SetFrame(PlatformMakeRect(slot.origin.x + std::floor((w - cw) / 2), labelled ? 0 : std::floor((room - h) / 2),
                                         cw, h));
        }
        if (w > 0 || !overflowing) x += w + kGap;
    }
    fOverflow.SetHidden(!overflowing);
    if (overflowing) {
        const float h = PlatformTheme::kControlHeight;
        const float top = labelled ? std::max(0.f, std::floor((Frame().size.height - 18 - h) / 2) + 3)
                                   : std::floor((Frame().size.height - h) / 2);
        fOverflow.SetFrame(PlatformMakeRect(Frame().size.width - kEdge - kOverflowWidth, top, kOverflowWidth, h));
    }
    SetNeedsDisplay();
    fLayingOut = false;
}

std::vector<PlatformToolbarItem*> PlatformToolbar::OverflowItems() const {
    const_cast<PlatformToolbar*>(this)->LayoutIfNeeded();
    std::vector<PlatformToolbarItem*> items;
    for (size_t i = 0; i < fItems.size() && i < fOverflowed.size(); ++i)
        if (fOverflowed[i] && !fItems[i]->IsFlexibleSpace()) items.push_back(fItems[i].get());
    return items;
}

void PlatformToolbar::ChooseOverflowItem(PlatformToolbarItem& item) {
    if (!item.view) {
        PerformItem(item);
        return;
    }
    fBroughtBack = item.Identifier();
    Layout();
    LayoutIfNeeded();
    if (PlatformWindow* w = Window(); w && item.view->AcceptsFirstResponder()) w->MakeFirstResponder(item.view);
}

void PlatformToolbar::FrameDidChange() { Layout(); }

void PlatformToolbar::Draw(PlatformCGContext& c, PlatformFRect) {
    LayoutIfNeeded();
    const float w = Frame().size.width, h = Frame().size.height;
    c.SetRGBFillColor(kStrip);
    c.FillRect(PlatformMakeRect(0, 0, w, h));
    c.SetRGBFillColor(kBorder);
    c.FillRect(PlatformMakeRect(0, h - 1, w, 1));
    const PlatformTextStyle style = LabelStyle();
    for (size_t i = 0; i < fItems.size() && i < fSlots.size(); ++i) {
        const PlatformToolbarItem& item = *fItems[i];
        if (item.IsFlexibleSpace() || (i < fOverflowed.size() && fOverflowed[i])) continue;
        const PlatformFRect slot = fSlots[i];
        if (item.view) {
            // A control's label goes under it.
            if (fMode == PlatformToolbarDisplayMode::IconOnly || fMode == PlatformToolbarDisplayMode::LabelOnly) continue;
            const PlatformTextMetrics m = PlatformMeasureText(style, item.label);
            c.SetRGBFillColor(kText);
            DrawText(c, style, std::round(slot.origin.x + (slot.size.width - float(m.width)) / 2), h - 9, item.label);
            continue;
        }
        if (int(i) == fPressed && fPressedInside) {
            c.SetRGBFillColor(kPressed);
            c.FillRect(PlatformMakeRect(slot.origin.x, 3, slot.size.width, h - 7));
        }
        const PlatformRGBA ink = item.enabled ? kText : kDisabled;
        float labelY = h - 9;
        if (fMode != PlatformToolbarDisplayMode::LabelOnly) {
            const float size = 24, ix = std::floor(slot.origin.x + (slot.size.width - size) / 2), iy = 6;
            const PlatformImage icon = item.imageName.empty() ? PlatformImage() : PlatformImage::Named(item.imageName);
            if (!icon.IsNull()) {
                // Small pictures keep their pixels; larger ones shrink into the icon's square.
                const float iw = std::min(float(icon.Width()), size), ih = std::min(float(icon.Height()), size);
                PlatformTheme::DrawImage(c, PlatformMakeRect(ix + std::floor((size - iw) / 2), iy + std::floor((size - ih) / 2), iw, ih),
                                         icon, item.enabled ? 1.f : 0.5f);
            } else {
                // An item without a picture: a square with the label's initial.
                c.SetRGBStrokeColor(ink);
                c.SetLineWidth(1.5f);
                c.BeginPath();
                c.AddRect(PlatformMakeRect(ix + 0.75f, iy + 0.75f, size - 1.5f, size - 1.5f));
                c.StrokePath();
                const std::string initial = item.label.empty() ? "?" : item.label.substr(0, 1);
                PlatformTextStyle bold = style;
                bold.bold = true;
                bold.size = 13;
                const PlatformTextMetrics m = PlatformMeasureText(bold, initial);
                c.SetRGBFillColor(ink);
                DrawText(c, bold, std::round(ix + (size - float(m.width)) / 2), iy + 17, initial);
            }
        } else {
            labelY = std::round(h / 2 + 4);
        }
        if (fMode == PlatformToolbarDisplayMode::IconOnly) continue;
        const PlatformTextMetrics m = PlatformMeasureText(style, item.label);
        c.SetRGBFillColor(ink);
        DrawText(c, style, std::round(slot.origin.x + (slot.size.width - float(m.width)) / 2), labelY, item.label);
    }
}

int PlatformToolbar::ItemAtPoint(PlatformFPoint windowPoint) const {
    const_cast<PlatformToolbar*>(this)->LayoutIfNeeded();
    const PlatformFPoint p = ConvertFromWindow(windowPoint);
    for (size_t i = 0; i < fSlots.size() && i < fItems.size(); ++i)
        if (fSlots[i].Contains(p)) return int(i);
    return -1;
}

PlatformView* PlatformToolbar::HitTest(PlatformFPoint windowPoint) {
    LayoutIfNeeded();
    PlatformView* hit = PlatformView::HitTest(windowPoint);
    return hit && IsCustomizing() ? this : hit;
}

void PlatformToolbar::MouseDown(const PlatformEvent& e) {
    const int i = ItemAtPoint(e.where);
    fPressed = -1;
    if (IsCustomizing()) {
        if (i >= 0) RemoveItemAt(i);
        return;
    }
    if (i < 0 || fItems[size_t(i)]->view || fItems[size_t(i)]->IsFlexibleSpace() || !fItems[size_t(i)]->enabled) return;
    fPressed = i;
    fPressedInside = true;
    SetNeedsDisplay();
}

void PlatformToolbar::MouseDragged(const PlatformEvent& e) {
    if (fPressed < 0) return;
    const bool inside = ItemAtPoint(e.where) == fPressed;
    if (inside != fPressedInside) {
        fPressedInside = inside;
        SetNeedsDisplay();
    }
}

void PlatformToolbar::MouseUp(const PlatformEvent& e) {
    const int pressed = fPressed;
    fPressed = -1;
    SetNeedsDisplay();
    if (pressed < 0 || ItemAtPoint(e.where) != pressed) return;
    PerformItem(*fItems[size_t(pressed)]);
}

// The customisation palette.

namespace {

constexpr float kPaletteCell = 84, kPaletteCellHeight = 58, kPaletteMargin = 10, kPaletteButtons = 44;
constexpr int kPaletteColumns = 6;

}  // namespace

class PlatformToolbarPaletteView : public PlatformView {
public:
    explicit PlatformToolbarPaletteView(PlatformToolbar* toolbar, PlatformFRect frame)
        : PlatformView(frame), fToolbar(toolbar) {
        fItems = toolbar->PaletteItems();
        const float bottom = frame.size.height - kPaletteButtons + 8;
        fDefaults.SetFrame(PlatformMakeRect(kPaletteMargin, bottom, 110, PlatformTheme::kControlHeight));
        fDone.SetFrame(PlatformMakeRect(frame.size.width - kPaletteMargin - 90, bottom, 90, PlatformTheme::kControlHeight));
        fDone.SetKeyEquivalent("\r");
        fDefaults.SetAction([this](PlatformControl&) { fToolbar->RestoreDefaultItems(); });
        fDone.SetAction([this](PlatformControl&) { fToolbar->ScheduleEndCustomization(); });
        AddSubview(&fDefaults);
        AddSubview(&fDone);
    }
    ~PlatformToolbarPaletteView() override {
        fDefaults.RemoveFromSuperview();
        fDone.RemoveFromSuperview();
    }
    std::string ClassName() const override { return "PlatformToolbarPalette"; }
    std::string DumpValue() const override {
        std::string out = "items=";
        for (size_t i = 0; i < fItems.size(); ++i) out += (i ? "," : "") + fItems[i]->Identifier();
        return out;
    }
    PlatformFRect CellRect(int index) const {
        return PlatformMakeRect(kPaletteMargin + float(index % kPaletteColumns) * kPaletteCell,
                                kPaletteMargin + float(index / kPaletteColumns) * kPaletteCellHeight, kPaletteCell,
                                kPaletteCellHeight);
    }
    void Draw(PlatformCGContext& c, PlatformFRect) override {
        c.SetRGBFillColor(PlatformTheme::WindowBackground());
        c.FillRect(Bounds());
        PlatformTextStyle style = PlatformTheme::SmallFont();
        for (size_t i = 0; i < fItems.size(); ++i) {
            const PlatformToolbarItem& item = *fItems[i];
            const PlatformFRect r = CellRect(int(i));
            const PlatformFRect icon = PlatformMakeRect(std::floor(r.MinX() + r.size.width / 2 - 12), r.MinY() + 6, 24, 24);
            const PlatformImage image = item.imageName.empty() ? PlatformImage() : PlatformImage::Named(item.imageName);
            if (!image.IsNull()) {
                const float w = std::min(float(image.Width()), 24.f), h = std::min(float(image.Height()), 24.f);
                PlatformTheme::DrawImage(c, PlatformMakeRect(icon.MinX() + std::floor((24 - w) / 2), icon.MinY() + std::floor((24 - h) / 2), w, h), image);
            } else {
                // A control or a space: its outline.
                c.SetRGBStrokeColor(PlatformTheme::Border());
                c.SetLineWidth(1);
                c.StrokeRect(PlatformMakeRect(r.MinX() + 8.5f, icon.MinY() + 4.5f, r.size.width - 17, 15));
            }
            const std::string label =
                item.IsFlexibleSpace() ? "Espace" : item.paletteLabel.empty() ? item.label : item.paletteLabel;
            PlatformTheme::DrawLabel(c, PlatformMakeRect(r.MinX() + 2, r.MinY() + 34, r.size.width - 4, 16), style,
                                     PlatformTheme::TextColor(true), label, PlatformTextAlignment::Center);
        }
    }
    void MouseDown(const PlatformEvent& e) override {
        const PlatformFPoint p = ConvertFromWindow(e.where);
        for (size_t i = 0; i < fItems.size(); ++i)
            if (CellRect(int(i)).Contains(p)) {
                fToolbar->InsertItemWithIdentifier(fItems[i]->Identifier(), fToolbar->Count());
                return;
            }
    }
private:
    PlatformToolbar* fToolbar;
    std::vector<std::unique_ptr<PlatformToolbarItem>> fItems;
    PlatformButton fDefaults{{}, "Par défaut"};
    PlatformButton fDone{{}, "Terminé"};
};

bool PlatformToolbar::RunCustomizationPalette() {
    if (!fCustomizable || !fDelegate) return false;
    if (fPaletteWindow) {
        fPaletteWindow->OrderFront();
        return true;
    }
    const int count = int(PaletteItems().size());
    const int rows = std::max(1, (count + kPaletteColumns - 1) / kPaletteColumns);
    const float width = kPaletteMargin * 2 + kPaletteCell * kPaletteColumns;
    const float height = kPaletteMargin * 2 + kPaletteCellHeight * float(rows) + kPaletteButtons;
    PlatformFPoint at{100, 100};
    if (fWindowOwner) at = {fWindowOwner->Frame().origin.x + 20, fWindowOwner->Frame().origin.y + Frame().size.height + 20};
    fPaletteWindow = std::make_unique<PlatformWindow>(PlatformWindowKind::Panel, PlatformMakeRect(at.x, at.y, width, height),
                                                      "Personnaliser la barre d'outils");
    auto view = std::make_unique<PlatformToolbarPaletteView>(this, PlatformMakeRect(0, 0, width, height));
    fPaletteView = std::move(view);
    fPaletteWindow->SetContentView(fPaletteView.get());
    fPaletteWindow->OrderFront();
    SetNeedsDisplay();
    return true;
}

void PlatformToolbar::ScheduleEndCustomization() {
    // The palette goes once the click that closes it is over.
    if (fPaletteCloser) return;
    fPaletteCloser = PlatformTimer::Schedule(0, false, {PlatformRunLoopMode::Default, PlatformRunLoopMode::ModalPanel}, [this] {
        fPaletteCloser = nullptr;
        EndCustomization();
    });
}

void PlatformToolbar::EndCustomization() {
    if (fPaletteCloser) {
        fPaletteCloser->Invalidate();
        fPaletteCloser = nullptr;
    }
    if (!fPaletteWindow) return;
    std::unique_ptr<PlatformWindow> window = std::move(fPaletteWindow);
    window->SetContentView(nullptr);
    window->OrderOut();
    window.reset();
    fPaletteView.reset();
    SetNeedsDisplay();
}

bool PlatformToolbar::RestoreDefaultItems() {
    if (!fCustomizable || !fDelegate) return false;
    std::vector<std::string> ids;
    PlatformGuardCallback("toolbar defaults", [&] { ids = fDelegate->DefaultItemIdentifiers(*this); });
    Reload(ids);
    ValidateVisibleItems();
    Layout();
    Save();
    return true;
}
