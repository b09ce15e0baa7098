// A group table display of the main window: a group module's table over the sub-view
// that shows the lines behind a clicked cell or the chart of a clicked row or column.
// Above the table, a toolbar chooses the lines of the cells, the period and the
// currency, shows the period's dates and fits the table. The display is its module: it
// derives from the module's class, so the module's commands, totals and printing work
// unchanged in the main window. What it keeps: in the group, per module, the divider's
// place and whether the sub-view shows; in the window's state, the table's scroll
// position and selection.
#pragma once

#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowTableView.h"
#include "mainwindow/VUVUserTableModule.h"
#include "ui/CPTableSelection.h"
#include "ui/CPViewToolbarView.h"

#include <utility>

class VUVBilanLinesSegmentedControl;
class VUVDevisesPopUpButton;
class VUVPeriodSegmentedControl;
class CPMainWindowPeriodStaticText;

// What sets one table display apart from another over the same kind of module.
struct VUVGroupeTableLayout {
    short tableSettingsID; // the group's record of the table's column widths and row heights
    short rowsDisplay;     // the display of the rows' records (0: none)
    short columnsDisplay;  // the display of the columns' records (0: none)
    short menu;            // the table's menu in the bar while it shows; menu 2 then takes
                           // the items of the next resource (help on the table)
};

// The table's scroll position and selection, besides what every display keeps.
struct VUVTableDisplayState : VUVDisplayState {
    CPTableSelectionItems items;
    CPTableSelectionItem anchor;
};

// The panes above the sub-view and what the display keeps; one class for every table
// display, the template below binding it to its module.
class VUVGroupeTablePanes {
public:
    explicit VUVGroupeTablePanes(const VUVGroupeTableLayout& layout) : mLayout(layout) {}
    ~VUVGroupeTablePanes() { Release(); }
    VUVGroupeTablePanes(const VUVGroupeTablePanes&) = delete;
    VUVGroupeTablePanes& operator=(const VUVGroupeTablePanes&) = delete;

    // In upper (the split's upper pane): the toolbar, then the table view over the
    // module's table, its cells and headers shown through viewer.
    void Build(VUVMainWindow* window, VUVMainWindowCellViewer& viewer, VUVUserTableModule& module, CPTable& table,
               CPTableTopLeft& corner, CPTableHeader& columns, CPTableHeader& rows, CPContainerView* upper);
    // The five controls: the lines of the cells (mode selected), the period, its dates,
    // the currency pop-up, then the button that fits the table.
    void AddToolbarItems(VUVMainWindow* window, CPViewToolbarView* strip, VUVUserTableModule& module,
                         short displayMode);
    // The toolbar, the table view and the upper pane go, in this order.
    void Release();

    // The table's menu before the third of the bar, once; menu 2 gets the table's help.
    void InstallMenu();
    // The menu out again, menu 2 back to the usual help.
    void UninstallMenu();
    int32_t GetInsertedMenu() const { return mMenu; }

    void DisplayModeChanged(short mode);
    // The period control and the period's dates follow the module's period.
    void PeriodChanged(VUVUserTableModule& module);
    void DevisesChanged();

    // The divider and the sub-view as the group keeps them for the module, when it does.
    void RestoreLayout(VUVMainWindowDisplay& display, VUVUserTableModule& module);
    VUVDisplayState* GetState(VUVMainWindowDisplay& display, VUVUserTableModule& module);
    void SetState(VUVMainWindowDisplay& display, VUVUserTableModule& module, VUVDisplayState* state);
    void DefaultState(VUVMainWindowDisplay& display, VUVUserTableModule& module);
    // The sub-view for the table's selection: the cell's lines, the column's or row's
    // chart, else (nothing selected or the sub-view hidden) the prompt.
    void SelectionChanged(VUVMainWindowDisplay& display);
    // The table takes the keyboard.
    void Focus(VUVMainWindow* window);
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
    // Shows a display of the group (the records behind a table), record (non-zero)
    // selected in it; false when it is not built.
    static bool GoTo(VUVMainWindowDisplay& display, short id, short record = 0);
    // What the sub-view says while nothing fills it (Mac Roman).
    static void GetPrompt(unsigned char* text);

    const VUVGroupeTableLayout& GetLayout() const { return mLayout; }
    VUVMainWindowTableView* GetTableView() const { return mTable.get(); }
    CPViewToolbarView* GetToolbar() const { return mToolbar.get(); }
    VUVBilanLinesSegmentedControl* GetLinesControl() const { return mLines; }
    VUVPeriodSegmentedControl* GetPeriodControl() const { return mPeriod; }
    CPMainWindowPeriodStaticText* GetPeriodText() const { return mPeriodText; }
    VUVDevisesPopUpButton* GetDevisePopUp() const { return mDevise; }

private:
    VUVGroupeTableLayout mLayout;
    VUVDisplayPane<CPViewToolbarView> mToolbar; // deletes its controls
    VUVDisplayPane<VUVMainWindowTableView> mTable;
    // Owned by the toolbar.
    VUVBilanLinesSegmentedControl* mLines = nullptr;
    VUVPeriodSegmentedControl* mPeriod = nullptr;
    CPMainWindowPeriodStaticText* mPeriodText = nullptr;
    VUVDevisesPopUpButton* mDevise = nullptr;
    int32_t mMenu = 0;
};

