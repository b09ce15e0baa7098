// The group's settings in nine panes, shown three ways: as tabs embedded in the main
// window (saved with "Enregistrer"), as tabs in a modal dialog (OK, Annuler), and
// stacked in titled boxes. Only the panes whose items changed save, in page order.
#pragma once

#include "ui/CPFormViewTemplates.h"

class CPFormViewBox;
class CPFormViewTab;
class VUVUserPreferences;

// Pages and the pane ids the rest of the program names them by.
enum : short {
    kVUVUserPrefsPages = 9,
    kVUVUserPrefsIdentityPane = 1,
    kVUVUserPrefsGroupePane = 2,
    kVUVUserPrefsBackupPane = 11,
    kVUVUserPrefsListsPane = 12,
};

class VUVUserPrefsTabFormView : public CPFormView {
public:
    VUVUserPrefsTabFormView(VUVUserPreferences& group, bool adjustToPanel, CPWindow* window, CPPane* parent,
                            uint32_t id, long left, long top, long width, long height, long resizing,
                            CPFormView* superForm);
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override;
    // The keyboard to the page shown.
    void SetFocus() override;
    // Grows or shrinks the tab item to the page's pane; the change of height.
    virtual short AdjustSizeToPanel(CPFormViewSubForm* page);

    // Selects the page of a pane id; an id of no page leaves the selection alone.
    void SetPaneID(short paneId, void* unused = nullptr);
    // The pane id of the selected page (the identity's when none is known).
    short GetPaneID();

    CPFormViewTab* GetTab() const { return fTab; }
    // Pages from 1.
    CPFormViewSubForm* GetPage(short page) const;

    // The page of a pane id, 0 for none; the pane id of a page, 0 for none.
    static short sPageOfPane(short paneId);
    static short sPaneOfPage(short page);

protected:
    VUVUserPreferences& fGroup;
    bool fAdjustToPanel;
    CPFormViewTab* fTab = nullptr;
    CPFormViewSubForm* fPages[kVUVUserPrefsPages] = {};
};

// Embedded in the main window: "Enregistrer" saves and keeps editing, "Par défaut"
// shows the defaults; the buttons follow the tab item as it fits each page.
class VUVUserPrefsTabForWindowFormView : public VUVUserPrefsTabFormView {
public:
    VUVUserPrefsTabForWindowFormView(VUVUserPreferences& group, CPWindow* window, CPPane* parent, uint32_t id,
                                     long left, long top, long width, long height, long resizing,
                                     CPFormView* superForm);
    short AdjustSizeToPanel(CPFormViewSubForm* page) override;

    CPFormViewButton* GetSave() const { return fSave; }
    CPFormViewButton* GetDefault() const { return fDefault; }

private:
    CPFormViewButton* fSave = nullptr;
    CPFormViewButton* fDefault = nullptr;
};

// In the modal dialog: "OK", "Annuler" and "Par défaut" command the dialog.
class VUVUserPrefsTabForDialogFormView : public VUVUserPrefsTabFormView {
public:
    VUVUserPrefsTabForDialogFormView(VUVUserPreferences& group, CPCommandHandler* handler, CPWindow* window,
                                     CPPane* parent, uint32_t id, long left, long top, long width,
                                     long height, long resizing, CPFormView* superForm);

    CPFormViewButton* GetOK() const { return fOK; }
    CPFormViewButton* GetCancel() const { return fCancel; }
    CPFormViewButton* GetDefault() const { return fDefault; }

private:
    CPFormViewButton* fOK = nullptr;
    CPFormViewButton* fCancel = nullptr;
    CPFormViewButton* fDefault = nullptr;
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
