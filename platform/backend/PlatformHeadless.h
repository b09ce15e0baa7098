// The headless back end: virtual time, input from a source (an event script), the
// cursor requests kept for dumps. Installing it makes it the pump's back end and the
// source of the tick count.
#pragma once

#include "platform/event/PlatformEvent.h"

#include <functional>
#include <vector>

class PlatformHeadlessBackend : public PlatformBackend {
public:
    explicit PlatformHeadlessBackend(uint32_t startTicks = 60);
    ~PlatformHeadlessBackend() override;
    PlatformHeadlessBackend(const PlatformHeadlessBackend&) = delete;
    PlatformHeadlessBackend& operator=(const PlatformHeadlessBackend&) = delete;

    uint32_t Ticks() override { return fTicks; }
    bool WaitForInput(uint32_t untilTicks) override;
    void SleepUntil(uint32_t ticks) override;
    void SetCursor(int16_t cursorId) override;

    // The source answers true when it posted events or moved time, false once it has
    // nothing more to give.
    void SetInputSource(std::function<bool(uint32_t untilTicks)> source) { fSource = std::move(source); }
    // The tick count as the program reads it: a program polling it without letting
    // time pass (a busy wait) sees it move one tick per read after the second.
    uint32_t ProgramTicks();

    const std::vector<int16_t>& CursorRequests() const { return fCursors; }

private:
    uint32_t fTicks;
    uint32_t fLastRead = 0;
    int fSameReads = 0;
    std::function<bool(uint32_t)> fSource;
    std::vector<int16_t> fCursors;
    PlatformBackend* fPrevious;
};
