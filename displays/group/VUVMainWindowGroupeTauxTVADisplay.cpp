#include "displays/group/VUVMainWindowGroupeTauxTVADisplay.h"

#include "group/VUVUserTauxTVAFilters.h"
#include "mainwindow/VUVModule.h"

VUVMainWindowGroupeTauxTVADisplay::VUVMainWindowGroupeTauxTVADisplay(VUVMainWindow* window, short documentItem,
                                                                     short display, CPContainerView* area,
                                                                     VUVUserPreferences* group)
    : VUVMainWindowGroupeListeWithSubViewDisplay_T(window, documentItem, display, area, group,
                                                  {"Ajouter un nouveau taux de TVA", "Supprimer un taux de TVA",
                                                   "Modifier un taux de TVA"},
                                                  kVUVTauxTVAListeWindowID, VUVModuleSupervisor(), *group) {
    // The rates take two thirds of the height, over their operations.
    VUVGroupeListeSubView::PlaceDivider(*this, area, 2);
}

VUVDetailFilter* VUVMainWindowGroupeTauxTVADisplay::GetFilter(short record) {
    // Planned, committed and reconciled lines, all amounts, net and VAT.
    return new VUVUserTauxTVADetailFilter(*GetUserPreferences(), false, 7, 2, 2, record);
}

VUVMainWindowDisplay* VUVMakeGroupeTauxTVADisplay(VUVMainWindow& window, short documentItem, short id,
                                                  CPContainerView* area, VUVUserPreferences& group) {
    return new VUVMainWindowGroupeTauxTVADisplay(&window, documentItem, id, area, &group);
}
