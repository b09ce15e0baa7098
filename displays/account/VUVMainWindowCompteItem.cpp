#include "displays/account/VUVMainWindowCompteItem.h"

#include "account/VUVCompte.h"
#include "app/VUVContainer.h"
#include "cocoa/CocoaHierarchicViewController.h"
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

// Mac Roman title of a UTF-8 literal.
struct Title {
    explicit Title(const char* utf8) { stringToPString(utf8, p); }
    operator const unsigned char*() const { return p; }
    unsigned char p[256] = {};
};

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

// The title of the filters row that stands for no particular filter set.
constexpr short kSetNames = 359, kNoFilterSetIndex = 50;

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

// The rows that open and close: the only ids a saved state may name.
constexpr short kGroupRows[] = {kVUVCompteTresorerieGroup, kVUVCompteAnalyseGroup, kVUVCompteFiltresGroup,
                                kVUVCompteParametresGroup};

// A group display and the account's counterpart shown when switching to an account.
struct Counterpart {
    short groupe;
    short compte;
};
constexpr Counterpart kCounterparts[] = {
    {1001, 2001}, {1005, 2002}, {1201, 2101}, {1202, 2102}, {1203, 2103}, {1204, 2104},
    {1205, 2105}, {1206, 2106}, {1301, 2201}, {1500, 2300}, {1600, 2400}, {1900, 2900},
    {1903, 2902}, {1904, 2903}, {1907, 2905}, {3000, 2920}, {3001, 2921}, {3051, 2922},
};

// The account displays built so far, each by its maker.
struct Maker {
    short id;
    VUVMainWindowDisplay* (*make)(VUVMainWindow&, short documentItem, short id, CPContainerView* area,
                                  VUVCompte& compte);
};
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
    if (id >= kVUVCompteFiltresDisplayID && id <= kVUVCompteFiltresLastDisplayID) return &kFiltresMaker;
    for (const Maker& m : kMakers)
        if (m.id == id) return &m;
    return nullptr;
}

CPHierarchicViewItem Row(short id, const unsigned char* title, short icon, bool selectable) {
    return CPHierarchicViewItem(id, title, icon, selectable);
}

// A leaf, chosen only when its display is built.
CPHierarchicViewItem LeafRow(short id, const unsigned char* title, short icon) {
    return Row(id, title, icon, VUVMainWindowCompteItem::HasDisplay(id));
}

} // namespace

VUVMainWindowCompteItem::Link::Link(VUVCompte& compte) : mCompte(&compte) { compte.AddListener(this, true); }

void VUVMainWindowCompteItem::Link::Forget() {
    if (VUVCompte* compte = Get()) compte->RemoveListener(this);
}

