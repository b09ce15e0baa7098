#include "displays/group/VUVMainWindowSegmentBars.h"

#include "core/CocoaStrings.h"
#include "mainwindow/VUVMainWindow.h"
#include "ui/CPPane.h"

#include <algorithm>
#include <iterator>

namespace {

struct Segment {
    const char* label; // UTF-8
    short display;
};

} // namespace

struct VUVSegmentFamily {
    short mainDisplay;
    short defaultDisplay;
    const Segment* first;
    const Segment* last;
    short unlisted = 0; // a display shown under the bar without a segment of its own
    short unlistedAs = 0; // the segment selected while it shows (0: none)
};

namespace {

constexpr Segment kFacturesSegments[] = {{"Devis / BL / Factures", 3012}, {"Articles", 3013}};
constexpr Segment kVentesSegments[] = {{"Ventes par articles", 3021}, {"Par clients", 3022}};
constexpr Segment kClientsSegments[] = {
    {"Clients", 3031}, {"Suivi par mois", 3032}, {"Encours", 3033}, {"Extrait de compte", 3034}};
constexpr Segment kFournisseursSegments[] = {
    {"Fournisseurs", 3041}, {"Suivi par mois", 3042}, {"Encours", 3043}, {"Extrait de compte", 3044}};
// "Employes" as the label is stored, without its accent.
constexpr Segment kEmployesSegments[] = {{"Employes", 3054}, {"Suivi par mois", 3055}};
constexpr Segment kAssociesSegments[] = {{"Associés", 3056}};
constexpr Segment kAutresTiersSegments[] = {{"Autres tiers", 3058}, {"Suivi par mois", 3059}};
constexpr Segment kAffairesSegments[] = {{"Affaires par mois", 3062}, {"Par catégories", 3063},
                                         {"Par affectations", 3064},  {"Affaires", 3061}};
constexpr Segment kAffectationsSegments[] = {{"Affectations par mois", 3072}, {"Par catégories", 3073},
                                             {"Par affaires", 3074},          {"Affectations", 3071}};
constexpr Segment kRecettesSegments[] = {{"Recettes par mois", 3082}, {"Par affectations", 3083},
                                         {"Par affaires", 3084},      {"Par clients", 3085},
                                         {"Encours", 3086},           {"Catégories de recettes", 3081}};
constexpr Segment kDepensesSegments[] = {{"Dépenses par mois", 3092}, {"Par affectations", 3093},
                                         {"Par affaires", 3094},      {"Par fournisseurs", 3095},
                                         {"Encours", 3096},           {"Catégories de dépenses", 3091}};
constexpr Segment kResultatSegments[] = {{"Résultat par mois", 3102}, {"Par affectations", 3103},
                                         {"Par affaires", 3104},      {"Tableau de bord", 3107},
                                         {"Catégories", 3101}};
constexpr Segment kBudgetSegments[] = {{"Budget", 3111}, {"Catégories", 3112}, {"Postes budgétaires", 3113}};
constexpr Segment kTVASegments[] = {
    {"Calcul de TVA", 3122}, {"Justification de TVA", 3123}, {"Déclarations de TVA", 3124}};
constexpr Segment kClotureSegments[] = {{"Plan comptable", 3131}, {"Journaux", 3137},
                                        {"Balance", 3135},        {"Grand livre", 3134},
                                        {"Totaux par catégories", 3132}, {"Totaux par tiers", 3133}};
constexpr Segment kOtherExtrasSegments[] = {{"Immobilisations", 3139}, {"Honoraires", 3140}};

#define VUV_FAMILY(main, first, segments) {main, first, std::begin(segments), std::end(segments)}
constexpr VUVSegmentFamily kFamilies[] = {
    VUV_FAMILY(3011, 3012, kFacturesSegments),
    VUV_FAMILY(3020, 3021, kVentesSegments),
    VUV_FAMILY(3030, 3031, kClientsSegments),
    VUV_FAMILY(3040, 3041, kFournisseursSegments),
    VUV_FAMILY(3053, 3054, kEmployesSegments),
    VUV_FAMILY(3056, 3056, kAssociesSegments),
    VUV_FAMILY(3057, 3058, kAutresTiersSegments),
    // The deals and the allocations by third party come from their commands, under these bars.
    {3060, 3062, std::begin(kAffairesSegments), std::end(kAffairesSegments), 3065},
    {3070, 3072, std::begin(kAffectationsSegments), std::end(kAffectationsSegments), 3075},
    VUV_FAMILY(3080, 3082, kRecettesSegments),
    VUV_FAMILY(3090, 3092, kDepensesSegments),
    VUV_FAMILY(3100, 3102, kResultatSegments),
    // The budget of the go-to commands is the budget segment's display.
    {3110, 3111, std::begin(kBudgetSegments), std::end(kBudgetSegments), 1207, 3111},
    VUV_FAMILY(3121, 3122, kTVASegments),
    VUV_FAMILY(3130, 3131, kClotureSegments),
    VUV_FAMILY(3138, 3139, kOtherExtrasSegments),
};
#undef VUV_FAMILY

// The bar is made for the family's default display when asked for the family's own.
short Shown(const VUVSegmentFamily& family, short display) {
    return display == family.mainDisplay ? family.defaultDisplay : display;
}

void AddSegments(VUVMainWindowSegmentTopView& bar, const VUVSegmentFamily& family, const VUVSegmentBuilt& built) {
    for (const Segment* s = family.first; s != family.last; ++s) {
        unsigned char label[256] = {0};
        stringToPString(s->label, label);
        bar.AddDisplay(label, s->display);
        if (built && !built(s->display)) bar.SetDisplayEnabled(s->display, false);
    }
    bar.SelectDisplay(bar.GetDisplayID());
}

bool InFamily(const VUVSegmentFamily& family, short display) {
    return display == family.mainDisplay || (family.unlisted && display == family.unlisted) ||
           std::any_of(family.first, family.last, [display](const Segment& s) { return s.display == display; });
}

const VUVSegmentFamily* FamilyOf(short display) {
    for (const VUVSegmentFamily& family : kFamilies)
        if (InFamily(family, display)) return &family;
    return nullptr;
}

// Where the main window puts a bar: filling the area it is given.
enum : uint32_t { kBarPaneID = 5 };
enum : long { kBarResizing = 16 | 32 };

} // namespace

