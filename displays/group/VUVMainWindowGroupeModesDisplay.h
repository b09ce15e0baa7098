// The group's payment modes in the main window (display 1907, under "Paramètres du
// groupe"): the list of the group's modes, which carries its changes into the accounts,
// under a strip of add, delete, edit and sort buttons, its line counts in the window's
// bottom bar. Commands and keys reach the list after the group's go-to commands.
#pragma once

#include "displays/VUVRecordListPanes.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "mainwindow/VUVUserDataViewer.h"
#include "prefs/VUVUserListes.h"

class VUVMainWindowGroupeModesDisplay : public VUVUserModesListe,
                                        public VUVMainWindowGroupeDisplay_T<VUVUserDataViewer> {
public:
    VUVMainWindowGroupeModesDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                    VUVUserPreferences* group);
    ~VUVMainWindowGroupeModesDisplay() override;

    // The menus: the list menu besides the display's own.
    VUV_DISPLAY_OVERRIDES;
    void BecomeTheTarget() override;

    CPDataViewerListView* GetModesList() const { return mPanes.List(); }
    CPViewToolbarView* GetStrip() const { return mPanes.Strip(); }

private:
    VUVRecordListPanes mPanes;
};

VUVMainWindowDisplay* VUVMakeGroupeModesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVUserPreferences& group);
