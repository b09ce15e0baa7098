#include "core/CPException.h"
#include "platform/UserInteraction.h"
#include "records/VUVFilterSets.h"
#include "records/VUVRecordHooks.h"
#include "tests/support/CompteRecorder.h"
#include "tests/support/FakeCompteServices.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TestStrings.h"
#include "tests/support/ThrownCode.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The selection module as a double: a mask is stored as a 1000-byte selection whose
// first byte is the integer order of the encoding asked for, then the label pattern's 256
// bytes, then padding. A mask starting with 0xFF cannot be converted; reading one
// whose mask starts with 0xEE throws.
struct FakeSelectionModule : VUVSelectionModule {
    static constexpr size_t kStoredSize = 1000;
    struct DialogCall {
        std::array<bool, 4> flags;
    };
    std::vector<DialogCall> dialogs;
    uint8_t dialogSets = 0; // the dialog writes it into the mask's first byte

    bool ConvertMaskToSelection(const VUVSelectionMask& mask, Handle& selection,
                                const CPDataEncoding& encoding, VUVCompteServices*) override {
        if (mask.libl[0] == 0xFF) return false;
        selection = CPNewHandle(kStoredSize);
        (*selection)[0] = char(encoding.integerEncoding);
        std::memcpy(*selection + 1, mask.libl, sizeof mask.libl);
        return true;
    }
    void ConvertSelectionToMask(VUVSelectionMask& mask, Handle selection, const CPDataEncoding&,
                                VUVCompteServices*) override {
        if (CPGetHandleSize(selection) != kStoredSize) throw CPException(kParamErr);
        if (uint8_t((*selection)[1]) == 0xEE) throw CPException(kIoErr);
        std::memcpy(mask.libl, *selection + 1, sizeof mask.libl);
    }
    bool SelectionDialog(VUVCompteServices*, unsigned char*, VUVSelectionMask& mask, bool f1, bool f2,
                         bool f3, bool f4) override {
        dialogs.push_back({{f1, f2, f3, f4}});
        mask.libl[0] = dialogSets;
        return true;
    }
};

struct Filters : ::testing::Test {
    MemoryResourceStorage memory{CPMacPowerPCEncoding()};
    FailingResourceStorage store{memory};
    CPResourceSet indexes{store, CPFourCC("HIER"), kCPVariableResourceSize};
    FakeCompteServices compte;
    FakeSelectionModule module;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scopedUI{ui};
    Filters() {
        compte.indexes = &indexes;
        gRecordHooks.selectionModule = &module;
    }
    ~Filters() override { gRecordHooks.selectionModule = nullptr; }

    static VUVSelectionMask Mask(uint8_t first, uint8_t last) {
        VUVSelectionMask mask;
        mask.libl[0] = first;
        mask.libl[255] = last;
        return mask;
    }
    std::vector<std::string> Names(CPResourceSet& set) {
        std::vector<std::string> names;
        for (short n = 1; n <= set.GetResourcesCount(); ++n) {
            Str255 name = {};
            set.GetNthResource(n, name);
            names.push_back(Text(name));
        }
        return names;
    }
};

