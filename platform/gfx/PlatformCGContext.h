// The Quartz-like drawing context over cairo: a current transformation with y up on
// unflipped targets (images, PDF pages), paths, fill and stroke colours, clipping,
// images, PDF pages, and text placed by a text position and matrix in a y-up text
// space, so that a flipped transformation flips glyphs unless the caller rights them.
#pragma once

#include "platform/gfx/PlatformGeometry.h"
#include "platform/gfx/PlatformImage.h"
#include "platform/gfx/PlatformText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PlatformPdfDocument;

enum class PlatformTextDrawingMode { Fill, Stroke, Invisible };
// Difference with a white source inverts what lies below: drawn twice, it leaves nothing.
enum class PlatformBlendMode { Normal, Difference };

class PlatformCGContext {
public:
    ~PlatformCGContext();
    PlatformCGContext(const PlatformCGContext&) = delete;
    PlatformCGContext& operator=(const PlatformCGContext&) = delete;

    // The whole image; unflipped puts the origin at the bottom left with y up.
    static std::unique_ptr<PlatformCGContext> ForImage(PlatformImage& image, bool flipped);
    // A part of an image (a view in its window), clipped to it; the origin is the
    // part's top left when flipped, its bottom left otherwise.
    // Drawing is further clipped to clip (image coordinates) when given.
    static std::unique_ptr<PlatformCGContext> ForImageRect(PlatformImage& image, PlatformFRect part, bool flipped,
                                                           const PlatformFRect* clip = nullptr);
    // A PDF document; pages come from BeginPage/EndPage; the file is complete once the
    // context is deleted (or Finish() called). Null when the file cannot be created.
    static std::unique_ptr<PlatformCGContext> ForPdfFile(const std::string& path, PlatformFRect mediaBox);
    static std::unique_ptr<PlatformCGContext> ForPdfData(std::vector<uint8_t>& out, PlatformFRect mediaBox);

    bool IsPdf() const;
    void BeginPage(PlatformFRect mediaBox);
    void EndPage();
    void Finish();
    // The document's title a PDF carries (nothing for other targets).
    void SetPdfTitle(const std::string& utf8);

    void SaveGState();
    void RestoreGState();
    void TranslateCTM(float dx, float dy);
    void ScaleCTM(float sx, float sy);
    void RotateCTM(float radians);
    void ConcatCTM(const PlatformAffine& m);
    PlatformAffine GetCTM() const;

    void SetRGBFillColor(PlatformRGBA c);
    void SetRGBStrokeColor(PlatformRGBA c);
    PlatformRGBA FillColor() const;
    PlatformRGBA StrokeColor() const;
    void SetAlpha(float alpha);
    void SetShouldAntialias(bool on);
    bool ShouldAntialias() const;
    void SetLineWidth(float width);
    // Dashes of the given lengths (on, off, ...) from phase; empty: solid lines.
    void SetLineDash(float phase, const std::vector<float>& lengths);
    // Offset in user units (y up, as in Quartz); a null colour alpha turns it off.
    void SetShadow(PlatformFSize offset, float blur, PlatformRGBA color);
    void SetBlendMode(PlatformBlendMode mode);

    void BeginPath();
    void MoveToPoint(float x, float y);
    void AddLineToPoint(float x, float y);
    void AddRect(PlatformFRect r);
    // Angles in radians from the x axis toward y; clockwise as in Quartz (seen y up).
    void AddArc(float x, float y, float radius, float startAngle, float endAngle, bool clockwise);
    void AddArcToPoint(float x1, float y1, float x2, float y2, float radius);
    void AddEllipseInRect(PlatformFRect r);
    void ClosePath();
    bool IsPathEmpty() const;
    void FillPath();
    void EOFillPath();
    void StrokePath();
    void Clip();
    void ClipToRect(PlatformFRect r);
    void FillRect(PlatformFRect r);
    void StrokeRect(PlatformFRect r);
    void ClearRect(PlatformFRect r);

    // A colour for each t of [0, 1] along the axis from start to end.
    void DrawAxialShading(PlatformFPoint start, PlatformFPoint end, PlatformRGBA (*color)(float, void*), void* info,
                          bool extend);
    // The image upright in a y-up space (its first row at the rectangle's top).
    void DrawImage(PlatformFRect r, const PlatformImage& image, float fraction = 1);
    // Page from 1, scaled into the rectangle, upright in a y-up space. On an image the
    // page is laid on from a kept picture of it (see PreparePdfPage).
    void DrawPdfPage(PlatformFRect r, const PlatformPdfDocument& doc, int page);
    // Draws nothing: makes the picture DrawPdfPage would lay on for the same page and
    // rectangle, here or anywhere a whole number of pixels away, so that drawing it later
    // costs no more than laying the picture on (a page about to be shown, made while the
    // person reads). Nothing on a PDF.
    void PreparePdfPage(PlatformFRect r, const PlatformPdfDocument& doc, int page);

    void SetTextPosition(float x, float y);
    PlatformFPoint TextPosition() const;
    void SetTextMatrix(const PlatformAffine& m);
    PlatformAffine TextMatrix() const;
    void SetTextDrawingMode(PlatformTextDrawingMode mode);
    // Draws at the text position on the baseline and advances the position.
    void ShowText(const PlatformTextStyle& style, std::string_view utf8);

    class Impl;

private:
    explicit PlatformCGContext(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> fImpl;
};
