// QuickDraw drawing on the current port (GrafPort.h): integer pixels, the pen hanging
// below and to the right of its location, no smoothing, pen modes 8 (pattern copy)
// and 10 (pattern exclusive-or), arcs in degrees clockwise from twelve o'clock. A port
// draws into the image attached to it; a port without one only keeps its state.
#pragma once

#include "platform/GrafPort.h"
#include "platform/gfx/PlatformImage.h"

#include <cstdint>
#include <string_view>

enum : int16_t { kPlatformPatCopy = 8, kPlatformPatXor = 10, kPlatformSrcOr = 1 };

// The image's pixel (0, 0) is the port's bounds top-left.
void PlatformAttachPortImage(PlatformGrafPort* port, PlatformImage image);
void PlatformDetachPortImage(PlatformGrafPort* port);
PlatformImage PlatformPortImage(PlatformGrafPort* port);

void PlatformPenNormal();
void PlatformPenSize(int16_t width, int16_t height);
void PlatformPenMode(int16_t mode);
void PlatformPenPat(const uint8_t pattern[8]);
void PlatformMoveTo(int16_t h, int16_t v);
void PlatformMove(int16_t dh, int16_t dv);
void PlatformLineTo(int16_t h, int16_t v);
void PlatformLine(int16_t dh, int16_t dv);
void PlatformRGBForeColor(const PlatformRGBColor& c);
void PlatformRGBBackColor(const PlatformRGBColor& c);
void PlatformClipRect(const PlatformRect& r);

void PlatformFrameRect(const PlatformRect& r);
void PlatformPaintRect(const PlatformRect& r);
void PlatformEraseRect(const PlatformRect& r);
void PlatformInvertRect(const PlatformRect& r);
void PlatformFrameOval(const PlatformRect& r);
void PlatformPaintOval(const PlatformRect& r);
void PlatformFrameArc(const PlatformRect& r, int16_t startAngle, int16_t arcAngle);
void PlatformPaintArc(const PlatformRect& r, int16_t startAngle, int16_t arcAngle);
void PlatformEraseArc(const PlatformRect& r, int16_t startAngle, int16_t arcAngle);

void PlatformTextFont(int16_t font);
void PlatformTextSize(int16_t size);
void PlatformTextFace(uint8_t face);
void PlatformTextMode(int16_t mode);
int16_t PlatformTextModeOf(const PlatformGrafPort* port);
// Mac Roman text at the pen on its baseline; the pen advances by the width.
void PlatformDrawText(std::string_view macRoman);
int16_t PlatformTextWidth(std::string_view macRoman);
struct PlatformFontInfo {
    int16_t ascent = 0;
    int16_t descent = 0;
    int16_t widMax = 0;
    int16_t leading = 0;
};
void PlatformGetFontInfo(PlatformFontInfo& info);

// One-bit pixels (rows of rowBytes bytes, most significant bit first) copied into
// the rectangle of the current port: set bits in the foreground colour ("or" mode).
void PlatformCopyBits1(const uint8_t* bits, int16_t rowBytes, int16_t width, int16_t height, const PlatformRect& dst);
