// Objects shared by counting their owners: whoever makes one owns it, Retain adds an
// owner, Release drops one, and the last Release deletes the object. Made with new,
// never on the stack; the program has one thread, so the count is a plain integer.
#pragma once

#include <cstdint>

class PlatformRefObject {
public:
    PlatformRefObject() = default;
    PlatformRefObject(const PlatformRefObject&) = delete;
    PlatformRefObject& operator=(const PlatformRefObject&) = delete;

    void Retain() { ++mRetainCount; }
    void Release() {
        if (--mRetainCount == 0) delete this;
    }
    int32_t GetRetainCount() const { return mRetainCount; }

protected:
    // Only the last Release deletes.
    virtual ~PlatformRefObject() = default;

private:
    int32_t mRetainCount = 1;
};
