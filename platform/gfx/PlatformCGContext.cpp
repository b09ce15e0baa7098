#include "platform/gfx/PlatformCGContext.h"

#include "platform/gfx/CairoBridge.h"
#include "platform/gfx/PangoBridge.h"
#include "platform/gfx/PlatformPdf.h"
#include "platform/gfx/PopplerBridge.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// What Quartz keeps in its graphics state beside what cairo keeps itself.
struct ExtraState {
    PlatformRGBA fill{0, 0, 0, 1};
    PlatformRGBA stroke{0, 0, 0, 1};
    float alpha = 1;
    PlatformFSize shadowOffset;
    float shadowBlur = 0;
    PlatformRGBA shadowColor{0, 0, 0, 0};
    PlatformBlendMode blend = PlatformBlendMode::Normal;
};

// The rounded mean of a box of 2r+1 values of 0..255: (sum + box/2) / box, exactly,
// as a multiplication and a shift, so that a row of them vectorises. The shift is
// wide enough for every sum the box can hold, and the product stays in 32 bits for
// every radius a shadow uses; a wider box takes the division.
struct BoxMean {
    explicit BoxMean(int r) : box(uint32_t(2 * r + 1)) {
        const uint64_t most = 255u * uint64_t(box) + box / 2;
        while ((uint64_t(1) << shift) <= most * box) ++shift;
        ++shift;
        multiplier = uint32_t(((uint64_t(1) << shift) + box - 1) / box);
        exact = most * multiplier < (uint64_t(1) << 32);
    }
    uint8_t operator()(uint32_t sum) const {
        return exact ? uint8_t(((sum + box / 2) * multiplier) >> shift) : uint8_t((sum + box / 2) / box);
    }
    uint32_t box;
    uint32_t multiplier = 0;
    int shift = 0;
    bool exact = false;
};

// One pass of a box of 2r+1 along a row; outside is transparent. The row is copied
// between r + 1 zeros before and r after, so that the running sum needs no test.
void BoxPass(uint8_t* data, int n, int r, const BoxMean& mean, std::vector<uint8_t>& padded) {
    padded.assign(size_t(n + 2 * r + 1), 0);
    std::copy(data, data + n, padded.begin() + r + 1);
    const uint8_t* p = padded.data();
    uint32_t sum = 0;
    for (int k = r + 1; k <= 2 * r; ++k) sum += p[k];
    for (int i = 0; i < n; ++i) {
        sum += p[i + 2 * r + 1];
        sum -= p[i];
        data[i] = mean(sum);
    }
}

// The same pass down every column at once, walking rows so that memory is read in
// order: one running sum per column.
void ColumnsBoxPass(uint8_t* data, int width, int height, int stride, int r, const BoxMean& mean,
                    std::vector<uint8_t>& copy, std::vector<uint32_t>& sums) {
    copy.assign(data, data + size_t(height - 1) * size_t(stride) + size_t(width));
    sums.assign(size_t(width), 0);
    const auto row = [&](int y) { return copy.data() + size_t(y) * size_t(stride); };
    uint32_t* s = sums.data();
    for (int y = 0; y < r && y < height; ++y) {
        const uint8_t* p = row(y);
        for (int x = 0; x < width; ++x) s[x] += p[x];
    }
    for (int y = 0; y < height; ++y) {
        if (y + r < height) {
            const uint8_t* p = row(y + r);
            for (int x = 0; x < width; ++x) s[x] += p[x];
        }
        if (y - r - 1 >= 0) {
            const uint8_t* p = row(y - r - 1);
            for (int x = 0; x < width; ++x) s[x] -= p[x];
        }
        uint8_t* out = data + size_t(y) * size_t(stride);
        if (mean.exact) {
            const uint32_t half = mean.box / 2, m = mean.multiplier;
            const int sh = mean.shift;
            for (int x = 0; x < width; ++x) out[x] = uint8_t(((s[x] + half) * m) >> sh);
        } else {
            for (int x = 0; x < width; ++x) out[x] = mean(s[x]);
        }
    }
}

// Three box passes each way come within a few percent of a Gaussian of deviation sigma.
void PlatformBlurAlpha(uint8_t* data, int width, int height, int stride, double sigma) {
    if (width <= 0 || height <= 0) return;
    const int r = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    const BoxMean mean(r);
    std::vector<uint8_t> line;
    std::vector<uint32_t> sums;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) BoxPass(data + size_t(y) * size_t(stride), width, r, mean, line);
        ColumnsBoxPass(data, width, height, stride, r, mean, line, sums);
    }
}

