#include "displays/account/VUVMainWindowCompteListeDisplay.h"

#include "cocoa/CocoaListViewController.h"
#include "core/CocoaStrings.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPControl.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPSimplePanes.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

namespace {

constexpr long kFollowWidth = 16, kFollowSize = 16 | 32;
constexpr short kStripHeight = 34, kButtonTop = 3, kButtonWidth = 40, kButtonHeight = 26, kBottomHeight = 16;
enum : uint32_t { kAddCommand = 950, kModifyCommand = 951, kDeleteCommand = 952, kSortCommand = 955,
                  kDefaultColumnsCommand = 600 };
enum : uint32_t { kStripID = 1, kListID = 2, kBottomID = 6 };

// Each display: the list it shows and the tips of its add, delete and edit buttons.
struct ListeDisplay {
    short id;
    VUVCompteListeKind kind;
    const char* add;
    const char* remove;
    const char* edit;
};
constexpr ListeDisplay kDisplays[] = {
    {2904, VUVCompteListeKind::kChequiers, "Ajouter un nouveau chéquier", "Supprimer un chéquier",
     "Modifier un chéquier"},
    {2905, VUVCompteListeKind::kModes, "Ajouter un mode de paiement", "Supprimer un mode de paiement",
     "Modifier un mode de paiement"},
    {2906, VUVCompteListeKind::kOpAutos, "Ajouter une opération automatique", "Supprimer une opération automatique",
     "Modifier une opération automatique"},
    {2907, VUVCompteListeKind::kOpPreds, "Ajouter une nouvelle opération prédéfinie",
     "Supprimer une opération prédéfinie", "Modifier une opération prédéfinie"},
    {2908, VUVCompteListeKind::kSousOpPreds, "Ajouter une sous-opération prédéfinie",
     "Supprimer une sous-opération prédéfinie", "Modifier une sous-opération prédéfinie"},
    {2909, VUVCompteListeKind::kDestinations, "Ajouter un nouveau compte de destination de virement",
     "Supprimer un compte de detination de virement", "Modifier un compte de detination de virement"},
    {2910, VUVCompteListeKind::kLibelles, "Ajouter un nouveau libellé bancaire", "Supprimer un libellé bancaire",
     "Modifier un libellé bancaire"},
};

const ListeDisplay* Find(short id) {
    for (const ListeDisplay& d : kDisplays)
        if (d.id == id) return &d;
    return nullptr;
}

struct Text {
    explicit Text(const char* utf8) { stringToPString(utf8, p); }
    operator const unsigned char*() const { return p; }
    unsigned char p[256] = {};
};

CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

} // namespace

bool VUVMainWindowCompteListeDisplay::sKindOf(short display, VUVCompteListeKind* kind) {
    const ListeDisplay* d = Find(display);
    if (d && kind) *kind = d->kind;
    return d != nullptr;
}

VUVMainWindowCompteListeDisplay::VUVMainWindowCompteListeDisplay(VUVMainWindow* window, short documentItem,
                                                                 short display, CPContainerView* area,
                                                                 VUVCompte* compte, VUVCompteListeKind kind)
    : VUVCompteListe(window->GetSupervisor(), *compte, kind),
      VUVMainWindowCompteDisplay_T<VUVCompteListe>(window, documentItem, display, area, compte, this) {
    CPWindow* host = WindowOf(window);
    mStrip.reset(new CPViewToolbarView(host, area, kStripID, 0, 0, -1, kStripHeight, kFollowWidth, false));
    mList.reset(MakeListView(host, area, kListID, kStripHeight).release());
    if (CPContainerView* bottom = window->GetBottomView())
        mBottom.reset(new CPDataViewerBottomView(this, host, bottom, kBottomID, 0, 0, -1, kBottomHeight, kFollowSize));
    AddToolbarItems(mStrip.get());
    IDataViewer(host);
}

VUVMainWindowCompteListeDisplay::~VUVMainWindowCompteListeDisplay() {
    // The panes go before the viewer whose slots they fill.
    mBottom.reset();
    mList.reset();
    mStrip.reset();
}

void VUVMainWindowCompteListeDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    const ListeDisplay* tips = Find(GetDisplayID());
    if (!strip || !tips) return;
    CPWindow* host = WindowOf(GetMainWindow());
    const unsigned char none[1] = {0};
    const auto button = [&](const char* image, const char* tip, uint32_t command, CPCommandHandler* handler,
                            CPBroadcaster* source, VUVViewToolbarItemPosition side, uint32_t id) {
        auto* made = new CPImageButton(Text(image), Text(tip), handler, source, command, host, strip, id, 0, kButtonTop,
                                       kButtonWidth, kButtonHeight, 12, kCPMomentaryButton, none);
        strip->AddControl(made, side);
        made->UpdateState();
        return made;
    };
    CPCommandHandler* viewer = static_cast<VUVCompteListe*>(this);
    CPBroadcaster* source = static_cast<CPBroadcaster*>(this);
    mAdd = button("vtb_add.tiff", tips->add, kAddCommand, viewer, source, kVUVViewToolbarLeft, 1);
    mDelete = button("vtb_delete.tiff", tips->remove, kDeleteCommand, viewer, source, kVUVViewToolbarLeft, 1);
    mEdit = button("vtb_edit.tiff", tips->edit, kModifyCommand, viewer, source, kVUVViewToolbarLeft, 1);
    mSort = button("vtb_sort_alpha.tiff", "Trier par ordre alphabétique", kSortCommand, viewer, source,
                   kVUVViewToolbarLeft, 4);
    button("vtb_list_default_columns.tiff", "Présentation d'origine", kDefaultColumnsCommand, mList.get(), nullptr,
           kVUVViewToolbarRight, 4);
}

void VUVMainWindowCompteListeDisplay::SetState(VUVDisplayState* state) {
    if (!state || !mList) return;
    mList->ScrollTo(short(state->listPosition & 0xFFFF));
    mList->SetSelection(state->listSelection);
}

VUVDisplayState* VUVMainWindowCompteListeDisplay::GetState() {
    auto* state = new VUVDisplayState;
    if (mList) {
        state->listPosition = mList->GetScrollPosition();
        mList->GetSelection(state->listSelection);
    }
    return state;
}

void VUVMainWindowCompteListeDisplay::BecomeTheTarget() {
    CPWindow* host = WindowOf(GetMainWindow());
    if (host && mList && host->GetCocoaWindow())
        host->GetCocoaWindow()->MakeFirstResponder(mList->GetListController()->tableView());
}

VUVMainWindowDisplay* VUVMakeCompteListeDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVCompte& compte) {
    VUVCompteListeKind kind{};
    if (!VUVMainWindowCompteListeDisplay::sKindOf(id, &kind)) return nullptr;
    return new VUVMainWindowCompteListeDisplay(&window, documentItem, id, area, &compte, kind);
}
