#include "platform/kit/PlatformTheme.h"

#include "platform/wm/PlatformWindow.h"

#include <algorithm>
#include <cmath>

namespace {

PlatformRGBA Hex(uint32_t rgb, float a = 1) {
    return {float((rgb >> 16) & 0xFF) / 255.f, float((rgb >> 8) & 0xFF) / 255.f, float(rgb & 0xFF) / 255.f, a};
}

// A frame path inside the rectangle, on half pixels so that one-pixel lines stay sharp.
PlatformFRect Inset(PlatformFRect r, float d) {
    return PlatformMakeRect(r.origin.x + d, r.origin.y + d, r.size.width - 2 * d, r.size.height - 2 * d);
}

void FillRounded(PlatformCGContext& c, PlatformFRect r, float radius, PlatformRGBA color) {
    c.SetRGBFillColor(color);
    c.BeginPath();
    PlatformTheme::AddRoundedRect(c, r, radius);
    c.FillPath();
}

void StrokeRounded(PlatformCGContext& c, PlatformFRect r, float radius, PlatformRGBA color, float width = 1) {
    c.SetRGBStrokeColor(color);
    c.SetLineWidth(width);
    c.BeginPath();
    PlatformTheme::AddRoundedRect(c, Inset(r, width / 2), radius);
    c.StrokePath();
}

// The face of buttons: flat, darker while pressed, paler when disabled.
PlatformRGBA Face(const PlatformThemeState& s) {
    if (!s.enabled) return Hex(0xFAF9F8);
    if (s.pressed) return Hex(0xD6D1CD);
    return PlatformTheme::WindowBackground();
}

void DrawDownArrow(PlatformCGContext& c, float cx, float cy, PlatformRGBA color) {
    c.SetRGBStrokeColor(color);
    c.SetLineWidth(1.5f);
    c.BeginPath();
    c.MoveToPoint(cx - 4, cy - 2);
    c.AddLineToPoint(cx, cy + 2);
    c.AddLineToPoint(cx + 4, cy - 2);
    c.StrokePath();
}

}  // namespace

