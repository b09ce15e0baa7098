// What the account opens of the floors above it (operation and split dialogs, its
// register, its modules as scripting objects) when nothing is installed: each answers
// "not available", as a cancel does, and nothing of the account changes.
#include "account/VUVCompteActions.h"
#include "account/VUVCompteWindows.h"
#include "account/VUVDocumentHooks.h"
#include "app/VUVContainerWindows.h"
#include "core/CPString.h"
#include "records/VUVModelObjects.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct WithoutWindows : ::testing::Test {
    WithoutWindows() : compteWindows(gDocumentHooks.compte), containerWindows(gDocumentHooks.container) {
        gDocumentHooks.compte = {};
        gDocumentHooks.container = {};
        compte.Open();
        Operation op;
        CPStrCopy(Pascal("Loyer"), op.libelle);
        op.montant = -100;
        compte.AddOperation(op, &opId, false);
        compte.GetOperation(opId, &op);
        SousOperation sousOp(op);
        sousOp.montant = -40;
        compte.AddSousOperation(opId, sousOp, &sousOpId);
    }
    ~WithoutWindows() override {
        // Only the address of the module stand-in is kept: the account must not keep it.
        compte.RemoveModule(module);
        compte.SetModuleWindow(kVUVListeModule, nullptr);
        gDocumentHooks.compte = compteWindows;
        gDocumentHooks.container = containerWindows;
    }

    std::string Operations() {
        std::string out;
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
            out += Text(op.libelle) + ":" + std::to_string(op.montant) + ":" + std::to_string(op.sousOpsNbr) + " ";
        return out;
    }

    VUVCompteWindows compteWindows;
    VUVContainerWindows containerWindows;
    MemoryCompte compte;
    int32_t opId = 0;
    int32_t sousOpId = 0;
    VUVModule* module = reinterpret_cast<VUVModule*>(&compte);
};

TEST_F(WithoutWindows, TheEntryActionsOpenNoDialogAndChangeNothing) {
    const std::string before = Operations();
    short navigation = 7;
    const struct {
        const char* name;
        std::function<bool()> run;
    } cases[] = {
        {"add operations", [&] { return VUVCompteAddOperationsAction(compte, false).DoAction(); }},
        {"edit operation", [&] { return VUVCompteEditOperationAction(compte, opId, nullptr, &navigation).DoAction(); }},
        {"add splits", [&] { return VUVCompteAddSsOperationAction(compte, opId).DoAction(); }},
        {"edit split", [&] { return VUVCompteEditSsOperationAction(compte, opId, sousOpId).DoAction(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.run());
        EXPECT_EQ(Operations(), before);
    }
    EXPECT_EQ(navigation, 0) << "no way on was asked";
}

TEST_F(WithoutWindows, NoRegisterOpensAndNoneAnswers) {
    compte.DoUserShowListe(0);
    EXPECT_EQ(compte.GetCompteList(), nullptr);
    EXPECT_FALSE(compte.ShowOperation(opId, true));
    // A module kept as the register is asked nothing without the register's side.
    compte.SetModuleWindow(kVUVListeModule, module);
    EXPECT_EQ(VUVGetCompteListServices(compte), nullptr);
    EXPECT_FALSE(compte.ShowOperation(opId, true));
}

TEST_F(WithoutWindows, AModuleIsNoScriptingObject) {
    compte.AddModule(module);
    uint32_t count = 0;
    ASSERT_TRUE(compte.GetSubModelCount(kVUVModuleClass, count));
    EXPECT_EQ(count, 1u);
    CPModelObject* node = nullptr;
    EXPECT_FALSE(compte.GetSubModelByAbsolutePosition(kVUVModuleClass, 1, node));
    EXPECT_EQ(node, nullptr);
    EXPECT_EQ(VUVGetModuleObject(module), nullptr);
}

} // namespace
