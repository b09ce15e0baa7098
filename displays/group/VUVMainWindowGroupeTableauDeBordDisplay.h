// The group's dashboard in the main window, under the result bar (3107): its indicators by
// month over the period, over the lines of the cell clicked or the chart of the row or
// column clicked, its own menu after the group's. The invoices behind an invoicing row
// open in place, in the group's invoices list already filtered by that row and month.
#pragma once

#include "displays/group/VUVMainWindowGroupeTableDisplay.h"
#include "groupreports/VUVUserTdB.h"

enum : short { kVUVGroupeTableauDeBordDisplay = 3107 };

class VUVMainWindowGroupeTableauDeBordDisplay : public VUVMainWindowGroupeTableDisplay_T<VUVUserTdB> {
public:
    VUVMainWindowGroupeTableauDeBordDisplay(VUVMainWindow* window, short documentItem, short display,
                                            CPContainerView* area, VUVUserPreferences* group);

    void DisplayModeChanged() override { mPanes.DisplayModeChanged(GetDisplayMode()); }
    // Hands the request to the invoices list, shown in place at the next idle tick.
    void ShowFactures(const VUVFacturesRequest& request) override;

protected:
    void ViewerLeaves() override { WriteSettings(); }
    short ViewerDisplayMode() override { return GetDisplayMode(); }
    CPTableTopLeft& ViewerCorner() override { return GetTopLeft(); }
};

// The dashboard for 3107; null for another id.
VUVMainWindowDisplay* VUVMakeGroupeTableauDeBordDisplay(VUVMainWindow& window, short documentItem, short id,
                                                        CPContainerView* area, VUVUserPreferences& group);
