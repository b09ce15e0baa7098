#include "displays/account/VUVMainWindowComptePrefsDisplay.h"

#include "mainwindow/VUVMainWindow.h"
#include "prefs/VUVComptePrefsTabFormView.h"

VUVComptePrefsTabForWindowFormView* VUVMainWindowComptePrefsDisplay::GetForm() const {
    return static_cast<VUVComptePrefsTabForWindowFormView*>(mPanes.Form());
}

VUVMainWindowDisplay* VUVMakeComptePrefsDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVCompte& compte) {
    return new VUVMainWindowComptePrefsDisplay(&window, documentItem, id, area, &compte);
}
