#include "platform/kit/PlatformSplitView.h"
#include "platform/kit/PlatformViewAnimation.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class Filled : public PlatformView {
public:
    Filled(PlatformFRect frame, PlatformRGBA colour) : PlatformView(frame), fColour(colour) {}
    void Draw(PlatformCGContext& c, PlatformFRect) override {
        c.SetRGBFillColor(fColour);
        c.FillRect(Bounds());
    }

private:
    PlatformRGBA fColour;
};

struct Recorder : PlatformAnimationDelegate {
    void AnimationDidEnd(PlatformViewAnimation&) override {
        ++ended;
        if (throws) throw std::runtime_error("program failure");
    }
    void AnimationDidStop(PlatformViewAnimation&) override { ++stopped; }
    int ended = 0, stopped = 0;
    bool throws = false;
};

std::string Frame(const PlatformView& v) {
    const PlatformFRect f = v.Frame();
    return std::to_string(int(f.origin.x)) + "," + std::to_string(int(f.origin.y)) + "," +
           std::to_string(int(f.size.width)) + "," + std::to_string(int(f.size.height));
}

}  // namespace

using KitAnimation = HeadlessFixture;
using KitSplitView = HeadlessFixture;

TEST(KitAnimationCurve, EndsAndMiddles) {
    for (auto curve : {PlatformAnimationCurve::EaseInOut, PlatformAnimationCurve::EaseIn,
                       PlatformAnimationCurve::EaseOut, PlatformAnimationCurve::Linear}) {
        EXPECT_EQ(PlatformViewAnimation::CurveValue(curve, 0), 0);
        EXPECT_EQ(PlatformViewAnimation::CurveValue(curve, 1), 1);
        EXPECT_EQ(PlatformViewAnimation::CurveValue(curve, 2), 1);  // held at the end
    }
    EXPECT_FLOAT_EQ(PlatformViewAnimation::CurveValue(PlatformAnimationCurve::EaseInOut, 0.5f), 0.5f);
    EXPECT_LT(PlatformViewAnimation::CurveValue(PlatformAnimationCurve::EaseIn, 0.5f), 0.5f);
    EXPECT_GT(PlatformViewAnimation::CurveValue(PlatformAnimationCurve::EaseOut, 0.5f), 0.5f);
}

TEST_F(KitAnimation, BlockingFrameAnimationRunsOnVirtualTimeAndKeepsIdleTimersWaiting) {
    PlatformView host(PlatformMakeRect(0, 0, 200, 100));
    PlatformView v(PlatformMakeRect(0, 0, 50, 50));
    host.AddSubview(&v);
    int idle = 0;
    PlatformTimer* t = PlatformTimer::Schedule(0.1, true, {PlatformRunLoopMode::Default}, [&] { ++idle; });
    Recorder r;
    PlatformViewAnimation a({{&v, PlatformMakeRect(10, 0, 50, 50), PlatformMakeRect(110, 20, 80, 50)}});
    a.SetDuration(1.0);
    a.SetDelegate(&r);
    const uint32_t begin = PlatformEventPump::Shared().Now();
    a.Start();
    EXPECT_EQ(PlatformEventPump::Shared().Now() - begin, 60u);
    EXPECT_EQ(Frame(v), "110,20,80,50");
    EXPECT_FALSE(a.IsAnimating());
    EXPECT_EQ(r.ended, 1);
    EXPECT_EQ(idle, 0);
    t->Invalidate();
}

TEST_F(KitAnimation, NonBlockingFadeOutEndsHiddenAndToldByDelegate) {
    PlatformWindow w(PlatformWindowKind::Document, PlatformMakeRect(0, 0, 40, 40), "Fondu");
    Filled root(PlatformMakeRect(0, 0, 40, 40), {1, 1, 1, 1});
    Filled red(PlatformMakeRect(0, 0, 20, 20), {1, 0, 0, 1});
    root.AddSubview(&red);
    w.SetContentView(&root);
    Recorder r;
    PlatformViewAnimation a({{&red, {}, {}, PlatformAnimationEffect::FadeOut}});
    a.SetDuration(1.0);
    a.SetBlocking(false);
    a.SetDelegate(&r);
    const uint32_t begin = PlatformEventPump::Shared().Now();
    a.Start();
    EXPECT_TRUE(a.IsAnimating());
    EXPECT_EQ(PlatformEventPump::Shared().Now(), begin);  // returned at once
    PlatformEventPump::Shared().AdvanceTo(begin + 30, PlatformRunLoopMode::Default);
    EXPECT_NEAR(red.AlphaValue(), 0.5f, 0.01f);
    w.Display();
    // Half red over white.
    const uint32_t mid = w.Backing().Pixel(5, 5);
    EXPECT_EQ(mid >> 16 & 0xFF, 0xFFu);
    EXPECT_NEAR(double(mid >> 8 & 0xFF), 128, 2);
    EXPECT_EQ(w.Backing().Pixel(30, 30), 0xFFFFFFFFu);
    PlatformEventPump::Shared().AdvanceTo(begin + 61, PlatformRunLoopMode::Default);
    EXPECT_FALSE(a.IsAnimating());
    EXPECT_TRUE(red.IsHidden());
    EXPECT_EQ(red.AlphaValue(), 1);  // ready to be shown again
    EXPECT_EQ(r.ended, 1);
    EXPECT_EQ(r.stopped, 0);
}

