// A fresh headless window server for each test: virtual time from tick 60, no input
// unless the test gives some, no windows, no timers; the screen a test sets is put back
// after it.
#pragma once

#include "platform/System.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

class HeadlessFixture : public ::testing::Test {
protected:
    void SetUp() override {
        screen = PlatformScreenBounds();
        PlatformEventPump::Shared().Reset();
        PlatformWindowServer::Shared().Reset();
        backend = std::make_unique<PlatformHeadlessBackend>();
        // Queued test input: each wait for input posts the next event.
        backend->SetInputSource([this](uint32_t) {
            if (input.empty()) return false;
            PlatformEventPump::Shared().Post(input.front());
            input.pop_front();
            return true;
        });
    }
    void TearDown() override {
        backend.reset();
        PlatformWindowServer::Shared().Reset();
        PlatformEventPump::Shared().Reset();
        PlatformSetScreenBounds(screen);
    }

    static PlatformEvent Mouse(PlatformEventKind kind, uint32_t window, float x, float y, int16_t clicks = 1,
                               uint16_t mods = 0) {
        PlatformEvent e;
        e.kind = kind;
        e.window = window;
        e.where = {x, y};
        e.clicks = clicks;
        e.modifiers = mods;
        return e;
    }
    static PlatformEvent Key(uint32_t window, char32_t ch, uint8_t code, uint16_t mods = 0) {
        PlatformEvent e;
        e.kind = PlatformEventKind::KeyDown;
        e.window = window;
        e.ch = ch;
        e.classicKey = code;
        e.modifiers = mods;
        return e;
    }

    std::unique_ptr<PlatformHeadlessBackend> backend;
    std::deque<PlatformEvent> input;

private:
    PlatformRect screen{};
};
