// What the settings of an account and of a group share when shown as tabs: one panel a
// tab, each panel named by the pane id the rest of the program knows it by, the
// keyboard going to the panel shown; embedded in the main window with "Enregistrer"
// and "Par défaut", or in a modal dialog with "OK", "Annuler" and "Par défaut".
#pragma once

#include "mainwindow/VUVModule.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPFormViewTemplates.h"

#include <span>
#include <vector>

class CPFormViewTab;
class CPFormViewTextField;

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

// A stored text as the field shows it: never longer than the field's maximum, whatever
// a damaged record says.
void VUVPrefsShowText(CPFormViewTextField& field, const unsigned char* stored, short maxLength);
// The text field of a record that a row of a panel's table names by its offset.
template <class Record, class Row> unsigned char* VUVPrefsRowText(Record& record, const Row& row) {
    return reinterpret_cast<unsigned char*>(&record) + row.offset;
}
template <class Record, class Row> const unsigned char* VUVPrefsRowText(const Record& record, const Row& row) {
    return reinterpret_cast<const unsigned char*>(&record) + row.offset;
}

// A panel's title: a text of the program's own when text is set, else item index of
// string list list.
struct VUVPrefsTitle {
    constexpr VUVPrefsTitle() = default;
    constexpr VUVPrefsTitle(const char* utf8) : text(utf8) {}
    constexpr VUVPrefsTitle(short listId, short itemIndex) : list(listId), index(itemIndex) {}

    const char* text = nullptr;
    short list = 0, index = 0;

    CPString Get() const { return text ? VUVPrefsText(text) : CPString(list, index); }
};

// One settings panel of a document of type Doc: its pane id, its title, how its form is
// made over the document as a sub-form item, and (stacked) its item id in its box, 0
// for its place in the stack.
template <class Doc> struct VUVPrefsPanel_T {
    using Maker = CPFormViewSubForm* (*)(Doc& doc, CPFormView* form, CPFormViewItemsArranger* arranger,
                                         uint32_t id, short left, short top, short width, short height,
                                         long resizing);
    short paneId;
    VUVPrefsTitle title;
    Maker make;
    uint32_t boxedId = 0;

    // The panel's form, made by Form over the document.
    template <class Form>
    static CPFormViewSubForm* Make(Doc& doc, CPFormView* form, CPFormViewItemsArranger* arranger, uint32_t id,
                                   short left, short top, short width, short height, long resizing) {
        return new CPFormViewSubForm_T<Doc, Form>(doc, form, arranger, id, left, top, width, height, resizing);
    }
};

// How a document's settings are shown: the tabs' panels in order, the stacked boxes in
// order, the pane GetPaneID falls back on, whether the tab item widens to the widest
// panel, and whether the main window's form fits its first panel at once.
template <class Doc> struct VUVPrefsLayout_T {
    std::span<const VUVPrefsPanel_T<Doc>> tabs;
    std::span<const VUVPrefsPanel_T<Doc>> boxes;
    short fallbackPane;
    bool widen;
    bool fitFirstInWindow;

    std::vector<short> PaneIds() const {
        std::vector<short> ids;
        for (const VUVPrefsPanel_T<Doc>& panel : tabs)
            ids.push_back(panel.paneId);
        return ids;
    }
};

constexpr long kVUVPrefsPanelResizing = 12;

// A document's settings as tabs, laid out by Layout.
template <class Doc, const VUVPrefsLayout_T<Doc>& Layout> class VUVPrefsTabs_T : public VUVPrefsTabsFormView {
public:
    VUVPrefsTabs_T(Doc& doc, bool adjustToPanel, CPWindow* window, CPPane* parent, uint32_t id, long left,
                   long top, long width, long height, long resizing, CPFormView* superForm)
        : VUVPrefsTabsFormView(Layout.PaneIds(), Layout.fallbackPane, adjustToPanel, window, parent, id, left,
                               top, width, height, resizing, superForm) {
        uint32_t panel = 0;
        for (const VUVPrefsPanel_T<Doc>& p : Layout.tabs)
            AddPanel(p.make(doc, this, fTab, ++panel, 0, 0, -1, 100, kVUVPrefsPanelResizing), p.title.Get());
        FitTabToPanels(Layout.widen);
    }
};

