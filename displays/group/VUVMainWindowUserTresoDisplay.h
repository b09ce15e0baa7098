// The group's cash position in the main window: the curve of all the accounts counted
// for cash with its scale and its header, under a strip that zooms, moves and sizes the
// period, shows its dates and chooses the currency; below it the operations of the
// cursor's day or of the range over all the accounts, or a prompt to click the curve.
// The display is the group's cash module (the group knows it as its cash position while
// it shows, and the module's commands and printing work unchanged). What it keeps: in
// the group, the divider's place and whether the lower pane shows; in the window's
// state, the curve's scroll position and the days selected.
#pragma once

#include "displays/VUVTresorDisplayPanes.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "groupreports/VUVUserTresor.h"

enum : short { kVUVUserTresoDisplay = 1005 };

class VUVMainWindowUserTresoDisplay
    : public VUVTresorDisplay_T<VUVUserTresor, VUVMainWindowGroupeDisplay_T<VUVUserTresor>> {
public:
    VUVMainWindowUserTresoDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                  VUVUserPreferences* group);

    // The operations go in the lower pane rather than in a window of their own.
    VUVDetail* MakeDetail(VUVDetailFilter* filter) override;

    VUV_DISPLAY_OVERRIDES;
    void DefaultState() override;

private:
    int32_t mCashMenu = 0;
};

// The display, unless the group's cash position is open in a window of its own: that
// window comes to the front instead.
VUVMainWindowDisplay* VUVMakeUserTresoDisplay(VUVMainWindow& window, short documentItem, short id,
                                              CPContainerView* area, VUVUserPreferences& group);
