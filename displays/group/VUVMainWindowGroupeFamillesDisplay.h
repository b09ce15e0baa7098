// The group's accounting families in the main window (display 1906, under "Paramètres
// du groupe"): the families list under its strip of buttons, its line counts in the window's
// bottom bar. A double click in a family's categories chooses them.
#pragma once

#include "displays/group/VUVMainWindowGroupeListeDisplay.h"
#include "groupreports/VUVUserCategoriesListes.h"

class VUVMainWindowGroupeFamillesDisplay : public VUVMainWindowGroupeListeDisplay_T<VUVUserFamillesListe> {
public:
    VUVMainWindowGroupeFamillesDisplay(VUVMainWindow* window, short documentItem, short display,
                                       CPContainerView* area, VUVUserPreferences* group);

    CPDataViewerListView* GetFamillesList() const { return GetList(); }
};

VUVMainWindowDisplay* VUVMakeGroupeFamillesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                   CPContainerView* area, VUVUserPreferences& group);
