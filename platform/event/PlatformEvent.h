// Events of the window server, the one synchronous and nestable event pump that every
// loop of the program runs on (main loop, modal windows, mouse tracking, yields), its
// run-loop modes and its timers.
#pragma once

#include "platform/gfx/PlatformGeometry.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

enum class PlatformRunLoopMode { Default, ModalPanel, EventTracking };

enum class PlatformEventKind : uint8_t {
    MouseDown,
    MouseUp,
    MouseDragged,
    MouseMoved,
    RightMouseDown,
    RightMouseUp,
    ScrollWheel,
    KeyDown,
    KeyUp,
    Activate,
    Update,
    AppDefined,
};

// Modifier bits as the program knows them.
enum : uint16_t {
    kPlatformCmdKey = 0x100,
    kPlatformShiftKey = 0x200,
    kPlatformAlphaLock = 0x400,
    kPlatformOptionKey = 0x800,
    kPlatformControlKey = 0x1000,
};

// Masks of Next(): one bit per kind.
constexpr uint32_t PlatformEventBit(PlatformEventKind k) { return 1u << unsigned(k); }
constexpr uint32_t kPlatformAllEvents = 0xFFFFFFFFu;
constexpr uint32_t kPlatformMouseEvents =
    PlatformEventBit(PlatformEventKind::MouseDown) | PlatformEventBit(PlatformEventKind::MouseUp) |
    PlatformEventBit(PlatformEventKind::MouseDragged) | PlatformEventBit(PlatformEventKind::MouseMoved) |
    PlatformEventBit(PlatformEventKind::RightMouseDown) | PlatformEventBit(PlatformEventKind::RightMouseUp);
constexpr uint32_t kPlatformNoTimeLimit = std::numeric_limits<uint32_t>::max();

struct PlatformEvent {
    PlatformEventKind kind = PlatformEventKind::AppDefined;
    uint32_t window = 0;         // target window id, 0 for the key window
    PlatformFPoint where;        // window content coordinates, y down
    PlatformFPoint global;       // screen coordinates, y down
    uint16_t modifiers = 0;
    int16_t clicks = 0;
    char32_t ch = 0;             // the character of a key (function keys: U+F700 and up)
    uint8_t classicKey = 0;      // the classic virtual key code
    bool numericPad = false;     // arrows carry it, and keys of the numeric pad
    float wheelDy = 0;           // wheel notches: positive towards the top
    float wheelDx = 0;           // sideways notches: positive towards the left
    uint32_t ticks = 0;
    uint32_t data = 0;           // app-defined events
};

// The run failed because no input can come while a loop waits for it.
class PlatformInputExhausted : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PlatformBackend;
class PlatformFdSource;
class PlatformTimer;
class PlatformWindow;
class PlatformView;

class PlatformEventPump {
public:
    static PlatformEventPump& Shared();

    // The next event matching the mask, waiting until untilTicks at most; timers of the
    // mode fire while it waits. nullopt when the time ran out. Throws
    // PlatformInputExhausted when no input can ever come and nothing limits the wait
    // (repeating timers alone get a minute of virtual time after input ends).
    std::optional<PlatformEvent> Next(uint32_t mask, uint32_t untilTicks, PlatformRunLoopMode mode,
                                      bool dequeue = true);
    void Post(PlatformEvent event);
    // From any thread: fn runs on the main thread when a loop of the default mode next
    // waits for events (or at RunPosted), in the order posted.
    void PostFromThread(std::function<void()> fn);
    // Runs what other threads posted so far; false when there was nothing.
    bool RunPosted();
    void Dispatch(const PlatformEvent& event);
    // Who handles dispatched events (the window server installs itself).
    void SetDispatcher(std::function<void(const PlatformEvent&)> dispatcher);

    // Runs events in the modal mode until StopModal; modal loops stack, the innermost
    // stops first. name is how the loop is reported when input runs out.
    int RunModal(const std::string& name, std::function<bool(const PlatformEvent&)> filter = {});
    void StopModal(int code);
    int ModalDepth() const { return int(fModalCodes.size()); }

    // For tracking loops: true while the button is held, taking one drag at a time.
    bool StillDown();
    // A press held: true when the button stays down for the ticks with no drag and no
    // release; those stay queued for whoever tracks the press next.
    bool HeldFor(uint32_t ticks);
    bool ButtonDown() const { return fButtonDown; }
    PlatformFPoint MouseLocation() const { return fMouse; }
    uint32_t MouseWindow() const { return fMouseWindow; }

    // Time passes (timers of the default mode fire); with a mask, returns early on an
    // event of the mask without taking it.
    void Yield(uint32_t ticks, uint32_t mask);
    // The main loop: until no input can come.
    void RunMain();

    // The loops now waiting for input, innermost last.
    const std::vector<std::string>& LoopStack() const { return fLoops; }

