// QuickDraw picture files written by tests/fixtures/pict/make_pict.py (struct alone):
// version 1 bitmaps, version 2 indexed and direct pixels, packed in each way, drawn
// by both environments; a damaged picture draws nothing.
#include "graphics/CPPictReader.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "graphics/CPQuickDrawGraphicEnv.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/gfx/PlatformCGContext.h"
#include "platform/gfx/PlatformImage.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

std::string Fixture(const std::string& name) { return std::string(KAMBRIO_FIXTURES_DIR) + "/pict/" + name; }

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(PictReader, EachFormatGivesItsPixelsAtTheFrameSize) {
    struct Case {
        const char* file;
        bool coloured; // a bitmap has black and white only
    };
    for (const Case& c : {Case{"bitmap-v1.pict", false}, Case{"indexed-v2.pict", true},
                          Case{"direct32-v2.pict", true}, Case{"direct16-v2.pict", true}}) {
        SCOPED_TRACE(c.file);
        const auto image = CPReadPictFile(Fixture(c.file));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width(), 16);
        EXPECT_EQ(image->Height(), 8);
        EXPECT_EQ(image->Pixel(0, 0), kBlack);
        EXPECT_EQ(image->Pixel(1, 1), kBlack);
        EXPECT_EQ(image->Pixel(3, 5), c.coloured ? kRed : kWhite);
        EXPECT_EQ(image->Pixel(12, 0), c.coloured ? kBlue : kWhite);
        EXPECT_EQ(image->Pixel(15, 7), c.coloured ? kBlue : kWhite);
    }
}

TEST(PictReader, DamagedOrForeignBytesGiveNothingAndSkippedOpcodesAreLogged) {
    std::vector<std::string> log;
    PlatformSetLogSink([&](std::string_view line) { log.emplace_back(line); });
    EXPECT_TRUE(CPReadPictFile(Fixture("indexed-v2.pict")));
    PlatformSetLogSink(nullptr);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "PICT: opcode 0x0031 skipped");

    const std::string good = Bytes(Fixture("direct32-v2.pict"));
    EXPECT_FALSE(CPReadPictFile(Fixture("damaged.pict")));
    EXPECT_FALSE(CPReadPict(""));
    EXPECT_FALSE(CPReadPict(std::string(600, '\0')));
    EXPECT_FALSE(CPReadPict("\x89PNG\r\n\x1a\n" + std::string(600, 'x')));
    // Every cut of a good picture is refused or read, never read past its end.
    for (size_t cut = 0; cut < good.size(); cut += 7) (void)CPReadPict(good.substr(0, cut));
    // A frame beyond the largest side is refused before anything is allocated.
    std::string huge = good;
    huge[512 + 8] = char(0x7F);
    EXPECT_FALSE(CPReadPict(huge));
    // The picture without its file header, as a picture kept in memory.
    const auto bare = CPReadPict(good.substr(512));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->Pixel(12, 0), kBlue);
}

TEST(PictReader, BothEnvironmentsDrawAPictureFileStretchedIntoTheRectangle) {
    TempFolder dir;
    dir.Write("image", Bytes(Fixture("indexed-v2.pict")));
    FSSpec file = dir.Spec("image");
    PlatformFInfo info;
    info.fdType = uint32_t('P') << 24 | uint32_t('I') << 16 | uint32_t('C') << 8 | 'T';
    ASSERT_EQ(PlatformSetFInfo(file, info), 0);

    PlatformImage image(40, 20);
    image.Fill(kWhite);
    auto context = PlatformCGContext::ForImage(image, true);
    CPQuartzGraphicEnv env(context.get(), Rect{0, 0, 20, 40}, true);
    Rect r{2, 4, 18, 36}; // twice the picture's size
    env.DrawPicture(file, r);
    EXPECT_EQ(image.Pixel(1, 1), kWhite);
    EXPECT_EQ(image.Pixel(5, 3), kBlack);
    EXPECT_EQ(image.Pixel(10, 10), kRed);
    EXPECT_EQ(image.Pixel(30, 15), kBlue);

    ComponentInstanceRecord* importer = nullptr;
    ASSERT_EQ(CPGetPictureFromFile(file, &importer), 0);
    EXPECT_EQ(importer->image.Pixel(12, 0), kBlue);
    CPClosePictureImporter(importer);

    // A damaged picture draws nothing.
    dir.Write("image", Bytes(Fixture("damaged.pict")));
    PlatformImage blank(40, 20);
    blank.Fill(kWhite);
    auto second = PlatformCGContext::ForImage(blank, true);
    CPQuartzGraphicEnv other(second.get(), Rect{0, 0, 20, 40}, true);
    other.DrawPicture(file, r);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(blank.Pixel(x, y), kWhite) << x << "," << y;
    EXPECT_NE(CPGetPictureFromFile(file, &importer), 0);
}

