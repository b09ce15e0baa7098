#include "ui/CPMenuBar.h"

#include "cocoa/CocoaMenuBar.h"
#include "core/CPCommandHandler.h"
#include "core/CPString.h"
#include "platform/toolbox/PlatformMenus.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

CocoaMenuBar& Bar() { return CocoaMenuBar::sharedManager(); }

CocoaString KeyString(unsigned char key) {
    if (key == 0) return {};
    const unsigned char text[2] = {1, key};
    return stringWithPString(text);
}

// 'MENU' and 'Mcmd' both required here; 'xmnu' is optional.
std::optional<PlatformMenuResource> ReadMenuResources(short id) {
    std::optional<PlatformMenuResource> menu = PlatformReadMenuResource(id);
    if (!menu || !menu->hasCommands) return std::nullopt;
    return menu;
}

unsigned char* Pascal(const std::string& s, unsigned char* buffer) {
    const size_t n = std::min<size_t>(s.size(), 255);
    buffer[0] = uint8_t(n);
    std::memcpy(buffer + 1, s.data(), n);
    return buffer;
}

// Adds the items; sub-menus one level deep when deep.
void AddResourceItems(CPMenuBar& bar, int32_t menu, const PlatformMenuResource& resource, bool deep) {
    for (const PlatformClassicMenuItem& item : resource.items) {
        Str255 name;
        if (deep && item.key == kPlatformHierarchicalKey) {
            bar.AddSubMenu(menu, Pascal(item.text, name), short(item.mark));
        } else if (item.text == "-") {
            bar.AddMenuItem(menu, Pascal("", name), 0, 0, 0);
        } else {
            bar.AddMenuItem(menu, Pascal(item.text, name), item.command, item.key, short(item.modifiers));
        }
    }
}

// Every menu of the bar in order, each followed by its sub-menus: items moved into a
// sub-menu are still found and validated by command.
std::vector<int32_t> MenusAndSubMenus() {
    CocoaMenuBar& bar = Bar();
    std::vector<int32_t> refs;
    for (int i = 0; i < bar.numberOfMenus(); ++i) {
        const int32_t ref = bar.menuAtIndex(i);
        refs.push_back(ref);
        for (int n = 0; const int32_t sub = bar.subMenuAtIndex(ref, n); ++n) refs.push_back(sub);
    }
    return refs;
}

}  // namespace

int32_t CPMenuBar::AddMenu(const unsigned char* title, int32_t menuId) {
    return Bar().addMenu(stringWithPString(title), menuId);
}

int32_t CPMenuBar::InsertMenu(const unsigned char* title, int32_t menuId, int32_t beforeId) {
    return Bar().insertMenu(stringWithPString(title), menuId, beforeId);
}

void CPMenuBar::RemoveMenu(int32_t menu) { Bar().removeMenu(menu); }

void CPMenuBar::ClearMenu(int32_t menu) { Bar().clearMenu(menu); }

void CPMenuBar::SetMenuTitle(int32_t menu, const unsigned char* title) {
    Bar().setMenuTitle(stringWithPString(title), menu);
}

void CPMenuBar::SetMenuEnabled(int32_t menu, bool enabled) { Bar().setMenuEnabled(enabled, menu); }

int32_t CPMenuBar::GetMenuID(int32_t menu) const { return Bar().getMenuID(menu); }

bool CPMenuBar::GetMenuByID(int32_t menuId, int32_t* menu) const {
    const int32_t ref = Bar().getMenuRef(menuId);
    if (menu) *menu = ref;
    return ref != 0;
}

bool CPMenuBar::GetNthMenu(short n, int32_t* menu) const {
    const int32_t ref = Bar().menuAtIndex(n - 1);
    if (menu) *menu = ref;
    return ref != 0;
}

short CPMenuBar::GetNbOfMenus() const { return short(Bar().numberOfMenus()); }

int32_t CPMenuBar::AddSubMenu(int32_t menu, const unsigned char* name) {
    return Bar().addSubMenu(menu, stringWithPString(name));
}

void CPMenuBar::ClearMenuBar() {
    CocoaMenuBar& bar = Bar();
    for (int i = bar.numberOfMenus() - 1; i >= 0; --i) {
        const int32_t ref = bar.menuAtIndex(i);
        if (bar.getMenuID(ref) >= 128) bar.removeMenu(ref);
    }
}

void CPMenuBar::AddMenuItem(int32_t menu, const unsigned char* name, uint32_t command, unsigned char key,
                            short modifiers) {
    if (!name || name[0] == 0) {
        Bar().addMenuItem(nullptr, menu, 0, {}, 0);
        return;
    }
    const CocoaString title = stringWithPString(name);
    Bar().addMenuItem(&title, menu, int32_t(command), KeyString(key), uint16_t(modifiers));
}

