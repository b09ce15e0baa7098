#include "displays/VUVTablePanes.h"

#include "cocoa/CocoaHierarchicViewController.h"
#include "cocoa/CocoaTableViewController.h"
#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "core/CPPeriod.h"
#include "core/CPSystemHelpers.h"
#include "core/CocoaStrings.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVCompteDisplaySets.h"
#include "ui/CPControl.h"
#include "ui/CPHierarchicView.h"
#include "ui/CPTableView.h"
#include "ui/CPWindow.h"

namespace {

constexpr long kFollowWidth = 16, kFollowSize = 16 | 32, kFixed = 12;
constexpr short kToolbarHeight = 34;
enum : uint32_t { kToolbarID = 21, kSecondToolbarID = 22, kLinesPane = 1, kPeriodPane = 1, kAnalysisDevisePane = 1, kAnalysisFitPane = 4 };

CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

bool Recent() { return CPGetSystemVersion() >= 0x1050; }

} // namespace

void VUVTablePanes::Build(VUVMainWindow* window, VUVMainWindowCellViewer& viewer, VUVModule& module, CPTable& table,
                          CPTableTopLeft& corner, CPTableHeader& columns, CPTableHeader& rows,
                          const VUVTableSets& sets, CPContainerView* upper, uint32_t tablePane,
                          bool secondStrip) {
    BuildWith(window, &viewer, module, table, corner, columns, rows, sets, upper, tablePane, secondStrip);
}

void VUVTablePanes::Build(VUVMainWindow* window, VUVModule& module, CPTable& table, CPTableTopLeft& corner,
                          CPTableHeader& columns, CPTableHeader& rows, const VUVTableSets& sets,
                          CPContainerView* upper, uint32_t tablePane) {
    BuildWith(window, nullptr, module, table, corner, columns, rows, sets, upper, tablePane, false);
}

void VUVTablePanes::BuildWith(VUVMainWindow* window, VUVMainWindowCellViewer* viewer, VUVModule& module,
                              CPTable& table, CPTableTopLeft& corner, CPTableHeader& columns, CPTableHeader& rows,
                              const VUVTableSets& sets, CPContainerView* upper, uint32_t tablePane,
                              bool secondStrip) {
    // A document without the sets a table keeps its look in shows no table.
    if (!sets.settings || !sets.positions || !sets.pageSetups || !upper) throw CPException(kParamErr);
    CPWindow* host = WindowOf(window);
    mToolbar.reset(new CPViewToolbarView(host, upper, kToolbarID, 0, 0, -1, kToolbarHeight, kFollowWidth, false));
    short tableTop = kToolbarHeight;
    if (secondStrip) {
        mSecond.reset(new CPViewToolbarView(host, upper, kSecondToolbarID, 0, kToolbarHeight, -1, kToolbarHeight,
                                            kFollowWidth, false));
        tableTop = short(tableTop + kToolbarHeight);
    }
    if (viewer)
        mTable.reset(new VUVMainWindowTableView(*viewer, module, table, *sets.settings, mTableSettingsID,
                                                *sets.positions, *sets.pageSetups, corner, columns, rows, host, upper,
                                                tablePane, 0, tableTop, -1, -1, kFollowSize));
    else
        mTable.reset(new VUVMainWindowTableView(module, table, *sets.settings, mTableSettingsID, *sets.positions,
                                                *sets.pageSetups, corner, columns, rows, host, upper, tablePane, 0,
                                                tableTop, -1, -1, kFollowSize));
    mTable->ITableView();
}

void VUVTablePanes::AddLinesControl(VUVMainWindow* window, CPViewToolbarView* strip, CPCommandHandler* handler,
                                    short mode) {
    if (!strip) return;
    mLines = new VUVBilanLinesSegmentedControl(handler, nullptr, WindowOf(window), strip, kLinesPane, 0, 5, 250, 26,
                                               kFixed, kCPSegmentSelectOne, kCPSegmentedPlain, 0);
    strip->AddControl(mLines, kVUVViewToolbarLeft);
    mLines->SelectDisplay(mode);
}

void VUVTablePanes::AddPeriodControls(VUVMainWindow* window, CPViewToolbarView* strip, CPCommandHandler* handler,
                                      CPMonthPeriod& period) {
    if (!strip) return;
    CPWindow* host = WindowOf(window);
    mPeriod = new VUVPeriodSegmentedControl(handler, nullptr, host, strip, kPeriodPane, 0, 5, 250, 26, kFixed,
                                            kCPSegmentSelectOne, kCPSegmentedPlain, 0);
    strip->AddControl(mPeriod, kVUVViewToolbarLeft);
    SelectPeriod(period);
    const unsigned char empty[1] = {0};
    mPeriodText = new CPMainWindowPeriodStaticText(&period, handler, nullptr, 0, host, strip, kPeriodPane, 0, 7, 1024,
                                                   Recent() ? 26 : 24, kFixed, empty);
    strip->AddControl(mPeriodText, kVUVViewToolbarLeft);
}

void VUVTablePanes::AddDevisePopUp(VUVMainWindow* window, CPViewToolbarView* strip, CPCommandHandler* handler,
                                   VUVUserPreferences* group, uint32_t command, uint32_t pane) {
    if (!strip) return;
    const bool recent = Recent();
    mDevise = new VUVDevisesPopUpButton(group, handler, nullptr, command, WindowOf(window), strip, pane, 0,
                                        recent ? 3 : 6, 80, recent ? 26 : 24, kFixed);
    strip->AddControl(mDevise, kVUVViewToolbarRight);
}

