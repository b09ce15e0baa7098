#include "displays/group/VUVMainWindowGroupeCategoriesDisplays.h"

#include "group/VUVUserDetailFilters.h"
#include "group/VUVUserRecordFilters.h"

namespace {

// The segments that show these lists under their bars.
enum : short {
    kAffectationsSegment = 3071,
    kResultatCategoriesSegment = 3101,
    kBudgetCategoriesSegment = 3112,
    kBudgetPostesSegment = 3113,
};

// The lower panes list planned, committed and reconciled lines, all amounts, net and VAT.
constexpr short kAllStatus = 7;
constexpr MontantType kAllAmounts = 2;
constexpr TvaFilter kNetAndTva = 2;

// The budget posts need the way to their categories said.
constexpr const char* kPostesHint = "Cliquez sur une ligne pour voir les opérations associées.\r"
                                    "Double cliquez dans la colonne Catégories pour modifier\r"
                                    "la liste des catégories associées à un poste.";

} // namespace

VUVRecordListPanes::Tips VUVGroupeCategoriesTips() {
    return {"Ajouter une nouvelle catégorie", "Supprimer une catégorie", "Modifier une catégorie"};
}

VUVDetailFilter* VUVGroupeCategorieFilter(VUVUserPreferences& group, short categorie) {
    return new VUVUserCategorieDetailFilter(group, categorie);
}

VUVMainWindowGroupeAffectationsDisplay::VUVMainWindowGroupeAffectationsDisplay(VUVMainWindow* window,
                                                                               short documentItem, short display,
                                                                               CPContainerView* area,
                                                                               VUVUserPreferences* group)
    : VUVMainWindowGroupeListeWithSubViewDisplay_T(
          window, documentItem, display, area, group,
          {"Ajouter une nouvelle affectation", "Supprimer une affectation", "Modifier une affectation"},
          VUVUserAffectationsListe::kViewerType, *group) {}

VUVDetailFilter* VUVMainWindowGroupeAffectationsDisplay::GetFilter(short record) {
    return new VUVUserAffectationDetailFilter(*GetUserPreferences(), false, kAllStatus, kAllAmounts, kNetAndTva,
                                              record);
}

VUVMainWindowGroupePostesDisplay::VUVMainWindowGroupePostesDisplay(VUVMainWindow* window, short documentItem,
                                                                   short display, CPContainerView* area,
                                                                   VUVUserPreferences* group)
    : VUVMainWindowGroupeListeWithSubViewDisplay_T(window, documentItem, display, area, group,
                                                  {"Ajouter un nouveau poste budgétaire",
                                                   "Supprimer un poste budgétaire", "Modifier un poste budgétaire",
                                                   false, true, kVUVPostesHelpMenuItems},
                                                  VUVUserPostesListe::kViewerType, *group) {}

VUVDetailFilter* VUVMainWindowGroupePostesDisplay::GetFilter(short record) {
    return new VUVUserPosteDetailFilter(*GetUserPreferences(), false, kAllStatus, kAllAmounts, kNetAndTva, record);
}

const char* VUVMainWindowGroupePostesDisplay::GetHint() const { return kPostesHint; }

VUVMainWindowDisplay* VUVMakeGroupeCategoriesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                     CPContainerView* area, VUVUserPreferences& group) {
    switch (id) {
    case kVUVGroupeRecettesDisplay:
        return new VUVMainWindowGroupeRecettesDisplay(&window, documentItem, id, area, &group);
    case kVUVGroupeDepensesDisplay:
        return new VUVMainWindowGroupeDepensesDisplay(&window, documentItem, id, area, &group);
    case kVUVGroupeCategoriesDisplay:
    case kResultatCategoriesSegment:
    case kBudgetCategoriesSegment:
        return new VUVMainWindowGroupeCategoriesDisplay(&window, documentItem, id, area, &group);
    case kVUVGroupeAffectationsDisplay:
    case kAffectationsSegment:
        return new VUVMainWindowGroupeAffectationsDisplay(&window, documentItem, id, area, &group);
    case kVUVGroupePostesDisplay:
    case kBudgetPostesSegment:
        return new VUVMainWindowGroupePostesDisplay(&window, documentItem, id, area, &group);
    default:
        return nullptr;
    }
}
