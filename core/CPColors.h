// Colours the program uses by name.
#pragma once

#include "platform/GrafPort.h"

inline constexpr PlatformRGBColor kCPRedColor{0xFFFF, 0, 0};
inline constexpr PlatformRGBColor kCPBlueColor{0, 0, 0xFFFF};
