// The drawing environment every pane, list, table, dialog item and page draws
// through: QuickDraw-style integer coordinates (y down), a pen, colours, a text style
// for length-prefixed Mac Roman texts, primitives, text fitting, icons, pictures and
// the 3-D theme parts. CPQuartzGraphicEnv and CPQuickDrawGraphicEnv implement it.
#pragma once

#include "platform/Files.h"
#include "platform/GrafPort.h"

#include <cstdint>

using Rect = PlatformRect;
using Point = PlatformPoint;
using RGBColor = PlatformRGBColor;

struct CPLongRect {
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;
};

enum CPHJustif : short { kCPHJustifLeft = 1, kCPHJustifRight = 2, kCPHJustifCenter = 3 };
enum CPVJustif : short { kCPVJustifTop = 1, kCPVJustifBottom = 2, kCPVJustifCenter = 3 };
enum CPTablePart : short { kCPTableCorner = 0, kCPTableColumnHeader = 1, kCPTableRowHeader = 2 };

struct CPSmallIcon {
    int16_t resID = 0;
    int16_t index = 0;
};

// Opaque handles of the platform's picture services.
struct ComponentInstanceRecord;
struct Picture;
class PlatformPdfDocument;
using CGPDFDocument = PlatformPdfDocument;

constexpr RGBColor kCPBlackColor{0x0000, 0x0000, 0x0000};
constexpr RGBColor kCPWhiteColor{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor k3DContentColor{0xCCCC, 0xCCCC, 0xCCCC};
constexpr RGBColor k3DPushedContentColor{0x9C40, 0x9C40, 0x9C40};
constexpr RGBColor k3DLightSideColor{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor k3DDarkSideColor{0x87AE, 0x87AE, 0x87AE};
constexpr RGBColor kCPLightGrayColor{0xDDDD, 0xDDDD, 0xDDDD};
constexpr RGBColor kCPDarkGrayColor{0x9999, 0x9999, 0x9999};
constexpr RGBColor kCPListHiliteLineColor{0x3800, 0x7500, 0xD700};
constexpr RGBColor kCPListBlueLineColor{0xED00, 0xF300, 0xFE00};
constexpr RGBColor kCPListWhiteLineColor{0xFFFF, 0xFFFF, 0xFFFF};

constexpr unsigned char kCPEllipsis = 0xC9;  // "…" in Mac Roman

class CPGraphicEnv {
public:
    CPGraphicEnv() = default;
    CPGraphicEnv(long, Rect) {}
    virtual ~CPGraphicEnv() = default;
    CPGraphicEnv(const CPGraphicEnv&) = delete;
    CPGraphicEnv& operator=(const CPGraphicEnv&) = delete;

    virtual void* GetContext() = 0;
    virtual void ClearGraphicMode() = 0;
    virtual void GetPenLocation(short* h, short* v) = 0;
    virtual void SetPenLocation(short h, short v) = 0;
    virtual void Move(short dh, short dv) = 0;
    virtual void MoveTo(short h, short v) = 0;
    virtual void SetClipRect(Rect r) = 0;
    virtual bool CanUseColors() = 0;
    virtual short GetColorDepth() = 0;
    virtual void SetForeColor(const RGBColor& c) = 0;
    virtual void SetBackColor(const RGBColor& c) = 0;
    virtual bool SetAntiAliasing(bool on) = 0;
    virtual void SetShadow(bool on, float dx, float dy, float blur) = 0;
    virtual void SetPenWidth(short width) = 0;
    virtual void ClearDrawingMode() = 0;
    virtual void SetDrawMode(short mode) = 0;
    virtual void Line(short dh, short dv) = 0;
    virtual void LineTo(short h, short v) = 0;
    virtual void EraseRect(Rect r) = 0;
    virtual void PaintRect(Rect r) = 0;
    virtual void PaintRoundRect(Rect r, short radius) = 0;
    virtual void PaintOval(Rect r) = 0;
    virtual void FrameRect(Rect r) = 0;
    virtual void FrameRoundRect(Rect r, short radius) = 0;
    virtual void FrameOval(Rect r) = 0;
    virtual void HiliteRect(Rect r) = 0;
    virtual void EraseArc(Rect r, short start, short extent) = 0;
    virtual void PaintArc(Rect r, short start, short extent) = 0;
    virtual void FrameArc(Rect r, short start, short extent) = 0;
    virtual void FramePoly(Point* points, short count) = 0;
    virtual void PaintPoly(Point* points, short count) = 0;
    virtual void ClearTextFont() = 0;
    virtual void SetTextStyle(short font, short size, unsigned char face, short mode) = 0;
    virtual void SetTextFont(short font) = 0;
    virtual void SetTextSize(short size) = 0;
    virtual void SetTextFace(unsigned char face) = 0;
    virtual void SetTextMode(short mode) = 0;
    virtual void DrawChar(unsigned char c) = 0;
    virtual void DrawChar(unsigned int c) = 0;
    virtual short GetStringWidth(unsigned char* text) = 0;
    virtual unsigned char* SizeOnWidthString(unsigned char* text, short width, bool condense, bool ellipsis) = 0;
    virtual unsigned char* TruncString(unsigned char* text, short width, bool middle, bool ellipsis) = 0;
    // Characters dropped from the start until the rest fits width.
    virtual unsigned char* TruncStrLeft(unsigned char* text, short width);
    virtual void DrawString(unsigned char* text) = 0;
    virtual void DrawLeftString(short h, short v, unsigned char* text) = 0;
    virtual void DrawCenterString(short left, short right, short v, unsigned char* text) = 0;
    virtual void DrawRightString(short right, short v, unsigned char* text) = 0;
    virtual void DrawJustifString(CPHJustif hj, short left, short right, CPVJustif vj, short top, short bottom,
                                  unsigned char* text) = 0;
    virtual short CurrentFontHeight() = 0;
    virtual short CurrentFontAscent() = 0;
    virtual short CurrentFontDescent() = 0;
    virtual void DrawIcon(short id, short h, short v, short size) = 0;
    virtual void DrawIcon(unsigned char* name, short h, short v, short size);
    virtual void DrawHilitedIcon(short id, short h, short v, short size) = 0;
    virtual void DrawDisabledIcon(short id, short h, short v, short size) = 0;
    virtual void DrawSmallIcon(CPSmallIcon icon, short h, short v) = 0;
    virtual void Draw3DRect(const Rect& r, bool color, bool pressed);
    virtual void Draw3DSubRect(const Rect& r, bool color);
    virtual void DrawDragLine(short, short, short, short, short, short, short, short) {}
    virtual void Draw3DWindowHeaderBackground(const Rect& r, bool color, bool active) = 0;
    virtual void Draw3DPlacardBackground(const Rect& r, bool color, bool active, bool flat) = 0;
    virtual void Draw3DSubPlacardBackground(const Rect& r, bool color) = 0;
    virtual void Draw3DListHeaderBackground(const Rect& r, bool color, bool active, bool pressed, bool ascending,
                                            bool flat) = 0;
    virtual void Draw3DListLinesBackground(const Rect& r, bool color) = 0;
    virtual void Draw3DListLineBackground(const Rect& r, bool color, bool selected, bool striped, short index) = 0;
    virtual void Draw3DLineSeparator(const Rect& r, bool color, bool inactive) = 0;
    virtual void Draw3DTableHeaderBackground(const Rect& r, CPTablePart part, bool color, bool active,
                                             bool highlighted, bool flat) = 0;
    virtual void Draw3DPopUpTarget(short h, short v, short width, bool flag) = 0;
    virtual void Draw3DToolBarSlider(Rect r, bool vertical, short count, bool, bool) = 0;
    virtual void DrawHierarchicDisclosure(Rect r, bool flag, bool open) = 0;
    virtual void DrawPicture(unsigned char* name, Rect& r) = 0;
    virtual void DrawPicture(FSSpec& file, Rect& r);
    virtual void DrawPicture(ComponentInstanceRecord* importer, Rect& r) = 0;
    virtual void DrawPicture(Picture** picture, Rect& r) = 0;
    virtual void DrawDocument(FSSpec&, Rect&) {}
    virtual void DrawDocument(CGPDFDocument*, Rect&, short) {}
    // Draws nothing: readies what DrawDocument would draw there (or a whole number of
    // pixels away), so that drawing it soon after is quick.
    virtual void PrepareDocument(CGPDFDocument*, Rect&, short) {}

protected:
    // The base bodies of the theme parts, which the environments call explicitly.
    void BaseDraw3DPopUpTarget(short h, short v, short width);
    void BaseDraw3DToolBarSlider(Rect r, bool vertical, short count);
    void BaseDrawHierarchicDisclosure(Rect r, bool open);
    void BaseDraw3DWindowHeaderBackground(const Rect& r, bool color) { Draw3DRect(r, color, false); }
    void BaseDraw3DPlacardBackground(const Rect& r, bool color) { Draw3DRect(r, color, false); }
    void BaseDraw3DLineSeparator(const Rect& r, bool color) { Draw3DRect(r, color, false); }
    void BaseDraw3DSubPlacardBackground(const Rect& r, bool color) { Draw3DSubRect(r, color); }
    void BaseDraw3DListHeaderBackground(const Rect& r, bool color, bool pressed) { Draw3DRect(r, color, pressed); }
    void BaseDraw3DListLinesBackground(const Rect& r);
    void BaseDraw3DListLineBackground(const Rect& r, bool selected, bool striped, short index);
    void BaseDraw3DTableHeaderBackground(const Rect& r, CPTablePart part, bool highlighted, bool flat);
    // Where a text justified in a box starts: h of its left end, v of its base line.
    Point JustifiedTextOrigin(CPHJustif hj, short left, short right, CPVJustif vj, short top, short bottom,
                              unsigned char* text);
};

// Free functions of the drawing layer.
bool CPImpCanUseColors(CPGraphicEnv* env);
short CPImpGetColorDepth(CPGraphicEnv* env);
unsigned char* CPImplSizeOnWidthString(CPGraphicEnv* env, unsigned char* text, short width, bool condense,
                                       bool ellipsis);
void CPImpGetAutomaticColor(short index, RGBColor* color);
void CPImpAutomaticColor(CPGraphicEnv* env, short index, RGBColor* color);
void CPImpDrawCaret(CPGraphicEnv* env, short h, short v, short height);
void CPImpDrawDragHoriLine(CPGraphicEnv* env, short oldV, short newV, short left, short right);
void CPImpDrawDragVertLine(CPGraphicEnv* env, short oldH, short newH, short top, short bottom);
void CPImpDrawDragRect(CPGraphicEnv* env, const Rect* oldRect, const Rect* newRect);
void CPImpDrawDragLine(CPGraphicEnv* env, short h1, short v1, short h2, short v2, short h3, short v3, short h4,
                       short v4);
void CPImpDrawPicture(CPGraphicEnv* env, unsigned char* name, const Rect& r);
void CPImpFramePoly(CPGraphicEnv* env, Point* points, short count);
void CPImpPaintPoly(CPGraphicEnv* env, Point* points, short count);
void CPDrawPictureWithBorders(CPGraphicEnv* env, unsigned char* name, const Rect& r, short dv, short dh);
unsigned char* CPImpGetTextFontName(short font, unsigned char* name);
short CPImpGetTextFont(unsigned char* name);
unsigned char* CPImpGetTextSizeName(short size, unsigned char* text);
short CPImpGetTextSize(unsigned char* text);
Point* CPGetMousePos(Point* where);
bool CPButtonDown();
bool CPButtonStillDown();
Rect* CPGetMainScreenRect(Rect* r);
Rect* CPGetScreenRect(Rect* r);
// A cursor by its id ('CURS' resources come later: the id is what the window server shows).
void CPSetCursor(short cursorId);

// Where CPGetMousePos converts from: the view being drawn or tracked sets it.
class PlatformView;
void CPSetMouseTarget(PlatformView* view);