    uint32_t Now() const;
    // Moves virtual time forward to at least ticks, firing due timers of the mode on the way.
    void AdvanceTo(uint32_t ticks, PlatformRunLoopMode mode);
    // The tick at which the next timer of the mode is due (kPlatformNoTimeLimit when none).
    uint32_t NextTimerDue(PlatformRunLoopMode mode, bool repeatingToo = true) const;

    // Forgets queued events, loops, timers and the mouse state (between tests).
    void Reset();

    // Looks at the watched file descriptors, waiting up to timeoutMs (0: not at all, -1:
    // until one is ready), and runs the callbacks of those ready; false when none was.
    // Loops of the default mode look at them on every turn, and a tick at least while
    // they wait for input.
    bool PollSources(int timeoutMs);
    bool HasSources() const;

private:
    friend class PlatformTimer;
    friend class PlatformFdSource;
    void FireDueTimers(PlatformRunLoopMode mode);
    std::optional<PlatformEvent> TakeMatching(uint32_t mask, bool dequeue);
    void Track(const PlatformEvent& e);
    [[noreturn]] void FailExhausted();

    std::deque<PlatformEvent> fQueue;
    std::mutex fPostedMutex;
    std::vector<std::function<void()>> fPosted; // from other threads, under fPostedMutex
    std::function<void(const PlatformEvent&)> fDispatcher;
    std::vector<int> fModalCodes;
    std::vector<bool> fModalStopped;
    std::vector<std::string> fLoops;
    std::vector<PlatformTimer*> fTimers;
    std::vector<PlatformFdSource*> fSources;
    int fPollingSources = 0;
    bool fButtonDown = false;
    PlatformFPoint fMouse;
    uint32_t fMouseWindow = 0;
    bool fFiring = false;
    uint32_t fStops = 0;
    size_t fExhaustedDepth = 0;
    std::optional<uint32_t> fInputEndedAt;  // when the back end last said no input can come
};

class PlatformTimer {
public:
    // Fires fn after seconds (at least a tick) in the given modes; a repeating timer
    // fires again every interval. The pump owns the timer until Invalidate().
    static PlatformTimer* Schedule(double seconds, bool repeats, std::initializer_list<PlatformRunLoopMode> modes,
                                   std::function<void()> fn);
    void Invalidate();
    bool IsValid() const { return fValid; }
    uint32_t FireTicks() const { return fFire; }

private:
    friend class PlatformEventPump;
    PlatformTimer() = default;
    uint32_t fInterval = 1;
    uint32_t fFire = 0;
    bool fRepeats = false;
    bool fValid = true;
    std::vector<PlatformRunLoopMode> fModes;
    std::function<void()> fFn;
};

// A file descriptor the pump watches (a socket): fn runs on the main thread, with the
// ready bits, whenever the descriptor is ready for what the interest asks (level
// triggered: a reader that does not read is called again). The pump owns the source
// until Remove(), which is safe from inside fn.
class PlatformFdSource {
public:
    enum : uint8_t { kReadable = 1, kWritable = 2, kHangUp = 4, kError = 8 };
    static PlatformFdSource* Add(int fd, uint8_t interest, std::function<void(uint8_t ready)> fn);
    void SetInterest(uint8_t interest) { fInterest = interest; }
    uint8_t Interest() const { return fInterest; }
    int Fd() const { return fFd; }
    void Remove();

private:
    friend class PlatformEventPump;
    PlatformFdSource() = default;
    int fFd = -1;
    uint8_t fInterest = 0;
    bool fValid = true;
    std::function<void(uint8_t)> fFn;
};

// What happened to a window, for a presenter that shows it.
enum class PlatformWindowChange { Created, Shown, Hidden, Frame, Title, Closed, Gone };

// Where time and input come from: the headless back end (virtual time, a script) or a
// presenter for people.
class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    virtual uint32_t Ticks() = 0;
    // Gives input a chance until untilTicks: posts events to the pump or moves time.
    // false when no input can come any more.
    virtual bool WaitForInput(uint32_t untilTicks) = 0;
    // Moves time forward (virtual clocks) or waits (real ones).
    virtual void SleepUntil(uint32_t ticks) = 0;
    virtual void SetCursor(int16_t cursorId) = 0;
    virtual void Beep() {}
    // A presenter hears of every window's life (Gone: from its destructor, the last
    // word) and gets the part of a window's image that changed (window content pixels).
    virtual void WindowChanged(PlatformWindow&, PlatformWindowChange) {}
    virtual void Present(PlatformWindow&, const PlatformLongRect& /*damage*/) {}
    // A view (and its subviews) leaves its window.
    virtual void ViewWillGo(PlatformView&) {}
    // From any thread: work was posted for the main thread (PostFromThread), so a
    // back end blocked waiting for input should wake up.
    virtual void WakeFromThread() {}
};

// The back end in use (null: the plain clock and no input).
PlatformBackend* PlatformGetBackend();
void PlatformSetBackend(PlatformBackend* backend);
