#include "groupreports/VUVInstallGroupReports.h"

#include "groupreports/VUVUserAffairesSuiviCroise.h"
#include "group/VUVUserModuleWindows.h"
#include "groupreports/VUVUserAffectations.h"
#include "groupreports/VUVUserBilan.h"
#include "groupreports/VUVUserBilanCroise.h"
#include "groupreports/VUVUserBudget.h"
#include "groupreports/VUVUserCategoriesListes.h"
#include "groupreports/VUVUserComptesWindow.h"
#include "groupreports/VUVUserFiltres.h"
#include "groupreports/VUVUserListeArticles.h"
#include "groupreports/VUVUserPostesListe.h"
#include "groupreports/VUVUserSoldes.h"
#include "groupreports/VUVUserSuiviCroise.h"
#include "groupreports/VUVUserTVA.h"
#include "groupreports/VUVUserTdB.h"
#include "groupreports/VUVUserTitres.h"
#include "groupreports/VUVUserVentes.h"
#include "groupreports/VUVUserTresor.h"
#include "groupreports/VUVUserEcheancier.h"
#include "groupreports/VUVUserSyntheseModule.h"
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

// The sales tables and the dashboard, each brought forward or made in its own window.
template <class Module, VUVModule* (VUVUserPreferences::*Slot)() const, void (Module::*Init)(CPWindow*)>
VUVModule* ShowTable(VUVUserPreferences& group) {
    if (VUVModule* shown = (group.*Slot)()) {
        if (shown->GetWindow()) shown->GetWindow()->MoveToFront();
        return shown;
    }
    auto* module = new Module(group, true);
    (module->*Init)(nullptr);
    return module;
}

// The articles list in a window of its own; the group closes it when it closes.
VUVModule* ShowArticles(VUVUserPreferences& group) {
    VUVOpenUserListeArticles(group);
    return nullptr;
}

// The result, expense, income and savings reports by month; the accounts ticked for
// them are offered to open first.
template <TypeOfBilan kind> VUVModule* ShowBilan(VUVUserPreferences& group) {
    group.DoUserShowBilanGlobal(kind);
    return VUVShowUserBilan(group, kind);
}

// The group's cash position brought forward, or made as the group's own in a new window.
VUVModule* ShowTresor(VUVUserPreferences& group) {
    if (VUVModule* shown = group.GetUserTresor()) {
        if (shown->GetWindow()) shown->GetWindow()->MoveToFront();
        return shown;
    }
    auto* tresor = new VUVUserTresor(group, true);
    tresor->IUserTresor(nullptr);
    return tresor;
}

// The lists of categories and of allocations, each in a window of its own.
VUVModule* ShowCategories(VUVUserPreferences& group) {
    VUVOpenUserCategoriesListe(group);
    return nullptr;
}
VUVModule* ShowAffectations(VUVUserPreferences& group) {
    VUVOpenUserAffectationsListe(group);
    return nullptr;
}

// The group's schedule brought forward, or made in a new window.
VUVModule* ShowEcheancier(VUVUserPreferences& group) {
    if (VUVUserEcheancier* shown = VUVUserEcheancier::sFindOwnWindow(group)) {
        if (shown->GetWindow()) shown->GetWindow()->MoveToFront();
        return shown;
    }
    auto* echeancier = new VUVUserEcheancier(group);
    echeancier->IUserEcheancier(nullptr);
    return echeancier;
}

} // namespace