// Blurred shadow masks kept with the image they were drawn into: a chart redrawn with
// the same shapes paints each shape's blurred mask again instead of drawing and
// blurring it anew. A mask is found by everything that made it (path, transformation,
// stroke, clip box, blur), so a changed shape never meets a stale mask. Past the budget,
// masks the drawing under way has not used go; the whole cache goes with the image.
class ShadowMaskCache {
public:
    struct Mask {
        int width = 0, height = 0, stride = 0;
        std::vector<uint8_t> data;
        uint64_t used = 0;  // drawing that last painted it
    };

    // The surface's cache, made on first use; null when the surface cannot hold one.
    static ShadowMaskCache* Of(cairo_surface_t* surface) {
        static const cairo_user_data_key_t key{};
        if (auto* cache = static_cast<ShadowMaskCache*>(cairo_surface_get_user_data(surface, &key)))
            return cache;
        auto* cache = new ShadowMaskCache;
        if (cairo_surface_set_user_data(surface, &key, cache,
                                        [](void* p) { delete static_cast<ShadowMaskCache*>(p); }) !=
            CAIRO_STATUS_SUCCESS) {
            delete cache;
            return nullptr;
        }
        return cache;
    }

    uint64_t NewDrawing() { return ++fDrawing; }

    const Mask* Find(const std::string& key, uint64_t drawing) {
        const auto it = fMasks.find(key);
        if (it == fMasks.end()) return nullptr;
        it->second.used = drawing;
        return &it->second;
    }

    const Mask& Keep(std::string key, Mask mask, uint64_t drawing) {
        if (fBytes + mask.data.size() > kBudget) {
            for (auto it = fMasks.begin(); it != fMasks.end();) {
                if (it->second.used != drawing) {
                    fBytes -= it->second.data.size();
                    it = fMasks.erase(it);
                } else {
                    ++it;
                }
            }
        }
        mask.used = drawing;
        fBytes += mask.data.size();
        auto [it, added] = fMasks.insert_or_assign(std::move(key), std::move(mask));
        return it->second;
    }

private:
    // A few charts' worth of shadows.
    static constexpr size_t kBudget = size_t(8) << 20;
    std::unordered_map<std::string, Mask> fMasks;
    size_t fBytes = 0;
    uint64_t fDrawing = 0;
};

