#include "platform/gfx/PlatformQuickDraw.h"

#include "platform/MacRoman.h"
#include "platform/gfx/CairoBridge.h"
#include "platform/gfx/PlatformImagePixels.h"
#include "platform/gfx/PangoBridge.h"
#include "platform/gfx/PlatformText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

struct PortExtra {
    PlatformImage image;
    int16_t textMode = kPlatformSrcOr;
};

std::map<const PlatformGrafPort*, PortExtra>& Extras() {
    static std::map<const PlatformGrafPort*, PortExtra> extras;
    return extras;
}

PortExtra* ExtraOf(const PlatformGrafPort* port) {
    auto it = Extras().find(port);
    return it == Extras().end() ? nullptr : &it->second;
}

uint32_t ToPixel(const PlatformRGBColor& c) {
    return 0xFF000000u | (uint32_t(c.red >> 8) << 16) | (uint32_t(c.green >> 8) << 8) | uint32_t(c.blue >> 8);
}

PlatformImage ImageOf(PlatformGrafPort* port) {
    PortExtra* e = port ? ExtraOf(port) : nullptr;
    return e ? e->image : PlatformImage();
}

// Sets pixels of the port in port coordinates, through the clip and the pen mode. One
// painter serves one drawing operation: the picture's pixels are reached once for all
// of it, and shapes go to it a row span at a time.
class Painter {
public:
    explicit Painter(PlatformGrafPort* port, bool erase = false)
        : fPort(port), fErase(erase), fImage(ImageOf(port)), fPixels(fImage) {
        if (!fPort) return;
        fFore = ToPixel(fPort->foreColor);
        fBack = ToPixel(fPort->backColor);
        // The part of the port both the clip and the picture let through, in port
        // coordinates.
        const PlatformRect& clip = fPort->clip;
        const PlatformRect& b = fPort->bounds;
        fLeft = std::max(int(clip.left), int(b.left));
        fTop = std::max(int(clip.top), int(b.top));
        fRight = std::min({int(clip.right), int(b.right), int(b.left) + fPixels.Width()});
        fBottom = std::min({int(clip.bottom), int(b.bottom), int(b.top) + fPixels.Height()});
    }
    bool CanDraw() const { return !fPixels.IsNull(); }
    void Plot(int h, int v, bool usePattern = true) { Span(v, h, h + 1, usePattern); }
    // Pixels left <= h < right of row v.
    void Span(int v, int left, int right, bool usePattern = true) {
        if (v < fTop || v >= fBottom) return;
        left = std::max(left, fLeft);
        right = std::min(right, fRight);
        if (left >= right) return;
        const PlatformRect& b = fPort->bounds;
        const int y = v - b.top;
        uint32_t* row = fPixels.Row(y);
        const uint8_t pattern = usePattern ? fPort->pen.pattern[y & 7] : 0xFF;
        fPixels.Changed();
        for (int x = left - b.left, end = right - b.left; x < end; ++x) {
            const bool bit = pattern & (0x80 >> (x & 7));
            if (fErase)
                row[x] = fBack;
            else if (fPort->pen.mode == kPlatformPatXor) {
                if (bit) row[x] ^= 0x00FFFFFF;
            } else
                row[x] = bit ? fFore : fBack;
        }
    }
    // Pixels of the rows top <= v < bottom, columns left <= h < right, for which
    // inside(h, v) holds, a run at a time.
    template <class Inside> void Runs(int left, int top, int right, int bottom, Inside inside) {
        top = std::max(top, fTop);
        bottom = std::min(bottom, fBottom);
        left = std::max(left, fLeft);
        right = std::min(right, fRight);
        for (int v = top; v < bottom; ++v)
            for (int h = left; h < right;) {
                if (!inside(h, v)) {
                    ++h;
                    continue;
                }
                int end = h + 1;
                while (end < right && inside(end, v)) ++end;
                Span(v, h, end);
                h = end;
            }
    }
    void Invert(int left, int top, int right, int bottom) {
        const PlatformRect& b = fPort->bounds;
        top = std::max(top, fTop);
        bottom = std::min(bottom, fBottom);
        left = std::max(left, fLeft);
        right = std::min(right, fRight);
        if (left >= right || top >= bottom) return;
        fPixels.Changed();
        for (int v = top; v < bottom; ++v) {
            uint32_t* row = fPixels.Row(v - b.top);
            for (int x = left - b.left, end = right - b.left; x < end; ++x) row[x] ^= 0x00FFFFFF;
        }
    }
    void Fill(int left, int top, int right, int bottom) {
        // A solid pen in copy mode (or an erase) sets whole rows at once.
        const bool solid = std::all_of(std::begin(fPort->pen.pattern), std::end(fPort->pen.pattern),
                                       [](uint8_t b) { return b == 0xFF; });
        if (fErase || (solid && fPort->pen.mode != kPlatformPatXor)) {
            const PlatformRect& b = fPort->bounds;
            const int l = std::max(left, fLeft), t = std::max(top, fTop);
            const int r = std::min(right, fRight), bt = std::min(bottom, fBottom);
            if (l >= r || t >= bt) return;
            fPixels.Changed();
            for (int v = t; v < bt; ++v) std::fill_n(fPixels.Row(v - b.top) + (l - b.left), r - l, fErase ? fBack : fFore);
            return;
        }
        for (int v = top; v < bottom; ++v) Span(v, left, right);
    }

private:
    PlatformGrafPort* fPort;
    bool fErase;
    PlatformImage fImage;
    PlatformImagePixels fPixels;
    uint32_t fFore = 0, fBack = 0;
    int fLeft = 0, fTop = 0, fRight = 0, fBottom = 0;
};

