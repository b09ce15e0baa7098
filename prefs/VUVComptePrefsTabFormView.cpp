#include "prefs/VUVComptePrefsTabFormView.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteWindows.h"
#include "core/CPString.h"
#include "mainwindow/VUVModule.h"
#include "platform/MacRoman.h"
#include "platform/wm/PlatformWindow.h"
#include "prefs/VUVComptePrefsForms.h"
#include "prefs/VUVComptePrefsPanes.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr long kResizing = 12;
constexpr short kButtonWidth = 120;

CPString Mac(const char* utf8) {
    std::string mac;
    PlatformUTF8ToMacRoman(utf8, mac);
    Str255 text;
    const size_t n = std::min<size_t>(mac.size(), 255);
    text[0] = uint8_t(n);
    std::memcpy(text + 1, mac.data(), n);
    return CPString(text);
}

short Height(const Rect& r) {
    return short(r.bottom - r.top);
}

using PanelMaker = CPFormViewSubForm* (*)(VUVCompte& compte, CPFormView* form,
                                          CPFormViewItemsArranger* arranger, uint32_t id, short left,
                                          short top, short width, short height, long resizing);

template <class Form>
CPFormViewSubForm* MakePanel(VUVCompte& compte, CPFormView* form, CPFormViewItemsArranger* arranger,
                             uint32_t id, short left, short top, short width, short height, long resizing) {
    return new CPFormViewSubForm_T<VUVCompte, Form>(compte, form, arranger, id, left, top, width, height,
                                                    resizing);
}

struct Panel {
    short paneId;
    const char* title;
    PanelMaker tabbed; // in the tabs
    PanelMaker flat;   // in the stacked form
};

const Panel kPanels[kVUVComptePrefsPanels] = {
    {kVUVComptePrefsComptePane, "Compte", &MakePanel<VUVComptePrefsCompteFormView>,
     &MakePanel<VUVComptePrefsCompteFormView>},
    {kVUVComptePrefsBanquePane, "Banque", &MakePanel<VUVComptePrefsBanqueWithTabsFormView>,
     &MakePanel<VUVComptePrefsBanqueFlatFormView>},
    {kVUVComptePrefsIdentityPane, "Identité", &MakePanel<VUVComptePrefsIdentityFormView>,
     &MakePanel<VUVComptePrefsIdentityFormView>},
    {kVUVComptePrefsListePane, "Liste", &MakePanel<VUVComptePrefsListeFormView>,
     &MakePanel<VUVComptePrefsListeFormView>},
    {kVUVComptePrefsInternetPane, "Relevé Internet", &MakePanel<VUVComptePrefsInternetFormView>,
     &MakePanel<VUVComptePrefsInternetFormView>},
    {kVUVComptePrefsEcheancierPane, "Echéancier", &MakePanel<VUVComptePrefsEcheancierFormView>,
     &MakePanel<VUVComptePrefsEcheancierFormView>},
};

// "Préférences de <the account's name>".
CPString DialogTitle(VUVCompte& compte) {
    Str255 name = {};
    compte.GetName(name);
    Str255 title = {};
    CPStrCopy(Mac("Préférences de ^1"), title);
    CPStrInsertVar(title, 1, name);
    return CPString(title);
}

void MoveDown(CPPane* pane, short dv) {
    Rect r{};
    pane->GetPosition(&r);
    r.top = short(r.top + dv);
    r.bottom = short(r.bottom + dv);
    pane->SetPosition(r, false);
}

} // namespace

// ---------------------------------------------------------------- tabs

VUVComptePrefsTabFormView::VUVComptePrefsTabFormView(VUVCompte& compte, bool adjustToPanel, CPWindow* window,
                                                     CPPane* parent, uint32_t id, long left, long top,
                                                     long width, long height, long resizing,
                                                     CPFormView* superForm)
    : CPFormView(window, parent, id, left, top, width, height, resizing, superForm), fCompte(compte),
      fAdjustToPanel(adjustToPanel) {
    fTab = new CPFormViewTab(this, this, 1, kCPFormDefault, kCPFormDefault, 750, 100, kResizing);
    for (short panel = 1; panel <= kVUVComptePrefsPanels; ++panel) {
        const Panel& p = kPanels[panel - 1];
        fPanels[panel - 1] = p.tabbed(compte, this, fTab, uint32_t(panel), 0, 0, -1, 100, kResizing);
        fTab->SetTabItemTitle(uint32_t(panel), Mac(p.title));
    }
    // The tab item holds the tallest panel; the width it was given already holds them all.
    Rect tab{}, area{};
    fTab->GetPosition(&tab);
    fTab->GetContainerFrame(&area);
    short tallest = 0;
    short widest = 0;
    for (CPFormViewSubForm* panel : fPanels) {
        Rect r{};
        panel->GetPosition(&r);
        tallest = std::max(tallest, Height(r));
        widest = std::max(widest, short(r.right - r.left));
    }
    tab.bottom = short(tab.bottom + tallest - Height(area));
    if (widest > area.right - area.left) tab.right = short(tab.right + widest - (area.right - area.left));
    fTab->SetPosition(tab, false);
    SetLastItemRect(kCPFormTab, tab);
}

