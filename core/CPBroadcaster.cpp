#include "core/CPBroadcaster.h"

#include <algorithm>

namespace {

template <class T> void EraseFirst(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

} // namespace

CPBroadcaster::~CPBroadcaster() {
    // The listeners are not told; they only forget this broadcaster.
    for (CPListener* listener : mListeners) {
        if (listener) listener->RemoveBroadcaster(this);
    }
}

void CPBroadcaster::AddListener(CPListener* listener, bool unique) {
    if (!listener) return;
    if (unique && IsListening(listener)) return;
    mListeners.push_back(listener);
    try {
        listener->AddBroadcaster(this);
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        mListeners.pop_back(); // keep both sides in step
        throw;
    }
}

void CPBroadcaster::RemoveListener(CPListener* listener) {
    if (!listener) return;
    auto it = std::find(mListeners.begin(), mListeners.end(), listener);
    if (it != mListeners.end()) {
        if (mInBroadcast) {
            *it = nullptr;
            mNeedsCleanUp = true;
        } else {
            mListeners.erase(it);
        }
    }
    listener->RemoveBroadcaster(this);
}

bool CPBroadcaster::IsListening(const CPListener* listener) const {
    return listener && std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end();
}

void CPBroadcaster::BroadcastMessage(uint32_t broadcastClass, uint32_t code, void* data) {
    CPBroadcasterCleaner cleaner(*this);
    // The size is read again at every step: listeners appended meanwhile are reached.
    for (size_t i = 0; i < mListeners.size(); ++i) {
        CPListener* listener = mListeners[i];
        if (!listener) continue;
        try {
            listener->ListenTo(this, broadcastClass, code, data);
        } catch (const std::bad_alloc&) {
            throw; // out of memory is never answered by a default
        } catch (...) {
            // A listener's failure is its own: the others are still told.
        }
    }
}

void CPBroadcaster::CleanUpListeners() {
    std::erase(mListeners, nullptr);
    mNeedsCleanUp = false;
}

CPBroadcasterCleaner::CPBroadcasterCleaner(CPBroadcaster& broadcaster)
    : mBroadcaster(broadcaster), mWasInBroadcast(broadcaster.mInBroadcast) {
    mBroadcaster.mInBroadcast = true;
}

CPBroadcasterCleaner::~CPBroadcasterCleaner() {
    mBroadcaster.mInBroadcast = mWasInBroadcast;
    if (!mWasInBroadcast && mBroadcaster.mNeedsCleanUp) mBroadcaster.CleanUpListeners();
}

CPListener::~CPListener() {
    while (!mBroadcasters.empty()) {
        CPBroadcaster* broadcaster = mBroadcasters.front();
        if (broadcaster)
            broadcaster->RemoveListener(this); // also drops the front entry here
        else
            mBroadcasters.erase(mBroadcasters.begin());
    }
}

void CPListener::AddBroadcaster(CPBroadcaster* broadcaster) {
    mBroadcasters.push_back(broadcaster);
}

void CPListener::RemoveBroadcaster(CPBroadcaster* broadcaster) {
    EraseFirst(mBroadcasters, broadcaster);
}
