// The group's deals in the main window: the list under its strip of buttons, and below it
// the operations of the one deal selected, with their balance, in every account of the
// group. It shows under the deals bar (3061) and under "Paramètres du groupe" (3000); both
// keep one split layout in the group.
#pragma once

#include "business/VUVUserAffairesListe.h"
#include "displays/group/VUVMainWindowGroupeListeDisplay.h"

enum : short { kVUVGroupeAffairesDisplay = 3000, kVUVGroupeAffairesSegment = 3061 };

class VUVMainWindowGroupeAffairesDisplay : public VUVMainWindowGroupeListeWithSubViewDisplay_T<VUVUserAffairesListe> {
public:
    VUVMainWindowGroupeAffairesDisplay(VUVMainWindow* window, short documentItem, short display,
                                       CPContainerView* area, VUVUserPreferences* group);
    VUVDetailFilter* GetFilter(short record) override;
};

VUVMainWindowDisplay* VUVMakeGroupeAffairesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                   CPContainerView* area, VUVUserPreferences& group);
