// An account's downloaded bank lines in the main window, beside its operations: the
// balances, the strip of matching and reconciling commands and the lines above; the
// account's operations below; the module's status in the window's bottom bar. The
// display is the account's bank-data module, so matching, adding and reconciling work
// as in its own window. What it keeps: in the account, the divider's place and whether
// the operations show; in the window's state, both lists' places and selected lines.
#pragma once

#include "displays/account/VUVMainWindowCompteDisplay.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "import/VUVCompteTel.h"

class CPImageButton;
class CPImagePullDownButton;
class CPPopUpButton;
class CPViewToolbarView;

enum : short { kVUVCompteInternetDisplay = 2004, kVUVCompteLibellesDisplay = 2910 };

class VUVMainWindowCompteInternetDisplay : public VUVCompteTel,
                                           public VUVMainWindowCompteDisplay_T<VUVCompteTel> {
public:
    VUVMainWindowCompteInternetDisplay(VUVMainWindow* window, short documentItem, short display,
                                       CPContainerView* area, VUVCompte* compte);
    ~VUVMainWindowCompteInternetDisplay() override;

    // The card views put the cards pop-up at the end of the strip's left side; the
    // bank lines take it away.
    bool ShowEncours() override;
    bool ShowDebitDiffere(uint32_t shown) override;
    bool ShowOperations() override;
    // The account's register on the operation; the account's bank labels.
    void DoUserShowInList(int32_t operation) override;
    void DoUserShowLibellesBancaires() override;

    VUV_DISPLAY_OVERRIDES;
    void DefaultState() override;
    void BecomeTheTarget() override {}
    // The operations are the lower pane itself: no sub-display is made.
    VUVMainWindowDisplay* MakeSubView(short, CPContainerView*) override { return nullptr; }

    CPViewToolbarView* GetStrip() const { return mStrip.get(); }
    CPPopUpButton* GetCartesPopUp() const { return mCartes; }

private:
    void MakeCartesPopUp();
    void RestoreLayout();

    VUVDisplayPane<CPViewToolbarView> mStrip; // deletes its controls
    // Owned by the strip.
    CPImagePullDownButton* mColors = nullptr;
    CPPopUpButton* mCartes = nullptr;
};

VUVMainWindowDisplay* VUVMakeCompteInternetDisplay(VUVMainWindow& window, short documentItem, short id,
                                                   CPContainerView* area, VUVCompte& compte);
