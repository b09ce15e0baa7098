#include "graphics/CPQuartzGraphicEnv.h"
#include "graphics/CPPictReader.h"
#include "graphics/CPImages.h"
#include "graphics/CPQuickDrawGraphicEnv.h"

#include "platform/MacRoman.h"
#include "platform/gfx/PlatformPdf.h"
#include "platform/gfx/PlatformText.h"
#include "platform/wm/PlatformWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

std::string Text(const unsigned char* p) { return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string(); }

void SetText(unsigned char* p, const std::string& s) {
    p[0] = uint8_t(std::min<size_t>(s.size(), 255));
    std::copy_n(s.begin(), p[0], p + 1);
}

PlatformRGBA ToRGBA(const RGBColor& c) {
    // Components scale by 1/65536, as the original did (65535 gives 0.99998).
    return {float(c.red / 65536.0), float(c.green / 65536.0), float(c.blue / 65536.0), 1};
}

}  // namespace

CPQuartzGraphicEnv::CPQuartzGraphicEnv(PlatformCGContext* context, Rect frame, bool flipped)
    : CPQuartzGraphicEnv(context, CPLongRect{frame.top, frame.left, frame.bottom, frame.right}, flipped) {}

CPQuartzGraphicEnv::CPQuartzGraphicEnv(PlatformCGContext* context, CPLongRect frame, bool flipped)
    : fContext(context), fFlipped(flipped), fFrame(frame) {
    if (fContext) {
        fContext->SetShouldAntialias(true);
        ApplyForeColor();
    }
    SetTextStyle(0, 12, 0, 0);
}

float CPQuartzGraphicEnv::QDVPosToCGYPos(short v) const {
    return fFlipped ? float(v + 1) : float(fFrame.bottom - v - 1);
}

short CPQuartzGraphicEnv::CGYPosToQDVPos(float y) const {
    return fFlipped ? ToQDPos(y - 1) : ToQDPos(float(fFrame.bottom) - y - 1);
}

PlatformFRect CPQuartzGraphicEnv::QDRectToCGRect(const Rect& r) const {
    return PlatformMakeRect(r.left, fFlipped ? r.top : float(fFrame.bottom - r.bottom), float(r.right - r.left),
                            float(r.bottom - r.top));
}

PlatformFRect CPQuartzGraphicEnv::QDRectToCGFrame(const Rect& r) const {
    return PlatformMakeRect(r.left, fFlipped ? float(r.top + 1) : float(fFrame.bottom - r.bottom),
                            float(r.right - r.left - 1), float(r.bottom - r.top - 1));
}

Rect CPQuartzGraphicEnv::CGRectToQDRect(const PlatformFRect& r) const {
    Rect q;
    q.left = short(r.origin.x);
    q.right = short(r.origin.x + r.size.width);
    if (fFlipped) {
        q.top = short(r.origin.y);
        q.bottom = short(r.origin.y + r.size.height);
    } else {
        q.top = short(float(fFrame.bottom) - r.origin.y - r.size.height);
        q.bottom = short(float(fFrame.bottom) - r.origin.y);
    }
    return q;
}

void CPQuartzGraphicEnv::ApplyForeColor() {
    if (!fContext) return;
    fContext->SetRGBFillColor(ToRGBA(fFore));
    fContext->SetRGBStrokeColor(ToRGBA(fFore));
}

void CPQuartzGraphicEnv::ClearGraphicMode() {
    SetForeColor(kCPBlackColor);
    SetBackColor(kCPWhiteColor);
    SetDrawMode(8);
}

void CPQuartzGraphicEnv::GetPenLocation(short* h, short* v) {
    if (h) *h = fPen.h;
    if (v) *v = fPen.v;
}

void CPQuartzGraphicEnv::SetForeColor(const RGBColor& c) {
    fFore = c;
    ApplyForeColor();
}

bool CPQuartzGraphicEnv::SetAntiAliasing(bool on) {
    const bool previous = fAntiAliasing;
    fAntiAliasing = on;
    // Exclusive-or feedback stays unsmoothed so that drawing it twice erases it.
    if (fContext) fContext->SetShouldAntialias(on && fDrawMode != 10);
    return previous;
}

void CPQuartzGraphicEnv::SetShadow(bool on, float dx, float dy, float blur) {
    if (!fContext) return;
    if (fFlipped) dy = -dy;
    if (on)
        fContext->SetShadow({dx, dy}, blur, {0, 0, 0, 1.0f / 3});
    else
        fContext->SetShadow({dx, dy}, 0, {0, 0, 0, 0});
}

