#include "platform/gfx/PlatformImage.h"

#include "platform/gfx/CairoBridge.h"
#include "platform/gfx/PlatformImagePixels.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/ResourceFork.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <cstring>
#include <functional>

namespace {

uint32_t* Row(cairo_surface_t* s, int y) {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + size_t(y) * cairo_image_surface_get_stride(s));
}

}  // namespace

PlatformImage::PlatformImage(int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1));
    fImpl = std::make_shared<Impl>(s);
}

PlatformImage::PlatformImage(int width, int height, double scale)
    : PlatformImage(int(std::lround(std::max(width, 1) * scale)), int(std::lround(std::max(height, 1) * scale))) {
    cairo_surface_set_device_scale(fImpl->Surface(), scale, scale);
}

int PlatformImage::Width() const { return fImpl ? fImpl->Width() : 0; }
int PlatformImage::Height() const { return fImpl ? fImpl->Height() : 0; }

uint32_t PlatformImage::Pixel(int x, int y) const {
    if (!fImpl || x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
    cairo_surface_flush(fImpl->Surface());
    return Row(fImpl->Surface(), y)[x];
}

void PlatformImage::SetPixel(int x, int y, uint32_t argb) {
    if (!fImpl || x < 0 || y < 0 || x >= Width() || y >= Height()) return;
    cairo_surface_flush(fImpl->Surface());
    Row(fImpl->Surface(), y)[x] = argb;
    cairo_surface_mark_dirty(fImpl->Surface());
}

PlatformImagePixels::PlatformImagePixels(const PlatformImage& image) : fImage(image) {
    cairo_surface_t* surface = PlatformCairoSurface(fImage);
    if (!surface) return;
    cairo_surface_flush(surface);
    fData = cairo_image_surface_get_data(surface);
    fStride = cairo_image_surface_get_stride(surface);
    fWidth = cairo_image_surface_get_width(surface);
    fHeight = cairo_image_surface_get_height(surface);
}

PlatformImagePixels::~PlatformImagePixels() {
    if (fData && fChanged) cairo_surface_mark_dirty(PlatformCairoSurface(fImage));
}

void PlatformImage::FillRect(int x, int y, int width, int height, uint32_t argb) {
    if (!fImpl) return;
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + width, Width()), bottom = std::min(y + height, Height());
    if (left >= right || top >= bottom) return;
    cairo_surface_flush(fImpl->Surface());
    for (int row = top; row < bottom; ++row) std::fill_n(Row(fImpl->Surface(), row) + left, right - left, argb);
    cairo_surface_mark_dirty(fImpl->Surface());
}

void PlatformImage::Fill(uint32_t argb) {
    if (!fImpl) return;
    cairo_surface_flush(fImpl->Surface());
    for (int y = 0; y < Height(); ++y) std::fill_n(Row(fImpl->Surface(), y), Width(), argb);
    cairo_surface_mark_dirty(fImpl->Surface());
}

PlatformImage PlatformImage::Clone() const {
    if (!fImpl) return {};
    PlatformImage copy(Width(), Height());
    cairo_surface_flush(fImpl->Surface());
    for (int y = 0; y < Height(); ++y) std::memcpy(Row(copy.fImpl->Surface(), y), Row(fImpl->Surface(), y), size_t(Width()) * 4);
    cairo_surface_mark_dirty(copy.fImpl->Surface());
    return copy;
}

