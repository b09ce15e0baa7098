#include "displays/account/VUVMainWindowCompteListeDisplay.h"

#include "mainwindow/VUVMainWindow.h"
#include "ui/CPDataViewerPanes.h"

namespace {

enum : uint32_t { kStripID = 1, kListID = 2 };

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
      VUVMainWindowCompteDisplay_T<VUVCompteListe>(window, documentItem, display, area, compte, this),
      mPanes(kStripID, kListID) {
    mPanes.Build(window, area, this, [this](CPWindow* host, CPContainerView* where, uint32_t id, short top) {
        return MakeListView(host, where, id, top).release();
    });
    AddToolbarItems(mPanes.Strip());
    IDataViewer(window->GetWindow());
}

VUVMainWindowCompteListeDisplay::~VUVMainWindowCompteListeDisplay() { mPanes.Release(); }

void VUVMainWindowCompteListeDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    const ListeDisplay* tips = Find(GetDisplayID());
    if (!tips) return;
    mPanes.AddButtons(GetMainWindow(), strip, {tips->add, tips->remove, tips->edit},
                      static_cast<VUVCompteListe*>(this), static_cast<CPBroadcaster*>(this));
}

void VUVMainWindowCompteListeDisplay::SetState(VUVDisplayState* state) { mPanes.SetState(state); }

VUVDisplayState* VUVMainWindowCompteListeDisplay::GetState() { return mPanes.GetState(); }

void VUVMainWindowCompteListeDisplay::BecomeTheTarget() { mPanes.Focus(GetMainWindow()); }

VUVMainWindowDisplay* VUVMakeCompteListeDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVCompte& compte) {
    VUVCompteListeKind kind{};
    if (!VUVMainWindowCompteListeDisplay::sKindOf(id, &kind)) return nullptr;
    return new VUVMainWindowCompteListeDisplay(&window, documentItem, id, area, &compte, kind);
}
