#include "displays/group/VUVMainWindowUserTresoDisplay.h"

#include "core/CPException.h"
#include "group/VUVUserPreferences.h"
#include "groupreports/VUVUserTresorView.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "mainwindow/VUVMainWindowTableView.h"
#include "records/VUVCompteDisplaySets.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

VUVMainWindowUserTresoDisplay::VUVMainWindowUserTresoDisplay(VUVMainWindow* window, short documentItem,
                                                             short display, CPContainerView* area,
                                                             VUVUserPreferences* group)
    : VUVTresorDisplay_T(window, documentItem, display, area, group) {
    CPContainerView* upper = MakeSplit(area);
    mPanes.Build<VUVUserTresorHeaderView, VUVUserTresorScrollView, VUVUserTresorView, VUVUserTresorRuleView>(
        *this, upper, *group, static_cast<VUVUserTresor&>(*this), kVUVTresorRuleWidth);
    AddToolbarItems(mPanes.GetStrip());
    IUserTresor(window ? window->GetWindow() : nullptr);
    PanesBuilt();
}

void VUVMainWindowUserTresoDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    if (!strip || mPanes.GetPeriodControl()) return;
    mPanes.AddZoomControls(*this);
    mPanes.AddPeriodControl(*this);
    mPanes.AddPeriodText(*this);
    mPanes.AddDevisePopUp(*this, kVUVTresorDeviseCommand, GetDeviseCode());
}

void VUVMainWindowUserTresoDisplay::InstallMenus() {
    VUVMainWindowGroupeDisplay::InstallMenus();
    CPMenuBar bar;
    int32_t menu = 0;
    if (bar.GetMenuByID(2, &menu)) bar.SetMenuItems(menu, 130);
    if (mCashMenu <= 0) mCashMenu = VUVInsertSubViewMenu(kVUVTresorMenuID);
}

void VUVMainWindowUserTresoDisplay::UninstallMenus() {
    if (mCashMenu > 0) CPMenuBar().RemoveMenu(mCashMenu);
    mCashMenu = 0;
    VUVMainWindowGroupeDisplay::UninstallMenus();
}

VUVDetail* VUVMainWindowUserTresoDisplay::MakeDetail(VUVDetailFilter* filter) {
    VUVUserPreferences& group = GetUserPrefs();
    return ShowDetailBelow(filter, &group, GetMainDeviseCode(), dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos()),
                           dynamic_cast<VUVPageSetupSet*>(group.GetPageSetup()));
}

// ---------------------------------------------------------------- what is kept

void VUVMainWindowUserTresoDisplay::DefaultState() {
    mPanes.DefaultState(*this, GetUserPrefs().GetModuleDisplayPrefs(), GetModuleID());
    PeriodChanged();
}

void VUVMainWindowUserTresoDisplay::SetState(VUVDisplayState* state) {
    mPanes.SetState(*this, GetUserPrefs().GetModuleDisplayPrefs(), GetModuleID(), state);
    SelectionChanged();
    PeriodChanged();
}

VUVDisplayState* VUVMainWindowUserTresoDisplay::GetState() {
    return mPanes.GetState(*this, GetUserPrefs().GetModuleDisplayPrefs(), GetModuleID());
}

VUVMainWindowDisplay* VUVMakeUserTresoDisplay(VUVMainWindow& window, short documentItem, short id,
                                              CPContainerView* area, VUVUserPreferences& group) {
    if (VUVModule* open = group.GetUserTresor()) {
        open->MoveToFront();
        return nullptr;
    }
    return new VUVMainWindowUserTresoDisplay(&window, documentItem, id, area, &group);
}
