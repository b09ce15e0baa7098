#include "displays/group/VUVMainWindowGroupeAffairesDisplay.h"

#include "group/VUVUserRecordFilters.h"

namespace {

// Planned, committed and reconciled; every amount; net and VAT.
constexpr short kAllStatus = 7;
constexpr MontantType kAllAmounts = 2;
constexpr TvaFilter kNetAndTva = 2;

} // namespace

VUVMainWindowGroupeAffairesDisplay::VUVMainWindowGroupeAffairesDisplay(VUVMainWindow* window, short documentItem,
                                                                       short display, CPContainerView* area,
                                                                       VUVUserPreferences* group)
    : VUVMainWindowGroupeListeWithSubViewDisplay_T(
          window, documentItem, display, area, group,
          {"Ajouter une nouvelle affaire", "Supprimer une affaire", "Modifier une affaire"},
          VUVUserAffairesListe::kViewerType, *group) {}

VUVDetailFilter* VUVMainWindowGroupeAffairesDisplay::GetFilter(short record) {
    return new VUVUserAffaireDetailFilter(*GetUserPreferences(), false, kAllStatus, kAllAmounts, kNetAndTva, record);
}

VUVMainWindowDisplay* VUVMakeGroupeAffairesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                   CPContainerView* area, VUVUserPreferences& group) {
    if (id != kVUVGroupeAffairesDisplay && id != kVUVGroupeAffairesSegment) return nullptr;
    return new VUVMainWindowGroupeAffairesDisplay(&window, documentItem, id, area, &group);
}