template <class T>
void AppendBytes(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

cairo_status_t WriteToVector(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

class PlatformCGContext::Impl {
public:
    ~Impl() {
        if (cr) cairo_destroy(cr);
        if (ownedSurface) {
            cairo_surface_finish(ownedSurface);
            cairo_surface_destroy(ownedSurface);
        }
    }

    void SetSource(const PlatformRGBA& c) const {
        if (state.blend == PlatformBlendMode::Difference) {
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            return;
        }
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * state.alpha);
    }

    // The shadow lands offset in device space (y up, as in Quartz), whatever the
    // transformation; with a blur its coverage is softened before it is painted.
    void DrawShadowed(bool stroke, const PlatformRGBA& color) {
        if (state.shadowColor.a > 0 && state.blend == PlatformBlendMode::Normal) {
            if (state.shadowBlur > 0)
                BlurredShadow(stroke);
            else
                SharpShadow(stroke);
        }
        SetSource(color);
        if (stroke)
            cairo_stroke_preserve(cr);
        else
            cairo_fill_preserve(cr);
    }

    void SetShadowSource() const {
        cairo_set_source_rgba(cr, state.shadowColor.r, state.shadowColor.g, state.shadowColor.b,
                              state.shadowColor.a * state.alpha);
    }

    void SharpShadow(bool stroke) {
        cairo_path_t* path = cairo_copy_path(cr);
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_translate(cr, state.shadowOffset.width, -state.shadowOffset.height);
        cairo_transform(cr, &m);
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        SetShadowSource();
        if (stroke)
            cairo_stroke(cr);
        else
            cairo_fill(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        cairo_path_destroy(path);
    }

    // The shape's coverage is drawn into an alpha mask just large enough for it and its
    // blur, blurred there, and painted through in the shadow colour. On an image the mask
    // is kept for the next drawing of the same shape.
    void BlurredShadow(bool stroke) {
        // Quartz's blur reads as about twice the deviation of a Gaussian.
        const double sigma = state.shadowBlur / 2;
        const int radius = int(std::ceil(3 * sigma));
        double ux1, uy1, ux2, uy2;
        if (stroke)
            cairo_stroke_extents(cr, &ux1, &uy1, &ux2, &uy2);
        else
            cairo_fill_extents(cr, &ux1, &uy1, &ux2, &uy2);
        if (ux1 >= ux2 || uy1 >= uy2) return;
        const double dx = state.shadowOffset.width, dy = -state.shadowOffset.height;
        double bx1, by1, bx2, by2;
        DeviceBox(ux1, uy1, ux2, uy2, bx1, by1, bx2, by2);
        // Only what can reach the clip matters: the clip, moved back by the offset and
        // widened by the blur, bounds the mask.
        double cx1, cy1, cx2, cy2;
        cairo_clip_extents(cr, &ux1, &uy1, &ux2, &uy2);
        DeviceBox(ux1, uy1, ux2, uy2, cx1, cy1, cx2, cy2);
        const int x1 = int(std::floor(std::max(bx1, cx1 - dx - radius))) - radius;
        const int y1 = int(std::floor(std::max(by1, cy1 - dy - radius))) - radius;
        const int x2 = int(std::ceil(std::min(bx2, cx2 - dx + radius))) + radius;
        const int y2 = int(std::ceil(std::min(by2, cy2 - dy + radius))) + radius;
        if (x2 <= x1 || y2 <= y1) return;
        cairo_path_t* path = cairo_copy_path(cr);
        ShadowMaskCache* cache = nullptr;
        std::string key;
        const ShadowMaskCache::Mask* mask = nullptr;
        ShadowMaskCache::Mask made;
        if (!pdf && path->status == CAIRO_STATUS_SUCCESS) {
            cache = ShadowMaskCache::Of(cairo_get_target(cr));
            if (cache) {
                if (!shadowDrawing) shadowDrawing = cache->NewDrawing();
                key = MaskKey(stroke, path, sigma, {x1, y1, x2, y2});
                mask = cache->Find(key, shadowDrawing);
            }
        }
        if (!mask && DrawMask(stroke, path, x1, y1, x2 - x1, y2 - y1, sigma, made))
            mask = cache ? &cache->Keep(std::move(key), std::move(made), shadowDrawing) : &made;
        cairo_path_destroy(path);
        if (!mask) return;
        // Painting reads the mask where it lies; nothing writes to it.
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            const_cast<uint8_t*>(mask->data.data()), CAIRO_FORMAT_A8, mask->width, mask->height, mask->stride);
        if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
            cairo_save(cr);
            cairo_identity_matrix(cr);
            SetShadowSource();
            cairo_mask_surface(cr, surface, x1 + dx, y1 + dy);
            cairo_restore(cr);
        }
        cairo_surface_destroy(surface);
    }

    struct Dashes {
        std::vector<double> lengths;  // none: solid
        double offset = 0;
    };
    Dashes CurrentDashes() const {
        Dashes dashes;
        dashes.lengths.assign(size_t(std::max(cairo_get_dash_count(cr), 0)), 0.0);
        if (!dashes.lengths.empty()) cairo_get_dash(cr, dashes.lengths.data(), &dashes.offset);
        return dashes;
    }

    // Everything the mask's pixels depend on, as bytes.
    std::string MaskKey(bool stroke, const cairo_path_t* path, double sigma, std::array<int, 4> box) const {
        std::string key;
        key.reserve(160 + size_t(path->num_data) * 16);
        AppendBytes(key, stroke);
        AppendBytes(key, sigma);
        AppendBytes(key, box);
        cairo_matrix_t ctm;
        cairo_get_matrix(cr, &ctm);
        AppendBytes(key, ctm);
        AppendBytes(key, cairo_get_antialias(cr));
        AppendBytes(key, cairo_get_tolerance(cr));
        if (stroke) {
            AppendBytes(key, cairo_get_line_width(cr));
            AppendBytes(key, cairo_get_line_cap(cr));
            AppendBytes(key, cairo_get_line_join(cr));
            AppendBytes(key, cairo_get_miter_limit(cr));
            const Dashes dashes = CurrentDashes();
            if (!dashes.lengths.empty()) {
                AppendBytes(key, dashes.offset);
                key.append(reinterpret_cast<const char*>(dashes.lengths.data()),
                           dashes.lengths.size() * sizeof(double));
            }
        } else {
            AppendBytes(key, cairo_get_fill_rule(cr));
        }
        // Field by field: a header fills only part of its element.
        for (int i = 0; i < path->num_data; i += std::max(path->data[i].header.length, 1)) {
            const cairo_path_data_t* d = &path->data[i];
            AppendBytes(key, d->header.type);
            for (int k = 1; k < d->header.length; ++k) {
                AppendBytes(key, d[k].point.x);
                AppendBytes(key, d[k].point.y);
            }
        }
        return key;
    }

    // The path's coverage in a width × height mask whose origin is device point (x, y),
    // blurred; false when no mask could be made.
    bool DrawMask(bool stroke, const cairo_path_t* path, int x, int y, int width, int height, double sigma,
                  ShadowMaskCache::Mask& mask) const {
        mask.width = width, mask.height = height;
        mask.stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
        if (mask.stride <= 0) return false;
        mask.data.assign(size_t(mask.stride) * size_t(height), 0);
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(mask.data.data(), CAIRO_FORMAT_A8, width, height, mask.stride);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return false;
        }
        cairo_t* m = cairo_create(surface);
        cairo_matrix_t ctm;
        cairo_get_matrix(cr, &ctm);
        cairo_translate(m, -x, -y);
        cairo_transform(m, &ctm);
        cairo_set_antialias(m, cairo_get_antialias(cr));
        cairo_set_tolerance(m, cairo_get_tolerance(cr));
        cairo_set_fill_rule(m, cairo_get_fill_rule(cr));
        cairo_set_line_width(m, cairo_get_line_width(cr));
        cairo_set_line_cap(m, cairo_get_line_cap(cr));
        cairo_set_line_join(m, cairo_get_line_join(cr));
        cairo_set_miter_limit(m, cairo_get_miter_limit(cr));
        const Dashes dashes = CurrentDashes();
        if (!dashes.lengths.empty())
            cairo_set_dash(m, dashes.lengths.data(), int(dashes.lengths.size()), dashes.offset);
        cairo_append_path(m, path);
        cairo_set_source_rgba(m, 0, 0, 0, 1);
        if (stroke)
            cairo_stroke(m);
        else
            cairo_fill(m);
        cairo_destroy(m);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
        PlatformBlurAlpha(mask.data.data(), width, height, mask.stride, sigma);
        return true;
    }

    // Paints the pattern over the clip through a picture of the clip's box in device
    // pixels; false when no picture could be made.
    bool PaintThroughPicture(cairo_pattern_t* pattern) {
        cairo_surface_t* target = cairo_get_target(cr);
        if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
        double ux1, uy1, ux2, uy2, x1, y1, x2, y2;
        cairo_clip_extents(cr, &ux1, &uy1, &ux2, &uy2);
        DeviceBox(ux1, uy1, ux2, uy2, x1, y1, x2, y2);
        const int left = std::max(0, int(std::floor(x1))), top = std::max(0, int(std::floor(y1)));
        const int right = std::min(cairo_image_surface_get_width(target), int(std::ceil(x2)));
        const int bottom = std::min(cairo_image_surface_get_height(target), int(std::ceil(y2)));
        if (right <= left || bottom <= top) return true;  // nothing of it shows
        const int width = right - left, height = bottom - top;
        const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
        if (stride <= 0) return false;
        // Every pixel is painted (SOURCE): the buffer needs no clearing between uses.
        picture.resize(size_t(stride) * size_t(height) / 4 + 1);
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(picture.data()), CAIRO_FORMAT_ARGB32, width, height, stride);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return false;
        }
        cairo_t* p = cairo_create(surface);
        cairo_matrix_t ctm;
        cairo_get_matrix(cr, &ctm);
        cairo_translate(p, -left, -top);
        cairo_transform(p, &ctm);
        cairo_set_source(p, pattern);
        cairo_set_operator(p, CAIRO_OPERATOR_SOURCE);
        cairo_paint(p);
        cairo_destroy(p);
        cairo_surface_flush(surface);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, surface, left, top);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(surface);
        return true;
    }

    void DeviceBox(double ux1, double uy1, double ux2, double uy2, double& x1, double& y1, double& x2,
                   double& y2) const {
        x1 = y1 = HUGE_VAL;
        x2 = y2 = -HUGE_VAL;
        for (double ux : {ux1, ux2})
            for (double uy : {uy1, uy2}) {
                double x = ux, y = uy;
                cairo_user_to_device(cr, &x, &y);
                x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
            }
    }

    cairo_t* cr = nullptr;
    cairo_surface_t* ownedSurface = nullptr;  // PDF surfaces
    PlatformImage image;                      // keeps an image target alive
    bool pdf = false;
    bool flippedBase = false;
    bool inPage = false;
    ExtraState state;
    std::vector<ExtraState> saved;
    PlatformFPoint textPosition;
    PlatformAffine textMatrix;
    PlatformTextDrawingMode textMode = PlatformTextDrawingMode::Fill;
    // This drawing's number in its image's shadow cache, 0 until its first blurred shadow.
    uint64_t shadowDrawing = 0;
    // Pixels of the pictures shadings are painted through, reused from one to the next.
    std::vector<uint32_t> picture;
};

