// The group's settings in nine panes, shown three ways: as tabs embedded in the main
// window (saved with "Enregistrer"), as tabs in a modal dialog (OK, Annuler), and
// stacked in titled boxes. Only the panes whose items changed save, in page order.
#pragma once

#include "prefs/VUVPrefsTabsFormView.h"
#include "ui/CPFormViewTemplates.h"

class CPFormViewBox;
class VUVUserPreferences;

// Pages and the pane ids the rest of the program names them by.
enum : short {
    kVUVUserPrefsPages = 9,
    kVUVUserPrefsIdentityPane = 1,
    kVUVUserPrefsGroupePane = 2,
    kVUVUserPrefsBackupPane = 11,
    kVUVUserPrefsListsPane = 12,
};

class VUVUserPrefsTabFormView : public VUVPrefsTabsFormView {
public:
    VUVUserPrefsTabFormView(VUVUserPreferences& group, bool adjustToPanel, CPWindow* window, CPPane* parent,
                            uint32_t id, long left, long top, long width, long height, long resizing,
                            CPFormView* superForm);

protected:
    VUVUserPreferences& fGroup;
};

// Embedded in the main window: the buttons follow the tab item as it fits each page.
class VUVUserPrefsTabForWindowFormView : public VUVUserPrefsTabFormView {
public:
    VUVUserPrefsTabForWindowFormView(VUVUserPreferences& group, CPWindow* window, CPPane* parent, uint32_t id,
                                     long left, long top, long width, long height, long resizing,
                                     CPFormView* superForm);
};

// In the modal dialog.
class VUVUserPrefsTabForDialogFormView : public VUVUserPrefsTabFormView {
public:
    VUVUserPrefsTabForDialogFormView(VUVUserPreferences& group, CPCommandHandler* handler, CPWindow* window,
                                     CPPane* parent, uint32_t id, long left, long top, long width,
                                     long height, long resizing, CPFormView* superForm);
};

// The modal settings dialog of a group, titled with its name; it opens on the pane
// *defaultPane names, stores there the pane shown at OK, and deletes itself when it
// closes.
class VUVUserPrefsTabFormDialog
    : public CPFormViewDialogWithDataOwner_T<VUVUserPreferences, VUVUserPrefsTabForDialogFormView> {
public:
    VUVUserPrefsTabFormDialog(VUVUserPreferences& group, short* defaultPane, void* unused);
    void DoOK() override;

private:
    short* fDefaultPane;
};

// The nine panes stacked, each in a titled box.
class VUVUserPrefsFlatFormView : public CPFormView {
public:
    VUVUserPrefsFlatFormView(VUVUserPreferences& group, CPWindow* window, CPPane* parent, uint32_t id,
                             long left, long top, long width, long height, long resizing,
                             CPFormView* superForm);
    // Boxes from 1.
    CPFormViewBox* GetBox(short n) const {
        return n >= 1 && n <= kVUVUserPrefsPages ? fBoxes[n - 1] : nullptr;
    }

private:
    CPFormViewBox* fBoxes[kVUVUserPrefsPages] = {};
};

// Fills in the group's table of windows with the settings dialog.
void VUVInstallPrefs();
