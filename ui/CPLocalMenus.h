// The fixed lists of the program's small pop-up and pull-down buttons (months, statuses,
// periodicities, payment kinds, comparison operators, …), by local menu id and item.
// A record that keeps a choice made with one stores the item number, so the order of a
// menu's items never changes.
#pragma once

#include "platform/PlatformTypes.h"

// The item's text (Mac Roman, length-prefixed, into a 256-byte buffer) and true; false,
// with the buffer untouched, for an unknown menu, item 0 or an item past the menu's
// last. An empty text is a separator in a pull-down button.
bool gGetLocalMenuDefaultItem(short menuId, short item, unsigned char* text);
