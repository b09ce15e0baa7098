#include "cocoa/CocoaBoxTabViews.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TestStrings.h"
#include "ui/CPSimplePanes.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

class Counting : public CPTabView {
public:
    using CPTabView::CPTabView;
    void HandleSelectionChanged() override { ++changes; }
    int changes = 0;
};

class SimplePanes : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
        window->Show();
    }
    void TearDown() override {
        window.reset();
        HeadlessFixture::TearDown();
    }
    void Click(PlatformView* v, float x, float y) {
        const PlatformFPoint p = v->ConvertToWindow({x, y});
        PlatformEvent e = Mouse(PlatformEventKind::MouseDown, window->GetCocoaWindow()->Id(), p.x, p.y);
        PlatformWindowServer::Shared().Route(e);
        e.kind = PlatformEventKind::MouseUp;
        PlatformWindowServer::Shared().Route(e);
    }
    std::unique_ptr<CPWindow> window;
};

}  // namespace

TEST_F(SimplePanes, TabsByIdAndPosition) {
    Counting tabs(window.get(), nullptr, 1, 0, 0, 400, 300, 0);
    CocoaTabViewController& c = *tabs.Controller();
    for (int32_t id : {10, 20, 30}) c.addTabItem("Onglet " + std::to_string(id), id);
    EXPECT_EQ(c.tabItemIndexWithID(20), 2);
    EXPECT_EQ(c.nthTabItemID(3), 30);
    EXPECT_TRUE(c.insertTabItem("Quinze", 15, 20));
    EXPECT_FALSE(c.insertTabItem("Non", 16, 99));
    EXPECT_EQ(tabs.GetNbOfTabItems(), 4);
    const int32_t order[] = {10, 15, 20, 30};
    for (short i = 1; i <= 4; ++i) EXPECT_EQ(c.nthTabItemID(i), order[i - 1]);
    EXPECT_TRUE(c.removeTabItemWithID(20));
    EXPECT_FALSE(c.removeTabItemWithID(20));
    EXPECT_EQ(c.tabItemIndexWithID(20), 0);
    EXPECT_EQ(c.tabItemViewWithID(20), nullptr);

    // A click on a tab tells the pane once.
    const int before = tabs.changes;
    const PlatformFRect second = c.tabView()->TabRect(1);
    Click(c.tabView(), second.origin.x + 4, 8);
    EXPECT_EQ(tabs.changes, before + 1);
    EXPECT_EQ(tabs.GetSelectedTabItem(), 15u);
}

TEST_F(SimplePanes, SubPanesBecomeTabs) {
    CPTabView tabs(window.get(), nullptr, 1, 0, 0, 400, 300, 0);
    CPView first(nullptr, &tabs, 1, 0, 0, -1, -1, 0);
    CPView second(nullptr, &tabs, 2, 0, 0, -1, -1, 0);
    EXPECT_EQ(tabs.GetNbOfTabItems(), 2);
    tabs.SelectTabItem(2);
    EXPECT_TRUE(first.GetCocoaView()->Superview()->IsHidden());
    EXPECT_FALSE(second.GetCocoaView()->Superview()->IsHidden());
    EXPECT_TRUE(second.GetCocoaView()->IsVisibleInWindow());
    // Filling sub-panes take the content area.
    EXPECT_EQ(second.GetCocoaView()->Frame().size, tabs.Controller()->tabView()->ContentRect().size);
    first.DetachFromParent();
    second.DetachFromParent();
}

TEST_F(SimplePanes, BoxTypesAndTitle) {
    struct Case {
        uint8_t type;
        PlatformBoxType kind;
    } cases[] = {{0, PlatformBoxType::Primary}, {2, PlatformBoxType::Secondary}, {5, PlatformBoxType::Primary}};
    for (const Case& c : cases) {
        CPBoxView box(window.get(), nullptr, 1, 0, 0, 200, 100, 0, c.type, nullptr);
        EXPECT_EQ(box.Controller()->box()->BoxType(), c.kind) << int(c.type);
    }
    CPBoxView box(window.get(), nullptr, 1, 0, 0, 200, 100, 0, 1, PStr("Options").data);
    EXPECT_TRUE(box.Controller()->box()->ShowsTitle());
    const float withTitle = box.Controller()->contentView()->Frame().origin.y;
    box.SetTitle(PStr("").data);
    EXPECT_FALSE(box.Controller()->box()->ShowsTitle());
    EXPECT_LT(box.Controller()->contentView()->Frame().origin.y, withTitle);
}

TEST_F(SimplePanes, TextViewTextAndSizing) {
    CPTextView view(nullptr, window.get(), nullptr, 1, 0, 0, 300, 200, 2 | 16);
    CPText empty;
    view.GetText(empty);
    EXPECT_EQ(empty.text, nullptr);

    const char bytes[] = "Notes \x8Et\x8E\0cach\x8E";
    view.SetText(bytes, sizeof bytes - 1);
    EXPECT_EQ(view.Controller()->text(), "Notes été");
    EXPECT_FALSE(view.TextIsSelected());
    view.Controller()->setText("Remplacé");
    EXPECT_EQ(view.Controller()->text(), "Remplacé");
    CPText out;
    view.GetText(out);
    ASSERT_NE(out.text, nullptr);
    EXPECT_EQ(std::string(*out.text, PlatformGetHandleSize(out.text)), "Remplac\x8E");
    // Undo brings the text that setText replaced, as typing would.
    view.GetPlatformTextView()->PerformEditAction(PlatformEditAction::Undo);
    EXPECT_EQ(view.Controller()->text(), "Notes été");

    // The text view follows the visible area of its scroll view.
    window->GetCocoaWindow()->SetFrame(PlatformMakeRect(100, 100, 500, 400));
    view.GetCocoaView()->SetFrame(PlatformMakeRect(0, 0, 420, 260));
    EXPECT_EQ(view.GetPlatformTextView()->Frame().size, view.Controller()->scrollView()->ContentView()->Frame().size);
}

TEST(MessageView, TextSizeFollowsTheWidth) {
    CPMessageView view(nullptr, nullptr, 1, 0, 0, 300, 100, 0, 24, 600, nullptr);
    EXPECT_EQ(view.TextSizeFor(300), 14);
    EXPECT_EQ(view.TextSizeFor(500), 20);
    EXPECT_EQ(view.TextSizeFor(700), 24);
}

TEST(MessageView, AScreenReaderReadsTheMessageAsALabelFollowingItsChanges) {
    CPMessageView view(nullptr, nullptr, 1, 0, 0, 300, 100, 0, 24, 600,
                       reinterpret_cast<const unsigned char*>("\x14" "Aucune op\x8Eration\rici"));
    PlatformAccessibleInfo info = view.GetCocoaView()->AccessibleInfo();
    EXPECT_EQ(info.role, PlatformAccessibleRole::Label);
    EXPECT_EQ(info.name, "Aucune opération ici");
    view.SetMessage(reinterpret_cast<const unsigned char*>("\x05" "Autre"));
    EXPECT_EQ(view.GetCocoaView()->AccessibleInfo().name, "Autre");
}