void CPQuartzGraphicEnv::SetPenWidth(short width) {
    if (fContext) fContext->SetLineWidth(width);
}

void CPQuartzGraphicEnv::ClearDrawingMode() {
    fPen = {0, 0};
    SetForeColor(kCPBlackColor);
    SetBackColor(kCPWhiteColor);
    SetDrawMode(8);
    SetTextStyle(0, 12, 0, 0);
}

void CPQuartzGraphicEnv::SetDrawMode(short mode) {
    // Mode 10 (exclusive-or) inverts what lies below, so drag feedback drawn twice
    // leaves no trail; every other mode draws plainly.
    fDrawMode = mode == 10 ? 10 : 8;
    if (!fContext) return;
    fContext->SetBlendMode(fDrawMode == 10 ? PlatformBlendMode::Difference : PlatformBlendMode::Normal);
    fContext->SetShouldAntialias(fAntiAliasing && fDrawMode != 10);
}

void CPQuartzGraphicEnv::StrokeSegment(short h0, short v0, short h1, short v1) {
    if (!fContext) return;
    fContext->BeginPath();
    fContext->MoveToPoint(QDHPosToCGXPos(h0), QDVPosToCGYPos(v0));
    fContext->AddLineToPoint(QDHPosToCGXPos(h1), QDVPosToCGYPos(v1));
    fContext->StrokePath();
}

void CPQuartzGraphicEnv::Line(short dh, short dv) { LineTo(short(fPen.h + dh), short(fPen.v + dv)); }

void CPQuartzGraphicEnv::LineTo(short h, short v) {
    StrokeSegment(fPen.h, fPen.v, h, v);
    fPen = {v, h};
}

void CPQuartzGraphicEnv::EraseRect(Rect r) {
    const RGBColor fore = fFore;
    SetForeColor(fBack);
    PaintRect(r);
    SetForeColor(fore);
}

void CPQuartzGraphicEnv::PaintRect(Rect r) {
    if (fContext) fContext->FillRect(QDRectToCGFrame(r));
}

void CPQuartzGraphicEnv::FrameRect(Rect r) {
    if (fContext) fContext->StrokeRect(QDRectToCGFrame(r));
}

void CPQuartzGraphicEnv::PaintOval(Rect r) {
    if (!fContext) return;
    fContext->BeginPath();
    fContext->AddEllipseInRect(QDRectToCGFrame(r));
    fContext->FillPath();
}

void CPQuartzGraphicEnv::FrameOval(Rect r) {
    if (!fContext) return;
    fContext->BeginPath();
    fContext->AddEllipseInRect(QDRectToCGFrame(r));
    fContext->StrokePath();
}

void CPQuartzGraphicEnv::RoundRectPath(const PlatformFRect& f, short radius) {
    const float x0 = f.MinX(), y0 = f.MinY(), x1 = f.MaxX(), y1 = f.MaxY();
    fContext->BeginPath();
    fContext->MoveToPoint(x0 + radius, y0);
    fContext->AddArcToPoint(x1, y0, x1, y1, radius);
    fContext->AddArcToPoint(x1, y1, x0, y1, radius);
    fContext->AddArcToPoint(x0, y1, x0, y0, radius);
    fContext->AddArcToPoint(x0, y0, x1, y0, radius);
    fContext->ClosePath();
}

void CPQuartzGraphicEnv::PaintRoundRect(Rect r, short radius) {
    if (!fContext) return;
    RoundRectPath(QDRectToCGFrame(r), radius);
    fContext->FillPath();
}

void CPQuartzGraphicEnv::FrameRoundRect(Rect r, short radius) {
    if (!fContext) return;
    RoundRectPath(QDRectToCGFrame(r), radius);
    fContext->StrokePath();
}

void CPQuartzGraphicEnv::HiliteRect(Rect r) {
    if (!fContext) return;
    const PlatformFRect f = PlatformMakeRect(r.left, fFlipped ? r.top : float(fFrame.bottom - r.bottom),
                                             float(r.right - r.left - 1), float(r.bottom - r.top));
    fContext->SetRGBFillColor({56 / 255.0f, 117 / 255.0f, 215 / 255.0f, 1});
    fContext->SetAlpha(0.4f);
    fContext->FillRect(f);
    fContext->SetAlpha(1);
}

