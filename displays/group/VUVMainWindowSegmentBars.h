// The bars of segments over the group's families of sibling displays: each names its
// family's displays, left to right, and the one shown for the family's own row.
#pragma once

#include "mainwindow/VUVMainWindowControls.h"

#include <functional>

class CPContainerView;

struct VUVSegmentFamily;
// Whether a display is built: the segment of one that is not is greyed.
using VUVSegmentBuilt = std::function<bool(short display)>;

// The bar of one family: invoicing, sales, each kind of third party, deals, allocations,
// income, expenses, result, budget, VAT, closing, other extras.
class VUVMainWindowFamilySegmentTopView : public VUVMainWindowSegmentTopView {
public:
    VUVMainWindowFamilySegmentTopView(const VUVSegmentFamily& family, VUVMainWindow* window, short display,
                                      CPWindow* platformWindow, CPPane* parent, uint32_t id, long left, long top,
                                      long width, long height, long resizing, const VUVSegmentBuilt& built = {});
};

// The main id of the family that display belongs to; 0 for none.
short VUVGetSegmentFamily(short display);
// The family's bar made for display, filling parent; null for a display of no family.
VUVMainWindowSegmentTopView* VUVMakeSegmentBar(VUVMainWindow& window, short display, CPContainerView* parent,
                                               const VUVSegmentBuilt& built = {});
// What a family's own row shows: the family's default display when built, else its first
// segment built; 0 when none is built or display is not a family's own.
short VUVSegmentFamilyShownDisplay(short display, const VUVSegmentBuilt& built);
