#include "sync/journal/VUVInstallSyncJournal.h"

#include "account/VUVDocumentHooks.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSynchroHooks.h"
#include "sync/journal/VUVProUserSynchronizer.h"

namespace vuvsync {
namespace {

// Only a group kept in a file has a folder beside it for its journals.
std::unique_ptr<VUVUserSynchronizerBase> MakeSynchronizer(VUVUserPreferences& group) {
    FSSpec file;
    group.GetFileSpec(&file);
    if (file.folder.empty() || file.name[0] == 0) return nullptr;
    return std::make_unique<VUVProUserSynchronizer>(group);
}

const VUVUserSynchroHooks kHooks{&MakeSynchronizer};

} // namespace
} // namespace vuvsync

void VUVInstallSyncJournal() {
    gDocumentHooks.userSynchro = &vuvsync::kHooks;
}
