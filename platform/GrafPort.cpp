#include "platform/GrafPort.h"

#include <cstring>

namespace {
PlatformGrafPort sScreenPort;
PlatformGrafPort* sCurrentPort = &sScreenPort;
int16_t sCurResFile = 0;
}  // namespace

bool PlatformPenState::operator==(const PlatformPenState& o) const {
    return location.v == o.location.v && location.h == o.location.h && size.v == o.size.v && size.h == o.size.h &&
           mode == o.mode && std::memcmp(pattern, o.pattern, sizeof pattern) == 0;
}

PlatformGrafPort* PlatformGetPort() {
    return sCurrentPort;
}

void PlatformSetPort(PlatformGrafPort* port) {
    sCurrentPort = port ? port : &sScreenPort;
}

void PlatformSetOrigin(PlatformGrafPort* port, int16_t h, int16_t v) {
    if (!port) return;
    const int16_t dh = int16_t(h - port->bounds.left), dv = int16_t(v - port->bounds.top);
    auto shift = [&](PlatformRect& r) {
        r.left = int16_t(r.left + dh);
        r.right = int16_t(r.right + dh);
        r.top = int16_t(r.top + dv);
        r.bottom = int16_t(r.bottom + dv);
    };
    shift(port->bounds);
    shift(port->clip);
}

void PlatformResetPen(PlatformGrafPort* port) {
    if (port) port->pen = PlatformPenState{};
}

int16_t PlatformCurResFile() {
    return sCurResFile;
}

void PlatformUseResFile(int16_t refNum) {
    sCurResFile = refNum;
}
