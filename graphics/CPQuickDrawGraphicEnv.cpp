#include "graphics/CPQuickDrawGraphicEnv.h"
#include "graphics/CPPictReader.h"
#include "graphics/CPImages.h"

#include "platform/MemoryHandle.h"
#include "platform/ResourceFile.h"
#include "platform/System.h"
#include "platform/gfx/PlatformImagePixels.h"
#include "platform/gfx/PlatformQuickDraw.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

bool sQTInitCalled = false;
bool sQTInited = false;

std::string Text(const unsigned char* p) { return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string(); }

short Width(const std::string& s) { return PlatformTextWidth(s); }

bool Theme() { return CPHasAppearance(); }
bool ModernSystem() { return PlatformSystemVersion() >= 0x1000; }

// The theme's look for headers, placards and group boxes, in QuickDraw.
void ThemeBox(CPGraphicEnv* env, const Rect& r, const RGBColor& face, bool active) {
    env->SetForeColor(face);
    env->PaintRect(r);
    env->SetForeColor(active ? k3DDarkSideColor : kCPLightGrayColor);
    env->FrameRect(r);
    env->SetForeColor(kCPBlackColor);
}

constexpr RGBColor kThemeFace{0xF6F6, 0xF5F5, 0xF4F4};
constexpr RGBColor kThemePressed{0xDEDE, 0xDDDD, 0xDCDC};

}  // namespace

bool CPHasAppearance() { return true; }

CPQuickDrawGraphicEnv::CPQuickDrawGraphicEnv(PlatformGrafPort* port, Rect) : fPort(port), fPrevious(PlatformGetPort()) {}

CPQuickDrawGraphicEnv::~CPQuickDrawGraphicEnv() { PlatformSetPort(fPrevious); }

void CPQuickDrawGraphicEnv::ClearGraphicMode() {
    PlatformPenNormal();
    PlatformRGBForeColor(kCPBlackColor);
    PlatformRGBBackColor(kCPWhiteColor);
    ClearTextFont();
}

void CPQuickDrawGraphicEnv::GetPenLocation(short* h, short* v) {
    PlatformGrafPort* port = PlatformGetPort();
    if (h) *h = port ? port->pen.location.h : 0;
    if (v) *v = port ? port->pen.location.v : 0;
}

void CPQuickDrawGraphicEnv::SetPenLocation(short h, short v) { PlatformMoveTo(h, v); }
void CPQuickDrawGraphicEnv::Move(short dh, short dv) { PlatformMove(dh, dv); }
void CPQuickDrawGraphicEnv::MoveTo(short h, short v) { PlatformMoveTo(h, v); }
void CPQuickDrawGraphicEnv::SetClipRect(Rect r) { PlatformClipRect(r); }

bool CPQuickDrawGraphicEnv::CanUseColors() { return GetColorDepth() > 3; }

short CPQuickDrawGraphicEnv::GetColorDepth() {
    PlatformGrafPort* port = PlatformGetPort();
    return port ? port->pixelDepth : 0;
}

void CPQuickDrawGraphicEnv::SetForeColor(const RGBColor& c) { PlatformRGBForeColor(c); }
void CPQuickDrawGraphicEnv::SetBackColor(const RGBColor& c) { PlatformRGBBackColor(c); }
void CPQuickDrawGraphicEnv::SetPenWidth(short width) { PlatformPenSize(width, width); }

void CPQuickDrawGraphicEnv::ClearDrawingMode() {
    PlatformPenNormal();
    PlatformRGBForeColor(kCPBlackColor);
    PlatformRGBBackColor(kCPWhiteColor);
}

