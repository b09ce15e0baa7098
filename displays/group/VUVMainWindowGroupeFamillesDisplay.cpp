#include "displays/group/VUVMainWindowGroupeFamillesDisplay.h"

VUVMainWindowGroupeFamillesDisplay::VUVMainWindowGroupeFamillesDisplay(VUVMainWindow* window, short documentItem,
                                                                       short display, CPContainerView* area,
                                                                       VUVUserPreferences* group)
    : VUVMainWindowGroupeListDisplay_T(window, documentItem, display, area, group, *group) {}

VUVMainWindowDisplay* VUVMakeGroupeFamillesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                   CPContainerView* area, VUVUserPreferences& group) {
    return new VUVMainWindowGroupeFamillesDisplay(&window, documentItem, id, area, &group);
}
