// The account's undo journal replayed backwards and forwards over an account kept in
// memory, and the editing actions that need no dialog.
#include "account/VUVCompteActions.h"
#include "core/CPClipboard.h"
#include "core/CPCoreHooks.h"
#include "core/CPException.h"
#include "core/CPImExStructure.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "records/VUVOpDataStructure.h"
#include "tests/support/InvoiceGroup.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kNow = 3900000000u;

struct CompteActions : ::testing::Test {
    CompteActions() {
        PlatformSetTestClock(kNow);
        PlatformSetUI(&ui);
        compte.Open();
    }
    ~CompteActions() override {
        PlatformSetUI(nullptr);
        PlatformSetTestClock(std::nullopt);
    }

    Operation NewOp(const char* label, double montant, uint32_t date = kNow - 86400 * 10) {
        Operation op;
        CPStrCopy(Pascal(label), op.libelle);
        op.montant = montant;
        op.date = date;
        return op;
    }
    // Live operations as "number:label:amount[split amounts]".
    std::vector<std::string> Live() {
        std::vector<std::string> out;
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) {
            std::string s = std::to_string(op.header.dataID) + ":" + Text(op.libelle) + ":" +
                            std::to_string(int(op.montant)) + "[";
            // Splits re-created by an undo come back in reverse order.
            std::vector<int> amounts;
            SousOperation sousOp;
            int32_t sousOpId = 0;
            for (bool m = compte.GetFirstSousOperation(op, &sousOp, &sousOpId); m;
                 m = compte.GetNextSousOperation(op, &sousOp, &sousOpId))
                amounts.push_back(int(sousOp.montant));
            std::sort(amounts.begin(), amounts.end());
            for (int a : amounts) s += std::to_string(a) + " ";
            out.push_back(s + "]");
        }
        return out;
    }
    int32_t AddWithSplits(VUVCompteAction& action, const char* label, std::vector<double> splits) {
        Operation op = NewOp(label, -100);
        int32_t id = 0;
        action.AddOperation(op, &id);
        for (double montant : splits) {
            compte.GetOperation(id, &op);
            SousOperation sousOp(op);
            sousOp.montant = montant;
            int32_t sousOpId = 0;
            action.AddSousOperation(id, sousOp, &sousOpId, true);
        }
        return id;
    }

    PlatformScriptedInteraction ui;
    MemoryCompte compte;
};

TEST_F(CompteActions, UndoOfADeletionRecreatesTheOperationWithItsSplitsAndNumber) {
    int32_t id = 0;
    {
        VUVCompteAction setup(compte, 408, 2, 408, 1);
        AddWithSplits(setup, "Autre", {});
        id = AddWithSplits(setup, "Courses", {-60, -40});
    }
    const std::vector<std::string> before = Live();
    ASSERT_EQ(before.size(), 2u);

    // The register deletes the splits first, then the operation.
    VUVCompteAction action(compte, 408, 2, 408, 1);
    Operation op;
    compte.GetOperation(id, &op);
    SousOperation sousOp;
    int32_t sousOpId = 0;
    while (compte.GetFirstSousOperation(op, &sousOp, &sousOpId)) {
        action.DeleteSousOperation(id, sousOpId, true);
        compte.GetOperation(id, &op);
    }
    action.DeleteOperation(id);
    ASSERT_EQ(Live().size(), 1u);

    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(action.UndoAction());
        EXPECT_EQ(Live(), before) << round;
        // The operation lives under a new id: the journal followed it.
        EXPECT_NE(action.GetItem(3).operationId, id);
        ASSERT_TRUE(action.RedoAction());
        EXPECT_EQ(Live().size(), 1u) << round;
    }
}

TEST_F(CompteActions, AddedOperationsComeBackWithTheirNumbersOnRedo) {
    VUVCompteAction action(compte, 408, 2, 408, 1);
    AddWithSplits(action, "Loyer", {-70, -30});
    AddWithSplits(action, "Assurance", {});
    const std::vector<std::string> after = Live();
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(action.UndoAction());
        EXPECT_TRUE(Live().empty());
        ASSERT_TRUE(action.RedoAction());
        EXPECT_EQ(Live(), after);
    }
}