void CPQuartzGraphicEnv::PaintArc(Rect r, short start, short extent) {
    if (!fContext) return;
    const short cx = short((r.left + r.right) / 2), cy = short((r.top + r.bottom) / 2);
    // The wedge's centre sits on the row cy - 1 of the target either way: y up, that row
    // is F - cy + 1 (F - cy - 1 would put it two rows lower than on screen).
    const float x = cx, y = fFlipped ? float(cy - 1) : float(fFrame.bottom - cy + 1);
    const float radius = float(std::max(r.right - r.left, r.bottom - r.top)) / 2;
    // Angles run clockwise from twelve o'clock as seen: y down that is increasing angles
    // from -90 degrees; y up the same sweep is the mirror, toward decreasing angles.
    const float a0 = float((start - 90) * M_PI / 180), a1 = float((start + extent - 90) * M_PI / 180);
    fContext->SaveGState();
    fContext->BeginPath();
    fContext->MoveToPoint(x, y);
    if (fFlipped)
        fContext->AddArc(x, y, radius, a0, a1, false);
    else
        fContext->AddArc(x, y, radius, -a0, -a1, true);
    fContext->AddLineToPoint(x, y);
    fContext->ClosePath();
    fContext->Clip();
    fContext->BeginPath();
    fContext->AddEllipseInRect(QDRectToCGFrame(r));
    fContext->FillPath();
    fContext->RestoreGState();
}

void CPQuartzGraphicEnv::AddPolyPath(const Point* points, short count) {
    fContext->BeginPath();
    for (short i = 0; i < count; ++i) {
        const float x = float(int(points[i].h));
        const float y = float(fFlipped ? points[i].v - 1 : fFrame.bottom - points[i].v - 1);
        if (i == 0)
            fContext->MoveToPoint(x, y);
        else
            fContext->AddLineToPoint(x, y);
    }
    fContext->ClosePath();
}

void CPQuartzGraphicEnv::FramePoly(Point* points, short count) {
    if (!fContext || !points || count <= 0) return;
    AddPolyPath(points, count);
    fContext->StrokePath();
}

void CPQuartzGraphicEnv::PaintPoly(Point* points, short count) {
    if (!fContext || !points || count <= 0) return;
    AddPolyPath(points, count);
    fContext->FillPath();
}

void CPQuartzGraphicEnv::SetTextStyle(short font, short size, unsigned char face, short mode) {
    if (font == fTextFont && size == fTextSize && face == fTextFace && mode == fTextMode && fStyle) return;
    auto style = std::make_unique<PlatformTextStyle>(PlatformFonts::StyleFor(font, size, face));
    fStyle = std::move(style);
    fTextFont = font;
    fTextSize = size;
    fTextFace = face;
    fTextMode = mode;
}

void CPQuartzGraphicEnv::DrawTextAt(float x, float y, unsigned char* text) {
    if (!fContext || !fStyle || !text || text[0] == 0) return;
    const std::string utf8 = PlatformMacRomanToUTF8(Text(text));
    const float top = float(fFrame.top), bottom = float(fFrame.bottom);
    if (fFlipped) {
        // Text is laid out in a y-up space: right it around the frame.
        fContext->SaveGState();
        fContext->TranslateCTM(0, bottom - top);
        fContext->ScaleCTM(1, -1);
        fContext->SetTextPosition(x, bottom - y);
    } else {
        fContext->SetTextPosition(x, y);
    }
    fContext->SetTextMatrix({});
    fContext->ShowText(*fStyle, utf8);
    const PlatformFPoint end = fContext->TextPosition();
    if (fFlipped) {
        fContext->RestoreGState();
        fContext->SetTextPosition(end.x, bottom - end.y);
    }
    const PlatformFPoint pos = fContext->TextPosition();
    fPen = {CGYPosToQDVPos(pos.y), CGXPosToQDHPos(pos.x)};
}

void CPQuartzGraphicEnv::DrawChar(unsigned char c) {
    unsigned char text[2] = {1, c};
    DrawString(text);
}

short CPQuartzGraphicEnv::GetStringWidth(unsigned char* text) {
    if (!fStyle || !text || text[0] == 0) return 0;
    return short(PlatformMeasureText(*fStyle, PlatformMacRomanToUTF8(Text(text))).width);
}

unsigned char* CPQuartzGraphicEnv::TruncString(unsigned char* text, short width, bool, bool ellipsis) {
    if (!text || GetStringWidth(text) <= width) return text;
    if (!ellipsis) {
        while (text[0] > 0 && GetStringWidth(text) > width) --text[0];
        return text;
    }
    // Shorten until the text followed by the ellipsis fits, then add it.
    unsigned char trial[257];
    for (;;) {
        std::copy_n(text, text[0] + 1, trial);
        trial[++trial[0]] = kCPEllipsis;
        if (text[0] == 0 || GetStringWidth(trial) <= width) break;
        --text[0];
    }
    if (text[0] < 255) text[++text[0]] = kCPEllipsis;
    return text;
}

