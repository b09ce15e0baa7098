// What the register's import fuzzers share: an in-memory account with its register, a
// quiet user interaction, and the rule every import keeps on any bytes: it adds what
// it can read, and one undo leaves the account as it was (an exception leaves it as it
// was at once). The first byte is a flag of the import's; the rest is the data.
#pragma once

#include "account/VUVCompte.h"
#include "core/CPException.h"
#include "core/CPStream.h"
#include "platform/UserInteraction.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListImport.h"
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

// Runs before(stream) on the data alone, then import(list, stream, flag), which makes
// its action, imports and answers whether anything was; the action is undone.
template <class Before, class Import>
int FuzzRegisterImport(const uint8_t* data, size_t size, Before before, Import import) {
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
    before(stream);
    FuzzList list(compte);
    VUVCompteListImportAction* action = nullptr;
    bool imported = false;
    try {
        imported = import(list, stream, (data[0] & 1) != 0, &action);
    } catch (const CPException&) {
        // Taken back whole before it left the import.
        Check(Count(compte) == 0);
    }
    Check(imported == (Count(compte) > 0));
    if (imported && action) {
        action->UndoAction();
        Check(Count(compte) == 0);
    }
    delete action;
    return 0;
}

} // namespace