CPFormViewSubForm* VUVComptePrefsTabFormView::GetPanel(short panel) const {
    return panel >= 1 && panel <= kVUVComptePrefsPanels ? fPanels[panel - 1] : nullptr;
}

short VUVComptePrefsTabFormView::sPanelOfPane(short paneId) {
    for (short panel = 1; panel <= kVUVComptePrefsPanels; ++panel)
        if (kPanels[panel - 1].paneId == paneId) return panel;
    return 0;
}

short VUVComptePrefsTabFormView::sPaneOfPanel(short panel) {
    return panel >= 1 && panel <= kVUVComptePrefsPanels ? kPanels[panel - 1].paneId : short(0);
}

void VUVComptePrefsTabFormView::SetPaneID(short paneId, void*) {
    if (const short panel = sPanelOfPane(paneId)) fTab->SelectTabItem(uint32_t(panel));
}

short VUVComptePrefsTabFormView::GetPaneID() {
    const short pane = sPaneOfPanel(short(fTab->GetSelectedTabItem()));
    return pane ? pane : short(kVUVComptePrefsComptePane);
}

void VUVComptePrefsTabFormView::HandleItemEvent(CPFormView* form, CPFormViewItem* item,
                                                CPFormViewEvent event) {
    if (item == static_cast<CPFormViewItem*>(fTab)) {
        if (CPFormViewSubForm* panel = GetPanel(short(fTab->GetSelectedTabItem()))) {
            SetFocus();
            if (fAdjustToPanel) AdjustSizeToPanel(panel);
        }
    }
    CPFormView::HandleItemEvent(form, item, event);
}

void VUVComptePrefsTabFormView::SetFocus() {
    CPFormViewSubForm* panel = GetPanel(short(fTab->GetSelectedTabItem()));
    CPFormView* pane = panel ? panel->GetSubForm() : nullptr;
    // A panel with no field to type in leaves the keyboard with the tabs, whose arrows
    // turn the panels, rather than in a field of a panel not shown.
    if (pane && pane->GetFirstTextField())
        pane->SetFocus();
    else if (PlatformWindow* w = GetWindow() ? GetWindow()->GetCocoaWindow() : nullptr)
        w->MakeFirstResponder(fTab->GetCocoaView());
}

short VUVComptePrefsTabFormView::AdjustSizeToPanel(CPFormViewSubForm* panel) {
    Rect tab{}, area{}, pane{};
    fTab->GetPosition(&tab);
    fTab->GetContainerFrame(&area);
    panel->GetPosition(&pane);
    const short oldBottom = tab.bottom;
    tab.bottom = short(tab.bottom + Height(pane) - Height(area));
    fTab->SetPosition(tab, false);
    return short(tab.bottom - oldBottom);
}

// ---------------------------------------------------------------- in the main window

VUVComptePrefsTabForWindowFormView::VUVComptePrefsTabForWindowFormView(VUVCompte& compte, CPWindow* window,
                                                                       CPPane* parent, uint32_t id, long left,
                                                                       long top, long width, long height,
                                                                       long resizing, CPFormView* superForm)
    : VUVComptePrefsTabFormView(compte, true, window, parent, id, left, top, width, height, resizing,
                                superForm) {
    fSave =
        new CPFormViewButton(this, this, this, kCPFormApplyCommand, kCPMomentaryButton, Mac("Enregistrer"), 2,
                             kCPFormSameLine, kCPFormAfter, kButtonWidth, kCPFormDefault, kResizing);
    fSave->SetDefaultButton(true);
    fDefault =
        new CPFormViewButton(this, this, this, kCPFormDefaultCommand, kCPMomentaryButton, Mac("Par défaut"),
                             3, kCPFormBefore, kCPFormSameLeft, kButtonWidth, kCPFormDefault, kResizing);
    AdjustSizeToPanel(fPanels[0]);
}

