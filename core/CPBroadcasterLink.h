#pragma once

#include "core/CPBroadcaster.h"

// A hold on a broadcaster that may go first: Get answers null once it is destroyed (a
// broadcaster unlinks every listener as it goes), so a later object made at the same
// address is never taken for it.
template <class T>
class CPBroadcasterLink : public CPListener {
public:
    CPBroadcasterLink() = default;
    explicit CPBroadcasterLink(T* target) { Set(target); }
    void Set(T* target) {
        Forget();
        mTarget = target;
        if (target) target->AddListener(this, true);
    }
    T* Get() const { return mBroadcasters.empty() ? nullptr : mTarget; }
    void Forget() {
        if (T* target = Get()) target->RemoveListener(this);
        mTarget = nullptr;
    }
    void ListenTo(CPBroadcaster*, uint32_t, uint32_t, void*) override {}

private:
    T* mTarget = nullptr;
};
