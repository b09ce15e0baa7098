#include "displays/group/VUVMainWindowGroupeTableDisplay.h"

#include "cocoa/CocoaTableViewController.h"
#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "core/CocoaStrings.h"
#include "displays/group/VUVMainWindowGroupeItem.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "mainwindow/VUVPrint.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVCompteDisplaySets.h"
#include "ui/CPControl.h"
#include "ui/CPMenuBar.h"
#include "ui/CPTableView.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <algorithm>

namespace {

constexpr long kFollowWidth = 16, kFollowSize = 16 | 32, kFixed = 12;
constexpr short kToolbarHeight = 34;
enum : uint32_t { kToolbarID = 21, kTableID = 1 };
enum : uint32_t { kFitTableCommand = 909 };
// The help menu, its usual items, and the menu the table's goes before.
enum : short { kHelpMenu = 2, kHelpItems = 130, kMenuBefore = 3 };

CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

CPResourceSet* LayoutSet(VUVUserTableModule& module) { return module.GetUserPrefs().GetModuleDisplayPrefs(); }

} // namespace

void VUVGroupeTablePanes::Build(VUVMainWindow* window, VUVMainWindowCellViewer& viewer, VUVUserTableModule& module,
                                CPTable& table, CPTableTopLeft& corner, CPTableHeader& columns, CPTableHeader& rows,
                                CPContainerView* upper) {
    VUVUserPreferences& group = module.GetUserPrefs();
    auto* settings = group.GetTablePrefs();
    auto* positions = dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos());
    auto* pageSetups = dynamic_cast<VUVPageSetupSet*>(group.GetPageSetup());
    // A group without the sets a table keeps its look in shows no table.
    if (!settings || !positions || !pageSetups || !upper) throw CPException(kParamErr);
    CPWindow* host = WindowOf(window);
    mToolbar.reset(new CPViewToolbarView(host, upper, kToolbarID, 0, 0, -1, kToolbarHeight, kFollowWidth, false));
    mTable.reset(new VUVMainWindowTableView(viewer, module, table, *settings, mLayout.tableSettingsID, *positions,
                                            *pageSetups, corner, columns, rows, host, upper, kTableID, 0,
                                            kToolbarHeight, -1, -1, kFollowSize));
    mTable->ITableView();
}

void VUVGroupeTablePanes::AddToolbarItems(VUVMainWindow* window, CPViewToolbarView* strip,
                                          VUVUserTableModule& module, short displayMode) {
    if (!strip) return;
    CPWindow* host = WindowOf(window);
    const bool recent = CPGetSystemVersion() >= 0x1050;
    CPCommandHandler* handler = &module;
    mLines = new VUVBilanLinesSegmentedControl(handler, nullptr, host, strip, 1, 0, 5, 250, 26, kFixed,
                                               kCPSegmentSelectOne, kCPSegmentedPlain, 0);
    strip->AddControl(mLines, kVUVViewToolbarLeft);
    mLines->SelectDisplay(displayMode);
    mPeriod = new VUVPeriodSegmentedControl(handler, nullptr, host, strip, 1, 0, 5, 250, 26, kFixed,
                                            kCPSegmentSelectOne, kCPSegmentedPlain, 0);
    strip->AddControl(mPeriod, kVUVViewToolbarLeft);
    mPeriod->SelectPeriod(short(module.GetPeriod().GetNbOfMonths()));
    const unsigned char empty[1] = {0};
    mPeriodText = new CPMainWindowPeriodStaticText(&module.GetPeriod(), handler, nullptr, 0, host, strip, 1, 0, 7,
                                                   1024, recent ? 26 : 24, kFixed, empty);
    strip->AddControl(mPeriodText, kVUVViewToolbarLeft);
    mDevise = new VUVDevisesPopUpButton(&module.GetUserPrefs(), handler, nullptr, kVUVDeviseMenuCommand, host, strip,
                                        1, 0, recent ? 3 : 6, 80, recent ? 26 : 24, kFixed);
    strip->AddControl(mDevise, kVUVViewToolbarRight);
    auto* fit = new CPImageButton(CPStringFromUTF8("vtb_table_default_presentation.tiff"), CPStringFromUTF8("Ajuster les colonnes et les lignes"),
                                  mTable.get(), nullptr, kFitTableCommand, host, strip, 4, 0, recent ? 3 : 5, 40, 26,
                                  kFixed, kCPMomentaryButton, empty);
    strip->AddControl(fit, kVUVViewToolbarRight);
    fit->UpdateState();
}

