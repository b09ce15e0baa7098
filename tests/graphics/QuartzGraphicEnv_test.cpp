#include "GoldenCheck.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "platform/NumberText.h"
#include "platform/gfx/PlatformPdf.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

PlatformImage White(int w, int h) {
    PlatformImage image(w, h);
    image.Fill(kWhite);
    return image;
}

// A length-prefixed text.
struct PStr {
    explicit PStr(const std::string& s) {
        data[0] = uint8_t(s.size());
        std::copy(s.begin(), s.end(), data.begin() + 1);
    }
    unsigned char* operator*() { return data.data(); }
    std::string str() const { return std::string(reinterpret_cast<const char*>(data.data() + 1), data[0]); }
    std::array<unsigned char, 257> data{};
};

// The same picture in flipped and unflipped targets: frames, fills, lines, text.
void DrawScene(CPGraphicEnv& env) {
    env.SetAntiAliasing(false);
    env.FrameRect(Rect{10, 10, 20, 30});
    env.SetForeColor(RGBColor{0xCCCC, 0x2222, 0x2222});
    env.PaintRect(Rect{30, 10, 50, 40});
    env.SetForeColor(kCPBlackColor);
    env.MoveTo(50, 12);
    env.LineTo(110, 12);
    env.PaintOval(Rect{30, 50, 50, 80});
    env.FrameRoundRect(Rect{30, 85, 50, 115}, 5);
    env.SetAntiAliasing(true);
    PStr text("Caisse \x8Et\x8E");  // "Caisse été" in Mac Roman
    env.DrawLeftString(10, 70, *text);
    env.HiliteRect(Rect{60, 80, 75, 115});
}

}  // namespace

TEST(CPQuartzGraphicEnv, ConversionsAgainstTheFrameBottomOrFlipped) {
    PlatformImage image = White(10, 10);
    auto context = PlatformCGContext::ForImage(image, false);
    const Rect frame{0, 0, 100, 200};
    CPQuartzGraphicEnv up(context.get(), frame, false), down(context.get(), frame, true);
    EXPECT_EQ(up.QDVPosToCGYPos(20), 79);
    EXPECT_EQ(down.QDVPosToCGYPos(20), 21);
    EXPECT_EQ(up.CGYPosToQDVPos(79), 20);
    EXPECT_EQ(down.CGYPosToQDVPos(21.7f), 20);
    EXPECT_EQ(up.QDRectToCGFrame(Rect{10, 10, 20, 30}), PlatformMakeRect(10, 80, 19, 9));
    EXPECT_EQ(down.QDRectToCGFrame(Rect{10, 10, 20, 30}), PlatformMakeRect(10, 11, 19, 9));
    EXPECT_EQ(up.QDRectToCGRect(Rect{10, 10, 20, 30}), PlatformMakeRect(10, 80, 20, 10));
    EXPECT_EQ(down.QDRectToCGRect(Rect{10, 10, 20, 30}), PlatformMakeRect(10, 10, 20, 10));
    for (CPQuartzGraphicEnv* env : {&up, &down}) {
        const Rect r{10, 10, 20, 30};
        EXPECT_EQ(env->CGRectToQDRect(env->QDRectToCGRect(r)), r);
    }
}

TEST(CPQuartzGraphicEnv, FlippedAndUnflippedTargetsLandOnTheSamePixels) {
    PlatformImage flipped = White(120, 80), unflipped = White(120, 80);
    {
        auto c1 = PlatformCGContext::ForImage(flipped, true);
        CPQuartzGraphicEnv env1(c1.get(), Rect{0, 0, 80, 120}, true);
        DrawScene(env1);
        auto c2 = PlatformCGContext::ForImage(unflipped, false);
        CPQuartzGraphicEnv env2(c2.get(), Rect{0, 0, 80, 120}, false);
        DrawScene(env2);
    }
    // The frame (10, 10, 20, 30) is stroked on the pixel edges at 11 and 20: with
    // smoothing off it covers rows 10 and 19 and columns 9 and 28.
    auto r = PlatformCompareImages(flipped, unflipped, {0, 0, 0, {}});
    EXPECT_TRUE(r.matches) << r.Describe();
    EXPECT_TRUE(MatchesGolden(unflipped, "quartz-scene"));
}

