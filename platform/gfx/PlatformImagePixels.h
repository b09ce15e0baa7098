// The pixels of a picture for one drawing operation: read and written in place, the
// picture flushed once when it starts and marked changed once when it ends, not once
// a pixel as PlatformImage::Pixel and SetPixel do.
#pragma once

#include "platform/gfx/PlatformImage.h"

#include <cstddef>
#include <cstdint>

class PlatformImagePixels {
public:
    explicit PlatformImagePixels(const PlatformImage& image);
    ~PlatformImagePixels();
    PlatformImagePixels(const PlatformImagePixels&) = delete;
    PlatformImagePixels& operator=(const PlatformImagePixels&) = delete;

    bool IsNull() const { return !fData; }
    int Width() const { return fWidth; }
    int Height() const { return fHeight; }
    // Row y (0 <= y < Height()), 0xAARRGGBB premultiplied; the caller keeps x within
    // Width() and calls Changed() when it writes.
    uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(fData + size_t(y) * size_t(fStride)); }
    void Changed() { fChanged = true; }
    // 0 outside the picture, as PlatformImage::Pixel.
    uint32_t At(int x, int y) const { return x < 0 || y < 0 || x >= fWidth || y >= fHeight ? 0 : Row(y)[x]; }
    // Nothing outside the picture.
    void Set(int x, int y, uint32_t argb) {
        if (x < 0 || y < 0 || x >= fWidth || y >= fHeight) return;
        Row(y)[x] = argb;
        fChanged = true;
    }

private:
    PlatformImage fImage; // kept alive while its pixels are used
    unsigned char* fData = nullptr;
    int fStride = 0, fWidth = 0, fHeight = 0;
    bool fChanged = false;
};
