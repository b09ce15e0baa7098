#include "groupreports/VUVInstallGroupReports.h"

#include "group/VUVUserModuleWindows.h"
#include "groupreports/VUVUserBudget.h"
#include "groupreports/VUVUserPostesListe.h"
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

// The posts list in a window of its own; the group closes it when it closes.
VUVModule* ShowPostes(VUVUserPreferences& group) {
    VUVOpenUserPostesListe(group);
    return nullptr;
}

} // namespace

void VUVInstallGroupReports() {
    VUVSetUserModuleOpener(kVUVBudgetShowCommand, &ShowBudget);
    VUVSetUserModuleOpener(kVUVPostesListCommand, &ShowPostes);
}
