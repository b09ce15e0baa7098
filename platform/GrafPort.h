// The drawing state of a port as the program saves and restores it: bounds and
// origin, clipping, colours, pen and text settings, and the current port; plus the
// current resource file. The drawing itself comes with the graphics layer.
#pragma once

#include "platform/PlatformTypes.h"

struct PlatformPoint {
    int16_t v = 0;
    int16_t h = 0;
};

struct PlatformRect {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;
    bool operator==(const PlatformRect&) const = default;
};

struct PlatformRGBColor {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
    bool operator==(const PlatformRGBColor&) const = default;
};

struct PlatformPenState {
    PlatformPoint location;
    PlatformPoint size{1, 1};
    int16_t mode = 8;  // pattern copy
    uint8_t pattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    bool operator==(const PlatformPenState& o) const;
};

struct PlatformTextState {
    int16_t font = 0;
    int16_t size = 12;
    int16_t face = 0;
    bool operator==(const PlatformTextState&) const = default;
};

struct PlatformGrafPort {
    PlatformRect bounds{0, 0, 480, 640};  // the port's rectangle in its own coordinates
    PlatformRect clip{0, 0, 480, 640};
    PlatformRGBColor foreColor{0, 0, 0};
    PlatformRGBColor backColor{0xFFFF, 0xFFFF, 0xFFFF};
    PlatformPenState pen;
    PlatformTextState text;
    int16_t pixelDepth = 32;
};

PlatformGrafPort* PlatformGetPort();
void PlatformSetPort(PlatformGrafPort* port);
// Moves the port's coordinate system so its top-left is (h, v); the clip moves with it.
void PlatformSetOrigin(PlatformGrafPort* port, int16_t h, int16_t v);
void PlatformResetPen(PlatformGrafPort* port);  // the normal pen

int16_t PlatformCurResFile();
void PlatformUseResFile(int16_t refNum);
