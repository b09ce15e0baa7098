#include "displays/account/VUVMainWindowCompteWebDisplay.h"

#include "account/VUVCompte.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "core/CocoaStrings.h"
#include "displays/account/VUVMainWindowCompteInternetDisplay.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowWeb.h"
#include "platform/kit/PlatformControl.h"
#include "platform/web/PlatformWebEngine.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPControl.h"
#include "ui/CPMenuBar.h"
#include "ui/CPTextField.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

namespace {

constexpr long kFollowWidth = 16, kFollowSize = 16 | 32, kFixed = 12;
constexpr short kStripHeight = 34;
enum : uint32_t { kStripID = 21, kWebID = 1, kStatusID = 1 };

CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

} // namespace

VUVMainWindowCompteWebDisplay::VUVMainWindowCompteWebDisplay(VUVMainWindow* window, short documentItem,
                                                             short display, CPContainerView* area, VUVCompte* compte)
    : VUVCompteWeb(*compte, true),
      VUVMainWindowCompteDisplay_T<VUVCompteWeb>(window, documentItem, display, area, compte, this) {
    CPWindow* host = WindowOf(window);
    ICompteWeb(host);
    mStrip.reset(new CPViewToolbarView(host, area, kStripID, 0, 0, -1, kStripHeight, kFollowWidth, false));
    mWeb.reset(new VUVCompteWebView(*this, nullptr, nullptr, host, area, kWebID, 0, kStripHeight, -1, -1,
                                    kFollowSize));
    SetWebView(mWeb.get());
    if (CPContainerView* bottom = window->GetBottomView()) {
        mStatus.reset(new VUVCompteWebBottomView(*this, *mWeb, host, bottom, kStatusID, 0, 0, -1, -1, kFollowSize,
                                                 true));
        SetBottomView(mStatus.get());
    }
    AddToolbarItems(mStrip.get());
    DoGoHome();
}

VUVMainWindowCompteWebDisplay::~VUVMainWindowCompteWebDisplay() {
    // The status listens to the page and the strip's controls to the view: they go first.
    SetAddressField(nullptr);
    SetNavigationControl(nullptr);
    SetBottomView(nullptr);
    mStatus.reset();
    mStrip.reset();
    SetWebView(nullptr);
    mWeb.reset();
}

void VUVMainWindowCompteWebDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    if (!strip) return;
    CPWindow* host = WindowOf(GetMainWindow());
    const bool recent = CPGetSystemVersion() >= 0x1050;
    const long top = recent ? 3 : 5;
    const unsigned char none[1] = {0};
    CPCommandHandler* module = static_cast<VUVCompteWeb*>(this);
    CPBroadcaster* page = mWeb.get();
    auto* navigation = new CPSegmentedControl(module, page, host, strip, 1, 0, 5, 80, 26, kFixed,
                                              kCPSegmentMomentary, kCPSegmentedPlain);
    navigation->AddImageSegment(CPStringFromUTF8("vtb_nav_previous.png"), kVUVCompteWebBack, false);
    navigation->AddImageSegment(CPStringFromUTF8("vtb_nav_next.png"), kVUVCompteWebForward, false);
    if (PlatformSegmentedControl* segments = navigation->GetPlatformSegmentedControl()) {
        segments->SetLabel(0, "Page précédente");
        segments->SetLabel(1, "Page suivante");
        segments->SetIdentifier("navigation");
        segments->SetAccessibleName("Pages précédente et suivante");
    }
    strip->AddControl(navigation, kVUVViewToolbarLeft);
    SetNavigationControl(navigation);
    const auto button = [&](const char* name, const char* image, const char* tip, uint32_t command, uint32_t id,
                            VUVViewToolbarItemPosition side) {
        auto* made = new CPImageButton(CPStringFromUTF8(image), CPStringFromUTF8(tip), module, page, command, host, strip, id, 0, top, 40, 26,
                                       kFixed, kCPMomentaryButton, none);
        if (PlatformView* view = made->GetCocoaView()) view->SetIdentifier(name);
        strip->AddControl(made, side);
        made->UpdateState();
    };
    button("accueil", "vtb_web_home.tiff", "Retourner à la page de départ", kVUVCompteWebHome, 2, kVUVViewToolbarLeft);
    button("memoriser", "vtb_remember.tiff", "Définir la page courante comme la page du site de la banque",
           kVUVCompteWebSaveURL, 5, kVUVViewToolbarLeft);
    button("recharger", "vtb_web_reload.tiff", "Recharger la page courante", kVUVCompteWebReload, 3,
           kVUVViewToolbarLeft);
    button("arreter", "vtb_web_stop.tiff", "Arrêter le chargement de la page courante", kVUVCompteWebStop, 4,
           kVUVViewToolbarLeft);
    button("identifiant", "vtb_web_login.tiff", "Saisir votre identifiant", kVUVCompteWebWriteLogin, 6,
           kVUVViewToolbarLeft);
    button("solde", "vtb_web_solde.tiff", "Lire et mémoriser le solde sélectionné", kVUVCompteWebReadSolde, 7,
           kVUVViewToolbarLeft);
    auto* field = new CPTextField(module, page, kVUVCompteWebLoadURL, host, strip, 8, 0, top, 40, 26, kFixed, none,
                                  false, 255, false);
    if (PlatformControl* control = field->GetPlatformControl()) {
        control->SetToolTip("Adresse de la page");
        control->SetAccessibleName("Adresse de la page");
        control->SetIdentifier("adresse");
    }
    strip->AddControl(field, kVUVViewToolbarStretching);
    SetAddressField(field);
    button("agrandir", "vtb_web_increase.tiff", "Augmenter la taille des caractères", kVUVCompteWebLargerText, 9,
           kVUVViewToolbarRight);
    button("reduire", "vtb_web_decrease.tiff", "Diminuer la taille des caractères", kVUVCompteWebSmallerText, 10,
           kVUVViewToolbarRight);
    button("navigateur", "vtb_web_browser.tiff", "Afficher la page courante dans le navigateur par défaut",
           kVUVCompteWebViewInBrowser, 11, kVUVViewToolbarRight);
    UpdateNavigation();
}

void VUVMainWindowCompteWebDisplay::GoToRapprochementInternet() { GoToCompteDisplay(kVUVCompteInternetDisplay); }

void VUVMainWindowCompteWebDisplay::SetState(VUVDisplayState* state) {
    // Only a web address comes back: the state holds what the page had loaded.
    if (!state || state->pageAddress.empty() || !mWeb) return;
    if (!VUVMainWindowWebDisplay::IsTypedAddressAllowed(state->pageAddress)) return;
    unsigned char address[256] = {0};
    stringToPString(state->pageAddress.c_str(), address);
    mWeb->SetURL(address);
}

VUVDisplayState* VUVMainWindowCompteWebDisplay::GetState() {
    auto* state = new VUVDisplayState;
    // The page shown, wherever the links led.
    if (mWeb) state->pageAddress = mWeb->GetPlatformWebView().URL();
    return state;
}

void VUVMainWindowCompteWebDisplay::InstallMenus() {
    VUVMainWindowCompteDisplay::InstallMenus();
    InstallDisplayMenu(kVUVCompteWebMenuID);
}

void VUVMainWindowCompteWebDisplay::UninstallMenus() {
    RemoveDisplayMenu();
    VUVMainWindowCompteDisplay::UninstallMenus();
}

VUVMainWindowDisplay* VUVMakeCompteWebDisplay(VUVMainWindow& window, short documentItem, short id,
                                              CPContainerView* area, VUVCompte& compte) {
    // The site's module is the account's one: while its own window shows it, that
    // window comes to the front instead.
    if (VUVModule* open = compte.GetCompteWeb()) {
        open->MoveToFront();
        return nullptr;
    }
    return new VUVMainWindowCompteWebDisplay(&window, documentItem, id, area, &compte);
}
