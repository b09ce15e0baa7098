#include "ui/CPMenu.h"

#include "cocoa/CocoaMenuBar.h"
#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "platform/System.h"
#include "platform/TextUtils.h"
#include "platform/toolbox/PlatformMenus.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPPane.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr short kNewMenuId = 51;
// Pop-ups are drawn in Geneva 9 whatever the system font is.
constexpr PlatformMenuFont kPopUpFont{3, 9};

bool MenuIsInstalled(MenuHandle menu) { return menu && PlatformGetMenuHandle(menu->id) == menu; }

}  // namespace

CPMenu::CPMenu(bool, bool titleItem) : fFixedItems(titleItem ? 1 : 0), fTitleItem(titleItem) {}

CPMenu::CPMenu(PlatformMenu* menu, bool titleItem)
    : fFixedItems(titleItem ? 1 : 0), fController(std::make_unique<CocoaMenuController>(menu, this)),
      fTitleItem(titleItem) {}

CPMenu::CPMenu(short menuId, MenuHandle handle)
    : fMenuId(menuId), fFixedItems(uint16_t(PlatformCountMenuItems(handle))), fMenuHandle(handle) {
    PlatformEnableMenuItem(fMenuHandle, 0, true);
}

CPMenu::CPMenu(short menuId, bool noHandle, bool titleItem)
    : fMenuId(menuId), fFixedItems(titleItem ? 1 : 0), fTitleItem(titleItem) {
    if (noHandle) return;
    // Never half a menu: without its resource the menu does not exist.
    fMenuHandle = PlatformGetMenu(menuId);
    if (!fMenuHandle) throw CPException(short(kResNotFound));
    fOwnsMenuHandle = true;
    fFixedItems = uint16_t(fFixedItems + PlatformCountMenuItems(fMenuHandle));
    PlatformEnableMenuItem(fMenuHandle, 0, true);
}

CPMenu::CPMenu(bool titleItem)
    : fMenuId(kNewMenuId), fTitleItem(titleItem), fMenuHandle(PlatformNewMenu(kNewMenuId, "")),
      fOwnsMenuHandle(true) {}

CPMenu::~CPMenu() {
    if (fController) fController->setCPMenu(nullptr);
    // Disposing of the toolbox menu takes its items with it; a platform menu given
    // through SetCocoaMenu is not ours and keeps its items.
    if (fOwnsMenuHandle) PlatformDisposeMenu(fMenuHandle);
}

void CPMenu::SetCocoaMenu(PlatformMenu* menu) {
    if (fController)
        fController->setMenu(menu);
    else
        fController = std::make_unique<CocoaMenuController>(menu, this);
}

short CPMenu::GetNbOfItems() {
    if (fController) return short(fController->nbOfItems() - Shift());
    return PlatformCountMenuItems(fMenuHandle);
}

short CPMenu::InsertHandleItem(short position, const unsigned char* name, bool enabled, bool checked,
                               uint8_t style) {
    // The name goes in as plain text: no character of it means anything to the menu.
    if (!PlatformInsertMenuItem(fMenuHandle, name, short(position - 1))) return 0;
    PlatformSetItemStyle(fMenuHandle, position, style);
    PlatformEnableMenuItem(fMenuHandle, position, enabled);
    PlatformSetItemMark(fMenuHandle, position, checked ? kPlatformBulletMark : 0);
    return position;
}

short CPMenu::AddItem(const unsigned char* name, bool enabled, bool checked, bool fixed) {
    return AddItem(name, enabled, checked, false, false, false, fixed);
}

short CPMenu::AddItem(const unsigned char* name, bool enabled, bool checked, bool bold, bool italic, bool underline,
                      bool fixed) {
    if (fController) {
        fController->addItem(stringWithPString(name), enabled, checked, bold, italic, underline);
    } else if (fMenuHandle) {
        const uint8_t style = uint8_t((bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0));
        if (InsertHandleItem(short(GetNbOfItems() + 1), name, enabled, checked, style) == 0) return 0;
    } else {
        return 0;
    }
    if (fixed) ++fFixedItems;
    return GetNbOfItems();
}

short CPMenu::AddSeparator(bool fixed) {
    if (fController) {
        fController->addSeperator();
    } else if (fMenuHandle) {
        if (InsertSeparator(short(GetNbOfItems() + 1)) == 0) return 0;
    } else {
        return 0;
    }
    if (fixed) ++fFixedItems;
    return GetNbOfItems();
}

