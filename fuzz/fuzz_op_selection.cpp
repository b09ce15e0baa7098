// Any bytes as a saved selection of operations, under either byte order (first byte):
// read into a selection record against an account's tables, the record written back
// is a valid list that reads back to the same list, and testing operations and split
// lines against either list never reads past it.
#include "core/CPHandle.h"
#include "platform/UserInteraction.h"
#include "records/Operation.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionMask.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryResourceStorage.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// One account for the whole run: a category and a mode criteria can name, and an
// operation with two split lines.
struct Fixture {
    MemoryCompte compte;
    Operation op;
    Fixture() {
        static PlatformHeadlessInteraction quiet;
        PlatformSetUI(&quiet);
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        compte.Open();
        auto add = [](CPResourceSet& set, const char* name) {
            std::string data(set.GetDefaultBufferSize(), '\0');
            const short id = set.GetUniqueID();
            set.GetDefaultResource(id, data.data());
            unsigned char text[256] = {uint8_t(std::strlen(name))};
            std::memcpy(text + 1, name, text[0]);
            set.AddResource(id, text, data.data(), uint32_t(data.size()), nullptr);
            return id;
        };
        const short food = add(*compte.GetCategories(), "Alimentation");
        add(*compte.GetModes(), "Carte");
        op.montant = -100;
        op.categorie = food;
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        compte.GetOperation(id, &op);
        for (double montant : {-60.0, -40.0}) {
            SousOperation line(op);
            line.montant = montant;
            int32_t lineId = 0;
            compte.AddSousOperation(id, line, &lineId);
        }
        compte.GetOperation(id, &op);
    }
    void Apply(Handle h, const CPDataEncoding& e) {
        OperationIsSelected(&compte, op, h, e);
        SousOperation line;
        int32_t id = 0;
        for (bool more = compte.GetFirstSousOperation(op, &line, &id); more;
             more = compte.GetNextSousOperation(op, &line, &id))
            SousOperationIsSelected(&compte, op, line, h, e);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static Fixture fixture;
    const CPDataEncoding e = (data[0] & 1) ? CPDataEncoding(CPMacPowerPCEncoding()) : CPDataEncoding(CPMacIntelEncoding());
    CPStackHandle h(CPNewHandle(data + 1, size - 1));
    fixture.Apply(h, e);

    VUVSelectionMask mask;
    if (!mask.ConvertSelectionToMask(h, e, fixture.compte)) {
        Check(!IsValidSelection(h, e));
        return 0;
    }
    VUVSelectionMask copy(mask);
    Handle again = nullptr;
    Check(copy.ConvertMaskToSelection(&again, e, fixture.compte));
    CPStackHandle first(again);
    Check(IsValidSelection(again, e));
    fixture.Apply(again, e);
    // The record read from what it wrote writes the same list.
    VUVSelectionMask back;
    Check(back.ConvertSelectionToMask(again, e, fixture.compte));
    Handle third = nullptr;
    Check(back.ConvertMaskToSelection(&third, e, fixture.compte));
    CPStackHandle second(third);
    Check(CPGetHandleSize(again) == CPGetHandleSize(third) &&
          std::memcmp(*again, *third, CPGetHandleSize(again)) == 0);
    Handle removable = CPNewHandle(again);
    CPStackHandle holder(removable);
    RemoveSousOperationCriteria(removable, e);
    Check(IsValidSelection(removable, e));
    return 0;
}