namespace PlatformTheme {

PlatformRGBA WindowBackground() { return Hex(kPlatformWindowBackground & 0xFFFFFF); }
PlatformRGBA TextColor(bool enabled) { return enabled ? Hex(0x2E3436) : Hex(0x929595); }
PlatformRGBA Accent() { return Hex(0x3584E4); }
PlatformRGBA Border() { return Hex(0xCDC7C2); }
PlatformRGBA SelectionBackground(bool focused) { return focused ? Hex(0x3584E4) : Hex(0xC0BFBC); }

double ContrastRatio(PlatformRGBA a, PlatformRGBA b) {
    const auto channel = [](float v) {
        const double c = std::clamp(double(v), 0.0, 1.0);
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const auto luminance = [&](PlatformRGBA c) {
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

PlatformRGBA ReadableTextOn(const std::vector<PlatformRGBA>& backgrounds) {
    // White is preferred where it reads (selections are white on the accent), then the
    // theme's own text colour, then black.
    const PlatformRGBA candidates[] = {Hex(0xFFFFFF), TextColor(true), Hex(0x000000)};
    PlatformRGBA best = candidates[0];
    double bestWorst = 0;
    for (const PlatformRGBA& text : candidates) {
        double worst = 21;
        for (const PlatformRGBA& back : backgrounds) worst = std::min(worst, ContrastRatio(text, back));
        if (worst >= 4.5) return text;
        if (worst > bestWorst) {
            bestWorst = worst;
            best = text;
        }
    }
    return best;
}

PlatformTextStyle ControlFont() {
    PlatformTextStyle style;
    style.size = 13;
    return style;
}

PlatformTextStyle SmallFont() {
    PlatformTextStyle style;
    style.size = 11;
    return style;
}

double TextWidth(const PlatformTextStyle& style, std::string_view utf8) {
    return utf8.empty() ? 0 : PlatformMeasureText(style, utf8).width;
}

void DrawText(PlatformCGContext& c, float x, float baseline, const PlatformTextStyle& style, PlatformRGBA color,
              std::string_view utf8) {
    if (utf8.empty()) return;
    c.SaveGState();
    c.SetRGBFillColor(color);
    c.SetTextDrawingMode(PlatformTextDrawingMode::Fill);
    // Views are flipped: the text matrix rights the glyphs.
    c.SetTextMatrix({1, 0, 0, -1, 0, 0});
    c.SetTextPosition(x, baseline);
    c.ShowText(style, utf8);
    c.RestoreGState();
}

void DrawLabel(PlatformCGContext& c, PlatformFRect r, const PlatformTextStyle& style, PlatformRGBA color,
               std::string_view utf8, PlatformTextAlignment align) {
    if (utf8.empty()) return;
    const PlatformTextMetrics m = PlatformMeasureText(style, utf8);
    float x = r.origin.x;
    if (align == PlatformTextAlignment::Center) x += std::floor((r.size.width - float(m.width)) / 2);
    if (align == PlatformTextAlignment::Right) x = r.MaxX() - float(m.width);
    const float baseline =
        std::round(r.origin.y + (r.size.height - float(m.ascent + m.descent)) / 2 + float(m.ascent));
    c.SaveGState();
    c.ClipToRect(r);
    DrawText(c, x, baseline, style, color, utf8);
    c.RestoreGState();
}

void DrawImage(PlatformCGContext& c, PlatformFRect r, const PlatformImage& image, float fraction) {
    if (image.IsNull()) return;
    c.SaveGState();
    c.TranslateCTM(0, r.origin.y + r.MaxY());
    c.ScaleCTM(1, -1);
    c.DrawImage(r, image, fraction);
    c.RestoreGState();
}

void AddRoundedRect(PlatformCGContext& c, PlatformFRect r, float radius) {
    radius = std::min({radius, r.size.width / 2, r.size.height / 2});
    if (radius <= 0) {
        c.AddRect(r);
        return;
    }
    const float x0 = r.MinX(), y0 = r.MinY(), x1 = r.MaxX(), y1 = r.MaxY();
    c.MoveToPoint(x0 + radius, y0);
    c.AddArcToPoint(x1, y0, x1, y1, radius);
    c.AddArcToPoint(x1, y1, x0, y1, radius);
    c.AddArcToPoint(x0, y1, x0, y0, radius);
    c.AddArcToPoint(x0, y0, x1, y0, radius);
    c.ClosePath();
}

void DrawFocusRing(PlatformCGContext& c, PlatformFRect r, float radius) {
    StrokeRounded(c, r, radius, Hex(0x3584E4, 0.6f), 2);
}

void DrawPushButton(PlatformCGContext& c, PlatformFRect r, const PlatformThemeState& s, bool isDefault) {
    if (isDefault && s.enabled) {
        FillRounded(c, r, 5, s.pressed ? Hex(0x1A5FB4) : Accent());
        StrokeRounded(c, r, 5, Hex(0x1C71D8));
    } else {
        FillRounded(c, r, 5, Face(s));
        StrokeRounded(c, r, 5, s.enabled ? Border() : Hex(0xE0DCD8));
    }
    // The desktop's focus on buttons: a dashed line inside the border, in the text's colour.
    if (s.focused && s.enabled) {
        const PlatformRGBA text = isDefault ? Hex(0xFFFFFF) : TextColor(true);
        c.SaveGState();
        c.SetRGBStrokeColor({text.r, text.g, text.b, 0.3f});
        c.SetLineWidth(1);
        c.SetLineDash(0, {1, 1});
        c.BeginPath();
        AddRoundedRect(c, Inset(r, kFocusInset + 0.5f), 2);
        c.StrokePath();
        c.RestoreGState();
    }
}

void DrawCheckBox(PlatformCGContext& c, PlatformFRect box, const PlatformThemeState& s) {
    const bool on = s.selected || s.mixed;
    if (on) {
        FillRounded(c, box, 3, s.enabled ? (s.pressed ? Hex(0x1A5FB4) : Accent()) : Hex(0xA8C7EF));
    } else {
        FillRounded(c, box, 3, s.enabled ? (s.pressed ? Hex(0xDEDDDA) : Hex(0xFFFFFF)) : Hex(0xFAF9F8));
        StrokeRounded(c, box, 3, s.enabled ? Hex(0xB6B0AA) : Hex(0xE0DCD8));
    }
    if (s.mixed) {
        c.SetRGBFillColor(Hex(0xFFFFFF));
        c.FillRect(PlatformMakeRect(box.origin.x + 3, box.origin.y + box.size.height / 2 - 1, box.size.width - 6, 2));
    } else if (s.selected) {
        c.SetRGBStrokeColor(Hex(0xFFFFFF));
        c.SetLineWidth(2);
        c.BeginPath();
        c.MoveToPoint(box.origin.x + 3, box.origin.y + box.size.height * 0.5f);
        c.AddLineToPoint(box.origin.x + box.size.width * 0.42f, box.MaxY() - 3.5f);
        c.AddLineToPoint(box.MaxX() - 3, box.origin.y + 3.5f);
        c.StrokePath();
    }
    if (s.focused && s.enabled) DrawFocusRing(c, Inset(box, -2), 4);
}

void DrawRadio(PlatformCGContext& c, PlatformFRect box, const PlatformThemeState& s) {
    if (s.selected) {
        c.SetRGBFillColor(s.enabled ? (s.pressed ? Hex(0x1A5FB4) : Accent()) : Hex(0xA8C7EF));
        c.BeginPath();
        c.AddEllipseInRect(box);
        c.FillPath();
        c.SetRGBFillColor(Hex(0xFFFFFF));
        c.BeginPath();
        c.AddEllipseInRect(Inset(box, box.size.width * 0.32f));
        c.FillPath();
    } else {
        c.SetRGBFillColor(s.enabled ? (s.pressed ? Hex(0xDEDDDA) : Hex(0xFFFFFF)) : Hex(0xFAF9F8));
        c.BeginPath();
        c.AddEllipseInRect(box);
        c.FillPath();
        c.SetRGBStrokeColor(s.enabled ? Hex(0xB6B0AA) : Hex(0xE0DCD8));
        c.SetLineWidth(1);
        c.BeginPath();
        c.AddEllipseInRect(Inset(box, 0.5f));
        c.StrokePath();
    }
    if (s.focused && s.enabled) {
        c.SetRGBStrokeColor(Hex(0x3584E4, 0.6f));
        c.SetLineWidth(2);
        c.BeginPath();
        c.AddEllipseInRect(Inset(box, -2));
        c.StrokePath();
    }
}

void DrawPopUpButton(PlatformCGContext& c, PlatformFRect r, const PlatformThemeState& s, bool pullsDown, bool arrow) {
    DrawPushButton(c, r, s, false);
    if (!arrow) return;
    // One downward arrow, pop-up or pull-down, as the desktop's combo boxes show.
    (void)pullsDown;
    DrawDownArrow(c, r.MaxX() - 14, std::round(r.origin.y + r.size.height / 2), TextColor(s.enabled));
}

void DrawSegment(PlatformCGContext& c, PlatformFRect r, const PlatformThemeState& s, bool first, bool last) {
    c.SaveGState();
    // Rounded outer corners only: the segment is clipped out of a wider rounded shape.
    PlatformFRect shape = r;
    if (!first) {
        shape.origin.x -= 6;
        shape.size.width += 6;
    }
    if (!last) shape.size.width += 6;
    c.ClipToRect(r);
    PlatformRGBA face = Face(s);
    if (s.selected) face = s.enabled ? Hex(0xD6D1CD) : Hex(0xEDEBE9);
    FillRounded(c, shape, 5, face);
    StrokeRounded(c, shape, 5, s.enabled ? Border() : Hex(0xE0DCD8));
    if (!first) {
        c.SetRGBFillColor(s.enabled ? Border() : Hex(0xE0DCD8));
        c.FillRect(PlatformMakeRect(r.origin.x, r.origin.y, 1, r.size.height));
    }
    c.RestoreGState();
    if (s.focused && s.enabled) DrawFocusRing(c, Inset(r, 1), 4);
}

void DrawTextFieldBezel(PlatformCGContext& c, PlatformFRect r, const PlatformThemeState& s, bool rounded) {
    const float radius = rounded ? r.size.height / 2 : 5;
    FillRounded(c, r, radius, s.enabled ? Hex(0xFFFFFF) : Hex(0xFAF9F8));
    if (s.focused && s.enabled) {
        StrokeRounded(c, r, radius, Accent(), 2);
    } else {
        StrokeRounded(c, r, radius, s.enabled ? Border() : Hex(0xE0DCD8));
    }
}

void DrawBox(PlatformCGContext& c, PlatformFRect r, std::string_view title, bool secondary) {
    const PlatformTextStyle font = SmallFont();
    float top = r.origin.y + 0.5f;
    if (!title.empty()) {
        const PlatformTextMetrics m = PlatformMeasureText(font, title);
        top = std::round(r.origin.y + float(m.ascent + m.descent) / 2) + 0.5f;
    }
    const PlatformFRect frame = PlatformMakeRect(r.origin.x + 0.5f, top, r.size.width - 1, r.MaxY() - top - 0.5f);
    c.SetRGBFillColor(secondary ? Hex(0xFFFFFF, 0) : Hex(0xEFEDEC));
    c.BeginPath();
    AddRoundedRect(c, frame, 5);
    c.FillPath();
    c.SetRGBStrokeColor(secondary ? Hex(0xE0DCD8) : Border());
    c.SetLineWidth(1);
    c.BeginPath();
    AddRoundedRect(c, frame, 5);
    c.StrokePath();
    if (!title.empty()) {
        const float w = float(TextWidth(font, title));
        // The title interrupts the top line.
        c.SetRGBFillColor(WindowBackground());
        c.FillRect(PlatformMakeRect(r.origin.x + 8, r.origin.y, w + 8, top - r.origin.y + 1));
        const PlatformTextMetrics m = PlatformMeasureText(font, title);
        DrawText(c, r.origin.x + 12, r.origin.y + std::round(float(m.ascent)), font, TextColor(true), title);
    }
}

void DrawTab(PlatformCGContext& c, PlatformFRect r, std::string_view label, const PlatformThemeState& s) {
    if (s.selected) {
        c.SetRGBFillColor(Hex(0xFFFFFF));
        c.FillRect(r);
        c.SetRGBFillColor(Accent());
        c.FillRect(PlatformMakeRect(r.origin.x, r.MaxY() - 3, r.size.width, 3));
    } else if (s.pressed) {
        c.SetRGBFillColor(Hex(0xDEDDDA));
        c.FillRect(r);
    }
    PlatformTextStyle font = ControlFont();
    font.bold = s.selected;
    DrawLabel(c, r, font, TextColor(s.enabled), label, PlatformTextAlignment::Center);
    if (s.focused && s.enabled) DrawFocusRing(c, Inset(r, 2), 4);
}

void DrawMenuBackground(PlatformCGContext& c, PlatformFRect r) {
    c.SetRGBFillColor(Hex(0xFFFFFF));
    c.FillRect(r);
    c.SetRGBStrokeColor(Hex(0xB6B0AA));
    c.SetLineWidth(1);
    c.StrokeRect(Inset(r, 0.5f));
}

void DrawMenuHighlight(PlatformCGContext& c, PlatformFRect r) {
    c.SetRGBFillColor(Accent());
    c.FillRect(r);
}

}  // namespace PlatformTheme
