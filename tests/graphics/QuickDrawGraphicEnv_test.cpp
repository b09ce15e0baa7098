#include "GoldenCheck.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "graphics/CPQuickDrawGraphicEnv.h"
#include "platform/System.h"
#include "platform/gfx/PlatformQuickDraw.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

uint32_t Pixel(const RGBColor& c) {
    return 0xFF000000u | (uint32_t(c.red >> 8) << 16) | (uint32_t(c.green >> 8) << 8) | uint32_t(c.blue >> 8);
}

// Quartz scales components by 1/65536: a channel may round one step lower.
::testing::AssertionResult Near(uint32_t actual, const RGBColor& c) {
    const uint32_t wanted = Pixel(c);
    for (int shift : {0, 8, 16})
        if (std::abs(int((actual >> shift) & 0xFF) - int((wanted >> shift) & 0xFF)) > 1)
            return ::testing::AssertionFailure() << std::hex << actual << " is not " << wanted;
    return ::testing::AssertionSuccess();
}

// A port drawing into a white image of its size, current for the test's life.
class PortFixture : public ::testing::Test {
protected:
    void Open(int16_t width, int16_t height) {
        port.bounds = port.clip = Rect{0, 0, height, width};
        image = PlatformImage(width, height);
        image.Fill(kWhite);
        PlatformAttachPortImage(&port, image);
        previous = PlatformGetPort();
        PlatformSetPort(&port);
    }
    void TearDown() override {
        PlatformSetPort(previous);
        PlatformDetachPortImage(&port);
    }
    // Black pixels per row of a strip of rows.
    int BlackIn(int x0, int x1, int y) const {
        int n = 0;
        for (int x = x0; x < x1; ++x) n += image.Pixel(x, y) == kBlack;
        return n;
    }

    PlatformGrafPort port;
    PlatformGrafPort* previous = nullptr;
    PlatformImage image;
};

struct PStr {
    explicit PStr(const std::string& s) {
        data[0] = uint8_t(s.size());
        std::copy(s.begin(), s.end(), data.begin() + 1);
    }
    unsigned char* operator*() { return data.data(); }
    std::string str() const { return std::string(reinterpret_cast<const char*>(data.data() + 1), data[0]); }
    std::array<unsigned char, 257> data{};
};

// Records the named pictures asked for.
class RecordingEnv : public CPQuartzGraphicEnv {
public:
    explicit RecordingEnv(PlatformCGContext* c) : CPQuartzGraphicEnv(c, Rect{0, 0, 100, 100}, true) {}
    void DrawPicture(unsigned char* name, Rect& r) override {
        names.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
        rects.push_back(r);
    }
    using CPQuartzGraphicEnv::DrawPicture;
    std::vector<std::string> names;
    std::vector<Rect> rects;
};

}  // namespace

using QuickDrawEnv = PortFixture;

TEST_F(QuickDrawEnv, PenHangsBelowRightAndArcsRunClockwiseFromTwelve) {
    Open(160, 90);
    CPQuickDrawGraphicEnv env(&port, port.bounds);
    env.SetPenWidth(3);
    env.MoveTo(10, 10);
    env.LineTo(60, 10);
    // A 3-pixel pen covers rows 10 to 12 and columns 10 to 62.
    EXPECT_EQ(BlackIn(0, 160, 10), 53);
    EXPECT_EQ(BlackIn(0, 160, 12), 53);
    EXPECT_EQ(BlackIn(0, 160, 13), 0);
    env.LineTo(60, 40);
    env.SetPenWidth(1);
    env.FrameRect(Rect{20, 10, 40, 40});
    EXPECT_EQ(image.Pixel(10, 20), kBlack);
    EXPECT_EQ(image.Pixel(39, 39), kBlack);
    EXPECT_EQ(image.Pixel(40, 40), kWhite);
    // PaintRoundRect paints exactly the rectangle.
    env.PaintRoundRect(Rect{45, 10, 55, 20}, 6);
    EXPECT_EQ(image.Pixel(10, 45), kBlack);
    EXPECT_EQ(image.Pixel(19, 54), kBlack);
    env.FrameOval(Rect{45, 25, 75, 55});
    env.SetForeColor(RGBColor{0x2222, 0x4444, 0xCCCC});
    env.PaintArc(Rect{10, 80, 50, 120}, 0, 90);
    env.SetForeColor(RGBColor{0xCCCC, 0x8888, 0x1111});
    env.PaintArc(Rect{10, 120, 50, 160}, 180, -90);
    env.SetForeColor(kCPBlackColor);
    env.FrameArc(Rect{55, 80, 85, 110}, 270, 180);
    PStr text("D\x8Ep\x99t");  // "Dépôt" in Mac Roman
    env.DrawLeftString(115, 75, *text);
    EXPECT_TRUE(MatchesGolden(image, "quickdraw-shapes"));
    // A quarter from twelve o'clock clockwise: top-right painted, top-left not.
    EXPECT_EQ(image.Pixel(108, 20), Pixel(RGBColor{0x2222, 0x4444, 0xCCCC}));
    EXPECT_EQ(image.Pixel(92, 20), kWhite);
    // A quarter from six o'clock counter-clockwise ends at three o'clock: bottom-right.
    EXPECT_EQ(image.Pixel(148, 40), Pixel(RGBColor{0xCCCC, 0x8888, 0x1111}));
    EXPECT_EQ(image.Pixel(132, 40), kWhite);
}

