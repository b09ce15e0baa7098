#include "platform/kit/PlatformItemList.h"

#include "platform/wm/PlatformWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kItemHeight = 22;
constexpr float kSeparatorHeight = 9;
// The band at an end of a list taller than the screen, with an arrow, while rows lie beyond.
constexpr float kArrowHeight = 16;
constexpr int kWheelRows = 3;
// How far past the pointer a contextual menu opens.
constexpr float kContextOffset = 2;
// Shortcuts end where a sub-list's arrow would be; a gap keeps them off the titles.
constexpr float kShortcutMargin = 22, kShortcutGap = 24;
constexpr char32_t kUp = 0xF700, kDown = 0xF701, kLeft = 0xF702, kRight = 0xF703, kHome = 0xF729, kEnd = 0xF72B;

class ItemListView : public PlatformView {
public:
    ItemListView(const std::vector<PlatformPopUpItem>& items, int highlighted, PlatformTextStyle font)
        : fItems(items), fHighlighted(highlighted), fFont(std::move(font)) {
        // Row tops once, so hit tests and drawing stay linear in long lists.
        float y = 1;
        fTops.reserve(items.size() + 1);
        for (const PlatformPopUpItem& item : fItems) {
            fTops.push_back(y);
            y += item.separator ? kSeparatorHeight : kItemHeight;
        }
        fTops.push_back(y);
    }
    std::string ClassName() const override { return "PlatformItemList"; }

    float Top(int index) const { return fTops[size_t(std::clamp(index, 0, int(fItems.size())))]; }
    float Height() const { return Top(int(fItems.size())) + 1; }
    // Where a row's top is shown in the list's window, the list scrolled.
    float ShownTop(int index) const { return Top(index) - fScroll; }

    // A list taller than its window scrolls: by the wheel, by the keys (the highlighted
    // row is kept in sight) and by the arrows at its ends.
    void SetShownHeight(float height) {
        fShown = height;
        ScrollTo(fScroll);
    }
    float MaxScroll() const { return std::max(0.0f, Height() - fShown); }
    bool MoreAbove() const { return fScroll > 0; }
    bool MoreBelow() const { return fScroll < MaxScroll(); }
    // -1 over the upper arrow, 1 over the lower one, 0 elsewhere (y in the window).
    int ArrowAt(float y) const {
        if (MoreAbove() && y < kArrowHeight) return -1;
        if (MoreBelow() && y >= fShown - kArrowHeight) return 1;
        return 0;
    }
    void ScrollTo(float scroll) {
        scroll = std::clamp(scroll, 0.0f, MaxScroll());
        if (scroll == fScroll) return;
        fScroll = scroll;
        SetNeedsDisplay();
    }
    void ScrollBy(float delta) { ScrollTo(fScroll + delta); }
    // Brings a row out from under the arrows.
    void Reveal(int i) {
        if (MaxScroll() <= 0 || i < 0 || i >= int(fItems.size())) return;
        if (ShownTop(i) < kArrowHeight) ScrollTo(Top(i) - kArrowHeight);
        else if (ShownTop(i + 1) > fShown - kArrowHeight) ScrollTo(Top(i + 1) - fShown + kArrowHeight);
    }
    // The row at y in the window; -1 over an arrow or outside the rows.
    int IndexShownAt(float y) const { return ArrowAt(y) != 0 ? -1 : IndexAt(y + fScroll); }
    int IndexAt(float y) const {
        // The first row whose bottom lies below y.
        const auto it = std::upper_bound(fTops.begin() + 1, fTops.end(), y);
        if (y < fTops.front() || it == fTops.end()) return -1;
        return int(it - fTops.begin()) - 1;
    }
    bool Choosable(int i) const {
        return i >= 0 && i < int(fItems.size()) && fItems[size_t(i)].enabled && !fItems[size_t(i)].separator;
    }
    bool LeadsToSubList(int i) const { return Choosable(i) && fItems[size_t(i)].submenu; }
    void Highlight(int i) {
        if (i == fHighlighted) return;
        fHighlighted = i;
        SetNeedsDisplay();
    }
    int Highlighted() const { return fHighlighted; }
    // The next choosable item in a direction, staying put at the ends.
    void Step(int delta) {
        for (int i = fHighlighted + delta; i >= 0 && i < int(fItems.size()); i += delta)
            if (Choosable(i)) {
                Highlight(i);
                Reveal(i);
                return;
            }
    }
    // The first (or last) choosable item.
    void StepToEnd(int delta) {
        fHighlighted = delta > 0 ? -1 : int(fItems.size());
        SetNeedsDisplay();
        Step(delta);
    }