PlatformCGContext::PlatformCGContext(std::unique_ptr<Impl> impl) : fImpl(std::move(impl)) {}

PlatformCGContext::~PlatformCGContext() = default;

std::unique_ptr<PlatformCGContext> PlatformCGContext::ForImage(PlatformImage& image, bool flipped) {
    return ForImageRect(image, PlatformMakeRect(0, 0, float(image.Width()), float(image.Height())), flipped);
}

std::unique_ptr<PlatformCGContext> PlatformCGContext::ForImageRect(PlatformImage& image, PlatformFRect part,
                                                                   bool flipped, const PlatformFRect* clip) {
    if (image.IsNull()) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->image = image;
    impl->cr = cairo_create(PlatformCairoSurface(image));
    cairo_set_line_width(impl->cr, 1);  // Quartz's default, where cairo's is 2
    impl->flippedBase = flipped;
    cairo_rectangle(impl->cr, part.origin.x, part.origin.y, part.size.width, part.size.height);
    cairo_clip(impl->cr);
    if (clip) {
        cairo_rectangle(impl->cr, clip->origin.x, clip->origin.y, clip->size.width, clip->size.height);
        cairo_clip(impl->cr);
    }
    if (flipped) {
        cairo_translate(impl->cr, part.origin.x, part.origin.y);
    } else {
        cairo_translate(impl->cr, part.origin.x, part.origin.y + part.size.height);
        cairo_scale(impl->cr, 1, -1);
    }
    return std::unique_ptr<PlatformCGContext>(new PlatformCGContext(std::move(impl)));
}

