// The group's currencies in the main window (display 1902, under "Paramètres du groupe"):
// the currencies list under its strip of add, delete, edit, sort and update buttons, its
// line counts in the window's bottom bar. The update button, as every command of the
// list, reaches the group's go-to commands first: it leads to the rates' update (1909).
#pragma once

#include "displays/group/VUVMainWindowGroupeListeDisplay.h"
#include "prefs/VUVUserListes.h"

class VUVMainWindowGroupeDevisesDisplay : public VUVMainWindowGroupeListeDisplay_T<VUVUserDevisesListe> {
public:
    VUVMainWindowGroupeDevisesDisplay(VUVMainWindow* window, short documentItem, short display,
                                      CPContainerView* area, VUVUserPreferences* group);

    // From the strip, the menus or the keys alike: the go-to commands, then the list.
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
};

VUVMainWindowDisplay* VUVMakeGroupeDevisesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                  CPContainerView* area, VUVUserPreferences& group);
