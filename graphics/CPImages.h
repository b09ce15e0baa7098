// The application's pictures as the drawing environments take them: icon families in
// the look of their state, and pictures by name.
#pragma once

#include "platform/gfx/PlatformImage.h"

// How an icon is drawn: as it is, selected (darkened) or disabled (faded).
enum class CPIconLook { Normal, Hilited, Disabled };

// The picture of icon family id for a square of size pixels, in the look asked; a null
// image when the family is missing.
PlatformImage CPIconImage(short id, short size, CPIconLook look);
// The application's picture of that name (length-prefixed, Mac Roman); null when none.
PlatformImage CPNamedImage(const unsigned char* name);
