// The group's synchroniser between stations lives in the synchronisation module,
// above the group: the group makes it through the maker the module installs at
// start-up, keeps it while synchronisation is on and deletes it when it goes.
#pragma once

#include <memory>

class VUVUserPreferences;

class VUVUserSynchronizerBase {
public:
    virtual ~VUVUserSynchronizerBase() = default;
    // One pass: incoming collects and replays, sending closes, distributes and carries
    // the outgoing journal, reopen opens a fresh one at the end.
    virtual void Synchronize(bool incoming, bool sending, bool reopen) = 0;
};

struct VUVUserSynchroHooks {
    // Makes the synchroniser of the group (its making runs an incoming pass); null
    // when it cannot be made.
    std::unique_ptr<VUVUserSynchronizerBase> (*make)(VUVUserPreferences& group) = nullptr;
};
