#include "platform/gfx/PlatformPdf.h"

#include "platform/gfx/PopplerBridge.h"

#include "platform/System.h"

#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

const PlatformPopplerApi* LoadPoppler() {
    void* library = dlopen(KAMBRIO_POPPLER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        std::string message = "PDF: ";
        message += why ? why : KAMBRIO_POPPLER_LIBRARY;
        PlatformLog(message);
        return nullptr;
    }
    // Kept loaded for the life of the process: its types stay registered with GObject.
    static PlatformPopplerApi api;
    bool complete = true;
    auto bind = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        if (!function) complete = false;
    };
    bind(api.document_new_from_file, "poppler_document_new_from_file");
    bind(api.document_new_from_bytes, "poppler_document_new_from_bytes");
    bind(api.document_get_n_pages, "poppler_document_get_n_pages");
    bind(api.document_get_page, "poppler_document_get_page");
    bind(api.page_get_size, "poppler_page_get_size");
    bind(api.page_get_text, "poppler_page_get_text");
    bind(api.page_render, "poppler_page_render");
    if (!complete) {
        PlatformLog("PDF: " KAMBRIO_POPPLER_LIBRARY " is incomplete");
        return nullptr;
    }
    return &api;
}

} // namespace

const PlatformPopplerApi* PlatformPoppler() {
    static const PlatformPopplerApi* const api = LoadPoppler();
    return api;
}

namespace {

// The pictures of the pages drawn last, the last drawn first, within a budget of pixels.
// Drawing happens on the main thread only.
class PagePictures {
public:
    struct Key {
        const void* doc;
        int page;
        double xx, yy;  // the scale, with its direction
        double fx, fy;  // where the page's corner falls inside its first pixel
        int width, height;
        bool operator==(const Key& k) const {
            // Scrolling by whole pixels leaves a fraction that floating point may round
            // a little differently: far below what a pixel shows.
            constexpr double e = 1e-4;
            return doc == k.doc && page == k.page && width == k.width && height == k.height &&
                   std::fabs(xx - k.xx) < e && std::fabs(yy - k.yy) < e && std::fabs(fx - k.fx) < e &&
                   std::fabs(fy - k.fy) < e;
        }
    };
    // A new reference to the kept picture, or null.
    cairo_surface_t* Find(const Key& key) {
        for (size_t i = 0; i < fKept.size(); ++i)
            if (fKept[i].key == key) {
                std::rotate(fKept.begin(), fKept.begin() + long(i), fKept.begin() + long(i) + 1);
                return cairo_surface_reference(fKept.front().picture);
            }
        return nullptr;
    }
    void Keep(const Key& key, cairo_surface_t* picture) {
        const size_t bytes = size_t(key.width) * size_t(key.height) * 4;
        while (!fKept.empty() && fBytes + bytes > kBudget) {
            fBytes -= size_t(fKept.back().key.width) * size_t(fKept.back().key.height) * 4;
            cairo_surface_destroy(fKept.back().picture);
            fKept.pop_back();
        }
        fKept.insert(fKept.begin(), {key, cairo_surface_reference(picture)});
        fBytes += bytes;
    }
    // A document that goes takes its pictures: another may come at its address.
    void Forget(const void* doc) {
        for (size_t i = fKept.size(); i-- > 0;)
            if (fKept[i].key.doc == doc) {
                fBytes -= size_t(fKept[i].key.width) * size_t(fKept[i].key.height) * 4;
                cairo_surface_destroy(fKept[i].picture);
                fKept.erase(fKept.begin() + long(i));
            }
    }
    // A few sheets in sight at the largest zoom on a dense screen, and the pages around.
    static constexpr size_t kBudget = size_t(96) << 20;

private:
    struct Kept {
        Key key;
        cairo_surface_t* picture;
    };
    std::vector<Kept> fKept;
    size_t fBytes = 0;
};

int gPicturesMade = 0;

// Kept for the life of the process: documents held by other statics go after it.
PagePictures& Pictures() {
    static PagePictures* const pictures = new PagePictures;
    return *pictures;
}

} // namespace

class PlatformPdfDocument::Impl {
public:
    ~Impl() {
        Pictures().Forget(this);
        for (const auto& kept : pages) g_object_unref(kept.second);
        if (doc) g_object_unref(doc);
        if (bytes) g_bytes_unref(bytes);
    }
    // A new reference to the page (from 0). The pages drawn last are kept: the renderer
    // lays out a page's text once per page object, at its first drawing, so a page drawn
    // again (a preview scrolled or redrawn) does not pay for it again.
    PopplerPage* Page(int index) {
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i].first == index) {
                std::rotate(pages.begin(), pages.begin() + long(i), pages.begin() + long(i) + 1);
                return static_cast<PopplerPage*>(g_object_ref(pages.front().second));
            }
        PopplerPage* page = PlatformPoppler()->document_get_page(doc, index);
        if (!page) return nullptr;
        if (pages.size() == kKeptPages) {
            g_object_unref(pages.back().second);
            pages.pop_back();
        }
        pages.insert(pages.begin(), {index, page});
        return static_cast<PopplerPage*>(g_object_ref(page));
    }

    PopplerDocument* doc = nullptr;
    GBytes* bytes = nullptr;  // the data of a document read from memory

