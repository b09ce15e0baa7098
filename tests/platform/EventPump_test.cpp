#include "platform/Clock.h"
#include "platform/System.h"
#include "platform/event/PlatformEvent.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/socket.h>
#include <unistd.h>
#include <string>
#include <vector>

using PumpTest = HeadlessFixture;

namespace {

class ClickView : public PlatformView {
public:
    explicit ClickView(std::function<void()> onClick) : fOnClick(std::move(onClick)) {}
    void MouseDown(const PlatformEvent&) override { fOnClick(); }

private:
    std::function<void()> fOnClick;
};

}  // namespace

TEST_F(PumpTest, TimersFireOnlyInTheirModesAndIdleStopsDuringAModalLoop) {
    PlatformEventPump& pump = PlatformEventPump::Shared();
    std::vector<uint32_t> idle;
    PlatformTimer* t = PlatformTimer::Schedule(0.1, true, {PlatformRunLoopMode::Default},
                                               [&] { idle.push_back(pump.Now()); });
    pump.Yield(30, 0);  // half a second of default-mode time: ticks 66, 72, ... 90
    ASSERT_EQ(idle.size(), 5u);
    EXPECT_EQ(idle.front(), 66u);
    EXPECT_EQ(idle.back(), 90u);

    // During a modal loop only modal-mode timers fire; the loop ends from one of them.
    std::vector<uint32_t> modalTicks;
    PlatformTimer::Schedule(1.0, false, {PlatformRunLoopMode::ModalPanel}, [&] {
        modalTicks.push_back(pump.Now());
        pump.StopModal(7);
    });
    const size_t before = idle.size();
    EXPECT_EQ(pump.RunModal("Question"), 7);
    EXPECT_EQ(idle.size(), before);
    ASSERT_EQ(modalTicks.size(), 1u);
    EXPECT_EQ(modalTicks[0], 150u);

    t->Invalidate();
    pump.Yield(60, 0);
    EXPECT_EQ(idle.size(), before);
}

TEST_F(PumpTest, StackedModalWindowsEndInOrder) {
    PlatformEventPump& pump = PlatformEventPump::Shared();
    std::vector<int> log;
    int innerCode = -1;
    PlatformWindow outer(PlatformWindowKind::ModalPanel, PlatformMakeRect(100, 100, 200, 100), "Outer");
    PlatformWindow inner(PlatformWindowKind::ModalPanel, PlatformMakeRect(150, 150, 100, 60), "Inner");
    // The first click in the outer window runs the inner one; later clicks end it.
    ClickView outerView([&] {
        if (innerCode < 0 && log.empty()) {
            log.push_back(10);
            innerCode = inner.RunModal();
        } else {
            log.push_back(1);
            pump.StopModal(1);
        }
    });
    ClickView innerView([&] {
        log.push_back(2);
        pump.StopModal(2);
    });
    outer.SetContentView(&outerView);
    inner.SetContentView(&innerView);
    // The second click reaches the outer window while the inner one runs: refused.
    input = {Mouse(PlatformEventKind::MouseDown, outer.Id(), 10, 10), Mouse(PlatformEventKind::MouseDown, outer.Id(), 10, 10),
             Mouse(PlatformEventKind::MouseDown, inner.Id(), 5, 5), Mouse(PlatformEventKind::MouseDown, outer.Id(), 10, 10)};
    const uint32_t beeps = PlatformBeepCount();
    const int outerCode = outer.RunModal();
    EXPECT_EQ(innerCode, 2);
    EXPECT_EQ(outerCode, 1);
    EXPECT_EQ(log, (std::vector<int>{10, 2, 1}));
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_EQ(outer.ModalLevel(), 0);
    EXPECT_EQ(pump.ModalDepth(), 0);
}

// A modal window deleted by a command inside its own loop (its owner closes it): the loop
// ends without touching it, and the window under it stays the modal one.
TEST_F(PumpTest, AModalWindowDeletedInsideItsLoopLeavesTheOneUnderItModal) {
    PlatformEventPump& pump = PlatformEventPump::Shared();
    PlatformWindow outer(PlatformWindowKind::ModalPanel, PlatformMakeRect(100, 100, 200, 100), "Outer");
    auto* inner = new PlatformWindow(PlatformWindowKind::ModalPanel, PlatformMakeRect(150, 150, 100, 60), "Inner");
    PlatformWindow* modalAfter = nullptr;
    int innerCode = -1;
    ClickView innerView([&] {
        inner->SetContentView(nullptr);
        delete inner;
        inner = nullptr;
        pump.StopModal(3);
    });
    ClickView outerView([&] {
        if (innerCode >= 0) {
            pump.StopModal(1);
            return;
        }
        inner->SetContentView(&innerView);
        innerCode = inner->RunModal();
        modalAfter = PlatformWindowServer::Shared().ModalWindow();
    });
    outer.SetContentView(&outerView);
    input = {Mouse(PlatformEventKind::MouseDown, outer.Id(), 10, 10), Mouse(PlatformEventKind::MouseDown, inner->Id(), 5, 5),
             Mouse(PlatformEventKind::MouseDown, outer.Id(), 10, 10)};
    EXPECT_EQ(outer.RunModal(), 1);
    EXPECT_EQ(innerCode, 3);
    EXPECT_EQ(inner, nullptr);
    EXPECT_EQ(modalAfter, &outer);
    EXPECT_EQ(outer.ModalLevel(), 0);
    EXPECT_EQ(pump.ModalDepth(), 0);
}

