// An account's analysis tables in the main window: the balance of its categories by
// month (all of them, or only the income, expense or savings ones), its allocations by
// month and its cross table of categories by allocation. Each is the account's analysis
// module placed in the main window, over a strip that chooses the lines of the cells, the
// period and the currency, shows the period's dates and fits the table; below the table
// the lines behind the clicked cell, the chart of the clicked row or column, or a prompt.
// The module keeps its settings and period in the account; the split's layout is kept in
// the account per module (the four category balances share theirs). The commands that edit
// the categories or the allocations show the account's lists of them instead.
#pragma once

#include "accountmodules/VUVCompteAffectations.h"
#include "accountmodules/VUVCompteBilan.h"
#include "accountmodules/VUVCompteBilanCroise.h"
#include "core/CPException.h"
#include "displays/VUVTablePanes.h"
#include "displays/account/VUVMainWindowCompteDisplay.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "mainwindow/VUVMainWindowTableView.h"
#include "records/VUVCompteDisplaySets.h"

#include <utility>

// The displays and what the go-to commands show.
enum : short {
    kVUVCompteBilanDisplay = 2101,
    kVUVCompteBilanRecettesDisplay = 2102,
    kVUVCompteBilanDepensesDisplay = 2103,
    kVUVCompteBilanEpargneDisplay = 2104,
    kVUVCompteBilanAffectationsDisplay = 2105,
    kVUVCompteBilanCroiseDisplay = 2106,
    kVUVCompteCategoriesDisplay = 2902,
    kVUVCompteAffectationsDisplay = 2903,
};
// The analysis menu inserted while a table shows (the cross table's own resource is
// inserted under the same id), and the help menu's items meanwhile.
enum : short {
    kVUVAnalysisMenuID = 2500,
    kVUVAnalysisHelpItems = 2501,
    kVUVCroiseAnalysisMenu = 3000,
    kVUVCroiseAnalysisHelpItems = 3001,
};
// What sets one analysis display apart; the module's id keys the table's settings record
// and the split's saved layout.
struct VUVCompteAnalysisLayout {
    uint32_t tablePane;  // the table view's pane id
    short menu;          // resource of the menu inserted as the analysis menu
    short menuID;        // the id it has in the bar
    short helpItems;     // resource of the help menu's items
    struct GoTo {
        uint32_t command; // 0: none
        short display;    // the account's display the command shows
    };
    GoTo goTos[2];
};

// Inserts the analysis menu (once) and the help items; takes them out again.
void VUVInstallAnalysisMenus(const VUVCompteAnalysisLayout& layout, int32_t& menu);
// The lower pane's menu (the detail's or the chart's) goes with them.
void VUVRemoveAnalysisMenus(int32_t& menu, int32_t& subViewMenu);
// The account's module is shown in its own window: that window comes to the front.
bool VUVAnalysisInOwnWindow(VUVModule* module);
// The go-to of that command, or null.
const VUVCompteAnalysisLayout::GoTo* VUVFindAnalysisGoTo(const VUVCompteAnalysisLayout& layout, uint32_t command);
// The currency pop-up as the module reads it.
CPControl* VUVAnalysisDevisePopUp(const VUVTablePanes& panes);

