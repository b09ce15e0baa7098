#include "platform/gfx/PlatformCGContext.h"
#include "platform/gfx/PlatformKeptLayouts.h"
#include "platform/gfx/PlatformPdf.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

PlatformImage White(int w, int h) {
    PlatformImage image(w, h);
    image.Fill(kWhite);
    return image;
}

// Rows of ink (non-white pixels) of an image, top to bottom: the count per row.
std::vector<int> InkPerRow(const PlatformImage& image) {
    std::vector<int> rows(size_t(image.Height()), 0);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if ((image.Pixel(x, y) & 0xFFFFFF) < 0x808080) ++rows[size_t(y)];
    return rows;
}

// For a "T": true when its widest row (the bar) is its first row of ink.
bool BarOnTop(const PlatformImage& image) {
    const auto rows = InkPerRow(image);
    int first = -1, last = -1, widest = -1;
    for (int y = 0; y < int(rows.size()); ++y) {
        if (!rows[size_t(y)]) continue;
        if (first < 0) first = y;
        last = y;
        if (widest < 0 || rows[size_t(y)] > rows[size_t(widest)]) widest = y;
    }
    EXPECT_GE(first, 0) << "no ink";
    return widest - first < last - widest;
}

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        std::array<char, 256> buf;
        while (fgets(buf.data(), int(buf.size()), p)) out += buf.data();
        pclose(p);
    }
    return out;
}

}  // namespace

TEST(PlatformCGContext, UnflippedTargetsHaveTheirOriginAtTheBottomLeft) {
    struct Case {
        bool flipped;
        int x, y;  // pixel of the unit square at the origin
    } cases[] = {{false, 0, 9}, {true, 0, 0}};
    for (const auto& c : cases) {
        PlatformImage image = White(20, 10);
        auto context = PlatformCGContext::ForImage(image, c.flipped);
        context->SetShouldAntialias(false);
        context->FillRect(PlatformMakeRect(0, 0, 1, 1));
        EXPECT_EQ(image.Pixel(c.x, c.y), kBlack) << "flipped " << c.flipped;
        EXPECT_EQ(image.Pixel(c.x, 9 - c.y), kWhite);
    }
    // A part of an image: a view at (5, 2) of size 10 by 6 in its window.
    PlatformImage image = White(20, 10);
    auto context = PlatformCGContext::ForImageRect(image, PlatformMakeRect(5, 2, 10, 6), false);
    context->SetShouldAntialias(false);
    context->FillRect(PlatformMakeRect(-5, 0, 40, 1));  // clipped to the part
    EXPECT_EQ(image.Pixel(5, 7), kBlack);
    EXPECT_EQ(image.Pixel(14, 7), kBlack);
    EXPECT_EQ(image.Pixel(4, 7), kWhite);
    EXPECT_EQ(image.Pixel(15, 7), kWhite);
}

TEST(PlatformCGContext, TextIsUprightInAYUpSpaceAndFlipsWithTheContext) {
    PlatformTextStyle style;
    style.size = 24;
    struct Case {
        bool flipped;
        bool rightTextMatrix;  // the caller rights glyphs in a flipped space
        bool upright;
    } cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        PlatformImage image = White(40, 40);
        auto context = PlatformCGContext::ForImage(image, c.flipped);
        if (c.rightTextMatrix) context->SetTextMatrix({1, 0, 0, -1, 0, 0});
        context->SetTextPosition(8, 20);
        context->ShowText(style, "T");
        EXPECT_EQ(BarOnTop(image), c.upright) << "flipped " << c.flipped << " righted " << c.rightTextMatrix;
        // The text position advances by the text's width.
        EXPECT_NEAR(context->TextPosition().x, 8 + PlatformMeasureText(style, "T").width, 0.01);
    }
}

