#include "cocoa/CocoaScrollerViewController.h"
#include "tests/support/HeadlessFixture.h"
#include "ui/CPScrollerView.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A scrolling pane that lives in a scroller and notes what reaches it.
class Sheet : public CPScrollingView {
public:
    Sheet(CPScrollerView* scroller, uint32_t id, long left, long top, long width, long height)
        : CPScrollingView(nullptr, scroller, id, left, top, width, height, 0), fScroller(scroller) {}
    CPScrollerView* GetScrollerView() override { return fScroller; }
    void ScrolledBy(long dh, long dv, bool) override { scrolled.push_back(dh * 1000 + dv); }
    bool ClickInside(CPGraphicEnv*, Point p, short, short clicks, short modifiers) override {
        click = p;
        clickCount = clicks;
        clickModifiers = modifiers;
        return true;
    }
    std::vector<long> scrolled;
    Point click{-1, -1};
    short clickCount = 0, clickModifiers = 0;

private:
    CPScrollerView* fScroller;
};

class Bare : public CPScrollingView {
public:
    using CPScrollingView::CPScrollingView;
    void ScrolledBy(long, long, bool) override { ++scrolledBy; }
    void GetClipRect(Rect* r) override { *r = Rect{10, 10, 50, 60}; }
    int scrolledBy = 0;
};

::testing::AssertionResult At(Point p, short v, short h) {
    if (p.v == v && p.h == h) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "point is (v " << p.v << ", h " << p.h << ")";
}

}  // namespace

using Scrolling = HeadlessFixture;

TEST_F(Scrolling, ImageFramesAndBareScrolling) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    Bare view(&window, nullptr, 1, 20, 10, 100, 80, 0);
    Rect image{10, 20, 90, 120};
    view.SetImageFrame(image, false);
    view.ResizeImageTo(500, 300, false);
    Rect frame;
    view.GetImageFrame(&frame);
    EXPECT_EQ(frame, (Rect{0, 0, 300, 500}));
    EXPECT_EQ(view.GetImageWidth(), 500);

    view.GetCocoaView()->SetNeedsDisplay(false);
    view.ScrollBy(0, 0, true);  // nothing at all
    EXPECT_EQ(view.scrolledBy, 0);
    EXPECT_FALSE(view.GetCocoaView()->NeedsDisplay());
    view.ScrollBy(5, 7, true);
    long h = 0, v = 0;
    view.GetScrollPosition(&h, &v);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(view.scrolledBy, 1);

    Point outside{2, 3};
    EXPECT_FALSE(view.IsValidMousePos(outside));
    view.MakeValidMousePos(&outside);
    EXPECT_TRUE(At(outside, 10, 10));
    Point edge{10, 30};
    EXPECT_FALSE(view.IsValidMousePos(edge));
    Point inside{20, 30};
    EXPECT_TRUE(view.IsValidMousePos(inside));
}

TEST_F(Scrolling, ScrollerPlacesMainAndOtherViews) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    window.Show();
    CPScrollerView scroller(&window, nullptr, 1, 0, 0, 200, 100, 0);
    Rect inside;
    scroller.GetInsideFrame(&inside);
    EXPECT_EQ(inside, (Rect{0, 0, 85, 185}));

    Sheet main(&scroller, 1, 40, 0, 50, 50);   // the main scrolling pane, right of the labels
    Sheet labels(&scroller, 2, 0, 0, 40, 50);  // row labels
    scroller.SetScrollingView(&main);
    CocoaScrollerViewController* c = scroller.Controller();
    // A document smaller than the visible area takes the visible area's size.
    EXPECT_EQ(c->documentView()->Frame().size, (PlatformFSize{200, 100}));

    main.ResizeImageTo(600, 400, false);
    EXPECT_EQ(c->documentView()->Frame().size, (PlatformFSize{640, 400}));
    EXPECT_EQ(labels.GetCocoaView()->Frame().size, (PlatformFSize{40, 400}));

    scroller.ScrollTo(40, 30, false);
    EXPECT_EQ(main.GetCocoaView()->Frame().origin, (PlatformFPoint{80, 0}));
    EXPECT_EQ(main.GetCocoaView()->Bounds().origin, (PlatformFPoint{40, 0}));
    EXPECT_EQ(labels.GetCocoaView()->Frame().origin, (PlatformFPoint{40, 0}));
    EXPECT_EQ(labels.GetCocoaView()->Bounds().origin, (PlatformFPoint{0, 0}));

    // The wheel: 3 up from 30.
    scroller.MouseWheel(nullptr, Point{}, true, 3, 0);
    long h = 0, v = 0;
    scroller.GetScrollPosition(&h, &v);
    EXPECT_EQ(h, 40);
    EXPECT_EQ(v, 27);
    // Scrolling stays within the document.
    main.ScrollBy(10000, 10000, false);
    main.GetScrollPosition(&h, &v);
    EXPECT_EQ(h, 440);
    EXPECT_EQ(v, 300);

    scroller.SetBackgroundColor(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
    EXPECT_NEAR(c->backgroundColor()->r, 0.9999847, 1e-7);

    // A click on the background reaches the main pane in its own coordinates.
    scroller.ScrollTo(0, 0, false);
    PlatformEvent e = Mouse(PlatformEventKind::MouseDown, window.GetCocoaWindow()->Id(), 150, 60, 2, 0x800);
    c->documentView()->MouseDown(e);
    EXPECT_TRUE(At(main.click, 60, 110));
    EXPECT_EQ(main.clickCount, 2);
    EXPECT_EQ(main.clickModifiers, 0x800);

    main.DetachFromParent();
    labels.DetachFromParent();
    scroller.DetachFromParent();
}
