#include "cocoa/CocoaSplitViewController.h"
#include "tests/support/HeadlessFixture.h"
#include "ui/CPSplitView.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class IdlePane : public CPView {
public:
    IdlePane(CPSplitView* split, uint32_t id, long width, long height)
        : CPView(nullptr, split, id, 0, 0, width, height, 16 | 32) {}
    void SpendIdleTime() override { ++idle; }
    int idle = 0;
};

class MinSplit : public CPSplitView {
public:
    using CPSplitView::CPSplitView;
    short GetMinimumSize(short index) override { return index == 1 ? m1 : m2; }
    short m1 = 100, m2 = 100;
};

std::string Frames(CPSplitView& split) { return split.GetCocoaView()->DumpValue(); }

// A window holding a split view of two panes.
struct Scene {
    explicit Scene(bool horizontal, long width = 401, long height = 201) {
        split = std::make_unique<MinSplit>(&window, nullptr, 1, 0, 0, width, height, 16 | 32, horizontal);
        first = std::make_unique<IdlePane>(split.get(), 1, horizontal ? width : 120, horizontal ? 80 : height);
        second = std::make_unique<IdlePane>(split.get(), 2, 10, 10);
    }
    ~Scene() {
        first->DetachFromParent();
        second->DetachFromParent();
        split->DetachFromParent();
    }
    CocoaSplitViewController* controller() { return split->Controller(); }
    CPWindow window{nullptr, kCPDocumentWindow, nullptr, 0, nullptr};
    std::unique_ptr<MinSplit> split;
    std::unique_ptr<IdlePane> first, second;
};

}  // namespace

using SplitView = HeadlessFixture;

TEST(SplitViewFit, LengthsFitTheViewAndTheMinimums) {
    struct Case {
        int32_t wanted, length, m1, m2, fitted;
    } cases[] = {
        {120, 200, 100, 300, 50},  // minimums that do not fit share the length in proportion
        {180, 200, 0, 50, 150},    // the second keeps its minimum
        {120, 200, 100, 50, 120},  // fits as it is
        {-5, 200, 0, 0, -5},       // nothing to fit
    };
    for (const Case& c : cases)
        EXPECT_EQ(CocoaSplitViewController::FitLength(c.wanted, c.length, c.m1, c.m2), c.fitted) << c.wanted;
}

TEST_F(SplitView, PositionsAreFittedAndSideBySideOrStacked) {
    Scene side(false);
    EXPECT_FALSE(side.split->IsHorizontal());
    EXPECT_EQ(side.split->GetPosition(1), 120);  // the first layout takes the first pane's length
    EXPECT_EQ(Frames(*side.split), "vertical wanted=120 0,0,120,201 121,0,280,201");
    side.split->SetPosition(1, 350);  // leaves the second its whole minimum of 100 beside the divider
    EXPECT_EQ(side.split->GetPosition(1), 300);
    EXPECT_EQ(Frames(*side.split), "vertical wanted=300 0,0,300,201 301,0,100,201");
    EXPECT_EQ(side.first->GetWidth(), 300);
    EXPECT_EQ(side.split->GetMinimumSize(1), 100);
    EXPECT_EQ(side.split->CPSplitView::GetMinimumSize(1), 100);
    EXPECT_EQ(side.split->CPSplitView::GetMaximumSize(7), 10000);

    Scene stacked(true);
    stacked.split->SetPosition(1, 90);
    EXPECT_EQ(Frames(*stacked.split), "stacked wanted=90 0,0,401,90 0,91,401,110");
    // A resize keeps the first pane's length, fitted to the new length (minimums shared when they do not fit).
    stacked.split->ResizeTo(401, 150, false);
    EXPECT_EQ(Frames(*stacked.split), "stacked wanted=90 0,0,401,74 0,75,401,75");
    stacked.split->ResizeTo(401, 301, false);
    EXPECT_EQ(Frames(*stacked.split), "stacked wanted=90 0,0,401,90 0,91,401,210");
}