short VUVComptePrefsTabForWindowFormView::AdjustSizeToPanel(CPFormViewSubForm* panel) {
    const short dv = VUVComptePrefsTabFormView::AdjustSizeToPanel(panel);
    MoveDown(fSave, dv);
    MoveDown(fDefault, dv);
    AdjustSize(true);
    Refresh();
    return dv;
}

// ---------------------------------------------------------------- in a dialog

VUVComptePrefsTabForDialogFormView::VUVComptePrefsTabForDialogFormView(
    VUVCompte& compte, CPCommandHandler* handler, CPWindow* window, CPPane* parent, uint32_t id, long left,
    long top, long width, long height, long resizing, CPFormView* superForm)
    : VUVComptePrefsTabFormView(compte, false, window, parent, id, left, top, width, height, resizing,
                                superForm) {
    fOK = new CPFormViewButton(this, this, handler, kCPFormOKCommand, kCPMomentaryButton, Mac("OK"), 2,
                               kCPFormSameLine, kCPFormAfter, kButtonWidth, kCPFormDefault, kResizing);
    fOK->SetDefaultButton(true);
    fCancel =
        new CPFormViewButton(this, this, handler, kCPFormCancelCommand, kCPMomentaryButton, Mac("Annuler"), 3,
                             kCPFormBefore, kCPFormSameLeft, kButtonWidth, kCPFormDefault, kResizing);
    fCancel->SetEscapeButton(true);
    fDefault = new CPFormViewButton(this, this, handler, kCPFormDefaultCommand, kCPMomentaryButton,
                                    Mac("Par défaut"), 4, kCPFormBefore, kCPFormSameLeft, kButtonWidth,
                                    kCPFormDefault, kResizing);
}

VUVComptePrefsTabFormDialog::VUVComptePrefsTabFormDialog(VUVCompte& compte, short* defaultPane, void* unused)
    : CPFormViewDialogWithDataOwner_T(VUVModuleSupervisor(), compte, DialogTitle(compte), nullptr),
      fDefaultPane(defaultPane) {
    if (fDefaultPane) GetForm()->SetPaneID(*fDefaultPane, unused);
    BeginEdition();
}

void VUVComptePrefsTabFormDialog::DoOK() {
    if (fDefaultPane) *fDefaultPane = GetForm()->GetPaneID();
    CPFormViewDialogWithDataOwner_T::DoOK();
}

// ---------------------------------------------------------------- stacked

VUVComptePrefsFlatFormView::VUVComptePrefsFlatFormView(VUVCompte& compte, CPWindow* window, CPPane* parent,
                                                       uint32_t id, long left, long top, long width,
                                                       long height, long resizing, CPFormView* superForm)
    : CPFormView(window, parent, id, left, top, width, height, resizing, superForm) {
    for (short n = 1; n <= kVUVComptePrefsPanels; ++n) {
        const Panel& p = kPanels[n - 1];
        auto* box = new CPFormViewBox(this, this, Mac(p.title), uint32_t(n),
                                      n == 1 ? kCPFormCentred : kCPFormSameLeft,
                                      n == 1 ? kCPFormDefault : kCPFormAfter, 750, 100, 14);
        p.flat(compte, this, box, p.paneId == kVUVComptePrefsInternetPane ? 2u : 1u, 0, 0, -1, 100,
               kResizing);
        box->AdjustHeight(false);
        fBoxes[n - 1] = box;
    }
    AdjustSize(true);
}

CPFormView* VUVMakeComptePrefsFlatForm(VUVCompte& compte, CPWindow* window, CPPane* parent, uint32_t id,
                                       long left, long top, long width, long height, long resizing,
                                       CPFormView* superForm) {
    return new VUVComptePrefsFlatFormView(compte, window, parent, id, left, top, width, height, resizing,
                                          superForm);
}

CPFormViewSubForm* VUVMakeComptePrefsFlatSubForm(VUVCompte& compte, CPFormView* form,
                                                 CPFormViewItemsArranger* arranger, uint32_t id, short left,
                                                 short top, short width, short height, long resizing) {
    return new CPFormViewSubForm_T<VUVCompte, VUVComptePrefsFlatFormView>(compte, form, arranger, id, left,
                                                                          top, width, height, resizing);
}

// ---------------------------------------------------------------- installing

namespace {

bool EditComptePrefs(VUVCompte& compte, short* defaultPane) {
    new VUVComptePrefsTabFormDialog(compte, defaultPane, nullptr);
    return true;
}

} // namespace

void VUVInstallComptePrefs() {
    VUVCompteWindows windows = VUVGetCompteWindows();
    windows.editPrefs = &EditComptePrefs;
    VUVSetCompteWindows(windows);
}
