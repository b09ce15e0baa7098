// How the desktop's input becomes the program's: modifier bits, keys with their
// classic codes and characters, and the screen pixels a changed part of a window
// covers. Plain functions of the values GDK hands over, so no display is needed.
#pragma once

#include "platform/event/PlatformEvent.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// Which desktop key the program's command modifier is. People used to Linux desktops
// press Ctrl for shortcuts; Super suits those who want Ctrl kept as the control key.
enum class PlatformGtkCommandKey { Control, Super };

// The program's modifier bits for a GDK modifier state.
uint16_t PlatformGtkModifiers(unsigned gdkState, PlatformGtkCommandKey command);

// A key press as the program knows it (kind, character, classic code, modifiers);
// false for a key that gives nothing by itself (a modifier, a dead key).
bool PlatformGtkKeyEvent(unsigned keyval, unsigned gdkState, PlatformGtkCommandKey command, PlatformEvent& e);

// The key value of a key name ("Return", "dead_acute"); 0 for an unknown name.
unsigned PlatformGtkKeyval(const char* name);

// A key-down for one character an input method committed (a composed "é").
PlatformEvent PlatformGtkCharacterEvent(char32_t ch, uint16_t modifiers);

// The part of a window to repaint for a changed part of its image (points, edges
// exclusive): within the window, empty (all edges equal) when nothing of it shows.
PlatformLongRect PlatformGtkDamageArea(const PlatformLongRect& damage, PlatformFSize size);

// A 'CURS' resource (16 rows of image bits, 16 of mask bits, hot spot v then h) as
// 16 x 16 premultiplied ARGB pixels, rows top first: image and mask black, mask alone
// white, neither transparent; image without mask (the screen inverted) shows black.
// nullopt for data of another size or a hot spot outside the square.
struct PlatformGtkCursorImage {
    std::array<uint32_t, 256> pixels{};
    int hotX = 0, hotY = 0;
};
std::optional<PlatformGtkCursorImage> PlatformGtkDecodeCursor(std::string_view curs);
