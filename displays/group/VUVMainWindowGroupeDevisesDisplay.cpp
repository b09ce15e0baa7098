#include "displays/group/VUVMainWindowGroupeDevisesDisplay.h"

#include "displays/group/VUVMainWindowUpdateDevisesDisplay.h"
#include "mainwindow/VUVModule.h"

VUVMainWindowGroupeDevisesDisplay::VUVMainWindowGroupeDevisesDisplay(VUVMainWindow* window, short documentItem,
                                                                     short display, CPContainerView* area,
                                                                     VUVUserPreferences* group)
    : VUVMainWindowGroupeListeDisplay_T(window, documentItem, display, area, group,
                                       {"Ajouter une nouvelle devise", "Supprimer une devise", "Modifier une devise",
                                        true, true, kVUVListHelpMenuItems,
                                        {"vtb_update_devises.tiff", "Mettre à jour le cours des devises",
                                         kVUVUpdateDevisesCommand}},
                                       VUVModuleSupervisor(), *group) {}

bool VUVMainWindowGroupeDevisesDisplay::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    return VUVMainWindowGroupeDisplay_T<VUVUserDataViewer>::GetCommandState(command, enabled, checked);
}

bool VUVMainWindowGroupeDevisesDisplay::DoCommand(uint32_t command) {
    // The update replaces this display: nothing of it is read afterwards.
    return VUVMainWindowGroupeDisplay_T<VUVUserDataViewer>::DoCommand(command);
}

VUVMainWindowDisplay* VUVMakeGroupeDevisesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                  CPContainerView* area, VUVUserPreferences& group) {
    return new VUVMainWindowGroupeDevisesDisplay(&window, documentItem, id, area, &group);
}