// Whether the centre of pixel (h, v) lies in the oval of r.
bool InOval(const PlatformRect& r, double h, double v) {
    const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
    if (rx <= 0 || ry <= 0) return false;
    const double dx = (h + 0.5 - (r.left + rx)) / rx, dy = (v + 0.5 - (r.top + ry)) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// Angle of a pixel centre in the oval's own measure: 0 at twelve o'clock, clockwise.
double AngleOf(const PlatformRect& r, int h, int v) {
    const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
    const double dx = (h + 0.5 - (r.left + rx)) / rx, dy = (v + 0.5 - (r.top + ry)) / ry;
    double a = std::atan2(dx, -dy) * 180.0 / M_PI;
    return a < 0 ? a + 360 : a;
}

bool InArc(double angle, int start, int extent) {
    if (extent >= 360 || extent <= -360) return true;
    if (extent < 0) {
        start += extent;
        extent = -extent;
    }
    double from = std::fmod(start, 360.0);
    if (from < 0) from += 360;
    double d = angle - from;
    if (d < 0) d += 360;
    return d < extent;
}

enum class Shape { Frame, Paint, Erase };

void OvalOrArc(const PlatformRect& r, Shape shape, bool arc, int start, int extent) {
    PlatformGrafPort* port = PlatformGetPort();
    if (!port || r.right <= r.left || r.bottom <= r.top) return;
    Painter p(port, shape == Shape::Erase);
    if (!p.CanDraw()) return;
    const PlatformRect inner{int16_t(r.top + port->pen.size.v), int16_t(r.left + port->pen.size.h),
                             int16_t(r.bottom - port->pen.size.v), int16_t(r.right - port->pen.size.h)};
    p.Runs(r.left, r.top, r.right, r.bottom, [&](int h, int v) {
        return InOval(r, h, v) && !(shape == Shape::Frame && InOval(inner, h, v)) &&
               !(arc && !InArc(AngleOf(r, h, v), start, extent));
    });
}

PlatformTextStyle PortStyle(const PlatformGrafPort* port) {
    return PlatformFonts::StyleFor(port->text.font, port->text.size, uint8_t(port->text.face));
}

}  // namespace

void PlatformAttachPortImage(PlatformGrafPort* port, PlatformImage image) {
    if (port) Extras()[port].image = std::move(image);
}

void PlatformDetachPortImage(PlatformGrafPort* port) { Extras().erase(port); }

PlatformImage PlatformPortImage(PlatformGrafPort* port) {
    PortExtra* e = ExtraOf(port);
    return e ? e->image : PlatformImage();
}

void PlatformPenNormal() {
    if (PlatformGrafPort* port = PlatformGetPort()) PlatformResetPen(port);
}

void PlatformPenSize(int16_t width, int16_t height) {
    if (PlatformGrafPort* port = PlatformGetPort()) port->pen.size = {std::max<int16_t>(height, 0), std::max<int16_t>(width, 0)};
}

void PlatformPenMode(int16_t mode) {
    if (PlatformGrafPort* port = PlatformGetPort()) port->pen.mode = mode;
}

void PlatformPenPat(const uint8_t pattern[8]) {
    if (PlatformGrafPort* port = PlatformGetPort()) std::copy(pattern, pattern + 8, port->pen.pattern);
}

