// The group's accounting families in the main window (display 1906, under "Paramètres
// du groupe"): the families list under its strip of buttons, and below it the operations
// of the one family selected, in every account. A double click in a family's categories
// chooses them.
#pragma once

#include "displays/group/VUVMainWindowGroupeListeDisplay.h"
#include "groupreports/VUVUserCategoriesListes.h"

class VUVMainWindowGroupeFamillesDisplay
    : public VUVMainWindowGroupeListeWithSubViewDisplay_T<VUVUserFamillesListe> {
public:
    VUVMainWindowGroupeFamillesDisplay(VUVMainWindow* window, short documentItem, short display,
                                       CPContainerView* area, VUVUserPreferences* group);

    VUVDetailFilter* GetFilter(short record) override;
    CPDataViewerListView* GetFamillesList() const { return GetList(); }
};

VUVMainWindowDisplay* VUVMakeGroupeFamillesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                   CPContainerView* area, VUVUserPreferences& group);
