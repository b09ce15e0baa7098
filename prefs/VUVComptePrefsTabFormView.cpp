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
    return VUVPrefsDialogTitle(name);
}

} // namespace

// ---------------------------------------------------------------- tabs

namespace {

std::vector<short> PaneIds() {
    std::vector<short> ids;
    for (const Panel& p : kPanels)
        ids.push_back(p.paneId);
    return ids;
}

} // namespace

VUVComptePrefsTabFormView::VUVComptePrefsTabFormView(VUVCompte& compte, bool adjustToPanel, CPWindow* window,
                                                     CPPane* parent, uint32_t id, long left, long top,
                                                     long width, long height, long resizing,
                                                     CPFormView* superForm)
    : VUVPrefsTabsFormView(PaneIds(), kVUVComptePrefsComptePane, adjustToPanel, window, parent, id, left, top,
                           width, height, resizing, superForm),
      fCompte(compte) {
    for (short panel = 1; panel <= kVUVComptePrefsPanels; ++panel) {
        const Panel& p = kPanels[panel - 1];
        AddPanel(p.tabbed(compte, this, fTab, uint32_t(panel), 0, 0, -1, 100, kResizing),
                 VUVPrefsText(p.title));
    }
    FitTabToPanels(true);
}

// ---------------------------------------------------------------- in the main window

VUVComptePrefsTabForWindowFormView::VUVComptePrefsTabForWindowFormView(VUVCompte& compte, CPWindow* window,
                                                                       CPPane* parent, uint32_t id, long left,
                                                                       long top, long width, long height,
                                                                       long resizing, CPFormView* superForm)
    : VUVComptePrefsTabFormView(compte, true, window, parent, id, left, top, width, height, resizing,
                                superForm) {
    AddWindowButtons();
    AdjustSizeToPanel(fPanels[0]);
}

// ---------------------------------------------------------------- in a dialog

VUVComptePrefsTabForDialogFormView::VUVComptePrefsTabForDialogFormView(
    VUVCompte& compte, CPCommandHandler* handler, CPWindow* window, CPPane* parent, uint32_t id, long left,
    long top, long width, long height, long resizing, CPFormView* superForm)
    : VUVComptePrefsTabFormView(compte, false, window, parent, id, left, top, width, height, resizing,
                                superForm) {
    AddDialogButtons(handler);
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
        auto* box = new CPFormViewBox(this, this, VUVPrefsText(p.title), uint32_t(n),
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
