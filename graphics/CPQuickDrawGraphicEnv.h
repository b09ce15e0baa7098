// The drawing environment over a QuickDraw port: the items of classic dialogs draw
// through it. It draws into whatever port is current; its creator makes the target
// port current first, and deleting it makes the port current at its creation current again.
#pragma once

#include "graphics/CPGraphicEnv.h"
#include "platform/gfx/PlatformImage.h"

#include <optional>

class CPQuickDrawGraphicEnv : public CPGraphicEnv {
public:
    CPQuickDrawGraphicEnv(PlatformGrafPort* port, Rect frame);
    ~CPQuickDrawGraphicEnv() override;

    void* GetContext() override { return fPort; }
    void ClearGraphicMode() override;
    void GetPenLocation(short* h, short* v) override;
    void SetPenLocation(short h, short v) override;
    void Move(short dh, short dv) override;
    void MoveTo(short h, short v) override;
    void SetClipRect(Rect r) override;
    bool CanUseColors() override;
    short GetColorDepth() override;
    void SetForeColor(const RGBColor& c) override;
    void SetBackColor(const RGBColor& c) override;
    bool SetAntiAliasing(bool) override { return false; }
    void SetShadow(bool, float, float, float) override {}
    void SetPenWidth(short width) override;
    void ClearDrawingMode() override;
    void SetDrawMode(short mode) override;
    void Line(short dh, short dv) override;
    void LineTo(short h, short v) override;
    void EraseRect(Rect r) override;
    void PaintRect(Rect r) override;
    void PaintRoundRect(Rect r, short) override { PaintRect(r); }
    void PaintOval(Rect r) override;
    void FrameRect(Rect r) override;
    void FrameRoundRect(Rect r, short) override { FrameRect(r); }
    void FrameOval(Rect r) override;
    void HiliteRect(Rect r) override;
    void EraseArc(Rect r, short start, short extent) override;
    void PaintArc(Rect r, short start, short extent) override;
    void FrameArc(Rect r, short start, short extent) override;
    void FramePoly(Point*, short) override {}
    void PaintPoly(Point*, short) override {}
    void ClearTextFont() override;
    void SetTextStyle(short font, short size, unsigned char face, short mode) override;
    void SetTextFont(short font) override;
    void SetTextSize(short size) override;
    void SetTextFace(unsigned char face) override;
    void SetTextMode(short mode) override;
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
    short CurrentFontHeight() override;
    short CurrentFontAscent() override;
    short CurrentFontDescent() override;
    void DrawIcon(short id, short h, short v, short size) override;
    using CPGraphicEnv::DrawIcon;
    void DrawHilitedIcon(short id, short h, short v, short size) override;
    void DrawDisabledIcon(short id, short h, short v, short size) override;
    void DrawSmallIcon(CPSmallIcon icon, short h, short v) override;
    void Draw3DWindowHeaderBackground(const Rect& r, bool color, bool active) override;
    void Draw3DPlacardBackground(const Rect& r, bool color, bool active, bool flat) override;
    void Draw3DSubPlacardBackground(const Rect& r, bool color) override;
    void Draw3DListHeaderBackground(const Rect& r, bool color, bool active, bool pressed, bool ascending,
                                    bool flat) override;
    void Draw3DListLinesBackground(const Rect& r, bool color) override;
    void Draw3DListLineBackground(const Rect& r, bool color, bool selected, bool striped, short index) override;
    void Draw3DLineSeparator(const Rect& r, bool color, bool inactive) override;
    void Draw3DTableHeaderBackground(const Rect& r, CPTablePart part, bool color, bool active, bool highlighted,
                                     bool flat) override;
    void Draw3DPopUpTarget(short h, short v, short width, bool) override { BaseDraw3DPopUpTarget(h, v, width); }
    void Draw3DToolBarSlider(Rect r, bool vertical, short count, bool, bool) override {
        BaseDraw3DToolBarSlider(r, vertical, count);
    }
    void DrawHierarchicDisclosure(Rect r, bool, bool open) override { BaseDrawHierarchicDisclosure(r, open); }
    void DrawPicture(unsigned char* name, Rect& r) override;
    void DrawPicture(FSSpec& file, Rect& r) override;
    void DrawPicture(ComponentInstanceRecord* importer, Rect& r) override;
    void DrawPicture(Picture** picture, Rect& r) override;

private:
    void TextInBox(unsigned char* text, short left, short right, short v, int justification);

