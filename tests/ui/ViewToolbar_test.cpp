#include "tests/support/HeadlessFixture.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

namespace {

class ViewToolbarTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
        band = new CPViewToolbarView(window.get(), nullptr, 1, 0, 0, 400, 30, 0, false);
    }
    void TearDown() override {
        delete band;
        window.reset();
        HeadlessFixture::TearDown();
    }
    CPPane* Control(short width, short top = 4) { return new CPView(nullptr, band, 2, 0, top, width, 20, 0); }
    static short Left(CPPane* p) {
        short h = 0, v = 0;
        p->GetPosition(&h, &v);
        return h;
    }
    static short Top(CPPane* p) {
        short h = 0, v = 0;
        p->GetPosition(&h, &v);
        return v;
    }

    std::unique_ptr<CPWindow> window;
    CPViewToolbarView* band = nullptr;
};

}  // namespace

TEST_F(ViewToolbarTest, LeftRightAndStretchingItems) {
    CPPane* button = Control(60);
    CPPane* popup = Control(80);
    CPPane* search = Control(100);
    band->AddControl(button, kVUVViewToolbarLeft);
    band->AddControl(search, kVUVViewToolbarStretching);
    band->AddControl(popup, kVUVViewToolbarRight);
    EXPECT_EQ(Left(button), 5);
    EXPECT_EQ(Left(popup), 315);
    EXPECT_EQ(Left(search), 70);
    EXPECT_EQ(search->GetWidth(), 240);
    EXPECT_EQ(Top(search), 4);  // vertical places kept
    EXPECT_EQ(button->GetResizing(), 12);
    EXPECT_EQ(popup->GetResizing(), 2);
    EXPECT_EQ(search->GetResizing(), 16);

    // No room left: the stretching item stays as it was.
    CPPane* wide = Control(235);  // leaves 400 - 90 - 310 = 0
    band->AddControl(wide, kVUVViewToolbarLeft);
    EXPECT_EQ(Left(wide), 70);
    EXPECT_EQ(Left(search), 70);
    EXPECT_EQ(search->GetWidth(), 240);

    // Removing lays out again; a control not in the band only does that.
    band->RemoveControl(wide, true);
    CPView stranger(window.get(), nullptr, 9, 0, 0, 10, 10, 0);
    band->RemoveControl(&stranger, false);
    EXPECT_EQ(band->GetItems().size(), 3u);
    EXPECT_EQ(search->GetWidth(), 240);
}

TEST_F(ViewToolbarTest, LeftItemsFollowEachOtherAndRaisedControlsMoveUp) {
    CPPane* a = Control(30);
    CPPane* b = Control(40);
    band->AddControl(a, kVUVViewToolbarLeft);
    band->AddControl(b, kVUVViewToolbarLeft);
    EXPECT_EQ(Left(a), 5);
    EXPECT_EQ(Left(b), 40);

    CPViewToolbarView raised(window.get(), nullptr, 3, 0, 40, 400, 30, 0, true);
    CPPane* c = new CPView(nullptr, &raised, 4, 0, 6, 30, 20, 0);
    raised.AddControl(c, kVUVViewToolbarLeft);
    EXPECT_EQ(Top(c), 4);
    raised.RemoveControls(false);
    EXPECT_TRUE(raised.GetItems().empty());
    delete c;
}
