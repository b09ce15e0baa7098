// The faded mirror image that reflections under a scene draw: whole rows at a time, with
// no call per pixel.
#pragma once

#include "platform/gfx/PlatformImage.h"

// The picture upside down, half opaque at its top and fading to clear at row `band`;
// rows from there on are clear. Written into `into`, whose pixels are reused when it
// already has the picture's size (it must not share them with another image).
void PlatformFadedMirror(const PlatformImage& image, float band, PlatformImage& into);
