// The group module base: accounts ticked for its kind, invoices, status commands.
#include "mainwindow/VUVUserModule.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct TestModule : VUVUserModule {
    using VUVUserModule::VUVUserModule;
    uint32_t GetModuleType() override { return CPFourCC("test"); }
    std::vector<std::string> preloaded, opened, closed;
    bool* gone = nullptr;
    ~TestModule() override {
        if (gone) *gone = true;
    }
    void PreloadCompte(VUVUserCompteServices& c) override { preloaded.push_back(Name(c)); }
    void CompteOpened(VUVUserCompteServices& c) override { opened.push_back(Name(c)); }
    void CompteClosed(VUVUserCompteServices& c) override { closed.push_back(Name(c)); }
    static std::string Name(VUVUserCompteServices& c) {
        unsigned char name[256];
        return Text(c.GetName(name));
    }
};

struct Views : CPListener {
    std::vector<uint32_t> codes;
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) override {
        if (broadcastClass == kVUVUserModuleMessage) codes.push_back(code);
    }
};

struct UserModule : ::testing::Test {
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<MemoryUserPreferences> group;
    TestModule* module = nullptr;
    Views views;

    UserModule() {
        for (const char* name : {"Groupe", "Courant", "Epargne", "Livret"}) folder.Write(name, "x");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"));
        group->AddCompte(folder.Spec("Courant"));
        group->AddCompte(folder.Spec("Epargne"));
        group->AddCompte(folder.Spec("Livret"));
        group->CheckModule(2, kModuleBudget, false);
        module = new TestModule(*group, kModuleBudget, 7);
        module->AddListener(&views, true);
    }
};

TEST_F(UserModule, PreloadTakesTheTickedAccountsThatAreOpenAndNotClosing) {
    FakeGroupCompte courant(folder.Spec("Courant")), epargne(folder.Spec("Epargne")),
        livret(folder.Spec("Livret"));
    container.Open(courant);
    container.Open(epargne);
    container.Open(livret);
    livret.closing = true;
    module->IUserModule();
    EXPECT_EQ(module->preloaded, std::vector<std::string>{"Courant"});
    EXPECT_EQ(views.codes, (std::vector<uint32_t>{kVUVUserModuleReset, kVUVUserModulePreloaded}));
    EXPECT_EQ(module->GetNbOfComptes(), 2);
    uint32_t index = 0;
    ASSERT_TRUE(module->GetObjectIndex(index));
    EXPECT_EQ(index, 1u);
    livret.closing = false;
    container.Close(courant);
    container.Close(epargne);
    container.Close(livret);
}

TEST_F(UserModule, OnlyTickedAccountsReachTheOpenAndCloseHooks) {
    module->IUserModule();
    FakeGroupCompte courant(folder.Spec("Courant")), epargne(folder.Spec("Epargne"));
    container.Open(epargne);
    container.Open(courant);
    container.Close(courant);
    container.Close(epargne);
    EXPECT_EQ(module->opened, std::vector<std::string>{"Courant"});
    EXPECT_EQ(module->closed, std::vector<std::string>{"Courant"});
}

TEST_F(UserModule, InvoicesAreCountedUntilAReset) {
    module->IUserModule();
    views.codes.clear();
    group->BroadcastMessage(kVUVUserMessage, kVUVUserFactureAdded, nullptr);
    group->BroadcastMessage(kVUVUserMessage, kVUVUserFactureModified, nullptr);
    EXPECT_EQ(module->GetFacturesNbr(), 1u);
    EXPECT_EQ(views.codes, (std::vector<uint32_t>{kVUVUserModuleFactureAdded, kVUVUserModuleFactureModified}));
    module->Reset();
    EXPECT_EQ(module->GetFacturesNbr(), 0u);
}

TEST_F(UserModule, StatusCommandsAndCommand18) {
    bool enabled = true, checked = false;
    ASSERT_TRUE(module->GetCommandState(kVUVShowAllCommand, &enabled, &checked));
    EXPECT_FALSE(enabled);
    ASSERT_TRUE(module->DoCommand(kVUVShowPrevuCommand));
    module->GetCommandState(kVUVShowAllCommand, &enabled, &checked);
    EXPECT_TRUE(enabled);
    ASSERT_TRUE(module->DoCommand(kVUVShowAllCommand));
    EXPECT_TRUE(module->ShowPrevu());
    ASSERT_TRUE(module->GetCommandState(18, &enabled, &checked));
    EXPECT_TRUE(enabled);
}

TEST_F(UserModule, TheGroupDeletesItsModulesWhenItGoes) {
    module->IUserModule();
    bool gone = false;
    module->gone = &gone;
    group.reset();
    EXPECT_TRUE(gone);
}

} // namespace
