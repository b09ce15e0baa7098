// The split dialog over an account kept in memory: what it proposes from the splits
// already made, the side it opens on, VAT typed excluding tax, predefined splits
// applied, formulas refused with the dialog left open, and the add and edit split
// actions run through it by keyboard and journaled.
#include "account/VUVCompteActions.h"
#include "records/Categorie.h"
#include "register/VUVSousOperationDialog.h"
#include "tests/register/EntryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class SplitDialog : public EntryDialogFixture {
protected:
    Operation Op(double montant, double split) {
        Operation op;
        SetField(op.libelle, "Courses");
        op.montant = montant;
        op.montantSousOp = split;
        op.mois = 5;
        return op;
    }
    std::unique_ptr<VUVCompteSsOperationDialog> Open() {
        return std::make_unique<VUVCompteSsOperationDialog>(compte, nullptr);
    }
    // The operation's live splits' amounts, in storage order.
    std::vector<double> Splits(int32_t opId) {
        Operation op;
        compte.GetOperation(opId, &op);
        std::vector<double> out;
        SousOperation s;
        int32_t id = 0;
        for (bool more = compte.GetFirstSousOperation(op, &s, &id); more;
             more = compte.GetNextSousOperation(op, &s, &id))
            out.push_back(s.montant);
        return out;
    }
    int32_t AddOp(double montant) {
        Operation op(&compte, false);
        SetField(op.libelle, "Courses");
        op.montant = montant;
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        return id;
    }
    // From the label to the amount: the variables button and the side come between.
    void ToAmount() {
        for (int n = 0; n < 3; ++n) Tab();
    }
    size_t Alerts() {
        size_t n = 0;
        for (auto& r : ui.requests)
            n += r.kind == PlatformRequestKind::Alert || r.kind == PlatformRequestKind::Warning;
        return n;
    }
};