TEST(CPQuartzGraphicEnv, TextIsUprightInAFlippedViewAndThePenFollowsIt) {
    PlatformImage image = White(60, 30);
    auto context = PlatformCGContext::ForImage(image, true);
    CPQuartzGraphicEnv env(context.get(), Rect{0, 0, 30, 60}, true);
    PStr text("Tu");
    env.SetTextSize(18);
    env.MoveTo(5, 22);
    env.DrawString(*text);
    short h = 0, v = 0;
    env.GetPenLocation(&h, &v);
    EXPECT_EQ(v, 22);
    EXPECT_EQ(h, 5 + env.GetStringWidth(*text));
    EXPECT_TRUE(MatchesGolden(image, "quartz-text-flipped"));
    // Empty text draws nothing and leaves the pen.
    PStr empty("");
    env.DrawString(*empty);
    env.GetPenLocation(&h, &v);
    EXPECT_EQ(v, 22);
}

TEST(CPQuartzGraphicEnv, ArcsAsTheEnvironmentDefinesThem) {
    PlatformImage image = White(120, 60);
    auto context = PlatformCGContext::ForImage(image, true);
    CPQuartzGraphicEnv env(context.get(), Rect{0, 0, 60, 120}, true);
    // A quarter from twelve to three o'clock, then three quarters from six o'clock.
    env.SetForeColor(RGBColor{0x2222, 0x4444, 0xCCCC});
    env.PaintArc(Rect{10, 10, 50, 50}, 0, 90);
    env.SetForeColor(RGBColor{0xCCCC, 0x8888, 0x1111});
    env.PaintArc(Rect{10, 70, 50, 110}, 180, 270);
    EXPECT_TRUE(MatchesGolden(image, "quartz-arcs"));
    // Quarter from twelve o'clock clockwise: the top-right part is painted, the top-left not.
    EXPECT_NE(image.Pixel(38, 20), kWhite);
    EXPECT_EQ(image.Pixel(22, 20), kWhite);
}

