// The account's allocation and cross totalizers follow every change of the account:
// after random adds, changes and deletes of operations and split lines each cell
// equals what a fresh totalizer loads from the same account.
#include "accountmodules/VUVCompteOperationTotalizer.h"
#include "tests/accountmodules/TotauxTestSupport.h"

#include <random>
#include <vector>

using namespace totals_test;

namespace {

using Key = std::tuple<int, int, int>;

std::map<Key, ExtMontantSet> CellsOf(const VUVOperationResTimeTotalizer& t) {
    std::map<Key, ExtMontantSet> cells;
    for (uint32_t i = 1; i <= t.GetItems().GetNumItems(); ++i) {
        VUVResTimeTotalItem item;
        t.GetItems().GetArrayItem(i, item);
        cells[{item.resource, item.year, item.month}] = item.montant;
    }
    return cells;
}

std::map<Key, ExtMontantSet> CellsOf(const VUVOperation2ResTotalizer& t) {
    std::map<Key, ExtMontantSet> cells;
    for (uint32_t i = 1; i <= t.GetItems().GetNumItems(); ++i) {
        VUV2ResTotalItem item;
        t.GetItems().GetArrayItem(i, item);
        cells[{item.resource1, item.resource2, 0}] = item.montant;
    }
    return cells;
}

struct Messages : CPListener {
    std::vector<uint32_t> codes;
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) override {
        if (broadcastClass == kVUVTotauxMessage) codes.push_back(code);
    }
};

struct CompteTotalizers : TotauxFixture {
    std::mt19937 rng{6820261215};
    std::vector<int32_t> ops;
    std::vector<std::pair<int32_t, int32_t>> lines;

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    double Amount() {
        if (Pick(20) == 0) return 0;
        return std::uniform_int_distribution<int>(-50000, 50000)(rng) / 100.0;
    }
    void Randomise(Operation& op) {
        op.montant = Amount();
        op.montantTva = Pick(3) == 0 ? std::round(op.montant * 20) / 100 : 0;
        op.status = OpStatus(Pick(3));
        op.date = Day(1 + Pick(28), 1 + Pick(12), 2025 + Pick(2));
        op.mois = int16_t(1 + Pick(12));
        op.categorie = short(Pick(5));
        op.affectation = short(Pick(4));
    }
    void Randomise(SousOperation& line) {
        line.montant = Amount();
        line.montantTva = Pick(2) == 0 ? std::round(line.montant * 20) / 100 : 0;
        line.mois = int16_t(1 + Pick(12));
        line.categorie = short(Pick(5));
        line.affectation = short(Pick(4));
    }
    void Step() {
        const int what = Pick(100);
        if (what < 35 || ops.empty()) {
            Operation op;
            Randomise(op);
            ops.push_back(Add(op));
        } else if (what < 55) {
            const int32_t id = ops[size_t(Pick(int(ops.size())))];
            Operation op = Get(id);
            Randomise(op);
            compte.ModifyOperation(id, op);
        } else if (what < 63) {
            const size_t n = size_t(Pick(int(ops.size())));
            const int32_t id = ops[n];
            compte.DeleteOperation(id);
            ops.erase(ops.begin() + long(n));
            std::erase_if(lines, [id](const auto& l) { return l.first == id; });
        } else if (what < 83 || lines.empty()) {
            const int32_t id = ops[size_t(Pick(int(ops.size())))];
            SousOperation line;
            Randomise(line);
            lines.emplace_back(id, AddLine(id, line));
        } else if (what < 95) {
            const auto [id, sid] = lines[size_t(Pick(int(lines.size())))];
            SousOperation line;
            compte.GetSousOperation(sid, &line);
            Randomise(line);
            compte.ModifySousOperation(id, line, sid);
        } else {
            const size_t n = size_t(Pick(int(lines.size())));
            compte.DeleteSousOperation(lines[n].first, lines[n].second);
            lines.erase(lines.begin() + long(n));
        }
    }
};

TEST_F(CompteTotalizers, EveryChangeKeepsBothEqualToAFreshLoad) {
    VUVCompteAffectationsTotaux affectations(compte);
    VUVCompteBilanCroiseTotaux croise(compte);
    // Months of both years outside the range are left out of the cross totals.
    croise.SetPeriod(3, 2025, 8, 2026);
    for (int step = 1; step <= 2000; ++step) {
        Step();
        // A drift stays once made: a fresh load every few changes finds it.
        if (step % 25 != 0) continue;
        VUVCompteAffectationsTotaux freshAffectations(compte);
        VUVCompteBilanCroiseTotaux freshCroise(compte);
        freshCroise.SetPeriod(3, 2025, 8, 2026);
        ExpectSameCells(CellsOf(affectations), CellsOf(freshAffectations), "affectation");
        ExpectSameCells(CellsOf(croise), CellsOf(freshCroise), "croisé");
        if (HasFailure()) FAIL() << "after step " << step;
    }
    EXPECT_GT(lines.size(), 10u);
    EXPECT_FALSE(CellsOf(croise).empty());

    // Without VAT and back: two reloads, and the cells they started with.
    const auto before = CellsOf(affectations);
    const auto beforeCroise = CellsOf(croise);
    Messages messages;
    affectations.AddListener(&messages, true);
    affectations.SetTotalTTC(false);
    croise.SetTotalTTC(false);
    affectations.SetTotalTTC(true);
    croise.SetTotalTTC(true);
    EXPECT_EQ(messages.codes, (std::vector<uint32_t>{kVUVTotauxReset, kVUVTotauxPreloaded, kVUVTotauxReset,
                                                     kVUVTotauxPreloaded}));
    ExpectSameCells(CellsOf(affectations), before, "affectation TTC");
    ExpectSameCells(CellsOf(croise), beforeCroise, "croisé TTC");
}

TEST_F(CompteTotalizers, OtherAccountsAndOtherMessagesLeaveTheTotalsAlone) {
    MemoryCompte other;
    other.Open();
    VUVCompteAffectationsTotaux affectations(compte);
    VUVCompteBilanCroiseTotaux croise(compte);
    croise.SetPeriod(1, 2026, 12, 2026);
    Operation op = MakeOp(-100, kOpEngage, Day(10, 3), 1, 3);
    op.affectation = 2;
    int32_t id = 0;
    other.AddOperation(op, &id, false);
    EXPECT_EQ(affectations.GetItems().GetNumItems(), 0u);
    EXPECT_EQ(croise.GetItems().GetNumItems(), 0u);
    // A bulk change says nothing of single operations.
    compte.BroadcastMessage(kVUVCompteMessage, 19, &op);
    EXPECT_EQ(affectations.GetItems().GetNumItems(), 0u);

    // A new cross totalizer is empty until its range is set.
    Add(op);
    VUVCompteBilanCroiseTotaux fresh(compte);
    EXPECT_EQ(fresh.GetItems().GetNumItems(), 0u);
    fresh.SetPeriod(3, 2026, 3, 2026);
    ExtMontantSet cell;
    fresh.GetTotaux(1, 2, &cell);
    EXPECT_DOUBLE_EQ(cell.depense.engage, -100);
}

} // namespace
