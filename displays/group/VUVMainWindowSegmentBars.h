// The bars of segments over the group's families of sibling displays: each names its
// family's displays, left to right, and the one shown for the family's own row.
#pragma once

#include "mainwindow/VUVMainWindowControls.h"

class CPContainerView;

struct VUVSegmentFamily;

// The bar of one family: income, expenses, result, allocations, VAT.
class VUVMainWindowFamilySegmentTopView : public VUVMainWindowSegmentTopView {
public:
    VUVMainWindowFamilySegmentTopView(const VUVSegmentFamily& family, VUVMainWindow* window, short display,
                                      CPWindow* platformWindow, CPPane* parent, uint32_t id, long left, long top,
                                      long width, long height, long resizing);
};

// The main id of the family that display belongs to; 0 for none.
short VUVGetSegmentFamily(short display);
// The family's bar made for display, filling parent; null for a display of no family.
VUVMainWindowSegmentTopView* VUVMakeSegmentBar(VUVMainWindow& window, short display, CPContainerView* parent);
