#include "sync/journal/VUVInstallSyncJournal.h"

#include "group/VUVUserSynchroHooks.h"
#include "sync/journal/VUVProUserSynchronizer.h"

namespace vuvsync {
namespace {

std::unique_ptr<VUVUserSynchronizerBase> MakeSynchronizer(VUVUserPreferences& group) {
    return std::make_unique<VUVProUserSynchronizer>(group);
}

const VUVUserSynchroHooks kHooks{&MakeSynchronizer};

} // namespace
} // namespace vuvsync

void VUVInstallSyncJournal() {
    VUVSetUserSynchroHooks(&vuvsync::kHooks);
}
