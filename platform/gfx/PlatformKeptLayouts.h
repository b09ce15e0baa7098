// Lines of text drawn are kept laid out, per thread, for drawing again (the layouts
// themselves are inside the platform layer, platform/gfx/PangoBridge.h).
#pragma once

#include <cstddef>

// How many laid-out lines a thread keeps at most (0: none beyond the one being drawn,
// each text laid out anew), and how many it keeps now. Setting the limit answers the
// one it replaces.
size_t PlatformSetKeptLayoutLimit(size_t limit);
size_t PlatformKeptLayoutCount();
