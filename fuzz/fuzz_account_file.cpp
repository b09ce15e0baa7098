// Any data fork and resource fork of an account file: opening gives an error or an
// account whose operations, split lines and operations list can all be read and which
// closes, never a crash; the check and the salvage of both forks end, and a salvaged
// fork is sound.
// Every question is answered yes, every password prompt cancelled.
#include "account/VUV3Compte.h"
#include "account/VUV3CompteRepair.h"
#include "core/CPException.h"
#include "fuzz/FuzzScratch.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/ResourceFork.h"
#include "platform/UserInteraction.h"
#include "register/VUV3CompteList.h"

#include <cstdlib>
#include <string>

namespace {

struct YesInteraction : PlatformHeadlessInteraction {
    void Alert(const PlatformMessage&) override {}
    void Warning(const PlatformMessage&) override {}
    bool YesNo(const PlatformMessage&) override { return true; }
};

const std::string& Folder() {
    return FuzzScratchFolder();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static YesInteraction ui;
    PlatformSetUI(&ui);
    PlatformSetTestClock(3900000000u);
    // First two bytes: where the data fork ends and the resource fork begins.
    if (size < 2) return 0;
    const size_t split = std::min<size_t>(size - 2, size_t(data[0]) << 8 | data[1]);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    static const unsigned char name[] = {6, 'C', 'o', 'm', 'p', 't', 'e'};
    FuzzScratch scratch;
    FSSpec spec;
    if (PlatformMakeSpec(Folder(), name, &spec) != 0) std::abort();
    if (PlatformCreate(spec, kVUV3CompteCreator, kVUV3CompteType) != 0) std::abort();
    FuzzWriteDataFork(spec, bytes.substr(0, split));
    if (split < bytes.size() && PlatformWriteResourceForkBytes(spec, bytes.substr(split)) != 0) std::abort();

    try {
        VUV3Compte compte(spec);
        compte.ICompte(false, true, true);
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) {
            SousOperation line;
            int32_t lineId = 0;
            for (bool lines = compte.GetFirstSousOperation(op, &line, &lineId); lines;
                 lines = compte.GetNextSousOperation(op, &line, &lineId)) {
            }
        }
        MontantSet sums;
        compte.GetSumsValues(&sums);
        // The operations list kept with the saved totals is read from the file too.
        VUV3CompteList list(compte);
        list.Preload();
    } catch (const CPException&) {
    } catch (short) {
    }

    static const unsigned char salvageName[] = {7, 'S', 'a', 'u', 'v', 'e', 't', 'e'};
    FSSpec salvage;
    if (PlatformMakeSpec(Folder(), salvageName, &salvage) != 0) std::abort();
    if (PlatformCreate(salvage, kVUV3CompteCreator, kVUV3CompteType) != 0) std::abort();
    bool damaged = false;
    unsigned char message[256];
    for (bool repair : {false, true}) {
        VUV3RepairCompteData(spec, repair, salvage, damaged, message);
        VUV3RepairCompteResources(spec, repair, salvage, damaged, message);
    }
    std::string fork;
    PlatformReadResourceForkBytes(salvage, &fork);
    PlatformResourceFork parsed;
    int16_t error = 0;
    if (!PlatformResourceFork::Parse(fork, parsed, error)) std::abort();
    return 0;
}