    void Draw(PlatformCGContext& c, PlatformFRect) override {
        const PlatformFRect b = Bounds();
        PlatformTheme::DrawMenuBackground(c, b);
        for (int i = std::max(0, IndexAt(fScroll)); i < int(fItems.size()) && ShownTop(i) < b.size.height; ++i) {
            const PlatformPopUpItem& item = fItems[size_t(i)];
            const float y = ShownTop(i);
            if (item.separator) {
                c.SetRGBFillColor(PlatformTheme::Border());
                c.FillRect(PlatformMakeRect(1, y + 4, b.size.width - 2, 1));
                continue;
            }
            const PlatformFRect row = PlatformMakeRect(1, y, b.size.width - 2, kItemHeight);
            const bool lit = i == fHighlighted && Choosable(i);
            if (lit) PlatformTheme::DrawMenuHighlight(c, row);
            const PlatformRGBA color = lit ? PlatformRGBA{1, 1, 1, 1} : PlatformTheme::TextColor(item.enabled);
            PlatformTextStyle font = fFont;
            font.bold = font.bold || (item.face & 1);
            font.italic = font.italic || (item.face & 2);
            font.underline = font.underline || (item.face & 4);
            if (!item.mark.empty() || item.state == 1)
                PlatformTheme::DrawLabel(c, PlatformMakeRect(6, y, 14, kItemHeight), font, color,
                                         item.mark.empty() ? "✓" : item.mark);
            float x = 22;
            if (!item.image.IsNull()) {
                PlatformTheme::DrawImage(c, PlatformMakeRect(x, y + 3, 16, 16), item.image);
                x += 20;
            }
            PlatformTheme::DrawLabel(c, PlatformMakeRect(x, y, b.size.width - x - 8, kItemHeight), font, color,
                                     item.title);
            if (!item.shortcut.empty())
                PlatformTheme::DrawLabel(c, PlatformMakeRect(x, y, b.size.width - x - kShortcutMargin, kItemHeight),
                                         font, color, item.shortcut, PlatformTextAlignment::Right);
            if (item.submenu)
                PlatformTheme::DrawLabel(c, PlatformMakeRect(b.size.width - 18, y, 12, kItemHeight), font, color, "▸");
        }
        if (MoreAbove()) DrawArrow(c, PlatformMakeRect(1, 1, b.size.width - 2, kArrowHeight - 1), "▴");
        if (MoreBelow()) DrawArrow(c, PlatformMakeRect(1, b.size.height - kArrowHeight, b.size.width - 2, kArrowHeight - 1), "▾");
    }
    void DrawArrow(PlatformCGContext& c, PlatformFRect band, const char* arrow) {
        c.SetRGBFillColor(PlatformRGBA{1, 1, 1, 1});
        c.FillRect(band);
        PlatformTheme::DrawLabel(c, band, fFont, PlatformTheme::TextColor(), arrow, PlatformTextAlignment::Center);
    }

