// Whether bytes are UTF-8: the check the readers of outside text make before taking a
// file as UTF-8 rather than as Mac Roman (platform/MacRoman.h converts).
#pragma once

#include <string_view>

// Whether the bytes are valid UTF-8 throughout (plain ASCII is): no stray or cut
// sequence, no overlong form, no surrogate.
bool PlatformIsUTF8(std::string_view text);