void PlatformMoveTo(int16_t h, int16_t v) {
    if (PlatformGrafPort* port = PlatformGetPort()) port->pen.location = {v, h};
}

void PlatformMove(int16_t dh, int16_t dv) {
    if (PlatformGrafPort* port = PlatformGetPort())
        PlatformMoveTo(int16_t(port->pen.location.h + dh), int16_t(port->pen.location.v + dv));
}

void PlatformLineTo(int16_t h, int16_t v) {
    PlatformGrafPort* port = PlatformGetPort();
    if (!port) return;
    const int h0 = port->pen.location.h, v0 = port->pen.location.v;
    Painter p(port);
    if (p.CanDraw() && port->pen.size.h > 0 && port->pen.size.v > 0) {
        // The pen rectangle hangs below-right of each point of the line; a pixel
        // covered twice is drawn once, so that exclusive-or lines stay whole.
        const int dh = std::abs(h - h0), dv = std::abs(v - v0);
        const int sh = h0 < h ? 1 : -1, sv = v0 < v ? 1 : -1;
        const int left = std::min(h0, int(h)), top = std::min(v0, int(v));
        const int w = std::abs(h - h0) + port->pen.size.h, ht = std::abs(v - v0) + port->pen.size.v;
        std::vector<uint8_t> covered(size_t(w) * ht, 0);
        int x = h0, y = v0, err = dh - dv;
        for (;;) {
            for (int yy = 0; yy < port->pen.size.v; ++yy)
                for (int xx = 0; xx < port->pen.size.h; ++xx) covered[size_t(y - top + yy) * w + (x - left + xx)] = 1;
            if (x == h && y == v) break;
            const int e2 = 2 * err;
            if (e2 > -dv) {
                err -= dv;
                x += sh;
            }
            if (e2 < dh) {
                err += dh;
                y += sv;
            }
        }
        p.Runs(left, top, left + w, top + ht,
               [&](int h, int v) { return covered[size_t(v - top) * w + size_t(h - left)] != 0; });
    }
    port->pen.location = {v, h};
}

void PlatformLine(int16_t dh, int16_t dv) {
    if (PlatformGrafPort* port = PlatformGetPort())
        PlatformLineTo(int16_t(port->pen.location.h + dh), int16_t(port->pen.location.v + dv));
}

void PlatformRGBForeColor(const PlatformRGBColor& c) {
    if (PlatformGrafPort* port = PlatformGetPort()) port->foreColor = c;
}

void PlatformRGBBackColor(const PlatformRGBColor& c) {
    if (PlatformGrafPort* port = PlatformGetPort()) port->backColor = c;
}

void PlatformClipRect(const PlatformRect& r) {
    if (PlatformGrafPort* port = PlatformGetPort()) port->clip = r;
}

void PlatformFrameRect(const PlatformRect& r) {
    PlatformGrafPort* port = PlatformGetPort();
    if (!port || r.right <= r.left || r.bottom <= r.top) return;
    Painter p(port);
    if (!p.CanDraw()) return;
    const int pw = port->pen.size.h, ph = port->pen.size.v;
    p.Runs(r.left, r.top, r.right, r.bottom, [&](int h, int v) {
        return v < r.top + ph || v >= r.bottom - ph || h < r.left + pw || h >= r.right - pw;
    });
}

void PlatformPaintRect(const PlatformRect& r) {
    Painter p(PlatformGetPort());
    if (p.CanDraw()) p.Fill(r.left, r.top, r.right, r.bottom);
}

void PlatformEraseRect(const PlatformRect& r) {
    Painter p(PlatformGetPort(), true);
    if (p.CanDraw()) p.Fill(r.left, r.top, r.right, r.bottom);
}

void PlatformInvertRect(const PlatformRect& r) {
    Painter p(PlatformGetPort());
    if (!p.CanDraw()) return;
    p.Invert(r.left, r.top, r.right, r.bottom);
}

void PlatformFrameOval(const PlatformRect& r) { OvalOrArc(r, Shape::Frame, false, 0, 0); }
void PlatformPaintOval(const PlatformRect& r) { OvalOrArc(r, Shape::Paint, false, 0, 0); }
void PlatformFrameArc(const PlatformRect& r, int16_t s, int16_t a) { OvalOrArc(r, Shape::Frame, true, s, a); }
void PlatformPaintArc(const PlatformRect& r, int16_t s, int16_t a) { OvalOrArc(r, Shape::Paint, true, s, a); }
void PlatformEraseArc(const PlatformRect& r, int16_t s, int16_t a) { OvalOrArc(r, Shape::Erase, true, s, a); }

