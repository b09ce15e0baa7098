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
