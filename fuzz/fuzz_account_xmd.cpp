// Any bytes read as an account's XMD file into an open account: the header and
// the "COMPTE" section give true or false, or the bare code 9 of an amount that is
// not a number, or the account's own refusals; never a crash or a read past the data.
// The first byte chooses whether the header is read first and the platform used.
#include "account/VUVCompte.h"
#include "core/CPDataStructure.h"
#include "core/CPException.h"
#include "core/CPStream.h"
#include "core/CPXMDStream.h"
#include "platform/UserInteraction.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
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
    MemoryCompte compte;
    compte.Open();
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
        compte.ImportXMD(stream, platform, false);
    } catch (const CPException&) {
    } catch (short code) {
        if (code != kCPBadPropertyText) std::abort();
    }
    // Whatever was stored reads back whole.
    Operation op;
    int32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) {
        SousOperation line;
        int32_t lineId = 0;
        for (bool l = compte.GetFirstSousOperation(op, &line, &lineId); l;
             l = compte.GetNextSousOperation(op, &line, &lineId)) {
        }
    }
    return 0;
}
