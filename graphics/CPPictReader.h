// QuickDraw picture files ('PICT', versions 1 and 2) read into pixels: bitmaps, indexed
// pixel maps and direct pixels, packed or not. Other drawing opcodes are skipped (and
// logged); an opcode whose length cannot be known ends the picture there. Pixels are
// written back as a version 2 picture of direct pixels, which the reader takes.
#pragma once

#include "platform/gfx/PlatformImage.h"

#include <optional>
#include <string>
#include <string_view>

// The picture at the size of its frame, on white. A file's 512-byte header is
// recognised and skipped. nullopt for a damaged picture or one larger than
// kCPMaxPictSide on a side.
std::optional<PlatformImage> CPReadPict(std::string_view bytes);

// The same from a file; nullopt when it cannot be read.
std::optional<PlatformImage> CPReadPictFile(const std::string& path);

inline constexpr int kCPMaxPictSide = 8192;

// The image as a version 2 picture in memory (no file header): its frame from (0, 0),
// unpacked 32-bit direct pixels laid over white. Empty for a null image or one larger
// than kCPMaxPictSide on a side.
std::string CPWritePict(const PlatformImage& image);
