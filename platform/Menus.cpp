#include "platform/Menus.h"

#include <algorithm>
#include <cstring>

int16_t PlatformCountMenuItems(MenuHandle menu) {
    return menu ? int16_t(std::min<size_t>(menu->items.size(), 32767)) : 0;
}

void PlatformGetMenuItemText(MenuHandle menu, int16_t item, unsigned char* text) {
    text[0] = 0;
    if (!menu || item < 1 || size_t(item) > menu->items.size()) return;
    const std::string& s = menu->items[size_t(item - 1)].text;
    const size_t n = std::min<size_t>(255, s.size());
    text[0] = uint8_t(n);
    std::memcpy(text + 1, s.data(), n);
}

void PlatformAppendMenuItem(MenuHandle menu, const unsigned char* text) {
    if (!menu || !text || menu->items.size() >= 32767) return;
    PlatformClassicMenuItem item;
    item.text.assign(reinterpret_cast<const char*>(text + 1), text[0]);
    menu->items.push_back(std::move(item));
}
