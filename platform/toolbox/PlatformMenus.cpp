#include "platform/toolbox/PlatformMenus.h"

#include "platform/MacRoman.h"
#include "platform/MemoryHandle.h"
#include "platform/ResourceFile.h"
#include "platform/System.h"
#include "platform/gfx/PlatformText.h"
#include "platform/kit/PlatformItemList.h"
#include "platform/kit/PlatformMenu.h"

#include <algorithm>
#include <cstring>

namespace {

// Menus installed as hierarchical, and the font pop-ups use: one list for the process,
// as the pop-ups of every window search it.
class InstalledMenus {
public:
    static InstalledMenus& Shared() {
        static InstalledMenus list;
        return list;
    }
    std::vector<MenuHandle> menus;
    PlatformMenuFont font;
};

std::vector<uint8_t> ResourceBytes(uint32_t type, int16_t id) {
    Handle h = PlatformGetResource(type, id);
    if (!h || !*h) return {};
    const size_t size = PlatformGetHandleSize(h);
    return std::vector<uint8_t>(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + size);
}

uint32_t Big32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

PlatformClassicMenuItem* ItemOf(MenuHandle menu, int16_t item) {
    if (!menu || item < 1 || size_t(item) > menu->items.size()) return nullptr;
    return &menu->items[size_t(item - 1)];
}

template <class T> bool SetField(MenuHandle menu, int16_t item, T PlatformClassicMenuItem::*field, T value) {
    PlatformClassicMenuItem* it = ItemOf(menu, item);
    if (!it) return false;
    it->*field = value;
    return true;
}

template <class T> bool GetField(MenuHandle menu, int16_t item, T PlatformClassicMenuItem::*field, T* value) {
    const PlatformClassicMenuItem* it = ItemOf(menu, item);
    if (!it) return false;
    if (value) *value = it->*field;
    return true;
}

std::string UTF8(const std::string& macRoman) {
    return PlatformMacRomanToUTF8(macRoman);
}

std::string MarkText(uint8_t mark) {
    if (mark == 0) return {};
    if (mark == kPlatformCheckMark) return "✓";
    return UTF8(std::string(1, char(mark)));
}

bool IsSeparator(const PlatformClassicMenuItem& item) {
    return item.text == "-";
}

// The installed sub-menu an item leads to, unless it is already on the way there.
MenuHandle SubMenuOf(const PlatformClassicMenuItem& item, const std::vector<int16_t>& chain) {
    if (item.key != kPlatformHierarchicalKey) return nullptr;
    const int16_t id = item.mark;
    if (std::find(chain.begin(), chain.end(), id) != chain.end()) return nullptr;
    return PlatformGetMenuHandle(id);
}

PlatformMenuChoice Track(MenuHandle menu, PlatformFPoint at, int highlighted, std::vector<int16_t>& chain) {
    PlatformItemListPlacement placement;
    const PlatformMenuFont font = PlatformGetPopUpFont();
    if (font.family != 0 || font.size != 0)
        placement.font = PlatformFonts::StyleFor(font.family, font.size ? font.size : 12, 0);
    placement.leftCloses = chain.size() > 1;
    std::vector<PlatformPopUpItem> rows;
    rows.reserve(menu->items.size());
    for (const PlatformClassicMenuItem& item : menu->items) {
        PlatformPopUpItem row;
        row.separator = IsSeparator(item);
        row.title = UTF8(item.text);
        row.enabled = menu->enabled && item.enabled;
        row.face = uint8_t(item.style & 7);
        row.submenu = SubMenuOf(item, chain) != nullptr;
        if (!row.submenu) row.mark = MarkText(item.mark);
        rows.push_back(std::move(row));
    }
    PlatformFRect chosenRow;
    placement.chosenRow = &chosenRow;
    for (;;) {
        const int index = PlatformTrackItemListAt(at, rows, highlighted, placement);
        if (index < 0) return {};
        const PlatformClassicMenuItem& item = menu->items[size_t(index)];
        if (MenuHandle sub = rows[size_t(index)].submenu ? SubMenuOf(item, chain) : nullptr) {
            chain.push_back(sub->id);
            const PlatformMenuChoice choice =
                Track(sub, {chosenRow.origin.x + chosenRow.size.width, chosenRow.origin.y}, 0, chain);
            chain.pop_back();
            if (choice.item != 0) return choice;
            // Back from the sub-menu: the same list again, on the item that led there.
            highlighted = index;
            at = chosenRow.origin;
            continue;
        }
        return {menu->id, int16_t(index + 1)};
    }
}

void FillKitMenu(PlatformMenu& kit, MenuHandle menu, std::vector<int16_t>& chain, bool deep) {
    kit.SetAutoenablesItems(false);
    for (const PlatformClassicMenuItem& item : menu->items) {
        if (IsSeparator(item)) {
            kit.AddItem(PlatformMenuItem::Separator());
            continue;
        }
        auto row = std::make_unique<PlatformMenuItem>(UTF8(item.text), int32_t(item.command));
        row->SetEnabled(menu->enabled && item.enabled);
        row->SetState(item.mark != 0 ? 1 : 0);
        MenuHandle sub = deep ? SubMenuOf(item, chain) : nullptr;
        if (sub) {
            auto submenu = std::make_unique<PlatformMenu>(UTF8(sub->title));
            chain.push_back(sub->id);
            FillKitMenu(*submenu, sub, chain, false);
            chain.pop_back();
            row->SetSubmenu(std::move(submenu));
        } else if (item.key != 0 && item.key != kPlatformHierarchicalKey) {
            row->SetKeyEquivalent(UTF8(std::string(1, char(item.key))));
            row->SetKeyModifiers(item.modifiers);
        }
        kit.AddItem(std::move(row));
    }
}

} // namespace

