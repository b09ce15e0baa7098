// What a screen reader is told of the toolkit's own bands and pictures: the display's
// toolbar is a named group, a picture is passed over.
#include "platform/wm/PlatformWindow.h"
#include "cocoa/CocoaControls.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "platform/gfx/PlatformCGContext.h"
#include "tests/support/HeadlessFixture.h"
#include "ui/CPSimplePanes.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class OwnPanesAccessibility : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    }
    void TearDown() override {
        window.reset();
        HeadlessFixture::TearDown();
    }
    std::unique_ptr<CPWindow> window;
};

}  // namespace

TEST_F(OwnPanesAccessibility, TheToolbarIsANamedGroupAndPicturesArePassedOver) {
    auto band = std::make_unique<CPViewToolbarView>(window.get(), nullptr, 1, 0, 0, 400, 30, 0, false);
    PlatformAccessibleInfo info;
    band->DescribeAccessibility(info);
    EXPECT_EQ(info.role, PlatformAccessibleRole::Group);
    EXPECT_EQ(info.name, "Barre d'outils de l'affichage");

    auto image = std::make_unique<CPImageView>(reinterpret_cast<const unsigned char*>("\x0a" "fond.png  "), window.get(),
                                               nullptr, 2, 0, 40, 100, 100, 0);
    PlatformAccessibleInfo picture;
    picture.focusable = true;
    image->DescribeAccessibility(picture);
    EXPECT_EQ(picture.role, PlatformAccessibleRole::Decoration);
    EXPECT_TRUE(picture.name.empty());
    EXPECT_FALSE(picture.focusable);
}

// An application picture lands upright in its rectangle whichever way the context runs:
// a flipped view's (y down) and a page's (y up).
TEST(ApplicationImage, IsUprightInAFlippedViewAndOnAPage) {
    // Red above, blue below.
    PlatformImage picture(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) picture.SetPixel(x, y, y < 2 ? 0xFFFF0000u : 0xFF0000FFu);
    CocoaRegisterImage("test_red_over_blue.png", picture);
    for (bool flipped : {true, false}) {
        SCOPED_TRACE(flipped ? "view" : "page");
        PlatformImage target(40, 40);
        auto context = PlatformCGContext::ForImage(target, flipped);
        CPQuartzGraphicEnv env(context.get(), Rect{0, 0, 40, 40}, flipped);
        EXPECT_TRUE(CPDrawApplicationImage(&env, "test_red_over_blue.png", Rect{4, 10, 20, 26}));
        context.reset();
        EXPECT_EQ(target.Pixel(18, 6), 0xFFFF0000u);   // the rectangle's top: red
        EXPECT_EQ(target.Pixel(18, 17), 0xFF0000FFu);  // its bottom: blue
        EXPECT_EQ(target.Pixel(18, 30), 0u);           // nothing drawn outside it
    }
}
