// What the settings of an account and of a group share when shown as tabs: one panel a
// tab, each panel named by the pane id the rest of the program knows it by, the
// keyboard going to the panel shown; embedded in the main window with "Enregistrer"
// and "Par défaut", or in a modal dialog with "OK", "Annuler" and "Par défaut".
#pragma once

#include "ui/CPFormViewTemplates.h"

#include <vector>

class CPFormViewTab;

class VUVPrefsTabsFormView : public CPFormView {
public:
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override;
    // The keyboard to the panel shown.
    void SetFocus() override;
    // Grows or shrinks the tab item to the panel's form (in the main window, the buttons
    // following it); the change of height.
    virtual short AdjustSizeToPanel(CPFormViewSubForm* panel);

    // Selects the panel of a pane id; an id of no panel leaves the selection alone.
    void SetPaneID(short paneId, void* unused = nullptr);
    // The pane id of the selected panel (the fallback the document gives when none is known).
    short GetPaneID();

    CPFormViewTab* GetTab() const { return fTab; }
    // Panels from 1.
    CPFormViewSubForm* GetPanel(short panel) const;
    // The panel of a pane id, 0 for none; the pane id of a panel, 0 for none.
    short PanelOfPane(short paneId) const;
    short PaneOfPanel(short panel) const;

    // Null where the form does not show them.
    CPFormViewButton* GetSave() const { return fSave; }
    CPFormViewButton* GetOK() const { return fOK; }
    CPFormViewButton* GetCancel() const { return fCancel; }
    CPFormViewButton* GetDefault() const { return fDefault; }

protected:
    // paneIds: each tab's pane id, in order; fallbackPane: GetPaneID's answer when the
    // selection names none; adjustToPanel: the tab item fits each panel as it is shown.
    VUVPrefsTabsFormView(std::vector<short> paneIds, short fallbackPane, bool adjustToPanel, CPWindow* window,
                         CPPane* parent, uint32_t id, long left, long top, long width, long height,
                         long resizing, CPFormView* superForm);
    // Adds the next tab's panel, made over fTab by the document's form.
    void AddPanel(CPFormViewSubForm* panel, const CPString& title);
    // Once the panels are in: the tab item holds the tallest (with widen the widest too;
    // otherwise the width it was given already holds them all).
    void FitTabToPanels(bool widen);
    // The buttons under the tabs: in the main window ("Enregistrer" saves and keeps
    // editing), or in a dialog, commanding it.
    void AddWindowButtons();
    void AddDialogButtons(CPCommandHandler* handler);

    bool fAdjustToPanel;
    CPFormViewTab* fTab = nullptr;
    std::vector<CPFormViewSubForm*> fPanels;

private:
    std::vector<short> fPaneIds;
    short fFallbackPane;
    CPFormViewButton* fSave = nullptr;
    CPFormViewButton* fOK = nullptr;
    CPFormViewButton* fCancel = nullptr;
    CPFormViewButton* fDefault = nullptr;
};

// A text of the program's own, written in UTF-8 in the source, in Mac Roman.
CPString VUVPrefsText(const char* utf8);
// "Préférences de <name>": the title of a settings dialog.
CPString VUVPrefsDialogTitle(const unsigned char* name);