unsigned char* CPQuartzGraphicEnv::SizeOnWidthString(unsigned char* text, short width, bool, bool ellipsis) {
    if (!text) return text;
    unsigned char dots[4] = {3, '.', '.', '.'};
    const short reserve = ellipsis ? GetStringWidth(dots) : 0;
    bool shortened = false;
    while (text[0] > 0 && GetStringWidth(text) + reserve > width) {
        --text[0];
        shortened = true;
    }
    if (shortened && ellipsis) {
        const std::string s = Text(text) + "...";
        SetText(text, s);
    }
    return text;
}

void CPQuartzGraphicEnv::DrawString(unsigned char* text) {
    if (!text || text[0] == 0) return;
    DrawTextAt(QDHPosToCGXPos(fPen.h), QDVPosToCGYPos(fPen.v), text);
}

void CPQuartzGraphicEnv::DrawLeftString(short h, short v, unsigned char* text) {
    if (!text || text[0] == 0) return;
    DrawTextAt(QDHPosToCGXPos(h), QDVPosToCGYPos(v), text);
}

void CPQuartzGraphicEnv::DrawCenterString(short left, short right, short v, unsigned char* text) {
    DrawLeftString(short((left + right - GetStringWidth(text)) / 2), v, text);
}

void CPQuartzGraphicEnv::DrawRightString(short right, short v, unsigned char* text) {
    DrawLeftString(short(right - GetStringWidth(text)), v, text);
}

void CPQuartzGraphicEnv::DrawJustifString(CPHJustif hj, short left, short right, CPVJustif vj, short top,
                                          short bottom, unsigned char* text) {
    if (!text || text[0] == 0) return;
    const Point at = JustifiedTextOrigin(hj, left, right, vj, top, bottom, text);
    DrawLeftString(at.h, at.v, text);
}

// Without a text port, the metrics are those of the current style.
short CPQuartzGraphicEnv::CurrentFontAscent() {
    return fStyle ? short(std::lround(PlatformMeasureText(*fStyle, "").ascent)) : 0;
}

short CPQuartzGraphicEnv::CurrentFontDescent() {
    return fStyle ? short(std::lround(PlatformMeasureText(*fStyle, "").descent)) : 0;
}

void CPQuartzGraphicEnv::DrawIcon(short id, short h, short v, short size) {
    if (!fContext) return;
    // A missing family draws nothing.
    const PlatformImage icon = CPIconImage(id, size, CPIconLook::Normal);
    if (icon.IsNull()) return;
    DrawImageUpright(QDRectToCGRect(Rect{v, h, short(v + size), short(h + size)}), icon);
}

void CPQuartzGraphicEnv::ThemeBox(const Rect& r, const RGBColor& face, bool frame) {
    if (!fContext) return;
    const PlatformFRect f = QDRectToCGRect(r);
    fContext->SaveGState();
    fContext->SetBlendMode(PlatformBlendMode::Normal);
    fContext->SetRGBFillColor(ToRGBA(face));
    fContext->FillRect(f);
    if (frame) {
        fContext->SetShouldAntialias(false);
        fContext->SetLineWidth(1);
        fContext->SetRGBStrokeColor(ToRGBA(k3DDarkSideColor));
        fContext->StrokeRect(PlatformMakeRect(f.MinX() + 0.5f, f.MinY() + 0.5f, f.size.width - 1, f.size.height - 1));
    }
    fContext->RestoreGState();
}

// Theme parts, self-drawn in the look of the desktop theme.
void CPQuartzGraphicEnv::Draw3DPlacardBackground(const Rect& r, bool, bool active, bool) {
    ThemeBox(r, active ? RGBColor{0xF6F6, 0xF5F5, 0xF4F4} : RGBColor{0xFAFA, 0xFAFA, 0xFAFA}, true);
}

void CPQuartzGraphicEnv::Draw3DSubPlacardBackground(const Rect& r, bool) {
    ThemeBox(r, RGBColor{0xEDED, 0xEDED, 0xEDED}, true);
}

void CPQuartzGraphicEnv::Draw3DListHeaderBackground(const Rect& r, bool, bool, bool, bool, bool) {
    ThemeBox(r, RGBColor{0xF6F6, 0xF5F5, 0xF4F4}, true);
}

