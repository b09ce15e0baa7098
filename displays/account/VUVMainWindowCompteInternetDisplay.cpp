#include "displays/account/VUVMainWindowCompteInternetDisplay.h"

#include "account/VUVCompte.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "core/CocoaStrings.h"
#include "import/VUVInternetViews.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPControl.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

namespace {

constexpr long kFollowWidth = 16, kFollowSize = 16 | 32, kFixed = 12, kFollowRight = 2;
constexpr short kSoldesHeight = 50, kStripHeight = 34, kCornerWidth = 16;
enum : uint32_t { kSoldesID = 1, kStripID = 2, kDataID = 3, kCornerID = 4, kOpsID = 2, kBottomID = 1 };
// The operations' colour modes; the module's bank-data menu, before the display menu.
enum : short { kColoursMenu = 43, kBankMenu = 138 };

CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

// The lists' places and selections; the lower list's go in the sub-view's copies.
void Keep(CPListView* list, int32_t& position, std::vector<short>& selection) {
    if (!list) return;
    position = list->GetScrollPosition();
    list->GetSelection(selection);
}

void Restore(CPListView* list, int32_t position, const std::vector<short>& selection) {
    if (!list) return;
    list->ScrollTo(short(position & 0xFFFF));
    list->SetSelection(selection);
}

} // namespace

VUVMainWindowCompteInternetDisplay::VUVMainWindowCompteInternetDisplay(VUVMainWindow* window, short documentItem,
                                                                       short display, CPContainerView* area,
                                                                       VUVCompte* compte)
    : VUVCompteTel(*compte), VUVMainWindowCompteDisplay_T<VUVCompteTel>(window, documentItem, display, area, compte,
                                                                          this) {
    CPWindow* host = WindowOf(window);
    const short height = area->GetHeight();
    // The lower pane is the operations list itself.
    CPContainerView* upper = MakeSplit(area);
    CPContainerView* lower = GetSubViewContainer();
    VUVInternetViews& v = mViews;
    v.soldes = new VUVInternetSoldesView(*compte, *this, host, upper, kSoldesID, 0, 0, -1, kSoldesHeight, kFollowWidth);
    mStrip.reset(new CPViewToolbarView(host, upper, kStripID, 0, kSoldesHeight, -1, kStripHeight, kFollowWidth, false));
    const short listTop = kSoldesHeight + kStripHeight;
    v.data = new VUVInternetDataListView(*compte, *this, host, upper, kDataID, 0, listTop, -1, -1, kFollowSize);
    const short width = upper->GetWidth();
    v.dataCorner = new VUVInternetDisplayView(
        *v.data, host, upper, kCornerID,
        Rect{listTop, short(width - kCornerWidth), short(listTop + v.data->GetHeaderHeight()), width}, kFollowRight);
    if (lower) {
        v.operations = new VUVInternetOpListView(*compte, *this, host, lower, kOpsID, 0, 0, -1, -1, kFollowSize);
        v.opCorner = new VUVInternetOpDisplayView(
            GetOpOwner(), host, lower, kCornerID,
            Rect{0, short(width - kCornerWidth), short(v.operations->GetHeaderHeight()), width}, kFollowRight);
    }
    if (CPContainerView* bottom = window->GetBottomView())
        v.bottom = new VUVInternetBottomView(*compte, *this, host, bottom, kBottomID, 0, 0, -1, -1, kFollowSize);
    if (VUVMainWindowSplitView* split = GetSplitView()) split->SetPosition(1, short(height / 2));
    AddToolbarItems(mStrip.get());
    ICompteTel(host);
}

VUVMainWindowCompteInternetDisplay::~VUVMainWindowCompteInternetDisplay() {
    // The lines are written back while the views still stand; then the views go before
    // the panes that hold them.
    Close();
    SetColorsPullDownButton(nullptr);
    SetCartesPopUpButton(nullptr);
    VUVDisposeInternetViews(mViews);
    mColors = nullptr;
    mCartes = nullptr;
    mStrip.reset();
}

void VUVMainWindowCompteInternetDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    if (!strip) return;
    CPWindow* host = WindowOf(GetMainWindow());
    const bool recent = CPGetSystemVersion() >= 0x1050;
    const long top = recent ? 3 : 5;
    const unsigned char none[1] = {0};
    CPCommandHandler* module = static_cast<VUVCompteTel*>(this);
    CPBroadcaster* self = static_cast<VUVCompteTel*>(this);
    const auto place = [&](CPImageButton* made, const char* name, VUVViewToolbarItemPosition side) {
        if (PlatformView* view = made->GetCocoaView()) view->SetIdentifier(name);
        strip->AddControl(made, side);
        made->UpdateState();
    };
    const auto button = [&](const char* name, const char* image, const char* tip, uint32_t command, uint32_t id) {
        place(new CPImageButton(CPStringFromUTF8(image), CPStringFromUTF8(tip), module, self, command, host, strip, id, 0, top, 40, 26,
                                kFixed, kCPMomentaryButton, none),
              name, kVUVViewToolbarLeft);
    };
    const auto toggle = [&](const char* name, const char* image, const char* tip, uint32_t command, uint32_t id) {
        place(new CPPushOnPushOffImageButton(CPStringFromUTF8(image), CPStringFromUTF8(tip), module, self, command, host, strip, id, 0, top,
                                             40, 26, kFixed, kCPPushOnPushOffButton, none),
              name, kVUVViewToolbarLeft);
    };
    mColors = new CPImagePullDownButton(CPStringFromUTF8("vtb_colors_arrow.tiff"),
                                        CPStringFromUTF8("Choisir la couleur d'affichage des opérations"), module, self,
                                        kCmdTelColorsPopUp, host, strip, 3, 0, recent ? 2 : 6, 46, recent ? 28 : 24,
                                        kFixed, 0);
    VUVAddMenuResourceItems(*mColors, kColoursMenu);
    if (PlatformView* view = mColors->GetCocoaView()) view->SetIdentifier("couleurs");
    strip->AddControl(mColors, kVUVViewToolbarLeft);
    SetColorsPullDownButton(mColors);
    button("chercher", "vtb_search.tiff", "Chercher la première opération associée à l'écriture de la banque",
           kCmdTelFirstValid, 1);
    button("suivante", "vtb_search_next.tiff", "Chercher l'opération suivante associée à l'écriture de la banque",
           kCmdTelNextValid, 1);
    toggle("ignorer", "vtb_search_no.tiff", "Ne pas rapprocher/Rapprocher cette écriture", kCmdTelForget, 1);
    button("ajouter", "vtb_add.tiff", "Ajouter l'écriture de la banque à mes opérations", kCmdTelAddOperation, 1);
    button("pointer", "vtb_pointer.tiff", "Pointer l'opération avec l'écriture de la banque", kCmdTelPointer, 1);
    button("memoriser", "vtb_remember.tiff", "Mémoriser l'écriture de la banque dans les libellés bancaires",
           kCmdTelRemember, 1);
    toggle("encours", "vtb_consultation_encours.tiff", "Consulter l'encours carte bancaire", kCmdTelSwitchEncours, 1);
    toggle("debit-differe", "vtb_pointage_encours.tiff", "Pointer l'encours carte bancaire",
           kCmdTelSwitchDebitDiffere, 2);
    button("releve", "vtb_download_releve.tiff", "Charger le fichier du relevé Internet", kCmdTelLoadFile, 3);
    place(new CPImageButton(CPStringFromUTF8("vtb_list_default_columns.tiff"), CPStringFromUTF8("Présentation d'origine"), mViews.data,
                            nullptr, kCPDefaultColumnsCommand, host, strip, 4, 0, top, 40, 26, kFixed,
                            kCPMomentaryButton, none),
          "colonnes", kVUVViewToolbarRight);
}