void VUVTablePanes::AddFitButton(VUVMainWindow* window, CPViewToolbarView* strip, uint32_t pane) {
    if (!strip) return;
    const unsigned char empty[1] = {0};
    auto* fit = new CPImageButton(CPStringFromUTF8("vtb_table_default_presentation.tiff"),
                                  CPStringFromUTF8("Ajuster les colonnes et les lignes"), mTable.get(), nullptr,
                                  kCPTableFitCommand, WindowOf(window), strip, pane, 0, Recent() ? 3 : 5, 40, 26,
                                  kFixed, kCPMomentaryButton, empty);
    strip->AddControl(fit, kVUVViewToolbarRight);
    fit->UpdateState();
}

CPImageButton* VUVTablePanes::AddImageButton(VUVMainWindow* window, CPViewToolbarView* strip,
                                             VUVViewToolbarItemPosition side, const char* image, const char* toolTip,
                                             CPCommandHandler* handler, CPBroadcaster* stateSource, uint32_t command,
                                             uint32_t paneID) {
    if (!strip) return nullptr;
    const unsigned char empty[1] = {0};
    auto* button = new CPImageButton(CPStringFromUTF8(image), CPStringFromUTF8(toolTip), handler, stateSource, command,
                                     WindowOf(window), strip, paneID, 0, Recent() ? 3 : 5, 40, 26, kFixed,
                                     kCPMomentaryButton, empty);
    strip->AddControl(button, side);
    button->UpdateState();
    return button;
}

void VUVTablePanes::AddAnalysisControls(VUVMainWindow* window, CPViewToolbarView* strip, CPCommandHandler* handler,
                                        CPMonthPeriod& period, VUVUserPreferences* group, uint32_t deviseCommand,
                                        short mode) {
    AddLinesControl(window, strip, handler, mode);
    AddPeriodControls(window, strip, handler, period);
    AddDevisePopUp(window, strip, handler, group, deviseCommand, kAnalysisDevisePane);
    AddFitButton(window, strip, kAnalysisFitPane);
}

void VUVTablePanes::Release() {
    mLines = nullptr;
    mPeriod = nullptr;
    mPeriodText = nullptr;
    mDevise = nullptr;
    mToolbar.reset();
    mSecond.reset();
    mTable.reset();
}

void VUVTablePanes::DisplayModeChanged(short mode) {
    if (mLines) mLines->SelectDisplay(mode);
}

void VUVTablePanes::SelectPeriod(const CPMonthPeriod& period) {
    if (mPeriod) mPeriod->SelectPeriod(short(period.GetNbOfMonths()));
}

void VUVTablePanes::UpdatePeriodText() {
    if (mPeriodText) mPeriodText->Update();
}

void VUVTablePanes::DevisesChanged() {
    if (mDevise) mDevise->LoadDevises();
}

// ---------------------------------------------------------------- the lower pane

void VUVTablePanes::GetPrompt(unsigned char* text) {
    stringToPString("Cliquez sur une cellule pour afficher\rle détail et sur un en-tête de ligne ou de colonne\r"
                    "pour afficher un graphique.",
                    text);
}

void VUVTablePanes::SelectionChanged(VUVMainWindowDisplay& display) {
    VUVTableSubView::FollowSelection(display, mTable.get());
}

void VUVTablePanes::Focus(VUVMainWindow* window) { VUVTableSubView::Focus(window, mTable.get()); }

bool VUVTablePanes::BackToRows(VUVMainWindow* window, char character, short modifiers) {
    constexpr char kEscapeKey = 0x1B;
    if (character != kEscapeKey || (modifiers & (kPlatformCmdKey | kPlatformShiftKey | kPlatformOptionKey |
                                                 kPlatformControlKey)))
        return false;
    CPWindow* host = WindowOf(window);
    CPHierarchicView* rows = window ? window->GetDisplaysView() : nullptr;
    if (!host || !host->GetCocoaWindow() || !rows || !rows->IsVisible() || !rows->Controller()) return false;
    return host->GetCocoaWindow()->MakeFirstResponder(rows->Controller()->outlineView());
}

VUVTablePanes::KeepFocus::KeepFocus(VUVMainWindow* window) {
    CPWindow* host = WindowOf(window);
    mWindow = host ? host->GetCocoaWindow() : nullptr;
    mFocus = mWindow ? mWindow->FirstResponder() : nullptr;
}

VUVTablePanes::KeepFocus::~KeepFocus() {
    if (mWindow && mFocus && mWindow->FirstResponder() != mFocus) mWindow->MakeFirstResponder(mFocus);
}

// ---------------------------------------------------------------- what is kept

VUVDisplayState* VUVTablePanes::GetState(VUVMainWindowDisplay& display, CPResourceSet* layouts, short moduleID) {
    return VUVTableSubView::GetState(display, mTable.get(), layouts, moduleID);
}

void VUVTablePanes::SetState(VUVMainWindowDisplay& display, CPResourceSet* layouts, short moduleID,
                             VUVDisplayState* state) {
    VUVTableSubView::SetState(display, mTable.get(), layouts, moduleID, state);
}

void VUVTablePanes::DefaultState(VUVMainWindowDisplay& display, CPResourceSet* layouts, short moduleID) {
    VUVTableSubView::DefaultState(display, mTable.get(), layouts, moduleID);
}