void CPQuickDrawGraphicEnv::SetDrawMode(short mode) { PlatformPenMode(mode); }
void CPQuickDrawGraphicEnv::Line(short dh, short dv) { PlatformLine(dh, dv); }
void CPQuickDrawGraphicEnv::LineTo(short h, short v) { PlatformLineTo(h, v); }
void CPQuickDrawGraphicEnv::EraseRect(Rect r) { PlatformEraseRect(r); }
void CPQuickDrawGraphicEnv::PaintRect(Rect r) { PlatformPaintRect(r); }
void CPQuickDrawGraphicEnv::PaintOval(Rect r) { PlatformPaintOval(r); }
void CPQuickDrawGraphicEnv::FrameRect(Rect r) { PlatformFrameRect(r); }
void CPQuickDrawGraphicEnv::FrameOval(Rect r) { PlatformFrameOval(r); }
void CPQuickDrawGraphicEnv::HiliteRect(Rect r) { PlatformInvertRect(r); }
void CPQuickDrawGraphicEnv::EraseArc(Rect r, short s, short a) { PlatformEraseArc(r, s, a); }
void CPQuickDrawGraphicEnv::PaintArc(Rect r, short s, short a) { PlatformPaintArc(r, s, a); }
void CPQuickDrawGraphicEnv::FrameArc(Rect r, short s, short a) { PlatformFrameArc(r, s, a); }

void CPQuickDrawGraphicEnv::ClearTextFont() { SetTextStyle(0, 12, 0, kPlatformSrcOr); }

void CPQuickDrawGraphicEnv::SetTextStyle(short font, short size, unsigned char face, short mode) {
    PlatformTextFont(font);
    PlatformTextSize(size);
    PlatformTextFace(face);
    PlatformTextMode(mode);
}

void CPQuickDrawGraphicEnv::SetTextFont(short font) { PlatformTextFont(font); }
void CPQuickDrawGraphicEnv::SetTextSize(short size) { PlatformTextSize(size); }
void CPQuickDrawGraphicEnv::SetTextFace(unsigned char face) { PlatformTextFace(face); }
void CPQuickDrawGraphicEnv::SetTextMode(short mode) { PlatformTextMode(mode); }

void CPQuickDrawGraphicEnv::DrawChar(unsigned char c) { PlatformDrawText(std::string(1, char(c))); }

short CPQuickDrawGraphicEnv::GetStringWidth(unsigned char* text) { return text ? Width(Text(text)) : 0; }

unsigned char* CPQuickDrawGraphicEnv::TruncString(unsigned char* text, short width, bool middle, bool ellipsis) {
    if (!text) return text;
    std::string s = Text(text);
    if (Width(s) <= width) return text;
    if (middle || ellipsis) {
        // The platform's truncation: the ellipsis in the middle or at the end.
        const std::string dots(1, char(kCPEllipsis));
        std::string result = dots;
        if (middle) {
            for (size_t keep = s.size(); keep-- > 0;) {
                const size_t head = (keep + 1) / 2, tail = keep - head;
                const std::string t = s.substr(0, head) + dots + s.substr(s.size() - tail);
                if (Width(t) <= width) {
                    result = t;
                    break;
                }
            }
        } else {
            for (size_t keep = s.size(); keep-- > 0;) {
                const std::string t = s.substr(0, keep) + dots;
                if (Width(t) <= width) {
                    result = t;
                    break;
                }
            }
        }
        if (Width(result) > width) result.clear();
        text[0] = uint8_t(result.size());
        std::copy(result.begin(), result.end(), text + 1);
        return text;
    }
    while (text[0] > 0 && GetStringWidth(text) > width) --text[0];
    return text;
}

unsigned char* CPQuickDrawGraphicEnv::SizeOnWidthString(unsigned char* text, short width, bool condense,
                                                        bool ellipsis) {
    if (!text) return text;
    PlatformGrafPort* port = PlatformGetPort();
    if (condense && port) {
        const uint8_t face = uint8_t(port->text.face);
        PlatformTextFace(uint8_t(GetStringWidth(text) > width ? face | 0x20 : face & ~0x20));
    }
    while (text[0] > 0 && GetStringWidth(text) > width) {
        --text[0];
        if (ellipsis && text[0] > 0) text[text[0]] = kCPEllipsis;
    }
    return text;
}