// ---------------------------------------------------------------- the card views

void VUVMainWindowCompteInternetDisplay::MakeCartesPopUp() {
    CPViewToolbarView* strip = mStrip.get();
    if (mCartes || !strip) return;
    const bool recent = CPGetSystemVersion() >= 0x1050;
    mCartes = new CPPopUpButton(static_cast<VUVCompteTel*>(this), nullptr, kCmdTelSelectCarte,
                                WindowOf(GetMainWindow()), strip, 1, 0, recent ? 3 : 6, 150, recent ? 26 : 24, kFixed,
                                0);
    if (PlatformView* view = mCartes->GetCocoaView()) view->SetIdentifier("cartes");
    strip->AddControl(mCartes, kVUVViewToolbarLeft);
    SetCartesPopUpButton(mCartes);
    EncoursCartesChanged();
}

bool VUVMainWindowCompteInternetDisplay::ShowEncours() {
    MakeCartesPopUp();
    return VUVCompteTel::ShowEncours();
}

bool VUVMainWindowCompteInternetDisplay::ShowDebitDiffere(uint32_t shown) {
    MakeCartesPopUp();
    return VUVCompteTel::ShowDebitDiffere(shown);
}

bool VUVMainWindowCompteInternetDisplay::ShowOperations() {
    if (mCartes) {
        SetCartesPopUpButton(nullptr);
        if (mStrip) mStrip->RemoveControl(mCartes, true);
        mCartes = nullptr;
    }
    return VUVCompteTel::ShowOperations();
}

// ---------------------------------------------------------------- going elsewhere

void VUVMainWindowCompteInternetDisplay::DoUserShowInList(int32_t operation) {
    ShowInCompteList(VUVCompteTel::GetCompte(), operation);
}

void VUVMainWindowCompteInternetDisplay::DoUserShowLibellesBancaires() {
    GoToCompteDisplay(kVUVCompteLibellesDisplay);
}

// ---------------------------------------------------------------- what is kept

void VUVMainWindowCompteInternetDisplay::RestoreLayout() {
    RestoreSplitLayout(VUVCompteTel::GetCompte().GetModuleDisplayPrefs(), GetModuleID());
}

void VUVMainWindowCompteInternetDisplay::DefaultState() { RestoreLayout(); }

void VUVMainWindowCompteInternetDisplay::SetState(VUVDisplayState* state) {
    RestoreLayout();
    if (!state) return;
    Restore(mViews.data, state->listPosition, state->listSelection);
    Restore(mViews.operations, state->subListPosition, state->subListSelection);
}

VUVDisplayState* VUVMainWindowCompteInternetDisplay::GetState() {
    auto* state = new VUVDisplayState;
    SaveSplitLayout(VUVCompteTel::GetCompte().GetModuleDisplayPrefs(), GetModuleID());
    Keep(mViews.data, state->listPosition, state->listSelection);
    Keep(mViews.operations, state->subListPosition, state->subListSelection);
    return state;
}

void VUVMainWindowCompteInternetDisplay::InstallMenus() {
    VUVMainWindowCompteDisplay::InstallMenus();
    InstallDisplayMenu(kBankMenu);
}

void VUVMainWindowCompteInternetDisplay::UninstallMenus() {
    RemoveDisplayMenu();
    VUVMainWindowCompteDisplay::UninstallMenus();
}

VUVMainWindowDisplay* VUVMakeCompteInternetDisplay(VUVMainWindow& window, short documentItem, short id,
                                                   CPContainerView* area, VUVCompte& compte) {
    // The lines are the one module's, written to one file: while its own window has
    // them, that window comes to the front instead.
    if (VUVModule* open = compte.GetCompteInternet()) {
        open->MoveToFront();
        return nullptr;
    }
    return new VUVMainWindowCompteInternetDisplay(&window, documentItem, id, area, &compte);
}
