// Any data fork of a group file: the first byte chooses the file type ('SOC3' or the
// older 'USR3'), the rest is the fork. Opening gives an error or a group whose
// invoices can be walked, read, added and removed; never a crash, never a read
// outside the loaded area.
#include "app/VUV3UserPreferences.h"
#include "core/CPException.h"
#include "core/CPFileStream.h"
#include "fuzz/FuzzScratch.h"
#include "platform/UserInteraction.h"

#include <cstdlib>
#include <string>

namespace {

const std::string& Folder() {
    return FuzzScratchFolder();
}

void Exercise(VUV3UserPreferences& group) {
    FactureHeader header;
    int32_t position = 0;
    int walked = 0;
    for (bool more = group.GetFirstFacture(&header, &position); more && walked < 64;
         more = group.GetNextFacture(&header, &position), ++walked) {
        Facture facture;
        group.GetFacture(position, &facture);
        int32_t previous = position;
        group.GetPreviousFacture(&header, &previous);
    }
    Facture added;
    added.lignes.AddItem(LigneFacture());
    group.AddFacture(added, &position, false);
    group.DeleteFacture(position);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static PlatformHeadlessInteraction quiet; // prompts cancel, questions answer no
    PlatformSetUI(&quiet);
    FuzzScratch scratch;
    FSSpec spec;
    PlatformPathToSpec(Folder() + "/groupe", &spec);
    {
        CPFileStream stream(spec);
        stream.Create(kVUVFileCreator, data[0] & 1 ? kVUVOldGroupFileType : kVUVGroupFileType, true);
    }
    FuzzWriteDataFork(spec, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    try {
        VUV3UserPreferences group(spec);
        group.IUserPreferences(false, false, false, false);
        Exercise(group);
    } catch (const CPException&) {
    } catch (short) {
    }
    return 0;
}
