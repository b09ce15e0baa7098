// Any bytes read as another program's 2035 export: refused with a line and a field, or
// read whole into lists whose positions all name a bank account of the file; what was
// read then fills the tables of an open group (no account file is made here). Never a
// crash, a read past the data or a position outside the lists.
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPStream.h"
#include "fuzz/FuzzScratch.h"
#include "import/VUVABC2035File.h"
#include "import/VUVABC2035Import.h"
#include "platform/UserInteraction.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/MemoryUserPreferences.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct QuietInteraction : PlatformHeadlessInteraction {
    void Alert(const PlatformMessage&) override {}
    void Warning(const PlatformMessage&) override {}
};

void Check(bool ok) {
    if (!ok) std::abort();
}

bool Names(const VUVABC2035Lists& lists, int16_t position) {
    return position >= 0 && position < lists.prive;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietInteraction ui;
    PlatformSetUI(&ui);
    CPHandleStream stream;
    int32_t n = int32_t(size);
    if (n) stream.WriteData(data, &n);
    CPTabCrStream fields(stream, true);
    VUVIsABC2035Stream(fields);
    Check(fields.GetMarker() == 0);
    VUVABC2035Lists lists;
    try {
        VUVReadABC2035(fields, lists);
    } catch (const VUVABC2035Error& e) {
        Check(e.GetLine() >= 1 && e.GetField() >= 1 && e.GetErrorStr()[0] != 0);
        return 0;
    }
    Check(lists.prive == int16_t(lists.comptes.size()) && lists.prive >= 1);
    for (const ABCOperation& e : lists.operations)
        Check(Names(lists, e.indexCompte) && Names(lists, e.indexCompteVirement));
    for (const ABCAutomatique& a : lists.automatiques)
        Check(Names(lists, a.indexCompte) && a.periode >= 1);

    FuzzScratch scratch;
    FakeContainer container;
    FSSpec groupFile;
    Check(PlatformPathToSpec(FuzzScratchFolder() + "/Groupe", &groupFile) == kNoErr);
    MemoryUserPreferences group(groupFile);
    std::vector<std::string> made;
    try {
        VUVImportABC2035Lists(group, lists, size % 2 == 0, made);
    } catch (const CPException&) {
        // A name no file could take: told to the person by the caller.
    }
    Check(made.empty()); // this container makes no account file
    return 0;
}
