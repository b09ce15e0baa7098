#include "displays/account/VUVMainWindowCompteItem.h"

#include "account/VUVCompte.h"
#include "app/VUVContainer.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"
#include "displays/account/VUVMainWindowCompteAnalysisDisplays.h"
#include "displays/account/VUVMainWindowCompteDetailDisplay.h"
#include "displays/account/VUVMainWindowCompteFiltresDisplay.h"
#include "displays/account/VUVMainWindowCompteInternetDisplay.h"
#include "displays/account/VUVMainWindowCompteListDisplay.h"
#include "displays/account/VUVMainWindowCompteListeDisplay.h"
#include "displays/account/VUVMainWindowCompteNotesDisplay.h"
#include "displays/account/VUVMainWindowComptePortefeuilleDisplay.h"
#include "displays/account/VUVMainWindowComptePrefsDisplay.h"
#include "displays/account/VUVMainWindowCompteRelevesDisplay.h"
#include "displays/account/VUVMainWindowCompteTresoDisplay.h"
#include "displays/account/VUVMainWindowCompteWebDisplay.h"
#include "displays/group/VUVMainWindowGroupeItem.h"
#include "records/VUVCompteSettingsSets.h"
#include "records/VUVFilterSets.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace {

// Icons of the main window's list, by number.
enum : short {
    kIconWeb = 3,
    kIconListeOp = 6,
    kIconTresorerie = 7,
    kIconReleveInternet = 8,
    kIconReleves = 9,
    kIconFiltres = 16,
    kIconNotes = 18,
    kIconDetail = 19,
    kIconPortefeuille = 20,
    kIconResources = 25,
};

enum : short { kPortefeuille = 2400, kTitres = 2401, kDetail = 2300, kRapprochement = 2004 };

struct Leaf {
    short id;
    const char* title;
    short icon;
};

constexpr Leaf kTresorerieLeaves[] = {
    {kVUVCompteListDisplay, "Liste des opérations", kIconListeOp},
    {2002, "Courbe de trésorerie", kIconTresorerie},
    {2003, "Site web de la banque", kIconWeb},
    {kRapprochement, "Rapprochement Internet", kIconReleveInternet},
    {kVUVCompteRelevesDisplay, "Relevés bancaires", kIconReleves},
    {kPortefeuille, "Portefeuille", kIconPortefeuille},
    {kVUVCompteNotesDisplay, "Notes", kIconNotes},
};
constexpr Leaf kParametersLeaves[] = {
    {2901, "Préférences", kIconResources},
    {2902, "Catégories", kIconResources},
    {2903, "Affectations", kIconResources},
    {2920, "Affaires", kIconResources},
    {2905, "Modes de paiement", kIconResources},
    {2904, "Chéquiers", kIconResources},
    {2921, "Taux de TVA", kIconResources},
    {2922, "Tiers", kIconResources},
    {2909, "Destinations de virements", kIconResources},
    {2906, "Opérations automatiques", kIconResources},
    {2907, "Opérations prédéfinies", kIconResources},
    {2908, "Sous-op. prédéfinies", kIconResources},
    {2910, "Libellés bancaires", kIconResources},
    {kTitres, "Titres", kIconResources},
};