TEST_F(Filters, MasksAreStoredAsSelectionsAndReadBack) {
    VUVCompteSelectionsSet selections(compte, store);
    selections.AddResource(3, Pascal("Gros montants"), Mask(7, 9), nullptr);

    const std::string stored = memory.Bytes(CPFourCC("SEL "), 3);
    ASSERT_EQ(stored.size(), FakeSelectionModule::kStoredSize);
    EXPECT_EQ(stored[0], 2); // made in the store's (big-endian) encoding
    EXPECT_EQ(stored[1], 7);
    EXPECT_EQ(stored[256], 9);
    EXPECT_EQ(selections.GetResourceSize(3), 540u);
    EXPECT_EQ(selections.GetResourceSize(), 540u);

    VUVSelectionMask read;
    selections.GetResource(3, &read);
    EXPECT_EQ(read.libl[0], 7);
    EXPECT_EQ(read.libl[255], 9);
    EXPECT_EQ(selections.GetResourceSize(), 540u);

    // The untyped paths land on the same conversions: the editing flow moves a mask.
    module.dialogSets = 42;
    Pascal name("Gros montants");
    ASSERT_TRUE(selections.ModifyResource(3, name, nullptr));
    EXPECT_EQ(memory.Bytes(CPFourCC("SEL "), 3)[1], 42);
    ASSERT_EQ(module.dialogs.size(), 1u);
    EXPECT_EQ(module.dialogs[0].flags, (std::array<bool, 4>{true, false, true, false}));

    VUVCompteFiltersSet filters(compte, store);
    filters.AddResource(1, Pascal("Loisirs"), Mask(1, 1), nullptr);
    Pascal filterName("Loisirs");
    ASSERT_TRUE(filters.ModifyResource(1, filterName, nullptr));
    EXPECT_EQ(module.dialogs[1].flags, (std::array<bool, 4>{false, false, true, false}));
}

TEST_F(Filters, AMaskThatCannotBeConvertedFailsAndIsNotWritten) {
    VUVCompteFiltersSet filters(compte, store);
    filters.AddResource(1, Pascal("Loisirs"), Mask(1, 1), nullptr);
    const std::string before = memory.Bytes(CPFourCC("FLTR"), 1);
    EXPECT_EQ(ThrownCode([&] { filters.SetResource(1, Mask(0xFF, 0)); }), kParamErr);
    EXPECT_EQ(memory.Bytes(CPFourCC("FLTR"), 1), before);
    EXPECT_EQ(ThrownCode([&] { filters.AddResource(2, Pascal("Vide"), Mask(0xFF, 0), nullptr); }), kParamErr);
    EXPECT_FALSE(filters.ResourceExists(2));
    EXPECT_EQ(filters.GetResourceSize(), 540u);

    // The editing flows: a new filter whose mask cannot be converted is not
    // reported as added, and a modified one keeps its stored form and name.
    module.dialogSets = 0xFF;
    short id = 0;
    Pascal fresh("Nouveau");
    EXPECT_THROW(filters.AddNewResource(&id, fresh, nullptr), CPException);
    EXPECT_EQ(filters.GetResourcesCount(), 1);
    Pascal renamed("Sorties");
    EXPECT_THROW(filters.ModifyResource(1, renamed, nullptr), CPException);
    EXPECT_EQ(memory.Bytes(CPFourCC("FLTR"), 1), before);
    EXPECT_EQ(Names(filters), std::vector<std::string>{"Loisirs"});

    // Without a module nothing converts.
    gRecordHooks.selectionModule = nullptr;
    EXPECT_THROW(filters.AddResource(3, Pascal("Rien"), Mask(1, 1), nullptr), CPException);
    EXPECT_FALSE(filters.ResourceExists(3));
}

TEST_F(Filters, RecordSizeComesBackAfterAFailure) {
    VUVCompteSelectionsSet selections(compte, store);
    selections.AddResource(3, Pascal("A"), Mask(1, 2), nullptr);

    store.failWrites = true;
    EXPECT_THROW(selections.SetResource(3, Mask(3, 4)), CPException);
    EXPECT_THROW(selections.AddResource(4, Pascal("B"), Mask(3, 4), nullptr), CPException);
    EXPECT_EQ(selections.GetResourceSize(), 540u);
    store.failWrites = false;

    VUVSelectionMask mask;
    EXPECT_THROW(selections.GetResource(99, &mask), short); // missing record
    EXPECT_EQ(selections.GetResourceSize(), 540u);
    selections.SetResource(3, Mask(0xEE, 0)); // stored, but its conversion back throws
    EXPECT_THROW(selections.GetResource(3, &mask), CPException);
    EXPECT_EQ(selections.GetResourceSize(), 540u);
}

