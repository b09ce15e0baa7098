#include "groupreports/VUVInstallGroupReports.h"

#include "account/VUVDocumentHooks.h"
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
    gDocumentHooks.userModules[kVUVBudgetShowCommand] = &ShowBudget;
    gDocumentHooks.userModules[kVUVPostesListCommand] = &ShowPostes;
    gDocumentHooks.userModules[kVUVTVAShowCommand] = &ShowTVA;
    gDocumentHooks.userModules[kVUVVentesParArticlesShowCommand] =
        &ShowTable<VUVUserVentesParArticles, &VUVUserPreferences::GetUserVentesParArticles,
                   &VUVUserVentesParArticles::IUserVentesParArticles>;
    gDocumentHooks.userModules[kVUVVentesParClientsShowCommand] =
        &ShowTable<VUVUserVentesParClients, &VUVUserPreferences::GetUserVentesParClients,
                   &VUVUserVentesParClients::IUserVentesParClients>;
    gDocumentHooks.userModules[kVUVTdBShowCommand] =
        &ShowTable<VUVUserTdB, &VUVUserPreferences::GetUserTdB, &VUVUserTdB::IUserTdB>;
    gDocumentHooks.userModules[kVUVListeArticlesCommand] = &ShowArticles;
    gDocumentHooks.userModules[kVUVAffectationsShowCommand] = &VUVShowUserAffectations;
    gDocumentHooks.userModules[kVUVBilanResultatShowCommand] = &ShowBilan<0>;
    gDocumentHooks.userModules[kVUVBilanDepensesShowCommand] = &ShowBilan<1>;
    gDocumentHooks.userModules[kVUVBilanRecettesShowCommand] = &ShowBilan<2>;
    gDocumentHooks.userModules[kVUVBilanEpargneShowCommand] = &ShowBilan<3>;
    gDocumentHooks.userModules[kVUVSoldesShowCommand] = &VUVShowUserSoldes;
    gDocumentHooks.userModules[kVUVTresorShowCommand] = &ShowTresor;
    gDocumentHooks.userModules[kVUVCategoriesListCommand] = &ShowCategories;
    gDocumentHooks.userModules[kVUVAffectationsListCommand] = &ShowAffectations;
    gDocumentHooks.userModules[kVUVUserComptesShowCommand] = &VUVShowUserComptes;
    // The cross-tracking tables, each shown by its command of the group. The results by
    // allocation and by deal cross every category, income and expenses together.
    gDocumentHooks.userModules[2125] = &VUVShowUserSuiviCroise<VUVUserAffairesCategoriesSuiviCroise>;
    gDocumentHooks.userModules[2126] = &VUVShowUserSuiviCroise<VUVUserAffairesAffectationsSuiviCroise>;
    gDocumentHooks.userModules[2127] = &VUVShowUserSuiviCroise<VUVUserAffairesTiersSuiviCroise>;
    gDocumentHooks.userModules[2131] = &VUVShowUserSuiviCroise<VUVUserAffectationsCategoriesSuiviCroise>;
    gDocumentHooks.userModules[2132] = &VUVShowUserSuiviCroise<VUVUserAffectationsAffairesSuiviCroise>;
    gDocumentHooks.userModules[2133] = &VUVShowUserSuiviCroise<VUVUserAffectationsTiersSuiviCroise>;
    gDocumentHooks.userModules[2136] = &VUVShowUserSuiviCroise<VUVUserRecettesAffectationsSuiviCroise>;
    gDocumentHooks.userModules[2137] = &VUVShowUserSuiviCroise<VUVUserRecettesAffairesSuiviCroise>;
    gDocumentHooks.userModules[2138] = &VUVShowUserSuiviCroise<VUVUserRecettesClientsSuiviCroise>;
    gDocumentHooks.userModules[2142] = &VUVShowUserSuiviCroise<VUVUserDepensesAffectationsSuiviCroise>;
    gDocumentHooks.userModules[2143] = &VUVShowUserSuiviCroise<VUVUserDepensesAffairesSuiviCroise>;
    gDocumentHooks.userModules[2144] = &VUVShowUserSuiviCroise<VUVUserDepensesFournisseursSuiviCroise>;
    gDocumentHooks.userModules[2148] = &VUVShowUserSuiviCroise<VUVUserCategoriesAffectationsSuiviCroise>;
    gDocumentHooks.userModules[2149] = &VUVShowUserSuiviCroise<VUVUserCategoriesAffairesSuiviCroise>;
    gDocumentHooks.userModules[kVUVBilanCroiseShowCommand] = &VUVShowUserBilanCroise;
    gDocumentHooks.userModules[kVUVTitresShowCommand] = &VUVShowUserTitres;
    gDocumentHooks.userModules[kVUVFiltresShowCommand] = &VUVShowUserFiltres;
    gDocumentHooks.userModules[kVUVEcheancierShowCommand] = &ShowEcheancier;
    gDocumentHooks.userModules[kVUVSyntheseShowCommand] = [](VUVUserPreferences& group) -> VUVModule* {
        return VUVUserSyntheseModule::sShow(group);
    };
}