    PlatformGrafPort* fPort;
    PlatformGrafPort* fPrevious;
};

// Whether the theme (the Appearance services) is there to draw theme parts.
bool CPHasAppearance();

// The theme parts as free functions, behaving as the QuickDraw environment's.
void CPImplDraw3DRect(CPGraphicEnv* env, const Rect& r, bool color, bool pressed);
void CPImplDraw3DSubRect(CPGraphicEnv* env, const Rect& r, bool color);
void CPImplDraw3DPopUpTarget(CPGraphicEnv* env, short h, short v, short width, bool flag);
void CPImplDraw3DToolBarSlider(CPGraphicEnv* env, Rect r, bool vertical, short count, bool a, bool b);
void CPImplDrawHierarchicDisclosure(CPGraphicEnv* env, Rect r, bool flag, bool open);
void CPImplDraw3DWindowHeaderBackground(CPGraphicEnv* env, const Rect& r, bool color, bool active);
void CPImplDraw3DPlacardBackground(CPGraphicEnv* env, const Rect& r, bool color, bool active, bool flat);
void CPImplDraw3DSubPlacardBackground(CPGraphicEnv* env, const Rect& r, bool color);
void CPImplDraw3DListHeaderBackground(CPGraphicEnv* env, const Rect& r, bool color, bool active, bool pressed,
                                      bool ascending, bool flat);
void CPImplDraw3DListLinesBackground(CPGraphicEnv* env, const Rect& r, bool color);
void CPImplDraw3DListLineBackground(CPGraphicEnv* env, const Rect& r, bool color, bool selected, bool striped,
                                    short index);
void CPImplDraw3DLineSeparator(CPGraphicEnv* env, const Rect& r, bool color, bool inactive);
void CPImplDraw3DTableHeaderBackground(CPGraphicEnv* env, const Rect& r, CPTablePart part, bool color, bool active,
                                       bool highlighted, bool flat);

// Picture importers: any picture file the platform reads (PNG, JPEG, TIFF, …).
struct ComponentInstanceRecord {
    PlatformImage image;
};
// No importer reads the file's format.
constexpr int16_t kCPCantFindHandlerErr = -2003;
// 0 and an importer (closed with CPClosePictureImporter) or the platform status.
int16_t CPGetPictureFromFile(FSSpec& file, ComponentInstanceRecord** importer);
void CPClosePictureImporter(ComponentInstanceRecord* importer);
// The importer's image as a QuickDraw picture: a handle of version 2 picture data
// (frame from (0, 0), direct pixels), the caller's to free with CPKillPicture. 0, or
// kParamErr (and null) without an image or for one too large for a picture.
int16_t CPGetPictureHandle(ComponentInstanceRecord* importer, Picture*** picture);
void CPKillPicture(Picture** picture);
// The pixels of a picture handle; nullopt for a null or damaged picture.
std::optional<PlatformImage> CPPictureImage(Picture** picture);

// A scoped marker of the picture services being ready.
class CPQuickTimeClient {
public:
    CPQuickTimeClient();
    ~CPQuickTimeClient();
    CPQuickTimeClient(const CPQuickTimeClient&) = delete;
    CPQuickTimeClient& operator=(const CPQuickTimeClient&) = delete;
    static void sInitQuickTime();
    static void sCloseQuickTime() {}
    static bool sQuickTimeInited();

private:
    bool fOwner = false;
};
