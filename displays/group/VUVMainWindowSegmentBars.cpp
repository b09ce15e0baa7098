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

struct Family {
    short mainDisplay;
    short defaultDisplay;
    const Segment* first;
    const Segment* last;
};

constexpr Segment kTVASegments[] = {
    {"Calcul de TVA", 3122}, {"Justification de TVA", 3123}, {"Déclarations de TVA", 3124}};

constexpr Family kTVA{3121, 3122, std::begin(kTVASegments), std::end(kTVASegments)};

// The bar is made for the family's default display when asked for the family's own.
short Shown(const Family& family, short display) {
    return display == family.mainDisplay ? family.defaultDisplay : display;
}

void AddSegments(VUVMainWindowSegmentTopView& bar, const Family& family) {
    for (const Segment* s = family.first; s != family.last; ++s) {
        unsigned char label[256] = {0};
        stringToPString(s->label, label);
        bar.AddDisplay(label, s->display);
    }
    bar.SelectDisplay(bar.GetDisplayID());
}

bool InFamily(const Family& family, short display) {
    return display == family.mainDisplay ||
           std::any_of(family.first, family.last, [display](const Segment& s) { return s.display == display; });
}

// Where the main window puts a bar: filling the area it is given.
enum : uint32_t { kBarPaneID = 5 };
enum : long { kBarResizing = 16 | 32 };

} // namespace

VUVMainWindowTVASegmentTopView::VUVMainWindowTVASegmentTopView(VUVMainWindow* window, short display,
                                                               CPWindow* platformWindow, CPPane* parent, uint32_t id,
                                                               long left, long top, long width, long height,
                                                               long resizing)
    : VUVMainWindowSegmentTopView(window, kTVA.mainDisplay, Shown(kTVA, display), platformWindow, parent, id, left,
                                  top, width, height, resizing) {
    AddSegments(*this, kTVA);
}

short VUVGetSegmentFamily(short display) { return InFamily(kTVA, display) ? kTVA.mainDisplay : short(0); }

VUVMainWindowSegmentTopView* VUVMakeSegmentBar(VUVMainWindow& window, short display, CPContainerView* parent) {
    if (!InFamily(kTVA, display)) return nullptr;
    return new VUVMainWindowTVASegmentTopView(&window, display, window.GetWindow(), parent, kBarPaneID, 0, 0, -1, -1,
                                              kBarResizing);
}
