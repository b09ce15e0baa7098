#include "displays/group/VUVMainWindowGroupeItem.h"

#include "cocoa/CocoaHierarchicViewController.h"
#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"
#include "displays/group/VUVMainWindowGroupeAffairesDisplay.h"
#include "displays/group/VUVMainWindowGroupeBudgetDisplay.h"
#include "displays/group/VUVMainWindowGroupeCalculTVADisplay.h"
#include "displays/group/VUVMainWindowGroupeCategoriesDisplays.h"
#include "displays/group/VUVMainWindowGroupeColorsDisplay.h"
#include "displays/group/VUVMainWindowGroupeComptesDisplay.h"
#include "displays/group/VUVMainWindowGroupeCroiseDisplays.h"
#include "displays/group/VUVMainWindowGroupeDeclarationsTVADisplay.h"
#include "displays/group/VUVMainWindowGroupeDetailDisplay.h"
#include "displays/group/VUVMainWindowGroupeDevisesDisplay.h"
#include "displays/group/VUVMainWindowGroupeEncoursDisplays.h"
#include "displays/group/VUVMainWindowGroupeFacturesDisplays.h"
#include "displays/group/VUVMainWindowGroupeRepertoiresDisplay.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "displays/group/VUVMainWindowGroupeEcheancierDisplay.h"
#include "displays/group/VUVMainWindowGroupeFamillesDisplay.h"
#include "displays/group/VUVMainWindowGroupeFiltresDisplay.h"
#include "displays/group/VUVMainWindowGroupeImmosPlanDisplays.h"
#include "displays/group/VUVMainWindowGroupeModesDisplay.h"
#include "displays/group/VUVMainWindowGroupeMoisDisplays.h"
#include "displays/group/VUVMainWindowGroupePrefsDisplay.h"
#include "displays/group/VUVMainWindowGroupeTableauDeBordDisplay.h"
#include "displays/group/VUVMainWindowGroupeReportDisplays.h"
#include "displays/group/VUVMainWindowGroupeTauxTVADisplay.h"
#include "displays/group/VUVMainWindowGroupeTiersDisplays.h"
#include "displays/group/VUVMainWindowSegmentBars.h"
#include "displays/group/VUVMainWindowUpdateDevisesDisplay.h"
#include "displays/group/VUVMainWindowGroupeVentesDisplays.h"
#include "displays/group/VUVMainWindowUserTresoDisplay.h"
#include "group/VUVUserPreferences.h"
#include "records/VUVUserSynchroPrefs.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

// The group's portfolio, made in a source of its own: the group's securities and the
// accounts' give the same command names different numbers, so their headers never meet.
enum : short { kVUVGroupePortefeuilleDisplay = 1600 };
VUVMainWindowDisplay* VUVMakeGroupePortefeuilleDisplay(VUVMainWindow& window, short documentItem, short id,
                                                       CPContainerView* area, VUVUserPreferences& group);

