// The platform's view coordinates (floats, any size) as the panes' 16-bit ones.
#pragma once

#include "graphics/CPGraphicEnv.h"
#include "platform/gfx/PlatformGeometry.h"

// A place past what 16 bits hold (the far rows of a tall list) stays at the nearest
// end instead of wrapping.
short CPPaneCoord(double value);
// v from y, h from x.
Point CPPanePoint(PlatformFPoint p);
Rect CPPaneRect(const PlatformFRect& r);
