#include "mainwindow/VUVUserListView.h"

#include "group/VUVUserPreferences.h"
#include "ui/CPDataViewer.h"
#include "ui/CPPaneAccessibility.h"

VUVUserListView::VUVUserListView(CPDataViewer& viewer, VUVUserPreferences& group, CPWindow* window, short height,
                                 std::string name, CPPane* parent, long resizing)
    : CPDataViewerListView(&viewer, window, parent, 1, 0, 0, -1, height, resizing, viewer.GetListHeader()),
      mGroup(group), mName(std::move(name)) {
    SetDrawFocusRing(false);
    SetLinesListing(group.GetLinesListing());
}

std::string VUVUserListView::GetAccessibleName() {
    Str255 group = {};
    mGroup.GetName(group);
    return mName + " du groupe " + CPAccessibleText(group);
}