// Printed and preview pages are not flipped: an arc there must land where it does on
// screen, clockwise from twelve o'clock and centred on the same row.
TEST(CPQuartzGraphicEnv, ArcsOnAnUnflippedPageMatchTheScreen) {
    struct Case {
        const char* name;
        Rect r;
        short start, extent;
    };
    const Case cases[] = {{"quarter from twelve", {10, 10, 50, 50}, 0, 90},
                          {"three quarters from six", {10, 70, 50, 110}, 180, 270},
                          {"backwards from three", {12, 12, 40, 60}, 90, -45},
                          {"odd sizes", {7, 9, 38, 30}, 30, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformImage screen = White(120, 60), page = White(120, 60);
        auto onScreen = PlatformCGContext::ForImage(screen, true);
        auto onPage = PlatformCGContext::ForImage(page, false);
        CPQuartzGraphicEnv down(onScreen.get(), Rect{0, 0, 60, 120}, true), up(onPage.get(), Rect{0, 0, 60, 120}, false);
        for (CPQuartzGraphicEnv* env : {&down, &up}) {
            env->SetAntiAliasing(false);
            env->SetForeColor(RGBColor{0x2222, 0x4444, 0xCCCC});
            env->PaintArc(c.r, c.start, c.extent);
        }
        const auto r = PlatformCompareImages(page, screen, {0, 0, 0, {}});
        EXPECT_TRUE(r.matches) << r.Describe();
    }
}

TEST(CPQuartzGraphicEnv, ExclusiveOrFeedbackLeavesNoTrail) {
    PlatformImage image = White(80, 60);
    auto context = PlatformCGContext::ForImage(image, true);
    CPQuartzGraphicEnv env(context.get(), Rect{0, 0, 60, 80}, true);
    env.SetForeColor(RGBColor{0x3333, 0x9999, 0x3333});
    env.PaintRect(Rect{20, 20, 40, 60});
    const PlatformImage before = image.Clone();
    // A tracking loop draws the old and the new position at each move.
    CPImpDrawDragHoriLine(&env, 0, 25, 5, 75);
    CPImpDrawDragVertLine(&env, 0, 30, 5, 55);
    Rect box{10, 10, 50, 70};
    CPImpDrawDragRect(&env, nullptr, &box);
    EXPECT_TRUE(MatchesGolden(image, "quartz-xor-feedback"));
    CPImpDrawDragHoriLine(&env, 25, 35, 5, 75);  // moves the line from 25 to 35
    CPImpDrawDragHoriLine(&env, 35, 0, 5, 75);   // and takes it away
    CPImpDrawDragVertLine(&env, 30, 0, 5, 55);
    CPImpDrawDragRect(&env, &box, nullptr);
    auto r = PlatformCompareImages(image, before, {0, 0, 0, {}});
    EXPECT_TRUE(r.matches) << r.Describe();
    // The drawing mode is back to copy afterwards.
    EXPECT_EQ(env.DrawMode(), 8);
}

TEST(CPQuartzGraphicEnv, TextFitting) {
    PlatformImage image = White(4, 4);
    auto context = PlatformCGContext::ForImage(image, true);
    CPQuartzGraphicEnv env(context.get(), Rect{0, 0, 4, 4}, true);
    PStr text("Relevé de compte courant");
    env.TruncString(*text, 40, false, true);
    ASSERT_GT(text.data[0], 1);
    EXPECT_EQ(text.data[text.data[0]], kCPEllipsis);
    EXPECT_LE(env.GetStringWidth(*text), 40);

    // A text that fits exactly, but not with the width of "...", is shortened.
    PStr exact("Banque");
    const short width = env.GetStringWidth(*exact);
    env.SizeOnWidthString(*exact, width, false, true);
    EXPECT_EQ(exact.str(), "Banq...");
    PStr plain("Banque");
    env.SizeOnWidthString(*plain, width, false, false);
    EXPECT_EQ(plain.str(), "Banque");

    // Cut on the left: the end of the text stays, as much of it as fits.
    PStr whole("Relev\x8E de compte"), end("compte");
    const struct {
        short width;
        const char* kept;
    } cases[] = {{0, ""}, {env.GetStringWidth(*end), "compte"}, {env.GetStringWidth(*whole), "Relev\x8E de compte"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        PStr left("Relev\x8E de compte");
        env.TruncStrLeft(*left, c.width);
        EXPECT_EQ(left.str(), c.kept);
    }
}

TEST(CPQuartzGraphicEnv, ResetsAndNothingDrawnForNothing) {
    PlatformImage image = White(40, 40);
    auto context = PlatformCGContext::ForImage(image, true);
    CPQuartzGraphicEnv env(context.get(), Rect{0, 0, 40, 40}, true);
    env.SetAntiAliasing(false);
    env.SetForeColor(RGBColor{0xFFFF, 0, 0});
    env.SetTextFace(1);
    env.ClearDrawingMode();
    env.PaintRect(Rect{0, 0, 11, 11});
    EXPECT_EQ(image.Pixel(5, 5), kBlack);

    const PlatformImage before = image.Clone();
    Point points[1] = {{5, 30}};
    env.PaintPoly(points, 0);
    std::vector<uint8_t> data;
    {
        auto pdf = PlatformCGContext::ForPdfData(data, PlatformMakeRect(0, 0, 40, 40));
        pdf->BeginPage(PlatformMakeRect(0, 0, 40, 40));
        pdf->FillRect(PlatformMakeRect(0, 0, 40, 40));
        pdf->EndPage();
    }
    auto doc = PlatformPdfDocument::FromData(data);
    ASSERT_TRUE(doc);
    Rect r{0, 20, 40, 40};
    env.DrawDocument(&*doc, r, 0);
    env.DrawDocument(&*doc, r, 2);
    EXPECT_TRUE(PlatformCompareImages(image, before, {0, 0, 0, {}}).matches);
    env.DrawDocument(&*doc, r, 1);
    EXPECT_EQ(image.Pixel(30, 20), kBlack);
}

TEST(CPQuartzGraphicEnv, TwoPagePdfThroughTheEnvironment) {
    TempFolder folder;
    const std::string path = folder.path + "/releve.pdf";
    {
        auto pdf = PlatformCGContext::ForPdfFile(path, PlatformMakeRect(0, 0, 595, 842));
        ASSERT_TRUE(pdf);
        for (int page = 1; page <= 2; ++page) {
            pdf->BeginPage(PlatformMakeRect(0, 0, 595, 842));
            CPQuartzGraphicEnv env(pdf.get(), Rect{0, 0, 842, 595}, false);
            env.SetTextStyle(0, 14, 1, 0);
            PStr title(page == 1 ? "Relev\x8E de compte" : "Page suivante");  // Mac Roman é
            env.DrawLeftString(72, 72, *title);
            env.FrameRect(Rect{100, 72, 140, 523});
            pdf->EndPage();
        }
    }
    auto run = [](const std::string& command) {
        std::string out;
        if (FILE* p = popen(command.c_str(), "r")) {
            char buf[256];
            while (fgets(buf, sizeof buf, p)) out += buf;
            pclose(p);
        }
        return out;
    };
    const std::string info = run("pdfinfo '" + path + "'");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(run("pdftotext -f 1 -l 1 '" + path + "' -").find("Relevé de compte"), std::string::npos);
    EXPECT_NE(run("pdftotext -f 2 -l 2 '" + path + "' -").find("Page suivante"), std::string::npos);
    // The title sits near the top of the page, as interface coordinates say.
    const std::string bbox = run("pdftotext -bbox -f 1 -l 1 '" + path + "' -");
    const size_t at = bbox.find("yMin=\"");
    ASSERT_NE(at, std::string::npos);
    double yMin = 0;
    ASSERT_GT(PlatformReadDouble(std::string_view(bbox).substr(at + 6), yMin), 0u) << bbox.substr(at, 40);
    EXPECT_GT(yMin, 50);
    EXPECT_LT(yMin, 72);
}

// A picture of the application by name, stretched into its rectangle and upright in
// both kinds of target: the toolbar band is light at its top and ends in a grey line.
TEST(CPQuartzGraphicEnv, NamedPictureIsUprightAndUnknownNamesDrawNothing) {
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "flipped" : "unflipped");
        PlatformImage image = White(40, 50);
        auto context = PlatformCGContext::ForImage(image, flipped);
        CPQuartzGraphicEnv env(context.get(), Rect{0, 0, 50, 40}, flipped);
        env.SetForeColor(RGBColor{0xFFFF, 0, 0});
        Rect r{10, 10, 40, 30};
        PStr band("viewtoolbar_background.png");
        env.DrawPicture(*band, r);
        // Within a step of the recipe's colours: the stretch filters the band.
        auto near = [](uint32_t pixel, uint32_t grey) {
            for (int shift : {0, 8, 16})
                if (std::abs(int((pixel >> shift) & 0xFF) - int(grey)) > 2) return false;
            return (pixel >> 24) == 0xFF;
        };
        EXPECT_PRED2(near, image.Pixel(20, 10), 0xF4u);
        EXPECT_PRED2(near, image.Pixel(20, 39), 0xB4u);
        EXPECT_EQ(image.Pixel(20, 9), kWhite);
        EXPECT_EQ(image.Pixel(20, 40), kWhite);
        EXPECT_EQ(image.Pixel(9, 20), kWhite);
        EXPECT_EQ(image.Pixel(30, 20), kWhite);

        const PlatformImage before = image.Clone();
        Rect other{0, 0, 50, 40};
        PStr unknown("pas_une_image.png"), empty("");
        env.DrawPicture(*unknown, other);
        env.DrawPicture(*empty, other);
        EXPECT_TRUE(PlatformCompareImages(image, before, {0, 0, 0, {}}).matches);
    }
}
