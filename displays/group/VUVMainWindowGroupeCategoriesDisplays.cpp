#include "displays/group/VUVMainWindowGroupeCategoriesDisplays.h"

#include "group/VUVUserDetailFilters.h"

VUVRecordListPanes::Tips VUVGroupeCategoriesTips() {
    return {"Ajouter une nouvelle catégorie", "Supprimer une catégorie", "Modifier une catégorie"};
}

VUVDetailFilter* VUVGroupeCategorieFilter(VUVUserPreferences& group, short categorie) {
    return new VUVUserCategorieDetailFilter(group, categorie);
}

VUVMainWindowDisplay* VUVMakeGroupeCategoriesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                     CPContainerView* area, VUVUserPreferences& group) {
    switch (id) {
    case kVUVGroupeRecettesDisplay:
        return new VUVMainWindowGroupeRecettesDisplay(&window, documentItem, id, area, &group);
    case kVUVGroupeDepensesDisplay:
        return new VUVMainWindowGroupeDepensesDisplay(&window, documentItem, id, area, &group);
    default:
        return nullptr;
    }
}