TEST(PlatformCGContext, DifferenceDrawnTwiceLeavesNoTrail) {
    PlatformImage image = White(30, 30);
    auto context = PlatformCGContext::ForImage(image, true);
    context->SetShouldAntialias(false);
    context->SetRGBFillColor({0.2f, 0.5f, 0.8f, 1});
    context->FillRect(PlatformMakeRect(5, 5, 10, 10));
    const PlatformImage before = image.Clone();
    context->SetBlendMode(PlatformBlendMode::Difference);
    context->SetLineWidth(1);
    for (int pass = 0; pass < 2; ++pass) {
        context->StrokeRect(PlatformMakeRect(2.5f, 2.5f, 20, 20));
        context->FillRect(PlatformMakeRect(10, 10, 8, 8));
        if (pass == 0) {
            EXPECT_EQ(image.Pixel(2, 2), kBlack);  // white inverted
        }
    }
    EXPECT_TRUE(PlatformCompareImages(image, before, {0, 0, 0, {}}).matches);
}

// A shadow lands offset up and right (y up, in device space whatever the context), and
// its blur softens its edge over about the blur's width instead of a hard step.
TEST(PlatformCGContext, ShadowsAreOffsetAndBlurred) {
    struct Case {
        const char* name;
        bool flipped;
        float blur;
        bool soft;
    } cases[] = {{"sharp, unflipped", false, 0, false},
                 {"blurred, unflipped", false, 6, true},
                 {"blurred, flipped", true, 6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformImage image = White(80, 80);
        auto context = PlatformCGContext::ForImage(image, c.flipped);
        context->SetShouldAntialias(false);
        context->SetShadow({10, 10}, c.blur, {0, 0, 0, 1});
        context->SetRGBFillColor({1, 1, 1, 1});
        // In pixel rows from the top: 30 to 50 either way round.
        context->FillRect(PlatformMakeRect(20, 30, 20, 20));
        // White on white leaves only the shadow: up 10 and right 10, so its body covers
        // pixel columns 30 to 50 and rows 20 to 40 (from the top).
        auto grey = [&](int x, int y) { return int(image.Pixel(x, y) & 0xFF); };
        EXPECT_LT(grey(45, 25), 40);    // inside the shadow, away from the shape
        EXPECT_EQ(grey(45, 55), 255);   // the shadow is not below the shape
        EXPECT_EQ(grey(15, 25), 255);   // nor left of it
        // Along row 25, across the shadow's right edge at column 50.
        const int inside = grey(47, 25), edge = grey(50, 25), outside = grey(53, 25);
        if (c.soft) {
            EXPECT_GT(inside, 0);
            EXPECT_LT(inside, edge);
            EXPECT_GT(edge, 60);
            EXPECT_LT(edge, 200);
            EXPECT_LT(outside, 255);
            EXPECT_EQ(grey(70, 25), 255);  // the blur stays within a few deviations
        } else {
            EXPECT_EQ(inside, 0);
            EXPECT_EQ(grey(49, 25), 0);
            EXPECT_EQ(edge, 255);
        }
    }
    // A stroked line's shadow is blurred too, and the pixels the line covers stay its own.
    PlatformImage image = White(60, 60);
    auto context = PlatformCGContext::ForImage(image, true);
    context->SetShadow({0, -6}, 4, {0, 0, 0, 1});
    context->SetLineWidth(2);
    context->BeginPath();
    context->MoveToPoint(10, 20);
    context->AddLineToPoint(50, 20);
    context->SetRGBStrokeColor({1, 0, 0, 1});
    context->StrokePath();
    EXPECT_EQ(image.Pixel(30, 20), 0xFFFF0000u);
    const int below = int(image.Pixel(30, 26) & 0xFF), further = int(image.Pixel(30, 29) & 0xFF);
    EXPECT_LT(below, 200);
    EXPECT_GT(further, below);
    EXPECT_LT(further, 255);
}

// Blurred shadows are kept with the image from one drawing to the next: a drawing that
// repeats, moves or restrokes a shape gets the shadow of what it draws, as a new image
// would.
TEST(PlatformCGContext, KeptShadowsFollowTheShape) {
    struct Draw {
        const char* name;
        float x;
        float tip;  // height of the right corner, within the shape's box
        float lineWidth;
        bool stroke;
    } draws[] = {{"first", 10, 40, 2, true},          {"again", 10, 40, 2, true},
                 {"moved", 14, 40, 2, true},          {"wider line", 14, 40, 5, true},
                 {"filled instead", 14, 40, 5, false}, {"other shape, same box", 14, 25, 5, false},
                 {"back to the first", 10, 40, 2, true}};
    auto drawInto = [](PlatformImage& image, const Draw& d) {
        image.Fill(kWhite);
        auto context = PlatformCGContext::ForImage(image, false);
        context->SetShadow({3, -3}, 4, {0, 0, 0, 1});
        context->SetLineWidth(d.lineWidth);
        context->SetRGBStrokeColor({1, 1, 1, 1});
        context->SetRGBFillColor({1, 1, 1, 1});
        context->BeginPath();
        context->MoveToPoint(d.x, 10);
        context->AddLineToPoint(d.x + 30, d.tip);
        context->AddLineToPoint(d.x, 50);
        context->ClosePath();
        if (d.stroke)
            context->StrokePath();
        else
            context->FillPath();
    };
    PlatformImage kept(80, 80);
    for (const Draw& d : draws) {
        SCOPED_TRACE(d.name);
        drawInto(kept, d);
        PlatformImage fresh(80, 80);
        drawInto(fresh, d);
        const auto result = PlatformCompareImages(kept, fresh, {0, 0, 0, {}});
        EXPECT_TRUE(result.matches) << result.Describe();
    }
}

// A shading fills what is clipped, wherever the drawing lies in its image and whichever
// way up, with its colours along its axis.
TEST(PlatformCGContext, ShadingsFillTheClipAlongTheirAxis) {
    struct Case {
        const char* name;
        bool flipped;
        float left, top;  // of the drawing in the image
    } cases[] = {{"unflipped", false, 0, 0}, {"flipped", true, 0, 0}, {"unflipped, moved", false, 7, 5},
                 {"flipped, moved", true, 7, 5}};
    // Black at the axis's start, white at its end.
    auto ramp = [](float t, void*) { return PlatformRGBA{t, t, t, 1}; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformImage image(80, 80);
        image.Fill(0xFFFF0000u);
        auto context = PlatformCGContext::ForImageRect(image, PlatformMakeRect(c.left, c.top, 60, 60), c.flipped);
        context->SetShouldAntialias(false);
        // A triangle with its right angle at (10, 10), sides 40 long; the axis runs up
        // its left side.
        context->BeginPath();
        context->MoveToPoint(10, 10);
        context->AddLineToPoint(50, 10);
        context->AddLineToPoint(10, 50);
        context->ClosePath();
        context->Clip();
        context->DrawAxialShading({10, 10}, {10, 50}, ramp, nullptr, true);
        // Image pixel of a point of the drawing.
        auto at = [&](float x, float y) {
            const float row = c.flipped ? c.top + y : c.top + 60 - y;
            return image.Pixel(int(c.left + x), int(row));
        };
        auto grey = [&](float x, float y) { return int(at(x, y) & 0xFF); };
        EXPECT_LT(grey(12, 12.5f), 20);
        EXPECT_NEAR(grey(20, 30.5f), 130, 12);
        EXPECT_GT(grey(11, 47.5f), 235);
        // Outside the triangle, and outside the drawing, nothing changed.
        EXPECT_EQ(at(40, 40.5f), 0xFFFF0000u);
        EXPECT_EQ(at(5, 5.5f), 0xFFFF0000u);
        if (c.left > 0) {
            EXPECT_EQ(image.Pixel(int(c.left) - 1, int(c.top) + 30), 0xFFFF0000u);
        }
    }
}

TEST(PlatformCGContext, TwoPagePdfReadsBack) {
    TempFolder folder;
    const std::string path = folder.path + "/two.pdf";
    {
        auto pdf = PlatformCGContext::ForPdfFile(path, PlatformMakeRect(0, 0, 595, 842));
        ASSERT_TRUE(pdf);
        PlatformTextStyle style;
        style.family = "Helvetica";
        pdf->BeginPage(PlatformMakeRect(0, 0, 595, 842));
        pdf->SetTextPosition(72, 770);
        pdf->ShowText(style, "Première page");
        pdf->EndPage();
        pdf->BeginPage(PlatformMakeRect(0, 0, 842, 595));
        pdf->SetTextPosition(72, 500);
        pdf->ShowText(style, "Seconde page");
        pdf->EndPage();
    }
    auto doc = PlatformPdfDocument::Open(path);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->PageCount(), 2);
    EXPECT_EQ(doc->PageSize(1), (PlatformFSize{595, 842}));
    EXPECT_EQ(doc->PageSize(2), (PlatformFSize{842, 595}));
    EXPECT_EQ(doc->PageSize(3), PlatformFSize{});
    EXPECT_NE(doc->PageText(1).find("Première page"), std::string::npos);
    // Outside readers agree.
    const std::string info = Output("pdfinfo '" + path + "'");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NE(info.find("595 x 842 pts"), std::string::npos) << info;
    const std::string text = Output("pdftotext -f 2 -l 2 '" + path + "' -");
    EXPECT_NE(text.find("Seconde page"), std::string::npos) << text;

    EXPECT_FALSE(PlatformPdfDocument::Open(folder.path + "/missing.pdf"));
    std::ofstream(folder.path + "/bad.pdf") << "not a pdf";
    EXPECT_FALSE(PlatformPdfDocument::Open(folder.path + "/bad.pdf"));
}