namespace {

// Mac Roman title of a UTF-8 literal.
struct Title {
    explicit Title(const char* utf8) { stringToPString(utf8, p); }
    operator const unsigned char*() const { return p; }
    unsigned char p[256] = {};
};

CPHierarchicViewItem Row(short id, const unsigned char* title, short icon, bool selectable) {
    return CPHierarchicViewItem(id, title, icon, selectable);
}

// Icons of the main window's list, by number.
enum : short {
    kIconGroupe = 4,
    kIconTresorerie = 7,
    kIconFiltres = 16,
    kIconDetail = 19,
    kIconPortefeuille = 20,
    kIconEcheancier = 21,
    kIconResources = 25,
    kIconReport = 27,
    kIconShop = 28,
};

enum : short {
    kAccountsGroup = 1000,
    kAccountsList = 1001,
    kInvoicingGroup = 3010,
    kShopGroup = 3150,
    kActivityGroup = 1200,
    kFiltersGroup = 1300,
    kFiltersLeaf = 1301,
    kTiersGroup = 3050,
    kExtrasGroup = 3120,
    kParametersGroup = 1900,
};

// The title of the filters row that stands for no particular filter set.
constexpr short kSetNames = 359, kNoFilterSetIndex = 50;

struct Leaf {
    short id;
    const char* title;
    short icon;
};

constexpr Leaf kAccountsLeaves[] = {
    {kAccountsList, "Liste des comptes", kIconGroupe}, {1004, "Echéancier", kIconEcheancier},
    {1005, "Courbe de trésorerie", kIconTresorerie},  {1600, "Portefeuille", kIconPortefeuille},
    {1500, "Détail", kIconDetail},                    {1501, "Recherche d'opérations", kIconReport},
};
constexpr Leaf kInvoicingLeaves[] = {{3011, "Devis / BL / Factures", kIconReport}, {3020, "Ventes", kIconReport}};
constexpr Leaf kShopLeaves[] = {{3151, "Pimbrel - Site web", kIconShop}, {3152, "Pimbrel - Admin", kIconShop}};
constexpr Leaf kActivityLeaves[] = {
    {3080, "Recettes", kIconReport}, {3090, "Dépenses", kIconReport},     {3100, "Résultat", kIconReport},
    {3110, "Budget", kIconReport},   {3070, "Affectations", kIconReport}, {3060, "Affaires", kIconReport},
};
constexpr Leaf kTiersLeaves[] = {
    {3030, "Clients", kIconReport}, {3040, "Fournisseurs", kIconReport}, {3053, "Employés", kIconReport},
    {3056, "Associés", kIconReport}, {3057, "Autres", kIconReport},
};
constexpr Leaf kExtrasLeaves[] = {{3121, "TVA", kIconReport}, {3130, "Clôture", kIconReport},
                                  {3138, "Divers", kIconReport}};
constexpr Leaf kParametersLeaves[] = {
    {1901, "Préférences", kIconResources},        {1902, "Devises", kIconResources},
    {1907, "Modes de paiement", kIconResources},  {3001, "Taux de TVA", kIconResources},
    {1903, "Catégories", kIconResources},         {1905, "Postes budgétaires", kIconResources},
    {1906, "Familles comptables", kIconResources}, {1904, "Affectations", kIconResources},
    {3000, "Affaires", kIconResources},           {3051, "Tiers", kIconResources},
    {1910, "Répertoires", kIconResources},        {3200, "Articles", kIconResources},
    {1908, "Couleurs", kIconResources},
};

// The group rows that open and close: the only ids a saved state may name.
constexpr short kGroupRows[] = {kAccountsGroup, kInvoicingGroup, kShopGroup,  kActivityGroup,
                                kFiltersGroup,  kTiersGroup,     kExtrasGroup, kParametersGroup};

// An account's display and the group's counterpart shown when switching to the group.
struct Counterpart {
    short compte;
    short groupe;
};
constexpr Counterpart kCounterparts[] = {
    {2001, 1001}, {2002, 1005}, {2101, 1201}, {2102, 1202}, {2103, 1203}, {2104, 1204}, {2105, 1205},
    {2106, 1206}, {2201, 1301}, {2300, 1500}, {2400, 1600}, {2900, 1900}, {2902, 1903}, {2903, 1904},
    {2905, 1907}, {2920, 3000}, {2921, 3001}, {2922, 3051},
};

// The group displays built so far, each by its maker.
struct Maker {
    short id;
    VUVMainWindowDisplay* (*make)(VUVMainWindow&, short documentItem, short id, CPContainerView* area,
                                  VUVUserPreferences& group);
};
constexpr Maker kMakers[] = {
    {kVUVGroupeComptesDisplay, &VUVMakeGroupeComptesDisplay},
    {kVUVGroupeComptesWebDisplay, &VUVMakeGroupeComptesDisplay},
    {kVUVGroupeComptesTresorerieDisplay, &VUVMakeGroupeComptesDisplay},
    {kVUVGroupePrefsDisplay, &VUVMakeGroupePrefsDisplay},
    {kVUVUserTresoDisplay, &VUVMakeUserTresoDisplay},
    {kVUVGroupeEcheancierDisplay, &VUVMakeGroupeEcheancierDisplay},
    {1907, &VUVMakeGroupeModesDisplay},
    {1908, &VUVMakeGroupeColorsDisplay},
    {kVUVUpdateDevisesDisplay, &VUVMakeUpdateDevisesDisplay},
    {1906, &VUVMakeGroupeFamillesDisplay},
    {3001, &VUVMakeGroupeTauxTVADisplay},
    {3124, &VUVMakeGroupeDeclarationsTVADisplay},
    // The activity rows show their month table under their bar.
    {3060, &VUVMakeGroupeMoisDisplay},
    {3070, &VUVMakeGroupeMoisDisplay},
    {3080, &VUVMakeGroupeMoisDisplay},
    {3090, &VUVMakeGroupeMoisDisplay},
    {3100, &VUVMakeGroupeMoisDisplay},
    {3061, &VUVMakeGroupeAffairesDisplay},
    {3062, &VUVMakeGroupeMoisDisplay},
    {3063, &VUVMakeGroupeCroiseDisplay},
    {3064, &VUVMakeGroupeCroiseDisplay},
    {3065, &VUVMakeGroupeCroiseDisplay},
    {3072, &VUVMakeGroupeMoisDisplay},
    {3073, &VUVMakeGroupeCroiseDisplay},
    {3074, &VUVMakeGroupeCroiseDisplay},
    {3075, &VUVMakeGroupeCroiseDisplay},
    {3082, &VUVMakeGroupeMoisDisplay},
    {3083, &VUVMakeGroupeCroiseDisplay},
    {3084, &VUVMakeGroupeCroiseDisplay},
    {3085, &VUVMakeGroupeCroiseDisplay},
    {3092, &VUVMakeGroupeMoisDisplay},
    {3093, &VUVMakeGroupeCroiseDisplay},
    {3094, &VUVMakeGroupeCroiseDisplay},
    {3095, &VUVMakeGroupeCroiseDisplay},
    {kVUVGroupeRecettesDisplay, &VUVMakeGroupeCategoriesDisplay},
    {kVUVGroupeDepensesDisplay, &VUVMakeGroupeCategoriesDisplay},
    {3102, &VUVMakeGroupeMoisDisplay},
    {3103, &VUVMakeGroupeCroiseDisplay},
    {3104, &VUVMakeGroupeCroiseDisplay},
    // The group's parameter lists, and the segments that show them under a bar.
    {kVUVGroupeDevisesDisplay, &VUVMakeGroupeDevisesDisplay},
    {kVUVGroupeCategoriesDisplay, &VUVMakeGroupeCategoriesDisplay},
    {kVUVGroupeAffectationsDisplay, &VUVMakeGroupeCategoriesDisplay},
    {kVUVGroupePostesDisplay, &VUVMakeGroupeCategoriesDisplay},
    {1910, &VUVMakeGroupeRepertoiresDisplay},
    {kVUVGroupeAffairesDisplay, &VUVMakeGroupeAffairesDisplay},
    {3071, &VUVMakeGroupeCategoriesDisplay},
    {3101, &VUVMakeGroupeCategoriesDisplay},
    {3112, &VUVMakeGroupeCategoriesDisplay},
    {3113, &VUVMakeGroupeCategoriesDisplay},
    // The budget from the go-to commands, its row and its segment.
    {kVUVGroupeBudgetDisplay, &VUVMakeGroupeBudgetDisplay},
    {kVUVGroupeBudgetFamily, &VUVMakeGroupeBudgetDisplay},
    {kVUVGroupeBudgetSegment, &VUVMakeGroupeBudgetDisplay},
    {kVUVGroupePortefeuilleDisplay, &VUVMakeGroupePortefeuilleDisplay},
    {kVUVGroupeDetailDisplay, &VUVMakeGroupeDetailDisplay},
    {kVUVGroupeFindDisplay, &VUVMakeGroupeDetailDisplay},
    // Invoicing, sales and outstanding amounts.
    {kVUVGroupeFacturesRow, &VUVMakeGroupeFacturesDisplay},
    {kVUVGroupeFacturesDisplay, &VUVMakeGroupeFacturesDisplay},
    {kVUVGroupeArticlesSegment, &VUVMakeGroupeFacturesDisplay},
    {kVUVGroupeArticlesDisplay, &VUVMakeGroupeFacturesDisplay},
    {kVUVGroupeVentesRow, &VUVMakeGroupeVentesDisplay},
    {kVUVGroupeVentesParArticlesDisplay, &VUVMakeGroupeVentesDisplay},
    {kVUVGroupeVentesParClientsDisplay, &VUVMakeGroupeVentesDisplay},
    {kVUVGroupeEncoursClientsDisplay, &VUVMakeGroupeEncoursDisplay},
    {kVUVGroupeEncoursFournisseursDisplay, &VUVMakeGroupeEncoursDisplay},
    {kVUVGroupeEncoursRecettesDisplay, &VUVMakeGroupeEncoursDisplay},
    {kVUVGroupeEncoursDepensesDisplay, &VUVMakeGroupeEncoursDisplay},
    // The third parties: each bar's row and its list segment, and every third party.
    {3030, &VUVMakeGroupeTiersDisplay},
    {kVUVGroupeClientsDisplay, &VUVMakeGroupeTiersDisplay},
    {3040, &VUVMakeGroupeTiersDisplay},
    {kVUVGroupeFournisseursDisplay, &VUVMakeGroupeTiersDisplay},
    {kVUVGroupeTiersDisplay, &VUVMakeGroupeTiersDisplay},
    {3053, &VUVMakeGroupeTiersDisplay},
    {kVUVGroupeEmployesDisplay, &VUVMakeGroupeTiersDisplay},
    {kVUVGroupeAssociesDisplay, &VUVMakeGroupeTiersDisplay},
    {3057, &VUVMakeGroupeTiersDisplay},
    {kVUVGroupeAutresTiersDisplay, &VUVMakeGroupeTiersDisplay},
    // Each kind of third party by month, under the bar of its list.
    {3032, &VUVMakeGroupeMoisDisplay},
    {3042, &VUVMakeGroupeMoisDisplay},
    {3055, &VUVMakeGroupeMoisDisplay},
    {3059, &VUVMakeGroupeMoisDisplay},
    {kVUVGroupeTableauDeBordDisplay, &VUVMakeGroupeTableauDeBordDisplay},
    // The VAT calculation, the VAT bar's first segment (its row shows it).
    {kVUVGroupeCalculTVADisplay, &VUVMakeGroupeCalculTVADisplay},
    // The chart of accounts and the fixed assets, under the closing and other-extras bars.
    {kVUVGroupeClotureFamily, &VUVMakeGroupePlanComptableDisplay},
    {kVUVGroupePlanComptableDisplay, &VUVMakeGroupePlanComptableDisplay},
    {kVUVGroupeAutresExtrasFamily, &VUVMakeGroupeImmobilisationsDisplay},
    {kVUVGroupeImmobilisationsDisplay, &VUVMakeGroupeImmobilisationsDisplay},
    // The reports previewed in place, under the VAT, closing and other-extras bars.
    {kVUVGroupeJustificationTVADisplay, &VUVMakeGroupeReportDisplay<VUVMainWindowGroupeJustificationTVADisplay>},
    {kVUVGroupeTotauxCategoriesDisplay, &VUVMakeGroupeReportDisplay<VUVMainWindowGroupeTotauxCategoriesDisplay>},
    {kVUVGroupeTotauxTiersDisplay, &VUVMakeGroupeReportDisplay<VUVMainWindowGroupeTotauxTiersDisplay>},
    {kVUVGroupeGrandLivreDisplay, &VUVMakeGroupeReportDisplay<VUVMainWindowGroupeGrandLivreDisplay>},
    {kVUVGroupeBalanceDisplay, &VUVMakeGroupeReportDisplay<VUVMainWindowGroupeBalanceDisplay>},
    {kVUVGroupeJournauxDisplay, &VUVMakeGroupeReportDisplay<VUVMainWindowGroupeJournauxDisplay>},
    {kVUVGroupeHonorairesDisplay, &VUVMakeGroupeReportDisplay<VUVMainWindowGroupeHonorairesDisplay>},
    // The statements of one client and of one supplier, under the clients' and suppliers' bars.
    {kVUVGroupeCompteClientDisplay, &VUVMakeGroupeReportDisplay<VUVMainWindowGroupeCompteClientDisplay>},
    {kVUVGroupeCompteFournisseurDisplay, &VUVMakeGroupeReportDisplay<VUVMainWindowGroupeCompteFournisseurDisplay>},
};
// The filters' rows, one per filter set after the first.
constexpr Maker kFiltresMaker{kVUVGroupeFiltresDisplay, &VUVMakeGroupeFiltresDisplay};

const Maker* FindMaker(short id) {
    if (id >= kVUVGroupeFiltresDisplay && id <= kVUVGroupeFiltresLastDisplay) return &kFiltresMaker;
    for (const Maker& m : kMakers)
        if (m.id == id) return &m;
    return nullptr;
}

// A leaf, chosen only when what it shows is built.
CPHierarchicViewItem LeafRow(short id, const unsigned char* title, short icon) {
    return Row(id, title, icon, VUVMainWindowGroupeItem::RowDisplay(id) != 0);
}

} // namespace