short CPMenu::AddResources(CPResourceSet& set, bool fixed) {
    const short count = set.GetResourcesCount();
    if (!fController && !fMenuHandle) return 0;
    for (short n = 1; n <= count; ++n) {
        Str255 name;
        set.GetNthResource(n, name);
        AddItem(name, true, false, fixed);
    }
    return count;
}

short CPMenu::InsertItem(short position, const unsigned char* name, bool enabled, bool checked) {
    if (fController) {
        fController->insertItem(stringWithPString(name), position, enabled, checked, false, false, false);
        return position;
    }
    if (fMenuHandle) return InsertHandleItem(position, name, enabled, checked, 0);
    return 0;
}

short CPMenu::InsertResources(short position, CPResourceSet& set) {
    const short count = set.GetResourcesCount();
    if (!fController && !fMenuHandle) return position;
    for (short n = 1; n <= count; ++n) {
        Str255 name;
        set.GetNthResource(n, name);
        if (InsertItem(position, name, true, false) == 0) break;
        ++position;
    }
    return position;
}

short CPMenu::InsertSeparator(short position) {
    if (fController) {
        fController->insertSeperatorAtPosition(position);
        return position;
    }
    static const unsigned char kSeparator[] = {1, '-'};
    if (fMenuHandle) return InsertHandleItem(position, kSeparator, false, false, 0);
    return 0;
}

void CPMenu::RemoveItems() {
    if (fController) {
        fController->removeItems(fFixedItems);
    } else if (fMenuHandle) {
        while (PlatformCountMenuItems(fMenuHandle) > fFixedItems)
            PlatformDeleteMenuItem(fMenuHandle, PlatformCountMenuItems(fMenuHandle));
    }
}

void CPMenu::RemoveItem(short item) {
    if (fController) {
        fController->removeItemAtPosition(item);
    } else if (PlatformDeleteMenuItem(fMenuHandle, item) && item <= fFixedItems) {
        --fFixedItems;
    }
}

void CPMenu::CheckItem(short item) {
    if (fController) fController->checkItem(item + Shift(), true);
    else PlatformSetItemMark(fMenuHandle, item, kPlatformBulletMark);
}

void CPMenu::UnCheckItem(short item) {
    if (fController) fController->checkItem(item + Shift(), false);
    else PlatformSetItemMark(fMenuHandle, item, 0);
}

void CPMenu::UnCheckAllItems() {
    if (fController) {
        fController->unCheckAllItems();
        return;
    }
    for (short i = 1; i <= PlatformCountMenuItems(fMenuHandle); ++i) PlatformSetItemMark(fMenuHandle, i, 0);
}

void CPMenu::EnableItem(short item, bool enabled) {
    if (fController) fController->enableItem(item + Shift(), enabled);
    else if (item >= 1) PlatformEnableMenuItem(fMenuHandle, item, enabled);
}

short CPMenu::AddSubMenuItem(const unsigned char* name, bool enabled, CPSubMenu& subMenu) {
    // Through the controller no item is made: the sub-menu is only recorded.
    fSubMenus.push_back(&subMenu);
    const short item = short(GetNbOfItems() + 1);
    if (!fController && InsertHandleItem(item, name, enabled, false, 0) != 0) {
        PlatformSetItemCmd(fMenuHandle, item, kPlatformHierarchicalKey);
        PlatformSetItemMark(fMenuHandle, item, uint8_t(subMenu.GetMenuID()));
    }
    return item;
}

short CPMenu::InsertSubMenuItem(short position, const unsigned char* name, bool, CPSubMenu& subMenu) {
    fSubMenus.push_back(&subMenu);
    if (!fController && InsertHandleItem(position, name, true, false, 0) != 0) {
        PlatformSetItemCmd(fMenuHandle, position, kPlatformHierarchicalKey);
        PlatformSetItemMark(fMenuHandle, position, uint8_t(subMenu.GetMenuID()));
    }
    return position;
}