TEST(PlatformCGContext, PdfPageAndImageDrawUpright) {
    // A page drawn into an image keeps its top at the top, like an image.
    std::vector<uint8_t> data;
    {
        auto pdf = PlatformCGContext::ForPdfData(data, PlatformMakeRect(0, 0, 40, 40));
        pdf->BeginPage(PlatformMakeRect(0, 0, 40, 40));
        pdf->FillRect(PlatformMakeRect(0, 30, 40, 10));  // a band at the page's top
        pdf->EndPage();
    }
    auto doc = PlatformPdfDocument::FromData(data);
    ASSERT_TRUE(doc);
    PlatformImage image = White(40, 40);
    PlatformCGContext::ForImage(image, false)->DrawPdfPage(PlatformMakeRect(0, 0, 40, 40), *doc, 1);
    EXPECT_EQ(image.Pixel(20, 2), kBlack);
    EXPECT_EQ(image.Pixel(20, 35), kWhite);

    PlatformImage picture = White(4, 4);
    picture.SetPixel(0, 0, kBlack);  // first row, first column
    PlatformImage target = White(4, 4);
    PlatformCGContext::ForImage(target, false)->DrawImage(PlatformMakeRect(0, 0, 4, 4), picture);
    EXPECT_EQ(target.Pixel(0, 0), kBlack);
    EXPECT_EQ(target.Pixel(0, 3), kWhite);
}

