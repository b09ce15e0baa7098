#include "platform/event/PlatformEvent.h"
#include "platform/event/PlatformInputEnd.h"

#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

PlatformBackend* sBackend = nullptr;
// The first end of input a caller caught, until the harness takes it.
std::string sInputEndedWithin;
constexpr const char* kMainLoop = "main loop";
constexpr uint32_t kTimersAfterInputEnds = 3600;

// Names a loop on the pump's stack while it waits.
class LoopName {
public:
    LoopName(std::vector<std::string>& loops, std::string name) : fLoops(loops) { fLoops.push_back(std::move(name)); }
    ~LoopName() { fLoops.pop_back(); }
    LoopName(const LoopName&) = delete;
    LoopName& operator=(const LoopName&) = delete;

private:
    std::vector<std::string>& fLoops;
};

bool IsMouse(PlatformEventKind k) { return PlatformEventBit(k) & kPlatformMouseEvents; }

}  // namespace

PlatformBackend* PlatformGetBackend() { return sBackend; }
void PlatformSetBackend(PlatformBackend* backend) { sBackend = backend; }

void PlatformNoteInputEndedWithin(const std::string& what) {
    if (sInputEndedWithin.empty()) sInputEndedWithin = what;
}

std::string PlatformTakeInputEndedWithin() {
    std::string what;
    what.swap(sInputEndedWithin);
    return what;
}

PlatformEventPump& PlatformEventPump::Shared() {
    static PlatformEventPump pump;
    return pump;
}

uint32_t PlatformEventPump::Now() const { return sBackend ? sBackend->Ticks() : PlatformTickCount(); }

void PlatformEventPump::Reset() {
    fQueue.clear();
    // Posted answers stay: each one knows whether its job still wants it.
    fModalCodes.clear();
    fModalStopped.clear();
    fLoops.clear();
    for (PlatformTimer* t : fTimers) delete t;
    fTimers.clear();
    fButtonDown = false;
    fMouse = {};
    fMouseWindow = 0;
    fInputEndedAt.reset();
}

void PlatformEventPump::Post(PlatformEvent event) {
    if (event.ticks == 0) event.ticks = Now();
    fQueue.push_back(event);
}

void PlatformEventPump::PostFromThread(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(fPostedMutex);
        fPosted.push_back(std::move(fn));
    }
    if (PlatformBackend* b = sBackend) b->WakeFromThread();
}

bool PlatformEventPump::RunPosted() {
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard<std::mutex> lock(fPostedMutex);
        posted.swap(fPosted);
    }
    for (auto& fn : posted)
        if (fn) fn();
    return !posted.empty();
}

void PlatformEventPump::SetDispatcher(std::function<void(const PlatformEvent&)> dispatcher) {
    fDispatcher = std::move(dispatcher);
}

void PlatformEventPump::Dispatch(const PlatformEvent& event) {
    if (fDispatcher) fDispatcher(event);
}

void PlatformEventPump::Track(const PlatformEvent& e) {
    if (!IsMouse(e.kind)) return;
    fMouse = e.where;
    fMouseWindow = e.window;
    if (e.kind == PlatformEventKind::MouseDown) fButtonDown = true;
    if (e.kind == PlatformEventKind::MouseUp) fButtonDown = false;
}

std::optional<PlatformEvent> PlatformEventPump::TakeMatching(uint32_t mask, bool dequeue) {
    for (auto it = fQueue.begin(); it != fQueue.end(); ++it) {
        if (!(PlatformEventBit(it->kind) & mask)) continue;
        PlatformEvent e = *it;
        if (dequeue) {
            fQueue.erase(it);
            Track(e);
        }
        return e;
    }
    return std::nullopt;
}

uint32_t PlatformEventPump::NextTimerDue(PlatformRunLoopMode mode, bool repeatingToo) const {
    uint32_t due = kPlatformNoTimeLimit;
    for (const PlatformTimer* t : fTimers) {
        if (!t->fValid || (!repeatingToo && t->fRepeats)) continue;
        if (std::find(t->fModes.begin(), t->fModes.end(), mode) == t->fModes.end()) continue;
        due = std::min(due, t->fFire);
    }
    return due;
}

void PlatformEventPump::FireDueTimers(PlatformRunLoopMode mode) {
    // A callback may run a loop of its own; a timer never fires inside its own callback.
    const uint32_t now = Now();
    std::vector<PlatformTimer*> due;
    for (PlatformTimer* t : fTimers)
        if (t->fValid && t->fFire <= now && std::find(t->fModes.begin(), t->fModes.end(), mode) != t->fModes.end())
            due.push_back(t);
    std::stable_sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->fFire < b->fFire; });
    // Spent timers are deleted once the outermost firing ends, even by an exception.
    struct Firing {
        PlatformEventPump& pump;
        bool outer;
        ~Firing() {
            if (!outer) return;
            pump.fFiring = false;
            std::erase_if(pump.fTimers, [](PlatformTimer* t) {
                if (t->fValid) return false;
                delete t;
                return true;
            });
        }
    } firing{*this, !fFiring};
    fFiring = true;
    for (PlatformTimer* t : due) {
        if (!t->fValid || t->fFire > now) continue;
        if (t->fRepeats)
            t->fFire = std::max(t->fFire + t->fInterval, now + 1);
        else
            t->fValid = false;
        auto fn = t->fFn;  // the callback may invalidate its own timer
        if (fn) fn();
    }
}

void PlatformEventPump::AdvanceTo(uint32_t ticks, PlatformRunLoopMode mode) {
    while (Now() < ticks) {
        const uint32_t step = std::min(ticks, std::max(NextTimerDue(mode), Now() + 1));
        if (sBackend)
            sBackend->SleepUntil(step);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds((step - Now()) * 1000 / 60));
        FireDueTimers(mode);
    }
}

