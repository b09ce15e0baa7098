#include "ui/CPMenuBar.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The shared menu bar (the platform side of the facade).
struct MenuItem {
    std::string name; // Mac Roman, at most 255 characters
    uint32_t command = 0;
};

struct Menu {
    int32_t reference = 0;
    int32_t id = 0;
    std::string title;
    std::vector<MenuItem> items;
};

struct MenuBarModel {
    std::vector<Menu> menus;
    int32_t nextReference = 1;
};

MenuBarModel& Bar() {
    static MenuBarModel bar;
    return bar;
}

std::string FromPascal(const unsigned char* s) {
    return s ? std::string(reinterpret_cast<const char*>(s + 1), s[0]) : std::string();
}

Menu* FindMenu(int32_t reference) {
    auto& menus = Bar().menus;
    auto it =
        std::find_if(menus.begin(), menus.end(), [&](const Menu& m) { return m.reference == reference; });
    return it == menus.end() ? nullptr : &*it;
}

MenuItem* FindItem(int32_t reference, short item) {
    Menu* menu = FindMenu(reference);
    if (!menu || item < 1 || size_t(item) > menu->items.size()) return nullptr;
    return &menu->items[size_t(item) - 1];
}

} // namespace

int32_t CPMenuBar::AddMenu(const unsigned char* title, int32_t menuId) {
    MenuBarModel& bar = Bar();
    Menu menu;
    menu.reference = bar.nextReference++;
    menu.id = menuId;
    menu.title = FromPascal(title);
    bar.menus.push_back(std::move(menu));
    return bar.menus.back().reference;
}

void CPMenuBar::RemoveMenu(int32_t menu) {
    std::erase_if(Bar().menus, [&](const Menu& m) { return m.reference == menu; });
}

void CPMenuBar::AddMenuItem(int32_t menu, const unsigned char* name, uint32_t command) {
    if (Menu* m = FindMenu(menu)) m->items.push_back({FromPascal(name), command});
}

bool CPMenuBar::FindMenuItem(uint32_t command, int32_t& menu, short& item) const {
    for (const Menu& m : Bar().menus) {
        for (size_t i = 0; i < m.items.size(); ++i) {
            if (m.items[i].command == command) {
                menu = m.reference;
                item = short(i + 1);
                return true;
            }
        }
    }
    return false;
}

bool CPMenuBar::GetMenuItemName(int32_t menu, short item, unsigned char* name) const {
    const MenuItem* found = FindItem(menu, item);
    if (!found) {
        name[0] = 0;
        return false;
    }
    name[0] = uint8_t(found->name.size());
    std::memcpy(name + 1, found->name.data(), found->name.size());
    return true;
}

void CPMenuBar::SetMenuItemName(int32_t menu, short item, const unsigned char* name) {
    if (MenuItem* found = FindItem(menu, item)) found->name = FromPascal(name);
}