std::optional<PlatformMenuResource> PlatformReadMenuResource(int16_t id) {
    const std::vector<uint8_t> m = ResourceBytes(CPFourCC("MENU"), id);
    if (m.empty()) return std::nullopt;
    const std::vector<uint8_t> c = ResourceBytes(CPFourCC("Mcmd"), id);
    const std::vector<uint8_t> x = ResourceBytes(CPFourCC("xmnu"), id);
    PlatformMenuResource menu;
    menu.id = id;
    menu.hasCommands = !c.empty();
    if (m.size() >= 14) menu.enableFlags = Big32(&m[10]);
    size_t at = 14;
    if (at >= m.size() || at + 1 + m[at] > m.size()) return menu;
    menu.title.assign(reinterpret_cast<const char*>(&m[at + 1]), m[at]);
    at += 1 + m[at];
    while (at < m.size() && m[at] != 0) {
        const size_t len = m[at];
        if (at + 1 + len + 4 > m.size()) break;
        PlatformClassicMenuItem item;
        item.text.assign(reinterpret_cast<const char*>(&m[at + 1]), len);
        item.icon = m[at + 1 + len];
        item.key = m[at + 1 + len + 1];
        item.mark = m[at + 1 + len + 2];
        item.style = m[at + 1 + len + 3];
        const size_t n = menu.items.size() + 1; // items past 31 have no flag and stay enabled
        item.enabled = n > 31 || (menu.enableFlags >> n) & 1;
        menu.items.push_back(std::move(item));
        at += 1 + len + 4;
    }
    const int count = c.size() >= 2 ? int16_t((c[0] << 8) | c[1]) : 0;
    for (size_t i = 0; i < menu.items.size() && int(i) < count && 2 + 4 * i + 4 <= c.size(); ++i)
        menu.items[i].command = Big32(&c[2 + 4 * i]);
    if (x.size() >= 4) {
        const int entries = (x[2] << 8) | x[3];
        size_t pos = 4;
        for (int i = 0; i < entries && pos + 2 <= x.size(); ++i) {
            const int type = int16_t((x[pos] << 8) | x[pos + 1]);
            pos += 2;
            if (type != 1) continue;
            if (pos + 28 > x.size()) break;
            const uint8_t keys = x[pos + 4];
            if (size_t(i) < menu.items.size())
                menu.items[size_t(i)].modifiers = uint16_t(
                    0x100 | ((keys & 1) ? 0x200 : 0) | ((keys & 2) ? 0x800 : 0) | ((keys & 4) ? 0x1000 : 0));
            pos += 28;
        }
    }
    return menu;
}

MenuHandle PlatformNewMenu(int16_t id, std::string_view title) {
    auto* menu = new PlatformClassicMenu;
    menu->id = id;
    menu->title.assign(title);
    return menu;
}

MenuHandle PlatformGetMenu(int16_t resourceId) {
    std::optional<PlatformMenuResource> resource = PlatformReadMenuResource(resourceId);
    if (!resource) return nullptr;
    MenuHandle menu = PlatformNewMenu(resourceId, resource->title);
    menu->enabled = resource->enableFlags & 1;
    menu->items = std::move(resource->items);
    return menu;
}

void PlatformDisposeMenu(MenuHandle menu) {
    if (!menu) return;
    auto& installed = InstalledMenus::Shared().menus;
    installed.erase(std::remove(installed.begin(), installed.end(), menu), installed.end());
    delete menu;
}

bool PlatformInsertMenuItem(MenuHandle menu, const unsigned char* text, int16_t afterItem) {
    if (!menu || !text || afterItem < 0 || size_t(afterItem) > menu->items.size() ||
        menu->items.size() >= 32767)
        return false;
    PlatformClassicMenuItem item;
    item.text.assign(reinterpret_cast<const char*>(text + 1), text[0]);
    menu->items.insert(menu->items.begin() + afterItem, std::move(item));
    return true;
}

