// The group's settings in the main window: the tabbed form, saved with "Enregistrer", in
// a scroller filling the display area. The tab shown is kept in the window's state, so
// coming back shows the tab left.
#pragma once

#include "displays/VUVPrefsFormPanes.h"

class VUVUserPrefsTabForWindowFormView;

enum : short { kVUVGroupePrefsDisplay = 1901 };

class VUVMainWindowGroupePrefsDisplay
    : public VUVPrefsFormDisplay_T<VUVMainWindowGroupeDisplay_T<CPWindowOwner>, VUVUserPrefsTabForWindowFormView> {
public:
    using VUVPrefsFormDisplay_T::VUVPrefsFormDisplay_T;

    VUVUserPrefsTabForWindowFormView* GetForm() const;
};

VUVMainWindowDisplay* VUVMakeGroupePrefsDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVUserPreferences& group);
