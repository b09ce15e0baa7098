// Inside the platform layer only: poppler pages of our PDF documents.
#pragma once

#include "platform/gfx/PlatformPdf.h"

#include <poppler.h>

// A new reference to the page (from 1), or null; the caller unrefs it.
PopplerPage* PlatformPopplerPage(const PlatformPdfDocument& doc, int page);
