// Any bytes read as the transfer event another account left in this one's file: the
// event gives an operation or false, never a crash or a read past the data, and the
// operation it gives can be stored.
#include "account/VUVCompte.h"
#include "core/CPException.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "platform/UserInteraction.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TestStrings.h"

#include <cstdlib>

namespace {

struct QuietInteraction : PlatformHeadlessInteraction {
    void Alert(const PlatformMessage&) override {}
    void Warning(const PlatformMessage&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietInteraction ui;
    PlatformSetUI(&ui);
    FakeContainer container;
    MemoryUserPreferences group;
    MemoryCompte compte;
    compte.Open();
    compte.GetCategories()->AddResource(4, Pascal("Épargne"), Categorie(), nullptr);
    CPHandleStream stream;
    if (size > 0) stream.WriteData(data, int32_t(size));
    Operation op(&compte, false);
    bool read = false;
    try {
        read = compte.ConvertEventToVirement(stream, op);
    } catch (const CPException&) {
        return 0;
    }
    if (!read) return 0;
    // Texts stay within their fields.
    if (op.libelle[0] >= sizeof(op.libelle) || op.noCheque[0] >= sizeof(op.noCheque) ||
        op.noPiece[0] >= sizeof(op.noPiece) || op.releve[0] >= sizeof(op.releve))
        std::abort();
    try {
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
    } catch (const CPException&) {
    }
    return 0;
}
