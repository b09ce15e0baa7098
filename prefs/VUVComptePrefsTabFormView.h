// An account's settings in six panels, shown three ways: as tabs embedded in the main
// window (saved with "Enregistrer"), as tabs in a modal dialog (OK, Annuler), and
// stacked in titled boxes (prefs/VUVComptePrefsForms.h). Only the panels whose items
// changed save, in panel order.
#pragma once

#include "prefs/VUVPrefsTabsFormView.h"
#include "ui/CPFormViewTemplates.h"

class CPFormViewBox;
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

class VUVComptePrefsTabFormView : public VUVPrefsTabsFormView {
public:
    VUVComptePrefsTabFormView(VUVCompte& compte, bool adjustToPanel, CPWindow* window, CPPane* parent,
                              uint32_t id, long left, long top, long width, long height, long resizing,
                              CPFormView* superForm);

protected:
    VUVCompte& fCompte;
};

// Embedded in the main window: the buttons follow the tab item as it fits each panel.
class VUVComptePrefsTabForWindowFormView : public VUVComptePrefsTabFormView {
public:
    VUVComptePrefsTabForWindowFormView(VUVCompte& compte, CPWindow* window, CPPane* parent, uint32_t id,
                                       long left, long top, long width, long height, long resizing,
                                       CPFormView* superForm);
};

// In the modal dialog.
class VUVComptePrefsTabForDialogFormView : public VUVComptePrefsTabFormView {
public:
    VUVComptePrefsTabForDialogFormView(VUVCompte& compte, CPCommandHandler* handler, CPWindow* window,
                                       CPPane* parent, uint32_t id, long left, long top, long width,
                                       long height, long resizing, CPFormView* superForm);
};

// The modal settings dialog of an account, titled with its name; it opens on the pane
// *defaultPane names, stores there the pane shown at OK, and deletes itself when it
// closes.
class VUVComptePrefsTabFormDialog
    : public CPFormViewDialogWithDataOwner_T<VUVCompte, VUVComptePrefsTabForDialogFormView> {
public:
    VUVComptePrefsTabFormDialog(VUVCompte& compte, short* defaultPane, void* unused);
    void DoOK() override;

private:
    short* fDefaultPane;
};

// The six panels stacked, each in a titled box; the bank's contacts in boxes too.
class VUVComptePrefsFlatFormView : public CPFormView {
public:
    VUVComptePrefsFlatFormView(VUVCompte& compte, CPWindow* window, CPPane* parent, uint32_t id, long left,
                               long top, long width, long height, long resizing, CPFormView* superForm);
    // Boxes from 1.
    CPFormViewBox* GetBox(short n) const {
        return n >= 1 && n <= kVUVComptePrefsPanels ? fBoxes[n - 1] : nullptr;
    }

private:
    CPFormViewBox* fBoxes[kVUVComptePrefsPanels] = {};
};

// Fills in the account's table of windows with the settings dialog.
void VUVInstallComptePrefs();
