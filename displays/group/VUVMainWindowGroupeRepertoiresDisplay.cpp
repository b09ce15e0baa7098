#include "displays/group/VUVMainWindowGroupeRepertoiresDisplay.h"

#include "groupreports/VUVUserTVAListes.h"

std::unique_ptr<CPDataViewerListView> VUVMainWindowRepertoiresListe::MakeListView(CPWindow* window, CPPane* parent,
                                                                                  short height, long resizing) {
    return std::make_unique<VUVUserTauxTVAListView>(*this, GetUserPrefs(), window, height, "Répertoires", parent,
                                                    resizing);
}

VUVMainWindowGroupeRepertoiresDisplay::VUVMainWindowGroupeRepertoiresDisplay(VUVMainWindow* window,
                                                                             short documentItem, short display,
                                                                             CPContainerView* area,
                                                                             VUVUserPreferences* group)
    : VUVMainWindowGroupeListeDisplay_T(window, documentItem, display, area, group,
                                       {"Ajouter un nouveau répertoire", "Supprimer un répertoire",
                                        "Modifier un répertoire"},
                                       *group) {}

VUVMainWindowDisplay* VUVMakeGroupeRepertoiresDisplay(VUVMainWindow& window, short documentItem, short id,
                                                      CPContainerView* area, VUVUserPreferences& group) {
    return new VUVMainWindowGroupeRepertoiresDisplay(&window, documentItem, id, area, &group);
}
