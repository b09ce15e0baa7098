#include "displays/group/VUVMainWindowGroupeDeclarationsTVADisplay.h"

#include "mainwindow/VUVModule.h"

VUVMainWindowGroupeDeclarationsTVADisplay::VUVMainWindowGroupeDeclarationsTVADisplay(VUVMainWindow* window,
                                                                                     short documentItem,
                                                                                     short display,
                                                                                     CPContainerView* area,
                                                                                     VUVUserPreferences* group)
    : VUVMainWindowGroupeListeDisplay_T(window, documentItem, display, area, group,
                                       {"Ajouter une déclaration de TVA", "Supprimer une déclaration de TVA",
                                        "Modifier une déclaration de TVA"},
                                       VUVModuleSupervisor(), *group) {}

VUVMainWindowDisplay* VUVMakeGroupeDeclarationsTVADisplay(VUVMainWindow& window, short documentItem, short id,
                                                          CPContainerView* area, VUVUserPreferences& group) {
    return new VUVMainWindowGroupeDeclarationsTVADisplay(&window, documentItem, id, area, &group);
}
