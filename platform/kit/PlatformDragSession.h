// Drags inside the program: a source view starts a session with typed data on the drag
// pasteboard, the session follows the pointer across windows and hands the drop to the
// view under it that takes drags. The session names its source so a destination can
// tell its own drags from the others.
#pragma once

#include "platform/event/PlatformEvent.h"
#include "platform/kit/PlatformDrag.h"
#include "platform/wm/PlatformPasteboard.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PlatformView;
class PlatformDragSession;

enum : uint32_t {
    kPlatformDragOperationNone = 0,
    kPlatformDragOperationCopy = 1,
    kPlatformDragOperationMove = 16,
    kPlatformDragOperationEvery = 0xFFFFFFFFu,
};

// Mixed into a view that takes drops.
class PlatformDraggingDestination {
public:
    virtual ~PlatformDraggingDestination() = default;
    // false lets drags pass through to the views around it.
    virtual bool TakesDrags() const { return true; }
    // The pointer came over the view (it is then told of each move by DraggingUpdated)
    // and left it again: it dropped elsewhere, went away or the drag ended without a drop.
    virtual uint32_t DraggingEntered(PlatformDragSession& session, PlatformFPoint windowPoint) {
        return DraggingUpdated(session, windowPoint);
    }
    virtual void DraggingExited(PlatformDragSession&) {}
    // The operations the destination would carry out at the point (window content
    // coordinates of the view's window); none refuses the drop.
    virtual uint32_t DraggingUpdated(PlatformDragSession& session, PlatformFPoint windowPoint) = 0;
    // The drop (the view was entered before); false when nothing was done.
    virtual bool PerformDragOperation(PlatformDragSession& session, PlatformFPoint windowPoint) = 0;
};

class PlatformDragSession {
public:
    // A new session empties the drag pasteboard.
    explicit PlatformDragSession(PlatformView* source);
    ~PlatformDragSession();
    PlatformDragSession(const PlatformDragSession&) = delete;
    PlatformDragSession& operator=(const PlatformDragSession&) = delete;

    PlatformView* Source() const { return fSource; }
    PlatformPasteboard& Pasteboard() const { return fPasteboard; }
    void SetData(const std::string& type, std::string bytes) { fPasteboard.SetData(type, std::move(bytes)); }
    bool HasType(const std::string& type) const { return fPasteboard.Has(type); }
    std::optional<std::string> Data(const std::string& type) const { return fPasteboard.Data(type); }

    // The numbered items of a procedural drag (not owned; it outlives the session).
    // Without one, the items are made from what the pasteboard holds: one per file of
    // an 'hfs ' list of paths (files dropped from the desktop).
    void SetItems(PlatformDrag* drag) { fItems = drag; }
    PlatformDrag& Items();

    // The pointer moved (an event with global coordinates): the operation the view
    // under it would carry out. Views hear when the pointer enters and leaves them.
    uint32_t Update(const PlatformEvent& e);
    // The button went up: true when a destination took the drop.
    bool Finish(const PlatformEvent& e);
    // Follows the held button through the pump's tracking mode until its release;
    // true when a destination took the drop. false at once when no button is down.
    bool Track();
    // The destination found by the last Update or Finish (null when none took the drag).
    PlatformView* LastDestination() const { return fLast; }
    // The modifier keys of the last event followed.
    uint16_t Modifiers() const { return fModifiers; }
    uint32_t LastOperation() const { return fOperation; }

private:
    PlatformView* DestinationAt(const PlatformEvent& e, PlatformFPoint& windowPoint) const;
    void LeaveInside();

    PlatformView* fSource;
    PlatformPasteboard& fPasteboard;
    PlatformView* fLast = nullptr;
    PlatformView* fInside = nullptr;  // the destination the pointer is over, entered
    uint32_t fInsideWindow = 0;
    uint32_t fOperation = kPlatformDragOperationNone;
    uint16_t fModifiers = 0;
    PlatformDrag* fItems = nullptr;
    std::unique_ptr<PlatformDrag> fMadeItems;
};

// Files from outside the program dropped at a point of a window (content coordinates),
// as a drag inside the program would bring them: true when a view took them.
bool PlatformDropFiles(uint32_t windowId, PlatformFPoint where, const std::vector<std::string>& utf8Paths);
