#include "displays/group/VUVMainWindowGroupeTableDisplay.h"

#include "displays/group/VUVMainWindowGroupeItem.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "records/VUVCompteDisplaySets.h"

namespace {

CPResourceSet* LayoutSet(VUVUserTableModule& module) { return module.GetUserPrefs().GetModuleDisplayPrefs(); }

} // namespace

void VUVGroupeTablePanes::Build(VUVMainWindow* window, VUVMainWindowCellViewer& viewer, VUVUserTableModule& module,
                                CPTable& table, CPTableTopLeft& corner, CPTableHeader& columns, CPTableHeader& rows,
                                CPContainerView* upper) {
    VUVUserPreferences& group = module.GetUserPrefs();
    VUVTableSets sets;
    sets.settings = group.GetTablePrefs();
    sets.positions = dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos());
    sets.pageSetups = dynamic_cast<VUVPageSetupSet*>(group.GetPageSetup());
    sets.layouts = group.GetModuleDisplayPrefs();
    VUVTablePanes::Build(window, viewer, module, table, corner, columns, rows, sets, upper);
}

void VUVGroupeTablePanes::AddToolbarItems(VUVMainWindow* window, CPViewToolbarView* strip,
                                          VUVUserTableModule& module, short displayMode) {
    AddAnalysisControls(window, strip, &module, module.GetPeriod(), &module.GetUserPrefs(), kVUVDeviseMenuCommand,
                        displayMode);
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
    return VUVTablePanes::GetState(display, LayoutSet(module), module.GetModuleID());
}

void VUVGroupeTablePanes::SetState(VUVMainWindowDisplay& display, VUVUserTableModule& module,
                                   VUVDisplayState* state) {
    VUVTablePanes::SetState(display, LayoutSet(module), module.GetModuleID(), state);
    module.PeriodChanged();
}

void VUVGroupeTablePanes::DefaultState(VUVMainWindowDisplay& display, VUVUserTableModule& module) {
    VUVTablePanes::DefaultState(display, LayoutSet(module), module.GetModuleID());
    module.PeriodChanged();
}
