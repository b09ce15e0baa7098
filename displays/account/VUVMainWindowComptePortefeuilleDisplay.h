// An account's portfolio in the main window: the securities table over a period, under a
// strip that updates the quotes, moves the period, shows its dates, chooses the currency
// and fits the table. Below it the selection's sub-view: the operations behind a cell, the
// selected security's quote page, or a prompt. The display is the account's securities
// module (so the account knows it as its portfolio, and the module's commands, totals and
// printing work unchanged). What it keeps: in the account, the divider's place and whether
// the sub-view shows; in the window's state, the table's scroll position and selection.
#pragma once

#include "accountmodules/VUVCompteTitres.h"
#include "displays/VUVPortefeuilleSubView.h"
#include "displays/account/VUVMainWindowCompteDisplay.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "mainwindow/VUVMainWindowTableView.h"

class CPImageButton;
class CPMainWindowPeriodStaticText;
class CPViewToolbarView;
class VUVDevisesPopUpButton;
class VUVMainWindowWebDisplay;
class VUVPeriodSegmentedControl;

// The account's securities list, which the portfolio's list command shows.
enum : short { kVUVCompteTitresListDisplay = 2401 };

class VUVMainWindowComptePortefeuilleDisplay
    : public VUVCompteTitres,
      public VUVMainWindowTableDisplay_T<VUVCompteTitres, VUVMainWindowCompteDisplay_T<VUVCompteTitres>> {
    using Table = VUVMainWindowTableDisplay_T<VUVCompteTitres, VUVMainWindowCompteDisplay_T<VUVCompteTitres>>;

public:
    VUVMainWindowComptePortefeuilleDisplay(VUVMainWindow* window, short documentItem, short display,
                                           CPContainerView* area, VUVCompte* compte);
    ~VUVMainWindowComptePortefeuilleDisplay() override;

    VUVMainWindowTableView* GetTableView() override { return mTable.get(); }
    void GetSubViewPrompt(unsigned char* text) override;

    void AddToolbarItems(CPViewToolbarView* strip) override;
    void InstallMenus() override;
    void UninstallMenus() override;
    void DefaultState() override;
    void SetState(VUVDisplayState* state) override;
    VUVDisplayState* GetState() override;
    void BecomeTheTarget() override;
    void SubViewCollapsed() override { SelectionChanged(); }
    void SubViewBeingUncollapsed() override { SelectionChanged(); }
    // Once the pane is open again its sub-view can be built.
    void SubViewUncollapsed() override { SelectionChanged(); }
    VUVMainWindowDisplay* MakeSubView(short id, CPContainerView* container) override;

    // The module's news.
    void SelectionChanged() override;
    void PeriodChanged() override;
    void DisplayTitreInfos() override;
    void DoCmdTitres() override;
    CPControl* GetDeviseMenuControl() override;

    // The cell viewer: a cell's operations below; a header's: the security's quote page.
    void ViewHeader(CPPlateformWindowOwnerSupervisor& supervisor, CPTableView& view, CPTableHeaderKind kind,
                    CPGraphicType type, const unsigned char* title, VUVWindowPosSet& positions) override;
    // A header opened: the selected security's editor; never a chart window.
    VUVGraph* OpenHeader(CPPlateformWindowOwnerSupervisor& supervisor, CPTableView& view, CPTableHeaderKind kind,
                         CPGraphicType type, const unsigned char* title, VUVWindowPosSet& positions) override;

    CPViewToolbarView* GetStrip() const { return mStrip.get(); }
    VUVPeriodSegmentedControl* GetPeriodControl() const { return mPeriod; }
    CPMainWindowPeriodStaticText* GetPeriodText() const { return mPeriodText; }
    // The column of the selection when it is one cell; 0 otherwise.
    short GetSelectedColumn();

private:
    // The selected security's quote page in container.
    VUVMainWindowWebDisplay* MakeQuotePage(CPContainerView* container, short titre);
    // The same for the selected security; null when none is.
    VUVMainWindowDisplay* SelectedQuotePage(CPContainerView* container);

    VUVDisplayPane<CPViewToolbarView> mStrip; // deletes its controls
    VUVDisplayPane<VUVMainWindowTableView> mTable;
    // Owned by the strip.
    VUVDevisesPopUpButton* mDevise = nullptr;
    VUVPeriodSegmentedControl* mPeriod = nullptr;
    CPImageButton* mUpdate = nullptr;
    CPMainWindowPeriodStaticText* mPeriodText = nullptr;
    bool mBuilt = false; // the selection is followed only while the display is whole
};

VUVMainWindowDisplay* VUVMakeComptePortefeuilleDisplay(VUVMainWindow& window, short documentItem, short id,
                                                       CPContainerView* area, VUVCompte& compte);
