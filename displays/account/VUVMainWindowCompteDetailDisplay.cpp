#include "displays/account/VUVMainWindowCompteDetailDisplay.h"

#include "account/VUVCompte.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "core/CocoaStrings.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVDetailViews.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPControl.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

namespace {

// What the main window hands the detail: every operation, planned, committed or
// reconciled, in both directions, nothing until criteria are given.
constexpr ListTotauxViewMode kListTotals = 1;

} // namespace

VUVMainWindowCompteDetailDisplay::VUVMainWindowCompteDetailDisplay(VUVMainWindow* window, short documentItem,
                                                                   short display, CPContainerView* area,
                                                                   VUVCompte* compte, VUVDetailFilter& filter,
                                                                   unsigned long, unsigned long,
                                                                   ListTotauxViewMode mode, bool ownsFilter)
    : VUVCompteDetail(*compte, window->GetSupervisor(), compte, filter, compte->GetCompteDevise(),
                      compte->GetCompteDevise(), mode, compte->GetWindowPos(), compte->GetPageSetup(), ownsFilter),
      VUVMainWindowCompteDisplay_T<VUVCompteDetail>(window, documentItem, display, area, compte, this) {
    mPanes.Build(window, area, *this, "Ouvrir une nouvelle fenêtre de Détail");
}

VUVMainWindowCompteDetailDisplay::~VUVMainWindowCompteDetailDisplay() {
    // The detail's views read the lines: they go before the strip and their container.
    DisposeViews();
    mPanes.Release();
}

CPControl* VUVMainWindowCompteDetailDisplay::GetDeviseMenuControl() { return mPanes.GetDevisePopUp(); }
CPControl* VUVMainWindowCompteDetailDisplay::GetNotesPopUpMenuControl() { return mPanes.GetNotesPullDown(); }
CPControl* VUVMainWindowCompteDetailDisplay::GetEnclosuresPopUpMenuControl() { return mPanes.GetEnclosuresPullDown(); }

bool VUVMainWindowCompteDetailDisplay::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (VUVDetailDisplayPanes::GetCommandState(command, enabled, checked)) return true;
    return VUVMainWindowCompteDisplay_T<VUVCompteDetail>::GetCommandState(command, enabled, checked);
}

bool VUVMainWindowCompteDetailDisplay::DoCommand(uint32_t command) {
    if (VUVDetailDisplayPanes::DoCommand(*this, command)) return true;
    return VUVMainWindowCompteDisplay_T<VUVCompteDetail>::DoCommand(command);
}

void VUVMainWindowCompteDetailDisplay::DoUserShowLine(VUVCompte& compte, int32_t operation) {
    // After the click: the list clicked goes with this display.
    ShowInCompteList(compte, operation);
}

void VUVMainWindowCompteDetailDisplay::InstallMenus() {
    VUVMainWindowCompteDisplay::InstallMenus();
    VUVDetailDisplayPanes::ShowHelpItems(true);
    InstallDisplayMenu(kVUVDetailSubViewMenuID);
}

void VUVMainWindowCompteDetailDisplay::UninstallMenus() {
    VUVDetailDisplayPanes::ShowHelpItems(false);
    RemoveDisplayMenu();
    VUVMainWindowCompteDisplay::UninstallMenus();
}

// ---------------------------------------------------------------- what is kept

void VUVMainWindowCompteDetailDisplay::DefaultState() { DoNewDetail(); }

void VUVMainWindowCompteDetailDisplay::SetState(VUVDisplayState* state) { VUVDetailDisplayPanes::SetState(*this, state); }

VUVDisplayState* VUVMainWindowCompteDetailDisplay::GetState() { return VUVDetailDisplayPanes::GetState(*this); }

VUVMainWindowDisplay* VUVMakeCompteDetailDisplay(VUVMainWindow& window, short documentItem, short id,
                                                 CPContainerView* area, VUVCompte& compte) {
    // Until criteria are given the detail lists nothing; the display owns the filter.
    auto* filter = new VUVDetailFilter(false, true, 7, 2, 2);
    const uint32_t devise = compte.GetCompteDevise();
    try {
        return new VUVMainWindowCompteDetailDisplay(&window, documentItem, id, area, &compte, *filter, devise, devise,
                                                    kListTotals, true);
    } catch (...) {
        delete filter;
        throw;
    }
}
