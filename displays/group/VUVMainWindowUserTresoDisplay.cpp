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

namespace {

CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

} // namespace

VUVMainWindowUserTresoDisplay::VUVMainWindowUserTresoDisplay(VUVMainWindow* window, short documentItem,
                                                             short display, CPContainerView* area,
                                                             VUVUserPreferences* group)
    : VUVUserTresor(*group, true),
      VUVMainWindowGroupeDisplay_T<VUVUserTresor>(window, documentItem, display, area, group, this),
      mPanes(*this, static_cast<VUVUserTresor&>(*this)) {
    if (!area) throw CPException(kParamErr);
    CPContainerView* upper = MakeSplit(area);
    mPanes.Build<VUVUserTresorHeaderView, VUVUserTresorScrollView, VUVUserTresorView, VUVUserTresorRuleView>(
        *this, upper, *group, static_cast<VUVUserTresor&>(*this), kVUVTresorRuleWidth);
    AddToolbarItems(mPanes.GetStrip());
    IUserTresor(WindowOf(window));
    mBuilt = true;
    SelectionChanged();
}

VUVMainWindowUserTresoDisplay::~VUVMainWindowUserTresoDisplay() {
    mBuilt = false;
    DeleteSubDisplay();
    mPanes.Release();
}

void VUVMainWindowUserTresoDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    if (!strip || mPanes.GetPeriodControl()) return;
    mPanes.AddZoomControls(*this);
    mPanes.AddPeriodControl(*this);
    mPanes.AddPeriodText(*this);
    mPanes.AddDevisePopUp(*this, kVUVTresorDeviseCommand, GetDeviseCode());
}

CPControl* VUVMainWindowUserTresoDisplay::GetDeviseMenuControl() { return mPanes.GetDevisePopUp(); }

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

// ---------------------------------------------------------------- the module's news

void VUVMainWindowUserTresoDisplay::PeriodChanged() {
    VUVUserTresor::PeriodChanged();
    mPanes.PeriodChanged();
}

void VUVMainWindowUserTresoDisplay::SelectionChanged() {
    VUVUserTresor::SelectionChanged();
    if (mBuilt) mPanes.SelectionChanged(*this, false);
}

VUVDetail* VUVMainWindowUserTresoDisplay::MakeDetail(VUVDetailFilter* filter) {
    CPContainerView* container = GetPendingContainer();
    if (!container) return mPanes.ShowDetail(*this, filter);
    VUVUserPreferences& group = GetUserPrefs();
    int32_t menu = GetSubViewMenu();
    VUVTableSubView::ViewCell(*this, container, mPendingSubDisplay, menu, VUVUserTresor::GetSupervisor(), &group,
                              filter, GetMainDeviseCode(), GetDeviseCode(), ListTotauxViewMode(1),
                              dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos()),
                              dynamic_cast<VUVPageSetupSet*>(group.GetPageSetup()), true);
    SetSubViewMenu(menu);
    return dynamic_cast<VUVDetail*>(mPendingSubDisplay);
}

VUVMainWindowDisplay* VUVMainWindowUserTresoDisplay::MakeSubView(short id, CPContainerView* container) {
    return mPanes.MakeSubView(*this, id, container, mPendingSubDisplay);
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
