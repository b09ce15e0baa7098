// Inside the platform layer only: the cairo objects behind our drawing types.
#pragma once

#include "platform/gfx/PlatformImage.h"

#include <cairo.h>

class PlatformImage::Impl {
public:
    explicit Impl(cairo_surface_t* surface) : surface(surface) {}
    ~Impl() { cairo_surface_destroy(surface); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    cairo_surface_t* surface;
};

inline cairo_surface_t* PlatformCairoSurface(const PlatformImage& image) {
    return image.GetImpl() ? image.GetImpl()->surface : nullptr;
}

// Points the process at our own font set before anything measures text.
void PlatformUseBundledFonts();
