// The panes of the group's cash position: the graph, its amount scale, the header with
// the cursor day's balances or the range's figures, and the scroller holding the graph
// and the scale. They are the account forecast's panes, reading the group's module.
#pragma once

#include "accountmodules/VUVCompteTresorViews.h"
#include "groupreports/VUVUserTresor.h"

class VUVUserTresorView : public VUVTresorCurveView {
public:
    VUVUserTresorView(VUVUserPreferences&, VUVUserTresor& module, CPWindow* window, CPPane* parent, uint32_t id,
                      long left, long top, long width, long height, long resizing)
        : VUVTresorCurveView(module, window, parent, id, left, top, width, height, resizing) {}
};

class VUVUserTresorRuleView : public VUVTresorRuleView {
public:
    VUVUserTresorRuleView(VUVUserPreferences&, VUVUserTresor& module, CPWindow* window, CPPane* parent, uint32_t id,
                          long left, long top, long width, long height, long resizing)
        : VUVTresorRuleView(module, window, parent, id, left, top, width, height, resizing) {}
};

class VUVUserTresorHeaderView : public VUVTresorHeaderView {
public:
    VUVUserTresorHeaderView(VUVUserPreferences&, VUVUserTresor& module, CPWindow* window, CPPane* parent,
                            uint32_t id, long left, long top, long width, long height, long resizing)
        : VUVTresorHeaderView(module, window, parent, id, left, top, width, height, resizing) {}
};

class VUVUserTresorScrollView : public VUVTresorScrollView {
public:
    VUVUserTresorScrollView(VUVUserPreferences&, VUVUserTresor& module, CPWindow* window, CPPane* parent,
                            uint32_t id, long left, long top, long width, long height, long resizing)
        : VUVTresorScrollView(module, window, parent, id, left, top, width, height, resizing) {}
};
