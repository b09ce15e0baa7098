// Views that draw in the group's named colours (registers, details, standard lists)
// redraw when one of those colours changes: they listen to the group's colour table,
// which tells each change of a colour.
#pragma once

#include <cstdint>

class CPBroadcaster;
class CPListener;

// Links the view to the colours of the group open now; nothing without a group.
void VUVListenToGroupColours(CPListener& view);
// Whether a broadcast the view heard says the group's colours look different now.
bool VUVGroupColoursChanged(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code);
