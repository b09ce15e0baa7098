#include "platform/kit/PlatformMenuStrip.h"

#include "platform/event/PlatformKeys.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformItemList.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/kit/PlatformTheme.h"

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

bool PlatformMenuStrip::OpenMenu(int index) {
    // The items of the menu (the bar's, not the strip's copy of the titles).
    PlatformMenuBar& bar = PlatformMenuBar::Shared();
    std::vector<PlatformMenu*> menus;
    for (int i = 0; i < bar.MainMenu().Count(); ++i)
        if (PlatformMenu* menu = bar.MainMenu().ItemAt(i)->Submenu()) menus.push_back(menu);
    if (index < 0 || index >= int(menus.size()) || index >= int(fTitles.size())) return false;
    PlatformMenu& menu = *menus[size_t(index)];
    menu.Update();
    std::vector<PlatformPopUpItem> items;
    for (int i = 0; i < menu.Count(); ++i) {
        const PlatformMenuItem& item = *menu.ItemAt(i);
        PlatformPopUpItem shown;
        shown.title = item.Title();
        shown.tag = item.Tag();
        shown.enabled = item.IsEnabled() && !item.Submenu();
        shown.separator = item.IsSeparator();
        shown.state = item.State();
        items.push_back(std::move(shown));
    }
    fOpen = index;
    fTitles[size_t(index)]->SetNeedsDisplay();
    const uint64_t generation = bar.Generation();
    const int chosen = PlatformTrackItemList(*fTitles[size_t(index)], items, -1);
    fOpen = -1;
    if (index < int(fTitles.size())) fTitles[size_t(index)]->SetNeedsDisplay();
    // The bar may have changed while the list was open.
    if (chosen < 0 || bar.Generation() != generation || chosen >= menu.Count()) return false;
    return menu.ItemAt(chosen)->Perform();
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