TEST_F(CompteActions, ModificationsSwapImagesExactly) {
    VUVCompteAction setup(compte, 408, 2, 408, 1);
    const int32_t id = AddWithSplits(setup, "Essence", {-100});
    Operation original;
    compte.GetOperation(id, &original);

    VUVCompteAction action(compte, 408, 6, 408, 5);
    Operation edited = original;
    CPStrCopy(Pascal("Gazole"), edited.libelle);
    edited.montant = -80;
    action.ModifyOperation(id, edited, true);
    compte.GetOperation(id, &edited);
    SousOperation sousOp;
    int32_t sousOpId = 0;
    ASSERT_TRUE(compte.GetFirstSousOperation(edited, &sousOp, &sousOpId));
    sousOp.montant = -80;
    action.ModifySousOperation(id, sousOp, sousOpId, false);
    const std::vector<std::string> changed = Live();

    for (int round = 0; round < 3; ++round) {
        action.UndoAction();
        Operation now;
        compte.GetOperation(id, &now);
        EXPECT_EQ(Text(now.libelle), "Essence");
        EXPECT_EQ(+now.montant, -100);
        EXPECT_EQ(+now.montantSousOp, -100);
        action.RedoAction();
        EXPECT_EQ(Live(), changed);
    }
}

TEST_F(CompteActions, LockDateRefusalThrowsBeforeAnythingIsJournaled) {
    compte.SetLockDate(kNow - 86400 * 5);
    VUVCompteAction action(compte, 408, 2, 408, 1);
    Operation ok = NewOp("Récent", -5, kNow);
    int32_t id = 0;
    action.AddOperation(ok, &id);
    Operation old = NewOp("Ancien", -5);
    int32_t oldId = 0;
    EXPECT_THROW(action.AddOperation(old, &oldId), CPException);
    EXPECT_EQ(action.GetNbOfItems(), 1u);
    EXPECT_FALSE(action.CanAddOperation(old, true));
    ASSERT_FALSE(ui.requests.empty());
    EXPECT_EQ(ui.requests.back().message.index, 35);
    EXPECT_NE(ui.requests.back().message.text.find("Ancien"), std::string::npos);
    // What was journaled stays undoable.
    action.UndoAction();
    EXPECT_TRUE(Live().empty());
}

TEST_F(CompteActions, VatByRateRewritesSplitsAndZeroesTheRest) {
    compte.GetTVAs()->AddResource(1, Pascal("Normal"), TauxTVA(), nullptr);
    VUVCompteAction setup(compte, 408, 2, 408, 1);
    const int32_t id = AddWithSplits(setup, "Achats", {-10, -20, -30});
    const std::vector<std::string> before = Live();

    VUVCompteAction action(compte, 408, 6, 408, 5);
    CPArray_T<KMBTVAMultipleItem> items;
    KMBTVAMultipleItem item;
    item.tva = 1;
    item.base = 50;
    item.taxe = 10;
    items.AddItem(item);

    auto splitsOf = [&] {
        Operation op;
        compte.GetOperation(id, &op);
        std::vector<SousOperation> splits;
        SousOperation sousOp;
        int32_t sousOpId = 0;
        for (bool m = compte.GetFirstSousOperation(op, &sousOp, &sousOpId); m;
             m = compte.GetNextSousOperation(op, &sousOp, &sousOpId))
            splits.push_back(sousOp);
        return splits;
    };
    const std::string keptLabel = Text(splitsOf().at(2).libelle);
    action.SetTVAMultiples(id, items);

    std::vector<SousOperation> splits = splitsOf();
    ASSERT_EQ(splits.size(), 3u);
    EXPECT_EQ(+splits[0].tva, 1);
    EXPECT_EQ(Text(splits[0].libelle), "Normal");
    EXPECT_EQ(+splits[0].montant, -60); // negated: the operation is an expense
    EXPECT_EQ(+splits[0].montantTva, -10);
    EXPECT_EQ(+splits[2].montant, 0);
    EXPECT_EQ(+splits[2].tva, 0);
    // A split that had no rate keeps its label.
    EXPECT_EQ(Text(splits[2].libelle), keptLabel);
    // Without rates, the split that had one loses it and takes the rates' name for none.
    items.Clear();
    action.SetTVAMultiples(id, items);
    splits = splitsOf();
    Str255 undefined = {};
    compte.GetTVAs()->GetUndefinedName(undefined);
    EXPECT_EQ(+splits[0].tva, 0);
    EXPECT_EQ(Text(splits[0].libelle), Text(undefined));
    EXPECT_NE(Text(undefined), "");
    action.UndoAction();
    EXPECT_EQ(Live(), before);
}

