// The responder chain: keys, key equivalents, menu actions and their validation travel
// from the key window's first responder up through its superviews to the window, the
// window's delegate and last the application. Program code answers along the way; the
// kit catches whatever it throws, so no exception leaves the window server.
#pragma once

#include "platform/event/PlatformEvent.h"

#include <optional>
#include <string>

class PlatformMenuItem;

class PlatformResponder {
public:
    virtual ~PlatformResponder() = default;

    // Where an unhandled message goes next; null ends the chain.
    virtual PlatformResponder* NextResponder() const { return nullptr; }

    // false: not handled, the next responder gets it.
    virtual bool KeyDown(const PlatformEvent&) { return false; }
    // The key went up (the desktop tells; scripts only press keys).
    virtual bool KeyUp(const PlatformEvent&) { return false; }
    // A key with the command modifier that the menu bar did not take.
    virtual bool KeyEquivalent(const PlatformEvent&) { return false; }
    // A menu item chosen (its tag is the command): false when this responder does not
    // take it.
    virtual bool MenuAction(PlatformMenuItem&) { return false; }
    // Whether the item is enabled (the responder may also set its state); nullopt when
    // this responder does not know the item.
    virtual std::optional<bool> Validate(PlatformMenuItem&) { return std::nullopt; }

    virtual bool AcceptsFirstResponder() const { return false; }
    // Asked when focus comes or goes; false refuses the change.
    virtual bool BecomeFirstResponder() { return true; }
    virtual bool ResignFirstResponder() { return true; }
};

// Program code threw inside the kit: the exception is reported (standard error, a beep)
// and counted, and the kit goes on. `where` names the callback.
// A validation (of a menu or toolbar item) that throws disables its item: its reason
// is written once, with no beep, since items are validated again and again.
void PlatformReportCallbackException(const char* where) noexcept;
int PlatformCaughtCallbackExceptions();
// Says what a thrown value that is no std::exception holds (the program's own error
// values), from inside a catch block; empty when it is none of them. One describer.
void PlatformSetThrownValueDescriber(std::string (*describe)());

// Runs a program callback at the kit boundary: false when it threw. The end of a
// scripted run's input is no program failure: it goes on to the harness.
template <class F>
bool PlatformGuardCallback(const char* where, F&& f) {
    try {
        f();
        return true;
    } catch (const PlatformInputExhausted&) {
        throw;
    } catch (...) {
        // Nothing may unwind into the kit: whatever was thrown is reported here.
        PlatformReportCallbackException(where);
        return false;
    }
}
