#include "displays/group/VUVMainWindowGroupeItem.h"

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

// Icons of the main window's list, by number.
enum : short {
    kIconGroupe = 4,
    kIconTresorerie = 7,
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

// The group displays built so far, each by its maker.
using Maker = VUVDisplayMaker<VUVUserPreferences>;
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
    return VUVFindDisplayMaker(kMakers, kFiltresMaker, kVUVGroupeFiltresLastDisplay, id);
}

} // namespace

VUVMainWindowGroupeItem::VUVMainWindowGroupeItem(VUVMainWindow& window, CPHierarchicView& displays,
                                                 VUVUserPreferences& group)
    : VUVMainWindowTreeItem(window, displays, {kFiltersGroup, kFiltersLeaf, 0x7FFF}), mGroup(&group) {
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
    for (const VUVDisplayCounterpart& c : kVUVDisplayCounterparts)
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

// A leaf is chosen only when what it shows is built.
bool VUVMainWindowGroupeItem::IsRowShown(short id) const { return RowDisplay(id) != 0; }

CPResourceSet* VUVMainWindowGroupeItem::GetFilterSets() const { return mGroup ? mGroup->GetFiltersSets() : nullptr; }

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
        mDisplays.AddGroup(0, CPHierarchicViewItem(id, VUVRowTitle(title), 0, false), group);
        int32_t child = 0;
        for (const Leaf* leaf = first; leaf != last; ++leaf)
            mDisplays.AddItem(*group, LeafRow(leaf->id, VUVRowTitle(leaf->title), leaf->icon),
                              leaf->id == kAccountsList ? &mAccountsList : &child);
    };
    std::optional<AddingRows> adding(std::in_place, mDisplays);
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
    LoadSectionsState(mGroup ? mGroup->GetPreferences() : nullptr,
                      {kAccountsGroup, kInvoicingGroup, kShopGroup, kActivityGroup, kFiltersGroup, kTiersGroup,
                       kExtrasGroup, kParametersGroup});
}

void VUVMainWindowGroupeItem::SaveState() {
    CPResourceSet* settings = mGroup ? mGroup->GetPreferences() : nullptr;
    if (settings && mAccounts) SaveSectionsState(*settings);
}

void VUVMainWindowGroupeItem::Uninstall() {
    if (mParameters) mWindow.SetGroupParametersExpanded(mDisplays.IsExpanded(mParameters));
    if (mGroup) SaveState();
    RemoveRows({&mTopSpace, &mAccounts, &mShopSpace, &mShop, &mInvoicingSpace, &mInvoicing, &mTiersSpace, &mTiers,
                &mActivitySpace, &mActivity, &mExtrasSpace, &mExtras, &mParametersSpace, &mParameters});
    mAccountsList = mFilters = 0;
    VUVMainWindowDocumentItem::Uninstall();
}

void VUVMainWindowGroupeItem::RefreshSubDisplayList(short display, short row) {
    if (display != kFiltersLeaf) return;
    RebuildFilterRows(mActivity, &mFilters, row);
    if (row == 0) return;
    // The row chosen shows, its section open.
    mWindow.ExpandDisplay(kActivityGroup);
    mDisplays.SelectItemByID(row);
}

std::unique_ptr<VUVMainWindowDocumentItem> VUVMakeGroupeItem(VUVMainWindow& window, CPHierarchicView& displays,
                                                             VUVUserPreferences& group) {
    return std::make_unique<VUVMainWindowGroupeItem>(window, displays, group);
}
