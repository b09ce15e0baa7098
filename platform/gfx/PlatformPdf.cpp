#include "platform/gfx/PlatformPdf.h"

#include "platform/gfx/PopplerBridge.h"

#include "platform/System.h"

#include <algorithm>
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

class PlatformPdfDocument::Impl {
public:
    ~Impl() {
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