void CPMenuBar::SetMenuItem(int32_t menu, short item, uint32_t command, unsigned char key, short modifiers) {
    Bar().setMenuItem(item - 1, menu, int32_t(command), KeyString(key), uint16_t(modifiers));
}

void CPMenuBar::RemoveMenuItem(int32_t menu, short item) { Bar().removeMenuItem(menu, item - 1); }

void CPMenuBar::SetMenuItemName(int32_t menu, short item, const unsigned char* name) {
    Bar().setMenuName(menu, item - 1, stringWithPString(name));
}

bool CPMenuBar::GetMenuItemName(int32_t menu, short item, unsigned char* name) const {
    CocoaString text;
    name[0] = 0;
    if (!Bar().getMenuName(menu, item - 1, text)) return false;
    stringToPString(text, name);
    return true;
}

bool CPMenuBar::GetMenuItem(int32_t menu, short item, uint32_t* command, unsigned char* key, short* modifiers) const {
    CocoaMenuBar& bar = Bar();
    CocoaString shortcut;
    if (!bar.getMenuShortCut(menu, item - 1, shortcut)) return false;
    if (command) *command = uint32_t(bar.getMenuCommand(menu, item - 1));
    if (key) {
        unsigned char text[256];
        stringToPString(shortcut, text);
        *key = text[0] ? text[1] : 0;
    }
    if (modifiers) *modifiers = short(bar.getMenuModifier(menu, item - 1));
    return true;
}

short CPMenuBar::GetNbOfMenuItems(int32_t menu) const {
    const int n = Bar().numberOfMenuItems(menu);
    return short(n < 0 ? 0 : n);
}

void CPMenuBar::SetMenuItemEnabled(int32_t menu, short item, bool enabled, bool checked) {
    Bar().setMenuItemEnabled(enabled, menu, item - 1);
    Bar().setMenuItemState(checked ? 1 : 0, menu, item - 1);
}

bool CPMenuBar::FindMenuItem(int32_t menu, uint32_t command, short* item) const {
    const int index = Bar().findMenuItem(menu, int32_t(command));
    if (index < 0) return false;
    if (item) *item = short(index + 1);
    return true;
}

bool CPMenuBar::FindMenuItem(uint32_t command, int32_t& menu, short& item) const {
    for (const int32_t ref : MenusAndSubMenus()) {
        if (FindMenuItem(ref, command, &item)) {
            menu = ref;
            return true;
        }
    }
    return false;
}

int32_t CPMenuBar::InsertMenu(short resourceId, int32_t menuId, int32_t beforeId) {
    const std::optional<PlatformMenuResource> resource = ReadMenuResources(resourceId);
    if (!resource) return -1;
    Str255 title;
    Pascal(resource->title, title);
    const int32_t menu = beforeId == 0 ? AddMenu(title, menuId) : InsertMenu(title, menuId, beforeId);
    if (menu == 0) return 0;
    AddResourceItems(*this, menu, *resource, true);
    return menu;
}

int32_t CPMenuBar::AddSubMenu(int32_t menu, const unsigned char* name, short resourceId) {
    const std::optional<PlatformMenuResource> resource = ReadMenuResources(resourceId);
    if (!resource) return -1;
    const int32_t sub = AddSubMenu(menu, name);
    if (sub == 0) return -1;
    AddResourceItems(*this, sub, *resource, false);
    return sub;
}

bool CPMenuBar::AddMenuItems(int32_t menu, short resourceId) {
    const std::optional<PlatformMenuResource> resource = ReadMenuResources(resourceId);
    if (!resource) return false;
    AddResourceItems(*this, menu, *resource, true);
    return true;
}

bool CPMenuBar::SetMenuItems(int32_t menu, short resourceId) {
    const std::optional<PlatformMenuResource> resource = ReadMenuResources(resourceId);
    if (!resource) return false;
    ClearMenu(menu);
    AddResourceItems(*this, menu, *resource, true);
    return true;
}

void CPMenuBar::UpdateMenuItems(CPCommandHandler& handler) {
    CocoaMenuBar& bar = Bar();
    for (const int32_t ref : MenusAndSubMenus()) {
        const int count = bar.numberOfMenuItems(ref);
        bool any = false;
        for (int n = 0; n < count; ++n) {
            bool enabled = false, checked = false;
            if (!handler.GetCommandState(uint32_t(bar.getMenuCommand(ref, n)), &enabled, &checked)) continue;
            bar.setMenuItemEnabled(enabled, ref, n);
            bar.setMenuItemState(checked ? 1 : 0, ref, n);
            any = any || enabled;
        }
        // Menus are never disabled here.
        if (any) bar.setMenuEnabled(true, ref);
    }
}
