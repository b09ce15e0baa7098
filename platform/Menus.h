// Menus as the program builds and reads them: a title and item texts (Mac Roman),
// items numbered from 1. The windowing layer will show them; until then they are
// plain data that the menu helpers search.
#pragma once

#include "platform/PlatformTypes.h"

#include <string>
#include <vector>

struct PlatformClassicMenu {
    int16_t id = 0;
    std::string title;
    std::vector<std::string> items; // "-" is a separator
};
using MenuHandle = PlatformClassicMenu*;

int16_t PlatformCountMenuItems(MenuHandle menu); // 0 for null
// Length-prefixed text of an item; empty for an item that does not exist.
void PlatformGetMenuItemText(MenuHandle menu, int16_t item, unsigned char* text);
void PlatformAppendMenuItem(MenuHandle menu, const unsigned char* text);
