#include "platform/kit/PlatformDragSession.h"

#include "platform/wm/PlatformWindow.h"

const std::vector<uint8_t>* PlatformDragSession::Data(const std::string& type) const {
    auto it = fData.find(type);
    return it == fData.end() ? nullptr : &it->second;
}

PlatformDraggingDestination* PlatformDragSession::DestinationAt(const PlatformEvent& e, PlatformFPoint& windowPoint) {
    fLast = nullptr;
    PlatformWindow* w = PlatformWindowServer::Shared().WindowAt(e.global);
    if (!w || !w->ContentView()) return nullptr;
    windowPoint = {e.global.x - w->Frame().origin.x, e.global.y - w->Frame().origin.y};
    // The innermost view under the pointer that takes drags.
    for (PlatformView* v = w->ContentView()->HitTest(windowPoint); v; v = v->Superview())
        if (auto* d = dynamic_cast<PlatformDraggingDestination*>(v)) {
            fLast = v;
            return d;
        }
    return nullptr;
}

uint32_t PlatformDragSession::Update(const PlatformEvent& e) {
    PlatformFPoint p;
    PlatformDraggingDestination* d = DestinationAt(e, p);
    fOperation = d ? d->DraggingUpdated(*this, p) : kPlatformDragOperationNone;
    if (fOperation == kPlatformDragOperationNone) fLast = nullptr;
    return fOperation;
}

bool PlatformDragSession::Finish(const PlatformEvent& e) {
    if (Update(e) == kPlatformDragOperationNone) return false;
    PlatformFPoint p;
    PlatformDraggingDestination* d = DestinationAt(e, p);
    return d && d->PerformDragOperation(*this, p);
}
