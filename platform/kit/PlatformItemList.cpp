#include "platform/kit/PlatformItemList.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kItemHeight = 22;
constexpr float kSeparatorHeight = 9;
constexpr char32_t kUp = 0xF700, kDown = 0xF701;

class ItemListView : public PlatformView {
public:
    ItemListView(const std::vector<PlatformPopUpItem>& items, int highlighted)
        : fItems(items), fHighlighted(highlighted) {}
    std::string ClassName() const override { return "PlatformItemList"; }

    float Top(int index) const {
        float y = 1;
        for (int i = 0; i < index; ++i) y += fItems[size_t(i)].separator ? kSeparatorHeight : kItemHeight;
        return y;
    }
    float Height() const { return Top(int(fItems.size())) + 1; }
    int IndexAt(float y) const {
        for (int i = 0; i < int(fItems.size()); ++i) {
            const float h = fItems[size_t(i)].separator ? kSeparatorHeight : kItemHeight;
            if (y >= Top(i) && y < Top(i) + h) return i;
        }
        return -1;
    }
    bool Choosable(int i) const {
        return i >= 0 && i < int(fItems.size()) && fItems[size_t(i)].enabled && !fItems[size_t(i)].separator;
    }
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
                return;
            }
    }

    void Draw(PlatformCGContext& c, PlatformFRect) override {
        const PlatformFRect b = Bounds();
        PlatformTheme::DrawMenuBackground(c, b);
        const PlatformTextStyle font = PlatformTheme::ControlFont();
        for (int i = 0; i < int(fItems.size()); ++i) {
            const PlatformPopUpItem& item = fItems[size_t(i)];
            const float y = Top(i);
            if (item.separator) {
                c.SetRGBFillColor(PlatformTheme::Border());
                c.FillRect(PlatformMakeRect(1, y + 4, b.size.width - 2, 1));
                continue;
            }
            const PlatformFRect row = PlatformMakeRect(1, y, b.size.width - 2, kItemHeight);
            const bool lit = i == fHighlighted && Choosable(i);
            if (lit) PlatformTheme::DrawMenuHighlight(c, row);
            const PlatformRGBA color = lit ? PlatformRGBA{1, 1, 1, 1} : PlatformTheme::TextColor(item.enabled);
            if (item.state == 1) PlatformTheme::DrawLabel(c, PlatformMakeRect(6, y, 14, kItemHeight), font, color, "✓");
            float x = 22;
            if (!item.image.IsNull()) {
                PlatformTheme::DrawImage(c, PlatformMakeRect(x, y + 3, 16, 16), item.image);
                x += 20;
            }
            PlatformTheme::DrawLabel(c, PlatformMakeRect(x, y, b.size.width - x - 8, kItemHeight), font, color,
                                     item.title);
        }
    }

private:
    std::vector<PlatformPopUpItem> fItems;
    int fHighlighted;
};

}  // namespace

int PlatformTrackItemList(PlatformView& anchor, const std::vector<PlatformPopUpItem>& items, int highlighted) {
    PlatformWindow* owner = anchor.Window();
    if (!owner || items.empty()) return -1;
    ItemListView list(items, highlighted);
    const PlatformTextStyle font = PlatformTheme::ControlFont();
    float width = anchor.Frame().size.width;
    for (const PlatformPopUpItem& item : items)
        width = std::max(width, float(std::ceil(PlatformTheme::TextWidth(font, item.title))) + 52);
    const PlatformFRect at = anchor.FrameInWindow();
    const PlatformFRect frame = PlatformMakeRect(owner->Frame().origin.x + at.origin.x,
                                                 owner->Frame().origin.y + at.MaxY() + 2, width, list.Height());
    PlatformWindow window(PlatformWindowKind::Popup, frame, "");
    window.SetContentView(&list);
    window.OrderFront();

    PlatformWindowServer& server = PlatformWindowServer::Shared();
    PlatformEventPump& pump = PlatformEventPump::Shared();
    auto indexAt = [&](const PlatformEvent& e) {
        PlatformWindow* w = e.window ? server.FindById(e.window) : server.KeyWindow();
        if (!w) return std::make_pair(false, -1);
        const PlatformFPoint g{w->Frame().origin.x + e.where.x, w->Frame().origin.y + e.where.y};
        if (!frame.Contains(g)) return std::make_pair(false, -1);
        return std::make_pair(true, list.IndexAt(g.y - frame.origin.y));
    };
    // Every event goes to the list while it is open.
    const int chosen = pump.RunModal("pop-up list", [&](const PlatformEvent& e) {
        switch (e.kind) {
            case PlatformEventKind::MouseDown:
            case PlatformEventKind::RightMouseDown: {
                const auto [inside, i] = indexAt(e);
                if (!inside) pump.StopModal(-1);
                else if (list.Choosable(i)) pump.StopModal(i);
                break;
            }
            case PlatformEventKind::MouseUp: {
                // The release of the opening press chooses only over an item.
                const auto [inside, i] = indexAt(e);
                if (inside && list.Choosable(i)) pump.StopModal(i);
                break;
            }
            case PlatformEventKind::MouseDragged:
            case PlatformEventKind::MouseMoved: {
                const auto [inside, i] = indexAt(e);
                if (inside) list.Highlight(list.Choosable(i) ? i : -1);
                break;
            }
            case PlatformEventKind::KeyDown:
                if (e.ch == 0x1B) pump.StopModal(-1);
                else if (e.ch == kUp) list.Step(-1);
                else if (e.ch == kDown) list.Step(1);
                else if ((e.ch == U'\r' || e.ch == 0x03 || e.ch == U' ') && list.Choosable(list.Highlighted()))
                    pump.StopModal(list.Highlighted());
                break;
            default:
                return false;  // time and updates go on
        }
        return true;
    });
    window.SetContentView(nullptr);
    window.Close();
    return chosen;
}
