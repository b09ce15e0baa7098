#include "displays/group/VUVMainWindowGroupePrefsDisplay.h"

#include "mainwindow/VUVMainWindow.h"
#include "prefs/VUVUserPrefsTabFormView.h"

VUVUserPrefsTabForWindowFormView* VUVMainWindowGroupePrefsDisplay::GetForm() const {
    return static_cast<VUVUserPrefsTabForWindowFormView*>(mPanes.Form());
}

VUVMainWindowDisplay* VUVMakeGroupePrefsDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVUserPreferences& group) {
    return new VUVMainWindowGroupePrefsDisplay(&window, documentItem, id, area, &group);
}
