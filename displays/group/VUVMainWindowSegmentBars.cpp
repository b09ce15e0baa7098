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
};

namespace {

constexpr Segment kRecettesSegments[] = {{"Recettes par mois", 3082}, {"Par affectations", 3083},
                                         {"Par affaires", 3084},      {"Par clients", 3085},
                                         {"Encours", 3086},           {"Catégories de recettes", 3081}};
constexpr Segment kDepensesSegments[] = {{"Dépenses par mois", 3092}, {"Par affectations", 3093},
                                         {"Par affaires", 3094},      {"Par fournisseurs", 3095},
                                         {"Encours", 3096},           {"Catégories de dépenses", 3091}};
constexpr Segment kResultatSegments[] = {{"Résultat par mois", 3102}, {"Par affectations", 3103},
                                         {"Par affaires", 3104},      {"Tableau de bord", 3107},
                                         {"Catégories", 3101}};
constexpr Segment kAffectationsSegments[] = {{"Affectations par mois", 3072}, {"Par catégories", 3073},
                                             {"Par affaires", 3074},          {"Affectations", 3071}};
constexpr Segment kTVASegments[] = {
    {"Calcul de TVA", 3122}, {"Justification de TVA", 3123}, {"Déclarations de TVA", 3124}};

constexpr VUVSegmentFamily kFamilies[] = {
    {3080, 3082, std::begin(kRecettesSegments), std::end(kRecettesSegments)},
    {3090, 3092, std::begin(kDepensesSegments), std::end(kDepensesSegments)},
    {3100, 3102, std::begin(kResultatSegments), std::end(kResultatSegments)},
    // The allocations by third party come from their command, under this bar.
    {3070, 3072, std::begin(kAffectationsSegments), std::end(kAffectationsSegments), 3075},
    {3121, 3122, std::begin(kTVASegments), std::end(kTVASegments)},
};

// The bar is made for the family's default display when asked for the family's own.
short Shown(const VUVSegmentFamily& family, short display) {
    return display == family.mainDisplay ? family.defaultDisplay : display;
}

void AddSegments(VUVMainWindowSegmentTopView& bar, const VUVSegmentFamily& family) {
    for (const Segment* s = family.first; s != family.last; ++s) {
        unsigned char label[256] = {0};
        stringToPString(s->label, label);
        bar.AddDisplay(label, s->display);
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
                                                                     long height, long resizing)
    : VUVMainWindowSegmentTopView(window, family.mainDisplay, Shown(family, display), platformWindow, parent, id,
                                  left, top, width, height, resizing) {
    AddSegments(*this, family);
}

short VUVGetSegmentFamily(short display) {
    const VUVSegmentFamily* family = FamilyOf(display);
    return family ? family->mainDisplay : short(0);
}

VUVMainWindowSegmentTopView* VUVMakeSegmentBar(VUVMainWindow& window, short display, CPContainerView* parent) {
    const VUVSegmentFamily* family = FamilyOf(display);
    if (!family) return nullptr;
    return new VUVMainWindowFamilySegmentTopView(*family, &window, display, window.GetWindow(), parent, kBarPaneID, 0,
                                                 0, -1, -1, kBarResizing);
}