void PlatformTextFont(int16_t font) {
    if (PlatformGrafPort* port = PlatformGetPort()) port->text.font = font;
}
void PlatformTextSize(int16_t size) {
    if (PlatformGrafPort* port = PlatformGetPort()) port->text.size = size;
}
void PlatformTextFace(uint8_t face) {
    if (PlatformGrafPort* port = PlatformGetPort()) port->text.face = face;
}
void PlatformTextMode(int16_t mode) {
    if (PlatformGrafPort* port = PlatformGetPort()) Extras()[port].textMode = mode;
}
int16_t PlatformTextModeOf(const PlatformGrafPort* port) {
    const PortExtra* e = ExtraOf(port);
    return e ? e->textMode : int16_t(kPlatformSrcOr);
}

int16_t PlatformTextWidth(std::string_view macRoman) {
    PlatformGrafPort* port = PlatformGetPort();
    if (!port || macRoman.empty()) return 0;
    return int16_t(std::lround(PlatformMeasureText(PortStyle(port), PlatformMacRomanToUTF8(macRoman)).width));
}

void PlatformGetFontInfo(PlatformFontInfo& info) {
    info = {};
    PlatformGrafPort* port = PlatformGetPort();
    if (!port) return;
    const PlatformTextMetrics m = PlatformMeasureText(PortStyle(port), "W");
    info.ascent = int16_t(std::lround(m.ascent));
    info.descent = int16_t(std::lround(m.descent));
    info.widMax = int16_t(std::lround(m.width));
    info.leading = 0;
}

void PlatformDrawText(std::string_view macRoman) {
    PlatformGrafPort* port = PlatformGetPort();
    if (!port || macRoman.empty()) return;
    const std::string utf8 = PlatformMacRomanToUTF8(macRoman);
    const int16_t width = PlatformTextWidth(macRoman);
    PlatformImage image = PlatformPortImage(port);
    if (!image.IsNull()) {
        cairo_t* cr = cairo_create(PlatformCairoSurface(image));
        const PlatformRect& b = port->bounds;
        const PlatformRect& c = port->clip;
        cairo_rectangle(cr, 0, 0, b.right - b.left, b.bottom - b.top);
        cairo_clip(cr);
        cairo_rectangle(cr, c.left - b.left, c.top - b.top, c.right - c.left, c.bottom - c.top);
        cairo_clip(cr);
        // Text is smoothed like the rest of the program's text (small accented letters
        // lose their marks without it); inverted text stays sharp so a second drawing
        // restores what was there.
        const bool inverting = port->pen.mode == kPlatformPatXor || PlatformTextModeOf(port) == kPlatformPatXor;
        const PlatformLaidOutText text =
            PlatformKeptLayout(cr, PortStyle(port), utf8, inverting ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
        const double baseline = text.baseline;
        const PlatformRGBColor& fg = port->foreColor;
        if (inverting) {
            cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
            cairo_set_source_rgb(cr, 1, 1, 1);
        } else {
            cairo_set_source_rgb(cr, fg.red / 65535.0, fg.green / 65535.0, fg.blue / 65535.0);
        }
        cairo_move_to(cr, port->pen.location.h - b.left, port->pen.location.v - b.top - baseline);
        pango_cairo_show_layout(cr, text.layout);
        cairo_destroy(cr);
    }
    port->pen.location.h = int16_t(port->pen.location.h + width);
}

void PlatformCopyBits1(const uint8_t* bits, int16_t rowBytes, int16_t width, int16_t height, const PlatformRect& dst) {
    PlatformGrafPort* port = PlatformGetPort();
    if (!port || !bits || width <= 0 || height <= 0 || rowBytes * 8 < width) return;
    Painter p(port);
    if (!p.CanDraw()) return;
    const int dw = dst.right - dst.left, dh = dst.bottom - dst.top;
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            // Scaled by nearest pixel when the rectangle differs from the bits' size.
            const int sx = x * width / std::max(dw, 1), sy = y * height / std::max(dh, 1);
            if (bits[size_t(sy) * rowBytes + sx / 8] & (0x80 >> (sx % 8))) p.Plot(dst.left + x, dst.top + y, false);
        }
}
