#include "displays/account/VUVMainWindowComptePrefsDisplay.h"

#include "mainwindow/VUVMainWindow.h"
#include "prefs/VUVComptePrefsTabFormView.h"
#include "ui/CPWindow.h"

namespace {

constexpr long kFormBinding = 14;
enum : uint32_t { kFormID = 1 };

} // namespace

VUVMainWindowComptePrefsDisplay::VUVMainWindowComptePrefsDisplay(VUVMainWindow* window, short documentItem,
                                                                 short display, CPContainerView* area,
                                                                 VUVCompte* compte)
    : CPWindowOwner(window->GetSupervisor()),
      VUVMainWindowCompteDisplay_T<CPWindowOwner>(window, documentItem, display, area, compte, this) {
    CPWindow* host = window->GetWindow();
    SetWindow(host);
    mPanes.Build(host, area, [compte](CPWindow* h, CPPane* scroller) {
        return new VUVComptePrefsTabForWindowFormView(*compte, h, scroller, kFormID, 0, 0, -1, -1, kFormBinding,
                                                      nullptr);
    });
}

VUVMainWindowComptePrefsDisplay::~VUVMainWindowComptePrefsDisplay() { mPanes.Release(); }

VUVComptePrefsTabForWindowFormView* VUVMainWindowComptePrefsDisplay::GetForm() const {
    return static_cast<VUVComptePrefsTabForWindowFormView*>(mPanes.Form());
}

bool VUVMainWindowComptePrefsDisplay::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    return VUVMainWindowCompteDisplay::GetCommandState(command, enabled, checked) ||
           mPanes.GetCommandState(command, enabled, checked) ||
           CPWindowOwner::GetCommandState(command, enabled, checked);
}

bool VUVMainWindowComptePrefsDisplay::DoCommand(uint32_t command) {
    return VUVMainWindowCompteDisplay::DoCommand(command) || mPanes.DoCommand(command) ||
           CPWindowOwner::DoCommand(command);
}

VUVMainWindowDisplay* VUVMakeComptePrefsDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVCompte& compte) {
    return new VUVMainWindowComptePrefsDisplay(&window, documentItem, id, area, &compte);
}