// Settings record 10039 as far as it reads: whole items up to its count, in the file's
// byte order. A record whose count passes its bytes keeps the items it holds; false when
// there is no record or not even a count.
bool VUVReadDisplayListState(CPResourceSet& settings, CPHierViewState& state) {
    state.Clear();
    if (!settings.ResourceExists(kVUVDisplayListStateID)) return false;
    const uint32_t size = settings.GetResourceSize(kVUVDisplayListStateID);
    if (size < 2) return false;
    try {
        if (settings.LoadArray(kVUVDisplayListStateID, state)) return true;
    } catch (short) {
        // A damaged record: read below what it holds.
    } catch (const CPException&) {
    }
    state.Clear();
    std::vector<unsigned char> bytes(size);
    CPDataEncoding encoding;
    settings.GetResource(kVUVDisplayListStateID, encoding, bytes.data(), size);
    // The count takes 4 bytes when the rest after the items is 4, else 2.
    const uint32_t width = size % sizeof(CPHierViewItemState) == 4 ? 4 : 2;
    if (size < width) return false;
    const uint32_t room = (size - width) / sizeof(CPHierViewItemState);
    uint32_t count = 0;
    if (width == 4) {
        uint32_t v = 0;
        std::memcpy(&v, bytes.data(), 4);
        count = CPNeedByteSwapping(encoding) ? __builtin_bswap32(v) : v;
    } else {
        uint16_t v = 0;
        std::memcpy(&v, bytes.data(), 2);
        count = CPNeedByteSwapping(encoding) ? __builtin_bswap16(v) : v;
    }
    for (uint32_t n = 0; n < std::min(count, room); ++n) {
        CPHierViewItemState item;
        std::memcpy(&item, bytes.data() + width + n * sizeof item, sizeof item);
        item.Decode(encoding);
        state.AddItem(item);
    }
    return true;
}

