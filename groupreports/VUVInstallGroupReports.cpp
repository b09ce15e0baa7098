#include "groupreports/VUVInstallGroupReports.h"

#include "group/VUVUserModuleWindows.h"
#include "groupreports/VUVUserBudget.h"
#include "groupreports/VUVUserPostesListe.h"
#include "groupreports/VUVUserTVA.h"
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

// The group's VAT table brought forward, or made in a new window.
VUVModule* ShowTVA(VUVUserPreferences& group) {
    if (VUVModule* shown = group.GetUserTVA()) {
        if (shown->GetWindow()) shown->GetWindow()->MoveToFront();
        return shown;
    }
    // Offers to open the counted accounts that are not open yet.
    group.DoUserShowTVA();
    auto* tva = new VUVUserTVA(group);
    tva->IUserTVA(nullptr);
    return tva;
}

} // namespace

void VUVInstallGroupReports() {
    VUVSetUserModuleOpener(kVUVBudgetShowCommand, &ShowBudget);
    VUVSetUserModuleOpener(kVUVPostesListCommand, &ShowPostes);
    VUVSetUserModuleOpener(kVUVTVAShowCommand, &ShowTVA);
}
