// The drawing environment over a Quartz-like context: every view, list cell, print
// and preview page and generated PDF draws through it. Interface coordinates (y down,
// integers) are converted against the frame's bottom unless the target is flipped.
#pragma once

#include "graphics/CPGraphicEnv.h"
#include "platform/gfx/PlatformCGContext.h"

#include <algorithm>
#include <memory>

class CPPane;
class PlatformView;

class CPQuartzGraphicEnv : public CPGraphicEnv {
public:
    CPQuartzGraphicEnv(PlatformCGContext* context, Rect frame, bool flipped);
    CPQuartzGraphicEnv(PlatformCGContext* context, CPLongRect frame, bool flipped);
    ~CPQuartzGraphicEnv() override = default;

    // Conversions between interface and context coordinates.
    float QDHPosToCGXPos(short h) const { return h; }
    // A context position past the interface's 16-bit range (text drawn up to its edge
    // moves the pen beyond it) stops at the range's end: the conversion would be undefined.
    static short ToQDPos(float p) { return short(std::clamp(p, -32768.0f, 32767.0f)); }
    short CGXPosToQDHPos(float x) const { return ToQDPos(x); }
    float QDVPosToCGYPos(short v) const;
    short CGYPosToQDVPos(float y) const;
    PlatformFRect QDRectToCGRect(const Rect& r) const;
    PlatformFRect QDRectToCGFrame(const Rect& r) const;
    Rect CGRectToQDRect(const PlatformFRect& r) const;

    void* GetContext() override { return fContext; }
    void ClearGraphicMode() override;
    void GetPenLocation(short* h, short* v) override;
    void SetPenLocation(short h, short v) override { fPen = {v, h}; }
    void Move(short dh, short dv) override { fPen = {short(fPen.v + dv), short(fPen.h + dh)}; }
    void MoveTo(short h, short v) override { fPen = {v, h}; }
    void SetClipRect(Rect) override {}
    bool CanUseColors() override { return true; }
    short GetColorDepth() override { return 24; }
    void SetForeColor(const RGBColor& c) override;
    void SetBackColor(const RGBColor& c) override { fBack = c; }
    bool SetAntiAliasing(bool on) override;
    void SetShadow(bool on, float dx, float dy, float blur) override;
    void SetPenWidth(short width) override;
    void ClearDrawingMode() override;
    void SetDrawMode(short mode) override;
    void Line(short dh, short dv) override;
    void LineTo(short h, short v) override;
    void EraseRect(Rect r) override;
    void PaintRect(Rect r) override;
    void PaintRoundRect(Rect r, short radius) override;
    void PaintOval(Rect r) override;
    void FrameRect(Rect r) override;
    void FrameRoundRect(Rect r, short radius) override;
    void FrameOval(Rect r) override;
    void HiliteRect(Rect r) override;
    void EraseArc(Rect, short, short) override {}
    void PaintArc(Rect r, short start, short extent) override;
    void FrameArc(Rect, short, short) override {}
    void FramePoly(Point* points, short count) override;
    void PaintPoly(Point* points, short count) override;
    void ClearTextFont() override { SetTextStyle(0, 12, 0, 0); }
    void SetTextStyle(short font, short size, unsigned char face, short mode) override;
    void SetTextFont(short font) override { SetTextStyle(font, fTextSize, fTextFace, fTextMode); }
    void SetTextSize(short size) override { SetTextStyle(fTextFont, size, fTextFace, fTextMode); }
    void SetTextFace(unsigned char face) override { SetTextStyle(fTextFont, fTextSize, face, fTextMode); }
    void SetTextMode(short mode) override { SetTextStyle(fTextFont, fTextSize, fTextFace, mode); }
    void DrawChar(unsigned char c) override;
    void DrawChar(unsigned int) override {}
    short GetStringWidth(unsigned char* text) override;
    unsigned char* SizeOnWidthString(unsigned char* text, short width, bool condense, bool ellipsis) override;
    unsigned char* TruncString(unsigned char* text, short width, bool middle, bool ellipsis) override;
    void DrawString(unsigned char* text) override;
    void DrawLeftString(short h, short v, unsigned char* text) override;
    void DrawCenterString(short left, short right, short v, unsigned char* text) override;
    void DrawRightString(short right, short v, unsigned char* text) override;
    void DrawJustifString(CPHJustif hj, short left, short right, CPVJustif vj, short top, short bottom,
                          unsigned char* text) override;
    short CurrentFontHeight() override { return short(CurrentFontAscent() + CurrentFontDescent()); }
    short CurrentFontAscent() override;
    short CurrentFontDescent() override;
    void DrawIcon(short id, short h, short v, short size) override;
    using CPGraphicEnv::DrawIcon;
    void DrawHilitedIcon(short, short, short, short) override {}
    void DrawDisabledIcon(short, short, short, short) override {}
    void DrawSmallIcon(CPSmallIcon, short, short) override {}
    void Draw3DWindowHeaderBackground(const Rect& r, bool color, bool) override { BaseDraw3DWindowHeaderBackground(r, color); }
    void Draw3DPlacardBackground(const Rect& r, bool color, bool active, bool flat) override;
    void Draw3DSubPlacardBackground(const Rect& r, bool color) override;
    void Draw3DListHeaderBackground(const Rect& r, bool color, bool active, bool pressed, bool ascending,
                                    bool flat) override;
    void Draw3DListLinesBackground(const Rect& r, bool) override { BaseDraw3DListLinesBackground(r); }
    void Draw3DListLineBackground(const Rect& r, bool, bool selected, bool striped, short index) override {
        BaseDraw3DListLineBackground(r, selected, striped, index);
    }
    void Draw3DLineSeparator(const Rect& r, bool color, bool inactive) override;
    void Draw3DTableHeaderBackground(const Rect& r, CPTablePart part, bool, bool, bool highlighted,
                                     bool flat) override {
        BaseDraw3DTableHeaderBackground(r, part, highlighted, flat);
    }
    void Draw3DPopUpTarget(short h, short v, short width, bool) override { BaseDraw3DPopUpTarget(h, v, width); }
    void Draw3DToolBarSlider(Rect r, bool vertical, short count, bool, bool) override {
        BaseDraw3DToolBarSlider(r, vertical, count);
    }
    void DrawHierarchicDisclosure(Rect r, bool, bool open) override { BaseDrawHierarchicDisclosure(r, open); }
    void DrawPicture(unsigned char* name, Rect& r) override;
    void DrawPicture(FSSpec& file, Rect& r) override;
    void DrawPicture(ComponentInstanceRecord*, Rect&) override {}
    void DrawPicture(Picture** picture, Rect& r) override;
    void DrawDocument(FSSpec& file, Rect& r) override;
    void DrawDocument(CGPDFDocument* doc, Rect& r, short page) override;
    void PrepareDocument(CGPDFDocument* doc, Rect& r, short page) override;

