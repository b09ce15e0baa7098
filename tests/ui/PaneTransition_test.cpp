#include "platform/event/PlatformEvent.h"
#include "tests/support/HeadlessFixture.h"
#include "ui/CPPane.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

using PaneTransition = HeadlessFixture;

TEST_F(PaneTransition, FadesOneOutAndTheOtherInWhileTheCallerWaits) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    CPContainerView container(&window, nullptr, 1, 0, 0, 300, 200, 0);
    CPView a(nullptr, &container, 2, 0, 0, 300, 200, 0);
    CPView b(nullptr, &container, 3, 0, 0, 300, 200, 0);
    b.Hide();
    // Early on the one that goes is still mostly there and the one that comes barely;
    // midway, both are drawn partly transparent, one as much as the other is not.
    float earlyA = -1, earlyB = -1, seenA = -1, seenB = -1;
    PlatformTimer::Schedule(0.1, false, {PlatformRunLoopMode::EventTracking}, [&] {
        earlyA = a.GetCocoaView()->AlphaValue();
        earlyB = b.GetCocoaView()->AlphaValue();
    });
    PlatformTimer::Schedule(0.25, false, {PlatformRunLoopMode::EventTracking}, [&] {
        seenA = a.GetCocoaView()->AlphaValue();
        seenB = b.GetCocoaView()->AlphaValue();
    });
    const uint32_t start = PlatformEventPump::Shared().Now();
    container.Transition(&a, &b);
    EXPECT_EQ(PlatformEventPump::Shared().Now() - start, 30u);  // half a second
    EXPECT_GT(earlyA, 0.75f);
    EXPECT_NEAR(earlyA + earlyB, 1.0f, 0.001f);
    EXPECT_NEAR(seenA, 0.5f, 0.1f);
    EXPECT_NEAR(seenA + seenB, 1.0f, 0.001f);
    EXPECT_FALSE(a.IsVisible());
    EXPECT_TRUE(b.IsVisible());
    EXPECT_EQ(a.GetCocoaView()->AlphaValue(), 1);
    EXPECT_EQ(b.GetCocoaView()->AlphaValue(), 1);
    // To the pane already shown: it stays.
    container.Transition(&b, &b);
    EXPECT_TRUE(b.IsVisible());
    container.DetachSubPanes();
    container.DetachFromParent();
}
