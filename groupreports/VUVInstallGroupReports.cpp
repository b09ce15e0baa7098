#include "groupreports/VUVInstallGroupReports.h"

#include "group/VUVUserModuleWindows.h"
#include "groupreports/VUVUserBudget.h"
#include "ui/CPWindow.h"

namespace {

// The group's budget brought forward, or made as the group's own in a new window.
VUVModule* ShowBudget(VUVUserPreferences& group) {
    if (VUVModule* shown = group.GetUserBudget()) {
        if (shown->GetWindow()) shown->GetWindow()->MoveToFront();
        return shown;
    }
    auto* budget = new VUVUserBudget(group, true);
    budget->IUserBudget(nullptr);
    return budget;
}

} // namespace

void VUVInstallGroupReports() {
    VUVSetUserModuleOpener(kVUVBudgetShowCommand, &ShowBudget);
}