namespace {

std::unique_ptr<PlatformCGContext::Impl> PdfImpl(cairo_surface_t* surface) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    auto impl = std::make_unique<PlatformCGContext::Impl>();
    impl->ownedSurface = surface;
    impl->cr = cairo_create(surface);
    cairo_set_line_width(impl->cr, 1);
    impl->pdf = true;
    return impl;
}

}  // namespace

std::unique_ptr<PlatformCGContext> PlatformCGContext::ForPdfFile(const std::string& path, PlatformFRect box) {
    auto impl = PdfImpl(cairo_pdf_surface_create(path.c_str(), box.size.width, box.size.height));
    if (!impl) return nullptr;
    return std::unique_ptr<PlatformCGContext>(new PlatformCGContext(std::move(impl)));
}

std::unique_ptr<PlatformCGContext> PlatformCGContext::ForPdfData(std::vector<uint8_t>& out, PlatformFRect box) {
    auto impl =
        PdfImpl(cairo_pdf_surface_create_for_stream(WriteToVector, &out, box.size.width, box.size.height));
    if (!impl) return nullptr;
    return std::unique_ptr<PlatformCGContext>(new PlatformCGContext(std::move(impl)));
}

bool PlatformCGContext::IsPdf() const { return fImpl->pdf; }

void PlatformCGContext::SetPdfTitle(const std::string& utf8) {
    if (fImpl->pdf && fImpl->ownedSurface)
        cairo_pdf_surface_set_metadata(fImpl->ownedSurface, CAIRO_PDF_METADATA_TITLE, utf8.c_str());
}

void PlatformCGContext::BeginPage(PlatformFRect box) {
    if (!fImpl->pdf) return;
    if (fImpl->inPage) EndPage();
    cairo_pdf_surface_set_size(fImpl->ownedSurface, box.size.width, box.size.height);
    cairo_identity_matrix(fImpl->cr);
    cairo_reset_clip(fImpl->cr);
    // PDF pages are y up with the media box's origin at the bottom left.
    cairo_translate(fImpl->cr, 0, box.size.height);
    cairo_scale(fImpl->cr, 1, -1);
    cairo_translate(fImpl->cr, -box.origin.x, -box.origin.y);
    fImpl->state = ExtraState{};
    fImpl->saved.clear();
    fImpl->inPage = true;
}

void PlatformCGContext::EndPage() {
    if (!fImpl->pdf || !fImpl->inPage) return;
    cairo_show_page(fImpl->cr);
    fImpl->inPage = false;
}

void PlatformCGContext::Finish() {
    if (!fImpl->ownedSurface) return;
    if (fImpl->inPage) EndPage();
    cairo_surface_finish(fImpl->ownedSurface);
}

void PlatformCGContext::SaveGState() {
    cairo_save(fImpl->cr);
    fImpl->saved.push_back(fImpl->state);
}

void PlatformCGContext::RestoreGState() {
    if (fImpl->saved.empty()) return;  // unbalanced restores are ignored, as Quartz does
    cairo_restore(fImpl->cr);
    fImpl->state = fImpl->saved.back();
    fImpl->saved.pop_back();
}

void PlatformCGContext::TranslateCTM(float dx, float dy) { cairo_translate(fImpl->cr, dx, dy); }
void PlatformCGContext::ScaleCTM(float sx, float sy) {
    if (sx == 0 || sy == 0) return;  // a singular matrix would put cairo in an error state
    cairo_scale(fImpl->cr, sx, sy);
}
void PlatformCGContext::RotateCTM(float radians) { cairo_rotate(fImpl->cr, radians); }

void PlatformCGContext::ConcatCTM(const PlatformAffine& m) {
    if (m.a * m.d - m.b * m.c == 0) return;
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_transform(fImpl->cr, &cm);
}

