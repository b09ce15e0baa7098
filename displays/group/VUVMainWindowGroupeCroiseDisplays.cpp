#include "displays/group/VUVMainWindowGroupeCroiseDisplays.h"

namespace {

enum : short {
    kAffectationsList = 1904,
    kAffectationsSection = 3071, // the allocations list under the allocations bar
    kCategoriesList = 1903,
    kAffairesList = 3000,
    kAffairesSection = 3061, // the deals list under the deals bar
    kTiersList = 3051,
    kClientsList = 3031,
    kFournisseursList = 3041,
    kRecettesCategories = 3081,
    kDepensesCategories = 3091,
    kResultatCategories = 3101,
};

// The table settings: the income and expense tables share theirs, each result table has
// its own, the allocation and deal tables take the group's common one.
enum : short { kRecettesDepensesTable = 1035, kResultatAffectationsTable = 1034, kResultatAffairesTable = 1023,
               kAffectationsTable = 1008 };

// The menus: the income and expense tables share one, each result table has its own,
// the allocation tables take the deal and allocation tables' one.
enum : short { kRecettesDepensesMenu = 6600, kResultatAffectationsMenu = 6500, kResultatAffairesMenu = 5800,
               kAffectationsMenu = 5100 };

} // namespace

#define VUV_GROUPE_CROISE_CONSTRUCTOR(Name, table, rows, columns, menu)                                                    \
    Name::Name(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,                     \
               VUVUserPreferences* group)                                                                           \
        : VUVMainWindowGroupeCroiseDisplay_T(window, documentItem, display, area, group,                          \
                                             VUVGroupeTableLayout{table, rows, columns, menu}) {}

VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeRecettesParAffectationsDisplay, kRecettesDepensesTable,
                              kRecettesCategories, kAffectationsList, kRecettesDepensesMenu)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeRecettesParAffairesDisplay, kRecettesDepensesTable,
                              kRecettesCategories, kAffairesList, kRecettesDepensesMenu)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeRecettesParClientsDisplay, kRecettesDepensesTable,
                              kRecettesCategories, kClientsList, kRecettesDepensesMenu)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeDepensesParAffectationsDisplay, kRecettesDepensesTable,
                              kDepensesCategories, kAffectationsList, kRecettesDepensesMenu)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeDepensesParAffairesDisplay, kRecettesDepensesTable,
                              kDepensesCategories, kAffairesList, kRecettesDepensesMenu)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeDepensesParFournisseursDisplay, kRecettesDepensesTable,
                              kDepensesCategories, kFournisseursList, kRecettesDepensesMenu)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeResultatParAffectationsDisplay, kResultatAffectationsTable,
                              kResultatCategories, kAffectationsList, kResultatAffectationsMenu)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeResultatParAffairesDisplay, kResultatAffairesTable,
                              kResultatCategories, kAffairesList, kResultatAffairesMenu)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeAffectationsParCategoriesDisplay, kAffectationsTable,
                              kAffectationsSection, kCategoriesList, kAffectationsMenu)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeAffectationsParAffairesDisplay, kAffectationsTable,
                              kAffectationsSection, kAffairesList, kAffectationsMenu)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeAffectationsParTiersDisplay, kAffectationsTable,
                              kAffectationsSection, kTiersList, kAffectationsMenu)
// The deal tables lead to their lists as the allocation tables do.
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeAffairesParCategoriesDisplay, kAffectationsTable, kAffairesSection,
                              kCategoriesList, kAffectationsMenu)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeAffairesParAffectationsDisplay, kAffectationsTable, kAffairesSection,
                              kAffectationsList, kAffectationsMenu)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeAffairesParTiersDisplay, kAffectationsTable, kAffairesSection,
                              kTiersList, kAffectationsMenu)

#undef VUV_GROUPE_CROISE_CONSTRUCTOR

VUVMainWindowDisplay* VUVMakeGroupeCroiseDisplay(VUVMainWindow& window, short documentItem, short id,
                                                 CPContainerView* area, VUVUserPreferences& group) {
    VUVMainWindow* w = &window;
    VUVUserPreferences* g = &group;
    switch (id) {
    case 3063: return new VUVMainWindowGroupeAffairesParCategoriesDisplay(w, documentItem, id, area, g);
    case 3064: return new VUVMainWindowGroupeAffairesParAffectationsDisplay(w, documentItem, id, area, g);
    case 3065: return new VUVMainWindowGroupeAffairesParTiersDisplay(w, documentItem, id, area, g);
    case 3073: return new VUVMainWindowGroupeAffectationsParCategoriesDisplay(w, documentItem, id, area, g);
    case 3074: return new VUVMainWindowGroupeAffectationsParAffairesDisplay(w, documentItem, id, area, g);
    case 3075: return new VUVMainWindowGroupeAffectationsParTiersDisplay(w, documentItem, id, area, g);
    case 3083: return new VUVMainWindowGroupeRecettesParAffectationsDisplay(w, documentItem, id, area, g);
    case 3084: return new VUVMainWindowGroupeRecettesParAffairesDisplay(w, documentItem, id, area, g);
    case 3085: return new VUVMainWindowGroupeRecettesParClientsDisplay(w, documentItem, id, area, g);
    case 3093: return new VUVMainWindowGroupeDepensesParAffectationsDisplay(w, documentItem, id, area, g);
    case 3094: return new VUVMainWindowGroupeDepensesParAffairesDisplay(w, documentItem, id, area, g);
    case 3095: return new VUVMainWindowGroupeDepensesParFournisseursDisplay(w, documentItem, id, area, g);
    case 3103: return new VUVMainWindowGroupeResultatParAffectationsDisplay(w, documentItem, id, area, g);
    case 3104: return new VUVMainWindowGroupeResultatParAffairesDisplay(w, documentItem, id, area, g);
    default: return nullptr;
    }
}
