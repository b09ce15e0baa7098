// Any bytes imported as text in the register's layout (as pasted or dropped): records
// are operations followed by their split lines; lines that are no records are named
// and passed over, and one undo leaves the account as it was. Never a crash or a read
// past the data. The first byte says whether the first line holds names.
#include "account/VUVCompte.h"
#include "core/CPException.h"
#include "core/CPStream.h"
#include "platform/UserInteraction.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListImport.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
// Fuzzers are not linked with the test doubles: they are compiled in.
#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"
#include "tests/support/MemoryUserPreferences.cpp"

#include <cstdlib>

namespace {

struct QuietInteraction : PlatformHeadlessInteraction {
    void Alert(const PlatformMessage&) override {}
    void Warning(const PlatformMessage&) override {}
};

class FuzzList : public VUVCompteList {
public:
    using VUVCompteList::VUVCompteList;
    uint32_t GetModuleType() override { return CPFourCC("eLis"); }
};

void Check(bool ok) {
    if (!ok) std::abort();
}

uint32_t Count(VUVCompte& compte) {
    uint32_t n = 0;
    Operation op;
    int32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static QuietInteraction ui;
    PlatformSetUI(&ui);
    FakeContainer container;
    MemoryUserPreferences group;
    MemoryCompte compte;
    compte.Open();
    CPHandleStream stream;
    if (size > 1) stream.WriteData(data + 1, int32_t(size - 1));
    stream.SetMarker(0, kCPFromStart);
    FuzzList list(compte);
    VUVCompteListDropAction action(list, stream);
    bool imported = false;
    try {
        imported = action.ImportTextStream(&stream, data[0] & 1);
    } catch (const CPException&) {
        Check(Count(compte) == 0);
    }
    Check(imported == (Count(compte) > 0));
    if (imported) {
        action.UndoAction();
        Check(Count(compte) == 0);
    }
    return 0;
}