VUVMainWindowCompteItem::VUVMainWindowCompteItem(VUVMainWindow& window, CPHierarchicView& displays,
                                                 VUVCompte& compte)
    : VUVMainWindowDocumentItem(window, displays), mLink(compte), mCompte(&compte) {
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
    for (const Counterpart& c : kCounterparts)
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

void VUVMainWindowCompteItem::AddFilterRows(int32_t parent, long index, int32_t* ref) {
    mCompte = mLink.Get();
    CPResourceSet* sets = mCompte ? mCompte->GetFiltersSets() : nullptr;
    const short count = sets ? sets->GetResourcesCount() : short(0);
    if (count == 0) {
        const CPHierarchicViewItem leaf = LeafRow(kVUVCompteFiltresDisplay, Title("Filtres"), kIconFiltres);
        index ? mDisplays.InsertItem(parent, index, leaf, ref) : mDisplays.AddItem(parent, leaf, ref);
        return;
    }
    const CPHierarchicViewItem group = Row(kVUVCompteFiltresGroup, Title("Filtres"), 0, false);
    if (!(index ? mDisplays.InsertGroup(parent, index, group, ref) : mDisplays.AddGroup(parent, group, ref))) return;
    int32_t child = 0;
    mDisplays.AddItem(*ref, LeafRow(kVUVCompteFiltresDisplay, CPString(kSetNames, kNoFilterSetIndex), kIconFiltres),
                      &child);
    // Row ids follow the sets' index order, not their record ids.
    for (short i = 1; i <= count && kVUVCompteFiltresDisplay + i < kVUVCompteFiltresDisplay + 99; ++i) {
        Str255 name = {};
        sets->GetResourceName(sets->GetNthResource(i, true), name);
        mDisplays.AddItem(*ref, LeafRow(short(kVUVCompteFiltresDisplay + i), name, kIconFiltres), &child);
    }
}

void VUVMainWindowCompteItem::Install(bool select, short previousItem, short previousDisplay) {
    mCompte = mLink.Get();
    const bool titres = mCompte && mCompte->HasTitres();
    const auto section = [&](int32_t* space, short spaceHeight, int32_t* group, short id, const char* title) {
        mDisplays.AddSpace(0, spaceHeight, space);
        mDisplays.AddGroup(0, Row(id, Title(title), 0, false), group);
    };
    const auto leaves = [&](int32_t group, const Leaf* first, const Leaf* last) {
        int32_t child = 0;
        for (const Leaf* leaf = first; leaf != last; ++leaf) {
            if (!titres && (leaf->id == kPortefeuille || leaf->id == kTitres)) continue;
            mDisplays.AddItem(group, LeafRow(leaf->id, Title(leaf->title), leaf->icon), &child);
        }
    };
    // The rows reach the pane at once, the whole tree laid out one time.
    struct Adding {
        CocoaHierarchicViewController* controller;
        explicit Adding(CocoaHierarchicViewController* c) : controller(c) {
            if (controller) controller->beginAdding();
        }
        ~Adding() {
            if (controller) controller->endAdding();
        }
    };
    std::optional<Adding> adding(std::in_place, mDisplays.Controller());
    section(&mTopSpace, 2, &mTresorerie, kVUVCompteTresorerieGroup, "Suivi de trésorerie");
    leaves(mTresorerie, std::begin(kTresorerieLeaves), std::end(kTresorerieLeaves));
    section(&mAnalyseSpace, 10, &mAnalyse, kVUVCompteAnalyseGroup, "Analyse");
    AddFilterRows(mAnalyse, 0, &mFilters);
    int32_t child = 0;
    mDisplays.AddItem(mAnalyse, LeafRow(kDetail, Title("Détail"), kIconDetail), &child);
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
    CPResourceSet* settings = mCompte ? mCompte->GetPreferences() : nullptr;
    if (!settings) return;
    CPHierViewState saved;
    if (!VUVReadDisplayListState(*settings, saved)) return;
    // Only the sections this tree has, each once: a damaged record names others.
    CPHierViewState state;
    std::vector<int32_t> seen;
    for (uint32_t n = 1; n <= saved.GetNumItems(); ++n) {
        CPHierViewItemState item;
        saved.GetArrayItem(n, item);
        if (std::find(std::begin(kGroupRows), std::end(kGroupRows), item.id) == std::end(kGroupRows) ||
            std::find(seen.begin(), seen.end(), item.id) != seen.end())
            continue;
        seen.push_back(item.id);
        state.AddItem(item);
    }
    // A record that names no section of this tree leaves the default opening.
    if (state.GetNumItems() == 0 && saved.GetNumItems() != 0) return;
    mDisplays.SetState(state);
}

void VUVMainWindowCompteItem::SaveState() {
    mCompte = mLink.Get();
    CPResourceSet* settings = mCompte ? mCompte->GetPreferences() : nullptr;
    if (!settings || !mTresorerie) return;
    CPHierViewState state;
    mDisplays.GetState(state);
    const unsigned char empty[1] = {0};
    settings->SaveArray(kVUVDisplayListStateID, empty, state);
}

void VUVMainWindowCompteItem::Uninstall() {
    mCompte = mLink.Get();
    if (mParameters) mWindow.SetCompteParametersExpanded(mDisplays.IsExpanded(mParameters));
    if (mCompte) SaveState();
    for (int32_t* ref : {&mTopSpace, &mTresorerie, &mAnalyseSpace, &mAnalyse, &mParametersSpace, &mParameters}) {
        if (*ref) mDisplays.DeleteItem(*ref);
        *ref = 0;
    }
    mFilters = 0;
    VUVMainWindowDocumentItem::Uninstall();
}

void VUVMainWindowCompteItem::RefreshSubDisplayList(short display, short row) {
    if (display != kVUVCompteFiltresDisplay) return;
    long index = 0;
    bool groupOpen = false, leafOpen = false;
    int32_t old = 0;
    CPHierarchicViewItem item;
    bool found =
        mAnalyse && mDisplays.GetChildIndexByID(mAnalyse, kVUVCompteFiltresGroup, &index, &item, &groupOpen, &old);
    if (!found)
        found = mAnalyse &&
                mDisplays.GetChildIndexByID(mAnalyse, kVUVCompteFiltresDisplay, &index, &item, &leafOpen, &old);
    if (found) {
        mDisplays.DeleteItem(old);
        mFilters = 0;
        AddFilterRows(mAnalyse, index, &mFilters);
        if (mFilters) mDisplays.ExpandItem(mFilters, row != 0 || groupOpen || leafOpen);
    }
    if (row != 0) mDisplays.SelectItemByID(row);
}

std::unique_ptr<VUVMainWindowDocumentItem> VUVMakeCompteItem(VUVMainWindow& window, CPHierarchicView& displays,
                                                             VUVCompte& compte) {
    return std::make_unique<VUVMainWindowCompteItem>(window, displays, compte);
}