TEST_F(PumpTest, EndOfInputNamesTheWaitingLoops) {
    PlatformEventPump& pump = PlatformEventPump::Shared();
    std::string message;
    PlatformTimer::Schedule(0.1, false, {PlatformRunLoopMode::Default}, [&] {
        try {
            pump.RunModal("Question");
        } catch (const PlatformInputExhausted& e) {
            message = e.what();
            throw;
        }
    });
    EXPECT_THROW(pump.RunMain(), PlatformInputExhausted);
    EXPECT_EQ(message, "modal loop of 'Question' < main loop waiting; script ended");
    EXPECT_TRUE(pump.LoopStack().empty());
    // Only the main loop waiting: the run simply ends, even with idle ticks running.
    int ticks = 0;
    PlatformTimer::Schedule(0.1, true, {PlatformRunLoopMode::Default}, [&] { ++ticks; });
    EXPECT_NO_THROW(pump.RunMain());
    EXPECT_GT(ticks, 0);
}

TEST_F(PumpTest, StillDownTakesDragsUntilTheRelease) {
    PlatformEventPump& pump = PlatformEventPump::Shared();
    input = {Mouse(PlatformEventKind::MouseDown, 1, 10, 10), Mouse(PlatformEventKind::MouseDragged, 1, 20, 15),
             Mouse(PlatformEventKind::MouseDragged, 1, 30, 20), Mouse(PlatformEventKind::MouseUp, 1, 35, 22)};
    auto down = pump.Next(kPlatformAllEvents, kPlatformNoTimeLimit, PlatformRunLoopMode::Default);
    ASSERT_TRUE(down && down->kind == PlatformEventKind::MouseDown);
    std::vector<PlatformFPoint> seen;
    while (pump.StillDown()) seen.push_back(pump.MouseLocation());
    EXPECT_EQ(seen, (std::vector<PlatformFPoint>{{20, 15}, {30, 20}}));
    EXPECT_EQ(pump.MouseLocation(), (PlatformFPoint{35, 22}));
    EXPECT_FALSE(pump.StillDown());

    // A press whose release never comes fails, naming the tracking loop.
    input = {Mouse(PlatformEventKind::MouseDown, 1, 10, 10)};
    pump.Next(kPlatformAllEvents, kPlatformNoTimeLimit, PlatformRunLoopMode::Default);
    try {
        pump.StillDown();
        FAIL() << "no input left: StillDown must fail";
    } catch (const PlatformInputExhausted& e) {
        EXPECT_EQ(std::string(e.what()), "tracking loop waiting; script ended");
    }
}

TEST_F(PumpTest, BusyWaitOnTheTickCountMovesVirtualTime) {
    const uint32_t start = PlatformTickCount();
    // The shape of a delay loop: poll until ten ticks have passed.
    int polls = 0;
    while (PlatformTickCount() - start < 10) ASSERT_LT(++polls, 100);
    EXPECT_GE(PlatformTickCount() - start, 10u);
    // A waiting Next() with a time limit returns when time runs out, even with no input.
    const uint32_t now = PlatformEventPump::Shared().Now();
    EXPECT_FALSE(PlatformEventPump::Shared().Next(kPlatformAllEvents, now + 20, PlatformRunLoopMode::Default));
    EXPECT_EQ(PlatformEventPump::Shared().Now(), now + 20);
}

TEST_F(PumpTest, WatchedSocketsRunInLoopsOfTheDefaultMode) {
    PlatformEventPump& pump = PlatformEventPump::Shared();
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    std::string got;
    PlatformFdSource* reader = PlatformFdSource::Add(fds[0], PlatformFdSource::kReadable, [&](uint8_t) {
        char bytes[16];
        const ssize_t n = read(fds[0], bytes, sizeof bytes);
        if (n > 0) got.append(bytes, size_t(n));
    });
    ASSERT_EQ(write(fds[1], "abc", 3), 3);
    // Not while a press is tracked; the main loop's wait looks at them.
    pump.Next(kPlatformAllEvents, pump.Now() + 3, PlatformRunLoopMode::EventTracking);
    EXPECT_EQ(got, "");
    pump.Next(kPlatformAllEvents, pump.Now() + 3, PlatformRunLoopMode::Default);
    EXPECT_EQ(got, "abc");

    // A callback removing itself and a source later in the same round: that one is not
    // called, and neither is touched once gone.
    int laterCalls = 0;
    PlatformFdSource* later = nullptr;
    PlatformFdSource* first = PlatformFdSource::Add(fds[1], PlatformFdSource::kWritable, [&](uint8_t) {
        later->Remove();
        first->Remove();
    });
    later = PlatformFdSource::Add(fds[1], PlatformFdSource::kWritable, [&](uint8_t) { ++laterCalls; });
    EXPECT_TRUE(pump.PollSources(0));
    EXPECT_EQ(laterCalls, 0);
    EXPECT_FALSE(pump.PollSources(0));  // the reader has nothing to read
    reader->Remove();
    EXPECT_FALSE(pump.HasSources());
    close(fds[0]);
    close(fds[1]);
}
