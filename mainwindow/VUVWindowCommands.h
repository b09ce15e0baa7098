// What the register and the detail window do alike with their commands: the notes and
// enclosures of the selected lines (each on with a selection, the note commands only
// where notes can be kept; each window names its own command numbers), and their own
// menus in the bar.
#pragma once

#include <cstdint>

struct VUVLineCommands {
    uint32_t showNote = 0, removeNote = 0, notePopUp = 0;
    uint32_t setEnclosure = 0, showEnclosure = 0, openEnclosure = 0, removeEnclosure = 0, enclosurePopUp = 0;
};

// The state of one of those commands (never checked); false for a command not among
// them (0 names none).
bool VUVGetLineCommandState(const VUVLineCommands& commands, uint32_t command, bool selected, bool* enabled,
                            bool* checked);

// Puts a window's own menu in the bar, with the Edit menu (131) when the bar has none,
// in front of the bar's menu at `position` (after the application's Edit menu when it
// stands there). editRef and menuRef get the bar's references of what was put in (0 for
// nothing); nothing is done while the window's menu is in.
void VUVInstallWindowMenus(short position, short menuId, int32_t* editRef, int32_t* menuRef);
// Takes them out again.
void VUVRemoveWindowMenus(int32_t* editRef, int32_t* menuRef);
