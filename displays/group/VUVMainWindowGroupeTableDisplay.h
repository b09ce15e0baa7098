// A group table display of the main window: a group module's table over the sub-view
// that shows the lines behind a clicked cell or the chart of a clicked row or column.
// Above the table, a toolbar chooses the lines of the cells, the period and the
// currency, shows the period's dates and fits the table. The display is its module: it
// derives from the module's class, so the module's commands, totals and printing work
// unchanged in the main window. What it keeps: in the group, per module, the divider's
// place and whether the sub-view shows; in the window's state, the table's scroll
// position and selection.
#pragma once

#include "displays/VUVTablePanes.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowTableView.h"
#include "mainwindow/VUVUserTableModule.h"

#include <utility>

// What sets one table display apart from another over the same kind of module.
struct VUVGroupeTableLayout {
    short tableSettingsID; // the group's record of the table's column widths and row heights
    short rowsDisplay;     // the display of the rows' records (0: none)
    short columnsDisplay;  // the display of the columns' records (0: none)
    short menu = 0;        // the table's menu in the bar while it shows, menu 2 then taking
                           // the items of the next resource (help on the table); 0: the
                           // module's own menu, after the group's
    short tableThirds = 2; // the table's share of the split's height, in thirds
    bool secondStrip = false; // a second toolbar under the first, above the table
    bool noSubView = false;   // the table fills the display under its toolbar: no split,
                              // nothing under the table, no layout kept in the group
};

// The panes over the group's sets, and the group's displays the table's records open.
class VUVGroupeTablePanes : public VUVTablePanes {
public:
    explicit VUVGroupeTablePanes(const VUVGroupeTableLayout& layout)
        : VUVTablePanes(layout.tableSettingsID), mLayout(layout) {}

    void Build(VUVMainWindow* window, VUVMainWindowCellViewer& viewer, VUVUserTableModule& module, CPTable& table,
               CPTableTopLeft& corner, CPTableHeader& columns, CPTableHeader& rows, CPContainerView* upper);
    // The five controls: the lines of the cells (mode selected), the period, its dates,
    // the currency pop-up, then the button that fits the table.
    void AddToolbarItems(VUVMainWindow* window, CPViewToolbarView* strip, VUVUserTableModule& module,
                         short displayMode);
    // The period control (its length selected) and the period's dates, at the left.
    void AddPeriodItems(VUVMainWindow* window, CPViewToolbarView* strip, VUVUserTableModule& module);
    // The currency pop-up, then the button that fits the table, at the right.
    void AddDeviseItems(VUVMainWindow* window, CPViewToolbarView* strip, VUVUserTableModule& module);
    // The period control and the period's dates follow the module's period.
    void PeriodChanged(VUVUserTableModule& module);
    // The table's menu before the third of the bar, once; menu 2 gets the table's help.
    void InstallMenu();
    // The menu out again, menu 2 back to the usual help.
    void UninstallMenu();
    int32_t GetInsertedMenu() const { return mMenu; }
    // The split's divider at thirds of the display's height (two thirds is where it starts).
    static void PlaceDivider(VUVMainWindowDisplay& display, short height, short thirds);

    // The divider and the sub-view as the group keeps them for the module, when it does.
    VUVDisplayState* GetState(VUVMainWindowDisplay& display, VUVUserTableModule& module);
    void SetState(VUVMainWindowDisplay& display, VUVUserTableModule& module, VUVDisplayState* state);
    void DefaultState(VUVMainWindowDisplay& display, VUVUserTableModule& module);
    // The divider and the sub-view as the group keeps them for the module, nothing else.
    void RestoreLayout(VUVMainWindowDisplay& display, VUVUserTableModule& module);
    // Shows a display of the group (the records behind a table), record (non-zero)
    // selected in it; false when it is not built.
    static bool GoTo(VUVMainWindowDisplay& display, short id, short record = 0);

    const VUVGroupeTableLayout& GetLayout() const { return mLayout; }

private:
    // Where the group keeps the split's layout for the module; none without a split.
    CPResourceSet* Layouts(VUVUserTableModule& module) const;

    VUVGroupeTableLayout mLayout;
    int32_t mMenu = 0;
};

// A table module's menu after the group's (0 when it is already in the bar, or none).
int32_t VUVInstallGroupeTableMenu(short id);
void VUVRemoveGroupeTableMenu(int32_t& menu);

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
    void GetSubViewPrompt(unsigned char* text) override { VUVTablePanes::GetPrompt(text); }

    void AddToolbarItems(CPViewToolbarView* strip) override {
        mPanes.AddToolbarItems(this->GetMainWindow(), strip, *this, ViewerDisplayMode());
    }
    void DefaultState() override {
        VUVTablePanes::KeepFocus keep(this->GetMainWindow());
        ViewerResumes();
        mPanes.DefaultState(*this, *this);
    }
    void SetState(VUVDisplayState* state) override {
        VUVTablePanes::KeepFocus keep(this->GetMainWindow());
        ViewerResumes();
        mPanes.SetState(*this, *this, state);
    }
    VUVDisplayState* GetState() override {
        ViewerLeaves();
        return mPanes.GetState(*this, *this);
    }
    void SubViewCollapsed() override { SelectionChanged(); }
    void SubViewBeingUncollapsed() override { SelectionChanged(); }
    void BecomeTheTarget() override { mPanes.Focus(this->GetMainWindow()); }
    // The display's keys (char); the module's own entry (unsigned char) stays callable.
    bool HandleKeyDown(char character, short modifiers) override {
        return VUVTablePanes::BackToRows(this->GetMainWindow(), character, modifiers);
    }
    using V::HandleKeyDown;
    // The group's menus, then the module's own after them while the display shows.
    void InstallMenus() override {
        VUVMainWindowGroupeDisplay::InstallMenus();
        if (mPanes.GetLayout().menu > 0) mPanes.InstallMenu();
        else if (mMenu <= 0) mMenu = VUVInstallGroupeTableMenu(V::GetModuleMenuID());
    }
    void UninstallMenus() override {
        mPanes.UninstallMenu();
        VUVRemoveGroupeTableMenu(mMenu);
        VUVMainWindowGroupeDisplay::UninstallMenus();
    }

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
        const short height = mArea ? mArea->GetHeight() : short(0);
        CPContainerView* upper = mPanes.GetLayout().noSubView ? mArea : this->MakeSplit(mArea);
        mArea = nullptr;
        VUVGroupeTablePanes::PlaceDivider(*this, height, mPanes.GetLayout().tableThirds);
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
    int32_t mMenu = 0;
};

CPControl* VUVGroupeTableDevisePopUp(const VUVGroupeTablePanes& panes);

template <class V> CPControl* VUVMainWindowGroupeTableDisplay_T<V>::GetDeviseMenuControl() {
    return VUVGroupeTableDevisePopUp(mPanes);
}
