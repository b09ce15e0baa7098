// An account's settings in six panels, shown three ways: as tabs embedded in the main
// window (saved with "Enregistrer"), as tabs in a modal dialog (OK, Annuler), and
// stacked in titled boxes (prefs/VUVComptePrefsForms.h). Only the panels whose items
// changed save, in panel order.
#pragma once

#include "prefs/VUVPrefsTabsFormView.h"

class VUVCompte;

// Panels and the pane ids the rest of the program names them by.
enum : short {
    kVUVComptePrefsPanels = 6,
    kVUVComptePrefsIdentityPane = 1,
    kVUVComptePrefsComptePane = 2,
    kVUVComptePrefsBanquePane = 3,
    kVUVComptePrefsListePane = 13,
    kVUVComptePrefsInternetPane = 14,
    kVUVComptePrefsEcheancierPane = 18,
};

extern const VUVPrefsLayout_T<VUVCompte> kVUVComptePrefsLayout;

// Embedded in the main window, which names it.
class VUVComptePrefsTabForWindowFormView : public VUVPrefsTabsForWindow_T<VUVCompte, kVUVComptePrefsLayout> {
public:
    using VUVPrefsTabsForWindow_T::VUVPrefsTabsForWindow_T;
};
using VUVComptePrefsTabFormDialog = VUVPrefsTabsDialog_T<VUVCompte, kVUVComptePrefsLayout>;

// Fills in the account's table of windows with the settings dialog.
void VUVInstallComptePrefs();
