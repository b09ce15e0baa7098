// The application's pictures, as the program reads them from its resources.
#include "platform/ResourceFork.h"
#include "platform/gfx/PlatformCGContext.h"
#include "platform/gfx/PlatformImage.h"
#include "platform/kit/PlatformTheme.h"
#include "platform/testkit/PlatformImageCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>

TEST(NamedImages, ComeFromTheApplicationResources) {
    const PlatformImage add = PlatformImage::Named("vtb_add.tiff");
    ASSERT_FALSE(add.IsNull());
    EXPECT_EQ(add.Width(), 16);
    EXPECT_EQ(add.Height(), 16);
    EXPECT_NE(add.Pixel(8, 8) >> 24, 0u);
    EXPECT_EQ(add.Pixel(0, 0), 0u);
    // Asked again, the same pixels come back; an unknown name gives no picture.
    EXPECT_EQ(PlatformImage::Named("vtb_add.tiff").Pixel(8, 8), add.Pixel(8, 8));
    EXPECT_TRUE(PlatformImage::Named("pas_une_image.tiff").IsNull());
    EXPECT_TRUE(PlatformImage::Named("").IsNull());
}

TEST(NamedImages, DamagedPngDataGivesNoPicture) {
    const std::string good = PlatformImage(4, 4).PngData();
    ASSERT_FALSE(good.empty());
    EXPECT_TRUE(PlatformImage::FromPngData(good));
    EXPECT_FALSE(PlatformImage::FromPngData(""));
    EXPECT_FALSE(PlatformImage::FromPngData("GIF89a"));
    EXPECT_FALSE(PlatformImage::FromPngData(std::string_view(good).substr(0, good.size() / 2)));
}

// Every picture of the application on one sheet: the look of all of them at once.
TEST(NamedImages, SheetOfEveryPictureMatchesItsGolden) {
    std::vector<const PlatformResource*> pictures;
    for (const PlatformResource& r : PlatformAppResources().resources)
        if (r.type == CPFourCC("PNGf")) pictures.push_back(&r);
    ASSERT_GT(pictures.size(), 100u);
    constexpr int kColumns = 16, kCell = 40;
    const int rows = int(pictures.size() + kColumns - 1) / kColumns;
    PlatformImage sheet(kColumns * kCell, rows * kCell);
    sheet.Fill(0xFFFFFFFF);
    auto c = PlatformCGContext::ForImage(sheet, true);
    for (size_t i = 0; i < pictures.size(); ++i) {
        auto image = PlatformImage::FromPngData(pictures[i]->data);
        ASSERT_TRUE(image) << pictures[i]->name;
        // Bands are stretched, as their users stretch them; symbols keep their size.
        const float w = image->Width() < 8 ? 32.f : float(std::min(image->Width(), 32));
        const float h = float(std::min(image->Height(), 32));
        const float x = float(int(i) % kColumns * kCell) + (kCell - w) / 2, y = float(int(i) / kColumns * kCell) + (kCell - h) / 2;
        PlatformTheme::DrawImage(*c, PlatformMakeRect(x, y, w, h), *image);
    }
    c.reset();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(sheet, std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/kit/named-images.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/kit/named-images-", {}, message))
        << message;
}

// Pictures decoded from one resource file are not kept once another file is loaded.
TEST(NamedImages, AnotherResourceFileDropsThePicturesOfTheFirst) {
    ASSERT_FALSE(PlatformImage::Named("vtb_add.tiff").IsNull());
    const std::string path =
        std::string(KAMBRIO_BINARY_DIR) + "/named-images-switch-" + std::to_string(getpid()) + ".rsrc";
    PlatformImage small(3, 2);
    small.Fill(0xFF112233);
    PlatformResourceFork fork;
    fork.Put({CPFourCC("PNGf"), 9000, 0, true, "vtb_add.tiff", small.PngData()});
    int16_t error = 0;
    ASSERT_TRUE(fork.WriteFile(path, error)) << error;
    ASSERT_TRUE(PlatformLoadAppResources(path));
    const PlatformImage other = PlatformImage::Named("vtb_add.tiff");
    EXPECT_EQ(other.Width(), 3);
    EXPECT_EQ(other.Pixel(1, 1), 0xFF112233u);
    // A file without it: no picture of that name any more.
    ASSERT_TRUE(PlatformResourceFork().WriteFile(path, error));
    ASSERT_TRUE(PlatformLoadAppResources(path));
    EXPECT_TRUE(PlatformImage::Named("vtb_add.tiff").IsNull());
    ASSERT_TRUE(PlatformLoadAppResources(""));
    EXPECT_EQ(PlatformImage::Named("vtb_add.tiff").Width(), 16);
    std::remove(path.c_str());
}

// A picture of the resources is decoded at its first use, its size read from the PNG's
// header before: a picture whose header is there but whose pixels are cut short (which
// the resource compiler refuses) is transparent at its size; bytes that do not start as
// a PNG give no picture.
TEST(NamedImages, APictureIsDecodedAtItsFirstUse) {
    const std::string path = std::string(KAMBRIO_BINARY_DIR) + "/named-images-cut-" + std::to_string(getpid()) + ".rsrc";
    PlatformImage whole(5, 3);
    whole.Fill(0xFF445566);
    const std::string png = whole.PngData();
    PlatformResourceFork fork;
    fork.Put({CPFourCC("PNGf"), 9000, 0, true, "entier.png", png});
    fork.Put({CPFourCC("PNGf"), 9001, 0, true, "coupe.png", png.substr(0, 40)});
    fork.Put({CPFourCC("PNGf"), 9002, 0, true, "autre.png", "GIF89a" + std::string(40, '\0')});
    int16_t error = 0;
    ASSERT_TRUE(fork.WriteFile(path, error)) << error;
    ASSERT_TRUE(PlatformLoadAppResources(path));
    const PlatformImage shown = PlatformImage::Named("entier.png");
    EXPECT_EQ(shown.Width(), 5);
    EXPECT_EQ(shown.Height(), 3);
    EXPECT_EQ(shown.Pixel(4, 2), 0xFF445566u);
    const PlatformImage cut = PlatformImage::Named("coupe.png");
    ASSERT_FALSE(cut.IsNull());
    EXPECT_EQ(cut.Width(), 5);
    EXPECT_EQ(cut.Pixel(1, 1), 0u);
    EXPECT_TRUE(PlatformImage::Named("autre.png").IsNull());
    ASSERT_TRUE(PlatformLoadAppResources(""));
    std::remove(path.c_str());
}