TEST_F(KitAnimation, StoppedAnimationsLeaveViewsWhereTheyAre) {
    PlatformView v(PlatformMakeRect(0, 0, 10, 10));
    PlatformView f(PlatformMakeRect(0, 0, 10, 10));
    f.SetHidden(true);
    Recorder r;
    PlatformViewAnimation a({{&v, {}, PlatformMakeRect(100, 0, 10, 10)}, {&f, {}, {}, PlatformAnimationEffect::FadeIn}});
    a.SetDuration(2.0);
    a.SetCurve(PlatformAnimationCurve::Linear);
    a.SetBlocking(false);
    a.SetDelegate(&r);
    a.Start();
    EXPECT_FALSE(f.IsHidden());  // a fade-in shows the view at once, transparent
    PlatformEventPump::Shared().AdvanceTo(PlatformEventPump::Shared().Now() + 60, PlatformRunLoopMode::Default);
    a.Stop();
    EXPECT_EQ(Frame(v), "50,0,10,10");
    EXPECT_NEAR(f.AlphaValue(), 0.5f, 0.01f);
    EXPECT_EQ(r.stopped, 1);
    EXPECT_EQ(r.ended, 0);
    PlatformEventPump::Shared().AdvanceTo(PlatformEventPump::Shared().Now() + 120, PlatformRunLoopMode::Default);
    EXPECT_EQ(Frame(v), "50,0,10,10");

    // A blocking one stopped from a timer of the tracking mode ends at the next frame.
    PlatformViewAnimation b({{&v, {}, PlatformMakeRect(0, 0, 10, 10)}});
    b.SetDuration(2.0);
    b.SetDelegate(&r);
    PlatformTimer::Schedule(0.5, false, {PlatformRunLoopMode::EventTracking}, [&] { b.Stop(); });
    const uint32_t begin = PlatformEventPump::Shared().Now();
    b.Start();
    EXPECT_LE(PlatformEventPump::Shared().Now() - begin, 32u);
    EXPECT_EQ(r.stopped, 2);
    EXPECT_NE(Frame(v), "0,0,10,10");
}

TEST_F(KitAnimation, DelegateFailureStaysInTheKit) {
    PlatformView v(PlatformMakeRect(0, 0, 10, 10));
    Recorder r;
    r.throws = true;
    PlatformViewAnimation a({{&v, {}, PlatformMakeRect(5, 5, 10, 10)}});
    a.SetDuration(0);
    a.SetDelegate(&r);
    EXPECT_NO_THROW(a.Start());
    EXPECT_EQ(r.ended, 1);
    EXPECT_EQ(Frame(v), "5,5,10,10");
}

namespace {

struct Limits : PlatformSplitViewDelegate {
    float ConstrainMinCoordinate(PlatformSplitView&, float p, int) override {
        if (throws) throw std::runtime_error("program failure");
        return std::max(p, 40.0f);
    }
    float ConstrainMaxCoordinate(PlatformSplitView&, float p, int) override { return std::min(p, 150.0f); }
    float ConstrainSplitPosition(PlatformSplitView&, float p, int index) override {
        last = p;
        lastIndex = index;
        return p;
    }
    float last = -1;
    int lastIndex = -1;
    bool throws = false;
};

}  // namespace