VUVMainWindowGroupeItem::VUVMainWindowGroupeItem(VUVMainWindow& window, CPHierarchicView& displays,
                                                 VUVUserPreferences& group)
    : VUVMainWindowDocumentItem(window, displays), mGroup(&group) {
    group.AddListener(this, true);
}

VUVMainWindowGroupeItem::~VUVMainWindowGroupeItem() {
    if (mGroup) mGroup->RemoveListener(this);
}

void VUVMainWindowGroupeItem::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void*) {
    if (broadcastClass != kVUVUserMessage || code != kVUVUserClosing || !mGroup ||
        sender != static_cast<CPBroadcaster*>(mGroup))
        return;
    // Kept now: the later Uninstall finds the group gone.
    SaveState();
    mGroup = nullptr;
}

short VUVMainWindowGroupeItem::MapDisplay(short previousItem, short previousDisplay) {
    for (const Counterpart& c : kCounterparts)
        if (c.compte == previousDisplay) return c.groupe;
    if (previousItem == kVUVGroupItem && previousDisplay != 0) return previousDisplay;
    return kAccountsList;
}

bool VUVMainWindowGroupeItem::HasDisplay(short id) { return FindMaker(id) != nullptr; }

short VUVMainWindowGroupeItem::RowDisplay(short id) {
    if (HasDisplay(id)) return id;
    // A row never stands for a report that asks its settings as it is shown: walking the
    // rows with the arrows would stop on its assistant.
    return VUVSegmentFamilyShownDisplay(id, [](short display) {
        return HasDisplay(display) && FindMaker(display)->make != &VUVMakeGroupeReportDisplay<
                                                                    VUVMainWindowGroupeJustificationTVADisplay>;
    });
}

