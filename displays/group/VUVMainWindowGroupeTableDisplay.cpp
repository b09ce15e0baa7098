#include "displays/group/VUVMainWindowGroupeTableDisplay.h"

#include "displays/group/VUVMainWindowGroupeItem.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "records/VUVCompteDisplaySets.h"
#include "ui/CPMenuBar.h"

CPResourceSet* VUVGroupeTablePanes::Layouts(VUVUserTableModule& module) const {
    return mLayout.noSubView ? nullptr : module.GetUserPrefs().GetModuleDisplayPrefs();
}

void VUVGroupeTablePanes::Build(VUVMainWindow* window, VUVMainWindowCellViewer& viewer, VUVUserTableModule& module,
                                CPTable& table, CPTableTopLeft& corner, CPTableHeader& columns, CPTableHeader& rows,
                                CPContainerView* upper) {
    VUVUserPreferences& group = module.GetUserPrefs();
    VUVTableSets sets;
    sets.settings = group.GetTablePrefs();
    sets.positions = dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos());
    sets.pageSetups = dynamic_cast<VUVPageSetupSet*>(group.GetPageSetup());
    sets.layouts = group.GetModuleDisplayPrefs();
    VUVTablePanes::Build(window, viewer, module, table, corner, columns, rows, sets, upper, mLayout.noSubView ? 2 : 1,
                         mLayout.secondStrip);
}

void VUVGroupeTablePanes::AddToolbarItems(VUVMainWindow* window, CPViewToolbarView* strip,
                                          VUVUserTableModule& module, short displayMode) {
    AddAnalysisControls(window, strip, &module, module.GetPeriod(), &module.GetUserPrefs(), kVUVDeviseMenuCommand,
                        displayMode);
}

void VUVGroupeTablePanes::AddPeriodItems(VUVMainWindow* window, CPViewToolbarView* strip,
                                         VUVUserTableModule& module) {
    AddPeriodControls(window, strip, &module, module.GetPeriod());
}

void VUVGroupeTablePanes::AddDeviseItems(VUVMainWindow* window, CPViewToolbarView* strip,
                                         VUVUserTableModule& module) {
    AddDevisePopUp(window, strip, &module, &module.GetUserPrefs(), kVUVDeviseMenuCommand, 1);
    AddFitButton(window, strip, 4);
}

void VUVGroupeTablePanes::PlaceDivider(VUVMainWindowDisplay& display, short height, short thirds) {
    if (thirds < 1 || thirds > 2) return;
    if (VUVMainWindowSplitView* split = display.GetSplitView()) split->SetPosition(1, short(height * thirds / 3));
}

namespace {
// The help menu, its usual items, and the menu a table's goes before.
enum : short { kHelpMenu = 2, kHelpItems = 130, kMenuBefore = 3 };
} // namespace

void VUVGroupeTablePanes::InstallMenu() {
    if (mLayout.menu <= 0) return;
    CPMenuBar bar;
    int32_t menu = 0;
    if (bar.GetMenuByID(kHelpMenu, &menu)) bar.SetMenuItems(menu, short(mLayout.menu + 1));
    // Never twice: shown again without having left, or a menu of that id already there.
    if (mMenu > 0 || bar.GetMenuByID(mLayout.menu, &menu)) return;
    const int32_t made = bar.InsertMenu(mLayout.menu, int32_t(mLayout.menu), kMenuBefore);
    mMenu = made > 0 ? made : 0;
}

void VUVGroupeTablePanes::UninstallMenu() {
    if (mLayout.menu <= 0) return;
    CPMenuBar bar;
    int32_t menu = 0;
    if (bar.GetMenuByID(kHelpMenu, &menu)) bar.SetMenuItems(menu, kHelpItems);
    if (mMenu > 0) bar.RemoveMenu(mMenu);
    mMenu = 0;
}

int32_t VUVInstallGroupeTableMenu(short id) {
    // Before the third menu of the bar, after the group's.
    CPMenuBar bar;
    int32_t menu = 0;
    if (id <= 0 || bar.GetMenuByID(id, &menu)) return 0;
    const int32_t made = bar.InsertMenu(id, int32_t(id), kMenuBefore);
    return made > 0 ? made : 0;
}

void VUVRemoveGroupeTableMenu(int32_t& menu) {
    if (menu > 0) CPMenuBar().RemoveMenu(menu);
    menu = 0;
}

void VUVGroupeTablePanes::PeriodChanged(VUVUserTableModule& module) {
    SelectPeriod(module.GetPeriod());
    UpdatePeriodText();
}

CPControl* VUVGroupeTableDevisePopUp(const VUVGroupeTablePanes& panes) { return panes.GetDevisePopUp(); }

bool VUVGroupeTablePanes::GoTo(VUVMainWindowDisplay& display, short id, short record) {
    VUVMainWindow* window = display.GetMainWindow();
    if (!window || !id || !VUVMainWindowGroupeItem::HasDisplay(id)) return false;
    // After the command: the display that runs it is replaced.
    window->SetNextDocumentAndDisplay(display.GetDocumentID(), id, false, record);
    return true;
}

// ---------------------------------------------------------------- what is kept

VUVDisplayState* VUVGroupeTablePanes::GetState(VUVMainWindowDisplay& display, VUVUserTableModule& module) {
    return VUVTablePanes::GetState(display, Layouts(module), module.GetModuleID());
}

void VUVGroupeTablePanes::SetState(VUVMainWindowDisplay& display, VUVUserTableModule& module,
                                   VUVDisplayState* state) {
    VUVTablePanes::SetState(display, Layouts(module), module.GetModuleID(), state);
    module.PeriodChanged();
}

void VUVGroupeTablePanes::RestoreLayout(VUVMainWindowDisplay& display, VUVUserTableModule& module) {
    display.RestoreSplitLayout(Layouts(module), module.GetModuleID());
}

void VUVGroupeTablePanes::DefaultState(VUVMainWindowDisplay& display, VUVUserTableModule& module) {
    VUVTablePanes::DefaultState(display, Layouts(module), module.GetModuleID());
    module.PeriodChanged();
}
