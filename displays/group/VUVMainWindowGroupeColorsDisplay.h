// The group's colours in the main window (display 1908, under "Paramètres du groupe"):
// the 32 named colours with their swatches under a strip holding the default-columns
// button, their line counts in the window's bottom bar. Return or a double click on a
// line asks its colour (its name with the option key); the colours keep their places,
// so there is neither list menu nor record buttons.
#pragma once

#include "displays/VUVRecordListPanes.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "mainwindow/VUVUserDataViewer.h"
#include "prefs/VUVUserListes.h"

class VUVMainWindowGroupeColorsDisplay : public VUVUserColorsListe,
                                         public VUVMainWindowGroupeDisplay_T<VUVUserDataViewer> {
public:
    VUVMainWindowGroupeColorsDisplay(VUVMainWindow* window, short documentItem, short display,
                                     CPContainerView* area, VUVUserPreferences* group);
    ~VUVMainWindowGroupeColorsDisplay() override;

    void AddToolbarItems(CPViewToolbarView* strip) override;
    // The help menu's list items; no list menu.
    void InstallMenus() override;
    void UninstallMenus() override;
    void SetState(VUVDisplayState* state) override { mPanes.SetState(state); }
    VUVDisplayState* GetState() override { return mPanes.GetState(); }
    void BecomeTheTarget() override { mPanes.Focus(GetMainWindow()); }

    CPDataViewerListView* GetList() const { return mPanes.List(); }
    CPViewToolbarView* GetStrip() const { return mPanes.Strip(); }

private:
    VUVRecordListPanes mPanes;
};

VUVMainWindowDisplay* VUVMakeGroupeColorsDisplay(VUVMainWindow& window, short documentItem, short id,
                                                 CPContainerView* area, VUVUserPreferences& group);
