#include "platform/gfx/PlatformPdf.h"

#include "platform/gfx/PopplerBridge.h"

class PlatformPdfDocument::Impl {
public:
    ~Impl() {
        if (doc) g_object_unref(doc);
        if (bytes) g_bytes_unref(bytes);
    }
    PopplerDocument* doc = nullptr;
    GBytes* bytes = nullptr;  // the data of a document read from memory
};

std::optional<PlatformPdfDocument> PlatformPdfDocument::Open(const std::string& path) {
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
    if (!uri) {
        if (error) g_error_free(error);
        return std::nullopt;
    }
    PopplerDocument* doc = poppler_document_new_from_file(uri, nullptr, &error);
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
    GError* error = nullptr;
    GBytes* bytes = g_bytes_new(data.data(), data.size());
    PopplerDocument* doc = poppler_document_new_from_bytes(bytes, nullptr, &error);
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

int PlatformPdfDocument::PageCount() const { return fImpl ? poppler_document_get_n_pages(fImpl->doc) : 0; }

PopplerPage* PlatformPopplerPage(const PlatformPdfDocument& doc, int page) {
    if (!doc.GetImpl() || page < 1 || page > doc.PageCount()) return nullptr;
    return poppler_document_get_page(doc.GetImpl()->doc, page - 1);
}

PlatformFSize PlatformPdfDocument::PageSize(int page) const {
    PopplerPage* p = PlatformPopplerPage(*this, page);
    if (!p) return {};
    double w = 0, h = 0;
    poppler_page_get_size(p, &w, &h);
    g_object_unref(p);
    return {float(w), float(h)};
}

std::string PlatformPdfDocument::PageText(int page) const {
    PopplerPage* p = PlatformPopplerPage(*this, page);
    if (!p) return {};
    gchar* text = poppler_page_get_text(p);
    std::string result = text ? text : "";
    g_free(text);
    g_object_unref(p);
    return result;
}
