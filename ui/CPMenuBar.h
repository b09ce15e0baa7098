// The application's menu bar. CPMenuBar keeps no state of its own: every operation
// addresses the one shared menu bar, so any CPMenuBar object (gMenuBar or a
// temporary) sees the same menus. Menus are designated by the reference AddMenu
// hands out; items are numbered from 1 and carry their command number as tag.
#pragma once

#include "platform/PlatformTypes.h"

class CPMenuBar {
public:
    // Appends a menu and returns its reference.
    int32_t AddMenu(const unsigned char* title, int32_t menuId);
    void RemoveMenu(int32_t menu);
    // Appends an item; an empty name makes a separator.
    void AddMenuItem(int32_t menu, const unsigned char* name, uint32_t command);

    // The first menu, in bar order, with an item carrying the command, and that item;
    // false when no item carries it.
    bool FindMenuItem(uint32_t command, int32_t& menu, short& item) const;
    // false (and an empty name) for an unknown menu or item.
    bool GetMenuItemName(int32_t menu, short item, unsigned char* name) const;
    // Nothing for an unknown menu or item.
    void SetMenuItemName(int32_t menu, short item, const unsigned char* name);
};
