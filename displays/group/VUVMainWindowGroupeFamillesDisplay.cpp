#include "displays/group/VUVMainWindowGroupeFamillesDisplay.h"

VUVMainWindowGroupeFamillesDisplay::VUVMainWindowGroupeFamillesDisplay(VUVMainWindow* window, short documentItem,
                                                                       short display, CPContainerView* area,
                                                                       VUVUserPreferences* group)
    : VUVMainWindowGroupeListeDisplay_T(window, documentItem, display, area, group,
                                       {"Ajouter une nouvelle famille comptable", "Supprimer une famille comptable",
                                        "Modifier une famille comptable", false},
                                       *group) {}

VUVMainWindowDisplay* VUVMakeGroupeFamillesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                   CPContainerView* area, VUVUserPreferences& group) {
    return new VUVMainWindowGroupeFamillesDisplay(&window, documentItem, id, area, &group);
}
