#include "displays/group/VUVMainWindowGroupeTableauDeBordDisplay.h"

#include "displays/group/VUVMainWindowGroupeFacturesDisplays.h"

namespace {

// The column widths and row heights the group's month tables share.
constexpr short kMoisTable = 1008;

} // namespace

VUVMainWindowGroupeTableauDeBordDisplay::VUVMainWindowGroupeTableauDeBordDisplay(VUVMainWindow* window,
                                                                                 short documentItem, short display,
                                                                                 CPContainerView* area,
                                                                                 VUVUserPreferences* group)
    : VUVMainWindowGroupeTableDisplay_T(window, documentItem, display, area, group,
                                        VUVGroupeTableLayout{kMoisTable, 0, 0, 0}, *group, true) {
    VUVTablePanes::KeepFocus keep(window);
    // The toolbar first: starting the dashboard selects its lines' segment.
    BuildPanes();
    IUserTdB(window ? window->GetWindow() : nullptr);
    SetTableView(GetTableView());
    SelectionChanged();
}

void VUVMainWindowGroupeTableauDeBordDisplay::ShowFactures(const VUVFacturesRequest& request) {
    VUVHandOverFactures(*this, request);
}

VUVMainWindowDisplay* VUVMakeGroupeTableauDeBordDisplay(VUVMainWindow& window, short documentItem, short id,
                                                        CPContainerView* area, VUVUserPreferences& group) {
    if (id != kVUVGroupeTableauDeBordDisplay) return nullptr;
    return new VUVMainWindowGroupeTableauDeBordDisplay(&window, documentItem, id, area, &group);
}