// A page drawn into an image is drawn once into a kept picture: drawn again, moved by
// whole pixels (scrolled), or readied beforehand, it is only laid on, the same pixels;
// at another size it is drawn again.
TEST(PlatformCGContext, PdfPagesAreLaidOnFromKeptPictures) {
    std::vector<uint8_t> data;
    {
        auto pdf = PlatformCGContext::ForPdfData(data, PlatformMakeRect(0, 0, 60, 40));
        pdf->BeginPage(PlatformMakeRect(0, 0, 60, 40));
        pdf->FillRect(PlatformMakeRect(3.3f, 30.6f, 40.2f, 5.5f));  // edges between pixels
        pdf->AddEllipseInRect(PlatformMakeRect(20, 5, 17, 13));
        pdf->FillPath();
        pdf->EndPage();
    }
    auto doc = PlatformPdfDocument::FromData(data);
    ASSERT_TRUE(doc);
    const int before = PlatformPdfPicturesMade();
    PlatformImage shown = White(120, 80);
    PlatformCGContext::ForImage(shown, false)->PreparePdfPage(PlatformMakeRect(10, 10, 60, 40), *doc, 1);
    EXPECT_EQ(PlatformPdfPicturesMade(), before + 1);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) ASSERT_EQ(shown.Pixel(x, y), kWhite) << "readying draws nothing";
    PlatformCGContext::ForImage(shown, false)->DrawPdfPage(PlatformMakeRect(10, 10, 60, 40), *doc, 1);
    PlatformImage scrolled = White(120, 80);
    PlatformCGContext::ForImage(scrolled, false)->DrawPdfPage(PlatformMakeRect(13, 3, 60, 40), *doc, 1);
    EXPECT_EQ(PlatformPdfPicturesMade(), before + 1);
    EXPECT_EQ(shown.Pixel(20, 36), kBlack);  // inside the band (rows go down in the image)
    for (int y = 0; y + 7 < 80; ++y)
        for (int x = 0; x + 3 < 120; ++x) ASSERT_EQ(scrolled.Pixel(x + 3, y + 7), shown.Pixel(x, y)) << x << "," << y;

    PlatformImage larger = White(120, 80);
    PlatformCGContext::ForImage(larger, false)->DrawPdfPage(PlatformMakeRect(0, 0, 120, 80), *doc, 1);
    EXPECT_EQ(PlatformPdfPicturesMade(), before + 2);
    EXPECT_EQ(larger.Pixel(60, 14), kBlack);
}