// Embedded in the main window: the buttons follow the tab item as it fits each panel.
template <class Doc, const VUVPrefsLayout_T<Doc>& Layout>
class VUVPrefsTabsForWindow_T : public VUVPrefsTabs_T<Doc, Layout> {
public:
    VUVPrefsTabsForWindow_T(Doc& doc, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                            long width, long height, long resizing, CPFormView* superForm)
        : VUVPrefsTabs_T<Doc, Layout>(doc, true, window, parent, id, left, top, width, height, resizing,
                                      superForm) {
        this->AddWindowButtons();
        if (Layout.fitFirstInWindow) this->AdjustSizeToPanel(this->fPanels[0]);
    }
};

// In the modal dialog.
template <class Doc, const VUVPrefsLayout_T<Doc>& Layout>
class VUVPrefsTabsForDialog_T : public VUVPrefsTabs_T<Doc, Layout> {
public:
    VUVPrefsTabsForDialog_T(Doc& doc, CPCommandHandler* handler, CPWindow* window, CPPane* parent, uint32_t id,
                            long left, long top, long width, long height, long resizing, CPFormView* superForm)
        : VUVPrefsTabs_T<Doc, Layout>(doc, false, window, parent, id, left, top, width, height, resizing,
                                      superForm) {
        this->AddDialogButtons(handler);
    }
};

// The modal settings dialog of a document, titled with its name; it opens on the pane
// *defaultPane names, stores there the pane shown at OK, and deletes itself when it
// closes.
template <class Doc, const VUVPrefsLayout_T<Doc>& Layout>
class VUVPrefsTabsDialog_T : public CPFormViewDialogWithDataOwner_T<Doc, VUVPrefsTabsForDialog_T<Doc, Layout>> {
    using Base = CPFormViewDialogWithDataOwner_T<Doc, VUVPrefsTabsForDialog_T<Doc, Layout>>;

public:
    VUVPrefsTabsDialog_T(Doc& doc, short* defaultPane, void* unused)
        : Base(VUVModuleSupervisor(), doc, Title(doc), nullptr), fDefaultPane(defaultPane) {
        if (fDefaultPane) this->GetForm()->SetPaneID(*fDefaultPane, unused);
        this->BeginEdition();
    }
    void DoOK() override {
        if (fDefaultPane) *fDefaultPane = this->GetForm()->GetPaneID();
        Base::DoOK();
    }

private:
    static CPString Title(Doc& doc) {
        Str255 name = {};
        doc.GetName(name);
        return VUVPrefsDialogTitle(name);
    }

    short* fDefaultPane;
};

// The panels stacked, each in a titled box.
template <class Doc, const VUVPrefsLayout_T<Doc>& Layout> class VUVPrefsFlat_T : public CPFormView {
public:
    VUVPrefsFlat_T(Doc& doc, CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                   long height, long resizing, CPFormView* superForm)
        : CPFormView(window, parent, id, left, top, width, height, resizing, superForm) {
        for (const VUVPrefsPanel_T<Doc>& p : Layout.boxes) {
            const bool first = fBoxes.empty();
            const uint32_t n = uint32_t(fBoxes.size() + 1);
            auto* box = new CPFormViewBox(this, this, p.title.Get(), n, first ? kCPFormCentred : kCPFormSameLeft,
                                          first ? kCPFormDefault : kCPFormAfter, 750, 100, 14);
            p.make(doc, this, box, p.boxedId ? p.boxedId : n, 0, 0, -1, 100, kVUVPrefsPanelResizing);
            box->AdjustHeight(false);
            fBoxes.push_back(box);
        }
        AdjustSize(true);
    }
    // Boxes from 1.
    CPFormViewBox* GetBox(short n) const { return n >= 1 && size_t(n) <= fBoxes.size() ? fBoxes[n - 1] : nullptr; }

private:
    std::vector<CPFormViewBox*> fBoxes;
};
