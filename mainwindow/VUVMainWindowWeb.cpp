#include "mainwindow/VUVMainWindowWeb.h"

#include "app/VUVContainer.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "core/CocoaStrings.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/kit/PlatformControl.h"
#include "platform/web/PlatformWebEngine.h"
#include "script/CPWebAccess.h"
#include "ui/CPControl.h"
#include "ui/CPPrintPreview.h"
#include "ui/CPTextField.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

namespace {

// Resizing flags: following the parent's width, its height.
constexpr long kFollowWidth = 16, kFollowSize = 16 | 32;
constexpr short kStripHeight = 34, kButtonTop = 3, kButtonWidth = 40, kButtonHeight = 26;
constexpr short kNavigationWidth = 80, kFieldTop = 5, kFieldHeight = 22;
enum : uint32_t { kStripID = 1, kWebID = 2, kWebAloneID = 1, kStatusID = 1 };

const unsigned char* P(const char* text, Str255 buffer) { return stringToPString(text, buffer); }

} // namespace

// ---------------------------------------------------------------- the web view

VUVMainWindowWebView::VUVMainWindowWebView(VUVMainWindowWebDisplay* display, CPWindow* window, CPPane* parent,
                                           uint32_t id, long left, long top, long width, long height, long resizing,
                                           CPCommandHandler* handler)
    : CPWebView(display->GetSupervisor(), window, parent, id, left, top, width, height, resizing, handler),
      mDisplay(display) {}

void VUVMainWindowWebView::PageLoadingStarted(const unsigned char* url) {
    CPWebView::PageLoadingStarted(url);
    if (mDisplay) mDisplay->DisplayURL(url);
}

void VUVMainWindowWebView::PageLoadingFinished() {
    CPWebView::PageLoadingFinished();
    if (!mDisplay) return;
    mDisplay->UpdateNavigation();
    mDisplay->PageLoadingFinished();
}

// ---------------------------------------------------------------- the display

VUVMainWindowWebDisplay::VUVMainWindowWebDisplay(VUVMainWindow* window, short documentItem, short display,
                                                 CPContainerView* area, CPPlateformWindowOwnerSupervisor& supervisor,
                                                 const std::string& address, bool toolbar)
    : CPWindowOwner(supervisor), VUVMainWindowDisplay_T<CPWindowOwner>(window, documentItem, display, area, this),
      mWithToolbar(toolbar), mAddress(address) {
    CPWindow* shown = window ? window->GetWindow() : nullptr;
    // Links of the program's own pages carry commands for the application.
    CPCommandHandler* application = gContainer;
    if (mWithToolbar) {
        mStrip = new CPViewToolbarView(shown, area, kStripID, 0, 0, -1, kStripHeight, kFollowWidth, false);
        mWeb = new VUVMainWindowWebView(this, shown, area, kWebID, 0, kStripHeight, -1, -1, kFollowSize, application);
    } else {
        mWeb = new VUVMainWindowWebView(this, shown, area, kWebAloneID, 0, 0, -1, -1, kFollowSize, application);
    }
    if (CPContainerView* bottom = window ? window->GetBottomView() : nullptr)
        mStatus = new CPWebStatusView(mWeb, shown, bottom, kStatusID, 0, 0, -1, -1, kFollowSize, false);
    if (mStrip) AddToolbarItems(mStrip);
    LoadAddress(mAddress);
}

VUVMainWindowWebDisplay::~VUVMainWindowWebDisplay() {
    // The page stops telling the display anything before its parts go.
    if (mStrip) {
        mStrip->DetachFromParent();
        delete mStrip; // with its controls
        mStrip = nullptr;
    }
    if (mStatus) {
        mStatus->DetachFromParent();
        delete mStatus;
        mStatus = nullptr;
    }
    if (mWeb) {
        mWeb->DetachFromParent();
        delete mWeb;
        mWeb = nullptr;
    }
}

void VUVMainWindowWebDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    if (!strip) return;
    CPWindow* window = GetMainWindow() ? GetMainWindow()->GetWindow() : nullptr;
    Str255 text = {}, help = {}, empty = {};
    const unsigned char* none = P("", empty);
    mNavigation = new CPSegmentedControl(this, mWeb, window, strip, 1, 0, kButtonTop, kNavigationWidth, kButtonHeight,
                                         0, kCPSegmentMomentary, kCPSegmentedPlain);
    mNavigation->AddImageSegment(P("vtb_nav_previous.png", text), kVUVWebBackCommand, false);
    mNavigation->AddImageSegment(P("vtb_nav_next.png", text), kVUVWebForwardCommand, false);
    // Named for screen readers; the pictures stay what is drawn.
    if (PlatformSegmentedControl* segments = mNavigation->GetPlatformSegmentedControl()) {
        segments->SetLabel(0, "Page précédente");
        segments->SetLabel(1, "Page suivante");
        segments->SetIdentifier("navigation");
    }
    strip->AddControl(mNavigation, kVUVViewToolbarLeft);
    const auto button = [&](const char* image, const char* tip, uint32_t command) {
        auto* b = new CPImageButton(P(image, text), P(tip, help), this, mWeb, command, window, strip, 1, 0, kButtonTop,
                                    kButtonWidth, kButtonHeight, 0, kCPMomentaryButton, none);
        return b;
    };
    mHome = button("vtb_web_home.tiff", "Retourner à la page de départ", kVUVWebHomeCommand);
    strip->AddControl(mHome, kVUVViewToolbarLeft);
    mReload = button("vtb_web_reload.tiff", "Actualiser la page courante", kVUVWebReloadCommand);
    strip->AddControl(mReload, kVUVViewToolbarLeft);
    mStop = button("vtb_web_stop.tiff", "Arrêter le chargement de la page en cours", kVUVWebStopCommand);
    strip->AddControl(mStop, kVUVViewToolbarLeft);
    mAddressField = new CPTextField(this, mWeb, kVUVWebGoCommand, window, strip, 1, 0, kFieldTop, 200, kFieldHeight, 0,
                                    none, false, 255, false);
    if (PlatformControl* field = mAddressField->GetPlatformControl()) {
        field->SetToolTip("Adresse de la page");
        field->SetIdentifier("adresse");
    }
    strip->AddControl(mAddressField, kVUVViewToolbarStretching);
    mBrowser = button("vtb_web_browser.tiff", "Afficher la page courante dans le navigateur par défaut",
                      kVUVWebShowInBrowserCommand);
    strip->AddControl(mBrowser, kVUVViewToolbarRight);
    for (CPControl* control : std::initializer_list<CPControl*>{mHome, mReload, mStop, mBrowser})
        control->UpdateState();
    UpdateNavigation();
}

