// The panes of a main-window display that shows a module's table: over the split's lower
// pane (the lines behind a clicked cell, the chart of a clicked row or column, else a
// prompt), a toolbar and the table view. The toolbar's controls choose the lines of the
// cells, the period and the currency, show the period's dates and fit the table; a
// display adds those it has, in its order. What the display keeps: in its document, per
// module, the divider's place and whether the lower pane shows; in the window's state,
// the table's scroll position and selection. Group and account tables alike.
#pragma once

#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "mainwindow/VUVMainWindowTableView.h"
#include "ui/CPTableSelection.h"
#include "ui/CPViewToolbarView.h"

#include <cstdint>

class CPCommandHandler;
class CPMainWindowPeriodStaticText;
class CPMonthPeriod;
class CPBroadcaster;
class CPCommandHandler;
class CPImageButton;
class CPResourceSet;
class VUVBilanLinesSegmentedControl;
class VUVDevisesPopUpButton;
class VUVPeriodSegmentedControl;
class VUVUserPreferences;

// Where a document keeps how its tables look.
struct VUVTableSets {
    CPResourceSet* settings = nullptr; // column widths and row heights, by record id
    VUVWindowPosSet* positions = nullptr;
    VUVPageSetupSet* pageSetups = nullptr;
    CPResourceSet* layouts = nullptr; // the split's layout, by module ('MODD')
};

class VUVTablePanes {
public:
    // tableSettingsID: the record of the table's column widths and row heights.
    explicit VUVTablePanes(short tableSettingsID) : mTableSettingsID(tableSettingsID) {}
    virtual ~VUVTablePanes() { Release(); }
    VUVTablePanes(const VUVTablePanes&) = delete;
    VUVTablePanes& operator=(const VUVTablePanes&) = delete;

    // In upper (the split's upper pane): the toolbar (and a second one under it when
    // asked), then the table view (pane id tablePane) over the module's table, its cells
    // and headers shown through viewer. Throws when the document lacks a set the table
    // keeps its look in.
    void Build(VUVMainWindow* window, VUVMainWindowCellViewer& viewer, VUVModule& module, CPTable& table,
               CPTableTopLeft& corner, CPTableHeader& columns, CPTableHeader& rows, const VUVTableSets& sets,
               CPContainerView* upper, uint32_t tablePane = 1, bool secondStrip = false);
    // The same for a table whose cells open no detail under it: its clicks go to the
    // module as in a module window.
    void Build(VUVMainWindow* window, VUVModule& module, CPTable& table, CPTableTopLeft& corner,
               CPTableHeader& columns, CPTableHeader& rows, const VUVTableSets& sets, CPContainerView* upper,
               uint32_t tablePane);

    // The toolbar's controls, each created with handler as the target of its commands.
    // The lines of the cells, on the left, mode selected.
    void AddLinesControl(VUVMainWindow* window, CPViewToolbarView* strip, CPCommandHandler* handler, short mode);
    // The period control (its length selected), then the period's dates, on the left.
    void AddPeriodControls(VUVMainWindow* window, CPViewToolbarView* strip, CPCommandHandler* handler,
                           CPMonthPeriod& period);
    // The currency pop-up of group's currencies, on the right.
    void AddDevisePopUp(VUVMainWindow* window, CPViewToolbarView* strip, CPCommandHandler* handler,
                        VUVUserPreferences* group, uint32_t command, uint32_t pane);
    // The button that fits the table's columns and rows, on the right.
    void AddFitButton(VUVMainWindow* window, CPViewToolbarView* strip, uint32_t pane);
    // An image button of the strips, 40 by 26, its state followed now.
    static CPImageButton* AddImageButton(VUVMainWindow* window, CPViewToolbarView* strip,
                                         VUVViewToolbarItemPosition side, const char* image, const char* toolTip,
                                         CPCommandHandler* handler, CPBroadcaster* stateSource, uint32_t command,
                                         uint32_t paneID);
    // The five controls of an analysis, in this order: lines, period, dates, currency, fit.
    void AddAnalysisControls(VUVMainWindow* window, CPViewToolbarView* strip, CPCommandHandler* handler,
                             CPMonthPeriod& period, VUVUserPreferences* group, uint32_t deviseCommand, short mode);
    // The toolbars (with their controls), the table view and the upper pane go, in this order.
    void Release();

