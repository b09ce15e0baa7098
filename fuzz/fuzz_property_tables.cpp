// The property tables of operations, split lines and the shared tables (categories,
// modes, securities, currencies...) reading outside text: an XMD file (DATA sections
// of an operation, or a record set) and CSV lines whose fields set the properties in
// order. The first byte picks the table, the second the form and the platform; the
// rest is the text. Unreadable values come out only as the bare code 9; every
// property reads back as text afterwards.
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPXMDStream.h"
#include "records/Categorie.h"
#include "records/Mode.h"
#include "records/Operation.h"
#include "records/Titre.h"
#include "records/UserCompte.h"
#include "records/VUVOpDataStructure.h"
#include "records/VUVSharedDataStructures.h"
#include "tests/support/FakeCompteServices.h"
#include "tests/support/FakeUserPreferences.h"
#include "tests/support/MemoryResourceStorage.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

template <typename F> void Guarded(F f) {
    try {
        f();
    } catch (short code) {
        Check(code == kCPBadPropertyText);
    }
}

// An account and a group with the sets that references point into.
struct Books : FakeCompteServices {
    MemoryResourceStorage store;
    CPResourceSet categories{store, CPFourCC("CATE"), sizeof(Categorie)};
    CPResourceSet affectations{store, CPFourCC("AFFE"), sizeof(Affectation)};
    CPResourceSet tiers{store, CPFourCC("TIER"), sizeof(UserTiers)};
    CPResourceSet modes{store, CPFourCC("MODE"), sizeof(Mode)};
    CPResourceSet chequiers{store, CPFourCC("CHQR"), sizeof(Chequier)};
    CPResourceSet titres{store, CPFourCC("TITR"), sizeof(Titre)};
    CPResourceSet devises{store, CPFourCC("DEVI"), sizeof(Devise)};
    CPResourceSet postes{store, CPFourCC("POST"), sizeof(Poste)};
    CPResourceSet colors{store, CPFourCC("COLR"), 6};
    CPResourceSet comptes{store, CPFourCC("CPTS"), sizeof(UserCompte)};
    CPResourceSet dico{store, CPFourCC("DICO"), 0};
    CPResourceSet targets{store, CPFourCC("TARG"), sizeof(CompteTarget)};
    CPResourceSet* GetCategories() override { return &categories; }
    CPResourceSet* GetAffectations() override { return &affectations; }
    CPResourceSet* GetTiers() override { return &tiers; }
    CPResourceSet* GetModes() override { return &modes; }
    CPResourceSet* GetTitres() override { return &titres; }
};

using Table = std::unique_ptr<CPDataStructure>;
using MakeTable = Table (*)(Books&);

const MakeTable kTables[] = {
    [](Books& b) -> Table { return std::make_unique<VUVOpDataStructure>(&b); },
    [](Books& b) -> Table { return std::make_unique<VUVSousOpDataStructure>(&b); },
    [](Books& b) -> Table { return std::make_unique<VUVOpCompDataStructure>(&b); },
    [](Books& b) -> Table { return std::make_unique<VUVCategorieDataStructure>(&b.categories); },
    [](Books& b) -> Table { return std::make_unique<VUVAffectationDataStructure>(&b.affectations); },
    [](Books& b) -> Table { return std::make_unique<VUVModeDataStructure>(&b.modes, &b.chequiers); },
    [](Books& b) -> Table { return std::make_unique<VUVUserModeDataStructure>(&b.modes); },
    [](Books& b) -> Table { return std::make_unique<VUVChequierDataStructure>(&b.chequiers); },
    [](Books& b) -> Table { return std::make_unique<VUVTitreDataStructure>(&b.titres); },
    [](Books& b) -> Table { return std::make_unique<VUVTitreDataStructure>(&b.titres, true); },
    [](Books& b) -> Table { return std::make_unique<VUVDeviseDataStructure>(&b.devises); },
    [](Books& b) -> Table { return std::make_unique<VUVPosteDataStructure>(&b.postes); },
    [](Books& b) -> Table { return std::make_unique<VUVColorDataStructure>(&b.colors); },
    [](Books& b) -> Table { return std::make_unique<VUVUserCompteDataStructure>(&b.comptes); },
    [](Books& b) -> Table { return std::make_unique<VUVDicoDataStructure>(&b.dico); },
    [](Books& b) -> Table { return std::make_unique<VUVDestinationDataStructure>(&b.targets); },
};
constexpr size_t kOperationTables = 3;

void ReadAll(const CPDataStructure& table, const void* record) {
    for (int16_t i = 0; i <= table.GetNbOfProperties() + 1; ++i) {
        CPString text;
        Guarded([&] { table.GetProperty(record, i, text); });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t which = data[0] % (sizeof kTables / sizeof kTables[0]);
    const bool csv = data[1] & 1;
    const CPPlatform platform = data[1] & 2 ? kCPWindowsPlatform : kCPMacPlatform;
    std::vector<uint8_t> bytes(data + 2, data + size);
    CPPtrStream stream(bytes.data(), uint32_t(bytes.size()));
    const int32_t length = stream.GetLength();

    Books books;
    FakeUserPreferences group;
    group.posteSet = &books.postes;
    const Table table = kTables[which](books);
    Operation op;
    // A shared table's record argument is the id of a record of its set.
    short id = 0;
    if (which >= kOperationTables) {
        auto* structure = static_cast<CPResourceStructure*>(table.get());
        CPResourceSet& set = *structure->GetResourceSet();
        std::vector<unsigned char> blank(set.GetResourceSize() == kCPVariableResourceSize ? 0 : set.GetResourceSize());
        id = set.GetUniqueID();
        set.AddResource(id, CPString("Premier"), blank.data(), uint32_t(blank.size()), nullptr);
    }
    void* record = which < kOperationTables ? static_cast<void*>(&op) : static_cast<void*>(&id);

    if (csv) {
        // Each line sets the properties from 1 in the order of its fields.
        CPCSVStream fields(stream, data[1] & 4 ? ',' : 0, true);
        const int16_t count = table->GetNbOfProperties();
        int16_t index = 1;
        for (bool end = false; !end;) {
            const int32_t before = stream.GetMarker();
            Str255 text;
            bool endOfRecord = false;
            end = fields.ReadField(text, &endOfRecord);
            CPString value(text);
            Guarded([&] { table->SetProperty(record, index, value); });
            index = endOfRecord ? 1 : int16_t(std::min<int>(index + 1, count + 1));
            if (stream.GetMarker() == before) break;
        }
    } else if (which < kOperationTables) {
        for (int i = 0; i <= length; ++i) {
            bool end = false, ok = false;
            Guarded([&] { ok = CPXMD_ImportData(stream, record, *table, platform, &end); });
            if (!ok || end) break;
        }
    } else {
        Guarded([&] {
            CPXMD_ImportResourceSet(stream, *static_cast<CPResourceStructure*>(table.get()), platform, nullptr);
        });
    }
    Check(stream.GetMarker() <= length);
    ReadAll(*table, record);
    return 0;
}