short VUVMainWindowGroupeItem::GetRowDisplay(short id) {
    const short shown = RowDisplay(id);
    return shown ? shown : id;
}

VUVMainWindowDisplay* VUVMainWindowGroupeItem::MakeDisplay(short id, CPContainerView* area) {
    if (!mGroup) return nullptr;
    // Every row and segment of the group has its display; another id leaves the area empty.
    const Maker* maker = FindMaker(id);
    return maker ? maker->make(mWindow, mWindow.GetSelectedDocumentItem(), id, area, *mGroup) : nullptr;
}

short VUVMainWindowGroupeItem::GetSegmentFamily(short id) { return VUVGetSegmentFamily(id); }

VUVMainWindowSegmentTopView* VUVMainWindowGroupeItem::MakeSegmentBar(short id, CPContainerView* parent) {
    if (!mGroup) return nullptr;
    // The family's row is the one selected under its bar: its section opens, whatever
    // led to the display (a go-to command, the history).
    const short family = VUVGetSegmentFamily(id);
    const struct {
        short section;
        const Leaf *first, *last;
    } sections[] = {
        {kAccountsGroup, std::begin(kAccountsLeaves), std::end(kAccountsLeaves)},
        {kInvoicingGroup, std::begin(kInvoicingLeaves), std::end(kInvoicingLeaves)},
        {kActivityGroup, std::begin(kActivityLeaves), std::end(kActivityLeaves)},
        {kTiersGroup, std::begin(kTiersLeaves), std::end(kTiersLeaves)},
        {kExtrasGroup, std::begin(kExtrasLeaves), std::end(kExtrasLeaves)},
    };
    for (const auto& s : sections)
        if (std::any_of(s.first, s.last, [family](const Leaf& leaf) { return leaf.id == family; }))
            mWindow.ExpandDisplay(s.section);
    return VUVMakeSegmentBar(mWindow, id, parent, &VUVMainWindowGroupeItem::HasDisplay);
}

