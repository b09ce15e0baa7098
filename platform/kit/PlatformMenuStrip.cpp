#include "platform/kit/PlatformMenuStrip.h"

#include "platform/event/PlatformKeys.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformItemList.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/kit/PlatformTheme.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTitlePadding = 10;

}  // namespace

// One menu's title: the anchor its list opens under.
class PlatformMenuStrip::Title : public PlatformView {
public:
    Title(PlatformMenuStrip& strip, int index, std::string title)
        : fStrip(strip), fIndex(index), fTitle(std::move(title)) {}
    std::string ClassName() const override { return "PlatformMenuStrip.Title"; }
    std::string DumpValue() const override { return fTitle; }
    const std::string& Text() const { return fTitle; }

    void Draw(PlatformCGContext& c, PlatformFRect) override {
        const PlatformFRect b = Bounds();
        const bool open = fStrip.fOpen == fIndex;
        if (open) PlatformTheme::DrawMenuHighlight(c, b);
        PlatformTheme::DrawLabel(c, PlatformMakeRect(kTitlePadding, 0, b.size.width - kTitlePadding, b.size.height),
                                 PlatformTheme::ControlFont(), open ? PlatformRGBA{1, 1, 1, 1} : PlatformTheme::TextColor(),
                                 fTitle);
    }
    void MouseDown(const PlatformEvent&) override { fStrip.OpenMenu(fIndex); }

    PlatformAccessibleInfo AccessibleInfo() const override {
        PlatformAccessibleInfo info;
        info.role = PlatformAccessibleRole::Menu;
        info.name = fTitle;
        info.actions = {"click"};
        return info;
    }
    bool AccessibleAction(const std::string& action) override {
        if (action != "click") return false;
        fStrip.OpenMenu(fIndex);
        return true;
    }

private:
    PlatformMenuStrip& fStrip;
    int fIndex;
    std::string fTitle;
};

PlatformMenuStrip::PlatformMenuStrip() {
    SetIdentifier("menu-strip");
    Reload();
}

PlatformMenuStrip::~PlatformMenuStrip() {
    for (auto& t : fTitles) t->RemoveFromSuperview();
}

void PlatformMenuStrip::Reload() {
    const PlatformMenu& bar = PlatformMenuBar::Shared().MainMenu();
    std::vector<std::string> titles;
    for (int i = 0; i < bar.Count(); ++i)
        if (PlatformMenu* menu = bar.ItemAt(i)->Submenu()) titles.push_back(menu->Title());
    if (titles == fShown && fTitles.size() == titles.size()) return;
    for (auto& t : fTitles) t->RemoveFromSuperview();
    fTitles.clear();
    fShown = titles;
    const PlatformTextStyle font = PlatformTheme::ControlFont();
    float x = 4;
    for (size_t i = 0; i < titles.size(); ++i) {
        const float width = float(std::ceil(PlatformTheme::TextWidth(font, titles[i]))) + 2 * kTitlePadding;
        auto title = std::make_unique<Title>(*this, int(i), titles[i]);
        title->SetFrame(PlatformMakeRect(x, 0, width, kPlatformMenuStripHeight));
        AddSubview(title.get());
        fTitles.push_back(std::move(title));
        x += width;
    }
    SetNeedsDisplay();
}

void PlatformMenuStrip::Draw(PlatformCGContext& c, PlatformFRect) {
    Reload();
    const PlatformFRect b = Bounds();
    c.SetRGBFillColor(PlatformTheme::WindowBackground());
    c.FillRect(b);
    c.SetRGBFillColor(PlatformTheme::Border());
    c.FillRect(PlatformMakeRect(0, kPlatformMenuStripHeight - 1, b.size.width, 1));
}

