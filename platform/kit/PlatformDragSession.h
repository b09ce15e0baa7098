// Drags inside the program: a source view starts a session with typed data, the
// session follows the pointer across windows and hands the drop to the view under it
// that takes drags. The data stays in the process; the session names its source so a
// destination can tell its own drags from the others.
#pragma once

#include "platform/event/PlatformEvent.h"

#include <cstdint>
#include <map>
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
    // The operations the destination would carry out at the point (window content
    // coordinates of the view's window); none refuses the drop.
    virtual uint32_t DraggingUpdated(PlatformDragSession& session, PlatformFPoint windowPoint) = 0;
    // The drop; false when nothing was done.
    virtual bool PerformDragOperation(PlatformDragSession& session, PlatformFPoint windowPoint) = 0;
};

class PlatformDragSession {
public:
    explicit PlatformDragSession(PlatformView* source) : fSource(source) {}

    PlatformView* Source() const { return fSource; }
    void SetData(const std::string& type, std::vector<uint8_t> data) { fData[type] = std::move(data); }
    bool HasType(const std::string& type) const { return fData.count(type) != 0; }
    // Null when the drag carries no data of the type.
    const std::vector<uint8_t>* Data(const std::string& type) const;

    // The pointer moved (an event with global coordinates): the operation the view
    // under it would carry out.
    uint32_t Update(const PlatformEvent& e);
    // The button went up: true when a destination took the drop.
    bool Finish(const PlatformEvent& e);
    // The destination found by the last Update or Finish (null when none took the drag).
    PlatformView* LastDestination() const { return fLast; }
    uint32_t LastOperation() const { return fOperation; }

private:
    PlatformDraggingDestination* DestinationAt(const PlatformEvent& e, PlatformFPoint& windowPoint);

    PlatformView* fSource;
    std::map<std::string, std::vector<uint8_t>> fData;
    PlatformView* fLast = nullptr;
    uint32_t fOperation = kPlatformDragOperationNone;
};
