// Inside the platform layer only: pango layouts for our text styles.
#pragma once

#include "platform/gfx/PlatformText.h"

#include <pango/pangocairo.h>

#include <string_view>

// A layout of one line of text in the style, on a context with our resolution and
// font options. The caller unrefs it.
PangoLayout* PlatformNewLayout(cairo_t* cr, const PlatformTextStyle& style, std::string_view utf8);

// A line of text laid out for drawing on a cairo context as it stands: its
// transformation (less the translation) and its target's font options, with that
// antialiasing. Its advance and baseline are those of the line.
struct PlatformLaidOutText {
    PangoLayout* layout = nullptr;
    double width = 0;
    double baseline = 0;
};

// The same layout as PlatformNewLayout followed by pango_cairo_update_layout would give,
// kept: lists draw the same texts on every redraw, and laying one out again costs more
// than drawing it. The layouts are kept per thread, the least recently used going first
// past a bound; the layout stays valid until the next call on the thread and is not to
// be changed or unreffed (PlatformKeptLayouts.h sets the limit).
PlatformLaidOutText PlatformKeptLayout(cairo_t* cr, const PlatformTextStyle& style, std::string_view utf8,
                                       cairo_antialias_t antialias = CAIRO_ANTIALIAS_GRAY);