void CPQuickDrawGraphicEnv::DrawString(unsigned char* text) {
    if (text) PlatformDrawText(Text(text));
}

void CPQuickDrawGraphicEnv::TextInBox(unsigned char* text, short left, short right, short v, int justification) {
    PlatformGrafPort* port = PlatformGetPort();
    if (!text || !port) return;
    const std::string s = Text(text);
    const short width = Width(s);
    short h = left;
    if (justification == 1) h = short((left + right - width) / 2);
    if (justification == 2) h = short(right - width);
    // A theme text box from v - size: its first baseline is the box top plus the ascent.
    PlatformFontInfo info;
    PlatformGetFontInfo(info);
    PlatformMoveTo(h, short(v - port->text.size + info.ascent));
    PlatformDrawText(s);
}

void CPQuickDrawGraphicEnv::DrawLeftString(short h, short v, unsigned char* text) {
    if (ModernSystem()) return TextInBox(text, h, 32000, v, 0);
    PlatformMoveTo(h, v);
    DrawString(text);
}

void CPQuickDrawGraphicEnv::DrawCenterString(short left, short right, short v, unsigned char* text) {
    if (ModernSystem()) return TextInBox(text, left, right, v, 1);
    PlatformMoveTo(short((left + right - GetStringWidth(text)) / 2), v);
    DrawString(text);
}

void CPQuickDrawGraphicEnv::DrawRightString(short right, short v, unsigned char* text) {
    if (ModernSystem()) return TextInBox(text, -32000, right, v, 2);
    PlatformMoveTo(short(right - GetStringWidth(text)), v);
    DrawString(text);
}

void CPQuickDrawGraphicEnv::DrawJustifString(CPHJustif hj, short left, short right, CPVJustif vj, short top,
                                             short bottom, unsigned char* text) {
    if (!text || text[0] == 0) return;
    const Point at = JustifiedTextOrigin(hj, left, right, vj, top, bottom, text);
    PlatformMoveTo(at.h, at.v);
    DrawString(text);
}

short CPQuickDrawGraphicEnv::CurrentFontAscent() {
    PlatformFontInfo info;
    PlatformGetFontInfo(info);
    return info.ascent;
}

short CPQuickDrawGraphicEnv::CurrentFontDescent() {
    PlatformFontInfo info;
    PlatformGetFontInfo(info);
    return info.descent;
}

short CPQuickDrawGraphicEnv::CurrentFontHeight() { return short(CurrentFontAscent() + CurrentFontDescent()); }

namespace {

// A picture stretched into a rectangle of the current port (proportions not kept),
// within its clip, painted over what is there.
void DrawImageInPort(const PlatformImage& src, const Rect& r) {
    PlatformGrafPort* port = PlatformGetPort();
    if (src.IsNull() || !port) return;
    PlatformImage target = PlatformPortImage(port);
    if (target.IsNull()) return;
    // Both pictures are reached once for the whole copy, not once a pixel.
    const PlatformImagePixels from(src);
    PlatformImagePixels to(target);
    const int w = r.right - r.left, h = r.bottom - r.top;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int ph = r.left + x, pv = r.top + y;
            if (ph < port->clip.left || ph >= port->clip.right || pv < port->clip.top || pv >= port->clip.bottom) continue;
            const uint32_t p = from.At(x * from.Width() / w, y * from.Height() / h);
            const uint32_t a = p >> 24;
            if (a == 0) continue;
            const int tx = ph - port->bounds.left, ty = pv - port->bounds.top;
            uint32_t out = p;
            if (a < 255) {
                // Premultiplied "over": the source plus what shows through it.
                const uint32_t d = to.At(tx, ty);
                out = 0;
                for (int shift = 0; shift <= 24; shift += 8) {
                    const uint32_t channel = ((p >> shift) & 0xFF) + ((d >> shift) & 0xFF) * (255 - a) / 255;
                    out |= std::min<uint32_t>(channel, 255) << shift;
                }
            }
            to.Set(tx, ty, out);
        }
}

}  // namespace

