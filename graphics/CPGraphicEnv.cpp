#include "graphics/CPGraphicEnv.h"
#include "graphics/CPImages.h"

#include "platform/System.h"
#include "platform/MacRoman.h"
#include "platform/gfx/PlatformImage.h"
#include "platform/gfx/PlatformQuickDraw.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint8_t kBlackPattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

PlatformView* sMouseTarget = nullptr;

// Length-prefixed text from a C string (at most 255 bytes).
void SetPString(unsigned char* out, const std::string& s) {
    const size_t n = std::min<size_t>(s.size(), 255);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, s.data(), n);
}

}  // namespace

PlatformImage CPNamedImage(const unsigned char* name) {
    if (!name || name[0] == 0) return {};
    return PlatformImage::Named(PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(name + 1), name[0])));
}

PlatformImage CPIconImage(short id, short size, CPIconLook look) {
    PlatformImage icon = PlatformImage::IconFamily(id, size);
    if (icon.IsNull() || look == CPIconLook::Normal) return icon;
    // Pixels are premultiplied: a selected icon keeps its alpha with its colours halved,
    // a disabled one is half as opaque.
    PlatformImage out = icon.Clone();
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            const uint32_t p = out.Pixel(x, y);
            const uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            out.SetPixel(x, y, look == CPIconLook::Hilited ? a << 24 | (r / 2) << 16 | (g / 2) << 8 | b / 2
                                                           : (a / 2) << 24 | (r / 2) << 16 | (g / 2) << 8 | b / 2);
        }
    return out;
}

void CPGraphicEnv::DrawIcon(unsigned char* name, short h, short v, short size) {
    Rect r{v, h, short(v + size), short(h + size)};
    DrawPicture(name, r);
}

unsigned char* CPGraphicEnv::TruncStrLeft(unsigned char* text, short width) {
    if (!text) return text;
    while (text[0] > 0 && GetStringWidth(text) > width) {
        std::copy(text + 2, text + 1 + text[0], text + 1);
        --text[0];
    }
    return text;
}

Point CPGraphicEnv::JustifiedTextOrigin(CPHJustif hj, short left, short right, CPVJustif vj, short top,
                                        short bottom, unsigned char* text) {
    const short width = GetStringWidth(text);
    short x = left;
    if (hj == kCPHJustifRight) x = short(right - width);
    if (hj == kCPHJustifCenter) x = short((left + right) / 2 - width / 2);
    short y = bottom;
    if (vj == kCPVJustifTop) y = short(top + CurrentFontAscent());
    if (vj == kCPVJustifCenter) y = short((top + bottom) / 2 + CurrentFontAscent() / 2 - CurrentFontDescent() / 2);
    Point origin{};
    origin.h = x;
    origin.v = y;
    return origin;
}

void CPGraphicEnv::DrawPicture(FSSpec&, Rect&) {
    // Environments that can read picture files say so; the base draws nothing.
}

void CPGraphicEnv::Draw3DRect(const Rect& r, bool color, bool pressed) {
    const bool wasSmooth = SetAntiAliasing(false);
    if (!color) {
        SetBackColor(pressed ? kCPBlackColor : kCPWhiteColor);
        EraseRect(r);
    } else {
        RGBColor edge = k3DLightSideColor;
        if (!pressed) {
            SetForeColor(k3DContentColor);
            PaintRect(r);
        } else {
            SetForeColor(k3DPushedContentColor);
            PaintRect(r);
            SetForeColor(k3DContentColor);
            MoveTo(short(r.right - 2), short(r.top + 1));
            LineTo(short(r.right - 2), short(r.bottom - 2));
            LineTo(short(r.left + 1), short(r.bottom - 2));
            edge = k3DDarkSideColor;
        }
        SetForeColor(edge);
        MoveTo(short(r.left + 1), short(r.bottom - 1));
        LineTo(short(r.left + 1), short(r.top + 1));
        LineTo(r.right, short(r.top + 1));
    }
    SetForeColor(kCPBlackColor);
    FrameRect(r);
    SetAntiAliasing(wasSmooth);
    ClearDrawingMode();
}