TEST(PictReader, APictureHandleCarriesTheFileAsAPictureThatBothEnvironmentsDraw) {
    TempFolder dir;
    dir.Write("bandes", Bytes(Fixture("direct32-v2.pict")));
    PlatformImage png(300, 6);
    png.Fill(0xFF00FF00);
    png.FillRect(0, 0, 150, 6, 0x80800000); // red at half coverage: pink over white
    ASSERT_TRUE(png.WritePng(dir.Path("vert.png")));
    struct Case {
        const char* file;
        int width, height;
        int x, y;
        uint32_t pixel;
    };
    for (const Case& c : {Case{"bandes", 16, 8, 13, 4, kBlue}, Case{"vert.png", 300, 6, 297, 3, 0xFF00FF00},
                          Case{"vert.png", 300, 6, 2, 3, 0xFFFF7F7F}}) {
        SCOPED_TRACE(c.file);
        FSSpec file = dir.Spec(c.file);
        ComponentInstanceRecord* importer = nullptr;
        ASSERT_EQ(CPGetPictureFromFile(file, &importer), 0);
        Picture** picture = nullptr;
        ASSERT_EQ(CPGetPictureHandle(importer, &picture), 0);
        CPClosePictureImporter(importer);
        ASSERT_NE(picture, nullptr);
        // The frame stands big-endian after the 16-bit size, as in a picture.
        const auto* bytes = reinterpret_cast<const unsigned char*>(*reinterpret_cast<char**>(picture));
        EXPECT_EQ(bytes[6] << 8 | bytes[7], c.height);
        EXPECT_EQ(bytes[8] << 8 | bytes[9], c.width);
        const auto image = CPPictureImage(picture);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width(), c.width);
        EXPECT_EQ(image->Pixel(c.x, c.y), c.pixel);

        PlatformImage drawn(c.width, c.height);
        drawn.Fill(kWhite);
        auto context = PlatformCGContext::ForImage(drawn, true);
        CPQuartzGraphicEnv env(context.get(), Rect{0, 0, short(c.height), short(c.width)}, true);
        Rect r{0, 0, short(c.height), short(c.width)};
        env.DrawPicture(picture, r);
        EXPECT_EQ(drawn.Pixel(c.x, c.y), c.pixel);
        CPKillPicture(picture);
    }
    // No importer, or a damaged file, gives no picture.
    Picture** none = reinterpret_cast<Picture**>(1);
    EXPECT_NE(CPGetPictureHandle(nullptr, &none), 0);
    EXPECT_EQ(none, nullptr);
    dir.Write("casse", Bytes(Fixture("damaged.pict")));
    FSSpec damaged = dir.Spec("casse");
    ComponentInstanceRecord* importer = nullptr;
    EXPECT_NE(CPGetPictureFromFile(damaged, &importer), 0);
    EXPECT_EQ(importer, nullptr);
    EXPECT_FALSE(CPPictureImage(nullptr));
}

} // namespace
