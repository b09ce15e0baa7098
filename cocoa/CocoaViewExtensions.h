// Further conversions of the platform's strings, the mouse-move search over a view
// tree that custom views use, and an enumerator over a set of row indexes.
#pragma once

#include "core/CocoaStrings.h"
#include "platform/gfx/PlatformGeometry.h"

#include <cstdint>
#include <set>
#include <vector>

class PlatformView;

// A NUL-terminated Mac Roman string of at most 254 bytes in a buffer of at least 255;
// a string with a character Mac Roman lacks gives the empty string.
char* stringToCString(const CocoaString& string, char* buffer);
// The NUL-terminated UTF-8 form in a buffer of at least 255 bytes. A form longer than
// 253 bytes (a long file path) gives the empty string, so that what uses it fails
// cleanly rather than work on a cut path.
char* stringToUTF8String(const CocoaString& string, char* buffer);

// Views that take mouse moves (custom views) answer through this interface.
class CocoaMouseMoveHandler {
public:
    virtual ~CocoaMouseMoveHandler() = default;
    // false: the view never takes moves, the search passes it over (web views).
    virtual bool TakesMouseMoves() const { return true; }
    virtual void HandleMouseMoved(PlatformFPoint viewPoint) = 0;
};

// Finds the deepest view under p (the view's own coordinates, frame edges included),
// first matching subview at each level, and lets it handle the move. Always true.
bool CocoaFindMouseMoveHandler(PlatformView* view, PlatformFPoint p, PlatformView** found);

class CocoaIndexSetEnumerator {
public:
    static constexpr uint32_t kNotFound = 2147483647u;
    explicit CocoaIndexSetEnumerator(const std::set<uint32_t>& indexes);
    CocoaIndexSetEnumerator(const std::set<uint32_t>& indexes, uint32_t location, uint32_t length);
    bool nextIndex(uint32_t* index);
    uint32_t indexAtIndex(uint32_t i) const { return i < fIndexes.size() ? fIndexes[i] : kNotFound; }
    void reset() { fPosition = UINT32_MAX; }
    uint32_t count() const { return uint32_t(fIndexes.size()); }

private:
    uint32_t fPosition = UINT32_MAX;
    std::vector<uint32_t> fIndexes;
};
