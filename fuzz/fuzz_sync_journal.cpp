// Any bytes, sealed, as a journal received from station 2 by station 1 of a scratch group: the
// reading applies what comes before the first fault and refuses the file, never
// crashes or reads past the data, and the file stays waiting or is filed as read.
#include "core/CPException.h"
#include "group/VUVUserPreferences.h"
#include "platform/Files.h"
#include "platform/UserInteraction.h"
#include "sync/journal/VUVInstallSyncJournal.h"
#include "sync/journal/VUVProUserSynchronizer.h"
#include "sync/journal/VUVSyncJournal.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/MemoryUserPreferences.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct QuietInteraction : PlatformHeadlessInteraction {
    void Alert(const PlatformMessage&) override {}
    void Warning(const PlatformMessage&) override {}
};

std::string Scratch() {
    char pattern[] = "/tmp/kambrio-fuzz-sync-XXXXXX";
    return mkdtemp(pattern);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietInteraction ui;
    static const std::string folder = Scratch();
    PlatformSetUI(&ui);
    std::filesystem::remove_all(folder + "/Synchronisation");
    FakeContainer container;
    FSSpec file;
    PlatformPathToSpec(folder + "/Groupe", &file);
    MemoryUserPreferences group(file);
    Str255 err = {};
    CPArray_T<VUVProSynchroChannelInfos> none;
    group.SaveSynchronisationSetup(true, 1, 1, none, err);
    {
        VUVProUserSynchronizer sync(group);
        const std::string name = "VUVSync_02_01_00001_080305.xmd";
        const std::string path = sync.GetFolder(VUVProUserSynchronizer::kATraiter) + "/" + name;
        // Sealed with the group's key, so that the reading behind the seal is what runs.
        char key[32] = {};
        group.GetPreferences()->ReadResource(kVUVUserPrefSynchroKey, key, sizeof key);
        std::ofstream(path, std::ios::binary)
            << vuvsync::SignJournal(std::string_view(key, sizeof key),
                                    std::string_view(reinterpret_cast<const char*>(data), size));
        sync.SynchronizeIn();
        const bool waiting = std::filesystem::exists(path);
        const bool done =
            std::filesystem::exists(sync.GetFolder(VUVProUserSynchronizer::kTraites) + "/" + name);
        if (waiting == done) std::abort();
    }
    return 0;
}