short CPMenu::ChooseItem(short selected, CPPane& pane, Point where, short* menuId, short* item) {
    if (menuId) *menuId = 0;
    if (item) *item = 0;
    PlatformView* view = pane.GetCocoaView();
    if (!fMenuHandle || !view || !view->Window()) return 0;
    pane.PrepareDrawing();
    const PlatformFPoint inWindow = view->ConvertToWindow({float(where.h), float(where.v)});
    const PlatformFRect window = view->Window()->Frame();
    const float top = window.origin.y + inWindow.y, left = window.origin.x + inWindow.x;

    // Sub-menus are found by id while the menu is up; those installed by someone else
    // under the same ids come back afterwards.
    std::vector<MenuHandle> installed;
    std::vector<MenuHandle> displaced;
    auto install = [&](MenuHandle m) {
        if (!m || std::find(installed.begin(), installed.end(), m) != installed.end()) return;
        MenuHandle before = PlatformGetMenuHandle(m->id);
        if (before && std::find(installed.begin(), installed.end(), before) == installed.end())
            displaced.push_back(before);
        if (PlatformInsertMenu(m, kPlatformHierarchical)) installed.push_back(m);
    };
    for (CPSubMenu* sub : fSubMenus) install(sub->GetMenuHandle());
    install(fMenuHandle);
    const PlatformMenuFont font = PlatformGetPopUpFont();
    PlatformSetPopUpFont(kPopUpFont);
    const PlatformMenuChoice choice = PlatformPopUpMenuSelect(fMenuHandle, int16_t(std::clamp(top, -32768.0f, 32767.0f)),
                                                              int16_t(std::clamp(left, -32768.0f, 32767.0f)), selected);
    PlatformSetPopUpFont(font);
    for (MenuHandle m : installed)
        if (MenuIsInstalled(m)) PlatformDeleteMenu(m->id);
    for (MenuHandle m : displaced) PlatformInsertMenu(m, kPlatformHierarchical);

    short chosen = 0;
    if (choice.item != 0 && choice.menuId == fMenuHandle->id) {
        chosen = choice.item;
    } else if (choice.item != 0) {
        // The item of this menu that leads to the sub-menu chosen in.
        for (short i = 1; i <= PlatformCountMenuItems(fMenuHandle); ++i) {
            uint8_t key = 0, mark = 0;
            PlatformGetItemCmd(fMenuHandle, i, &key);
            PlatformGetItemMark(fMenuHandle, i, &mark);
            if (key == kPlatformHierarchicalKey && mark == uint8_t(choice.menuId)) {
                chosen = i;
                break;
            }
        }
    }
    if (menuId) *menuId = choice.menuId;
    if (item) *item = choice.item;
    return chosen;
}

bool CPMenu::GetMenuItemState(short, bool*, bool*) { return false; }

bool CPMenu::DoMenuItemAction(short) { return false; }

void CPMenu::SetItem(short item, const unsigned char* name) {
    if (fController) fController->setItemText(item + Shift(), stringWithPString(name));
    else PlatformSetMenuItemText(fMenuHandle, item, name);
}

void CPMenu::GetItem(short item, unsigned char* name) {
    name[0] = 0;
    if (fController) stringToPString(fController->itemText(item + Shift()), name);
    else PlatformGetMenuItemText(fMenuHandle, item, name);
}

bool CPMenu::FindMenuItem(const unsigned char* name, short* item) {
    const short count = GetNbOfItems();
    for (short i = 1; i <= count; ++i) {
        Str255 text;
        GetItem(i, text);
        if (text[0] == name[0] && std::memcmp(text + 1, name + 1, name[0]) == 0) {
            if (item) *item = i;
            return true;
        }
    }
    return false;
}

CPTextFontsMenu::CPTextFontsMenu() : CPSubMenu(250) {
    for (const std::string& family : PlatformFontNames()) {
        Str255 name;
        name[0] = uint8_t(std::min<size_t>(family.size(), 255));
        std::memcpy(name + 1, family.data(), name[0]);
        AddItem(name, true, false, false);
    }
}

short CPTextFontsMenu::GetTextFont(short item) {
    Str255 name;
    GetItem(item, name);
    return name[0] == 0 ? 0 : PlatformGetFNum(name);
}

void CPTextFontsMenu::GetTextFont(short item, unsigned char* name) { GetItem(item, name); }

void CPTextFontsMenu::SetTextFont(short font) {
    UnCheckAllItems();
    Str255 name;
    PlatformGetFontName(font, name);
    short item = 0;
    if (name[0] != 0 && FindMenuItem(name, &item)) CheckItem(item);
}

CPTextSizesMenu::CPTextSizesMenu() : CPSubMenu(251) {}

short CPTextSizesMenu::GetTextSize(short item) {
    Str255 text;
    GetItem(item, text);
    return text[0] == 0 ? 12 : short(PlatformStringToNum(text));
}

void CPTextSizesMenu::SetTextSize(short size) {
    UnCheckAllItems();
    const std::string digits = std::to_string(size);
    Str255 text;
    text[0] = uint8_t(digits.size());
    std::memcpy(text + 1, digits.data(), digits.size());
    short item = 0;
    if (FindMenuItem(text, &item)) CheckItem(item);
}

CPTextStylesMenu::CPTextStylesMenu() : CPSubMenu(252) {}
