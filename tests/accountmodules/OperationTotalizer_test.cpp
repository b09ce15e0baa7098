// The operation totalizers: allocation by month and category crossed with
// allocation, fed by an account's changes.
#include "records/Categorie.h"
#include "records/VUVOperationTotalizer.h"
#include "tests/accountmodules/TotauxTestSupport.h"

#include <vector>

using namespace totals_test;

namespace {

// What an account's totalizer does: load the account, then follow its changes.
template <class Base> struct CompteTotalizer : Base {
    VUVCompte& compte;
    int changes = 0;
    explicit CompteTotalizer(VUVCompte& c) : compte(c) {}
    ~CompteTotalizer() override { compte.RemoveListener(this); }
    void Preload() override {
        this->AddCompte(compte, true);
        compte.AddListener(this, true);
        Base::Preload();
    }
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override {
        if (broadcastClass == kVUVCompteMessage && sender == static_cast<CPBroadcaster*>(&compte)) {
            switch (code) {
            case kVUVCompteOperationAdded: {
                auto* m = static_cast<VUVCompteOperationMessage*>(data);
                this->AddOperation(compte, *m->operation, false);
                return;
            }
            case kVUVCompteOperationModified: {
                auto* m = static_cast<VUVCompteModifyOperationMessage*>(data);
                this->ModifyOperation(compte, *m->oldOperation, *m->newOperation);
                return;
            }
            case kVUVCompteOperationDeleted: {
                auto* m = static_cast<VUVCompteOperationMessage*>(data);
                this->RemoveOperation(compte, *m->operation, false);
                return;
            }
            case kVUVCompteSousOperationAdded: {
                auto* m = static_cast<VUVCompteSousOperationMessage*>(data);
                this->AddSousOperation(compte, *m->operation, *m->sousOperation, false);
                return;
            }
            case kVUVCompteSousOperationModified: {
                auto* m = static_cast<VUVCompteModifySousOperationMessage*>(data);
                this->ModifySousOperation(compte, *m->operation, *m->oldSousOperation, *m->newSousOperation);
                return;
            }
            case kVUVCompteSousOperationDeleted: {
                auto* m = static_cast<VUVCompteSousOperationMessage*>(data);
                this->RemoveSousOperation(compte, *m->operation, *m->sousOperation, false);
                return;
            }
            }
        }
        Base::ListenTo(sender, broadcastClass, code, data);
    }
};

struct Allocations : CompteTotalizer<VUVOperationResTimeTotalizer> {
    using CompteTotalizer::CompteTotalizer;
    short GetResourceID(VUVCompteServices&, Operation& op) override { return op.affectation; }
    short GetResourceID(VUVCompteServices&, Operation&, SousOperation& s) override { return s.affectation; }
};

struct Cross : CompteTotalizer<VUVOperation2ResTotalizer> {
    using CompteTotalizer::CompteTotalizer;
    short GetResourceID1(VUVCompteServices&, Operation& op) override { return op.categorie; }
    short GetResourceID2(VUVCompteServices&, Operation& op) override { return op.affectation; }
    short GetResourceID1(VUVCompteServices&, Operation&, SousOperation& s) override { return s.categorie; }
    short GetResourceID2(VUVCompteServices&, Operation&, SousOperation& s) override { return s.affectation; }
};

struct Cells : CPListener {
    int cells = 0;
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) override {
        if (broadcastClass == kVUVTotauxMessage && code == kVUVTotalizerCellChanged) ++cells;
    }
};

struct Totalizers : TotauxFixture {
    Allocations allocations{compte};
    ExtMontantSet Cell(short resource, uint16_t month) {
        ExtMontantSet out;
        allocations.GetTotaux(resource, month, 2026, &out);
        return out;
    }
    Operation Op(double montant, short affectation, int16_t mois = 3) {
        Operation op = MakeOp(montant, kOpEngage, Day(10, 3), 0, mois);
        op.affectation = affectation;
        return op;
    }
    SousOperation Line(double montant, short affectation) {
        SousOperation line = MakeLine(montant, 0, 0, 3);
        line.affectation = affectation;
        return line;
    }
};

TEST_F(Totalizers, SplitLinesTakeTheirShareAndCellsStayAtZero) {
    allocations.Reload();
    Cells listener;
    allocations.AddListener(&listener, true);
    Add(Op(0.00005, 1));
    EXPECT_EQ(allocations.GetItems().GetNumItems(), 0u);
    EXPECT_EQ(listener.cells, 0);

    const int32_t id = Add(Op(-100, 1));
    const int32_t line = AddLine(id, Line(-30, 2));
    EXPECT_DOUBLE_EQ(Cell(1, 3).depense.engage, -70);
    EXPECT_DOUBLE_EQ(Cell(2, 3).depense.engage, -30);
    SousOperation changed;
    compte.GetSousOperation(line, &changed);
    changed.montant = -40;
    compte.ModifySousOperation(id, changed, line);
    EXPECT_DOUBLE_EQ(Cell(1, 3).depense.engage, -60);
    EXPECT_DOUBLE_EQ(Cell(2, 3).depense.engage, -40);
    compte.DeleteOperation(id);
    EXPECT_EQ(allocations.GetItems().GetNumItems(), 2u);
    EXPECT_TRUE(Cell(1, 3).IsNull());
    EXPECT_TRUE(Cell(2, 3).IsNull());
}