// Icons are plotted top-left in their square; a missing family draws nothing.
void CPQuickDrawGraphicEnv::DrawIcon(short id, short h, short v, short size) {
    DrawImageInPort(CPIconImage(id, size, CPIconLook::Normal), Rect{v, h, short(v + size), short(h + size)});
}

void CPQuickDrawGraphicEnv::DrawHilitedIcon(short id, short h, short v, short size) {
    DrawImageInPort(CPIconImage(id, size, CPIconLook::Hilited), Rect{v, h, short(v + size), short(h + size)});
}

void CPQuickDrawGraphicEnv::DrawDisabledIcon(short id, short h, short v, short size) {
    DrawImageInPort(CPIconImage(id, size, CPIconLook::Disabled), Rect{v, h, short(v + size), short(h + size)});
}

void CPQuickDrawGraphicEnv::DrawPicture(unsigned char* name, Rect& r) {
    DrawImageInPort(CPNamedImage(name), r);
}

void CPQuickDrawGraphicEnv::DrawSmallIcon(CPSmallIcon icon, short h, short v) {
    Handle list = PlatformGetResource(CPFourCC("SICN"), icon.resID);
    if (!list || icon.index < 1) return;
    const size_t offset = size_t(icon.index - 1) * 32;
    if (offset + 32 > PlatformGetHandleSize(list)) return;  // an index past the list draws nothing
    const uint8_t state = PlatformHGetState(list);
    PlatformHLock(list);
    PlatformCopyBits1(reinterpret_cast<const uint8_t*>(*list) + offset, 2, 16, 16,
                      Rect{v, h, short(v + 16), short(h + 16)});
    PlatformHSetState(list, state);
}

void CPQuickDrawGraphicEnv::Draw3DWindowHeaderBackground(const Rect& r, bool color, bool active) {
    CPImplDraw3DWindowHeaderBackground(this, r, color, active);
}
void CPQuickDrawGraphicEnv::Draw3DPlacardBackground(const Rect& r, bool color, bool active, bool flat) {
    CPImplDraw3DPlacardBackground(this, r, color, active, flat);
}
void CPQuickDrawGraphicEnv::Draw3DSubPlacardBackground(const Rect& r, bool color) {
    CPImplDraw3DSubPlacardBackground(this, r, color);
}
void CPQuickDrawGraphicEnv::Draw3DListHeaderBackground(const Rect& r, bool color, bool active, bool pressed,
                                                       bool ascending, bool flat) {
    CPImplDraw3DListHeaderBackground(this, r, color, active, pressed, ascending, flat);
}
void CPQuickDrawGraphicEnv::Draw3DListLinesBackground(const Rect& r, bool color) {
    CPImplDraw3DListLinesBackground(this, r, color);
}
void CPQuickDrawGraphicEnv::Draw3DListLineBackground(const Rect& r, bool color, bool selected, bool striped,
                                                     short index) {
    CPImplDraw3DListLineBackground(this, r, color, selected, striped, index);
}
void CPQuickDrawGraphicEnv::Draw3DLineSeparator(const Rect& r, bool color, bool inactive) {
    CPImplDraw3DLineSeparator(this, r, color, inactive);
}
void CPQuickDrawGraphicEnv::Draw3DTableHeaderBackground(const Rect& r, CPTablePart part, bool color, bool active,
                                                        bool highlighted, bool flat) {
    if (flat || !Theme()) return CPGraphicEnv::Draw3DRect(r, color, highlighted);
    ThemeBox(this, r, highlighted ? kThemePressed : kThemeFace, active);
    (void)part;
    ClearDrawingMode();
    FrameRect(r);
}

void CPQuickDrawGraphicEnv::DrawPicture(FSSpec& file, Rect& r) {
    ComponentInstanceRecord* importer = nullptr;
    if (CPGetPictureFromFile(file, &importer) != kNoErr) return;
    DrawPicture(importer, r);
    CPClosePictureImporter(importer);
}