// Every shape in every pen mode, with patterns, a port whose picture starts off its
// origin and a clip that cuts shapes and reaches past the picture: the pixels are those
// of the reference picture exactly (the shapes are drawn a row span at a time).
TEST_F(QuickDrawEnv, ShapesInEveryModeMatchTheReferencePixelForPixel) {
    Open(140, 100);
    port.bounds = Rect{-6, -9, 94, 131};
    PlatformClipRect(PlatformRect{-2, -4, 86, 200});
    const uint8_t checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    const uint8_t stripes[8] = {0xF0, 0xF0, 0x00, 0xFF, 0x81, 0x3C, 0x0F, 0x00};
    const uint8_t solid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    PlatformRGBForeColor(PlatformRGBColor{0x1111, 0x5555, 0x9999});
    PlatformRGBBackColor(PlatformRGBColor{0xEEEE, 0xDDDD, 0x2222});
    PlatformPenPat(stripes);
    PlatformPaintRect(PlatformRect{-10, -12, 20, 30});
    PlatformPenPat(checker);
    PlatformPaintOval(PlatformRect{10, 20, 50, 70});
    PlatformPenSize(3, 2);
    PlatformPenPat(solid);
    PlatformFrameRect(PlatformRect{5, 60, 40, 100});
    PlatformEraseArc(PlatformRect{20, 80, 60, 135}, 45, 200);
    PlatformPenSize(1, 1);
    PlatformRGBForeColor(PlatformRGBColor{0x9999, 0x0000, 0x4444});
    for (int k = 0; k < 8; ++k) {
        static const int16_t to[8][2] = {{30, -20}, {130, 0}, {130, 40}, {125, 95}, {60, 95}, {-15, 90}, {-15, 40}, {0, -10}};
        PlatformPenSize(int16_t(1 + k % 3), int16_t(1 + (k + 1) % 3));
        PlatformMoveTo(60, 45);
        PlatformLineTo(to[k][0], to[k][1]);
    }
    PlatformPenSize(2, 2);
    PlatformPenMode(kPlatformPatXor);
    PlatformPenPat(checker);
    PlatformFrameOval(PlatformRect{30, 5, 80, 60});
    PlatformPenPat(solid);
    PlatformMoveTo(0, 70);
    PlatformLineTo(128, 20);
    PlatformPaintArc(PlatformRect{40, 70, 90, 120}, 300, -150);
    PlatformPaintRect(PlatformRect{60, 10, 75, 40});
    PlatformPenMode(kPlatformPatCopy);
    PlatformPenSize(4, 1);
    PlatformFrameArc(PlatformRect{50, 40, 92, 100}, 90, 90);
    PlatformInvertRect(PlatformRect{2, 100, 30, 140});
    const uint8_t bits[4] = {0xC3, 0x7E, 0x3C, 0x99};
    PlatformCopyBits1(bits, 1, 8, 4, PlatformRect{70, 100, 82, 124});
    EXPECT_TRUE(MatchesGolden(image, "quickdraw-every-mode"));
    const auto reference =
        PlatformImage::ReadFile(std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/graphics/quickdraw-every-mode.png");
    ASSERT_TRUE(reference);
    ASSERT_EQ(reference->Width(), image.Width());
    ASSERT_EQ(reference->Height(), image.Height());
    int differing = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) differing += image.Pixel(x, y) != reference->Pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(QuickDrawEnv, ExclusiveOrTwiceRestoresAndPopUpTargetIsATriangle) {
    Open(40, 30);
    CPQuickDrawGraphicEnv env(&port, port.bounds);
    env.Draw3DPopUpTarget(2, 2, 7, false);
    env.Draw3DPopUpTarget(20, 2, 8, false);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(BlackIn(0, 15, 2 + row), 7 - 2 * row + 1) << row;  // a Line of n pixels covers n + 1
        EXPECT_EQ(BlackIn(15, 40, 2 + row), 8 - 2 * row + 1) << row;
    }
    const PlatformImage before = image.Clone();
    Rect r{5, 5, 25, 35};
    CPImpDrawDragRect(&env, nullptr, &r);
    EXPECT_FALSE(PlatformCompareImages(image, before, {0, 0, 0, {}}).matches);
    CPImpDrawDragRect(&env, &r, nullptr);
    EXPECT_TRUE(PlatformCompareImages(image, before, {0, 0, 0, {}}).matches);
    EXPECT_EQ(port.pen.mode, 8);
}

