// The group's VAT rates in the main window (display 3001, under "Paramètres du groupe"):
// the rates list under its strip of buttons, its line counts in the window's bottom bar.
// Opening a rate lists its operations in every account counted for VAT.
#pragma once

#include "displays/group/VUVMainWindowGroupeListeDisplay.h"
#include "groupreports/VUVUserTVAListes.h"

class VUVMainWindowGroupeTauxTVADisplay : public VUVMainWindowGroupeListeDisplay_T<VUVUserTauxTVAListe> {
public:
    VUVMainWindowGroupeTauxTVADisplay(VUVMainWindow* window, short documentItem, short display,
                                      CPContainerView* area, VUVUserPreferences* group);
};

VUVMainWindowDisplay* VUVMakeGroupeTauxTVADisplay(VUVMainWindow& window, short documentItem, short id,
                                                  CPContainerView* area, VUVUserPreferences& group);