    // What screen readers are told: a menu whose items carry their titles, their
    // checks and the highlight (as the selected item); a click on one chooses it.
    PlatformAccessibleInfo AccessibleInfo() const override {
        PlatformAccessibleInfo info = PlatformView::AccessibleInfo();
        info.role = PlatformAccessibleRole::Menu;
        return info;
    }
    int AccessibleItemCount() const override { return int(fItems.size()); }
    PlatformAccessibleInfo AccessibleItem(int i) const override {
        PlatformAccessibleInfo info;
        info.role = PlatformAccessibleRole::MenuItem;
        if (i < 0 || i >= int(fItems.size())) return info;
        const PlatformPopUpItem& item = fItems[size_t(i)];
        if (item.separator) {
            info.enabled = false;
            return info;
        }
        info.name = item.title;
        info.enabled = item.enabled;
        info.checkable = true;
        info.checked = item.state == 1 || !item.mark.empty();
        info.selected = i == fHighlighted && Choosable(i);
        if (Choosable(i)) info.actions = {"click"};
        return info;
    }
    bool AccessibleItemAction(int i, const std::string& action) override {
        if (action != "click" || !fOpen || !Choosable(i)) return false;
        PlatformEventPump::Shared().StopModal(i);
        return true;
    }
    // The list answers while its loop runs.
    void SetOpen(bool open) { fOpen = open; }

private:
    std::vector<PlatformPopUpItem> fItems;
    int fHighlighted;
    bool fOpen = false;
    PlatformTextStyle fFont;
    std::vector<float> fTops;  // one per item, then the bottom
    float fShown = std::numeric_limits<float>::max();
    float fScroll = 0;
};

float ListWidth(const std::vector<PlatformPopUpItem>& items, const PlatformTextStyle& font, float least) {
    float width = least;
    for (const PlatformPopUpItem& item : items) {
        float row = float(std::ceil(PlatformTheme::TextWidth(font, item.title))) + 52;
        if (!item.shortcut.empty())
            row += float(std::ceil(PlatformTheme::TextWidth(font, item.shortcut))) + kShortcutGap;
        width = std::max(width, row);
    }
    return width;
}

// Shows the list in a pop-up window at the frame until it is answered.
// holdRelease: the list was raised to fit the screen and may lie under the press that
// opened it: that press's release, before the mouse moves, leaves the list open instead
// of choosing whatever item happens to be under it.
int Track(ItemListView& list, const PlatformFRect& frame, const PlatformItemListPlacement& placement,
          bool holdRelease = false) {
    PlatformWindow window(PlatformWindowKind::Popup, frame, "");
    window.SetContentView(&list);
    window.OrderFront();

    PlatformWindowServer& server = PlatformWindowServer::Shared();
    PlatformEventPump& pump = PlatformEventPump::Shared();
    // Whether the event lies inside the list, and its y there.
    auto placeOf = [&](const PlatformEvent& e) {
        PlatformWindow* w = e.window ? server.FindById(e.window) : server.KeyWindow();
        if (!w) return std::make_pair(false, 0.0f);
        const PlatformFPoint g{w->Frame().origin.x + e.where.x, w->Frame().origin.y + e.where.y};
        return std::make_pair(frame.Contains(g), g.y - frame.origin.y);
    };
    auto indexAt = [&](const PlatformEvent& e) {
        const auto [inside, y] = placeOf(e);
        return std::make_pair(inside, inside ? list.IndexShownAt(y) : -1);
    };
    list.Reveal(list.Highlighted());
    list.SetOpen(true);
    // Every event goes to the list while it is open.
    const int chosen = pump.RunModal("pop-up list", [&](const PlatformEvent& e) {
        switch (e.kind) {
            case PlatformEventKind::MouseDown:
            case PlatformEventKind::RightMouseDown: {
                const auto [inside, i] = indexAt(e);
                // A press on an arrow turns a page.
                if (const int arrow = inside ? list.ArrowAt(placeOf(e).second) : 0)
                    list.ScrollBy(float(arrow) * frame.size.height / 2);
                else if (!inside) pump.StopModal(-1);
                else if (list.Choosable(i)) pump.StopModal(i);
                break;
            }
            case PlatformEventKind::MouseUp: {
                // The release of the opening press chooses only over an item.
                if (holdRelease) {
                    holdRelease = false;
                    break;
                }
                const auto [inside, i] = indexAt(e);
                if (inside && list.Choosable(i)) pump.StopModal(i);
                break;
            }
            case PlatformEventKind::MouseDragged:
            case PlatformEventKind::MouseMoved: {
                holdRelease = false;
                const auto [inside, i] = indexAt(e);
                // Over an arrow, each move of the pointer brings a row more.
                if (const int arrow = inside ? list.ArrowAt(placeOf(e).second) : 0)
                    list.ScrollBy(float(arrow) * kItemHeight);
                if (inside) list.Highlight(list.Choosable(i) ? i : -1);
                break;
            }
            case PlatformEventKind::ScrollWheel:
                list.ScrollBy(-e.wheelDy * kWheelRows * kItemHeight);
                break;
            case PlatformEventKind::KeyDown:
                if (e.ch == 0x1B) pump.StopModal(-1);
                else if (e.ch == kUp) list.Step(-1);
                else if (e.ch == kDown) list.Step(1);
                else if (e.ch == kHome) list.StepToEnd(1);
                else if (e.ch == kEnd) list.StepToEnd(-1);
                else if (e.ch == kLeft && placement.leftCloses) pump.StopModal(-1);
                else if (e.ch == kLeft && placement.sideways) pump.StopModal(kPlatformItemListLeft);
                else if (e.ch == kRight && list.LeadsToSubList(list.Highlighted())) pump.StopModal(list.Highlighted());
                else if (e.ch == kRight && placement.sideways) pump.StopModal(kPlatformItemListRight);
                else if ((e.ch == U'\r' || e.ch == 0x03 || e.ch == U' ') && list.Choosable(list.Highlighted()))
                    pump.StopModal(list.Highlighted());
                break;
            default:
                return false;  // time and updates go on
        }
        return true;
    });
    list.SetOpen(false);
    window.SetContentView(nullptr);
    window.Close();
    return chosen;
}