// The account displays built so far, each by its maker.
using Maker = VUVDisplayMaker<VUVCompte>;
constexpr Maker kMakers[] = {
    {kVUVCompteListDisplay, &VUVMakeCompteListDisplay},
    {kVUVComptePrefsDisplay, &VUVMakeComptePrefsDisplay},
    {2903, &VUVMakeCompteListeDisplay},
    {2904, &VUVMakeCompteListeDisplay},
    {2905, &VUVMakeCompteListeDisplay},
    {2906, &VUVMakeCompteListeDisplay},
    {2907, &VUVMakeCompteListeDisplay},
    {2908, &VUVMakeCompteListeDisplay},
    {2909, &VUVMakeCompteListeDisplay},
    {2910, &VUVMakeCompteListeDisplay},
    {kVUVCompteSelectionsDisplay, &VUVMakeCompteListeDisplay},
    {kVUVCompteDicoDisplay, &VUVMakeCompteListeDisplay},
    {2920, &VUVMakeCompteListeDisplay},
    {2921, &VUVMakeCompteListeDisplay},
    {2922, &VUVMakeCompteListeDisplay},
    // Securities and portfolio.
    {kTitres, &VUVMakeCompteListeDisplay},
    {kPortefeuille, &VUVMakeComptePortefeuilleDisplay},
    {kDetail, &VUVMakeCompteDetailDisplay},
    {kRapprochement, &VUVMakeCompteInternetDisplay},
    {2003, &VUVMakeCompteWebDisplay},
    {kVUVCompteRelevesDisplay, &VUVMakeCompteRelevesDisplay},
    {kVUVCompteNotesDisplay, &VUVMakeCompteNotesDisplay},
    {kVUVCompteTresoDisplay, &VUVMakeCompteTresoDisplay},
    // The account's categories.
    {2902, &VUVMakeCompteListeDisplay},
    // The analysis tables.
    {2101, &VUVMakeCompteAnalysisDisplay},
    {2102, &VUVMakeCompteAnalysisDisplay},
    {2103, &VUVMakeCompteAnalysisDisplay},
    {2104, &VUVMakeCompteAnalysisDisplay},
    {2105, &VUVMakeCompteAnalysisDisplay},
    {2106, &VUVMakeCompteAnalysisDisplay},
};
// The filter sets' displays, one per set after the one of no particular set.
constexpr Maker kFiltresMaker = {kVUVCompteFiltresDisplayID, &VUVMakeCompteFiltresDisplay};

const Maker* FindMaker(short id) {
    return VUVFindDisplayMaker(kMakers, kFiltresMaker, kVUVCompteFiltresLastDisplayID, id);
}

} // namespace

VUVMainWindowCompteItem::Link::Link(VUVCompte& compte) : mCompte(&compte) { compte.AddListener(this, true); }

void VUVMainWindowCompteItem::Link::Forget() {
    if (VUVCompte* compte = Get()) compte->RemoveListener(this);
}

VUVMainWindowCompteItem::VUVMainWindowCompteItem(VUVMainWindow& window, CPHierarchicView& displays,
                                                 VUVCompte& compte)
    : VUVMainWindowTreeItem(window, displays,
                            {kVUVCompteFiltresGroup, kVUVCompteFiltresDisplay, short(kVUVCompteFiltresDisplay + 98)}),
      mLink(compte), mCompte(&compte) {
    if (gContainer) gContainer->AddListener(this, true);
}

VUVMainWindowCompteItem::~VUVMainWindowCompteItem() {
    if (gContainer) gContainer->RemoveListener(this);
}

void VUVMainWindowCompteItem::ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void* data) {
    mCompte = mLink.Get();
    if (broadcastClass != kVUVContainerMessage || code != kVUVContainerCompteClosing || !mCompte || !data) return;
    if (dynamic_cast<VUVCompte*>(static_cast<VUVUserCompteServices*>(data)) != mCompte) return;
    // Kept now: the later Uninstall finds the account gone.
    SaveState();
    mLink.Forget();
    mCompte = nullptr;
}

short VUVMainWindowCompteItem::MapDisplay(short previousItem, short previousDisplay) {
    for (const VUVDisplayCounterpart& c : kVUVDisplayCounterparts)
        if (c.groupe == previousDisplay) return c.compte;
    if (previousItem <= 1000 || previousDisplay == 0) return kVUVCompteListDisplay;
    return previousDisplay;
}

bool VUVMainWindowCompteItem::HasDisplay(short id) { return FindMaker(id) != nullptr; }

VUVMainWindowDisplay* VUVMainWindowCompteItem::MakeDisplay(short id, CPContainerView* area) {
    mCompte = mLink.Get();
    const Maker* maker = FindMaker(id);
    // An account still opening (the container hears of it half-way) has no display yet.
    if (!mCompte || !mCompte->IsLoaded()) return nullptr;
    if (!maker || ((id == kPortefeuille || id == kTitres) && !mCompte->HasTitres())) return nullptr;
    return maker->make(mWindow, mWindow.GetSelectedDocumentItem(), id, area, *mCompte);
}

// A leaf is chosen only when its display is built.
bool VUVMainWindowCompteItem::IsRowShown(short id) const { return HasDisplay(id); }

CPResourceSet* VUVMainWindowCompteItem::GetFilterSets() const {
    VUVCompte* compte = mLink.Get();
    return compte ? compte->GetFiltersSets() : nullptr;
}

