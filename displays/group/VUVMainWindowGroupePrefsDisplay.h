// The group's settings in the main window: the tabbed form, saved with "Enregistrer", in
// a scroller filling the display area. The tab shown is kept in the window's state, so
// coming back shows the tab left.
#pragma once

#include "displays/VUVPrefsFormPanes.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "ui/CPWindowOwner.h"

class CPScrollerView;
class VUVUserPrefsTabForWindowFormView;

enum : short { kVUVGroupePrefsDisplay = 1901 };

class VUVMainWindowGroupePrefsDisplay : public CPWindowOwner, public VUVMainWindowGroupeDisplay_T<CPWindowOwner> {
public:
    VUVMainWindowGroupePrefsDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                    VUVUserPreferences* group);
    ~VUVMainWindowGroupePrefsDisplay() override;

    // The go-to commands, then the form's ("Enregistrer", "Par défaut"), then the owner's.
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    // The pane id of the tab shown; a kept id the form has no tab for shows the first tab.
    VUVDisplayState* GetState() override { return mPanes.GetState(); }
    void SetState(VUVDisplayState* state) override { mPanes.SetState(CPWindowOwner::GetWindow(), state); }
    // The keyboard to the tab shown.
    void BecomeTheTarget() override { mPanes.Focus(); }

    VUVUserPrefsTabForWindowFormView* GetForm() const;
    CPScrollerView* GetScroller() const { return mPanes.Scroller(); }

private:
    VUVPrefsFormPanes mPanes;
};

VUVMainWindowDisplay* VUVMakeGroupePrefsDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVUserPreferences& group);
