// Inside the platform layer only: pango layouts for our text styles.
#pragma once

#include "platform/gfx/PlatformText.h"

#include <pango/pangocairo.h>

#include <string_view>

// A layout of one line of text in the style, on a context with our resolution and
// font options. The caller unrefs it.
PangoLayout* PlatformNewLayout(cairo_t* cr, const PlatformTextStyle& style, std::string_view utf8);
