// The group's accounting families in the main window (display 1906, under "Paramètres
// du groupe"): the families list filling the display, its line counts in the window's
// bottom bar. A double click in a family's categories chooses them.
#pragma once

#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "groupreports/VUVUserCategoriesListes.h"

class CPDataViewerBottomView;
class CPDataViewerListView;

class VUVMainWindowGroupeFamillesDisplay : public VUVUserFamillesListe,
                                           public VUVMainWindowGroupeDisplay_T<VUVUserDataViewer> {
public:
    VUVMainWindowGroupeFamillesDisplay(VUVMainWindow* window, short documentItem, short display,
                                       CPContainerView* area, VUVUserPreferences* group);
    ~VUVMainWindowGroupeFamillesDisplay() override;

    void BecomeTheTarget() override;
    CPDataViewerListView* GetFamillesList() const { return mList.get(); }

private:
    VUVDisplayPane<CPDataViewerListView> mList;
    VUVDisplayPane<CPDataViewerBottomView> mBottom;
};

VUVMainWindowDisplay* VUVMakeGroupeFamillesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                   CPContainerView* area, VUVUserPreferences& group);
