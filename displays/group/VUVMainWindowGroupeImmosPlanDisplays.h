// The group's fixed assets and chart of accounts in the main window, each a table that
// fills the display under a one-line toolbar. The fixed assets' toolbar chooses the
// currency the schedule is shown in; the chart's numbers the accounts automatically.
// Both fit the table to its contents. The display is its module while it shows: the
// module's commands (new, edit, rename and delete an asset, the fiscal year's end;
// copy, import, export, rename, delete and clear the accounting numbers) come from the
// module's menu and work as in the module's own window.
#pragma once

#include "accounting/VUVUserImmos.h"
#include "accounting/VUVUserPlan.h"
#include "displays/group/VUVMainWindowGroupeTableDisplay.h"

enum : short {
    kVUVGroupeClotureFamily = 3130,
    kVUVGroupePlanComptableDisplay = 3131,
    kVUVGroupeAutresExtrasFamily = 3138,
    kVUVGroupeImmobilisationsDisplay = 3139,
};

class VUVMainWindowGroupeImmobilisationsDisplay : public VUVMainWindowGroupeTableDisplay_T<VUVUserImmos> {
    using Base = VUVMainWindowGroupeTableDisplay_T<VUVUserImmos>;

public:
    VUVMainWindowGroupeImmobilisationsDisplay(VUVMainWindow* window, short documentItem, short display,
                                              CPContainerView* area, VUVUserPreferences* group);
    // The currency pop-up, then the fitting button, at the right.
    void AddToolbarItems(CPViewToolbarView* strip) override;
    // Return or Enter opens the selected asset, as in the assets' own window.
    bool HandleKeyDown(char key, short modifiers) override;
    using VUVUserImmos::HandleKeyDown;

protected:
    short ViewerDisplayMode() override { return 0; }
    CPTableTopLeft& ViewerCorner() override { return VUVUserImmos::GetTopLeft(); }
};

class VUVMainWindowGroupePlanComptableDisplay : public VUVMainWindowGroupeTableDisplay_T<VUVUserPlan> {
    using Base = VUVMainWindowGroupeTableDisplay_T<VUVUserPlan>;

public:
    VUVMainWindowGroupePlanComptableDisplay(VUVMainWindow* window, short documentItem, short display,
                                            CPContainerView* area, VUVUserPreferences* group);
    // The automatic numbering at the left, the fitting button at the right.
    void AddToolbarItems(CPViewToolbarView* strip) override;

protected:
    short ViewerDisplayMode() override { return 0; }
    CPTableTopLeft& ViewerCorner() override { return VUVUserPlan::GetTopLeft(); }
};

VUVMainWindowDisplay* VUVMakeGroupeImmobilisationsDisplay(VUVMainWindow& window, short documentItem, short id,
                                                          CPContainerView* area, VUVUserPreferences& group);
VUVMainWindowDisplay* VUVMakeGroupePlanComptableDisplay(VUVMainWindow& window, short documentItem, short id,
                                                        CPContainerView* area, VUVUserPreferences& group);
