// The account module base: count and totals of the operations it was shown, the
// account's changes passed on to its views, the status commands.
#include "account/VUVCompteModuleCreator.h"
#include "mainwindow/VUVCompteModule.h"
#include "tests/accountmodules/TotauxTestSupport.h"
#include "tests/support/MemoryUserPreferences.h"

#include <memory>
#include <vector>

using namespace totals_test;

namespace {

struct TestModule : VUVCompteModule {
    using VUVCompteModule::VUVCompteModule;
    uint32_t GetModuleType() override { return CPFourCC("test"); }
    int devises = 0;
    void DevisesChanged() override { ++devises; }
};

struct Views : CPListener {
    std::vector<uint32_t> codes;
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) override {
        if (broadcastClass == kVUVCompteModuleMessage) codes.push_back(code);
    }
};

struct CompteModule : TotauxFixture {
    TestModule* module = nullptr;
    Views views;
    CompteModule() {
        module = new TestModule(compte, 3);
        module->ICompteModule();
        module->AddListener(&views, true);
    }
};

TEST_F(CompteModule, AnEmptyAccountPreloadsToNothingButTheEndMessage) {
    module->Preload();
    EXPECT_EQ(views.codes, std::vector<uint32_t>{kVUVCompteModulePreloaded});
    EXPECT_EQ(module->GetOperationsNbr(), 0u);
    uint32_t index = 0;
    ASSERT_TRUE(module->GetObjectIndex(index));
    EXPECT_EQ(index, 1u);
}

TEST_F(CompteModule, CountAndTotalsFollowTheAccountAndSplitLinesOnlyPassThrough) {
    const int32_t id = Add(MakeOp(-30, kOpEngage, Day(1, 2)));
    Add(MakeOp(12, kOpPointe, Day(1, 2)));
    ExtMontantSet totals;
    module->GetTotaux(&totals);
    EXPECT_DOUBLE_EQ(totals.depense.engage, -30);
    EXPECT_DOUBLE_EQ(totals.recette.pointe, 12);
    Operation op = Get(id);
    op.montant = 30;
    compte.ModifyOperation(id, op);
    module->GetTotaux(&totals);
    EXPECT_DOUBLE_EQ(totals.depense.engage, 0);
    EXPECT_DOUBLE_EQ(totals.recette.engage, 30);
    EXPECT_EQ(module->GetOperationsNbr(), 2u);
    uint32_t count = 0;
    EXPECT_TRUE(module->GetSubModelCount(kVUVOperationClass, count));
    EXPECT_EQ(count, 2u);

    views.codes.clear();
    AddLine(id, MakeLine(10, 0, 1, 2));
    EXPECT_EQ(views.codes, std::vector<uint32_t>{kVUVCompteModuleSousOperationAdded});
    EXPECT_EQ(module->GetOperationsNbr(), 2u);
    compte.DeleteOperation(id);
    EXPECT_EQ(module->GetOperationsNbr(), 1u);
    module->Reset();
    module->Preload();
    EXPECT_EQ(module->GetOperationsNbr(), 1u);
}

TEST_F(CompteModule, StatusCommandsToggleAndShowAll) {
    bool enabled = true, checked = false;
    ASSERT_TRUE(module->GetCommandState(kVUVShowAllCommand, &enabled, &checked));
    EXPECT_FALSE(enabled);
    ASSERT_TRUE(module->DoCommand(kVUVShowPrevuCommand));
    EXPECT_FALSE(module->ShowPrevu());
    ASSERT_TRUE(module->GetCommandState(kVUVShowPrevuCommand, &enabled, &checked));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(checked);
    module->GetCommandState(kVUVShowAllCommand, &enabled, &checked);
    EXPECT_TRUE(enabled);
    module->DoCommand(kVUVShowAllCommand);
    EXPECT_TRUE(module->ShowPrevu() && module->ShowEngage() && module->ShowPointe());
    ASSERT_TRUE(module->GetCommandState(18, &enabled, &checked));
    EXPECT_TRUE(enabled);
}