void CPQuickDrawGraphicEnv::DrawPicture(ComponentInstanceRecord* importer, Rect& r) {
    if (importer) DrawImageInPort(importer->image, r);
}

void CPQuickDrawGraphicEnv::DrawPicture(Picture** picture, Rect& r) {
    // A damaged picture draws nothing.
    if (const auto image = CPPictureImage(picture)) DrawImageInPort(*image, r);
}

// Free theme parts.

void CPImplDraw3DRect(CPGraphicEnv* env, const Rect& r, bool color, bool pressed) {
    if (env) env->CPGraphicEnv::Draw3DRect(r, color, pressed);
}

void CPImplDraw3DSubRect(CPGraphicEnv* env, const Rect& r, bool color) {
    if (env) env->CPGraphicEnv::Draw3DSubRect(r, color);
}

void CPImplDraw3DPopUpTarget(CPGraphicEnv* env, short h, short v, short width, bool) {
    if (!env) return;
    env->SetForeColor(kCPBlackColor);
    for (short i = 0; i < (width + 1) / 2; ++i) {
        env->MoveTo(short(h + i), short(v + i));
        env->Line(short(width - 2 * i), 0);
    }
}

void CPImplDraw3DToolBarSlider(CPGraphicEnv* env, Rect r, bool vertical, short count, bool a, bool b) {
    if (env) env->Draw3DToolBarSlider(r, vertical, count, a, b);
}

void CPImplDrawHierarchicDisclosure(CPGraphicEnv* env, Rect r, bool, bool open) {
    if (env) env->DrawIcon(short(open ? 10014 : 10010), short(r.left + 2), short(r.bottom - 12), short(16));
}

void CPImplDraw3DWindowHeaderBackground(CPGraphicEnv* env, const Rect& r, bool color, bool active) {
    if (!env) return;
    if (Theme()) return ThemeBox(env, r, kThemeFace, active);
    CPImplDraw3DRect(env, r, color, false);
}

void CPImplDraw3DPlacardBackground(CPGraphicEnv* env, const Rect& r, bool color, bool active, bool flat) {
    if (!env) return;
    if (!flat && Theme()) return ThemeBox(env, r, kThemeFace, active);
    CPImplDraw3DRect(env, r, color, false);
}

void CPImplDraw3DSubPlacardBackground(CPGraphicEnv* env, const Rect& r, bool color) {
    if (!env) return;
    if (Theme()) return ThemeBox(env, r, RGBColor{0xEDED, 0xEDED, 0xEDED}, true);
    CPImplDraw3DSubRect(env, r, color);
}

void CPImplDraw3DListHeaderBackground(CPGraphicEnv* env, const Rect& r, bool color, bool active, bool pressed,
                                      bool ascending, bool flat) {
    if (!env) return;
    if (flat || !Theme()) return CPImplDraw3DRect(env, r, color, pressed);
    if (ModernSystem()) {
        ThemeBox(env, r, pressed ? kThemePressed : kThemeFace, active);
        if (ascending) {
            // The sort mark: a small triangle pointing up at the right.
            env->SetForeColor(k3DDarkSideColor);
            const short h = short(r.right - 12), v = short((r.top + r.bottom) / 2 + 2);
            for (short i = 0; i < 4; ++i) {
                env->MoveTo(short(h + 3 - i), short(v - 3 + i));
                env->Line(short(2 * i), 0);
            }
            env->SetForeColor(kCPBlackColor);
        }
        return;
    }
    ThemeBox(env, r, pressed ? kThemePressed : kThemeFace, active);
    env->ClearDrawingMode();
    env->FrameRect(r);
}

void CPImplDraw3DListLinesBackground(CPGraphicEnv* env, const Rect& r, bool) {
    if (!env) return;
    env->SetBackColor(kCPWhiteColor);
    env->EraseRect(r);
}

