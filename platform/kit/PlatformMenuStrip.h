// The menu bar drawn inside a window, as Linux desktops have no screen-wide one: the
// titles of the shared menu bar's menus across the top; a click on a title (or F10,
// then the arrows) opens its menu below it, and the item chosen is performed as the
// menu bar performs it (validated first, then along the responder chain). Left and
// Right walk from menu to menu; a sub-menu opens beside its item (Right, Return or a
// click) and Left closes it. Items show their shortcuts.
#pragma once

#include "platform/kit/PlatformItemList.h"
#include "platform/wm/PlatformWindow.h"

#include <functional>
#include <memory>
#include <vector>

class PlatformMenu;

class PlatformMenuStrip : public PlatformView {
public:
    PlatformMenuStrip();
    ~PlatformMenuStrip() override;
    std::string ClassName() const override { return "PlatformMenuStrip"; }

    // Made again from the menu bar when its menus changed (done before each drawing).
    void Reload();
    // Opens the menu at that index under its title and performs the item chosen (the
    // arrows may walk to other menus first); false when none was (dismissed, disabled,
    // or no such menu).
    bool OpenMenu(int index);
    int MenuCount() const { return int(fTitles.size()); }

    void Draw(PlatformCGContext& c, PlatformFRect dirty) override;
    bool PerformKeyEquivalent(const PlatformEvent& e) override;
    PlatformAccessibleInfo AccessibleInfo() const override;

private:
    class Title;
    // What a list of the strip answered: an item to perform, or a step to the menu on
    // the left (-1) or the right (+1); neither when dismissed.
    struct Choice {
        PlatformMenuItem* item = nullptr;
        int step = 0;
    };
    using ListTracker =
        std::function<int(const std::vector<PlatformPopUpItem>&, int, const PlatformItemListPlacement&)>;
    Choice Track(PlatformMenu& menu, int highlighted, bool leftCloses, const ListTracker& track);
    Choice TrackMenu(PlatformMenu& menu, int index);
    Choice TrackSubmenu(PlatformMenu& menu, PlatformFPoint topLeft);
    std::vector<std::unique_ptr<Title>> fTitles;
    std::vector<std::string> fShown;  // the titles the strip was made from
    int fOpen = -1;
};
