// The procedural menus: 'MENU' resources with their commands ('Mcmd') and modifier
// keys ('xmnu') become classic menus; items are changed by number (from 1; a number
// past the list is refused); menus installed as hierarchical are found by id when a
// pop-up follows an item whose key equivalent is 27 to the sub-menu named by its mark.
// Shown, a classic menu is a list of the kit; it also converts into a kit menu.
#pragma once

#include "platform/Menus.h"
#include "platform/gfx/PlatformGeometry.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class PlatformMenu;

constexpr uint8_t kPlatformHierarchicalKey = 27;
constexpr uint8_t kPlatformBulletMark = 0xA5; // Mac Roman bullet
constexpr uint8_t kPlatformCheckMark = 0x12;

// The three resources of one id as they are stored. Damaged bytes give the items that
// could be read, never a read past the end.
struct PlatformMenuResource {
    int16_t id = 0;
    std::string title;                 // Mac Roman
    uint32_t enableFlags = 0xFFFFFFFF; // bit 0 the menu, bit n item n (items past 31 enabled)
    bool hasCommands = false;          // an 'Mcmd' was there
    std::vector<PlatformClassicMenuItem> items;
};
// nullopt without 'MENU'.
std::optional<PlatformMenuResource> PlatformReadMenuResource(int16_t id);

// Menus belong to whoever makes them and go with PlatformDisposeMenu (which also takes
// them out of the installed list).
MenuHandle PlatformNewMenu(int16_t id, std::string_view title);
// The menu of the resource id, enabled as its flags say; null, with PlatformResError()
// at kPlatformResNotFound, when there is no such 'MENU'.
MenuHandle PlatformGetMenu(int16_t resourceId);
void PlatformDisposeMenu(MenuHandle menu);

// Items. false, and nothing changed, for a null menu or an item past the list.
// afterItem 0 inserts first, the item count appends.
bool PlatformInsertMenuItem(MenuHandle menu, const unsigned char* text, int16_t afterItem);
bool PlatformDeleteMenuItem(MenuHandle menu, int16_t item);
bool PlatformSetMenuItemText(MenuHandle menu, int16_t item, const unsigned char* text);
// Item 0 is the menu itself.
bool PlatformEnableMenuItem(MenuHandle menu, int16_t item, bool enabled = true);
bool PlatformIsMenuItemEnabled(MenuHandle menu, int16_t item);
bool PlatformSetItemMark(MenuHandle menu, int16_t item, uint8_t mark);
bool PlatformGetItemMark(MenuHandle menu, int16_t item, uint8_t* mark);
bool PlatformSetItemCmd(MenuHandle menu, int16_t item, uint8_t key);
bool PlatformGetItemCmd(MenuHandle menu, int16_t item, uint8_t* key);
bool PlatformSetItemStyle(MenuHandle menu, int16_t item, uint8_t style);
bool PlatformGetItemStyle(MenuHandle menu, int16_t item, uint8_t* style);
bool PlatformSetMenuItemCommand(MenuHandle menu, int16_t item, uint32_t command);
bool PlatformGetMenuItemCommand(MenuHandle menu, int16_t item, uint32_t* command);

// The hierarchical list that pop-ups search for sub-menus. Only kPlatformHierarchical
// is taken here (the menu bar is the kit's): false otherwise, or for a null menu.
constexpr int16_t kPlatformHierarchical = -1;
bool PlatformInsertMenu(MenuHandle menu, int16_t beforeId);
void PlatformDeleteMenu(int16_t id);
// The installed menu of that id, or null.
MenuHandle PlatformGetMenuHandle(int16_t id);

// The font pop-ups are drawn in: family number and size (0: the system font).
struct PlatformMenuFont {
    int16_t family = 0;
    int16_t size = 0;
};
PlatformMenuFont PlatformGetPopUpFont();
void PlatformSetPopUpFont(PlatformMenuFont font);

struct PlatformMenuChoice {
    int16_t menuId = 0; // 0 when nothing was chosen
    int16_t item = 0;
};
// Pops the menu up with item popUpItem (from 1) at the screen point (top, left), and
// tracks it until an item is chosen (Return, a click) or it is dismissed (Escape, a click
// outside). A hierarchical item whose sub-menu is installed opens it (Right, Return, a
// click); Left or Escape there go back. The answer names the menu the item belongs to.
PlatformMenuChoice PlatformPopUpMenuSelect(MenuHandle menu, int16_t top, int16_t left, int16_t popUpItem);

// The same menu as a kit menu: titles in UTF-8, commands as tags, key equivalents with
// their modifiers, "-" as separators, marks as states, sub-menus from the installed list
// (one level deep; a menu never contains itself).
std::unique_ptr<PlatformMenu> PlatformMakeKitMenu(MenuHandle menu);
