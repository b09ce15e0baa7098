// Inside the platform layer only: the cairo objects behind our drawing types.
#pragma once

#include "platform/gfx/PlatformImage.h"

#include <cairo.h>

#include <atomic>
#include <mutex>
#include <string>

class PlatformImage::Impl {
public:
    explicit Impl(cairo_surface_t* surface) : fSurface(surface), fWidth(cairo_image_surface_get_width(surface)),
                                              fHeight(cairo_image_surface_get_height(surface)) {}
    // A picture of the application's resources, decoded at its first use: its size is
    // read from the PNG's header, so laying out a control costs no decoding and loads no
    // drawing library. The resource compiler decoded every one of them already.
    Impl(std::string png, int width, int height) : fPng(std::move(png)), fWidth(width), fHeight(height) {}
    ~Impl() {
        if (cairo_surface_t* s = fSurface.load(std::memory_order_acquire)) cairo_surface_destroy(s);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    cairo_surface_t* Surface() {
        if (cairo_surface_t* s = fSurface.load(std::memory_order_acquire)) return s;
        return Decode();
    }
    int Width() const { return fWidth; }
    int Height() const { return fHeight; }

private:
    cairo_surface_t* Decode();

    std::mutex fMutex;
    std::atomic<cairo_surface_t*> fSurface{nullptr};
    std::string fPng;  // until decoded
    int fWidth, fHeight;
};

inline cairo_surface_t* PlatformCairoSurface(const PlatformImage& image) {
    return image.GetImpl() ? image.GetImpl()->Surface() : nullptr;
}

// Points the process at our own font set before anything measures text.
void PlatformUseBundledFonts();
