// Program code whose failure is answered by a default: whatever it throws stops here,
// except running out of memory, which is never answered by a default and goes on.
#pragma once

#include <new>
#include <utility>

// What f() answers, or fallback when it throws.
template <class T, class F> T PlatformOrFallback(F&& f, T fallback) {
    try {
        return std::forward<F>(f)();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // Any other failure is the caller's to answer: its default stands for the answer.
        return fallback;
    }
}
