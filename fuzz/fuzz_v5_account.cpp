// Any bytes as a version-5 account file, read through the account reader and opened as
// an account: each either refuses the file with an error code or reads every operation
// and split line of it; the reader never changes the file, and an opening refused
// leaves it as it was. The first byte picks the reader or the account.
#include "account/KMBSDBCompte.h"
#include "account/KMBSDBCompteReader.h"
#include "core/CPException.h"
#include "fuzz/FuzzScratch.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/UserInteraction.h"

#include <cstdlib>
#include <string>

namespace {

std::string Contents(const FSSpec& spec) {
    int16_t refNum = 0;
    if (PlatformOpenDF(spec, kPlatformRdPerm, &refNum) != kNoErr) std::abort();
    int32_t length = 0;
    PlatformGetEOF(refNum, &length);
    std::string bytes(size_t(length), '\0');
    int32_t count = length;
    if (length) PlatformFSRead(refNum, &count, bytes.data());
    PlatformFSClose(refNum);
    return bytes;
}

void WalkReader(KMBSDBCompteReader& reader) {
    Operation op;
    int32_t id = 0;
    int walked = 0;
    for (bool more = reader.GetFirstOperation(&op, &id); more; more = reader.GetNextOperation(&op, &id)) {
        if (++walked > 200000) std::abort(); // more records than the file can hold: a loop
        SousOperation line;
        int32_t lineId = 0;
        for (bool lines = reader.GetFirstSousOperation(op, &line, &lineId); lines;
             lines = reader.GetNextSousOperation(op, &line, &lineId))
            if (++walked > 200000) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlatformSetTestClock(3900000000u);
    static PlatformScriptedInteraction ui; // questions answered no, progress silent
    PlatformSetUI(&ui);
    if (size < 1) return 0;
    const bool asAccount = data[0] & 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    static const unsigned char name[] = {7, 'C', 'o', 'm', 'p', 't', 'e', '5'};
    FuzzScratch scratch;
    FSSpec spec;
    if (PlatformMakeSpec(FuzzScratchFolder(), name, &spec) != 0) std::abort();
    if (PlatformCreate(spec, CPFourCC("VuvP"), CPFourCC("CPT5")) != 0) std::abort();
    FuzzWriteDataFork(spec, bytes);
    const std::string before = Contents(spec);

    if (!asAccount) {
        try {
            KMBSDBCompteReader reader(spec);
            WalkReader(reader);
        } catch (const CPException&) {
        } catch (short) {
        }
        if (Contents(spec) != before) std::abort(); // a reader never writes
        return 0;
    }
    bool opened = false;
    try {
        KMBSDBCompte compte(spec);
        compte.ICompte(false, false, true);
        opened = true;
        Operation op;
        int32_t id = 0;
        int walked = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
            if (++walked > 200000) std::abort();
    } catch (const CPException&) {
    } catch (short) {
    }
    if (!opened && Contents(spec) != before) std::abort(); // a refused opening writes nothing
    ui.requests.clear();
    return 0;
}
