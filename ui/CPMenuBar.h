// The application's menu bar. CPMenuBar keeps no state of its own: every operation
// addresses the one shared platform menu bar, so any CPMenuBar object (gMenuBar or a
// temporary) sees the same menus. Menus are designated by the reference the platform
// side hands out; items are numbered from 1 and carry their command number as tag.
// Texts are length-prefixed Mac Roman strings.
#pragma once

#include "platform/PlatformTypes.h"

class CPCommandHandler;

class CPMenuBar {
public:
    // Menus: each answers the new menu's reference.
    int32_t AddMenu(const unsigned char* title, int32_t menuId);
    // 0, and nothing made, when no menu has the id beforeId.
    int32_t InsertMenu(const unsigned char* title, int32_t menuId, int32_t beforeId);
    void RemoveMenu(int32_t menu);
    void ClearMenu(int32_t menu);
    void SetMenuTitle(int32_t menu, const unsigned char* title);
    void SetMenuEnabled(int32_t menu, bool enabled);
    int32_t GetMenuID(int32_t menu) const;
    bool GetMenuByID(int32_t menuId, int32_t* menu) const;
    // n from 1.
    bool GetNthMenu(short n, int32_t* menu) const;
    short GetNbOfMenus() const;
    // A sub-menu item; answers the sub-menu's reference (0 for an unknown menu).
    int32_t AddSubMenu(int32_t menu, const unsigned char* name);
    // Removes the menus with ids of 128 and more (the application's and the system's stay).
    void ClearMenuBar();

    // Items. An empty name makes a separator; key 0 is no key equivalent; modifiers
    // are classic bits (command 0x100, shift 0x200, option 0x800, control 0x1000).
    void AddMenuItem(int32_t menu, const unsigned char* name, uint32_t command, unsigned char key = 0,
                     short modifiers = 0x100);
    void SetMenuItem(int32_t menu, short item, uint32_t command, unsigned char key, short modifiers);
    void RemoveMenuItem(int32_t menu, short item);
    // Nothing for an unknown menu or item.
    void SetMenuItemName(int32_t menu, short item, const unsigned char* name);
    // false (and an empty name) for an unknown menu or item.
    bool GetMenuItemName(int32_t menu, short item, unsigned char* name) const;
    // Fills the outputs given; false for an unknown menu or item.
    bool GetMenuItem(int32_t menu, short item, uint32_t* command, unsigned char* key, short* modifiers) const;
    short GetNbOfMenuItems(int32_t menu) const;
    void SetMenuItemEnabled(int32_t menu, short item, bool enabled, bool checked);
    bool FindMenuItem(int32_t menu, uint32_t command, short* item) const;
    // The first menu, in bar order, with an item carrying the command, and that item;
    // false when no item carries it.
    bool FindMenuItem(uint32_t command, int32_t& menu, short& item) const;

    // From menu resources ('MENU', 'Mcmd', optional 'xmnu'): -1 when 'MENU' or 'Mcmd' is missing.
    int32_t InsertMenu(short resourceId, int32_t menuId, int32_t beforeId);
    int32_t AddSubMenu(int32_t menu, const unsigned char* name, short resourceId);
    bool AddMenuItems(int32_t menu, short resourceId);
    bool SetMenuItems(int32_t menu, short resourceId);

    // Every item's enabled and checked state from the handler, where it knows the command.
    void UpdateMenuItems(CPCommandHandler& handler);
};