TEST_F(SplitView, CollapsingOneAtATime) {
    Scene s(false);
    s.split->SetPosition(1, 150);
    s.split->CollapseSubView(1, false);
    EXPECT_TRUE(s.split->IsSubViewCollapsed(1));
    EXPECT_EQ(Frames(*s.split), "vertical wanted=150 collapsed=1 0,0,0,201 0,0,401,201");
    s.controller()->setDisplayCollapsedDivider(true);
    EXPECT_EQ(Frames(*s.split), "vertical wanted=150 collapsed=1 0,0,0,201 1,0,400,201");
    // Collapsing the other one uncollapses the first.
    s.split->CollapseSubView(2, false);
    EXPECT_FALSE(s.split->IsSubViewCollapsed(1));
    EXPECT_EQ(Frames(*s.split), "vertical wanted=150 collapsed=2 0,0,400,201 401,0,0,201");
    // While the pane says a collapse is under way, minimums and collapsed states do not count.
    s.split->SetCollapsing(true);
    s.split->SetPosition(1, 380);
    EXPECT_EQ(Frames(*s.split), "vertical wanted=380 collapsed=2 0,0,380,201 381,0,20,201");
    s.split->SetCollapsing(false);
    s.split->UncollapseSubView(2, false);
    EXPECT_EQ(Frames(*s.split), "vertical wanted=380 0,0,300,201 301,0,100,201");
    EXPECT_FALSE(s.split->IsSubViewCollapsed(3));
}

TEST_F(SplitView, AnimatedCollapseTakesTwoSecondsOfPumpTime) {
    Scene s(true);
    s.split->SetPosition(1, 80);
    s.first->StartIdleTime(6);
    const uint32_t start = PlatformEventPump::Shared().Now();
    s.split->CollapseSubView(1, true);
    EXPECT_EQ(PlatformEventPump::Shared().Now() - start, 120u);
    EXPECT_EQ(s.first->idle, 0);  // idle time waits while the animation blocks
    // The collapsed pane slid out at the top, full size; the next layout gives it no length.
    EXPECT_EQ(Frames(*s.split), "stacked wanted=80 collapsed=1 0,-80,401,80 0,0,401,201");
    s.split->ResizeTo(401, 200, false);
    EXPECT_EQ(Frames(*s.split), "stacked wanted=80 collapsed=1 0,0,401,0 0,0,401,200");
    s.split->UncollapseSubView(1, true);
    // Two minimums of 100 and the divider need 201: the 199 left share in proportion.
    EXPECT_EQ(Frames(*s.split), "stacked wanted=80 0,0,401,99 0,100,401,100");
    s.first->StopIdleTime();
}

TEST_F(SplitView, DraggingTheDividerRecordsTheWantedLength) {
    Scene s(false);
    s.split->SetPosition(1, 150);
    s.window.Show();
    const uint32_t id = s.window.GetCocoaWindow()->Id();
    // Pressed just left of the divider line: inside its grab band, so the panes do not get it.
    input = {Mouse(PlatformEventKind::MouseDown, id, 149, 50), Mouse(PlatformEventKind::MouseDragged, id, 200, 60),
             Mouse(PlatformEventKind::MouseDragged, id, 20, 60), Mouse(PlatformEventKind::MouseUp, id, 250, 60)};
    PlatformEventPump::Shared().RunMain();
    EXPECT_EQ(s.split->GetPosition(1), 251);
    EXPECT_EQ(Frames(*s.split), "vertical wanted=251 0,0,251,201 252,0,149,201");
    // Dragged to the far right: the second pane keeps its minimum.
    input = {Mouse(PlatformEventKind::MouseDown, id, 251, 50), Mouse(PlatformEventKind::MouseUp, id, 399, 60)};
    PlatformEventPump::Shared().RunMain();
    EXPECT_EQ(Frames(*s.split), "vertical wanted=399 0,0,300,201 301,0,100,201");
    // Left of the first minimum: held at it.
    input = {Mouse(PlatformEventKind::MouseDown, id, 301, 50), Mouse(PlatformEventKind::MouseUp, id, 30, 60)};
    PlatformEventPump::Shared().RunMain();
    EXPECT_EQ(s.split->GetPosition(1), 100);
}
