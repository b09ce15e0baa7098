// What a screen reader is told of the toolkit's own bands and pictures: the display's
// toolbar is a named group, a picture is passed over.
#include "platform/wm/PlatformWindow.h"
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