void VUVMainWindowGroupeItem::AddFilterRows(int32_t parent, long index, int32_t* ref) {
    CPResourceSet* sets = mGroup ? mGroup->GetFiltersSets() : nullptr;
    const short count = sets ? sets->GetResourcesCount() : short(0);
    if (count == 0) {
        const CPHierarchicViewItem leaf = LeafRow(kFiltersLeaf, Title("Filtres"), kIconFiltres);
        index ? mDisplays.InsertItem(parent, index, leaf, ref) : mDisplays.AddItem(parent, leaf, ref);
        return;
    }
    const CPHierarchicViewItem group = Row(kFiltersGroup, Title("Filtres"), 0, false);
    if (!(index ? mDisplays.InsertGroup(parent, index, group, ref) : mDisplays.AddGroup(parent, group, ref))) return;
    int32_t child = 0;
    mDisplays.AddItem(*ref, LeafRow(kFiltersLeaf, CPString(kSetNames, kNoFilterSetIndex), kIconFiltres), &child);
    // Row ids follow the sets' index order, not their record ids.
    for (short i = 1; i <= count && kFiltersLeaf + i <= 0x7FFF; ++i) {
        Str255 name = {};
        sets->GetResourceName(sets->GetNthResource(i, true), name);
        mDisplays.AddItem(*ref, LeafRow(short(kFiltersLeaf + i), name, kIconFiltres), &child);
    }
}

