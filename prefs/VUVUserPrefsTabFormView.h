// The group's settings in nine panes, shown three ways: as tabs embedded in the main
// window (saved with "Enregistrer"), as tabs in a modal dialog (OK, Annuler), and
// stacked in titled boxes. Only the panes whose items changed save, in page order.
#pragma once

#include "prefs/VUVPrefsTabsFormView.h"

class VUVUserPreferences;

// Pages and the pane ids the rest of the program names them by.
enum : short {
    kVUVUserPrefsPages = 9,
    kVUVUserPrefsIdentityPane = 1,
    kVUVUserPrefsGroupePane = 2,
    kVUVUserPrefsBackupPane = 11,
    kVUVUserPrefsListsPane = 12,
};

extern const VUVPrefsLayout_T<VUVUserPreferences> kVUVUserPrefsLayout;

// Embedded in the main window, which names it.
class VUVUserPrefsTabForWindowFormView : public VUVPrefsTabsForWindow_T<VUVUserPreferences, kVUVUserPrefsLayout> {
public:
    using VUVPrefsTabsForWindow_T::VUVPrefsTabsForWindow_T;
};
using VUVUserPrefsTabFormDialog = VUVPrefsTabsDialog_T<VUVUserPreferences, kVUVUserPrefsLayout>;
// The nine panes stacked, each in a titled box.
using VUVUserPrefsFlatFormView = VUVPrefsFlat_T<VUVUserPreferences, kVUVUserPrefsLayout>;

// Fills in the group's table of windows with the settings dialog.
void VUVInstallPrefs();
