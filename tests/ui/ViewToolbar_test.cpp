#include "core/CPCommandHandler.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTextEditing.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TestStrings.h"
#include "ui/CPControl.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPTextField.h"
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

namespace {

class NoCommands : public CPCommandHandler {
public:
    void BecomeTheTarget() override {}
    bool GetCommandState(uint32_t, bool*, bool*) override { return false; }
    bool DoCommand(uint32_t) override { return false; }
};

}  // namespace

TEST_F(ViewToolbarTest, ControlsTakeTheBandLookAndTheBandDrawsItsPicture) {
    NoCommands handler;
    CPBroadcaster broadcaster;
    auto* add = new CPImageButton(PStr("vtb_add.tiff").data, PStr("Ajouter").data, &handler, &broadcaster, 1,
                                  window.get(), band, 2, 0, 4, 30, 22, 0, kCPMomentaryButton, PStr("").data);
    auto* actions = new CPImagePullDownButton(PStr("vtb_action_arrow.tiff").data, PStr("Actions").data, &handler,
                                              &broadcaster, 2, window.get(), band, 3, 0, 4, 40, 22, 0, 0);
    auto* graphs = new CPSegmentedControl(&handler, &broadcaster, window.get(), band, 4, 0, 4, 200, 22, 0,
                                          kCPSegmentSelectOne, kCPSegmentedPlain);
    graphs->AddImageSegment(PStr("vtb_graph_histo.tiff").data, 10, false);
    graphs->AddImageSegment(PStr("vtb_graph_lines.tiff").data, 11, false);
    graphs->SelectSegment(1);
    auto* search = new CPTextField(&handler, &broadcaster, 5, window.get(), band, 5, 0, 4, 100, 22, 0, PStr("").data,
                                   false, 64, false);
    auto* count = new CPStaticText(&handler, &broadcaster, 6, window.get(), band, 6, 0, 6, 90, 20, 0,
                                   PStr("Solde").data);
    search->GetPlatformControl()->SetEnabled(false);
    count->GetPlatformStaticText()->SetSelectable(true);
    band->AddControl(add, kVUVViewToolbarLeft);
    band->AddControl(actions, kVUVViewToolbarLeft);
    band->AddControl(graphs, kVUVViewToolbarLeft);
    band->AddControl(search, kVUVViewToolbarStretching);
    band->AddControl(count, kVUVViewToolbarRight);

    EXPECT_EQ(add->GetPlatformButton()->BezelStyle(), PlatformBezelStyle::TexturedRounded);
    EXPECT_FALSE(actions->GetPlatformMenuControl()->ShowsArrow());
    // The segments' own width, not the 200 asked at creation, and the next item after it.
    EXPECT_LT(graphs->GetWidth(), 100);
    EXPECT_EQ(Left(search), Left(graphs) + graphs->GetWidth() + 5);
    auto* field = dynamic_cast<PlatformTextField*>(search->GetPlatformControl());
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->HasRoundedBezel());
    EXPECT_TRUE(field->IsEnabled());
    PlatformStaticText* label = count->GetPlatformStaticText();
    EXPECT_TRUE(label->IsEnabled());
    EXPECT_FALSE(label->IsSelectable());
    EXPECT_EQ(label->Font().size, 14);
    EXPECT_FALSE(label->Font().bold);
    EXPECT_EQ(Left(count) + count->GetWidth(), 395);  // widened for its larger text, still at the right

    window->Show();
    PlatformWindow* w = window->GetCocoaWindow();
    w->SetFrame(PlatformMakeRect(100, 100, 400, 30));
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(), std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/kit/view-toolbar.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/kit/view-toolbar-", {}, message))
        << message;
}

TEST(PageTabsView, AddingATabIsRefused) {
    NoCommands handler;
    CPPageTabsView tabs(&handler);
    EXPECT_FALSE(tabs.AddTab(PStr("Accueil").data, 12));
    EXPECT_EQ(tabs.GetCommandHandler(), &handler);
}
