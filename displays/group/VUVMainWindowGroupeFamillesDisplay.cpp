#include "displays/group/VUVMainWindowGroupeFamillesDisplay.h"

#include "group/VUVUserRecordFilters.h"

VUVMainWindowGroupeFamillesDisplay::VUVMainWindowGroupeFamillesDisplay(VUVMainWindow* window, short documentItem,
                                                                       short display, CPContainerView* area,
                                                                       VUVUserPreferences* group)
    : VUVMainWindowGroupeListeWithSubViewDisplay_T(window, documentItem, display, area, group,
                                                  {"Ajouter une nouvelle famille comptable",
                                                   "Supprimer une famille comptable", "Modifier une famille comptable",
                                                   false, true, kVUVFamillesHelpMenuItems},
                                                  VUVUserFamillesListe::kViewerType, *group) {}

VUVDetailFilter* VUVMainWindowGroupeFamillesDisplay::GetFilter(short record) {
    // Planned, committed and reconciled lines, all amounts, net and VAT.
    return new VUVUserFamilleDetailFilter(*GetUserPreferences(), false, 7, 2, 2, record);
}

VUVMainWindowDisplay* VUVMakeGroupeFamillesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                   CPContainerView* area, VUVUserPreferences& group) {
    return new VUVMainWindowGroupeFamillesDisplay(&window, documentItem, id, area, &group);
}
