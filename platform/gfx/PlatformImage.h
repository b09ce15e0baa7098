// A picture in memory: 32-bit ARGB pixels (premultiplied, as cairo keeps them), read
// from PNG, JPEG or TIFF files and written as PNG. Copies share the pixels; Clone()
// makes an independent copy.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class PlatformImage {
public:
    PlatformImage() = default;
    // Transparent pixels; sizes below 1 make a 1 by 1 image.
    PlatformImage(int width, int height);
    // width by height points at scale pixels per point: drawing in points lands sharp
    // on the finer pixels; Width() and Height() count pixels.
    PlatformImage(int width, int height, double scale);

    bool IsNull() const { return !fImpl; }
    int Width() const;
    int Height() const;
    // 0xAARRGGBB, premultiplied; 0 outside the image.
    uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t argb);
    void Fill(uint32_t argb);
    // A rectangle of pixels (clipped to the picture) set at once.
    void FillRect(int x, int y, int width, int height, uint32_t argb);
    PlatformImage Clone() const;

    // Any format gdk-pixbuf reads; nullopt when the file is missing or not a picture.
    static std::optional<PlatformImage> ReadFile(const std::string& path);
    bool WritePng(const std::string& path) const;
    // The application's picture of that logical name ("vtb_add.tiff"), a PNG resource of
    // the application's resources; a null image when there is none.
    static PlatformImage Named(const std::string& name);
    // The picture of the application's icon family id nearest to size pixels (the
    // smallest at least that large, else the largest); a null image when there is none.
    static PlatformImage IconFamily(int16_t id, int size);
    // PNG bytes in memory (the application's image resources); nullopt when they are not a PNG.
    static std::optional<PlatformImage> FromPngData(std::string_view bytes);
    // Empty when there is no image.
    std::string PngData() const;

    class Impl;
    Impl* GetImpl() const { return fImpl.get(); }

private:
    // An application picture (PNG bytes the resource compiler checked) decoded at its
    // first use; nullopt when the bytes do not start as a PNG.
    static std::optional<PlatformImage> ResourcePng(std::string_view bytes);

    std::shared_ptr<Impl> fImpl;
};
