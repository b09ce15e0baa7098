// Any bytes read as a group's XMD file into an open group: the header and the
// "GROUPE" section give true or false, or the bare code 9 of a value that does not
// convert, or a refusal of the group's record sets; never a crash or a read past
// the data. The first byte chooses whether the header is read first and the platform.
#include "core/CPDataStructure.h"
#include "core/CPException.h"
#include "core/CPStream.h"
#include "core/CPXMDStream.h"
#include "group/VUVUserPreferences.h"
#include "platform/UserInteraction.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/MemoryUserPreferences.h"

#include <cstdlib>

namespace {

struct QuietInteraction : PlatformHeadlessInteraction {
    void Alert(const PlatformMessage&) override {}
    void Warning(const PlatformMessage&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static QuietInteraction ui;
    PlatformSetUI(&ui);
    const uint8_t mode = data[0];
    FakeContainer container;
    MemoryUserPreferences group;
    CPHandleStream stream;
    if (size > 1) stream.WriteData(data + 1, int32_t(size - 1));
    stream.SetMarker(0, kCPFromStart);
    try {
        CPPlatform platform = (mode & 2) ? kCPWindowsPlatform : kCPMacPlatform;
        if (mode & 1) {
            Str255 creator, content, version;
            uint32_t date = 0;
            if (!CPXMD_ImportHeader(stream, creator, content, version, &platform, &date)) return 0;
        }
        group.ImportXMD(stream, platform);
    } catch (const CPException&) {
    } catch (short code) {
        if (code != kCPBadPropertyText) std::abort();
    }
    // Whatever was stored reads back whole.
    FactureHeader header;
    int32_t key = 0;
    for (bool more = group.GetFirstFacture(&header, &key); more; more = group.GetNextFacture(&header, &key)) {
        Facture facture;
        group.GetFacture(key, &facture);
    }
    return 0;
}