TEST_F(CompteActions, OverduePlannedOperationsMoveToTomorrow) {
    ui.yesNoAnswers = {true, true};
    VUVCompteAdjustOpPrevuesAction none(compte);
    EXPECT_FALSE(none.DoAction());

    VUVCompteAction setup(compte, 408, 2, 408, 1);
    Operation planned = NewOp("Prévue", -20);
    planned.status = kOpPrevu;
    int32_t id = 0;
    setup.AddOperation(planned, &id);
    Operation later = NewOp("Plus tard", -20, kNow + 86400 * 30);
    later.status = kOpPrevu;
    int32_t laterId = 0;
    setup.AddOperation(later, &laterId);

    VUVCompteAdjustOpPrevuesAction action(compte);
    ASSERT_TRUE(action.DoAction());
    Operation op;
    compte.GetOperation(id, &op);
    EXPECT_EQ(+op.date, kNow + 86400);
    compte.GetOperation(laterId, &op);
    EXPECT_EQ(+op.date, kNow + 86400 * 30);
    action.UndoAction();
    compte.GetOperation(id, &op);
    EXPECT_EQ(+op.date, kNow - 86400 * 10);
}

TEST_F(CompteActions, ValueDatesLeaveTheReconciledPast) {
    ui.yesNoAnswers = {true, true};
    VUVCompteAdjustDatesPointageAction empty(compte);
    EXPECT_FALSE(empty.DoAction()); // nothing reconciled yet

    const uint32_t last = kNow - 86400 * 20;
    VUVCompteAction setup(compte, 408, 2, 408, 1);
    Operation reconciled = NewOp("Pointée", -5, last);
    reconciled.status = kOpPointe;
    Operation late = NewOp("En retard", -7, last - 86400 * 2);
    Operation recent = NewOp("Récente", -9, kNow - 86400);
    // A planned card payment in the reconciled past: moved to tomorrow as overdue, then
    // to its deferred debit, which looks at the date it had, not at tomorrow.
    Mode card;
    card.debitModeType.Enabled = 1;
    card.debitModeType.ModeType = 2;
    card.debitModeType.Types.Differed.MonthDay = 10;
    card.debitModeType.Types.Differed.StopDay = 25;
    const short cardId = compte.GetModes()->GetUniqueID();
    compte.GetModes()->AddResource(cardId, Pascal("Carte"), card, nullptr);
    Operation planned = NewOp("Carte", -11, last - 86400 * 3);
    planned.status = kOpPrevu;
    planned.mode = cardId;
    int32_t reconciledId = 0, lateId = 0, recentId = 0, plannedId = 0;
    setup.AddOperation(reconciled, &reconciledId);
    setup.AddOperation(late, &lateId);
    setup.AddOperation(recent, &recentId);
    setup.AddOperation(planned, &plannedId);

    VUVCompteAdjustDatesPointageAction action(compte);
    ASSERT_TRUE(action.DoAction());
    Operation op;
    compte.GetOperation(plannedId, &op);
    EXPECT_EQ(+op.datePointe, compte.DateToDatePointe(last, card.debitModeType));
    EXPECT_NE(+op.datePointe, kNow + 86400);
    compte.GetOperation(lateId, &op);
    EXPECT_EQ(+op.datePointe, last + 86400);
    compte.GetOperation(recentId, &op);
    EXPECT_EQ(+op.datePointe, 0u);
    compte.GetOperation(reconciledId, &op);
    EXPECT_EQ(+op.datePointe, 0u);
    action.UndoAction();
    compte.GetOperation(lateId, &op);
    EXPECT_EQ(+op.datePointe, 0u);
}

TEST_F(CompteActions, ScheduledAmountChangesAreJournaled) {
    OperationAuto autoOp;
    CPStrCopy(Pascal("50"), autoOp.montant);
    compte.GetOpAutomatiques()->AddResource(3, Pascal("Abonnement"), autoOp, nullptr);
    VUVCompteAction setup(compte, 408, 2, 408, 1);
    Operation first = NewOp("Abonnement", -50), second = NewOp("Abonnement", -50);
    first.automatique = second.automatique = 3;
    int32_t firstId = 0, secondId = 0;
    setup.AddOperation(first, &firstId);
    setup.AddOperation(second, &secondId);

    ui.yesNoAnswers = {true, true};
    VUVCompteAction action(compte, 408, 6, 408, 5);
    compte.GetOperation(firstId, &first);
    first.montant = -65;
    action.ModifyOperation(firstId, first, true);
    Operation op;
    compte.GetOperation(secondId, &op);
    EXPECT_EQ(+op.montant, -65);
    compte.GetOpAutomatiques()->ReadResource(3, &autoOp);
    EXPECT_EQ(Text(autoOp.montant), "65,00");
    EXPECT_EQ(autoOp.debCred, kMontantDebit);

    action.UndoAction();
    compte.GetOpAutomatiques()->ReadResource(3, &autoOp);
    EXPECT_EQ(Text(autoOp.montant), "50");
    compte.GetOperation(secondId, &op);
    EXPECT_EQ(+op.montant, -50);
}