TEST_F(KitSplitView, SubviewsShareTheLengthAndDividersMoveWithinTheDelegatesLimits) {
    PlatformWindow w(PlatformWindowKind::Document, PlatformMakeRect(0, 0, 302, 100), "Partage");
    PlatformSplitView split(PlatformMakeRect(0, 0, 302, 100));
    PlatformView a(PlatformMakeRect(0, 0, 100, 100)), b(PlatformMakeRect(0, 0, 100, 100)),
        c(PlatformMakeRect(0, 0, 100, 100));
    split.AddSubview(&a);
    split.AddSubview(&b);
    split.AddSubview(&c);
    split.SetVertical(true);  // lays them out side by side
    EXPECT_EQ(split.DumpValue(), "vertical 0,0,100,100 101,0,100,100 202,0,100,100");
    // A resize shares the new length in proportion.
    split.SetFrame(PlatformMakeRect(0, 0, 152, 100));
    EXPECT_EQ(split.DumpValue(), "vertical 0,0,50,100 51,0,50,100 102,0,50,100");
    split.SetFrame(PlatformMakeRect(0, 0, 302, 100));

    Limits limits;
    split.SetDelegate(&limits);
    w.SetContentView(&split);
    w.OrderFront();
    const uint32_t id = w.Id();
    // The second divider, dragged right past the maximum, then left past the first view.
    input = {Mouse(PlatformEventKind::MouseDown, id, 201, 50), Mouse(PlatformEventKind::MouseDragged, id, 260, 50),
             Mouse(PlatformEventKind::MouseUp, id, 280, 50)};
    PlatformEventPump::Shared().RunMain();
    EXPECT_EQ(limits.lastIndex, 1);
    EXPECT_EQ(limits.last, 150);
    EXPECT_EQ(split.DumpValue(), "vertical 0,0,100,100 101,0,49,100 151,0,151,100");
    input = {Mouse(PlatformEventKind::MouseDown, id, 100, 50), Mouse(PlatformEventKind::MouseUp, id, 5, 50)};
    PlatformEventPump::Shared().RunMain();
    EXPECT_EQ(split.DumpValue(), "vertical 0,0,40,100 41,0,109,100 151,0,151,100");
    // A press on a subview is the subview's.
    EXPECT_EQ(split.HitTest({60, 50}), &b);
    EXPECT_EQ(split.HitTest({40, 50}), &split);

    // A failing delegate leaves the position as proposed.
    limits.throws = true;
    EXPECT_NO_THROW(split.SetPosition(20, 0));
    EXPECT_EQ(split.DumpValue(), "vertical 0,0,20,100 21,0,129,100 151,0,151,100");
    split.SetDelegate(nullptr);
    w.SetContentView(nullptr);
}

TEST_F(KitSplitView, CollapsedSubviewsGiveTheirRoomAndTakeItBack) {
    PlatformSplitView split(PlatformMakeRect(0, 0, 201, 80));
    PlatformView a(PlatformMakeRect(0, 0, 60, 80)), b(PlatformMakeRect(0, 0, 140, 80));
    split.AddSubview(&a);
    split.AddSubview(&b);
    split.SetVertical(true);
    EXPECT_EQ(split.DumpValue(), "vertical 0,0,60,80 61,0,140,80");
    const uint32_t begin = PlatformEventPump::Shared().Now();
    split.CollapseSubview(0, true);
    EXPECT_EQ(PlatformEventPump::Shared().Now() - begin, 15u);
    EXPECT_TRUE(split.IsSubviewCollapsed(0));
    EXPECT_TRUE(a.IsHidden());
    EXPECT_EQ(split.DumpValue(), "vertical 0,0,0,80 1,0,200,80");
    // A resize keeps it collapsed.
    split.SetFrame(PlatformMakeRect(0, 0, 301, 80));
    EXPECT_EQ(split.DumpValue(), "vertical 0,0,0,80 1,0,300,80");
    split.ExpandSubview(0, false);
    EXPECT_FALSE(split.IsSubviewCollapsed(0));
    EXPECT_FALSE(a.IsHidden());
    EXPECT_EQ(split.DumpValue(), "vertical 0,0,60,80 61,0,240,80");
    // The last one gives its room to the one before; dragging the divider opens it again.
    split.CollapseSubview(1, false);
    EXPECT_EQ(split.DumpValue(), "vertical 0,0,300,80 301,0,0,80");
    split.SetPosition(250, 0);
    EXPECT_FALSE(split.IsSubviewCollapsed(1));
    EXPECT_FALSE(b.IsHidden());
    EXPECT_EQ(split.DumpValue(), "vertical 0,0,250,80 251,0,50,80");
    EXPECT_FALSE(split.IsSubviewCollapsed(5));
}
