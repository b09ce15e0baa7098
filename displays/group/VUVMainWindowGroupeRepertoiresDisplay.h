// The group's directories in the main window (display 1910, under "Paramètres du
// groupe"): its links to outside address books under their strip of buttons, the line
// counts in the window's bottom bar.
#pragma once

#include "business/VUVUserListeRepertoires.h"
#include "displays/group/VUVMainWindowGroupeListeDisplay.h"

// The list in the display, in the VAT rates' pane kind, named for screen readers.
class VUVMainWindowRepertoiresListe : public VUVUserListeRepertoires {
public:
    using VUVUserListeRepertoires::VUVUserListeRepertoires;
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, CPPane* parent, short height,
                                                       long resizing);

protected:
    using VUVUserListeRepertoires::MakeListView;
};

class VUVMainWindowGroupeRepertoiresDisplay : public VUVMainWindowGroupeListeDisplay_T<VUVMainWindowRepertoiresListe> {
public:
    VUVMainWindowGroupeRepertoiresDisplay(VUVMainWindow* window, short documentItem, short display,
                                          CPContainerView* area, VUVUserPreferences* group);
};

VUVMainWindowDisplay* VUVMakeGroupeRepertoiresDisplay(VUVMainWindow& window, short documentItem, short id,
                                                      CPContainerView* area, VUVUserPreferences& group);