TEST_F(SplitDialog, TheRemainderButtonProposesWhatTheOtherSplitsLeave) {
    const struct {
        const char* name;
        bool add;
        double splitMontant;
        const char* amount;
        short side;
    } cases[] = {
        {"adding to -100 with -60 split", true, 0, "40,00", kSideDebit},
        {"modifying the -60 split gives its amount back", false, -60, "100,00", kSideDebit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = Open();
        Operation op = Op(-100, -60);
        SousOperation split(op);
        split.montant = c.splitMontant;
        dialog->BeginEdit(c.add, false, op, split);
        bool confirmed = true;
        EXPECT_FALSE(dialog->HandleItem(kSsOpReste, &confirmed));
        EXPECT_EQ(Text(dialog->GetMontantItem()), c.amount);
        EXPECT_EQ(dialog->GetSideItem().GetValue(), c.side);
        SetText(dialog->GetLibelleItem(), "Part");
        ASSERT_TRUE(dialog->Validate());
        EXPECT_DOUBLE_EQ(dialog->GetSousOperation().montant, c.add ? -40 : -100);
    }
    // A credit operation over-split gives a negative remainder, proposed on the debit side.
    auto dialog = Open();
    Operation op = Op(50, 80);
    SousOperation split(op);
    dialog->BeginEdit(true, false, op, split);
    bool confirmed = false;
    dialog->HandleItem(kSsOpReste, &confirmed);
    EXPECT_EQ(Text(dialog->GetMontantItem()), "30,00");
    EXPECT_EQ(dialog->GetSideItem().GetValue(), kSideDebit);
}

TEST_F(SplitDialog, AZeroSplitOpensOnTheOperationsSide) {
    const struct {
        const char* name;
        double opMontant, splitMontant;
        bool titre;
        short side;
    } cases[] = {
        {"zero split of a credit", 120, 0, false, kSideCredit},
        {"zero split of a debit", -120, 0, false, kSideDebit},
        {"zero split of a zero operation", 0, 0, false, kSideDebit},
        {"zero split of a zero security operation", 0, 0, true, kSideCredit},
        {"the split's own sign first", -120, 30, false, kSideCredit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = Open();
        Operation op = Op(c.opMontant, 0);
        op.isATitre = c.titre;
        SousOperation split(op);
        split.montant = c.splitMontant;
        dialog->BeginEdit(false, false, op, split);
        EXPECT_EQ(dialog->GetSideItem().GetValue(), c.side);
    }
}

TEST_F(SplitDialog, ACompletedLabelTakesThatSplitButKeepsTheMonth) {
    const short categorie = Add(*compte.GetCategories(), "Alimentation");
    const int32_t earlier = AddOp(-100);
    Operation op;
    compte.GetOperation(earlier, &op);
    SousOperation bread(op);
    SetField(bread.libelle, "Boulangerie");
    bread.montant = -12.5;
    bread.categorie = categorie;
    bread.mois = 3;
    int32_t breadId = 0;
    compte.AddSousOperation(earlier, bread, &breadId);

    auto dialog = Open();
    Operation other = Op(80, 0);
    SousOperation split(other);
    dialog->BeginEdit(true, false, other, split);
    dialog->GetMoisItem().SetValue(5);
    VUVSsOpLibelleTextItem& label = dialog->GetLibelleItem();
    ASSERT_TRUE(label.GetModeAuto());
    ASSERT_TRUE(label.SetFilter(Pascal("Bou")));
    label.DisplayNthItem(1);
    ASSERT_TRUE(dialog->Validate());
    const SousOperation& s = dialog->GetSousOperation();
    EXPECT_EQ(Text(s.libelle), "Boulangerie");
    EXPECT_DOUBLE_EQ(s.montant, -12.5);
    EXPECT_EQ(s.categorie, categorie);
    EXPECT_EQ(s.mois, 5);
}

TEST_F(SplitDialog, AnAmountTypedExcludingVATTakesItsVAT) {
    compte.SetHasTVA(true);
    const short rate = Add(*compte.GetTVAs(), "Normal", TauxTVA());
    for (short side : {kSideCredit, kSideDebit}) {
        SCOPED_TRACE(side == kSideCredit ? "credit" : "debit");
        auto dialog = Open();
        Operation op = Op(side == kSideCredit ? 200 : -200, 0);
        SousOperation split(op);
        dialog->BeginEdit(true, false, op, split);
        SetText(dialog->GetLibelleItem(), "Matériel");
        dialog->GetSideItem().SetValue(side);
        SetText(dialog->GetMontantItem(), "100");
        dialog->GetTVAItem().SetValue(rate);
        bool confirmed = false;
        dialog->GetHorsTaxesItem().SetValue(true);
        dialog->CalculateTVA(nullptr, true);
        EXPECT_EQ(Text(dialog->GetMontantTVAItem()), "19,60");
        ASSERT_TRUE(dialog->HandleItem(kSsOpOK, &confirmed));
        EXPECT_TRUE(confirmed);
        const double sign = side == kSideCredit ? 1 : -1;
        EXPECT_DOUBLE_EQ(dialog->GetSousOperation().montant, sign * 119.60);
        EXPECT_DOUBLE_EQ(dialog->GetSousOperation().montantTva, sign * 19.60);
        EXPECT_EQ(dialog->GetSousOperation().tva, rate);
        EXPECT_EQ(Text(dialog->GetMontantItem()), "119,60");
        EXPECT_FALSE(dialog->GetHorsTaxesItem().GetValue());
    }
}

TEST_F(SplitDialog, FormulasThatDoNotEvaluateKeepTheDialogOpen) {
    compte.SetHasTVA(true);
    auto dialog = Open();
    Operation op = Op(-100, 0);
    SousOperation split(op);
    split.montant = -12;
    dialog->BeginEdit(false, false, op, split);
    SetText(dialog->GetLibelleItem(), "Part");
    const SousOperation before = dialog->GetSousOperation();
    for (const char* field : {"amount", "VAT"}) {
        SCOPED_TRACE(field);
        const bool amount = std::string(field) == "amount";
        SetText(amount ? dialog->GetMontantItem() : dialog->GetMontantTVAItem(), "(12+");
        SetText(amount ? dialog->GetMontantTVAItem() : dialog->GetMontantItem(), "3");
        const size_t alerts = Alerts();
        bool confirmed = true;
        EXPECT_FALSE(dialog->HandleItem(kSsOpOK, &confirmed));
        EXPECT_FALSE(confirmed);
        EXPECT_EQ(Alerts(), alerts + 1);
        EXPECT_EQ(dialog->GetSousOperation().montant, before.montant);
    }
    // Amounts past the largest allowed, or that are no number, are refused the same way,
    // and the field keeps what was typed to be mended.
    for (const char* amount : {"1000000000000", "-2000000000000", "1/0", "0,7,25"}) {
        SCOPED_TRACE(amount);
        SetText(dialog->GetMontantItem(), amount);
        SetText(dialog->GetMontantTVAItem(), "0");
        const size_t alerts = Alerts();
        EXPECT_FALSE(dialog->Validate());
        EXPECT_EQ(Alerts(), alerts + 1);
        EXPECT_EQ(dialog->GetSousOperation().montant, before.montant);
        EXPECT_EQ(Text(dialog->GetMontantItem()), amount);
    }
    // An empty label is refused by the item itself.
    SetText(dialog->GetMontantItem(), "3");
    SetText(dialog->GetLibelleItem(), "");
    const size_t alerts = Alerts();
    EXPECT_FALSE(dialog->Validate());
    EXPECT_EQ(Alerts(), alerts + 1);
}

TEST_F(SplitDialog, TypedAmountsRoundOnTheirDecimalText) {
    auto dialog = Open();
    Operation op = Op(100, 0);
    SousOperation split(op);
    dialog->BeginEdit(true, false, op, split);
    SetText(dialog->GetLibelleItem(), "Part");
    const struct {
        const char* typed;
        double montant;
    } cases[] = {
        {"0,015", 0.02}, {"2,675", 2.68}, {"1 234,565", 1234.57}, {"9,995", 10.0}, {"0,014", 0.01},
        {"0,1+0,005", 0.11}, // a formula rounds its result
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SetText(dialog->GetMontantItem(), c.typed);
        ASSERT_TRUE(dialog->Validate());
        EXPECT_DOUBLE_EQ(dialog->GetSousOperation().montant, c.montant);
    }
}

TEST_F(SplitDialog, WithoutVATTheBlockIsRemovedOnce) {
    compte.SetHasTVA(false);
    auto dialog = Open();
    short width = 0, full = 0;
    dialog->GetSize(&width, &full);
    Rect ok{};
    dialog->GetItemRect(kSsOpOK, &ok);
    Operation op = Op(-100, 0);
    SousOperation split(op);
    dialog->BeginEdit(true, false, op, split);
    short height = 0;
    dialog->GetSize(&width, &height);
    Rect moved{};
    dialog->GetItemRect(kSsOpOK, &moved);
    EXPECT_EQ(full - height, 36);  // the distance from the side row to the VAT row
    EXPECT_EQ(ok.top - moved.top, 36);
    EXPECT_TRUE(dialog->IsItemHidden(kSsOpMontantTVA));
    // A second split in the same dialog keeps that layout.
    dialog->BeginEdit(true, false, op, split);
    short again = 0;
    dialog->GetSize(&width, &again);
    EXPECT_EQ(again, height);
}

TEST_F(SplitDialog, PredefinedSplitsTakeTheOperationsSideMonthAndReferences) {
    const short tiersOp = Add(*compte.GetTiers(), "Boulangerie");
    const short tiersOwn = Add(*compte.GetTiers(), "Épicerie");
    const short categorie = Add(*compte.GetCategories(), "Alimentation");
    Operation op = Op(-100, 0);
    op.tiers = tiersOp;
    op.categorie = categorie;
    const struct {
        const char* name;
        uint8_t debCred;
        short mois;
        bool opTiers;
        short side, month, tiers;
    } cases[] = {
        {"side of the operation, its month", 2, kMonthCurrent, true, kSideDebit, 5, tiersOp},
        {"credit, the month after", 1, kMonthNext, false, kSideCredit, 6, tiersOwn},
        {"debit, the month before", 0, kMonthPrevious, true, kSideDebit, 4, tiersOp},
        {"a fixed month", 2, 11, false, kSideDebit, 11, tiersOwn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SousOpPredefinie pred;
        SetField(pred.libelle, "Pain");
        pred.debCred = c.debCred;
        pred.askForMontant = 0;
        SetField(pred.montant, "12,5");
        pred.mois = c.mois;
        pred.opTiers = c.opTiers;
        pred.tiers = tiersOwn;
        auto dialog = Open();
        SousOperation split(op);
        dialog->BeginEdit(true, false, op, split);
        ASSERT_TRUE(dialog->SetSousOpPredefinie(op, pred, nullptr));
        ASSERT_TRUE(dialog->Validate());
        const SousOperation& s = dialog->GetSousOperation();
        EXPECT_EQ(dialog->GetSideItem().GetValue(), c.side);
        EXPECT_DOUBLE_EQ(s.montant, c.side == kSideDebit ? -12.5 : 12.5);
        EXPECT_EQ(s.mois, c.month);
        EXPECT_EQ(s.tiers, c.tiers);
        EXPECT_EQ(s.categorie, categorie);
        EXPECT_EQ(Text(s.libelle), "Pain");
    }
    // One that asks its amount: a cancelled or empty answer applies nothing.
    for (std::optional<std::string> answer : {std::optional<std::string>(), std::optional<std::string>("")}) {
        SousOpPredefinie pred;
        SetField(pred.libelle, "Pain");
        auto dialog = Open();
        SousOperation split(op);
        dialog->BeginEdit(true, false, op, split);
        ui.textAnswers = {answer};
        EXPECT_FALSE(dialog->SetSousOpPredefinie(op, pred, nullptr));
        EXPECT_EQ(Text(dialog->GetLibelleItem()), "");
    }
}

TEST_F(SplitDialog, TheAddActionEntersSplitsUntilCancelledAndUndoTakesThemBack) {
    const int32_t opId = AddOp(-100);
    {
        VUVCompteAddSsOperationAction action(compte, opId);
        // Each dialog opens on what is left; the label is typed, the amount kept or
        // typed over, Return confirms; Escape ends.
        Type("Pain");
        ToAmount();
        Type("30");
        Return();
        Type("Lait");
        ToAmount();
        Type("50");
        Return();
        Type("Reste");
        Return();
        Escape();
        ASSERT_TRUE(action.DoAction());
        EXPECT_EQ(Splits(opId), (std::vector<double>{-30, -50, -20}));
        Operation op;
        compte.GetOperation(opId, &op);
        EXPECT_DOUBLE_EQ(op.montantSousOp, op.montant);
        ASSERT_TRUE(action.UndoAction());
        EXPECT_TRUE(Splits(opId).empty());
        ASSERT_TRUE(action.RedoAction());
        EXPECT_EQ(Splits(opId).size(), 3u);
    }
    {
        // Cancelled at once: nothing added, the action not kept.
        VUVCompteAddSsOperationAction action(compte, opId);
        Escape();
        EXPECT_FALSE(action.DoAction());
        EXPECT_EQ(Splits(opId).size(), 3u);
    }
}

TEST_F(SplitDialog, SplitsCoveringTheAmountMayGiveTheOperationTheirVAT) {
    compte.SetHasTVA(true);
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "taken" : "refused");
        const int32_t opId = AddOp(-100);
        VUVCompteAddSsOperationAction action(compte, opId);
        // The whole amount in one split, its VAT typed: amount, remainder button, rate, VAT.
        Type("Matériel");
        ToAmount();
        for (int n = 0; n < 3; ++n) Tab();
        Type("16,39");
        Return();
        Escape();
        ui.yesNoAnswers = {yes};
        ASSERT_TRUE(action.DoAction());
        Operation op;
        compte.GetOperation(opId, &op);
        EXPECT_DOUBLE_EQ(op.montantTvaSousOp, -16.39);
        EXPECT_DOUBLE_EQ(op.montantTva, yes ? -16.39 : 0.0);
        EXPECT_TRUE(ui.yesNoAnswers.empty());
    }
}

TEST_F(SplitDialog, TheEditActionModifiesTheSplitThroughTheJournal) {
    const int32_t opId = AddOp(-100);
    Operation op;
    compte.GetOperation(opId, &op);
    SousOperation split(op);
    SetField(split.libelle, "Pain");
    split.montant = -60;
    int32_t splitId = 0;
    compte.AddSousOperation(opId, split, &splitId);
    VUVCompteEditSsOperationAction action(compte, opId, splitId);
    ToAmount();
    Type("45");
    Return();
    ASSERT_TRUE(action.DoAction());
    EXPECT_EQ(Splits(opId), (std::vector<double>{-45}));
    ASSERT_TRUE(action.UndoAction());
    EXPECT_EQ(Splits(opId), (std::vector<double>{-60}));

    VUVCompteEditSsOperationAction cancelled(compte, opId, splitId);
    Escape();
    EXPECT_FALSE(cancelled.DoAction());
    EXPECT_EQ(Splits(opId), (std::vector<double>{-60}));
}

} // namespace
