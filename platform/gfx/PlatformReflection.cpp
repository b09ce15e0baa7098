#include "platform/gfx/PlatformReflection.h"

#include "platform/gfx/CairoBridge.h"

#include <array>
#include <cmath>
#include <cstring>

void PlatformFadedMirror(const PlatformImage& image, float band, PlatformImage& into) {
    cairo_surface_t* from = PlatformCairoSurface(image);
    if (!from) {
        into = PlatformImage();
        return;
    }
    const int w = image.Width(), h = image.Height();
    if (into.IsNull() || into.Width() != w || into.Height() != h) into = PlatformImage(w, h);
    cairo_surface_t* to = PlatformCairoSurface(into);
    cairo_surface_flush(from);
    cairo_surface_flush(to);
    const unsigned char* src = cairo_image_surface_get_data(from);
    unsigned char* dst = cairo_image_surface_get_data(to);
    const size_t srcStride = size_t(cairo_image_surface_get_stride(from));
    const size_t dstStride = size_t(cairo_image_surface_get_stride(to));
    std::array<uint8_t, 256> scaled{};
    for (int row = 0; row < h; ++row) {
        auto* out = reinterpret_cast<uint32_t*>(dst + size_t(row) * dstStride);
        // Half opaque at the top, clear where the band ends.
        const float a = band > 0 && float(row) < band ? 0.5f * (1 - float(row) / band) : 0;
        if (a <= 0) {
            std::memset(out, 0, size_t(w) * 4);
            continue;
        }
        // Every channel, alpha included, is scaled alike: one table serves the row.
        for (int c = 0; c < 256; ++c) scaled[size_t(c)] = uint8_t(std::lround(float(c) * a));
        const auto* in = reinterpret_cast<const uint32_t*>(src + size_t(h - 1 - row) * srcStride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = in[x];
            out[x] = uint32_t(scaled[p >> 24]) << 24 | uint32_t(scaled[(p >> 16) & 255]) << 16 |
                     uint32_t(scaled[(p >> 8) & 255]) << 8 | scaled[p & 255];
        }
    }
    cairo_surface_mark_dirty(to);
}