VUVMainWindowFamilySegmentTopView::VUVMainWindowFamilySegmentTopView(const VUVSegmentFamily& family,
                                                                     VUVMainWindow* window, short display,
                                                                     CPWindow* platformWindow, CPPane* parent,
                                                                     uint32_t id, long left, long top, long width,
                                                                     long height, long resizing,
                                                                     const VUVSegmentBuilt& built)
    : VUVMainWindowSegmentTopView(window, family.mainDisplay, Shown(family, display), platformWindow, parent, id,
                                  left, top, width, height, resizing) {
    if (family.unlisted && family.unlistedAs) AddAlias(family.unlisted, family.unlistedAs);
    AddSegments(*this, family, built);
}

short VUVGetSegmentFamily(short display) {
    const VUVSegmentFamily* family = FamilyOf(display);
    return family ? family->mainDisplay : short(0);
}

VUVMainWindowSegmentTopView* VUVMakeSegmentBar(VUVMainWindow& window, short display, CPContainerView* parent,
                                               const VUVSegmentBuilt& built) {
    const VUVSegmentFamily* family = FamilyOf(display);
    if (!family) return nullptr;
    return new VUVMainWindowFamilySegmentTopView(*family, &window, display, window.GetWindow(), parent, kBarPaneID, 0,
                                                 0, -1, -1, kBarResizing, built);
}

short VUVSegmentFamilyShownDisplay(short display, const VUVSegmentBuilt& built) {
    const VUVSegmentFamily* family = FamilyOf(display);
    if (!family || family->mainDisplay != display) return 0;
    if (built(family->defaultDisplay)) return family->defaultDisplay;
    const Segment* s = std::find_if(family->first, family->last, [&](const Segment& s) { return built(s.display); });
    return s != family->last ? s->display : short(0);
}
