#include "displays/group/VUVMainWindowGroupeTauxTVADisplay.h"

#include "mainwindow/VUVModule.h"

VUVMainWindowGroupeTauxTVADisplay::VUVMainWindowGroupeTauxTVADisplay(VUVMainWindow* window, short documentItem,
                                                                     short display, CPContainerView* area,
                                                                     VUVUserPreferences* group)
    : VUVMainWindowGroupeListeDisplay_T(window, documentItem, display, area, group,
                                       {"Ajouter un nouveau taux de TVA", "Supprimer un taux de TVA",
                                        "Modifier un taux de TVA"},
                                       VUVModuleSupervisor(), *group) {}

VUVMainWindowDisplay* VUVMakeGroupeTauxTVADisplay(VUVMainWindow& window, short documentItem, short id,
                                                  CPContainerView* area, VUVUserPreferences& group) {
    return new VUVMainWindowGroupeTauxTVADisplay(&window, documentItem, id, area, &group);
}