TEST_F(CompteActions, AnInvoicePaidByAPlannedOperationIsJournaled) {
    InvoiceGroup group;
    Facture other, facture;
    CPStrCopy(Pascal("Site web"), facture.header.libelle);
    facture.header.total_ttc = facture.header.solde = 300;
    group.Add(other);
    const int32_t key = group.Add(facture);
    const DataID number = group.factures.at(size_t(key - 1)).header.header.dataID;
    const auto stored = [&] { return group.factures.at(size_t(key - 1)).header; };

    struct Case {
        const char* name;
        OpStatus from, to;
        double montant;
        bool answer;
        double solde; // after the change
        bool soldee;
    };
    for (const Case& c : {Case{"settles", kOpPrevu, kOpEngage, 300.00005, true, 0, true},
                          Case{"part paid", kOpPrevu, kOpPointe, 100, true, 200, false},
                          Case{"refused", kOpPrevu, kOpEngage, 300, false, 300, false},
                          Case{"not planned before", kOpEngage, kOpPointe, 300, true, 300, false}}) {
        SCOPED_TRACE(c.name);
        Operation op = NewOp("Règlement", c.montant);
        op.status = c.from;
        op.facture = number;
        int32_t id = 0;
        VUVCompteAction setup(compte, 408, 2, 408, 1);
        setup.AddOperation(op, &id);

        ui.requests.clear();
        ui.yesNoAnswers = {c.answer};
        VUVCompteAction action(compte, 408, 6, 408, 5);
        compte.GetOperation(id, &op);
        op.status = c.to;
        action.ModifyOperation(id, op, true);
        const bool asked = ui.yesNoAnswers.empty();
        EXPECT_EQ(asked, c.from == kOpPrevu);
        if (asked) {
            const PlatformMessage& question = ui.requests.back().message;
            EXPECT_EQ(question.listId, 606);
            EXPECT_EQ(question.index, 48);
            EXPECT_NE(question.text.find("Site web"), std::string::npos) << question.text;
        }
        EXPECT_DOUBLE_EQ(stored().solde, c.solde);
        EXPECT_EQ(stored().soldee != 0, c.soldee);

        // Undo puts back the invoice with the operation; redo pays it again.
        action.UndoAction();
        EXPECT_DOUBLE_EQ(stored().solde, 300);
        EXPECT_EQ(stored().soldee, 0);
        action.RedoAction();
        EXPECT_DOUBLE_EQ(stored().solde, c.solde);
        action.UndoAction();
    }
}

TEST_F(CompteActions, DepositSettingsAreUndoable) {
    RemiseInfos infos;
    CPStrCopy(Pascal("R42"), infos.no);
    RemiseInfos old;
    compte.GetRemiseInfos(old);
    VUVCompteAction action(compte, 408, 2, 408, 1);
    action.SetRemiseInfos(infos);
    RemiseInfos now;
    compte.GetRemiseInfos(now);
    EXPECT_EQ(Text(now.no), "R42");
    action.UndoAction();
    compte.GetRemiseInfos(now);
    EXPECT_EQ(Text(now.no), Text(old.no));
    action.RedoAction();
    compte.GetRemiseInfos(now);
    EXPECT_EQ(Text(now.no), "R42");
}

TEST_F(CompteActions, CopyPutsOperationsOfSeveralAccountsOnTheClipboard) {
    CPInProcessClipboard clipboard;
    gCoreHooks.clipboard = &clipboard;
    MemoryCompte other("Livret");
    other.Open();
    VUVCompteAction a(compte, 408, 2, 408, 1), b(other, 408, 2, 408, 1);
    const int32_t courses = AddWithSplits(a, "Courses", {-60, -40});
    Operation op = NewOp("Intérêts", 12);
    int32_t interets = 0;
    b.AddOperation(op, &interets);

    const VUVOpDataStructure table(&compte);
    const CPImExStructure columns(&table, {3, 23}, false);
    VUVComptesCopyAction copy(columns);
    copy.AddData({&compte, kCompteDataOperation, 0, courses, 0});
    copy.AddData({&compte, kCompteDataSousOperation, 0, courses, 1}); // not an operation: skipped
    copy.AddData({&other, kCompteDataOperation, 0, interets, 0});
    EXPECT_EQ(copy.GetDataNbr(), 3);
    EXPECT_FALSE(copy.DoAction()); // never posted as undoable

    std::string text;
    ASSERT_TRUE(clipboard.Get(CPFourCC("TEXT"), text));
    const size_t c = text.find("Courses"), i = text.find("Int");
    ASSERT_NE(c, std::string::npos);
    ASSERT_NE(i, std::string::npos);
    EXPECT_LT(c, i);
    // The operation line, its two split lines, then the other account's line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 4);
    gCoreHooks.clipboard = nullptr;
}

} // namespace
