#include "groupreports/VUVInstallGroupReports.h"

#include "group/VUVUserModuleWindows.h"
#include "groupreports/VUVUserBudget.h"
#include "groupreports/VUVUserPostesListe.h"
#include "ui/CPWindow.h"
#include "groupreports/VUVUserAffectations.h"
#include "groupreports/VUVUserBilan.h"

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

// The result, expense, income and savings reports by month; the accounts ticked for
// them are offered to open first.
template <TypeOfBilan kind> VUVModule* ShowBilan(VUVUserPreferences& group) {
    group.DoUserShowBilanGlobal(kind);
    return VUVShowUserBilan(group, kind);
}

} // namespace

void VUVInstallGroupReports() {
    VUVSetUserModuleOpener(kVUVBudgetShowCommand, &ShowBudget);
    VUVSetUserModuleOpener(kVUVPostesListCommand, &ShowPostes);
    VUVSetUserModuleOpener(kVUVAffectationsShowCommand, &VUVShowUserAffectations);
    VUVSetUserModuleOpener(kVUVBilanResultatShowCommand, &ShowBilan<0>);
    VUVSetUserModuleOpener(kVUVBilanDepensesShowCommand, &ShowBilan<1>);
    VUVSetUserModuleOpener(kVUVBilanRecettesShowCommand, &ShowBilan<2>);
    VUVSetUserModuleOpener(kVUVBilanEpargneShowCommand, &ShowBilan<3>);
}
