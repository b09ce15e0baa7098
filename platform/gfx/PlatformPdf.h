// A PDF document read with poppler: page count, page sizes, text, and drawing pages
// into a context (as vectors when the context is itself a PDF).
#pragma once

#include "platform/gfx/PlatformGeometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// How many pictures of pages have been drawn so far (see PlatformCGContext::DrawPdfPage).
int PlatformPdfPicturesMade();

class PlatformPdfDocument {
public:
    // nullopt when the file is missing or not a PDF.
    static std::optional<PlatformPdfDocument> Open(const std::string& path);
    static std::optional<PlatformPdfDocument> FromData(std::vector<uint8_t> data);

    int PageCount() const;
    // Page from 1; an empty size for a page that does not exist.
    PlatformFSize PageSize(int page) const;
    std::string PageText(int page) const;

    class Impl;
    Impl* GetImpl() const { return fImpl.get(); }

private:
    std::shared_ptr<Impl> fImpl;
};
