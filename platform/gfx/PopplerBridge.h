// Inside the platform layer only: poppler pages of our PDF documents. The library is
// loaded on the first PDF, so that work without one does not map it and what it needs.
#pragma once

#include "platform/gfx/PlatformPdf.h"

#include <poppler.h>

struct PlatformPopplerApi {
    decltype(&::poppler_document_new_from_file) document_new_from_file;
    decltype(&::poppler_document_new_from_bytes) document_new_from_bytes;
    decltype(&::poppler_document_get_n_pages) document_get_n_pages;
    decltype(&::poppler_document_get_page) document_get_page;
    decltype(&::poppler_page_get_size) page_get_size;
    decltype(&::poppler_page_get_text) page_get_text;
    decltype(&::poppler_page_render) page_render;
};

// The library's functions; null when it cannot be loaded (logged once).
const PlatformPopplerApi* PlatformPoppler();

// A new reference to the page (from 1), or null; the caller unrefs it.
PopplerPage* PlatformPopplerPage(const PlatformPdfDocument& doc, int page);

// The page (from 1) as poppler draws it through the matrix m (page space to pixels),
// clipped to the page, in a kept picture whose pixel (0, 0) is pixel (*left, *top) of
// the drawing: drawn once, a page shown again, or prepared before it is shown, is only
// laid on. The pictures of the pages drawn last are kept within a budget; the drawing's
// translation by whole pixels does not count, so a page scrolled keeps its picture.
// Null (nothing kept) for a turned or sheared page or one too large: the caller draws the
// page itself. The picture is the caller's to destroy.
cairo_surface_t* PlatformPdfPagePicture(const PlatformPdfDocument& doc, int page, const cairo_matrix_t& m, int* left,
                                        int* top);
