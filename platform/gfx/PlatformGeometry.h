// Floating-point geometry and colours of the drawing layer (Quartz-like: origin and
// size, y up in unflipped spaces), and the 32-bit rectangle of windows and panes.
#pragma once

#include <cstdint>

struct PlatformFPoint {
    float x = 0;
    float y = 0;
    bool operator==(const PlatformFPoint&) const = default;
};

struct PlatformFSize {
    float width = 0;
    float height = 0;
    bool operator==(const PlatformFSize&) const = default;
};

struct PlatformFRect {
    PlatformFPoint origin;
    PlatformFSize size;
    float MinX() const { return origin.x; }
    float MinY() const { return origin.y; }
    float MaxX() const { return origin.x + size.width; }
    float MaxY() const { return origin.y + size.height; }
    bool Contains(PlatformFPoint p) const { return p.x >= MinX() && p.x < MaxX() && p.y >= MinY() && p.y < MaxY(); }
    bool IsEmpty() const { return size.width <= 0 || size.height <= 0; }
    bool operator==(const PlatformFRect&) const = default;
};

inline PlatformFRect PlatformMakeRect(float x, float y, float w, float h) { return {{x, y}, {w, h}}; }

// Colour components from 0 to 1.
struct PlatformRGBA {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;
    bool operator==(const PlatformRGBA&) const = default;
};

// x' = a x + c y + tx, y' = b x + d y + ty.
struct PlatformAffine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const PlatformAffine&) const = default;
};

// Edges in whole pixels, right and bottom exclusive.
struct PlatformLongRect {
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;
    bool operator==(const PlatformLongRect&) const = default;
};