TEST_F(Totalizers, ARefundKeepsItsCorrectionOnTheIncomeSide) {
    allocations.Reload();
    const int32_t id = Add(Op(50, 1));
    AddLine(id, Line(-10, 2));
    EXPECT_DOUBLE_EQ(Cell(1, 3).recette.engage, 60);
    EXPECT_DOUBLE_EQ(Cell(1, 3).depense.engage, 0);
    EXPECT_DOUBLE_EQ(Cell(2, 3).depense.engage, -10);
    // Reconciled, the operation takes its line along to the new status.
    Operation op = Get(id);
    op.status = kOpPointe;
    compte.ModifyOperation(id, op);
    EXPECT_DOUBLE_EQ(Cell(2, 3).depense.engage, 0);
    EXPECT_DOUBLE_EQ(Cell(2, 3).depense.pointe, -10);
    EXPECT_DOUBLE_EQ(Cell(1, 3).recette.engage, 0);
    EXPECT_DOUBLE_EQ(Cell(1, 3).recette.pointe, 60);
}

TEST_F(Totalizers, TheVatFlagReloadsOnlyWhenItChanges) {
    Operation op = Op(120, 1);
    op.montantTva = 20;
    Add(op);
    allocations.SetTotalTTC(false);
    EXPECT_DOUBLE_EQ(Cell(1, 3).recette.engage, 100);
    allocations.SetTotalTTC(true);
    EXPECT_DOUBLE_EQ(Cell(1, 3).recette.engage, 120);
    Cells listener;
    allocations.AddListener(&listener, true);
    allocations.SetTotalTTC(true);
    EXPECT_DOUBLE_EQ(Cell(1, 3).recette.engage, 120);
}

TEST_F(Totalizers, ARemovedRecordDropsItsCellsAndTheEmptyOnes) {
    auto* set = compte.GetAffectations();
    Str255 a = "\x01" "A", b = "\x01" "B";
    set->AddResource(1, a, Affectation(), nullptr);
    set->AddResource(2, b, Affectation(), nullptr);
    allocations.SetResourceSet(set);
    Add(Op(-10, 1));
    Add(Op(-20, 2));
    Add(Op(-5, 0));
    const int32_t zero = Add(Op(-7, 2, 4));
    compte.DeleteOperation(zero);
    set->RemoveResource(1);
    // Operations of the removed record now have none: their cells went to 0.
    EXPECT_DOUBLE_EQ(Cell(0, 3).depense.engage, -15);
    EXPECT_DOUBLE_EQ(Cell(2, 3).depense.engage, -20);
    EXPECT_EQ(allocations.GetItems().GetNumItems(), 2u);
}

TEST_F(Totalizers, MonthRowsAcrossAYearEnd) {
    allocations.Reload();
    Add(MakeOp(-10, kOpEngage, Day(20, 12, 2025), 0, 12));
    CPArray_T<VUVResTimeTotalItem> row;
    ExtMontantSet total;
    allocations.TotauxToArray(0, 11, 2025, 2, 2026, row, &total);
    ASSERT_EQ(row.GetNumItems(), 4u);
    VUVResTimeTotalItem item;
    row.GetArrayItem(2, item);
    EXPECT_EQ(item.month, 12);
    EXPECT_DOUBLE_EQ(item.montant.depense.engage, -10);
    EXPECT_DOUBLE_EQ(double(total), -10);
    allocations.TotauxToArray(0, 2, 2026, 11, 2025, row, &total);
    EXPECT_EQ(row.GetNumItems(), 0u);
}

TEST_F(Totalizers, TheCrossTableCountsOnlyItsPeriodWithSplitLinesInside) {
    Cross cross(compte);
    cross.SetPeriod(3, 2026, 5, 2026);
    Operation op = MakeOp(-100, kOpEngage, Day(10, 6), 1, 6);
    op.affectation = 1;
    const int32_t id = Add(op);
    SousOperation line = MakeLine(-30, 0, 2, 4);
    line.affectation = 3;
    AddLine(id, line);
    ExtMontantSet out;
    cross.GetTotaux(1, 1, &out);
    EXPECT_TRUE(out.IsNull());
    cross.GetTotaux(2, 3, &out);
    EXPECT_DOUBLE_EQ(out.depense.engage, -30);
    CPArray_T<short> columns;
    for (short c : {short(3), short(1), short(9)}) columns.AddItem(c);
    CPArray_T<VUV2ResTotalItem> row;
    ExtMontantSet total;
    cross.TotauxToArray(2, columns, row, &total);
    ASSERT_EQ(row.GetNumItems(), 3u);
    VUV2ResTotalItem first;
    row.GetArrayItem(1, first);
    EXPECT_EQ(first.resource2, 3);
    EXPECT_DOUBLE_EQ(double(total), -30);
}

} // namespace
