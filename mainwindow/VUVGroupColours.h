// Views that draw in the group's named colours (registers, details, standard lists)
// redraw when one of those colours changes: they listen to the group's colour table,
// which tells each change of a colour.
#pragma once

#include <cstdint>

class CPBroadcaster;
class CPListener;
class CPListWithHeaderView;

// Links the view to the colours of the group open now; nothing without a group.
void VUVListenToGroupColours(CPListener& view);
// Whether a broadcast the view heard says the group's colours look different now.
bool VUVGroupColoursChanged(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code);

// A list of operations in the group's look: its column and line separators, its listing
// lines and its colours, followed from now on as the group changes them.
void VUVFollowGroupLook(CPListWithHeaderView& list);
// What the list does with a broadcast about the group's look, or the group opened (the
// list follows its news and draws again) or closed (it stops drawing): true when the
// broadcast was one of those.
bool VUVGroupLookHeard(CPListWithHeaderView& list, CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code,
                       void* data);