void CPGraphicEnv::Draw3DSubRect(const Rect& r, bool color) {
    const bool wasSmooth = SetAntiAliasing(false);
    ClearDrawingMode();
    if (color) {
        SetForeColor(k3DDarkSideColor);
        MoveTo(r.left, r.bottom);
        LineTo(r.left, r.top);
        LineTo(r.right, r.top);
        SetForeColor(k3DLightSideColor);
        MoveTo(r.right, short(r.top + 1));
        LineTo(r.right, r.bottom);
        LineTo(short(r.left + 1), r.bottom);
    } else {
        SetForeColor(kCPBlackColor);
        FrameRect(r);
    }
    ClearDrawingMode();
    SetAntiAliasing(wasSmooth);
}

void CPGraphicEnv::BaseDraw3DPopUpTarget(short h, short v, short width) {
    SetForeColor(kCPBlackColor);
    for (short i = 0; i < (width + 1) / 2; ++i) {
        MoveTo(short(h + i), short(v + i));
        Line(short(width - 2 * i), 0);
    }
}

void CPGraphicEnv::BaseDraw3DToolBarSlider(Rect r, bool vertical, short count) {
    ClearDrawingMode();
    for (short i = 0; i < count; ++i) {
        if (vertical) {
            const short x = short(r.left + 3 * i);
            SetForeColor(k3DContentColor);
            PaintRect(Rect{r.top, x, r.bottom, short(x + 3)});
            SetForeColor(kCPWhiteColor);
            MoveTo(x, r.bottom);
            LineTo(x, r.top);
            LineTo(short(x + 1), r.top);
            SetForeColor(k3DDarkSideColor);
            MoveTo(short(x + 2), r.top);
            LineTo(short(x + 2), r.bottom);
            LineTo(short(x + 1), r.bottom);
        } else {
            const short y = short(r.top + 3 * i);
            SetForeColor(k3DContentColor);
            PaintRect(Rect{y, r.left, short(y + 3), r.right});
            SetForeColor(kCPWhiteColor);
            MoveTo(r.left, y);
            LineTo(r.right, y);
            LineTo(r.right, short(y + 1));
            SetForeColor(k3DDarkSideColor);
            MoveTo(r.right, short(y + 2));
            LineTo(r.left, short(y + 2));
            LineTo(r.left, short(y + 1));
        }
    }
    ClearDrawingMode();
}

void CPGraphicEnv::BaseDrawHierarchicDisclosure(Rect r, bool open) {
    const short middle = short((r.top + r.bottom) / 2);
    Rect square{short(middle - 6), r.left, short(middle + 6), short(r.left + 12)};
    unsigned char name[64];
    SetPString(name, open ? "list_disclosure_open.tiff" : "list_disclosure_closed.tiff");
    DrawPicture(name, square);
}

void CPGraphicEnv::BaseDraw3DListLinesBackground(const Rect& r) {
    SetBackColor(kCPWhiteColor);
    EraseRect(r);
}

void CPGraphicEnv::BaseDraw3DListLineBackground(const Rect& r, bool selected, bool striped, short index) {
    if (!striped)
        SetBackColor(kCPWhiteColor);
    else if (selected)
        SetBackColor(kCPListHiliteLineColor);
    else
        SetBackColor(index % 2 ? kCPListBlueLineColor : kCPListWhiteLineColor);
    EraseRect(r);
}

void CPGraphicEnv::BaseDraw3DTableHeaderBackground(const Rect& r, CPTablePart part, bool highlighted, bool flat) {
    if (flat) {
        ClearDrawingMode();
        const bool wasSmooth = SetAntiAliasing(false);
        SetForeColor(kCPLightGrayColor);
        PaintRect(r);
        SetForeColor(kCPDarkGrayColor);
        Rect frame = r;
        // Neighbouring headers share one line.
        if (part == kCPTableColumnHeader) frame.left = short(frame.left - 1);
        if (part == kCPTableRowHeader) frame.top = short(frame.top - 1);
        if (part <= kCPTableRowHeader && part >= kCPTableCorner) FrameRect(frame);
        SetAntiAliasing(wasSmooth);
        return;
    }
    const char* name = nullptr;
    if (part == kCPTableCorner) name = "table_topleft_header_bkg.tiff";
    if (part == kCPTableColumnHeader)
        name = highlighted ? "table_hilited_column_header_bkg.tiff" : "table_column_header_bkg.tiff";
    if (part == kCPTableRowHeader) name = highlighted ? "table_hilited_row_header_bkg.tiff" : "table_row_header_bkg.tiff";
    if (!name) return;
    unsigned char pname[64];
    SetPString(pname, name);
    Rect copy = r;
    DrawPicture(pname, copy);
}