// The display over analysis module V: V first, then the account display bound to V, then
// the cell viewer. The concrete display starts V in the main window between BuildPanes
// and Started.
template <class V>
class VUVMainWindowCompteTableDisplay_T : public V,
                                          public VUVMainWindowTableDisplay_T<V, VUVMainWindowCompteDisplay_T<V>> {
    using Table = VUVMainWindowTableDisplay_T<V, VUVMainWindowCompteDisplay_T<V>>;

public:
    // viewerArgs: what V is made from.
    template <class... ViewerArgs>
    VUVMainWindowCompteTableDisplay_T(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                      VUVCompte* compte, const VUVCompteAnalysisLayout& layout,
                                      ViewerArgs&&... viewerArgs)
        : V(std::forward<ViewerArgs>(viewerArgs)...),
          Table(static_cast<CPLifeControler*>(static_cast<V*>(this)), window, documentItem, display, area, compte,
                static_cast<V*>(this)),
          mPanes(V::GetModuleID()), mLayout(layout), mArea(area) {}

    ~VUVMainWindowCompteTableDisplay_T() override {
        mBuilt = false;
        // The detail or chart under the table reads it: it goes first, then the view the
        // module follows.
        this->DeleteSubDisplay();
        V::SetTableView(nullptr);
        mPanes.Release();
    }

    VUVMainWindowTableView* GetTableView() override { return mPanes.GetTableView(); }
    void GetSubViewPrompt(unsigned char* text) override { VUVTablePanes::GetPrompt(text); }

    void AddToolbarItems(CPViewToolbarView* strip) override {
        mPanes.AddAnalysisControls(this->GetMainWindow(), strip, static_cast<V*>(this), this->mPeriod,
                                   VUVGetUserPreferences(), kVUVCmdMenuDevise, V::GetDisplayMode());
    }
    void InstallMenus() override {
        VUVMainWindowCompteDisplay::InstallMenus();
        VUVInstallAnalysisMenus(mLayout, mMenu);
    }
    void UninstallMenus() override {
        int32_t subViewMenu = this->GetSubViewMenu();
        VUVRemoveAnalysisMenus(mMenu, subViewMenu);
        this->SetSubViewMenu(subViewMenu);
        VUVMainWindowCompteDisplay::UninstallMenus();
    }
    void DefaultState() override {
        mPanes.DefaultState(*this, Layouts(), V::GetModuleID());
        PeriodChanged();
    }
    void SetState(VUVDisplayState* state) override {
        mPanes.SetState(*this, Layouts(), V::GetModuleID(), state);
        PeriodChanged();
    }
    VUVDisplayState* GetState() override { return mPanes.GetState(*this, Layouts(), V::GetModuleID()); }
    void SubViewCollapsed() override { SelectionChanged(); }
    void SubViewBeingUncollapsed() override { SelectionChanged(); }
    // Once the pane is open again its sub-view can be built.
    void SubViewUncollapsed() override { SelectionChanged(); }
    void BecomeTheTarget() override { mPanes.Focus(this->GetMainWindow()); }

    // The go-to commands show the account's lists; the others go the usual way.
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        if (VUVFindAnalysisGoTo(mLayout, command)) {
            if (enabled) *enabled = true;
            if (checked) *checked = false;
            return true;
        }
        return Table::GetCommandState(command, enabled, checked);
    }
    bool DoCommand(uint32_t command) override {
        // An account outside the group, or without its row, goes nowhere.
        if (const auto* g = VUVFindAnalysisGoTo(mLayout, command)) return this->GoToCompteDisplay(g->display), true;
        return Table::DoCommand(command);
    }

    // The module's news.
    void SelectionChanged() override {
        if (mBuilt) mPanes.SelectionChanged(*this);
    }
    // The dates follow the period; the period control keeps the segment it shows.
    void PeriodChanged() override {
        V::PeriodChanged();
        mPanes.UpdatePeriodText();
    }
    void DisplayModeChanged() override { mPanes.DisplayModeChanged(V::GetDisplayMode()); }
    CPControl* GetDeviseMenuControl() override { return VUVAnalysisDevisePopUp(mPanes); }

    const VUVTablePanes& GetPanes() const { return mPanes; }
    const VUVCompteAnalysisLayout& GetLayout() const { return mLayout; }

protected:
    // The split (the table two thirds high), the strip and the table view over V's table.
    template <class Table_>
    void BuildPanes(Table_& table, CPTableTopLeft& corner, CPTableHeader& columns, CPTableHeader& rows) {
        VUVCompte& compte = V::GetCompte();
        VUVTableSets sets;
        sets.settings = compte.GetTablePrefs();
        sets.positions = compte.GetWindowPos();
        sets.pageSetups = compte.GetPageSetup();
        sets.layouts = compte.GetModuleDisplayPrefs();
        CPContainerView* area = std::exchange(mArea, nullptr);
        if (!area) throw CPException(kParamErr);
        const short height = area->GetHeight();
        CPContainerView* upper = this->MakeSplit(area);
        mPanes.Build(this->GetMainWindow(), *this, *this, table, corner, columns, rows, sets, upper, mLayout.tablePane);
        if (VUVMainWindowSplitView* split = this->GetSplitView()) split->SetPosition(1, short(height * 2 / 3));
        AddToolbarItems(mPanes.GetToolbar());
    }
    // V started: it follows the table view, its currency shows, the lower pane follows.
    void Started() {
        V::SetTableView(mPanes.GetTableView());
        V::SetMenuDevise(V::GetDeviseCode());
        mBuilt = true;
        SelectionChanged();
    }
    CPResourceSet* Layouts() { return V::GetCompte().GetModuleDisplayPrefs(); }

    VUVTablePanes mPanes;