void VUVMainWindowGroupeItem::Install(bool, short previousItem, short previousDisplay) {
    bool shop = false;
    if (mGroup) {
        VUVUserSiteMarchandPrefs prefs;
        mGroup->GetPrefs(&prefs);
        shop = prefs.pimbrel != 0;
    }
    const auto section = [&](int32_t* space, short spaceHeight, int32_t* group, short id, const char* title,
                             const Leaf* first, const Leaf* last) {
        mDisplays.AddSpace(0, spaceHeight, space);
        mDisplays.AddGroup(0, Row(id, Title(title), 0, false), group);
        int32_t child = 0;
        for (const Leaf* leaf = first; leaf != last; ++leaf)
            mDisplays.AddItem(*group, LeafRow(leaf->id, Title(leaf->title), leaf->icon),
                              leaf->id == kAccountsList ? &mAccountsList : &child);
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
    section(&mTopSpace, 2, &mAccounts, kAccountsGroup, "Comptes", std::begin(kAccountsLeaves),
            std::end(kAccountsLeaves));
    section(&mInvoicingSpace, 10, &mInvoicing, kInvoicingGroup, "Facturation", std::begin(kInvoicingLeaves),
            std::end(kInvoicingLeaves));
    if (shop)
        section(&mShopSpace, 10, &mShop, kShopGroup, "Site marchand", std::begin(kShopLeaves), std::end(kShopLeaves));
    section(&mActivitySpace, 10, &mActivity, kActivityGroup, "Activité", std::begin(kActivityLeaves),
            std::end(kActivityLeaves));
    AddFilterRows(mActivity, 0, &mFilters);
    section(&mTiersSpace, 10, &mTiers, kTiersGroup, "Tiers", std::begin(kTiersLeaves), std::end(kTiersLeaves));
    section(&mExtrasSpace, 10, &mExtras, kExtrasGroup, "Extras", std::begin(kExtrasLeaves), std::end(kExtrasLeaves));
    section(&mParametersSpace, 10, &mParameters, kParametersGroup, "Paramètres du groupe",
            std::begin(kParametersLeaves), std::end(kParametersLeaves));
    adding.reset();

    // The accounts open, the parameters as the window last left them; a saved state
    // replaces both.
    mDisplays.ExpandAllItems(0, false);
    mDisplays.ExpandAllItems(mAccounts, true);
    mDisplays.ExpandItem(mParameters, mWindow.GetGroupParametersExpanded());
    LoadState();

    mWindow.SelectDisplay(MapDisplay(previousItem, previousDisplay), true);
}

void VUVMainWindowGroupeItem::LoadState() {
    CPResourceSet* settings = mGroup ? mGroup->GetPreferences() : nullptr;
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

void VUVMainWindowGroupeItem::SaveState() {
    CPResourceSet* settings = mGroup ? mGroup->GetPreferences() : nullptr;
    if (!settings || !mAccounts) return;
    CPHierViewState state;
    mDisplays.GetState(state);
    const unsigned char empty[1] = {0};
    settings->SaveArray(kVUVDisplayListStateID, empty, state);
}

void VUVMainWindowGroupeItem::Uninstall() {
    if (mParameters) mWindow.SetGroupParametersExpanded(mDisplays.IsExpanded(mParameters));
    if (mGroup) SaveState();
    for (int32_t* ref : {&mTopSpace, &mAccounts, &mShopSpace, &mShop, &mInvoicingSpace, &mInvoicing, &mTiersSpace,
                         &mTiers, &mActivitySpace, &mActivity, &mExtrasSpace, &mExtras, &mParametersSpace,
                         &mParameters}) {
        if (*ref) mDisplays.DeleteItem(*ref);
        *ref = 0;
    }
    mAccountsList = mFilters = 0;
    VUVMainWindowDocumentItem::Uninstall();
}

void VUVMainWindowGroupeItem::RefreshSubDisplayList(short display, short row) {
    if (display != kFiltersLeaf) return;
    long index = 0;
    bool groupOpen = false, leafOpen = false;
    int32_t old = 0;
    CPHierarchicViewItem item;
    bool found = mActivity && mDisplays.GetChildIndexByID(mActivity, kFiltersGroup, &index, &item, &groupOpen, &old);
    if (!found) found = mActivity && mDisplays.GetChildIndexByID(mActivity, kFiltersLeaf, &index, &item, &leafOpen, &old);
    if (found) {
        mDisplays.DeleteItem(old);
        mFilters = 0;
        AddFilterRows(mActivity, index, &mFilters);
        if (mFilters) mDisplays.ExpandItem(mFilters, row != 0 || groupOpen || leafOpen);
    }
    if (row == 0) return;
    // The row chosen shows, its section open.
    mWindow.ExpandDisplay(kActivityGroup);
    mDisplays.SelectItemByID(row);
}

std::unique_ptr<VUVMainWindowDocumentItem> VUVMakeGroupeItem(VUVMainWindow& window, CPHierarchicView& displays,
                                                             VUVUserPreferences& group) {
    return std::make_unique<VUVMainWindowGroupeItem>(window, displays, group);
}
