// The account's settings in the main window: the tabbed form, saved with "Enregistrer", in
// a scroller filling the display area. The tab shown is kept in the window's state, so
// coming back to the same account shows the tab left.
#pragma once

#include "displays/VUVPrefsFormPanes.h"
#include "displays/account/VUVMainWindowCompteDisplay.h"
#include "ui/CPWindowOwner.h"

class CPScrollerView;
class VUVComptePrefsTabForWindowFormView;

enum : short { kVUVComptePrefsDisplay = 2901 };

class VUVMainWindowComptePrefsDisplay : public CPWindowOwner, public VUVMainWindowCompteDisplay_T<CPWindowOwner> {
public:
    VUVMainWindowComptePrefsDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                    VUVCompte* compte);
    ~VUVMainWindowComptePrefsDisplay() override;

    void AddToolbarItems(CPViewToolbarView*) override {}
    // The account's go-to commands, then the form's ("Enregistrer", "Par défaut"), then the owner's.
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    VUVDisplayState* GetState() override { return mPanes.GetState(); }
    void SetState(VUVDisplayState* state) override { mPanes.SetState(CPWindowOwner::GetWindow(), state); }
    void BecomeTheTarget() override { mPanes.Focus(); }

    VUVComptePrefsTabForWindowFormView* GetForm() const;
    CPScrollerView* GetScroller() const { return mPanes.Scroller(); }

private:
    VUVPrefsFormPanes mPanes;
};

VUVMainWindowDisplay* VUVMakeComptePrefsDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVCompte& compte);
