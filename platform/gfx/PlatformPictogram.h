// The application's small pictures (toolbar symbols, list marks, bands behind headers),
// drawn by our own code from a one-line recipe so that the resource compiler can ship
// them as PNG resources. A recipe is a list of steps drawn in order:
//   band:#RRGGBB:#RRGGBB   a vertical gradient over the whole picture (top, bottom)
//   fill:#RRGGBB[AA]       the whole picture in one colour
//   frame:#RRGGBB          a 1-pixel border
//   line:top|bottom|left|right:#RRGGBB  a 1-pixel line along one edge
//   <symbol>[:#RRGGBB][@badge|@right]   a symbol of the list below, drawn in the
//                          picture's left square (centred when the picture is square),
//                          at half size in the bottom-right corner (@badge), or in the
//                          right square (@right)
//   menu[:#RRGGBB]         the small down triangle of a pull-down, at the right edge
#pragma once

#include "platform/gfx/PlatformImage.h"

#include <string>
#include <string_view>
#include <vector>

// Draws a width × height picture; an empty optional with the reason when a step is unknown.
std::optional<PlatformImage> PlatformDrawPictogram(int width, int height, std::string_view recipe,
                                                   std::string& error);
// The symbols a recipe may name.
const std::vector<std::string>& PlatformPictogramSymbols();