private:
    static constexpr size_t kKeptPages = 8;
    std::vector<std::pair<int, PopplerPage*>> pages;  // the last drawn first
};

std::optional<PlatformPdfDocument> PlatformPdfDocument::Open(const std::string& path) {
    const PlatformPopplerApi* poppler = PlatformPoppler();
    if (!poppler) return std::nullopt;
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
    if (!uri) {
        if (error) g_error_free(error);
        return std::nullopt;
    }
    PopplerDocument* doc = poppler->document_new_from_file(uri, nullptr, &error);
    g_free(uri);
    if (!doc) {
        if (error) g_error_free(error);
        return std::nullopt;
    }
    PlatformPdfDocument result;
    result.fImpl = std::make_shared<Impl>();
    result.fImpl->doc = doc;
    return result;
}

std::optional<PlatformPdfDocument> PlatformPdfDocument::FromData(std::vector<uint8_t> data) {
    const PlatformPopplerApi* poppler = PlatformPoppler();
    if (!poppler) return std::nullopt;
    GError* error = nullptr;
    GBytes* bytes = g_bytes_new(data.data(), data.size());
    PopplerDocument* doc = poppler->document_new_from_bytes(bytes, nullptr, &error);
    if (!doc) {
        if (error) g_error_free(error);
        g_bytes_unref(bytes);
        return std::nullopt;
    }
    PlatformPdfDocument result;
    result.fImpl = std::make_shared<Impl>();
    result.fImpl->doc = doc;
    result.fImpl->bytes = bytes;
    return result;
}

int PlatformPdfDocument::PageCount() const { return fImpl ? PlatformPoppler()->document_get_n_pages(fImpl->doc) : 0; }

PopplerPage* PlatformPopplerPage(const PlatformPdfDocument& doc, int page) {
    if (!doc.GetImpl() || page < 1 || page > doc.PageCount()) return nullptr;
    return doc.GetImpl()->Page(page - 1);
}

PlatformFSize PlatformPdfDocument::PageSize(int page) const {
    PopplerPage* p = PlatformPopplerPage(*this, page);
    if (!p) return {};
    double w = 0, h = 0;
    PlatformPoppler()->page_get_size(p, &w, &h);
    g_object_unref(p);
    return {float(w), float(h)};
}

std::string PlatformPdfDocument::PageText(int page) const {
    PopplerPage* p = PlatformPopplerPage(*this, page);
    if (!p) return {};
    gchar* text = PlatformPoppler()->page_get_text(p);
    std::string result = text ? text : "";
    g_free(text);
    g_object_unref(p);
    return result;
}

int PlatformPdfPicturesMade() { return gPicturesMade; }

cairo_surface_t* PlatformPdfPagePicture(const PlatformPdfDocument& doc, int page, const cairo_matrix_t& m, int* left,
                                        int* top) {
    if (m.xy != 0 || m.yx != 0 || m.xx == 0 || m.yy == 0) return nullptr;
    PopplerPage* p = PlatformPopplerPage(doc, page);
    if (!p) return nullptr;
    double w = 0, h = 0;
    PlatformPoppler()->page_get_size(p, &w, &h);
    const double x1 = std::min(m.x0, m.x0 + m.xx * w), x2 = std::max(m.x0, m.x0 + m.xx * w);
    const double y1 = std::min(m.y0, m.y0 + m.yy * h), y2 = std::max(m.y0, m.y0 + m.yy * h);
    // Beyond this the page is drawn straight: such a picture would be most of a screen's
    // memory for one page.
    constexpr double kLargest = 6000;
    if (w <= 0 || h <= 0 || x2 - x1 > kLargest || y2 - y1 > kLargest) {
        g_object_unref(p);
        return nullptr;
    }
    const int x = int(std::floor(x1)), y = int(std::floor(y1));
    PagePictures::Key key{doc.GetImpl(), page, m.xx, m.yy, m.x0 - x, m.y0 - y,
                          int(std::ceil(x2)) - x, int(std::ceil(y2)) - y};
    *left = x;
    *top = y;
    cairo_surface_t* picture = Pictures().Find(key);
    if (picture) {
        g_object_unref(p);
        return picture;
    }
    picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, key.width, key.height);
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(picture);
        g_object_unref(p);
        return nullptr;
    }
    cairo_t* cr = cairo_create(picture);
    cairo_matrix_t inside = m;
    inside.x0 = key.fx;
    inside.y0 = key.fy;
    cairo_set_matrix(cr, &inside);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    PlatformPoppler()->page_render(p, cr);
    cairo_destroy(cr);
    cairo_surface_flush(picture);
    ++gPicturesMade;
    g_object_unref(p);
    Pictures().Keep(key, picture);
    return picture;
}