// Neither the module nor its account knows the command: the group does.
TEST_F(CompteModule, CommandsTheAccountLeavesGoOnToTheGroup) {
    constexpr uint32_t kGroupCommand = 4242;
    struct CommandGroup : MemoryUserPreferences {
        std::vector<uint32_t> done;
        bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
            if (command != kGroupCommand) return false;
            *enabled = true;
            *checked = false;
            return true;
        }
        bool DoCommand(uint32_t command) override {
            if (command != kGroupCommand) return false;
            done.push_back(command);
            return true;
        }
    } group;
    bool enabled = false, checked = true;
    ASSERT_TRUE(module->GetCommandState(kGroupCommand, &enabled, &checked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(module->DoCommand(kGroupCommand));
    EXPECT_EQ(group.done, std::vector<uint32_t>{kGroupCommand});
    EXPECT_FALSE(module->DoCommand(kGroupCommand + 1));
}

TEST_F(CompteModule, AnotherAccountsMessagesAreNotItsOwn) {
    MemoryCompte other("Autre");
    other.Open();
    other.AddListener(module, true);
    int32_t id = 0;
    Operation op = MakeOp(-5, kOpEngage, Day(1, 2));
    other.AddOperation(op, &id, false);
    EXPECT_EQ(module->GetOperationsNbr(), 0u);
    other.RemoveListener(module);
    compte.SetCompteDevise(CPFourCC("EUR "));
    EXPECT_EQ(module->devises, 1);
}

TEST_F(CompteModule, TheAccountDeletesItsModulesWhenItCloses) {
    auto* second = new TestModule(compte, 4);
    uint32_t index = 0;
    ASSERT_TRUE(second->GetObjectIndex(index));
    EXPECT_EQ(index, 2u);
    delete second;
    ASSERT_TRUE(module->GetObjectIndex(index));
    EXPECT_EQ(index, 1u);
}

// An account whose notes command shows a module, as the notes window will, and whose
// register shows none (an account file would open its window).
struct ShowingCompte : MemoryCompte {
    int shown = 0;
    void DoUserShowListe(short) override {}
    void DoUserShowNotes() override {
        ++shown;
        if (!GetCompteNotes()) SetModuleWindow(kVUVNotesModule, new TestModule(*this, 9));
    }
};

TEST(CompteModuleCreator, AScriptNamesTheModuleANewModuOpens) {
    ShowingCompte compte;
    compte.Open();
    CPModelObject* node = nullptr;
    ASSERT_TRUE(compte.MakeNewObject(kVUVModuleClass, node));
    std::unique_ptr<CPModelObject> made(node);
    ASSERT_NE(dynamic_cast<VUVCompteModuleCreatorObject*>(made.get()), nullptr);
    // Made without a code, it opens nothing.
    EXPECT_EQ(made->GetPlatformModelObject(), nullptr);
    EXPECT_EQ(compte.shown, 0);

    struct Case {
        const char* what;
        uint32_t property;
        CPModelValue value;
        bool accepted;
    };
    const unsigned char eNot[] = "\004eNot";
    const unsigned char tooLong[] = "\005eNot ";
    const Case cases[] = {
        {"code as text", kVUVModuleCodeProperty, CPModelValue::Text(eNot), true},
        {"code as number", kVUVModuleCodeProperty, CPModelValue::Unsigned(CPFourCC("eNot")), true},
        {"five characters", kVUVModuleCodeProperty, CPModelValue::Text(tooLong), false},
        {"a long", kVUVModuleCodeProperty, CPModelValue::Long(3), false},
        {"another property", kCPObjectNameProperty, CPModelValue::Text(eNot), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VUVCompteModuleCreatorObject creator(compte);
        EXPECT_EQ(creator.SetObjectProperty(c.property, c.value), c.accepted);
        EXPECT_EQ(creator.GetModuleCode(), c.accepted ? CPFourCC("eNot") : 0u);
    }

    ASSERT_TRUE(made->SetObjectProperty(kVUVModuleCodeProperty, CPModelValue::Text(eNot)));
    CPNullObject* module = made->GetPlatformModelObject();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module, compte.GetCompteNotes()->GetPlatformModelObject());
    EXPECT_EQ(compte.shown, 1);
    // A module the account does not show answers none; so does an unknown code.
    for (uint32_t code : {CPFourCC("eLis"), CPFourCC("xxxx")}) {
        VUVCompteModuleCreatorObject creator(compte);
        ASSERT_TRUE(creator.SetObjectProperty(kVUVModuleCodeProperty, CPModelValue::Unsigned(code)));
        EXPECT_EQ(creator.GetPlatformModelObject(), nullptr);
    }
}

} // namespace
