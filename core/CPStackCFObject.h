// Holds a reference-counted platform object for a scope and releases it when the
// scope ends, normally or by an exception.
#pragma once

#include "platform/RefObject.h"

class CPStackCFObject {
public:
    // With retain the holder takes an owner of its own; without it, it takes over the
    // caller's ownership of an object the caller has just made or retained.
    explicit CPStackCFObject(PlatformRefObject* object = nullptr, bool retain = false) {
        SetObject(object, retain);
    }
    ~CPStackCFObject() {
        if (mObject) mObject->Release();
    }
    CPStackCFObject(const CPStackCFObject&) = delete;
    CPStackCFObject& operator=(const CPStackCFObject&) = delete;

    PlatformRefObject* GetObject() const { return mObject; }
    // Holds another object, under the same rule as the constructor. The previous one
    // is not released: callers may still use it, and its ownership goes back to them.
    void SetObject(PlatformRefObject* object, bool retain) {
        if (object && retain) object->Retain();
        mObject = object;
    }

private:
    PlatformRefObject* mObject = nullptr;
};
