#include "ui/CPInstallUserInterface.h"

#include "core/CPCommandItems.h"
#include "core/CPCoreHooks.h"
#include "ui/CPMenuBar.h"

namespace {

// The items of the one shared menu bar (CPMenuBar keeps no state of its own).
class MenuBarCommandItems : public CPCommandItems {
public:
    bool SetCommandName(uint32_t command, const unsigned char* text) override {
        CPMenuBar bar;
        int32_t menu;
        short item;
        if (!bar.FindMenuItem(command, menu, item)) return false;
        bar.SetMenuItemName(menu, item, text);
        return true;
    }
    bool GetCommandName(uint32_t command, unsigned char* text) override {
        CPMenuBar bar;
        int32_t menu;
        short item;
        return bar.FindMenuItem(command, menu, item) && bar.GetMenuItemName(menu, item, text);
    }
};

MenuBarCommandItems gMenuBarCommandItems;

} // namespace

void CPInstallUserInterface() {
    gCoreHooks.commandItems = &gMenuBarCommandItems;
}
