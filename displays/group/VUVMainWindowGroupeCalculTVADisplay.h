// The group's VAT calculation in the main window, under the VAT bar (its row 3121 and its
// first segment 3122): the periods' figures over the lines of the cell clicked or the chart
// of the row or column clicked; above, "Justification" and "Nouvelle déclaration" on the
// left, the currency and the button that fits the table on the right. The returns' list
// is the VAT bar's third segment, the justification of the period chosen its second.
#pragma once

#include "displays/group/VUVMainWindowGroupeTableDisplay.h"
#include "groupreports/VUVUserTVA.h"

enum : short { kVUVGroupeTVARow = 3121, kVUVGroupeCalculTVADisplay = 3122 };

class VUVMainWindowGroupeCalculTVADisplay : public VUVMainWindowGroupeTableDisplay_T<VUVUserTVA> {
    using Base = VUVMainWindowGroupeTableDisplay_T<VUVUserTVA>;

public:
    VUVMainWindowGroupeCalculTVADisplay(VUVMainWindow* window, short documentItem, short display,
                                        CPContainerView* area, VUVUserPreferences* group);

    void AddToolbarItems(CPViewToolbarView* strip) override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    // The returns' list under the same bar.
    void DoCmdEditDeclarations() override;
    // The justification of that period under the same bar, the settings handed on
    // through the main window.
    void DoCmdJustification(const KMBTVAReportInfos& settings) override;

protected:
    short ViewerDisplayMode() override { return 0; }
    CPTableTopLeft& ViewerCorner() override { return GetTopLeft(); }
};

// The VAT calculation for 3121 and 3122; null for another id.
VUVMainWindowDisplay* VUVMakeGroupeCalculTVADisplay(VUVMainWindow& window, short documentItem, short id,
                                                    CPContainerView* area, VUVUserPreferences& group);