void CPImplDraw3DListLineBackground(CPGraphicEnv* env, const Rect& r, bool, bool selected, bool striped, short index) {
    if (!env) return;
    if (!striped && Theme() && ModernSystem()) {
        env->SetBackColor(kCPWhiteColor);
        env->EraseRect(r);
        env->SetForeColor(RGBColor{0xEEEE, 0xEEEE, 0xEEEE});
        env->MoveTo(r.left, short(r.bottom - 1));
        env->LineTo(short(r.right - 1), short(r.bottom - 1));
        env->SetForeColor(kCPBlackColor);
        return;
    }
    if (!striped)
        env->SetBackColor(kCPWhiteColor);
    else if (selected)
        env->SetBackColor(kCPListHiliteLineColor);
    else
        env->SetBackColor(index % 2 ? kCPListBlueLineColor : kCPListWhiteLineColor);
    env->EraseRect(r);
}

void CPImplDraw3DLineSeparator(CPGraphicEnv* env, const Rect& r, bool color, bool inactive) {
    if (!env) return;
    if (!Theme()) return CPImplDraw3DRect(env, r, color, false);
    env->SetForeColor(inactive ? kCPLightGrayColor : k3DDarkSideColor);
    const short v = short((r.top + r.bottom) / 2);
    env->MoveTo(r.left, v);
    env->LineTo(short(r.right - 1), v);
    env->SetForeColor(kCPBlackColor);
}

void CPImplDraw3DTableHeaderBackground(CPGraphicEnv* env, const Rect& r, CPTablePart, bool color, bool active,
                                       bool highlighted, bool flat) {
    if (!env) return;
    const bool wasSmooth = env->SetAntiAliasing(false);
    if (!flat && Theme()) {
        ThemeBox(env, r, highlighted ? kThemePressed : kThemeFace, active);
        env->ClearDrawingMode();
        env->FrameRect(r);
    } else {
        CPImplDraw3DRect(env, r, color, highlighted);
    }
    env->SetAntiAliasing(wasSmooth);
}

// Importers.

int16_t CPGetPictureFromFile(FSSpec& file, ComponentInstanceRecord** importer) {
    if (!importer) return kParamErr;
    *importer = nullptr;
    const std::string path = PlatformSpecPath(file);
    auto image = PlatformImage::ReadFile(path);
    // QuickDraw pictures are ours to read: the image library knows them not.
    if (!image) image = CPReadPictFile(path);
    if (!image) return std::filesystem::exists(path) ? kCPCantFindHandlerErr : int16_t(kFnfErr);
    *importer = new ComponentInstanceRecord{*image};
    return kNoErr;
}

void CPClosePictureImporter(ComponentInstanceRecord* importer) { delete importer; }

int16_t CPGetPictureHandle(ComponentInstanceRecord* importer, Picture*** picture) {
    if (!picture) return kParamErr;
    *picture = nullptr;
    if (!importer) return kParamErr;
    const std::string data = CPWritePict(importer->image);
    if (data.empty()) return kParamErr;
    Handle h = PlatformNewHandle(data.size());
    if (!h) return PlatformMemError();
    std::memcpy(*h, data.data(), data.size());
    *picture = reinterpret_cast<Picture**>(h);
    return kNoErr;
}

void CPKillPicture(Picture** picture) {
    PlatformDisposeHandle(reinterpret_cast<Handle>(picture));
}

std::optional<PlatformImage> CPPictureImage(Picture** picture) {
    const Handle h = reinterpret_cast<Handle>(picture);
    if (!h || !*h) return std::nullopt;
    return CPReadPict(std::string_view(*h, PlatformGetHandleSize(h)));
}

CPQuickTimeClient::CPQuickTimeClient() {
    if (!sQTInitCalled) {
        sQTInitCalled = true;
        sQTInited = true;
        fOwner = true;
    }
}

CPQuickTimeClient::~CPQuickTimeClient() {
    if (fOwner) {
        sQTInitCalled = false;
        sQTInited = false;
    }
}

void CPQuickTimeClient::sInitQuickTime() {
    sQTInitCalled = true;
    sQTInited = true;
}

bool CPQuickTimeClient::sQuickTimeInited() { return sQTInitCalled && sQTInited; }