PlatformAffine PlatformCGContext::GetCTM() const {
    cairo_matrix_t m;
    cairo_get_matrix(fImpl->cr, &m);
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void PlatformCGContext::SetRGBFillColor(PlatformRGBA c) { fImpl->state.fill = c; }
void PlatformCGContext::SetRGBStrokeColor(PlatformRGBA c) { fImpl->state.stroke = c; }
PlatformRGBA PlatformCGContext::FillColor() const { return fImpl->state.fill; }
PlatformRGBA PlatformCGContext::StrokeColor() const { return fImpl->state.stroke; }
void PlatformCGContext::SetAlpha(float alpha) { fImpl->state.alpha = std::clamp(alpha, 0.0f, 1.0f); }

void PlatformCGContext::SetShouldAntialias(bool on) {
    cairo_set_antialias(fImpl->cr, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

bool PlatformCGContext::ShouldAntialias() const { return cairo_get_antialias(fImpl->cr) != CAIRO_ANTIALIAS_NONE; }

void PlatformCGContext::SetLineWidth(float width) { cairo_set_line_width(fImpl->cr, width > 0 ? width : 0); }

void PlatformCGContext::SetLineDash(float phase, const std::vector<float>& lengths) {
    std::vector<double> dashes;
    for (float l : lengths)
        if (l > 0) dashes.push_back(l);
    // Lengths all zero would make cairo refuse the whole context.
    cairo_set_dash(fImpl->cr, dashes.empty() ? nullptr : dashes.data(), int(dashes.size()), phase);
}

void PlatformCGContext::SetShadow(PlatformFSize offset, float blur, PlatformRGBA color) {
    fImpl->state.shadowOffset = offset;
    fImpl->state.shadowBlur = std::isfinite(blur) ? std::clamp(blur, 0.0f, 200.0f) : 0;
    fImpl->state.shadowColor = color;
}

void PlatformCGContext::SetBlendMode(PlatformBlendMode mode) {
    fImpl->state.blend = mode;
    cairo_set_operator(fImpl->cr,
                       mode == PlatformBlendMode::Difference ? CAIRO_OPERATOR_DIFFERENCE : CAIRO_OPERATOR_OVER);
}

void PlatformCGContext::BeginPath() { cairo_new_path(fImpl->cr); }
void PlatformCGContext::MoveToPoint(float x, float y) { cairo_move_to(fImpl->cr, x, y); }

void PlatformCGContext::AddLineToPoint(float x, float y) {
    if (!cairo_has_current_point(fImpl->cr)) {
        cairo_move_to(fImpl->cr, x, y);
        return;
    }
    cairo_line_to(fImpl->cr, x, y);
}

void PlatformCGContext::AddRect(PlatformFRect r) {
    cairo_rectangle(fImpl->cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
}

void PlatformCGContext::AddArc(float x, float y, float radius, float start, float end, bool clockwise) {
    if (radius <= 0) return;
    // Seen y up, Quartz's clockwise runs toward decreasing angles.
    if (clockwise)
        cairo_arc_negative(fImpl->cr, x, y, radius, start, end);
    else
        cairo_arc(fImpl->cr, x, y, radius, start, end);
}

void PlatformCGContext::AddArcToPoint(float x1, float y1, float x2, float y2, float radius) {
    cairo_t* cr = fImpl->cr;
    if (!cairo_has_current_point(cr)) {
        cairo_move_to(cr, x1, y1);
        return;
    }
    double x0, y0;
    cairo_get_current_point(cr, &x0, &y0);
    const double ax = x0 - x1, ay = y0 - y1, bx = x2 - x1, by = y2 - y1;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    const double cross = ax * by - ay * bx;
    if (radius <= 0 || la == 0 || lb == 0 || std::fabs(cross) < 1e-9) {
        cairo_line_to(cr, x1, y1);
        return;
    }
    const double cosTheta = (ax * bx + ay * by) / (la * lb);
    const double theta = std::acos(std::clamp(cosTheta, -1.0, 1.0));
    const double dist = radius / std::tan(theta / 2);
    const double t0x = x1 + ax / la * dist, t0y = y1 + ay / la * dist;
    const double t1x = x1 + bx / lb * dist, t1y = y1 + by / lb * dist;
    // The centre lies along the bisector, at radius from both tangents.
    const double bisx = ax / la + bx / lb, bisy = ay / la + by / lb;
    const double bl = std::hypot(bisx, bisy);
    const double cdist = radius / std::sin(theta / 2);
    const double cx = x1 + bisx / bl * cdist, cy = y1 + bisy / bl * cdist;
    const double a0 = std::atan2(t0y - cy, t0x - cx), a1 = std::atan2(t1y - cy, t1x - cx);
    cairo_line_to(cr, t0x, t0y);
    if (cross > 0)
        cairo_arc_negative(cr, cx, cy, radius, a0, a1);
    else
        cairo_arc(cr, cx, cy, radius, a0, a1);
}

void PlatformCGContext::AddEllipseInRect(PlatformFRect r) {
    if (r.IsEmpty()) return;
    cairo_t* cr = fImpl->cr;
    cairo_save(cr);
    cairo_translate(cr, r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    cairo_scale(cr, r.size.width / 2, r.size.height / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void PlatformCGContext::ClosePath() {
    if (cairo_has_current_point(fImpl->cr)) cairo_close_path(fImpl->cr);
}

bool PlatformCGContext::IsPathEmpty() const { return !cairo_has_current_point(fImpl->cr); }

void PlatformCGContext::FillPath() {
    cairo_set_fill_rule(fImpl->cr, CAIRO_FILL_RULE_WINDING);
    fImpl->DrawShadowed(false, fImpl->state.fill);
    cairo_new_path(fImpl->cr);
}

void PlatformCGContext::EOFillPath() {
    cairo_set_fill_rule(fImpl->cr, CAIRO_FILL_RULE_EVEN_ODD);
    fImpl->DrawShadowed(false, fImpl->state.fill);
    cairo_new_path(fImpl->cr);
    cairo_set_fill_rule(fImpl->cr, CAIRO_FILL_RULE_WINDING);
}

void PlatformCGContext::StrokePath() {
    fImpl->DrawShadowed(true, fImpl->state.stroke);
    cairo_new_path(fImpl->cr);
}

void PlatformCGContext::Clip() {
    cairo_clip(fImpl->cr);
}

void PlatformCGContext::ClipToRect(PlatformFRect r) {
    cairo_new_path(fImpl->cr);
    AddRect(r);
    cairo_clip(fImpl->cr);
}

void PlatformCGContext::FillRect(PlatformFRect r) {
    cairo_new_path(fImpl->cr);
    AddRect(r);
    FillPath();
}

void PlatformCGContext::StrokeRect(PlatformFRect r) {
    cairo_new_path(fImpl->cr);
    AddRect(r);
    StrokePath();
}

void PlatformCGContext::ClearRect(PlatformFRect r) {
    cairo_t* cr = fImpl->cr;
    cairo_save(cr);
    cairo_new_path(cr);
    AddRect(r);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
}

void PlatformCGContext::DrawAxialShading(PlatformFPoint start, PlatformFPoint end,
                                         PlatformRGBA (*color)(float, void*), void* info, bool extend) {
    if (!color) return;
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    constexpr int kStops = 32;
    for (int i = 0; i <= kStops; ++i) {
        const float t = float(i) / kStops;
        const PlatformRGBA c = color(t, info);
        cairo_pattern_add_color_stop_rgba(pattern, t, c.r, c.g, c.b, c.a * fImpl->state.alpha);
    }
    cairo_pattern_set_extend(pattern, extend ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    // On an image the shading is painted once into a picture of the clip's box and laid
    // through the clip from there: painted straight through a shaped clip, each row of
    // the clip would go through the slow general path again. A page keeps the shading.
    if (fImpl->pdf || !fImpl->PaintThroughPicture(pattern)) {
        cairo_save(fImpl->cr);
        cairo_set_source(fImpl->cr, pattern);
        cairo_paint(fImpl->cr);
        cairo_restore(fImpl->cr);
    }
    cairo_pattern_destroy(pattern);
}

void PlatformCGContext::DrawImage(PlatformFRect r, const PlatformImage& image, float fraction) {
    cairo_surface_t* surface = PlatformCairoSurface(image);
    if (!surface || r.IsEmpty()) return;
    cairo_t* cr = fImpl->cr;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_translate(cr, r.origin.x, r.origin.y + r.size.height);
    cairo_scale(cr, r.size.width / image.Width(), -r.size.height / image.Height());
    cairo_rectangle(cr, 0, 0, image.Width(), image.Height());
    cairo_clip(cr);
    cairo_set_source_surface(cr, surface, 0, 0);
    // Stretched on pixels, the edge pixels are repeated outwards: a strip drawn wide keeps
    // its colour to its ends instead of fading into the transparency around the source.
    // A page (PDF) keeps the picture as it is: its reader draws it without that fade, and a
    // padded pattern would be written as another, larger picture.
    if (cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE)
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr, std::clamp(fraction, 0.0f, 1.0f) * fImpl->state.alpha);
    cairo_restore(cr);
}

namespace {

// The page's picture for drawing into the rectangle r of cr (an image), with its place
// in the image's pixels, or null.
cairo_surface_t* PagePicture(cairo_t* cr, PlatformFRect r, const PlatformPdfDocument& doc, int page, double w,
                             double h, int* left, int* top) {
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    double sx = 1, sy = 1, ox = 0, oy = 0;
    cairo_surface_get_device_scale(target, &sx, &sy);
    cairo_surface_get_device_offset(target, &ox, &oy);
    if (ox != 0 || oy != 0) return nullptr;
    cairo_save(cr);
    cairo_translate(cr, r.origin.x, r.origin.y + r.size.height);
    cairo_scale(cr, r.size.width / w, -r.size.height / h);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_restore(cr);
    // In the image's pixels.
    m.xx *= sx, m.xy *= sx, m.x0 *= sx;
    m.yx *= sy, m.yy *= sy, m.y0 *= sy;
    cairo_surface_t* picture = PlatformPdfPagePicture(doc, page, m, left, top);
    if (picture) cairo_surface_set_device_scale(picture, sx, sy);
    return picture;
}

} // namespace

void PlatformCGContext::DrawPdfPage(PlatformFRect r, const PlatformPdfDocument& doc, int page) {
    PopplerPage* p = PlatformPopplerPage(doc, page);
    if (!p || r.IsEmpty()) return;
    double w = 0, h = 0;
    PlatformPoppler()->page_get_size(p, &w, &h);
    cairo_t* cr = fImpl->cr;
    int left = 0, top = 0;
    cairo_surface_t* picture = nullptr;
    if (w > 0 && h > 0 && !fImpl->pdf) picture = PagePicture(cr, r, doc, page, w, h, &left, &top);
    if (picture) {
        // Laid on pixel for pixel, through the clip as the page would be drawn.
        double sx = 1, sy = 1;
        cairo_surface_get_device_scale(picture, &sx, &sy);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, picture, left / sx, top / sy);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(picture);
    } else if (w > 0 && h > 0) {
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_translate(cr, r.origin.x, r.origin.y + r.size.height);
        cairo_scale(cr, r.size.width / w, -r.size.height / h);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_clip(cr);
        PlatformPoppler()->page_render(p, cr);
        cairo_restore(cr);
    }
    g_object_unref(p);
}

void PlatformCGContext::PreparePdfPage(PlatformFRect r, const PlatformPdfDocument& doc, int page) {
    if (fImpl->pdf || r.IsEmpty()) return;
    const PlatformFSize size = doc.PageSize(page);
    if (size.width <= 0 || size.height <= 0) return;
    int left = 0, top = 0;
    if (cairo_surface_t* picture = PagePicture(fImpl->cr, r, doc, page, size.width, size.height, &left, &top))
        cairo_surface_destroy(picture);
}

void PlatformCGContext::SetTextPosition(float x, float y) { fImpl->textPosition = {x, y}; }
PlatformFPoint PlatformCGContext::TextPosition() const { return fImpl->textPosition; }
void PlatformCGContext::SetTextMatrix(const PlatformAffine& m) { fImpl->textMatrix = m; }
PlatformAffine PlatformCGContext::TextMatrix() const { return fImpl->textMatrix; }
void PlatformCGContext::SetTextDrawingMode(PlatformTextDrawingMode mode) { fImpl->textMode = mode; }

void PlatformCGContext::ShowText(const PlatformTextStyle& style, std::string_view utf8) {
    cairo_t* cr = fImpl->cr;
    // Nothing to lay out: no glyph and no advance, only the path cleared as drawing
    // text clears it.
    if (utf8.empty()) {
        if (fImpl->textMode != PlatformTextDrawingMode::Invisible) cairo_new_path(cr);
        return;
    }
    // Measured as laid out in the context's own space, drawn as laid out in text space.
    const PlatformLaidOutText measured = PlatformKeptLayout(cr, style, utf8);
    const double width = measured.width, baseline = measured.baseline;
    const PlatformAffine& m = fImpl->textMatrix;
    if (fImpl->textMode != PlatformTextDrawingMode::Invisible) {
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_translate(cr, fImpl->textPosition.x, fImpl->textPosition.y);
        cairo_matrix_t tm;
        cairo_matrix_init(&tm, m.a, m.b, m.c, m.d, m.tx, m.ty);
        if (m.a * m.d - m.b * m.c != 0) cairo_transform(cr, &tm);
        // Text space is y up; pango lays glyphs out y down.
        cairo_scale(cr, 1, -1);
        PangoLayout* layout = PlatformKeptLayout(cr, style, utf8).layout;
        cairo_move_to(cr, 0, -baseline);
        // Filled text stays text (PDF readers find it); stroked text becomes outlines.
        if (fImpl->textMode == PlatformTextDrawingMode::Stroke) {
            fImpl->SetSource(fImpl->state.stroke);
            pango_cairo_layout_path(cr, layout);
            cairo_stroke(cr);
        } else {
            fImpl->SetSource(fImpl->state.fill);
            pango_cairo_show_layout(cr, layout);
        }
        cairo_restore(cr);
    }
    fImpl->textPosition.x += float(m.a * width);
    fImpl->textPosition.y += float(m.b * width);
}