bool PlatformDeleteMenuItem(MenuHandle menu, int16_t item) {
    if (!ItemOf(menu, item)) return false;
    menu->items.erase(menu->items.begin() + (item - 1));
    return true;
}

bool PlatformSetMenuItemText(MenuHandle menu, int16_t item, const unsigned char* text) {
    PlatformClassicMenuItem* it = ItemOf(menu, item);
    if (!it || !text) return false;
    it->text.assign(reinterpret_cast<const char*>(text + 1), text[0]);
    return true;
}

bool PlatformEnableMenuItem(MenuHandle menu, int16_t item, bool enabled) {
    if (menu && item == 0) {
        menu->enabled = enabled;
        return true;
    }
    PlatformClassicMenuItem* it = ItemOf(menu, item);
    if (!it) return false;
    it->enabled = enabled;
    return true;
}

bool PlatformIsMenuItemEnabled(MenuHandle menu, int16_t item) {
    if (menu && item == 0) return menu->enabled;
    const PlatformClassicMenuItem* it = ItemOf(menu, item);
    return it && menu->enabled && it->enabled;
}

bool PlatformSetItemMark(MenuHandle menu, int16_t item, uint8_t mark) {
    return SetField(menu, item, &PlatformClassicMenuItem::mark, mark);
}
bool PlatformGetItemMark(MenuHandle menu, int16_t item, uint8_t* mark) {
    return GetField(menu, item, &PlatformClassicMenuItem::mark, mark);
}
bool PlatformSetItemCmd(MenuHandle menu, int16_t item, uint8_t key) {
    return SetField(menu, item, &PlatformClassicMenuItem::key, key);
}
bool PlatformGetItemCmd(MenuHandle menu, int16_t item, uint8_t* key) {
    return GetField(menu, item, &PlatformClassicMenuItem::key, key);
}
bool PlatformSetItemStyle(MenuHandle menu, int16_t item, uint8_t style) {
    return SetField(menu, item, &PlatformClassicMenuItem::style, style);
}
bool PlatformGetItemStyle(MenuHandle menu, int16_t item, uint8_t* style) {
    return GetField(menu, item, &PlatformClassicMenuItem::style, style);
}
bool PlatformSetMenuItemCommand(MenuHandle menu, int16_t item, uint32_t command) {
    return SetField(menu, item, &PlatformClassicMenuItem::command, command);
}
bool PlatformGetMenuItemCommand(MenuHandle menu, int16_t item, uint32_t* command) {
    return GetField(menu, item, &PlatformClassicMenuItem::command, command);
}

bool PlatformInsertMenu(MenuHandle menu, int16_t beforeId) {
    if (!menu || beforeId != kPlatformHierarchical) return false;
    auto& installed = InstalledMenus::Shared().menus;
    // One menu per id: a newer one of the same id replaces the older in the list.
    installed.erase(std::remove_if(installed.begin(), installed.end(),
                                   [menu](MenuHandle m) { return m == menu || m->id == menu->id; }),
                    installed.end());
    installed.push_back(menu);
    return true;
}

void PlatformDeleteMenu(int16_t id) {
    auto& installed = InstalledMenus::Shared().menus;
    installed.erase(
        std::remove_if(installed.begin(), installed.end(), [id](MenuHandle m) { return m->id == id; }),
        installed.end());
}

MenuHandle PlatformGetMenuHandle(int16_t id) {
    for (MenuHandle m : InstalledMenus::Shared().menus)
        if (m->id == id) return m;
    return nullptr;
}

PlatformMenuFont PlatformGetPopUpFont() {
    return InstalledMenus::Shared().font;
}

void PlatformSetPopUpFont(PlatformMenuFont font) {
    InstalledMenus::Shared().font = font;
}

PlatformMenuChoice PlatformPopUpMenuSelect(MenuHandle menu, int16_t top, int16_t left, int16_t popUpItem) {
    if (!menu || menu->items.empty()) return {};
    std::vector<int16_t> chain{menu->id};
    const int highlighted = popUpItem >= 1 && size_t(popUpItem) <= menu->items.size() ? popUpItem - 1 : -1;
    return Track(menu, {float(left), float(top)}, highlighted, chain);
}

std::unique_ptr<PlatformMenu> PlatformMakeKitMenu(MenuHandle menu) {
    if (!menu) return nullptr;
    auto kit = std::make_unique<PlatformMenu>(UTF8(menu->title));
    std::vector<int16_t> chain{menu->id};
    FillKitMenu(*kit, menu, chain, true);
    return kit;
}
