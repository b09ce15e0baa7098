#include "platform/kit/PlatformDragSession.h"

#include "platform/PlatformTypes.h"
#include "platform/wm/PlatformWindow.h"

#include <sstream>

namespace {

const std::string& FileListType() {
    static const std::string type = PlatformPasteboard::PrivateType(CPFourCC("hfs "));
    return type;
}

bool Holds(PlatformView* root, const PlatformView* view) {
    if (!root) return false;
    if (root == view) return true;
    for (PlatformView* sub : root->Subviews())
        if (Holds(sub, view)) return true;
    return false;
}

// A view the pointer left may have gone with its window while the drag went on.
bool StillShown(uint32_t windowId, const PlatformView* view) {
    PlatformWindow* w = PlatformWindowServer::Shared().FindById(windowId);
    return w && (Holds(w->ContentView(), view) || Holds(w->ToolbarView(), view));
}

}  // namespace

PlatformDragSession::PlatformDragSession(PlatformView* source)
    : fSource(source), fPasteboard(PlatformPasteboard::Named("drag")) {
    fPasteboard.ClearContents();
}

PlatformDragSession::~PlatformDragSession() = default;

PlatformDrag& PlatformDragSession::Items() {
    if (fItems) return *fItems;
    if (!fMadeItems) {
        fMadeItems = std::make_unique<PlatformDrag>();
        std::istringstream paths(fPasteboard.Data(FileListType()).value_or(std::string()));
        int item = 0;
        for (std::string path; std::getline(paths, path);) {
            FSSpec spec;
            // A file the program cannot name or read is left out.
            if (!path.empty() && PlatformPathToSpec(path, &spec) == kNoErr && fMadeItems->AddFile(item + 1, spec, false))
                ++item;
        }
    }
    return *fMadeItems;
}

PlatformView* PlatformDragSession::DestinationAt(const PlatformEvent& e, PlatformFPoint& windowPoint) const {
    PlatformWindow* w = PlatformWindowServer::Shared().WindowAt(e.global);
    if (!w || !w->ContentView()) return nullptr;
    windowPoint = {e.global.x - w->Frame().origin.x, e.global.y - w->Frame().origin.y};
    // The innermost view under the pointer that takes drags.
    for (PlatformView* v = w->ContentView()->HitTest(windowPoint); v; v = v->Superview())
        if (auto* d = dynamic_cast<PlatformDraggingDestination*>(v); d && d->TakesDrags()) return v;
    return nullptr;
}

void PlatformDragSession::LeaveInside() {
    PlatformView* left = fInside;
    fInside = nullptr;
    if (left && StillShown(fInsideWindow, left)) dynamic_cast<PlatformDraggingDestination*>(left)->DraggingExited(*this);
}

uint32_t PlatformDragSession::Update(const PlatformEvent& e) {
    PlatformFPoint p;
    fModifiers = e.modifiers;
    PlatformView* v = DestinationAt(e, p);
    if (v != fInside) LeaveInside();
    fOperation = kPlatformDragOperationNone;
    if (v) {
        auto* d = dynamic_cast<PlatformDraggingDestination*>(v);
        if (v != fInside) {
            fInside = v;
            fInsideWindow = v->Window() ? v->Window()->Id() : 0;
            fOperation = d->DraggingEntered(*this, p);
        } else {
            fOperation = d->DraggingUpdated(*this, p);
        }
    }
    fLast = fOperation == kPlatformDragOperationNone ? nullptr : v;
    return fOperation;
}

bool PlatformDragSession::Finish(const PlatformEvent& e) {
    PlatformFPoint p;
    if (Update(e) == kPlatformDragOperationNone || !fInside || DestinationAt(e, p) != fInside) {
        LeaveInside();
        return false;
    }
    // The destination stays entered through its drop, which ends the session for it.
    PlatformView* v = fInside;
    fInside = nullptr;
    return dynamic_cast<PlatformDraggingDestination*>(v)->PerformDragOperation(*this, p);
}

bool PlatformDragSession::Track() {
    PlatformEventPump& pump = PlatformEventPump::Shared();
    if (!pump.ButtonDown()) return false;
    constexpr uint32_t mask = PlatformEventBit(PlatformEventKind::MouseDragged) | PlatformEventBit(PlatformEventKind::MouseUp);
    for (;;) {
        std::optional<PlatformEvent> e;
        try {
            e = pump.Next(mask, kPlatformNoTimeLimit, PlatformRunLoopMode::EventTracking);
        } catch (...) {
            // Any failure: what was begun is undone, then the failure goes on.
            LeaveInside();  // no pane keeps a highlight of a drag that ended this way
            throw;
        }
        if (!e) continue;
        if (e->kind == PlatformEventKind::MouseUp) return Finish(*e);
        Update(*e);
    }
}

bool PlatformDropFiles(uint32_t windowId, PlatformFPoint where, const std::vector<std::string>& utf8Paths) {
    PlatformWindow* w = PlatformWindowServer::Shared().FindById(windowId);
    if (!w || !w->IsVisible() || utf8Paths.empty()) return false;
    std::string list;
    for (const std::string& path : utf8Paths) {
        if (path.empty() || path.find('\n') != std::string::npos) continue;  // one a line
        if (!list.empty()) list += '\n';
        list += path;
    }
    if (list.empty()) return false;
    PlatformDragSession session(nullptr);
    session.SetData(FileListType(), list);
    PlatformEvent e;
    e.kind = PlatformEventKind::MouseUp;
    e.window = windowId;
    e.where = where;
    e.global = {w->Frame().origin.x + where.x, w->Frame().origin.y + where.y};
    return session.Finish(e);
}
