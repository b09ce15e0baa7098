#include "platform/backend/PlatformHeadless.h"

#include "platform/Clock.h"

PlatformHeadlessBackend::PlatformHeadlessBackend(uint32_t startTicks)
    : fTicks(startTicks), fPrevious(PlatformGetBackend()) {
    PlatformSetBackend(this);
    PlatformSetTickSource([this] { return ProgramTicks(); });
}

PlatformHeadlessBackend::~PlatformHeadlessBackend() {
    PlatformSetTickSource({});
    PlatformSetBackend(fPrevious);
}

bool PlatformHeadlessBackend::WaitForInput(uint32_t untilTicks) {
    if (!fSource) return false;
    const uint32_t before = fTicks;
    const bool more = fSource(untilTicks);
    return more || fTicks != before;
}

void PlatformHeadlessBackend::SleepUntil(uint32_t ticks) {
    if (ticks > fTicks) fTicks = ticks;
}

void PlatformHeadlessBackend::SetCursor(int16_t cursorId) { fCursors.push_back(cursorId); }

uint32_t PlatformHeadlessBackend::ProgramTicks() {
    if (fTicks == fLastRead) {
        if (++fSameReads >= 2) ++fTicks;
    } else {
        fSameReads = 0;
    }
    fLastRead = fTicks;
    return fTicks;
}
