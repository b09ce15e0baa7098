// What a call threw, as one number a test can compare: the code of a CPException,
// kThrownBareCode plus the code of a bare short, or kNothingThrown.
#pragma once

#include "core/CPException.h"

#include <utility>

// A bare code is told apart from an exception of the same code.
inline constexpr short kThrownBareCode = 10000;
inline constexpr short kNothingThrown = 9999;

template <class F> short ThrownCode(F&& call) {
    try {
        std::forward<F>(call)();
    } catch (const CPException& e) {
        return e.GetError();
    } catch (short code) {
        return short(kThrownBareCode + code);
    }
    return kNothingThrown;
}
