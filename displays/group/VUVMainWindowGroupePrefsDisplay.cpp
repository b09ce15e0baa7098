#include "displays/group/VUVMainWindowGroupePrefsDisplay.h"

#include "mainwindow/VUVMainWindow.h"
#include "prefs/VUVUserPrefsTabFormView.h"
#include "ui/CPWindow.h"

namespace {

constexpr long kFormBinding = 14;
enum : uint32_t { kFormID = 1 };

} // namespace

VUVMainWindowGroupePrefsDisplay::VUVMainWindowGroupePrefsDisplay(VUVMainWindow* window, short documentItem,
                                                                 short display, CPContainerView* area,
                                                                 VUVUserPreferences* group)
    : CPWindowOwner(window->GetSupervisor()),
      VUVMainWindowGroupeDisplay_T<CPWindowOwner>(window, documentItem, display, area, group, this) {
    CPWindow* host = window->GetWindow();
    SetWindow(host);
    mPanes.Build(host, area, [group](CPWindow* h, CPPane* scroller) {
        return new VUVUserPrefsTabForWindowFormView(*group, h, scroller, kFormID, 0, 0, -1, -1, kFormBinding, nullptr);
    });
}

VUVMainWindowGroupePrefsDisplay::~VUVMainWindowGroupePrefsDisplay() { mPanes.Release(); }

VUVUserPrefsTabForWindowFormView* VUVMainWindowGroupePrefsDisplay::GetForm() const {
    return static_cast<VUVUserPrefsTabForWindowFormView*>(mPanes.Form());
}

bool VUVMainWindowGroupePrefsDisplay::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    return VUVMainWindowGroupeDisplay::GetCommandState(command, enabled, checked) ||
           mPanes.GetCommandState(command, enabled, checked) ||
           CPWindowOwner::GetCommandState(command, enabled, checked);
}

bool VUVMainWindowGroupePrefsDisplay::DoCommand(uint32_t command) {
    return VUVMainWindowGroupeDisplay::DoCommand(command) || mPanes.DoCommand(command) ||
           CPWindowOwner::DoCommand(command);
}

VUVMainWindowDisplay* VUVMakeGroupePrefsDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVUserPreferences& group) {
    return new VUVMainWindowGroupePrefsDisplay(&window, documentItem, id, area, &group);
}
