// An account's detail in the main window: the operations a search admits, with the
// detail's totals, notes, enclosures and currency, under a strip that asks for the
// criteria again, opens a detail window, and restores the columns. Shown the first time,
// it asks for its criteria at once (with the option key: one of the account's saved
// selections); coming back, it applies the criteria it had, with its columns, place and
// selected lines. A line shown goes to the account's register on that operation.
#pragma once

#include "displays/VUVDetailDisplayPanes.h"
#include "displays/account/VUVMainWindowCompteDisplay.h"
#include "mainwindow/VUVCompteDetail.h"

class CPViewToolbarView;

enum : short { kVUVCompteDetailDisplay = 2300 };

class VUVMainWindowCompteDetailDisplay : public VUVCompteDetail,
                                         public VUVMainWindowCompteDisplay_T<VUVCompteDetail> {
public:
    // The two currency codes are not used: the detail shows the account's currency.
    VUVMainWindowCompteDetailDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                     VUVCompte* compte, VUVDetailFilter& filter, unsigned long, unsigned long,
                                     ListTotauxViewMode mode, bool ownsFilter);
    ~VUVMainWindowCompteDetailDisplay() override;

    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    CPControl* GetDeviseMenuControl() override;
    CPControl* GetNotesPopUpMenuControl() override;
    CPControl* GetEnclosuresPopUpMenuControl() override;
    // The account's register, on that operation, when the account is one of the window's.
    void DoUserShowLine(VUVCompte& compte, int32_t operation) override;
    void InstallMenus() override;
    void UninstallMenus() override;
    void DefaultState() override;
    void SetState(VUVDisplayState* state) override;
    VUVDisplayState* GetState() override;
    void BecomeTheTarget() override {}

    CPViewToolbarView* GetStrip() const { return mPanes.GetStrip(); }

private:
    VUVDetailDisplayPanes mPanes;
};

VUVMainWindowDisplay* VUVMakeCompteDetailDisplay(VUVMainWindow& window, short documentItem, short id,
                                                 CPContainerView* area, VUVCompte& compte);
