#include "mainwindow/VUVGroupColours.h"

#include "app/VUVContainer.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CPResourceSet.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "ui/CPListView.h"

namespace {

CPResourceSet* GroupColours() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->GetColors() : nullptr;
}

} // namespace

void VUVListenToGroupColours(CPListener& view) {
    if (CPResourceSet* colours = GroupColours()) colours->AddListener(&view, true);
}

bool VUVGroupColoursChanged(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code) {
    if (broadcastClass != kCPResourceSetMessage) return false;
    CPResourceSet* colours = GroupColours();
    if (!colours || sender != static_cast<CPBroadcaster*>(colours)) return false;
    // A renamed colour draws the same; a table read again may differ everywhere.
    return code == kCPResourceChanged || code == kCPResourcesReplaced || code == kCPEndLoading;
}

void VUVFollowGroupLook(CPListWithHeaderView& list) {
    if (VUVUserPreferences* group = VUVGetUserPreferences()) {
        group->AddListener(&list, true);
        list.SetColumnsSep(group->GetColumnsSep());
        list.SetLinesSep(group->GetLinesSep());
        list.SetLinesListing(group->GetLinesListing());
    }
    VUVListenToGroupColours(list);
}

bool VUVGroupLookHeard(CPListWithHeaderView& list, CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code,
                       void* data) {
    CocoaListViewController* controller = list.GetListController();
    if (VUVGroupColoursChanged(sender, broadcastClass, code)) {
        // Amounts, statuses and lines are drawn in the group's colours.
        if (controller) controller->setCurrentDrawingLine(-1);
        list.Refresh();
        return true;
    }
    if (broadcastClass == kVUVUserMessage && data) {
        const bool on = *static_cast<const Boolean*>(data) != 0;
        switch (code) {
        case kVUVUserColumnsSepChanged: list.SetColumnsSep(on); return true;
        case kVUVUserLinesSepChanged: list.SetLinesSep(on); return true;
        case kVUVUserLinesListingChanged: list.SetLinesListing(on); return true;
        default: return false;
        }
    }
    if (broadcastClass != kVUVContainerMessage) return false;
    if (code == kVUVContainerGroupOpened) {
        if (VUVUserPreferences* group = VUVGetUserPreferences()) group->AddListener(&list, true);
        VUVListenToGroupColours(list);
        if (controller) controller->setDrawingEnabled(true);
        list.Refresh();
        return true;
    }
    if (code == kVUVContainerGroupClosed) {
        if (controller) controller->setDrawingEnabled(false);
        return true;
    }
    return false;
}
