#include "platform/wm/PlatformPlacement.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kStep = 24;

}  // namespace

PlatformFPoint PlatformPlaceInside(const PlatformFRect& frame, const PlatformFRect& area) {
    return {std::clamp(frame.origin.x, area.MinX(), std::max(area.MinX(), area.MaxX() - frame.size.width)),
            std::clamp(frame.origin.y, area.MinY(), std::max(area.MinY(), area.MaxY() - frame.size.height))};
}

PlatformFRect PlatformPlaceOnDesktop(const PlatformFRect& asked, const PlatformFRect& area,
                                     const std::vector<PlatformFPoint>& others, bool cascade) {
    PlatformFRect frame = asked;
    auto inside = [&](PlatformFPoint p) { return PlatformPlaceInside(PlatformFRect{p, frame.size}, area); };
    // Where the desktop would show it: a corner less than a step from another's hides it
    // (a program has few windows at once).
    auto hidden = [&](PlatformFPoint p) {
        return std::any_of(others.begin(), others.end(), [&](PlatformFPoint c) {
            return std::fabs(c.x - p.x) < kStep && std::fabs(c.y - p.y) < kStep;
        });
    };
    PlatformFPoint at = inside(frame.origin);
    if (cascade && hidden(at) && frame.size.width + kStep / 2 > area.size.width) {
        // No room to move aside: the window gives up a step of its size where it fills the area.
        if (frame.size.width + kStep > area.size.width)
            frame.size.width = std::max(kStep, std::min(frame.size.width, area.size.width - kStep));
        if (frame.size.height + kStep > area.size.height)
            frame.size.height = std::max(kStep, std::min(frame.size.height, area.size.height - kStep));
        at = inside(frame.origin);
    }
    PlatformFPoint start = at;
    // One place more than there are windows is always enough.
    for (size_t n = 0; cascade && n <= others.size() && hidden(at); ++n) {
        PlatformFPoint next{at.x + kStep, at.y + kStep};
        if (next.x + frame.size.width > area.MaxX() || next.y + frame.size.height > area.MaxY()) {
            start = {start.x + kStep / 2, area.MinY()};
            next = inside(start);
        }
        at = next;
    }
    frame.origin = at;
    return frame;
}
