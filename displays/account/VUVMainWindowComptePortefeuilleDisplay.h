// An account's portfolio in the main window: the securities table over a period, under a
// strip that updates the quotes, moves the period, shows its dates, chooses the currency
// and fits the table. Below it the selection's sub-view: the operations behind a cell, the
// selected security's quote page, or a prompt. The display is the account's securities
// module, so the account knows it as its portfolio.
#pragma once

#include "accountmodules/VUVCompteTitres.h"
#include "displays/VUVPortefeuilleSubView.h"
#include "displays/account/VUVMainWindowCompteModuleTableDisplay.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"

class CPImageButton;
class CPMainWindowPeriodStaticText;
class CPViewToolbarView;
class VUVDevisesPopUpButton;
class VUVMainWindowWebDisplay;
class VUVPeriodSegmentedControl;

// The account's securities list, which the portfolio's list command shows.
enum : short { kVUVCompteTitresListDisplay = 2401 };

class VUVMainWindowComptePortefeuilleDisplay : public VUVMainWindowCompteModuleTableDisplay_T<VUVCompteTitres> {
public:
    VUVMainWindowComptePortefeuilleDisplay(VUVMainWindow* window, short documentItem, short display,
                                           CPContainerView* area, VUVCompte* compte);

    void GetSubViewPrompt(unsigned char* text) override;
    void AddToolbarItems(CPViewToolbarView* strip) override;
    // The kept layout, then the period's controls from the period restored.
    void DefaultState() override;
    void SetState(VUVDisplayState* state) override;
    VUVMainWindowDisplay* MakeSubView(short id, CPContainerView* container) override;

    // The module's news.
    void PeriodChanged() override;
    void DisplayTitreInfos() override;
    void DoCmdTitres() override;

    // The cell viewer: a cell's operations below; a header's: the security's quote page.
    void ViewHeader(CPPlateformWindowOwnerSupervisor& supervisor, CPTableView& view, CPTableHeaderKind kind,
                    CPGraphicType type, const unsigned char* title, VUVWindowPosSet& positions) override;
    // A header opened: the selected security's editor; never a chart window.
    VUVGraph* OpenHeader(CPPlateformWindowOwnerSupervisor& supervisor, CPTableView& view, CPTableHeaderKind kind,
                         CPGraphicType type, const unsigned char* title, VUVWindowPosSet& positions) override;

    VUVPeriodSegmentedControl* GetPeriodControl() const { return mPeriod; }
    CPMainWindowPeriodStaticText* GetPeriodText() const { return mPeriodText; }
    // The column of the selection when it is one cell; 0 otherwise.
    short GetSelectedColumn();

private:
    // The selected security's quote page in container.
    VUVMainWindowWebDisplay* MakeQuotePage(CPContainerView* container, short titre);
    // The same for the selected security; null when none is.
    VUVMainWindowDisplay* SelectedQuotePage(CPContainerView* container);

    // Owned by the strip.
    VUVPeriodSegmentedControl* mPeriod = nullptr;
    CPImageButton* mUpdate = nullptr;
    CPMainWindowPeriodStaticText* mPeriodText = nullptr;
};

VUVMainWindowDisplay* VUVMakeComptePortefeuilleDisplay(VUVMainWindow& window, short documentItem, short id,
                                                       CPContainerView* area, VUVCompte& compte);
