// Menus as the program builds and reads them: a title and items (Mac Roman), items
// numbered from 1. The toolbox (platform/toolbox/PlatformMenus.h) loads them from
// resources, changes them and pops them up through the kit.
#pragma once

#include "platform/PlatformTypes.h"

#include <string>
#include <vector>

struct PlatformClassicMenuItem {
    std::string text;  // "-" is a separator
    uint8_t icon = 0;
    uint8_t key = 0;    // key equivalent; 27 leads to the sub-menu whose id is the mark
    uint8_t mark = 0;   // 0 none; the bullet 0xA5 shows a checked item
    uint8_t style = 0;  // bold 1, italic 2, underline 4, outline 8, shadow 16, condense 32, extend 64
    bool enabled = true;
    uint32_t command = 0;        // the program's command number
    uint16_t modifiers = 0x100;  // classic bits with the key equivalent
};

struct PlatformClassicMenu {
    int16_t id = 0;
    std::string title;
    bool enabled = true;
    std::vector<PlatformClassicMenuItem> items;
};
using MenuHandle = PlatformClassicMenu*;

int16_t PlatformCountMenuItems(MenuHandle menu); // 0 for null
// Length-prefixed text of an item; empty for an item that does not exist.
void PlatformGetMenuItemText(MenuHandle menu, int16_t item, unsigned char* text);
// The text as it stands (no character in it has a meaning of its own).
void PlatformAppendMenuItem(MenuHandle menu, const unsigned char* text);