std::optional<PlatformImage> PlatformImage::ReadFile(const std::string& path) {
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), &error);
    if (!pixbuf) {
        if (error) g_error_free(error);
        return std::nullopt;
    }
    const int w = gdk_pixbuf_get_width(pixbuf);
    const int h = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || channels < 3) {
        g_object_unref(pixbuf);
        return std::nullopt;
    }
    PlatformImage image(w, h);
    cairo_surface_t* s = image.fImpl->Surface();
    cairo_surface_flush(s);
    for (int y = 0; y < h; ++y) {
        const guchar* src = pixels + size_t(y) * stride;
        uint32_t* dst = Row(s, y);
        for (int x = 0; x < w; ++x, src += channels) {
            const uint32_t a = alpha ? src[3] : 255;
            uint32_t r = src[0], g = src[1], b = src[2];
            // cairo keeps premultiplied components (most pixels are opaque: nothing to do).
            if (a != 255) r = r * a / 255, g = g * a / 255, b = b * a / 255;
            dst[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(s);
    g_object_unref(pixbuf);
    return image;
}

bool PlatformImage::WritePng(const std::string& path) const {
    if (!fImpl) return false;
    return cairo_surface_write_to_png(fImpl->Surface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// The PNG's pixels as an ARGB32 surface (whatever the PNG held), or null when the bytes
// are not a whole PNG.
cairo_surface_t* DecodePng(std::string_view bytes) {
    if (!bytes.starts_with(kPngSignature)) return nullptr;
    struct Reader {
        std::string_view rest;
    } reader{bytes};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto* r = static_cast<Reader*>(closure);
            if (r->rest.size() < length) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(data, r->rest.data(), length);
            r->rest.remove_prefix(length);
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1));
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return argb;
}

uint32_t BigEndian32(std::string_view bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

}  // namespace

cairo_surface_t* PlatformImage::Impl::Decode() {
    std::lock_guard lock(fMutex);
    if (cairo_surface_t* s = fSurface.load(std::memory_order_acquire)) return s;
    cairo_surface_t* s = DecodePng(fPng);
    // Checked whole when the resources were built: a picture that fails here anyway is
    // left transparent, at its size, rather than have the drawing fail.
    if (!s || cairo_image_surface_get_width(s) != fWidth || cairo_image_surface_get_height(s) != fHeight) {
        if (s) cairo_surface_destroy(s);
        s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, fWidth, fHeight);
    }
    fPng = std::string();
    fSurface.store(s, std::memory_order_release);
    return s;
}

std::optional<PlatformImage> PlatformImage::FromPngData(std::string_view bytes) {
    cairo_surface_t* s = DecodePng(bytes);
    if (!s) return std::nullopt;
    PlatformImage image;
    image.fImpl = std::make_shared<Impl>(s);
    return image;
}

// The size is read from the PNG's header (the signature, then the header chunk: its
// length, "IHDR", the width and the height); one cairo cannot hold is refused.
std::optional<PlatformImage> PlatformImage::ResourcePng(std::string_view bytes) {
    if (bytes.size() < 33 || !bytes.starts_with(kPngSignature) || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    const uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
    if (w < 1 || h < 1 || w > 32767 || h > 32767) return std::nullopt;
    PlatformImage image;
    image.fImpl = std::make_shared<Impl>(std::string(bytes), int(w), int(h));
    return image;
}

std::string PlatformImage::PngData() const {
    std::string out;
    if (!fImpl) return out;
    const cairo_status_t status = cairo_surface_write_to_png_stream(
        fImpl->Surface(),
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    if (status != CAIRO_STATUS_SUCCESS) out.clear();
    return out;
}

namespace {

// Application pictures decoded once: list cells ask for the same few icons on every
// row they draw. Pictures of a file no longer loaded are not the application's any
// more. decode reads the resources; an image it cannot make is not kept.
PlatformImage Decoded(const std::string& key,
                      const std::function<std::optional<PlatformImage>(const PlatformResourceFork&)>& decode) {
    // The resources are read first: a first look loads them and moves the generation.
    const PlatformResourceFork& resources = PlatformAppResources();
    const uint64_t generation = PlatformAppResourcesGeneration();
    static std::mutex mutex;
    static std::map<std::string, PlatformImage, std::less<>> decoded;
    static uint64_t decodedGeneration = 0;
    std::lock_guard lock(mutex);
    if (decodedGeneration != generation) {
        decoded.clear();
        decodedGeneration = generation;
    }
    if (auto it = decoded.find(key); it != decoded.end()) return it->second;
    std::optional<PlatformImage> image = decode(resources);
    if (!image) return {};
    decoded.emplace(key, *image);
    return *image;
}

}  // namespace

PlatformImage PlatformImage::Named(const std::string& name) {
    return Decoded("PNGf:" + name, [&](const PlatformResourceFork& resources) -> std::optional<PlatformImage> {
        const PlatformResource* res = resources.FindNamed(CPFourCC("PNGf"), name);
        if (!res) return std::nullopt;
        return ResourcePng(res->data);
    });
}

PlatformImage PlatformImage::IconFamily(int16_t id, int size) {
    return Decoded("icns:" + std::to_string(id) + ":" + std::to_string(size),
                   [&](const PlatformResourceFork& resources) -> std::optional<PlatformImage> {
        const PlatformResource* res = resources.Find(CPFourCC("icns"), id);
        if (!res) return std::nullopt;
        // 'icns', the whole length, then elements: a code, its length with this
        // header, and a PNG. The smallest element at least as large as asked wins,
        // else the largest; a length past the family ends the walk.
        const std::string& bytes = res->data;
        if (bytes.size() < 8 || bytes.compare(0, 4, "icns") != 0) return std::nullopt;
        const size_t end = std::min<size_t>(bytes.size(), BigEndian32(bytes, 4));
        std::optional<PlatformImage> best;
        for (size_t at = 8; at + 8 <= end;) {
            const size_t length = BigEndian32(bytes, at + 4);
            if (length < 8 || length > end - at) break;
            std::optional<PlatformImage> image = ResourcePng(std::string_view(bytes).substr(at + 8, length - 8));
            at += length;
            if (!image) continue;
            const int width = image->Width(), current = best ? best->Width() : 0;
            const bool better = !best || (width >= size ? current < size || width < current
                                                        : current < size && width > current);
            if (better) best = std::move(image);
        }
        return best;
    });
}
