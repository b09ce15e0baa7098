#include "prefs/VUVComptePrefsTabFormView.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteWindows.h"
#include "account/VUVDocumentHooks.h"
#include "core/CPString.h"
#include "mainwindow/VUVModule.h"
#include "platform/MacRoman.h"
#include "platform/wm/PlatformWindow.h"
#include "prefs/VUVComptePrefsForms.h"
#include "prefs/VUVComptePrefsPanes.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

using Panel = VUVPrefsPanel_T<VUVCompte>;

// The tabs in order, each panel's form made over the account.
constexpr Panel kTabs[kVUVComptePrefsPanels] = {
    {kVUVComptePrefsComptePane, {"Compte"}, &Panel::Make<VUVComptePrefsCompteFormView>},
    {kVUVComptePrefsBanquePane, {"Banque"}, &Panel::Make<VUVComptePrefsBanqueWithTabsFormView>},
    {kVUVComptePrefsIdentityPane, {"Identité"}, &Panel::Make<VUVComptePrefsIdentityFormView>},
    {kVUVComptePrefsListePane, {"Liste"}, &Panel::Make<VUVComptePrefsListeFormView>},
    {kVUVComptePrefsInternetPane, {"Relevé Internet"}, &Panel::Make<VUVComptePrefsInternetFormView>},
    {kVUVComptePrefsEcheancierPane, {"Echéancier"}, &Panel::Make<VUVComptePrefsEcheancierFormView>},
};

// Stacked: the same panels, the bank's contacts in boxes rather than tabs; the
// internet panel's item is 2 in its box, every other one 1.
constexpr std::array<Panel, kVUVComptePrefsPanels> StackedPanels() {
    std::array<Panel, kVUVComptePrefsPanels> boxes{};
    for (size_t n = 0; n < boxes.size(); ++n) {
        boxes[n] = kTabs[n];
        boxes[n].boxedId = kTabs[n].paneId == kVUVComptePrefsInternetPane ? 2 : 1;
        if (kTabs[n].paneId == kVUVComptePrefsBanquePane)
            boxes[n].make = &Panel::Make<VUVComptePrefsBanqueFlatFormView>;
    }
    return boxes;
}

constexpr std::array<Panel, kVUVComptePrefsPanels> kBoxes = StackedPanels();

} // namespace

// The account's tab item widens to its widest panel, and the main window's form fits
// the first panel at once.
const VUVPrefsLayout_T<VUVCompte> kVUVComptePrefsLayout = {kTabs, kBoxes, kVUVComptePrefsComptePane, true, true};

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
    gDocumentHooks.compte.editPrefs = &EditComptePrefs;
}