TEST_F(QuickDrawEnv, TextFittingAndColourDepth) {
    Open(10, 10);
    CPQuickDrawGraphicEnv env(&port, port.bounds);
    PStr text("Virement");
    const short full = env.GetStringWidth(*text);
    PStr one("Virement");
    // Fits after one removal: one character shorter, ending with the ellipsis.
    PStr probe("Vireme\xC9");
    env.SizeOnWidthString(*one, env.GetStringWidth(*probe), false, true);
    EXPECT_EQ(one.data[0], 7);
    EXPECT_EQ(one.data[7], kCPEllipsis);
    // With the condense flag, a text that fits leaves the face without the condensed bit.
    port.text.face = 0x21;
    env.SizeOnWidthString(*text, short(full + 50), true, false);
    EXPECT_EQ(port.text.face, 0x01);

    // Cut on the left: the end of the text stays, as much of it as fits.
    PStr end("ment");
    const struct {
        short width;
        const char* kept;
    } cases[] = {{0, ""}, {env.GetStringWidth(*end), "ment"}, {env.GetStringWidth(*text), "Virement"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        PStr left("Virement");
        env.TruncStrLeft(*left, c.width);
        EXPECT_EQ(left.str(), c.kept);
    }

    for (auto [depth, colours] : {std::pair{1, false}, {2, false}, {4, true}, {32, true}}) {
        port.pixelDepth = int16_t(depth);
        EXPECT_EQ(env.CanUseColors(), colours) << depth;
    }
}

TEST_F(QuickDrawEnv, TheEnvironmentRestoresThePreviousPort) {
    Open(10, 10);
    PlatformGrafPort other;
    {
        PlatformSetPort(&other);
        CPQuickDrawGraphicEnv env(&port, port.bounds);
        PlatformSetPort(&port);
    }
    EXPECT_EQ(PlatformGetPort(), &other);
    PlatformSetPort(&port);
}

TEST(CPQuickTimeClient, OnlyTheOutermostOwnsTheFlags) {
    EXPECT_FALSE(CPQuickTimeClient::sQuickTimeInited());
    {
        CPQuickTimeClient outer;
        {
            CPQuickTimeClient inner;
            EXPECT_TRUE(CPQuickTimeClient::sQuickTimeInited());
        }
        EXPECT_TRUE(CPQuickTimeClient::sQuickTimeInited());
    }
    EXPECT_FALSE(CPQuickTimeClient::sQuickTimeInited());
}

TEST(CPGraphicEnvBase, ThemePartsAndColours) {
    PlatformImage image(100, 100);
    image.Fill(kWhite);
    auto context = PlatformCGContext::ForImage(image, true);
    RecordingEnv env(context.get());

    env.Draw3DRect(Rect{0, 0, 10, 10}, false, true);  // no colour, pressed: solid black
    EXPECT_EQ(image.Pixel(5, 5), kBlack);
    env.Draw3DRect(Rect{0, 20, 10, 30}, false, false);  // white with a black frame
    EXPECT_EQ(image.Pixel(25, 5), kWhite);
    EXPECT_TRUE(image.Pixel(19, 5) == kBlack || image.Pixel(20, 5) == kBlack);  // the frame's left side

    // A table header of part 3 gets only the face when flat, nothing when not.
    env.Draw3DTableHeaderBackground(Rect{20, 0, 30, 20}, CPTablePart(3), true, true, false, true);
    EXPECT_TRUE(Near(image.Pixel(5, 25), kCPLightGrayColor));
    env.Draw3DTableHeaderBackground(Rect{20, 30, 30, 50}, CPTablePart(3), true, true, false, false);
    EXPECT_TRUE(env.names.empty());

    const struct {
        bool selected;
        short index;
        RGBColor colour;
    } lines[] = {{false, 0, kCPListWhiteLineColor}, {false, 1, kCPListBlueLineColor}, {true, 1, kCPListHiliteLineColor},
                 {true, 2, kCPListHiliteLineColor}};
    for (const auto& l : lines) {
        env.Draw3DListLineBackground(Rect{40, 0, 50, 100}, true, l.selected, true, l.index);
        EXPECT_TRUE(Near(image.Pixel(50, 45), l.colour)) << l.index;
    }

    PStr panel("slidingPanel.png");
    CPDrawPictureWithBorders(&env, *panel, Rect{0, 0, 50, 80}, 5, 5);
    ASSERT_EQ(env.names.size(), 9u);
    EXPECT_EQ(env.names.front(), "slidingPanel_tl.png");
    EXPECT_EQ(env.names.back(), "slidingPanel_c.png");
    EXPECT_EQ(env.rects.back(), (Rect{5, 5, 45, 75}));
    env.names.clear();
    PStr bare("panel");
    CPDrawPictureWithBorders(&env, *bare, Rect{0, 0, 50, 80}, 5, 5);
    EXPECT_EQ(env.names[1], "panel_t");

    RGBColor c0, c13;
    CPImpGetAutomaticColor(0, &c0);
    CPImpGetAutomaticColor(13, &c13);
    EXPECT_EQ(c13, (RGBColor{22937, 5898, 47840}));
    EXPECT_EQ(c0, c13);
}

TEST(CPGraphicEnvBase, DragLineWithNoOldPositionDrawsOnlyTheNewOne) {
    PlatformImage image(60, 60);
    image.Fill(kWhite);
    auto context = PlatformCGContext::ForImage(image, true);
    CPQuartzGraphicEnv env(context.get(), Rect{0, 0, 60, 60}, true);
    CPImpDrawDragHoriLine(&env, 0, 30, 0, 60);
    int rows = 0;
    std::string which;
    for (int y = 0; y < 60; ++y)
        if (image.Pixel(30, y) != kWhite) {
            ++rows;
            which += std::to_string(y) + ":" + std::to_string(image.Pixel(30, y)) + " ";
        }
    EXPECT_EQ(rows, 1) << which;
}

// Icon families plotted top-left in their square, as they are, selected and disabled,
// and a picture of the application by name: in a dialog's port as in a view.
TEST_F(QuickDrawEnv, IconsInTheirThreeLooksAndPicturesByName) {
    Open(200, 72);
    CPQuickDrawGraphicEnv env(&port, port.bounds);
    env.DrawIcon(128, 4, 4, 32);
    env.DrawHilitedIcon(128, 44, 4, 32);
    env.DrawDisabledIcon(128, 84, 4, 32);
    env.DrawIcon(10010, 124, 4, 16);
    env.DrawHilitedIcon(10014, 144, 4, 16);
    env.DrawDisabledIcon(10016, 164, 4, 16);
    env.DrawIcon(128, 124, 24, 16);
    PStr band("viewtoolbar_background.png");
    Rect strip{44, 4, 68, 196};
    env.DrawPicture(*band, strip);
    EXPECT_TRUE(MatchesGolden(image, "quickdraw-icons"));

    // The selected look is darker than the icon, the disabled one lighter (on white).
    auto sum = [&](int x0) {
        int total = 0;
        for (int y = 4; y < 36; ++y)
            for (int x = x0; x < x0 + 32; ++x) {
                const uint32_t p = image.Pixel(x, y);
                total += int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
            }
        return total;
    };
    EXPECT_LT(sum(44), sum(4));
    EXPECT_GT(sum(84), sum(4));
    EXPECT_LT(sum(4), 32 * 32 * 3 * 255);

    // A missing family draws nothing, in either environment.
    const PlatformImage before = image.Clone();
    env.DrawIcon(9999, 0, 0, 32);
    env.DrawDisabledIcon(9999, 0, 0, 32);
    auto context = PlatformCGContext::ForImage(image, true);
    CPQuartzGraphicEnv quartz(context.get(), Rect{0, 0, 72, 200}, true);
    quartz.DrawIcon(9999, 0, 0, 32);
    EXPECT_TRUE(PlatformCompareImages(image, before, {0, 0, 0, {}}).matches);
    // The view's environment plots the same icon on the same pixels.
    PlatformImage view(40, 40);
    view.Fill(kWhite);
    auto viewContext = PlatformCGContext::ForImage(view, true);
    CPQuartzGraphicEnv viewEnv(viewContext.get(), Rect{0, 0, 40, 40}, true);
    viewEnv.DrawIcon(128, 4, 4, 32);
    int differing = 0;
    for (int y = 4; y < 36; ++y)
        for (int x = 4; x < 36; ++x) {
            const uint32_t a = view.Pixel(x, y), b = before.Pixel(x, y);
            for (int shift : {0, 8, 16}) differing += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 3;
        }
    EXPECT_LT(differing, 32);
}