void VUVGroupeTablePanes::Release() {
    mLines = nullptr;
    mPeriod = nullptr;
    mPeriodText = nullptr;
    mDevise = nullptr;
    mToolbar.reset();
    mTable.reset();
}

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

void VUVGroupeTablePanes::DisplayModeChanged(short mode) {
    if (mLines) mLines->SelectDisplay(mode);
}

void VUVGroupeTablePanes::PeriodChanged(VUVUserTableModule& module) {
    if (mPeriod) mPeriod->SelectPeriod(short(module.GetPeriod().GetNbOfMonths()));
    if (mPeriodText) mPeriodText->Update();
}

void VUVGroupeTablePanes::DevisesChanged() {
    if (mDevise) mDevise->LoadDevises();
}

CPControl* VUVGroupeTableDevisePopUp(const VUVGroupeTablePanes& panes) { return panes.GetDevisePopUp(); }

// ---------------------------------------------------------------- the sub-view

void VUVGroupeTablePanes::GetPrompt(unsigned char* text) {
    stringToPString("Cliquez sur une cellule pour afficher\rle détail et sur un en-tête de ligne ou de colonne\r"
                    "pour afficher un graphique.",
                    text);
}

void VUVGroupeTablePanes::SelectionChanged(VUVMainWindowDisplay& display) {
    CPTableSelection* selection = mTable ? mTable->GetSelection() : nullptr;
    if (selection && display.IsSubViewVisible() && selection->GetNbOfItems() > 0) {
        switch (selection->GetSelectionKind()) {
        case kCPCellsSelection: return display.SetSubView(1, true);
        case kCPColumnsSelection: return display.SetSubView(2, true);
        case kCPRowsSelection: return display.SetSubView(3, true);
        case kCPNoSelection: break;
        }
    }
    display.SetSubView(0, display.IsDisplayInited());
}

void VUVGroupeTablePanes::Focus(VUVMainWindow* window) {
    CPWindow* host = WindowOf(window);
    if (host && mTable && host->GetCocoaWindow() && mTable->GetTableController())
        host->GetCocoaWindow()->MakeFirstResponder(mTable->GetTableController()->tableView());
}

VUVGroupeTablePanes::KeepFocus::KeepFocus(VUVMainWindow* window) {
    CPWindow* host = WindowOf(window);
    mWindow = host ? host->GetCocoaWindow() : nullptr;
    mFocus = mWindow ? mWindow->FirstResponder() : nullptr;
}

VUVGroupeTablePanes::KeepFocus::~KeepFocus() {
    if (mWindow && mFocus && mWindow->FirstResponder() != mFocus) mWindow->MakeFirstResponder(mFocus);
}

bool VUVGroupeTablePanes::GoTo(VUVMainWindowDisplay& display, short id, short record) {
    VUVMainWindow* window = display.GetMainWindow();
    if (!window || !id || !VUVMainWindowGroupeItem::HasDisplay(id)) return false;
    // After the command: the display that runs it is replaced.
    window->SetNextDocumentAndDisplay(display.GetDocumentID(), id, false, record);
    return true;
}

// ---------------------------------------------------------------- what is kept

void VUVGroupeTablePanes::RestoreLayout(VUVMainWindowDisplay& display, VUVUserTableModule& module) {
    display.RestoreSplitLayout(LayoutSet(module), module.GetModuleID());
}

VUVDisplayState* VUVGroupeTablePanes::GetState(VUVMainWindowDisplay& display, VUVUserTableModule& module) {
    auto* state = new VUVTableDisplayState;
    if (display.GetSplitView()) display.SaveSplitLayout(LayoutSet(module), module.GetModuleID());
    if (mTable) {
        state->tablePosition = mTable->GetScrollPosition();
        if (CPTableSelection* selection = mTable->GetSelection()) selection->SaveSelection(state->items, state->anchor);
    }
    return state;
}

void VUVGroupeTablePanes::SetState(VUVMainWindowDisplay& display, VUVUserTableModule& module,
                                   VUVDisplayState* state) {
    RestoreLayout(display, module);
    if (mTable && state) {
        mTable->SetScrollPosition(state->tablePosition);
        if (auto* kept = dynamic_cast<VUVTableDisplayState*>(state))
            if (CPTableSelection* selection = mTable->GetSelection()) selection->LoadSelection(kept->items, kept->anchor);
    }
    module.PeriodChanged();
}

void VUVGroupeTablePanes::DefaultState(VUVMainWindowDisplay& display, VUVUserTableModule& module) {
    RestoreLayout(display, module);
    if (mTable)
        if (CPTableSelection* selection = mTable->GetSelection()) selection->SelectAll();
    module.PeriodChanged();
}
