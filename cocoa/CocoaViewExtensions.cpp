#include "cocoa/CocoaViewExtensions.h"

#include "platform/MacRoman.h"
#include "platform/wm/PlatformWindow.h"

#include <algorithm>
#include <cstring>

char* stringToCString(const CocoaString& string, char* buffer) {
    std::string macRoman;
    if (!PlatformUTF8ToMacRoman(string, macRoman)) macRoman.clear();
    const size_t n = std::min<size_t>(macRoman.size(), 254);
    std::memcpy(buffer, macRoman.data(), n);
    buffer[n] = 0;
    return buffer;
}

char* stringToUTF8String(const CocoaString& string, char* buffer) {
    if (string.size() > 253) {
        buffer[0] = 0;
        return buffer;
    }
    std::memcpy(buffer, string.data(), string.size());
    buffer[string.size()] = 0;
    return buffer;
}

bool CocoaFindMouseMoveHandler(PlatformView* view, PlatformFPoint p, PlatformView** found) {
    if (!view) return false;
    if (auto* handler = dynamic_cast<CocoaMouseMoveHandler*>(view); handler && !handler->TakesMouseMoves())
        return false;
    for (PlatformView* sub : view->Subviews()) {
        const PlatformFRect f = sub->Frame();
        // Edges count as inside on all four sides.
        if (p.x < f.MinX() || p.x > f.MaxX() || p.y < f.MinY() || p.y > f.MaxY()) continue;
        const PlatformFPoint q = sub->ConvertFromWindow(view->ConvertToWindow(p));
        if (CocoaFindMouseMoveHandler(sub, q, found)) return true;
    }
    if (found) *found = view;
    if (auto* handler = dynamic_cast<CocoaMouseMoveHandler*>(view)) handler->HandleMouseMoved(p);
    return true;
}

CocoaIndexSetEnumerator::CocoaIndexSetEnumerator(const std::set<uint32_t>& indexes)
    : CocoaIndexSetEnumerator(indexes, indexes.empty() ? 0 : *indexes.begin(),
                              indexes.empty() ? 0 : *indexes.rbegin() + 1) {}

CocoaIndexSetEnumerator::CocoaIndexSetEnumerator(const std::set<uint32_t>& indexes, uint32_t location,
                                                 uint32_t length) {
    // Only the indexes inside the range, so that the count matches what is enumerated.
    for (uint32_t i : indexes)
        if (i >= location && uint64_t(i) < uint64_t(location) + length) fIndexes.push_back(i);
}

bool CocoaIndexSetEnumerator::nextIndex(uint32_t* index) {
    ++fPosition;
    if (fPosition >= fIndexes.size()) {
        fPosition = uint32_t(fIndexes.size());
        return false;
    }
    if (index) *index = fIndexes[fPosition];
    return true;
}