void VUVMainWindowCompteItem::Install(bool select, short previousItem, short previousDisplay) {
    mCompte = mLink.Get();
    const bool titres = mCompte && mCompte->HasTitres();
    const auto section = [&](int32_t* space, short spaceHeight, int32_t* group, short id, const char* title) {
        mDisplays.AddSpace(0, spaceHeight, space);
        mDisplays.AddGroup(0, CPHierarchicViewItem(id, VUVRowTitle(title), 0, false), group);
    };
    const auto leaves = [&](int32_t group, const Leaf* first, const Leaf* last) {
        int32_t child = 0;
        for (const Leaf* leaf = first; leaf != last; ++leaf) {
            if (!titres && (leaf->id == kPortefeuille || leaf->id == kTitres)) continue;
            mDisplays.AddItem(group, LeafRow(leaf->id, VUVRowTitle(leaf->title), leaf->icon), &child);
        }
    };
    std::optional<AddingRows> adding(std::in_place, mDisplays);
    section(&mTopSpace, 2, &mTresorerie, kVUVCompteTresorerieGroup, "Suivi de trésorerie");
    leaves(mTresorerie, std::begin(kTresorerieLeaves), std::end(kTresorerieLeaves));
    section(&mAnalyseSpace, 10, &mAnalyse, kVUVCompteAnalyseGroup, "Analyse");
    AddFilterRows(mAnalyse, 0, &mFilters);
    int32_t child = 0;
    mDisplays.AddItem(mAnalyse, LeafRow(kDetail, VUVRowTitle("Détail"), kIconDetail), &child);
    section(&mParametersSpace, 10, &mParameters, kVUVCompteParametresGroup, "Paramètres du compte");
    leaves(mParameters, std::begin(kParametersLeaves), std::end(kParametersLeaves));
    adding.reset();

    // Everything open, the parameters as the window last left them; a saved state
    // replaces both.
    mDisplays.ExpandAllItems(0, true);
    mDisplays.ExpandItem(mParameters, mWindow.GetCompteParametersExpanded());
    LoadState();

    if (!select) return;
    short id = MapDisplay(previousItem, previousDisplay);
    // A display not built yet, or the securities' of an account without: the operations
    // list, as for any display without a counterpart.
    if (!HasDisplay(id) || (!titres && (id == kPortefeuille || id == kTitres))) id = kVUVCompteListDisplay;
    mWindow.SelectDisplay(id, true);
    // An account still opening shows its display at the next idle tick, once it is whole.
    if (mCompte && !mCompte->IsLoaded()) mWindow.SetNextDocumentAndDisplay(0, id, true);
}

void VUVMainWindowCompteItem::LoadState() {
    mCompte = mLink.Get();
    LoadSectionsState(mCompte ? mCompte->GetPreferences() : nullptr,
                      {kVUVCompteTresorerieGroup, kVUVCompteAnalyseGroup, kVUVCompteFiltresGroup,
                       kVUVCompteParametresGroup});
}

void VUVMainWindowCompteItem::SaveState() {
    mCompte = mLink.Get();
    CPResourceSet* settings = mCompte ? mCompte->GetPreferences() : nullptr;
    if (settings && mTresorerie) SaveSectionsState(*settings);
}

void VUVMainWindowCompteItem::Uninstall() {
    mCompte = mLink.Get();
    if (mParameters) mWindow.SetCompteParametersExpanded(mDisplays.IsExpanded(mParameters));
    if (mCompte) SaveState();
    RemoveRows({&mTopSpace, &mTresorerie, &mAnalyseSpace, &mAnalyse, &mParametersSpace, &mParameters});
    mFilters = 0;
    VUVMainWindowDocumentItem::Uninstall();
}

void VUVMainWindowCompteItem::RefreshSubDisplayList(short display, short row) {
    if (display != kVUVCompteFiltresDisplay) return;
    RebuildFilterRows(mAnalyse, &mFilters, row);
    if (row != 0) mDisplays.SelectItemByID(row);
}

std::unique_ptr<VUVMainWindowDocumentItem> VUVMakeCompteItem(VUVMainWindow& window, CPHierarchicView& displays,
                                                             VUVCompte& compte) {
    return std::make_unique<VUVMainWindowCompteItem>(window, displays, compte);
}
