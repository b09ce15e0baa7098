#include "displays/group/VUVMainWindowGroupeCroiseDisplays.h"

namespace {

enum : short {
    kAffectationsList = 1904,
    kCategoriesList = 1903,
    kAffairesList = 3000,
    kTiersList = 3051,
    kClientsList = 3031,
    kFournisseursList = 3041,
    kRecettesCategories = 3081,
    kDepensesCategories = 3091,
    kResultatCategories = 3101,
};

// The table settings: the income and expense tables share theirs, each result table and
// the allocation tables have their own.
enum : short { kRecettesDepensesTable = 1035, kResultatAffectationsTable = 1034, kResultatAffairesTable = 1023,
               kAffectationsTable = 1008 };

} // namespace

#define VUV_GROUPE_CROISE_CONSTRUCTOR(Name, table, rows, columns)                                                    \
    Name::Name(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,                     \
               VUVUserPreferences* group)                                                                           \
        : VUVMainWindowGroupeCroiseDisplay_T(window, documentItem, display, area, group,                          \
                                             VUVGroupeTableLayout{table, rows, columns}) {}

VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeRecettesParAffectationsDisplay, kRecettesDepensesTable,
                              kRecettesCategories, kAffectationsList)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeRecettesParAffairesDisplay, kRecettesDepensesTable,
                              kRecettesCategories, kAffairesList)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeRecettesParClientsDisplay, kRecettesDepensesTable,
                              kRecettesCategories, kClientsList)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeDepensesParAffectationsDisplay, kRecettesDepensesTable,
                              kDepensesCategories, kAffectationsList)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeDepensesParAffairesDisplay, kRecettesDepensesTable,
                              kDepensesCategories, kAffairesList)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeDepensesParFournisseursDisplay, kRecettesDepensesTable,
                              kDepensesCategories, kFournisseursList)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeResultatParAffectationsDisplay, kResultatAffectationsTable,
                              kResultatCategories, kAffectationsList)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeResultatParAffairesDisplay, kResultatAffairesTable,
                              kResultatCategories, kAffairesList)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeAffectationsParCategoriesDisplay, kAffectationsTable,
                              kAffectationsList, kCategoriesList)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeAffectationsParAffairesDisplay, kAffectationsTable,
                              kAffectationsList, kAffairesList)
VUV_GROUPE_CROISE_CONSTRUCTOR(VUVMainWindowGroupeAffectationsParTiersDisplay, kAffectationsTable,
                              kAffectationsList, kTiersList)

#undef VUV_GROUPE_CROISE_CONSTRUCTOR

VUVMainWindowDisplay* VUVMakeGroupeCroiseDisplay(VUVMainWindow& window, short documentItem, short id,
                                                 CPContainerView* area, VUVUserPreferences& group) {
    VUVMainWindow* w = &window;
    VUVUserPreferences* g = &group;
    switch (id) {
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
