// Where a window opening on a desktop goes: within the work area, and clear of the
// corners of the windows already shown, so that no window hides another.
#pragma once

#include "platform/gfx/PlatformGeometry.h"

#include <vector>

// The corner that puts the frame inside the area, moved as little as may be (at the
// area's top left when the frame is larger).
PlatformFPoint PlatformPlaceInside(const PlatformFRect& frame, const PlatformFRect& area);

// The frame inside the area; with cascade, a corner less than a step from one of the
// others' moves down and to the right a step at a time (again from the area's top, a
// little further right, when a step would pass its bottom or right edge). A window as
// wide as the area, on another's corner, is made a step smaller first, so that it opens
// clear of that corner rather than over the window there.
PlatformFRect PlatformPlaceOnDesktop(const PlatformFRect& frame, const PlatformFRect& area,
                                     const std::vector<PlatformFPoint>& others, bool cascade);
