// The web display of the main window: a page in a web view, with an optional browser
// strip (back and forward, home, reload, stop, the address, the default browser), and
// the page's loading status in the main window's bottom bar.
#pragma once

#include "mainwindow/VUVMainWindowDisplay.h"
#include "ui/CPWebView.h"
#include "ui/CPWindowOwner.h"

#include <string>

class CPImageButton;
class CPSegmentedControl;
class CPTextField;
class CPViewToolbarView;
class VUVMainWindowWebDisplay;

// Commands of the web display.
enum : uint32_t {
    kVUVWebHomeCommand = 990,
    kVUVWebBackCommand = 991,
    kVUVWebForwardCommand = 992,
    kVUVWebReloadCommand = 993,
    kVUVWebStopCommand = 994,
    kVUVWebGoCommand = 995,
    kVUVWebShowInBrowserCommand = 997,
};

// Tells its display when a page starts and finishes loading.
class VUVMainWindowWebView : public CPWebView {
public:
    VUVMainWindowWebView(VUVMainWindowWebDisplay* display, CPWindow* window, CPPane* parent, uint32_t id, long left,
                         long top, long width, long height, long resizing, CPCommandHandler* handler);
    void PageLoadingStarted(const unsigned char* url) override;
    void PageLoadingFinished() override;

private:
    VUVMainWindowWebDisplay* mDisplay; // not owned
};

class VUVMainWindowWebDisplay : public CPWindowOwner, public VUVMainWindowDisplay_T<CPWindowOwner> {
public:
    VUVMainWindowWebDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                            CPPlateformWindowOwnerSupervisor& supervisor, const std::string& address, bool toolbar);
    ~VUVMainWindowWebDisplay() override;

    // The text of the address field; empty without toolbar.
    virtual void GetURLEditField(unsigned char* text);
    // Shows the address in the address field; nothing without toolbar.
    virtual void DisplayURL(const unsigned char* url);
    virtual void PageLoadingFinished() {}
    // The back and forward segments follow the page's history.
    void UpdateNavigation();
    void AddToolbarItems(CPViewToolbarView* strip) override;
    VUVMainWindowWebView* GetWebView() const { return mWeb; }

    // The page left is shown again where it was.
    void DefaultState() override;
    void SetState(VUVDisplayState* state) override;
    VUVDisplayState* GetState() override;
    void InstallMenus() override { VUVMainWindowDisplay::InstallMenus(); }
    void BecomeTheTarget() override {}
    // The display answers for itself: no sub-display is offered a command.
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

    const std::string& GetAddress() const { return mAddress; }
    bool HasBrowserToolbar() const { return mWithToolbar; }
    CPViewToolbarView* GetToolbarStrip() const { return mStrip; }
    CPTextField* GetAddressField() const { return mAddressField; }

    // Whether an address typed by the user may be loaded: an http or https address, or
    // a bare host name (taken as https); no other scheme, no space or control character.
    static bool IsTypedAddressAllowed(const std::string& address);

private:
    void LoadAddress(const std::string& address);

    CPViewToolbarView* mStrip = nullptr;   // owned, with its controls
    VUVMainWindowWebView* mWeb = nullptr;  // owned
    CPWebStatusView* mStatus = nullptr;    // owned
    bool mWithToolbar;
    std::string mAddress;
    CPSegmentedControl* mNavigation = nullptr;
    CPImageButton* mHome = nullptr;
    CPImageButton* mReload = nullptr;
    CPImageButton* mStop = nullptr;
    CPImageButton* mBrowser = nullptr;
    CPTextField* mAddressField = nullptr;
};
