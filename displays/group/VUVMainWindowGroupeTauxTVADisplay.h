// The group's VAT rates in the main window (display 3001, under "Paramètres du groupe"):
// the rates list under its strip of buttons, and below it the operations of the one rate
// selected in every account counted for VAT.
#pragma once

#include "displays/group/VUVMainWindowGroupeListeDisplay.h"
#include "groupreports/VUVUserTVAListes.h"

class VUVMainWindowGroupeTauxTVADisplay : public VUVMainWindowGroupeListeWithSubViewDisplay_T<VUVUserTauxTVAListe> {
public:
    VUVMainWindowGroupeTauxTVADisplay(VUVMainWindow* window, short documentItem, short display,
                                      CPContainerView* area, VUVUserPreferences* group);

    VUVDetailFilter* GetFilter(short record) override;
};

VUVMainWindowDisplay* VUVMakeGroupeTauxTVADisplay(VUVMainWindow& window, short documentItem, short id,
                                                  CPContainerView* area, VUVUserPreferences& group);
