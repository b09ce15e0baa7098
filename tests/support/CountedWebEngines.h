// Web panes made with fake engines that are counted as they are made; `slow` makes them
// behave like the desktop's, made only once the pane's window is on the screen. The
// factory goes back to the platform's own when the counter goes.
#pragma once

#include "platform/web/PlatformFakeWebEngine.h"
#include "platform/web/PlatformWebEngine.h"

#include <memory>

struct CountedWebEngines {
    explicit CountedWebEngines(bool slow) {
        PlatformSetWebEngineFactory(
            [this](PlatformView& host) {
                ++made;
                return std::make_unique<PlatformFakeWebEngine>(&host);
            },
            slow);
    }
    ~CountedWebEngines() { PlatformSetWebEngineFactory(nullptr); }
    CountedWebEngines(const CountedWebEngines&) = delete;
    CountedWebEngines& operator=(const CountedWebEngines&) = delete;

    int made = 0;
};