    void DisplayModeChanged(short mode);
    // The period control shows the period's length.
    void SelectPeriod(const CPMonthPeriod& period);
    // The period's dates follow the period.
    void UpdatePeriodText();
    void DevisesChanged();

    // Writes the layout, then answers the table's place and selection.
    VUVDisplayState* GetState(VUVMainWindowDisplay& display, CPResourceSet* layouts, short moduleID);
    // The layout, then the table's place and selection; the caller then updates the period.
    void SetState(VUVMainWindowDisplay& display, CPResourceSet* layouts, short moduleID, VUVDisplayState* state);
    // The layout, then nothing selected.
    void DefaultState(VUVMainWindowDisplay& display, CPResourceSet* layouts, short moduleID);
    // The lower pane for the table's selection: the cell's lines (1), the column's (2) or
    // row's (3) chart, else (nothing selected or the pane folded) the prompt (0).
    void SelectionChanged(VUVMainWindowDisplay& display);
    // The table takes the keyboard.
    void Focus(VUVMainWindow* window);
    // Escape, without modifiers, gives the keyboard back to the window's rows (whence
    // Return handed it to the display); false for any other key, or with the rows hidden.
    static bool BackToRows(VUVMainWindow* window, char character, short modifiers);
    // The table lays itself out as it is built or reloaded, and takes the keyboard then:
    // whoever had it (the rows the display was chosen from) gets it back.
    class KeepFocus {
    public:
        explicit KeepFocus(VUVMainWindow* window);
        ~KeepFocus();
        KeepFocus(const KeepFocus&) = delete;
        KeepFocus& operator=(const KeepFocus&) = delete;

    private:
        class PlatformWindow* mWindow = nullptr;
        class PlatformView* mFocus = nullptr;
    };
    // What the lower pane says while nothing fills it (Mac Roman).
    static void GetPrompt(unsigned char* text);

    short GetTableSettingsID() const { return mTableSettingsID; }
    VUVMainWindowTableView* GetTableView() const { return mTable.get(); }
    CPViewToolbarView* GetToolbar() const { return mToolbar.get(); }
    CPViewToolbarView* GetSecondToolbar() const { return mSecond.get(); }
    VUVBilanLinesSegmentedControl* GetLinesControl() const { return mLines; }
    VUVPeriodSegmentedControl* GetPeriodControl() const { return mPeriod; }
    CPMainWindowPeriodStaticText* GetPeriodText() const { return mPeriodText; }
    VUVDevisesPopUpButton* GetDevisePopUp() const { return mDevise; }

private:
    void BuildWith(VUVMainWindow* window, VUVMainWindowCellViewer* viewer, VUVModule& module, CPTable& table,
                   CPTableTopLeft& corner, CPTableHeader& columns, CPTableHeader& rows, const VUVTableSets& sets,
                   CPContainerView* upper, uint32_t tablePane, bool secondStrip);

    short mTableSettingsID;
    VUVDisplayPane<CPViewToolbarView> mToolbar; // deletes its controls
    VUVDisplayPane<CPViewToolbarView> mSecond;  // null unless asked for
    VUVDisplayPane<VUVMainWindowTableView> mTable;
    // Owned by the toolbar.
    VUVBilanLinesSegmentedControl* mLines = nullptr;
    VUVPeriodSegmentedControl* mPeriod = nullptr;
    CPMainWindowPeriodStaticText* mPeriodText = nullptr;
    VUVDevisesPopUpButton* mDevise = nullptr;
};