namespace {

// The menus of the bar, in strip order (the bar's, not the strip's copy of the titles).
std::vector<PlatformMenu*> BarMenus() {
    PlatformMenu& main = PlatformMenuBar::Shared().MainMenu();
    std::vector<PlatformMenu*> menus;
    for (int i = 0; i < main.Count(); ++i)
        if (PlatformMenu* menu = main.ItemAt(i)->Submenu()) menus.push_back(menu);
    return menus;
}

// The rows of a validated menu: a sub-menu is open to choose when it holds an enabled item.
std::vector<PlatformPopUpItem> Rows(const PlatformMenu& menu) {
    std::vector<PlatformPopUpItem> rows;
    rows.reserve(size_t(menu.Count()));
    for (int i = 0; i < menu.Count(); ++i) {
        const PlatformMenuItem& item = *menu.ItemAt(i);
        PlatformPopUpItem row;
        row.title = item.Title();
        row.tag = item.Tag();
        row.separator = item.IsSeparator();
        row.submenu = item.Submenu() != nullptr;
        row.enabled = item.IsEnabled() && (!item.Submenu() || item.Submenu()->HasEnabledItem());
        row.state = item.State();
        if (!row.submenu) row.shortcut = item.ShortcutLabel();
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

// One menu's list until a choice is made: an item without a submenu is the choice; one
// with a submenu opens it beside its row, and coming back from it highlights that row
// again. Left and Right past the list step to the neighbouring menu of the strip.
PlatformMenuStrip::Choice PlatformMenuStrip::Track(PlatformMenu& menu, int highlighted, bool leftCloses,
                                                   const ListTracker& track) {
    for (;;) {
        PlatformFRect chosenRow;
        PlatformItemListPlacement placement;
        placement.leftCloses = leftCloses;
        placement.sideways = true;
        placement.chosenRow = &chosenRow;
        const int chosen = track(Rows(menu), highlighted, placement);
        if (chosen == kPlatformItemListLeft) return {nullptr, -1};
        if (chosen == kPlatformItemListRight) return {nullptr, 1};
        if (chosen < 0 || chosen >= menu.Count()) return {};
        PlatformMenuItem* item = menu.ItemAt(chosen);
        if (!item->Submenu()) return {item, 0};
        const Choice inner = TrackSubmenu(*item->Submenu(), {chosenRow.MaxX(), chosenRow.origin.y});
        if (inner.item || inner.step) return inner;
        highlighted = chosen;
    }
}

PlatformMenuStrip::Choice PlatformMenuStrip::TrackSubmenu(PlatformMenu& menu, PlatformFPoint topLeft) {
    // Left closes a submenu (back to the list that opened it), never steps along the strip.
    return Track(menu, 0, true, [&](const std::vector<PlatformPopUpItem>& rows, int highlighted,
                                    const PlatformItemListPlacement& placement) {
        return PlatformTrackItemListAt(topLeft, rows, highlighted, placement);
    });
}

PlatformMenuStrip::Choice PlatformMenuStrip::TrackMenu(PlatformMenu& menu, int index) {
    return Track(menu, -1, false, [&](const std::vector<PlatformPopUpItem>& rows, int highlighted,
                                      const PlatformItemListPlacement& placement) {
        return PlatformTrackItemList(*fTitles[size_t(index)], rows, highlighted, placement);
    });
}

bool PlatformMenuStrip::OpenMenu(int index) {
    PlatformMenuBar& bar = PlatformMenuBar::Shared();
    for (;;) {
        std::vector<PlatformMenu*> menus = BarMenus();
        const int count = std::min(int(menus.size()), int(fTitles.size()));
        if (index < 0 || index >= count) return false;
        PlatformMenu& menu = *menus[size_t(index)];
        menu.Update();
        fOpen = index;
        fTitles[size_t(index)]->SetNeedsDisplay();
        const uint64_t generation = bar.Generation();
        const Choice choice = TrackMenu(menu, index);
        fOpen = -1;
        if (index < int(fTitles.size())) fTitles[size_t(index)]->SetNeedsDisplay();
        // The bar may have changed while the list was open.
        if (bar.Generation() != generation) return false;
        if (choice.step) {
            // The arrows go round the strip, as on the desktop's menu bars.
            index = (index + choice.step + count) % count;
            continue;
        }
        return choice.item && choice.item->Perform();
    }
}

bool PlatformMenuStrip::PerformKeyEquivalent(const PlatformEvent& e) {
    // F10 opens the first menu, as on the desktop.
    const PlatformKeyName* f10 = PlatformFindKeyName("F10");
    if (!f10 || e.ch != f10->ch || e.modifiers != 0 || fTitles.empty()) return false;
    OpenMenu(0);
    return true;
}

PlatformAccessibleInfo PlatformMenuStrip::AccessibleInfo() const {
    PlatformAccessibleInfo info;
    info.role = PlatformAccessibleRole::MenuBar;
    return info;
}