bool CPImpCanUseColors(CPGraphicEnv* env) { return env && env->CanUseColors(); }
short CPImpGetColorDepth(CPGraphicEnv* env) { return env ? env->GetColorDepth() : 0; }

unsigned char* CPImplSizeOnWidthString(CPGraphicEnv* env, unsigned char* text, short width, bool condense,
                                       bool ellipsis) {
    return env ? env->SizeOnWidthString(text, width, condense, ellipsis) : text;
}

void CPImpGetAutomaticColor(short index, RGBColor* color) {
    static constexpr uint8_t kPalette[13][3] = {{35, 9, 73},  {9, 13, 80},   {18, 55, 13}, {100, 92, 9}, {100, 46, 9},
                                                {93, 9, 12},  {42, 9, 69},   {27, 9, 78},  {9, 46, 20},  {36, 64, 20},
                                                {100, 80, 9}, {100, 57, 9}, {94, 12, 11}};
    if (!color) return;
    const auto& p = kPalette[(index < 0 ? -index : index) % 13];
    color->red = uint16_t(p[0] * 65535 / 100);
    color->green = uint16_t(p[1] * 65535 / 100);
    color->blue = uint16_t(p[2] * 65535 / 100);
}

void CPImpAutomaticColor(CPGraphicEnv* env, short index, RGBColor* color) {
    CPImpGetAutomaticColor(index, color);
    if (env && color) env->SetForeColor(*color);
}

namespace {

constexpr uint8_t kGrayPattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// Exclusive-or feedback: drawn twice it disappears.
void BeginFeedback(CPGraphicEnv* env) {
    env->ClearGraphicMode();
    env->SetDrawMode(10);
    if (env->GetContext() == PlatformGetPort() && PlatformGetPort()) std::memcpy(PlatformGetPort()->pen.pattern, kGrayPattern, 8);
}

void EndFeedback(CPGraphicEnv* env) {
    if (env->GetContext() == PlatformGetPort() && PlatformGetPort()) std::memcpy(PlatformGetPort()->pen.pattern, kBlackPattern, 8);
    env->SetDrawMode(8);
}

}  // namespace

void CPImpDrawCaret(CPGraphicEnv* env, short h, short v, short height) {
    if (!env) return;
    env->ClearGraphicMode();
    env->SetDrawMode(10);
    env->MoveTo(h, v);
    env->Line(0, height);
    env->ClearGraphicMode();
}

void CPImpDrawDragHoriLine(CPGraphicEnv* env, short oldV, short newV, short left, short right) {
    if (!env) return;
    BeginFeedback(env);
    for (short v : {oldV, newV})
        if (v > 0) {
            env->MoveTo(left, v);
            env->LineTo(right, v);
        }
    EndFeedback(env);
}

void CPImpDrawDragVertLine(CPGraphicEnv* env, short oldH, short newH, short top, short bottom) {
    if (!env) return;
    BeginFeedback(env);
    for (short h : {oldH, newH})
        if (h > 0) {
            env->MoveTo(h, top);
            env->LineTo(h, bottom);
        }
    EndFeedback(env);
}

void CPImpDrawDragRect(CPGraphicEnv* env, const Rect* oldRect, const Rect* newRect) {
    if (!env) return;
    BeginFeedback(env);
    for (const Rect* r : {oldRect, newRect})
        if (r) env->FrameRect(*r);
    EndFeedback(env);
}