TEST_F(Filters, FiltersInNameOrderSelectionsInTheUsersOrder) {
    VUVCompteFiltersSet filters(compte, store);
    VUVCompteSelectionsSet selections(compte, store);
    for (const char* name : {"Zoo", "Alpha", "Marché"}) {
        filters.AddResource(filters.GetUniqueID(), Pascal(name), Mask(1, 1), nullptr);
        selections.AddResource(selections.GetUniqueID(), Pascal(name), Mask(1, 1), nullptr);
    }
    EXPECT_EQ(Names(filters), (std::vector<std::string>{"Alpha", "Marché", "Zoo"}));
    EXPECT_EQ(Names(selections), (std::vector<std::string>{"Zoo", "Alpha", "Marché"}));
    selections.MoveResourceTo(3, 1);
    EXPECT_EQ(Names(selections), (std::vector<std::string>{"Marché", "Zoo", "Alpha"}));
}

TEST_F(Filters, FilterGroupsHoldNamesOnlyAndTheNoGroupPlaceStays) {
    VUVCompteFiltersSet filters(compte, store);
    VUVCompteFiltersSetsSet groups(compte, store, filters);
    EXPECT_EQ(groups.GetSubResources(), &filters);

    Str255 name = {}, undefined = {};
    groups.GetUndefinedName(undefined);
    EXPECT_FALSE(Text(undefined).empty());
    EXPECT_EQ(Text(groups.GetResourceName(0, name)), Text(undefined));
    EXPECT_FALSE(groups.CanRemoveResource(0));

    ui.textAnswers = {std::string("Maison"), std::string("Logement")};
    short id = 0;
    Pascal fresh("Groupe");
    ASSERT_TRUE(groups.AddNewResource(&id, fresh, nullptr));
    EXPECT_TRUE(groups.CanRemoveResource(id));
    EXPECT_EQ(memory.Bytes(CPFourCC("FLTS"), id), "");

    Pascal renamed("Maison");
    ASSERT_TRUE(groups.ModifyResource(id, renamed, nullptr));
    EXPECT_EQ(Text(groups.GetResourceName(id, name)), "Logement");
    EXPECT_EQ(memory.Bytes(CPFourCC("FLTS"), id), "");
    const auto asked = ui.Of(PlatformRequestKind::AskText);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].message.listId, 359);
    EXPECT_EQ(asked[1].message.index, 48);
}

// Over the account document: its filter and selection sets keep the same forms in its
// big-endian store, and the filters keep their name order.
TEST(FiltersOverTheAccount, MasksAreStoredAsSelectionsInTheAccountsStore) {
    FakeContainer container;
    MemoryCompte compte("Courant", "/comptes", CPMacPowerPCEncoding());
    compte.Open();
    FakeSelectionModule module;
    gRecordHooks.selectionModule = &module;
    compte.GetSelections()->AddResource(3, Pascal("Gros montants"), Filters::Mask(7, 9), nullptr);
    const std::string stored = compte.Store().Bytes(CPFourCC("SEL "), 3);
    ASSERT_EQ(stored.size(), FakeSelectionModule::kStoredSize);
    EXPECT_EQ(stored[1], 7);
    EXPECT_EQ(stored[256], 9);
    VUVSelectionMask read;
    compte.GetSelections()->GetResource(3, &read);
    EXPECT_EQ(read.libl[255], 9);
    VUVCompteFiltersSet& filters = *compte.GetFilters();
    for (const char* name : {"Zoo", "Alpha"})
        filters.AddResource(filters.GetUniqueID(), Pascal(name), Filters::Mask(1, 1), nullptr);
    Str255 first = {};
    filters.GetNthResource(1, first);
    EXPECT_EQ(Text(first), "Alpha");
    gRecordHooks.selectionModule = nullptr;
}

} // namespace
