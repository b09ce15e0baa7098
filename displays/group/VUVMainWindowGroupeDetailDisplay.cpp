#include "displays/group/VUVMainWindowGroupeDetailDisplay.h"

#include "displays/account/VUVMainWindowCompteDisplay.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "records/VUVCompteDisplaySets.h"

namespace {

// Every operation, planned, committed or reconciled, in both directions, its totals by
// line; nothing until criteria are given.
constexpr ListTotauxViewMode kListTotals = 1;

} // namespace

VUVMainWindowGroupeDetailDisplay::VUVMainWindowGroupeDetailDisplay(VUVMainWindow* window, short documentItem,
                                                                   short display, CPContainerView* area,
                                                                   VUVUserPreferences* group, VUVDetailFilter& filter,
                                                                   bool owns)
    : VUVUserDetail(*group, window->GetSupervisor(), group, filter, group->GetDeviseRef(), group->GetDeviseRef(),
                    kListTotals, dynamic_cast<VUVWindowPosSet*>(group->GetWindowPos()),
                    dynamic_cast<VUVPageSetupSet*>(group->GetPageSetup()), owns),
      VUVMainWindowGroupeDisplay_T<VUVUserDetail>(window, documentItem, display, area, group, this) {
    mPanes.Build(window, area, *this,
                 display == kVUVGroupeFindDisplay ? "Ouvrir une nouvelle fenêtre de Recherche"
                                                  : "Ouvrir une nouvelle fenêtre de Détail");
}

VUVMainWindowGroupeDetailDisplay::~VUVMainWindowGroupeDetailDisplay() {
    // The detail's views read the lines: they go before the strip and their container.
    DisposeViews();
    mPanes.Release();
}

bool VUVMainWindowGroupeDetailDisplay::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (VUVDetailDisplayPanes::GetCommandState(command, enabled, checked)) return true;
    return VUVMainWindowGroupeDisplay_T<VUVUserDetail>::GetCommandState(command, enabled, checked);
}

bool VUVMainWindowGroupeDetailDisplay::DoCommand(uint32_t command) {
    if (VUVDetailDisplayPanes::DoCommand(*this, command)) return true;
    return VUVMainWindowGroupeDisplay_T<VUVUserDetail>::DoCommand(command);
}

void VUVMainWindowGroupeDetailDisplay::DoUserShowLine(VUVCompte& compte, int32_t operation) {
    if (GetDisplayID() == kVUVGroupeFindDisplay) return VUVUserDetail::DoUserShowLine(compte, operation);
    // After the click: the list clicked goes with this display. An account that is not
    // one of the window's shows nothing.
    VUVMainWindowCompteDisplay::sShowInCompteList(GetMainWindow(), compte, operation);
}

void VUVMainWindowGroupeDetailDisplay::InstallMenus() {
    VUVMainWindowGroupeDisplay::InstallMenus();
    VUVDetailDisplayPanes::InstallMenu(mMenu);
}

void VUVMainWindowGroupeDetailDisplay::UninstallMenus() {
    VUVDetailDisplayPanes::RemoveMenu(mMenu);
    VUVMainWindowGroupeDisplay::UninstallMenus();
}

VUVMainWindowDisplay* VUVMakeGroupeDetailDisplay(VUVMainWindow& window, short documentItem, short id,
                                                 CPContainerView* area, VUVUserPreferences& group) {
    // The detail lists split lines, the search whole operations; the display owns the filter.
    auto* filter = new VUVDetailFilter(false, id == kVUVGroupeDetailDisplay, 7, 2, 2);
    try {
        return new VUVMainWindowGroupeDetailDisplay(&window, documentItem, id, area, &group, *filter, true);
    } catch (...) {
        delete filter;
        throw;
    }
}
