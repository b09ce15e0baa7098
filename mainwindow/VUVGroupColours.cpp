#include "mainwindow/VUVGroupColours.h"

#include "core/CPResourceSet.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"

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