TEST(PlatformImageCompare, ToleratesNoiseButNotAMovedLine) {
    PlatformImage golden = White(64, 32);
    auto draw = [](PlatformImage& image, float x) {
        auto context = PlatformCGContext::ForImage(image, true);
        context->SetLineWidth(1);
        context->BeginPath();
        context->MoveToPoint(x, 2);
        context->AddLineToPoint(x, 30);
        context->StrokePath();
    };
    draw(golden, 20.5f);

    PlatformImage noisy = golden.Clone();
    noisy.SetPixel(3, 3, 0xFFFDFDFD);           // within the channel tolerance
    noisy.SetPixel(40, 10, 0xFF808080);         // an isolated anti-aliasing difference
    noisy.SetPixel(41, 11, 0xFF808080);
    auto r = PlatformCompareImages(noisy, golden);
    EXPECT_TRUE(r.matches) << r.Describe();
    EXPECT_EQ(r.differing, 2);

    PlatformImage moved = White(64, 32);
    draw(moved, 22.5f);
    r = PlatformCompareImages(moved, golden);
    EXPECT_FALSE(r.matches);
    EXPECT_EQ(r.largestBlobHeight, 28);

    EXPECT_FALSE(PlatformCompareImages(White(64, 31), golden).sameSize);

    // A mismatch writes the actual picture and the diff for people to look at.
    TempFolder folder;
    ASSERT_TRUE(golden.WritePng(folder.path + "/line.png"));
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(noisy, folder.path + "/line.png", folder.path + "/out/line-", {}, message));
    EXPECT_FALSE(PlatformCheckGolden(moved, folder.path + "/line.png", folder.path + "/out/line-", {}, message));
    auto actual = PlatformImage::ReadFile(folder.path + "/out/line-actual.png");
    auto diff = PlatformImage::ReadFile(folder.path + "/out/line-diff.png");
    ASSERT_TRUE(actual && diff);
    EXPECT_TRUE(PlatformCompareImages(*actual, moved, {0, 0, 0, {}}).matches);
    EXPECT_EQ(diff->Pixel(22, 10), 0xFFFF0000u);
    EXPECT_FALSE(PlatformCheckGolden(moved, folder.path + "/none.png", folder.path + "/out/none-", {}, message));
    EXPECT_NE(message.find("no golden"), std::string::npos);

    // Updating never touches a golden: a mismatch still fails, and every picture, a
    // matching one too, goes to the output folder to be copied by hand.
    const char* was = std::getenv("KAMBRIO_UPDATE_GOLDENS");
    const std::string previous = was ? was : "";
    setenv("KAMBRIO_UPDATE_GOLDENS", "1", 1);
    EXPECT_FALSE(PlatformCheckGolden(moved, folder.path + "/line.png", folder.path + "/up/line-", {}, message));
    EXPECT_FALSE(PlatformCheckGolden(moved, folder.path + "/none.png", folder.path + "/up/none-", {}, message));
    EXPECT_TRUE(PlatformCheckGolden(noisy, folder.path + "/line.png", folder.path + "/up/same-", {}, message));
    if (was) setenv("KAMBRIO_UPDATE_GOLDENS", previous.c_str(), 1);
    else unsetenv("KAMBRIO_UPDATE_GOLDENS");
    auto kept = PlatformImage::ReadFile(folder.path + "/line.png");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(PlatformCompareImages(*kept, golden, {0, 0, 0, {}}).matches);
    EXPECT_FALSE(std::filesystem::exists(folder.path + "/none.png"));
    EXPECT_TRUE(std::filesystem::exists(folder.path + "/up/same-actual.png"));
}

