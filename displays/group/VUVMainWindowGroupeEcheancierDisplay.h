// The group's schedule in the main window: the month of the ticked accounts' coming
// operations and balance crossings under a strip that moves between months, synchronises
// with the calendar now or on closing, and names the month shown. The display is the
// group's schedule module, so its commands, synchronisation and printing work unchanged.
// What it keeps in the window's state: the month shown and the day selected.
#pragma once

#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "groupreports/VUVUserEcheancier.h"
#include "ui/CPViewToolbarView.h"

class CPImageButton;
class CPPushOnPushOffImageButton;
class CPSegmentedControl;
class CPStaticText;
class VUVUserEcheancierView;

enum : short { kVUVGroupeEcheancierDisplay = 1004 };

class VUVMainWindowGroupeEcheancierDisplay : public VUVUserEcheancier,
                                             public VUVMainWindowGroupeDisplay_T<VUVUserEcheancier> {
public:
    VUVMainWindowGroupeEcheancierDisplay(VUVMainWindow* window, short documentItem, short display,
                                         CPContainerView* area, VUVUserPreferences* group);
    ~VUVMainWindowGroupeEcheancierDisplay() override;

    // The month's name and year in the strip.
    void UpdateDateDisplay() override;
    // The state: the month and the day selected; a month the calendar cannot show is
    // brought to the nearest one it can.
    VUV_DISPLAY_OVERRIDES;
    void BecomeTheTarget() override;

    CPViewToolbarView* GetStrip() const { return mStrip.get(); }
    VUVUserEcheancierView* GetCalendar() const { return mCalendar.get(); }
    CPStaticText* GetMonthText() const { return mMonth; }
    CPPushOnPushOffImageButton* GetAutoButton() const { return mAuto; }

private:
    VUVDisplayPane<CPContainerView> mContainer;
    VUVDisplayPane<CPViewToolbarView> mStrip; // deletes its controls
    VUVDisplayPane<VUVUserEcheancierView> mCalendar;
    // Owned by the strip.
    CPSegmentedControl* mMonths = nullptr;
    CPImageButton* mSynchronize = nullptr;
    CPPushOnPushOffImageButton* mAuto = nullptr;
    CPStaticText* mMonth = nullptr;
    int32_t mScheduleMenu = 0;
};

// The display, unless the group's schedule shows in a window of its own: that window
// comes to the front instead.
VUVMainWindowDisplay* VUVMakeGroupeEcheancierDisplay(VUVMainWindow& window, short documentItem, short id,
                                                     CPContainerView* area, VUVUserPreferences& group);