void VUVMainWindowWebDisplay::UpdateNavigation() {
    PlatformSegmentedControl* segments = mNavigation ? mNavigation->GetPlatformSegmentedControl() : nullptr;
    if (!segments || !mWeb) return;
    segments->SetEnabled(0, mWeb->CanGoBack());
    segments->SetEnabled(1, mWeb->CanGoForward());
}

void VUVMainWindowWebDisplay::GetURLEditField(unsigned char* text) {
    if (!text) return;
    text[0] = 0;
    if (mAddressField) mAddressField->GetText(text, 255);
}

void VUVMainWindowWebDisplay::DisplayURL(const unsigned char* url) {
    if (mAddressField) mAddressField->SetText(url, -1, false);
}

void VUVMainWindowWebDisplay::LoadAddress(const std::string& address) {
    Str255 url = {};
    mWeb->SetURL(stringToPString(address, url));
}

void VUVMainWindowWebDisplay::DefaultState() {}

void VUVMainWindowWebDisplay::SetState(VUVDisplayState* state) {
    if (state && !state->pageAddress.empty() && state->pageAddress != mAddress) LoadAddress(state->pageAddress);
}

VUVDisplayState* VUVMainWindowWebDisplay::GetState() {
    Str255 url = {};
    mWeb->GetURL(url);
    auto* state = new VUVDisplayState;
    state->pageAddress = stringWithPString(url);
    return state;
}

bool VUVMainWindowWebDisplay::IsTypedAddressAllowed(const std::string& address) {
    if (address.empty()) return false;
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7F) return false;
    if (address.find("://") == std::string::npos) {
        // A bare name goes to the secure site of that name; a colon in it may only
        // bring a port ("exemple.fr:8080"), not a scheme ("javascript:", "file:").
        const std::string host = address.substr(0, address.find_first_of("/?#"));
        const size_t colon = host.find(':');
        if (colon == std::string::npos) return true;
        const std::string port = host.substr(colon + 1);
        return colon > 0 && !port.empty() && port.find_first_not_of("0123456789") == std::string::npos;
    }
    const std::string scheme = PlatformSplitURL(address).scheme;
    return scheme == "http" || scheme == "https";
}

bool VUVMainWindowWebDisplay::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (checked) *checked = false;
    bool on = false;
    switch (command) {
    case kCPPageSetupCommand:
    case kCPPrintCommand:
    case kVUVWebHomeCommand:
        on = true;
        break;
    case kCPPrintPreviewCommand:
        on = false;
        break;
    case kVUVWebBackCommand:
        on = mWeb->CanGoBack();
        break;
    case kVUVWebForwardCommand:
        on = mWeb->CanGoForward();
        break;
    case kVUVWebReloadCommand:
        on = mWeb->CanReload();
        break;
    case kVUVWebStopCommand:
        on = mWeb->CanStopLoading();
        break;
    case kVUVWebGoCommand:
    case kVUVWebShowInBrowserCommand: {
        Str255 text = {};
        GetURLEditField(text);
        on = text[0] > 0;
        break;
    }
    case kCPCloseCommand:
        // Closing is the main window's business, never the display's own.
        return false;
    default:
        return CPWindowOwner::GetCommandState(command, enabled, checked);
    }
    if (enabled) *enabled = on;
    return true;
}

bool VUVMainWindowWebDisplay::DoCommand(uint32_t command) {
    switch (command) {
    case kCPPageSetupCommand:
        mWeb->DoPageSetup();
        return true;
    case kCPPrintCommand:
        mWeb->DoPrint();
        return true;
    case kCPPrintPreviewCommand:
        return true;
    case kVUVWebHomeCommand:
        LoadAddress(mAddress);
        return true;
    case kVUVWebBackCommand:
        if (mWeb->CanGoBack()) mWeb->DoGoBack();
        return true;
    case kVUVWebForwardCommand:
        if (mWeb->CanGoForward()) mWeb->DoGoForward();
        return true;
    case kVUVWebReloadCommand:
        mWeb->DoReload();
        return true;
    case kVUVWebStopCommand:
        mWeb->DoStopLoading();
        return true;
    case kVUVWebGoCommand:
    case kVUVWebShowInBrowserCommand: {
        Str255 text = {};
        GetURLEditField(text);
        if (text[0] == 0) return true;
        // Only web addresses leave the field: a typed file or script address goes nowhere.
        const bool done = command == kVUVWebGoCommand
                              ? IsTypedAddressAllowed(stringWithPString(text)) && (mWeb->SetURL(text), true)
                              : CPDisplayWebBrowser(text);
        if (!done) CPBeep();
        return true;
    }
    case kCPCloseCommand:
        return false;
    default:
        return CPWindowOwner::DoCommand(command);
    }
}
