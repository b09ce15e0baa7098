#include "displays/group/VUVMainWindowGroupeMoisDisplays.h"

#include "core/CPElision.h"
#include "core/CPException.h"
#include "core/CPString.h"

namespace {

// The lists the rows' records open in.
enum : short {
    kRecettesCategories = 3081,
    kDepensesCategories = 3091,
    kResultatCategories = 3101,
    kAffectationsList = 1904,
    kAffairesList = 3000,
};

// The group's table layout most of its tables share, and the month tables' menu.
enum : short { kMoisTable = 1008, kMoisMenu = 5100 };

constexpr VUVGroupeTableLayout Layout(short rows) { return VUVGroupeTableLayout{kMoisTable, rows, 0, kMoisMenu}; }

CPResourceSet_T<Categorie>& CategoriesOf(VUVUserPreferences* group) {
    CPResourceSet_T<Categorie>* categories = group ? VUVUserCategoriesOf(*group) : nullptr;
    // A group without categories shows no result.
    if (!categories) throw CPException(kParamErr);
    return *categories;
}

} // namespace

void VUVGroupeMoisTitle(VUVUserPreferences& group, short title, unsigned char* name) {
    if (!name) return;
    name[0] = 0;
    CPString(kVUVModuleTitleStrings, title).GetString(name);
    unsigned char groupName[256] = {0};
    group.GetName(groupName);
    CPStrInsertName(name, 1, groupName);
}

VUVMainWindowGroupeSubBilanDisplay::VUVMainWindowGroupeSubBilanDisplay(VUVMainWindow* window, short documentItem,
                                                                       short display, CPContainerView* area,
                                                                       VUVUserPreferences* group, TypeOfBilan kind,
                                                                       short categories)
    : VUVMainWindowGroupeMoisDisplay_T(window, documentItem, display, area, group, Layout(categories), *group, kind,
                                       true) {
    Start(&VUVUserBilan::IUserBilan, short(kVUVUserBilanTitleIndex + kind));
}

VUVMainWindowGroupeRecettesParMoisDisplay::VUVMainWindowGroupeRecettesParMoisDisplay(VUVMainWindow* window,
                                                                                     short documentItem, short display,
                                                                                     CPContainerView* area,
                                                                                     VUVUserPreferences* group)
    : VUVMainWindowGroupeSubBilanDisplay(window, documentItem, display, area, group, 2, kRecettesCategories) {}

VUVMainWindowGroupeDepensesParMoisDisplay::VUVMainWindowGroupeDepensesParMoisDisplay(VUVMainWindow* window,
                                                                                     short documentItem, short display,
                                                                                     CPContainerView* area,
                                                                                     VUVUserPreferences* group)
    : VUVMainWindowGroupeSubBilanDisplay(window, documentItem, display, area, group, 1, kDepensesCategories) {}

VUVMainWindowGroupeResultatParMoisDisplay::VUVMainWindowGroupeResultatParMoisDisplay(VUVMainWindow* window,
                                                                                     short documentItem, short display,
                                                                                     CPContainerView* area,
                                                                                     VUVUserPreferences* group)
    : VUVMainWindowGroupeMoisDisplay_T(window, documentItem, display, area, group, Layout(kResultatCategories),
                                       *group, 0, CategoriesOf(group), true) {
    Start(&VUVUserBilan::IUserBilan, kVUVUserBilanTitleIndex);
}

VUVMainWindowGroupeAffectationsParMoisDisplay::VUVMainWindowGroupeAffectationsParMoisDisplay(
    VUVMainWindow* window, short documentItem, short display, CPContainerView* area, VUVUserPreferences* group)
    : VUVMainWindowGroupeMoisDisplay_T(window, documentItem, display, area, group, Layout(kAffectationsList), *group,
                                       true) {
    Start(&VUVUserAffectations::IUserAffectations, kVUVAffectationsTitleIndex);
}

VUVMainWindowGroupeAffairesParMoisDisplay::VUVMainWindowGroupeAffairesParMoisDisplay(
    VUVMainWindow* window, short documentItem, short display, CPContainerView* area, VUVUserPreferences* group)
    : VUVMainWindowGroupeMoisDisplay_T(window, documentItem, display, area, group, Layout(kAffairesList), *group,
                                       true) {
    Start(&VUVUserAffaires::IUserAffaires, kVUVAffairesTitleIndex);
}

template <class Tiers, short List>
VUVMainWindowGroupeTiersParMoisDisplay_T<Tiers, List>::VUVMainWindowGroupeTiersParMoisDisplay_T(
    VUVMainWindow* window, short documentItem, short display, CPContainerView* area, VUVUserPreferences* group)
    : VUVMainWindowGroupeMoisDisplay_T<Tiers>(window, documentItem, display, area, group, Layout(List), *group, true) {
    this->Start(&VUVUserTiers::IUserTiers, this->GetKind().titleIndex);
}

VUVMainWindowDisplay* VUVMakeGroupeMoisDisplay(VUVMainWindow& window, short documentItem, short id,
                                               CPContainerView* area, VUVUserPreferences& group) {
    VUVMainWindow* w = &window;
    VUVUserPreferences* g = &group;
    switch (id) {
    case 3060:
    case 3062: return new VUVMainWindowGroupeAffairesParMoisDisplay(w, documentItem, id, area, g);
    case 3070:
    case 3072: return new VUVMainWindowGroupeAffectationsParMoisDisplay(w, documentItem, id, area, g);
    case 3080:
    case 3082: return new VUVMainWindowGroupeRecettesParMoisDisplay(w, documentItem, id, area, g);
    case 3090:
    case 3092: return new VUVMainWindowGroupeDepensesParMoisDisplay(w, documentItem, id, area, g);
    case 3100:
    case 3102: return new VUVMainWindowGroupeResultatParMoisDisplay(w, documentItem, id, area, g);
    case 3032: return new VUVMainWindowGroupeClientsParMoisDisplay(w, documentItem, id, area, g);
    case 3042: return new VUVMainWindowGroupeFournisseursParMoisDisplay(w, documentItem, id, area, g);
    case 3055: return new VUVMainWindowGroupeEmployesParMoisDisplay(w, documentItem, id, area, g);
    case 3059: return new VUVMainWindowGroupeAutresTiersParMoisDisplay(w, documentItem, id, area, g);
    default: return nullptr;
    }
}