void CPImpDrawDragLine(CPGraphicEnv* env, short h1, short v1, short h2, short v2, short h3, short v3, short h4,
                       short v4) {
    if (!env) return;
    BeginFeedback(env);
    if (h1 || v1 || h2 || v2) {
        env->MoveTo(h1, v1);
        env->LineTo(h2, v2);
    }
    if (h3 || v3 || h4 || v4) {
        env->MoveTo(h3, v3);
        env->LineTo(h4, v4);
    }
    EndFeedback(env);
}

void CPImpDrawPicture(CPGraphicEnv*, unsigned char*, const Rect&) {}
void CPImpFramePoly(CPGraphicEnv*, Point*, short) {}
void CPImpPaintPoly(CPGraphicEnv*, Point*, short) {}

void CPDrawPictureWithBorders(CPGraphicEnv* env, unsigned char* name, const Rect& r, short dv, short dh) {
    if (!env || !name) return;
    const std::string full(reinterpret_cast<const char*>(name + 1), name[0]);
    const size_t dot = full.rfind('.');
    const std::string base = dot == std::string::npos ? full : full.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : full.substr(dot);
    const short t = r.top, l = r.left, b = r.bottom, rt = r.right;
    const struct {
        const char* suffix;
        Rect rect;
    } parts[] = {
        {"_tl", {t, l, short(t + dv), short(l + dh)}},
        {"_t", {t, short(l + dh), short(t + dv), short(rt - dh)}},
        {"_tr", {t, short(rt - dh), short(t + dv), rt}},
        {"_r", {short(t + dv), short(rt - dh), short(b - dv), rt}},
        {"_br", {short(b - dv), short(rt - dh), b, rt}},
        {"_b", {short(b - dv), short(l + dh), b, short(rt - dh)}},
        {"_bl", {short(b - dv), l, b, short(l + dh)}},
        {"_l", {short(t + dv), l, short(b - dv), short(l + dh)}},
        {"_c", {short(t + dv), short(l + dh), short(b - dv), short(rt - dh)}},
    };
    for (const auto& p : parts) {
        unsigned char piece[256];
        SetPString(piece, base + p.suffix + ext);
        Rect rect = p.rect;
        env->DrawPicture(piece, rect);
    }
}

unsigned char* CPImpGetTextFontName(short font, unsigned char* name) {
    if (!name) return name;
    PlatformGetFontName(font, name);
    return name;
}

short CPImpGetTextFont(unsigned char* name) {
    if (!name) return 0;
    return PlatformGetFNum(name);
}

unsigned char* CPImpGetTextSizeName(short size, unsigned char* text) {
    if (!text) return text;
    SetPString(text, std::to_string(size));
    return text;
}

short CPImpGetTextSize(unsigned char* text) {
    if (!text) return 0;
    const std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
    return short(std::atoi(s.c_str()));
}

void CPSetMouseTarget(PlatformView* view) { sMouseTarget = view; }

Point* CPGetMousePos(Point* where) {
    if (!where) return where;
    PlatformFPoint p = PlatformEventPump::Shared().MouseLocation();
    if (sMouseTarget && sMouseTarget->Window()) {
        p = sMouseTarget->ConvertFromWindow(p);
        // Interface coordinates grow downward whatever the view's own.
        if (!sMouseTarget->IsFlipped()) p.y = sMouseTarget->Bounds().size.height - p.y;
    }
    where->h = int16_t(p.x);
    where->v = int16_t(p.y);
    return where;
}

bool CPButtonDown() { return PlatformEventPump::Shared().ButtonDown(); }

bool CPButtonStillDown() { return PlatformEventPump::Shared().StillDown(); }

Rect* CPGetMainScreenRect(Rect* r) {
    if (!r) return r;
    const PlatformFRect f = PlatformWindowServer::Shared().ScreenFrame();
    *r = Rect{int16_t(f.origin.y), int16_t(f.origin.x), int16_t(f.origin.y + f.size.height),
              int16_t(f.origin.x + f.size.width)};
    return r;
}

Rect* CPGetScreenRect(Rect* r) { return CPGetMainScreenRect(r); }

void CPSetCursor(short cursorId) { PlatformWindowServer::Shared().SetCursor(cursorId); }
