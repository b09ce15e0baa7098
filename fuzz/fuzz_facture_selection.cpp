// A saved invoice search from arbitrary bytes (first byte: the encoding): reading it
// back into the search form, testing invoice headers against it and writing the form
// again never read beyond the handle, and the form written again is a valid selection.
#include "app/VUV3UserPreferences.h"
#include "core/CPHandle.h"
#include "group/VUVFactureSelection.h"
#include "platform/Files.h"
#include "platform/UserInteraction.h"
#include "records/UserCompte.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

CPDataEncoding Encoding(uint8_t selector) {
    switch (selector % 3) {
    case 0:
        return CPMacIntelEncoding();
    case 1:
        return CPMacPowerPCEncoding();
    default:
        return CPWindowsEncoding();
    }
}

// One group for the whole run, with a third party whose name searches can match.
VUV3UserPreferences& Group() {
    static std::unique_ptr<VUV3UserPreferences> group = [] {
        static PlatformHeadlessInteraction quiet;
        PlatformSetUI(&quiet);
        std::string pattern = (std::filesystem::temp_directory_path() / "kambrio-fuzz-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        if (!made) std::abort();
        static const std::string folder = made;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        });
        FSSpec file;
        if (PlatformPathToSpec(folder + "/Groupe", &file) != 0) std::abort();
        auto g = std::make_unique<VUV3UserPreferences>(file);
        g->IUserPreferences(true, true, false, false);
        UserTiers tiers;
        unsigned char name[] = "\x06" "Dupont";
        g->GetTiers()->AddResource(5, name, &tiers, sizeof tiers, nullptr);
        return g;
    }();
    return *group;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    VUV3UserPreferences& group = Group();
    const CPDataEncoding encoding = Encoding(data[0]);
    CPStackHandle h(CPNewHandle(data + 1, size - 1));

    FactureHeader headers[3];
    headers[1].etat = 1;
    headers[1].client = 5;
    headers[1].total_ttc = 120;
    headers[2].client = 9; // names no third party
    headers[2].relances = -1;
    for (const FactureHeader& header : headers) FactureIsSelected(group, header, h, encoding);

    VUVFacturesSelMask mask;
    if (mask.ConvertSelectionToMask(h, encoding, group)) {
        VUVFacturesSelMask copy(mask);
        Handle again = nullptr;
        Check(copy.ConvertMaskToSelection(&again, encoding, group));
        CPStackHandle holder(again);
        Check(IsValidSelection(again, encoding));
        for (const FactureHeader& header : headers) FactureIsSelected(group, header, again, encoding);
    }
    return 0;
}
