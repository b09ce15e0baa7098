// An account's cash-flow forecast in the main window: the curve with its scale and its
// header under a strip that moves and sizes the period, zooms, runs the adjustments,
// shows the period's dates and chooses the currency. Below it, in this order of
// preference: the simulation's lines while the simulation shows, the operations of the
// cursor's day or of the range, or a prompt to click the curve. The display is the
// account's forecast module (the account knows it as its forecast while it shows, and
// the module's commands, simulation and printing work unchanged). What it keeps: in the
// account, the divider's place and whether the lower pane shows; in the window's state,
// the curve's scroll position and the days selected.
#pragma once

#include "accountmodules/VUVCompteTresor.h"
#include "displays/VUVTresorDisplayPanes.h"
#include "displays/account/VUVMainWindowCompteDisplay.h"

class CPImagePullDownButton;

enum : short { kVUVCompteTresoDisplay = 2002 };

class VUVMainWindowCompteTresoDisplay
    : public VUVTresorDisplay_T<VUVCompteTresor, VUVMainWindowCompteDisplay_T<VUVCompteTresor>> {
public:
    VUVMainWindowCompteTresoDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                     VUVCompte* compte);
    ~VUVMainWindowCompteTresoDisplay() override { mActions = nullptr; }

    // Shown, the lines fill the lower pane, opened when folded.
    void ShowSimulation(bool show) override;
    CPControl* GetActionsMenuControl() override;
    // Once the dates are adjusted, the window's message about them goes.
    void DoUserAdjustDatesPointe() override;
    // The operations go in the lower pane rather than in a window of their own.
    VUVDetail* MakeDetail(VUVDetailFilter* filter) override;

    VUV_DISPLAY_OVERRIDES;
    void DefaultState() override;
    // The simulation's lines, or the operations or prompt of the selection.
    VUVMainWindowDisplay* MakeSubView(short id, CPContainerView* container) override;

    CPImagePullDownButton* GetActionsPullDown() const { return mActions; }

private:
    bool ShowsSimulation() override { return HasSimulation(); }

    CPImagePullDownButton* mActions = nullptr; // owned by the strip
};

// The display, unless the account's forecast is open in a window of its own: that
// window comes to the front instead.
VUVMainWindowDisplay* VUVMakeCompteTresoDisplay(VUVMainWindow& window, short documentItem, short id,
                                                 CPContainerView* area, VUVCompte& compte);