// The display over module V (a VUVUserTableModule): V first, then the group display bound
// to V, then the cell viewer. A concrete display builds the panes (BuildPanes), starts V
// in the main window with its table view, and ends with SelectionChanged.
template <class V>
class VUVMainWindowGroupeTableDisplay_T : public V,
                                          public VUVMainWindowTableDisplay_T<V, VUVMainWindowGroupeDisplay_T<V>> {
    using Table = VUVMainWindowTableDisplay_T<V, VUVMainWindowGroupeDisplay_T<V>>;

public:
    // viewerArgs: what V is made from.
    template <class... ViewerArgs>
    VUVMainWindowGroupeTableDisplay_T(VUVMainWindow* window, short documentItem, short display,
                                      CPContainerView* area, VUVUserPreferences* group,
                                      const VUVGroupeTableLayout& layout, ViewerArgs&&... viewerArgs)
        : V(std::forward<ViewerArgs>(viewerArgs)...),
          Table(static_cast<CPLifeControler*>(static_cast<V*>(this)), window, documentItem, display, area, group,
                static_cast<V*>(this)),
          mPanes(layout), mArea(area) {}

    ~VUVMainWindowGroupeTableDisplay_T() override {
        // The detail or chart under the table reads it: it goes first, then the view
        // the module listens to.
        this->DeleteSubDisplay();
        V::SetTableView(nullptr);
        mPanes.Release();
    }

    VUVMainWindowTableView* GetTableView() override { return mPanes.GetTableView(); }
    void GetSubViewPrompt(unsigned char* text) override { VUVGroupeTablePanes::GetPrompt(text); }

    void AddToolbarItems(CPViewToolbarView* strip) override {
        mPanes.AddToolbarItems(this->GetMainWindow(), strip, *this, ViewerDisplayMode());
    }
    void DefaultState() override {
        VUVGroupeTablePanes::KeepFocus keep(this->GetMainWindow());
        ViewerResumes();
        mPanes.DefaultState(*this, *this);
    }
    void SetState(VUVDisplayState* state) override {
        VUVGroupeTablePanes::KeepFocus keep(this->GetMainWindow());
        ViewerResumes();
        mPanes.SetState(*this, *this, state);
    }
    VUVDisplayState* GetState() override {
        ViewerLeaves();
        return mPanes.GetState(*this, *this);
    }
    void InstallMenus() override {
        VUVMainWindowGroupeDisplay::InstallMenus();
        mPanes.InstallMenu();
    }
    void UninstallMenus() override {
        mPanes.UninstallMenu();
        VUVMainWindowGroupeDisplay::UninstallMenus();
    }
    void SubViewCollapsed() override { SelectionChanged(); }
    void SubViewBeingUncollapsed() override { SelectionChanged(); }
    void BecomeTheTarget() override { mPanes.Focus(this->GetMainWindow()); }

    // The module's news.
    void SelectionChanged() override { mPanes.SelectionChanged(*this); }
    void PeriodChanged() override {
        V::PeriodChanged();
        mPanes.PeriodChanged(*this);
    }
    void DevisesChanged() override {
        mPanes.DevisesChanged();
        V::DevisesChanged();
    }
    CPControl* GetDeviseMenuControl() override;

    const VUVGroupeTablePanes& GetPanes() const { return mPanes; }

protected:
    // The split (the table pane two thirds high), the toolbar and the table view; the
    // module is then started by the concrete display.
    void BuildPanes() {
        CPContainerView* upper = this->MakeSplit(mArea);
        mArea = nullptr;
        mPanes.Build(this->GetMainWindow(), *this, *this, V::GetTable(), ViewerCorner(), V::GetColumnsHeader(),
                     V::GetRowsHeader(), upper);
        AddToolbarItems(mPanes.GetToolbar());
    }
    // The main window builds the next display before it lets this one go: a module
    // whose settings its siblings share writes them as it is left, and reads them again
    // as it is shown.
    virtual void ViewerLeaves() {}
    virtual void ViewerResumes() {}
    virtual short ViewerDisplayMode() = 0;
    virtual CPTableTopLeft& ViewerCorner() = 0;
    bool GoTo(short id, short record = 0) { return VUVGroupeTablePanes::GoTo(*this, id, record); }

    VUVGroupeTablePanes mPanes;

private:
    CPContainerView* mArea; // only while building
};

CPControl* VUVGroupeTableDevisePopUp(const VUVGroupeTablePanes& panes);

template <class V> CPControl* VUVMainWindowGroupeTableDisplay_T<V>::GetDeviseMenuControl() {
    return VUVGroupeTableDevisePopUp(mPanes);
}