// Measures are kept per style and text: each part of the style still counts.
TEST(PlatformText, KeptMeasuresTellStylesApart) {
    PlatformTextStyle plain;
    plain.size = 12;
    const std::string text = "Mouvements de janvier";
    const double width = PlatformMeasureText(plain, text).width;
    ASSERT_GT(width, 0);
    PlatformTextStyle bold = plain, larger = plain;
    bold.bold = true;
    larger.size = 24;
    EXPECT_GT(PlatformMeasureText(bold, text).width, width);
    EXPECT_NEAR(PlatformMeasureText(larger, text).width, 2 * width, width * 0.05);
    EXPECT_GT(PlatformMeasureText(plain, text + "s").width, width);
    EXPECT_EQ(PlatformMeasureText(plain, text).width, width);
}

namespace {

struct TextLine {
    PlatformTextStyle style;
    std::string text;
    PlatformAffine matrix;
};

// Each line below the last; the image and where each line's advance left the pen.
std::pair<PlatformImage, std::vector<float>> DrawLines(const std::vector<TextLine>& lines) {
    PlatformImage image = White(260, 34 * int(lines.size()));
    auto c = PlatformCGContext::ForImage(image, true);
    std::vector<float> ends;
    float y = 24;
    for (const TextLine& line : lines) {
        c->SetRGBFillColor({0, 0, 0, 1});
        c->SetTextMatrix(line.matrix);
        c->SetTextPosition(6.5f, y);
        c->ShowText(line.style, line.text);
        ends.push_back(c->TextPosition().x);
        y += 34;
    }
    return {std::move(image), ends};
}

bool SamePixels(const PlatformImage& a, const PlatformImage& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

}  // namespace

// Lines of text are kept laid out for drawing again: what a kept layout draws is what a
// layout made anew draws, pixel for pixel and advance for advance, whatever the style,
// the font, the text space (flipped, enlarged, turned) or how few are kept.
TEST(PlatformText, KeptLayoutsDrawAsLaidOutAnew) {
    PlatformTextStyle plain, bold, serif, mono;
    bold.bold = true;
    serif.family = "Times";
    mono.family = "Courier";
    mono.size = 10;
    mono.underline = true;
    const PlatformAffine flipped{1, 0, 0, -1, 0, 0}, larger{2, 0, 0, -2, 0, 0}, turned{0.94f, 0.34f, 0.34f, -0.94f, 0, 0};
    const std::string text = "Opérations de janvier";
    const std::vector<TextLine> lines = {{plain, text, flipped},        {bold, text, flipped},
                                         {serif, text, flipped},        {mono, "1 234,56 €", flipped},
                                         {plain, "Total", larger},      {plain, text, turned},
                                         {plain, text, {1, 0, 0, 1, 0, 0}}};
    const size_t limit = PlatformSetKeptLayoutLimit(0);
    const auto anew = DrawLines(lines);
    EXPECT_EQ(PlatformKeptLayoutCount(), 1u);
    PlatformSetKeptLayoutLimit(limit);
    const auto first = DrawLines(lines);
    const size_t kept = PlatformKeptLayoutCount();
    EXPECT_GE(kept, lines.size());
    const auto again = DrawLines(lines);
    EXPECT_EQ(PlatformKeptLayoutCount(), kept) << "drawn again from what was kept";
    for (const auto* drawn : {&first, &again}) {
        EXPECT_TRUE(SamePixels(drawn->first, anew.first));
        EXPECT_EQ(drawn->second, anew.second);
    }

    // Another font draws otherwise, though the text and size are the same.
    const auto sans = DrawLines({lines[0]});
    const auto times = DrawLines({lines[2]});
    EXPECT_FALSE(SamePixels(sans.first, times.first));
    EXPECT_NE(sans.second, times.second);

    // Few kept: the least recently drawn go, and are laid out anew when drawn again.
    PlatformSetKeptLayoutLimit(3);
    EXPECT_LE(PlatformKeptLayoutCount(), 3u);
    for (int round = 0; round < 2; ++round) {
        const auto few = DrawLines(lines);
        EXPECT_EQ(PlatformKeptLayoutCount(), 3u);
        EXPECT_TRUE(SamePixels(few.first, anew.first));
        EXPECT_EQ(few.second, anew.second);
    }
    PlatformSetKeptLayoutLimit(limit);
}
