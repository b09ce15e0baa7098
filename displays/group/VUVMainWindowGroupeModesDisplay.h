// The group's payment modes in the main window (display 1907, under "Paramètres du
// groupe"): the list of the group's modes, which carries its changes into the accounts,
// under a strip of add, delete, edit and sort buttons, its line counts in the window's
// bottom bar. Commands and keys reach the list after the group's go-to commands.
#pragma once

#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "mainwindow/VUVUserDataViewer.h"
#include "prefs/VUVUserListes.h"

class CPDataViewerBottomView;
class CPDataViewerListView;
class CPImageButton;
class CPViewToolbarView;

class VUVMainWindowGroupeModesDisplay : public VUVUserModesListe,
                                        public VUVMainWindowGroupeDisplay_T<VUVUserDataViewer> {
public:
    VUVMainWindowGroupeModesDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                    VUVUserPreferences* group);
    ~VUVMainWindowGroupeModesDisplay() override;

    void AddToolbarItems(CPViewToolbarView* strip) override;
    void SetState(VUVDisplayState* state) override;
    VUVDisplayState* GetState() override;
    void BecomeTheTarget() override;

    CPDataViewerListView* GetModesList() const { return mList.get(); }
    CPViewToolbarView* GetStrip() const { return mStrip.get(); }

private:
    VUVDisplayPane<CPViewToolbarView> mStrip; // deletes its buttons
    VUVDisplayPane<CPDataViewerListView> mList;
    VUVDisplayPane<CPDataViewerBottomView> mBottom;
    CPImageButton* mAdd = nullptr;
    CPImageButton* mDelete = nullptr;
    CPImageButton* mEdit = nullptr;
    CPImageButton* mSort = nullptr;
};

VUVMainWindowDisplay* VUVMakeGroupeModesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVUserPreferences& group);