// Shows the list at the frame asked, fitted to the screen's visible area: moved up
// (and left) rather than passing its bottom (and right) edge, and no taller than the
// area, scrolling then; the chosen row's frame when asked.
int TrackFitted(ItemListView& list, PlatformFRect frame, const PlatformItemListPlacement& placement) {
    const PlatformFRect area = PlatformWindowServer::Shared().VisibleScreenFrame();
    bool raised = false;
    if (area.size.height > 0 && area.size.width > 0) {
        frame.size.height = std::min(frame.size.height, area.size.height);
        raised = frame.MaxY() > area.MaxY();
        if (raised) frame.origin.y = area.MaxY() - frame.size.height;
        frame.origin.y = std::max(frame.origin.y, area.MinY());
        if (frame.MaxX() > area.MaxX()) frame.origin.x = area.MaxX() - frame.size.width;
        frame.origin.x = std::max(frame.origin.x, area.MinX());
    }
    list.SetShownHeight(frame.size.height);
    const int chosen = Track(list, frame, placement, raised);
    if (placement.chosenRow && chosen >= 0)
        *placement.chosenRow = PlatformMakeRect(frame.origin.x, frame.origin.y + list.ShownTop(chosen),
                                                frame.size.width, list.Top(chosen + 1) - list.Top(chosen));
    return chosen;
}

}  // namespace

int PlatformTrackItemList(PlatformView& anchor, const std::vector<PlatformPopUpItem>& items, int highlighted,
                          const PlatformItemListPlacement& placement) {
    PlatformWindow* owner = anchor.Window();
    if (!owner || items.empty()) return -1;
    const PlatformTextStyle font = placement.font ? *placement.font : PlatformTheme::ControlFont();
    ItemListView list(items, highlighted, font);
    const float width = ListWidth(items, font, anchor.Frame().size.width);
    const PlatformFRect at = anchor.FrameInWindow();
    return TrackFitted(list,
                       PlatformMakeRect(owner->Frame().origin.x + at.origin.x, owner->Frame().origin.y + at.MaxY() + 2,
                                        width, list.Height()),
                       placement);
}

int PlatformTrackItemListAt(PlatformFPoint topLeft, const std::vector<PlatformPopUpItem>& items, int highlighted,
                            const PlatformItemListPlacement& placement) {
    if (items.empty()) return -1;
    const PlatformTextStyle font = placement.font ? *placement.font : PlatformTheme::ControlFont();
    ItemListView list(items, highlighted, font);
    // The highlighted row under the point; with none (a contextual menu), the list's
    // corner just past the point, so that no item lies under the pointer that opened it.
    PlatformFPoint at = topLeft;
    if (highlighted >= 0) at.y -= list.Top(highlighted) - 1;
    else at = {topLeft.x + kContextOffset, topLeft.y + kContextOffset};
    return TrackFitted(list, PlatformMakeRect(at.x, at.y, ListWidth(items, font, 0), list.Height()), placement);
}
