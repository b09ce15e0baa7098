#include "displays/group/VUVMainWindowGroupeEncoursDisplays.h"

#include "displays/account/VUVMainWindowCompteDisplay.h"
#include "records/VUVCompteDisplaySets.h"

VUVUserPreferences& VUVOpenEncoursComptes(VUVUserPreferences& group) {
    group.OpenAllComptes(kModulePro);
    return group;
}

VUVGroupeEncoursSettings::VUVGroupeEncoursSettings(VUVUserPreferences& group)
    : devise(group.GetDeviseRef()), positions(dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos())),
      pageSetups(dynamic_cast<VUVPageSetupSet*>(group.GetPageSetup())) {}

void VUVGroupeEncours::ShowLine(VUVMainWindow* window, VUVCompte& compte, int32_t operation) {
    // After the click: the list clicked goes with this display. An account that is not
    // one of the window's shows nothing.
    VUVMainWindowCompteDisplay::sShowInCompteList(window, compte, operation);
}

VUVMainWindowDisplay* VUVMakeGroupeEncoursDisplay(VUVMainWindow& window, short documentItem, short id,
                                                  CPContainerView* area, VUVUserPreferences& group) {
    const VUVGroupeEncoursSettings settings(group);
    VUVMainWindow* w = &window;
    VUVUserPreferences* g = &group;
    switch (id) {
    case kVUVGroupeEncoursClientsDisplay:
        return new VUVMainWindowGroupeEncoursClientsDisplay(w, documentItem, id, area, g, settings);
    case kVUVGroupeEncoursFournisseursDisplay:
        return new VUVMainWindowGroupeEncoursFournisseursDisplay(w, documentItem, id, area, g, settings);
    case kVUVGroupeEncoursRecettesDisplay:
        return new VUVMainWindowGroupeEncoursRecettesDisplay(w, documentItem, id, area, g, settings);
    case kVUVGroupeEncoursDepensesDisplay:
        return new VUVMainWindowGroupeEncoursDepensesDisplay(w, documentItem, id, area, g, settings);
    default:
        return nullptr;
    }
}