private:
    VUVCompteAnalysisLayout mLayout;
    CPContainerView* mArea; // only while building
    int32_t mMenu = 0;
    bool mBuilt = false; // the selection is followed only while the display is whole
};

// All the categories (2101).
class VUVMainWindowCompteBilanDisplay : public VUVMainWindowCompteTableDisplay_T<VUVCompteBilan> {
public:
    VUVMainWindowCompteBilanDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                    VUVCompte* compte);
};

// The categories of one kind: 2 income (2102), 1 expenses (2103), 3 savings (2104).
class VUVMainWindowCompteSubBilanDisplay : public VUVMainWindowCompteTableDisplay_T<VUVCompteSubBilan> {
public:
    VUVMainWindowCompteSubBilanDisplay(VUVMainWindow* window, short documentItem, short display,
                                       CPContainerView* area, VUVCompte* compte, TypeOfBilan kind);
};
class VUVMainWindowCompteBilanRecettesDisplay : public VUVMainWindowCompteSubBilanDisplay {
public:
    VUVMainWindowCompteBilanRecettesDisplay(VUVMainWindow* window, short documentItem, short display,
                                            CPContainerView* area, VUVCompte* compte)
        : VUVMainWindowCompteSubBilanDisplay(window, documentItem, display, area, compte, 2) {}
};
class VUVMainWindowCompteBilanDepensesDisplay : public VUVMainWindowCompteSubBilanDisplay {
public:
    VUVMainWindowCompteBilanDepensesDisplay(VUVMainWindow* window, short documentItem, short display,
                                            CPContainerView* area, VUVCompte* compte)
        : VUVMainWindowCompteSubBilanDisplay(window, documentItem, display, area, compte, 1) {}
};
class VUVMainWindowCompteBilanEpargneDisplay : public VUVMainWindowCompteSubBilanDisplay {
public:
    VUVMainWindowCompteBilanEpargneDisplay(VUVMainWindow* window, short documentItem, short display,
                                           CPContainerView* area, VUVCompte* compte)
        : VUVMainWindowCompteSubBilanDisplay(window, documentItem, display, area, compte, 3) {}
};

// The allocations by month (2105).
class VUVMainWindowCompteBilanAffectationsDisplay : public VUVMainWindowCompteTableDisplay_T<VUVCompteAffectations> {
public:
    VUVMainWindowCompteBilanAffectationsDisplay(VUVMainWindow* window, short documentItem, short display,
                                                CPContainerView* area, VUVCompte* compte);
};

// The cross table (2106): its row and column records' commands show the account's lists.
class VUVMainWindowCompteBilanCroiseDisplay : public VUVMainWindowCompteTableDisplay_T<VUVCompteBilanCroise> {
public:
    VUVMainWindowCompteBilanCroiseDisplay(VUVMainWindow* window, short documentItem, short display,
                                          CPContainerView* area, VUVCompte* compte);
    void DoCmdCategories() override { GoToCompteDisplay(kVUVCompteCategoriesDisplay); }
    void DoCmdAffectations() override { GoToCompteDisplay(kVUVCompteAffectationsDisplay); }
};

// The analysis display of that id (2101 to 2106); null for another id, or while the
// module's own window is open (that window comes to the front instead).
VUVMainWindowDisplay* VUVMakeCompteAnalysisDisplay(VUVMainWindow& window, short documentItem, short id,
                                                   CPContainerView* area, VUVCompte& compte);
