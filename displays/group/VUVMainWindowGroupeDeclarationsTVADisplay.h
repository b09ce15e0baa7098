// The group's VAT returns in the main window (display 3124, the third segment of the
// VAT bar): the returns list under its strip of buttons, its line counts in the window's
// bottom bar.
#pragma once

#include "displays/group/VUVMainWindowGroupeListeDisplay.h"
#include "groupreports/VUVUserTVAListes.h"

class VUVMainWindowGroupeDeclarationsTVADisplay
    : public VUVMainWindowGroupeListeDisplay_T<VUVUserDeclarationsTVAListe> {
public:
    VUVMainWindowGroupeDeclarationsTVADisplay(VUVMainWindow* window, short documentItem, short display,
                                              CPContainerView* area, VUVUserPreferences* group);
};

VUVMainWindowDisplay* VUVMakeGroupeDeclarationsTVADisplay(VUVMainWindow& window, short documentItem, short id,
                                                          CPContainerView* area, VUVUserPreferences& group);
