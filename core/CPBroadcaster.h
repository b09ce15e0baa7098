// Changes travel as broadcasts: a broadcaster calls ListenTo of each linked listener,
// in link order, with (class four-char code, code, data valid only during the call).
// Links are kept on both sides and dropped when either side is destroyed.
#pragma once

#include "platform/PlatformTypes.h"

#include <vector>

class CPListener;

class CPBroadcaster {
public:
    CPBroadcaster() = default;
    // A copy starts unlinked: links belong to one object, never to its copies.
    CPBroadcaster(const CPBroadcaster&) : CPBroadcaster() {}
    CPBroadcaster& operator=(const CPBroadcaster&) { return *this; }
    virtual ~CPBroadcaster();

    // With unique, a listener already linked is not linked again; without it, a second
    // link makes the listener receive every broadcast twice.
    void AddListener(CPListener* listener, bool unique);
    // Unlinks one link both ways. During a broadcast the entry only becomes null, so
    // the running delivery loop keeps its positions.
    void RemoveListener(CPListener* listener);
    bool IsListening(const CPListener* listener) const;

    // Never throws for a listener: a listener's exception is dropped and the next one
    // is called. Listeners linked meanwhile are reached, unlinked ones skipped.
    void BroadcastMessage(uint32_t broadcastClass, uint32_t code, void* data);

    void CleanUpListeners();

    void StartBroadcasting() { mBroadcasting = true; }
    void StopBroadcasting() { mBroadcasting = false; }
    bool IsBroadcasting() const { return mBroadcasting; }

protected:
    std::vector<CPListener*> mListeners; // link order; null entries only while broadcasting
    bool mBroadcasting = true;
    bool mInBroadcast = false;
    bool mNeedsCleanUp = false;

    friend class CPBroadcasterCleaner;
};

// Marks a broadcaster as broadcasting for a scope; when the outermost broadcast ends,
// the entries of listeners unlinked meanwhile are removed.
class CPBroadcasterCleaner {
public:
    explicit CPBroadcasterCleaner(CPBroadcaster& broadcaster);
    ~CPBroadcasterCleaner();
    CPBroadcasterCleaner(const CPBroadcasterCleaner&) = delete;
    CPBroadcasterCleaner& operator=(const CPBroadcasterCleaner&) = delete;

private:
    CPBroadcaster& mBroadcaster;
    bool mWasInBroadcast;
};

class CPListener {
public:
    CPListener() = default;
    CPListener(const CPListener&) : CPListener() {}
    CPListener& operator=(const CPListener&) { return *this; }
    virtual ~CPListener();

    virtual void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) = 0;

    // The listener's own side of a link only; CPBroadcaster::AddListener and
    // RemoveListener call them.
    void AddBroadcaster(CPBroadcaster* broadcaster);
    void RemoveBroadcaster(CPBroadcaster* broadcaster);

protected:
    std::vector<CPBroadcaster*> mBroadcasters;
};