    short DrawMode() const { return fDrawMode; }
    // An image upright in a QuickDraw rectangle, whichever way the context runs (a
    // flipped view, a page); a null image draws nothing.
    void DrawImage(const PlatformImage& image, const Rect& r);

private:
    void DrawImageUpright(const PlatformFRect& f, const PlatformImage& image);
    // The page drawn, or readied when prepare is set.
    void DrawDocumentPage(CGPDFDocument* doc, const Rect& r, short page, bool prepare);
    // The closed path through the points, in the context's coordinates.
    void AddPolyPath(const Point* points, short count);
    void ApplyForeColor();
    void StrokeSegment(short h0, short v0, short h1, short v1);
    void RoundRectPath(const PlatformFRect& f, short radius);
    void DrawTextAt(float x, float y, unsigned char* text);
    void ThemeBox(const Rect& r, const RGBColor& face, bool frame);

    PlatformCGContext* fContext;
    bool fFlipped;
    CPLongRect fFrame;
    Point fPen;
    short fTextFont = -1;
    unsigned char fTextFace = 0;
    short fTextSize = 0;
    short fTextMode = -1;
    bool fAntiAliasing = true;
    RGBColor fFore = kCPBlackColor;
    RGBColor fBack = kCPWhiteColor;
    std::unique_ptr<PlatformTextStyle> fStyle;
    short fDrawMode = 8;
};

// An environment over a pane's view outside its drawing pass (measuring text,
// redrawing a selection at once).
class CPGraphicContextBuilder {
public:
    // The view the environment draws in, with the pane's frame; a view outside any
    // window gives an environment that measures but cannot draw.
    CPGraphicContextBuilder(PlatformView* view, Rect frame);
    ~CPGraphicContextBuilder();
    CPGraphicContextBuilder(const CPGraphicContextBuilder&) = delete;
    CPGraphicContextBuilder& operator=(const CPGraphicContextBuilder&) = delete;
    bool CanDraw() const { return fCanDraw; }
    CPGraphicEnv* GetGraphicContext() { return fEnv.get(); }

private:
    bool fCanDraw = false;
    PlatformImage fScratch;  // a target for measuring when the view cannot draw
    std::unique_ptr<PlatformCGContext> fContext;
    std::unique_ptr<CPQuartzGraphicEnv> fEnv;
};