void PlatformEventPump::FailExhausted() {
    fExhaustedDepth = fLoops.size();
    std::string text;
    for (auto it = fLoops.rbegin(); it != fLoops.rend(); ++it) {
        if (!text.empty()) text += " < ";
        text += *it;
    }
    throw PlatformInputExhausted((text.empty() ? std::string("no loop") : text) + " waiting; script ended");
}

std::optional<PlatformEvent> PlatformEventPump::Next(uint32_t mask, uint32_t untilTicks, PlatformRunLoopMode mode,
                                                     bool dequeue) {
    const uint32_t stops = fStops;
    for (;;) {
        FireDueTimers(mode);
        // Answers of work done off the main thread come in the main loop's mode, never
        // into a modal panel or the tracking of a press.
        if (mode == PlatformRunLoopMode::Default) {
            RunPosted();
            if (HasSources()) PollSources(0);
        }
        if (auto e = TakeMatching(mask, dequeue)) return e;
        // A timer stopped a modal loop: let the loop see it.
        if (fStops != stops) return std::nullopt;
        const uint32_t now = Now();
        if (now >= untilTicks) return std::nullopt;
        uint32_t target = std::min(untilTicks, NextTimerDue(mode));
        // Sockets do not wake the back end: they are looked at again after a tick.
        if (mode == PlatformRunLoopMode::Default && HasSources()) target = std::min(target, now + 1);
        if (sBackend && sBackend->WaitForInput(target)) {
            fInputEndedAt.reset();
            continue;
        }
        // No input will come: only timers can still end the wait. Repeating ones
        // (idle ticks) would run for ever, so they get a minute of virtual time.
        if (!fInputEndedAt) fInputEndedAt = now;
        if (untilTicks == kPlatformNoTimeLimit && target != kPlatformNoTimeLimit &&
            now - *fInputEndedAt > kTimersAfterInputEnds)
            FailExhausted();
        if (target != kPlatformNoTimeLimit) {
            AdvanceTo(target, mode);
            continue;
        }
        FailExhausted();
    }
}

int PlatformEventPump::RunModal(const std::string& name, std::function<bool(const PlatformEvent&)> filter) {
    LoopName loop(fLoops, "modal loop of '" + name + "'");
    fModalCodes.push_back(0);
    fModalStopped.push_back(false);
    const size_t level = fModalCodes.size();
    try {
        while (!fModalStopped[level - 1]) {
            auto e = Next(kPlatformAllEvents, kPlatformNoTimeLimit, PlatformRunLoopMode::ModalPanel);
            if (!e) continue;
            if (filter && filter(*e)) continue;
            Dispatch(*e);
        }
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        fModalCodes.pop_back();
        fModalStopped.pop_back();
        throw;
    }
    const int code = fModalCodes.back();
    fModalCodes.pop_back();
    fModalStopped.pop_back();
    return code;
}

void PlatformEventPump::StopModal(int code) {
    if (fModalCodes.empty()) return;
    fModalCodes.back() = code;
    fModalStopped.back() = true;
    ++fStops;
}

bool PlatformEventPump::StillDown() {
    if (!fButtonDown) return false;
    LoopName loop(fLoops, "tracking loop");
    constexpr uint32_t mask =
        PlatformEventBit(PlatformEventKind::MouseDragged) | PlatformEventBit(PlatformEventKind::MouseUp);
    auto e = Next(mask, kPlatformNoTimeLimit, PlatformRunLoopMode::EventTracking);
    return e && e->kind == PlatformEventKind::MouseDragged;
}

bool PlatformEventPump::HeldFor(uint32_t ticks) {
    if (!fButtonDown) return false;
    LoopName loop(fLoops, "tracking loop");
    const uint32_t until = Now() + ticks;
    constexpr uint32_t mask =
        PlatformEventBit(PlatformEventKind::MouseDragged) | PlatformEventBit(PlatformEventKind::MouseUp);
    if (Next(mask, until, PlatformRunLoopMode::EventTracking, false)) return false;
    return fButtonDown && Now() >= until;
}

void PlatformEventPump::Yield(uint32_t ticks, uint32_t mask) {
    const uint32_t until = Now() + ticks;
    if (mask == 0) {
        AdvanceTo(until, PlatformRunLoopMode::Default);
        return;
    }
    Next(mask, until, PlatformRunLoopMode::Default, false);
}

void PlatformEventPump::RunMain() {
    LoopName loop(fLoops, kMainLoop);
    for (;;) {
        std::optional<PlatformEvent> e;
        try {
            e = Next(kPlatformAllEvents, kPlatformNoTimeLimit, PlatformRunLoopMode::Default);
        } catch (const PlatformInputExhausted&) {
            // Input ending while only the main loop waits is the normal end of a run.
            if (fExhaustedDepth == 1) return;
            throw;
        }
        if (e) Dispatch(*e);
    }
}

PlatformTimer* PlatformTimer::Schedule(double seconds, bool repeats, std::initializer_list<PlatformRunLoopMode> modes,
                                       std::function<void()> fn) {
    auto* t = new PlatformTimer;
    t->fInterval = std::max<uint32_t>(1, uint32_t(seconds * 60 + 0.5));
    t->fFire = PlatformEventPump::Shared().Now() + t->fInterval;
    t->fRepeats = repeats;
    t->fModes.assign(modes.begin(), modes.end());
    if (t->fModes.empty()) t->fModes.push_back(PlatformRunLoopMode::Default);
    t->fFn = std::move(fn);
    PlatformEventPump::Shared().fTimers.push_back(t);
    return t;
}

void PlatformTimer::Invalidate() {
    fValid = false;
    fFn = nullptr;
}
