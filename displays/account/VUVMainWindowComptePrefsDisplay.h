// The account's settings in the main window: the tabbed form, saved with "Enregistrer", in
// a scroller filling the display area. The tab shown is kept in the window's state, so
// coming back to the same account shows the tab left.
#pragma once

#include "displays/VUVPrefsFormPanes.h"
#include "displays/account/VUVMainWindowCompteDisplay.h"

class VUVComptePrefsTabForWindowFormView;

enum : short { kVUVComptePrefsDisplay = 2901 };

class VUVMainWindowComptePrefsDisplay
    : public VUVPrefsFormDisplay_T<VUVMainWindowCompteDisplay_T<CPWindowOwner>, VUVComptePrefsTabForWindowFormView> {
public:
    using VUVPrefsFormDisplay_T::VUVPrefsFormDisplay_T;

    void AddToolbarItems(CPViewToolbarView*) override {}
    VUVComptePrefsTabForWindowFormView* GetForm() const;
};

VUVMainWindowDisplay* VUVMakeComptePrefsDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVCompte& compte);