void CPQuartzGraphicEnv::Draw3DLineSeparator(const Rect& r, bool, bool inactive) {
    if (!fContext) return;
    const PlatformFRect f = QDRectToCGRect(r);
    fContext->SaveGState();
    fContext->SetBlendMode(PlatformBlendMode::Normal);
    fContext->SetRGBFillColor(ToRGBA(inactive ? kCPLightGrayColor : k3DDarkSideColor));
    const float mid = std::floor(f.MinY() + f.size.height / 2);
    fContext->FillRect(PlatformMakeRect(f.MinX(), mid, f.size.width, 1));
    fContext->RestoreGState();
}

// Pictures are painted over what is there, at full opacity, and upright whichever
// way the target's coordinates grow.
void CPQuartzGraphicEnv::DrawImageUpright(const PlatformFRect& f, const PlatformImage& image) {
    fContext->SaveGState();
    fContext->SetBlendMode(PlatformBlendMode::Normal);
    fContext->SetAlpha(1);
    if (fFlipped) {
        fContext->TranslateCTM(0, f.MinY() + f.MaxY());
        fContext->ScaleCTM(1, -1);
    }
    fContext->DrawImage(f, image);
    fContext->RestoreGState();
}

void CPQuartzGraphicEnv::DrawImage(const PlatformImage& image, const Rect& r) {
    if (!fContext || image.IsNull()) return;
    DrawImageUpright(QDRectToCGRect(r), image);
}

void CPQuartzGraphicEnv::DrawPicture(unsigned char* name, Rect& r) {
    // An unknown name draws nothing.
    DrawImage(CPNamedImage(name), r);
}

void CPQuartzGraphicEnv::DrawPicture(FSSpec& file, Rect& r) {
    if (!fContext) return;
    PlatformFInfo info;
    if (PlatformGetFInfo(file, &info) != kNoErr) return;
    // QuickDraw pictures by their reader, any other picture file by the image library
    // (an untyped picture may still be a QuickDraw one); a damaged one draws nothing.
    const std::string path = PlatformSpecPath(file);
    std::optional<PlatformImage> image;
    if (info.fdType == CPFourCC("PICT")) {
        image = CPReadPictFile(path);
    } else {
        image = PlatformImage::ReadFile(path);
        if (!image && info.fdType == 0) image = CPReadPictFile(path);
    }
    if (!image) return;
    DrawImageUpright(QDRectToCGFrame(r), *image);
}

void CPQuartzGraphicEnv::DrawPicture(Picture** picture, Rect& r) {
    if (!fContext) return;
    if (const auto image = CPPictureImage(picture)) DrawImageUpright(QDRectToCGFrame(r), *image);
}

void CPQuartzGraphicEnv::DrawDocument(FSSpec& file, Rect& r) {
    if (!fContext) return;
    auto doc = PlatformPdfDocument::Open(PlatformSpecPath(file));
    if (!doc) return;
    fContext->DrawPdfPage(QDRectToCGFrame(r), *doc, 1);
}

void CPQuartzGraphicEnv::DrawDocument(CGPDFDocument* doc, Rect& r, short page) {
    DrawDocumentPage(doc, r, page, false);
}

void CPQuartzGraphicEnv::PrepareDocument(CGPDFDocument* doc, Rect& r, short page) {
    DrawDocumentPage(doc, r, page, true);
}

void CPQuartzGraphicEnv::DrawDocumentPage(CGPDFDocument* doc, const Rect& r, short page, bool prepare) {
    if (!fContext || !doc || page <= 0 || page > doc->PageCount()) return;
    fContext->SaveGState();
    const bool flipped = fFlipped;
    if (flipped) {
        fContext->TranslateCTM(0, float(fFrame.bottom - fFrame.top));
        fContext->ScaleCTM(1, -1);
        fFlipped = false;
    }
    const PlatformFRect box = PlatformMakeRect(r.left, float(fFrame.bottom - r.bottom), float(r.right - r.left - 1),
                                               float(r.bottom - r.top - 1));
    if (prepare)
        fContext->PreparePdfPage(box, *doc, page);
    else
        fContext->DrawPdfPage(box, *doc, page);
    fFlipped = flipped;
    fContext->RestoreGState();
}

// The builder

CPGraphicContextBuilder::CPGraphicContextBuilder(PlatformView* view, Rect frame) {
    if (view && view->Window() && view->IsVisibleInWindow()) fContext = view->LockFocus();
    fCanDraw = fContext != nullptr;
    if (!fContext) {
        fScratch = PlatformImage(1, 1);
        fContext = PlatformCGContext::ForImage(fScratch, true);
    }
    fEnv = std::make_unique<CPQuartzGraphicEnv>(fContext.get(), frame, view ? view->IsFlipped() : true);
}

CPGraphicContextBuilder::~CPGraphicContextBuilder() = default;
