// The bank's web site of an account in the main window: the page under a strip of
// browser controls (back and forward, home, remember the address, reload, stop, type
// the login, read the balance, the address field, text size, the user's own browser),
// its loading status in the window's bottom bar. The display is the account's bank web
// module, so its downloads, balance and login work as in its own window. What it keeps:
// the page shown, loaded again when the user comes back.
#pragma once

#include "accountmodules/VUVCompteWeb.h"
#include "displays/account/VUVMainWindowCompteDisplay.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"

class CPViewToolbarView;

enum : short { kVUVCompteWebDisplay = 2003 };

class VUVMainWindowCompteWebDisplay : public VUVCompteWeb, public VUVMainWindowCompteDisplay_T<VUVCompteWeb> {
public:
    VUVMainWindowCompteWebDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                  VUVCompte* compte);
    ~VUVMainWindowCompteWebDisplay() override;

    // A statement taken over: the account's reconciliation, in this window.
    void GoToRapprochementInternet() override;
    // The state: the page shown, by its address.
    VUV_DISPLAY_OVERRIDES;
    void BecomeTheTarget() override {}

    CPViewToolbarView* GetStrip() const { return mStrip.get(); }

private:
    VUVDisplayPane<CPViewToolbarView> mStrip; // deletes its controls
    VUVDisplayPane<VUVCompteWebView> mWeb;
    VUVDisplayPane<VUVCompteWebBottomView> mStatus;
};

VUVMainWindowDisplay* VUVMakeCompteWebDisplay(VUVMainWindow& window, short documentItem, short id,
                                              CPContainerView* area, VUVCompte& compte);