void VUVInstallGroupReports() {
    VUVSetUserModuleOpener(kVUVBudgetShowCommand, &ShowBudget);
    VUVSetUserModuleOpener(kVUVPostesListCommand, &ShowPostes);
    VUVSetUserModuleOpener(kVUVTVAShowCommand, &ShowTVA);
    VUVSetUserModuleOpener(kVUVVentesParArticlesShowCommand,
                           &ShowTable<VUVUserVentesParArticles, &VUVUserPreferences::GetUserVentesParArticles,
                                      &VUVUserVentesParArticles::IUserVentesParArticles>);
    VUVSetUserModuleOpener(kVUVVentesParClientsShowCommand,
                           &ShowTable<VUVUserVentesParClients, &VUVUserPreferences::GetUserVentesParClients,
                                      &VUVUserVentesParClients::IUserVentesParClients>);
    VUVSetUserModuleOpener(kVUVTdBShowCommand, &ShowTable<VUVUserTdB, &VUVUserPreferences::GetUserTdB,
                                                          &VUVUserTdB::IUserTdB>);
    VUVSetUserModuleOpener(kVUVListeArticlesCommand, &ShowArticles);
    VUVSetUserModuleOpener(kVUVAffectationsShowCommand, &VUVShowUserAffectations);
    VUVSetUserModuleOpener(kVUVBilanResultatShowCommand, &ShowBilan<0>);
    VUVSetUserModuleOpener(kVUVBilanDepensesShowCommand, &ShowBilan<1>);
    VUVSetUserModuleOpener(kVUVBilanRecettesShowCommand, &ShowBilan<2>);
    VUVSetUserModuleOpener(kVUVBilanEpargneShowCommand, &ShowBilan<3>);
    VUVSetUserModuleOpener(kVUVSoldesShowCommand, &VUVShowUserSoldes);
    VUVSetUserModuleOpener(kVUVTresorShowCommand, &ShowTresor);
    VUVSetUserModuleOpener(kVUVCategoriesListCommand, &ShowCategories);
    VUVSetUserModuleOpener(kVUVAffectationsListCommand, &ShowAffectations);
    VUVSetUserModuleOpener(kVUVUserComptesShowCommand, &VUVShowUserComptes);
    // The cross-tracking tables, each shown by its command of the group. The results by
    // allocation and by deal cross every category, income and expenses together.
    VUVSetUserModuleOpener(2125, &VUVShowUserSuiviCroise<VUVUserAffairesCategoriesSuiviCroise>);
    VUVSetUserModuleOpener(2126, &VUVShowUserSuiviCroise<VUVUserAffairesAffectationsSuiviCroise>);
    VUVSetUserModuleOpener(2127, &VUVShowUserSuiviCroise<VUVUserAffairesTiersSuiviCroise>);
    VUVSetUserModuleOpener(2131, &VUVShowUserSuiviCroise<VUVUserAffectationsCategoriesSuiviCroise>);
    VUVSetUserModuleOpener(2132, &VUVShowUserSuiviCroise<VUVUserAffectationsAffairesSuiviCroise>);
    VUVSetUserModuleOpener(2133, &VUVShowUserSuiviCroise<VUVUserAffectationsTiersSuiviCroise>);
    VUVSetUserModuleOpener(2136, &VUVShowUserSuiviCroise<VUVUserRecettesAffectationsSuiviCroise>);
    VUVSetUserModuleOpener(2137, &VUVShowUserSuiviCroise<VUVUserRecettesAffairesSuiviCroise>);
    VUVSetUserModuleOpener(2138, &VUVShowUserSuiviCroise<VUVUserRecettesClientsSuiviCroise>);
    VUVSetUserModuleOpener(2142, &VUVShowUserSuiviCroise<VUVUserDepensesAffectationsSuiviCroise>);
    VUVSetUserModuleOpener(2143, &VUVShowUserSuiviCroise<VUVUserDepensesAffairesSuiviCroise>);
    VUVSetUserModuleOpener(2144, &VUVShowUserSuiviCroise<VUVUserDepensesFournisseursSuiviCroise>);
    VUVSetUserModuleOpener(2148, &VUVShowUserSuiviCroise<VUVUserCategoriesAffectationsSuiviCroise>);
    VUVSetUserModuleOpener(2149, &VUVShowUserSuiviCroise<VUVUserCategoriesAffairesSuiviCroise>);
    VUVSetUserModuleOpener(kVUVBilanCroiseShowCommand, &VUVShowUserBilanCroise);
    VUVSetUserModuleOpener(kVUVTitresShowCommand, &VUVShowUserTitres);
    VUVSetUserModuleOpener(kVUVFiltresShowCommand, &VUVShowUserFiltres);
    VUVSetUserModuleOpener(kVUVEcheancierShowCommand, &ShowEcheancier);
    VUVSetUserModuleOpener(kVUVSyntheseShowCommand, [](VUVUserPreferences& group) -> VUVModule* {
        return VUVUserSyntheseModule::sShow(group);
    });
}
