// The totals follow every change: random adds, changes and deletes of operations
// and split lines, each compared cell by cell with a full rebuild right after it the
// first times its kind happens, then every few steps and at the end.
#include "tests/accountmodules/TotauxTestSupport.h"

#include <array>
#include <memory>
#include <random>
#include <vector>

using namespace totals_test;

namespace {

struct Incremental : TotauxFixture {
    std::mt19937 rng{20261213};
    std::vector<int32_t> ops;
    std::vector<std::pair<int32_t, int32_t>> lines;
    std::vector<short> titres;
    CPPeriod titresPeriod{Day(1, 1), Day(31, 12)};

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    double Amount() {
        // Whole cents, sometimes exactly zero.
        if (Pick(20) == 0) return 0;
        return std::uniform_int_distribution<int>(-50000, 50000)(rng) / 100.0;
    }
    uint32_t Date() { return Day(1 + Pick(28), 1 + Pick(12), 2025 + Pick(2)); }

    void Randomise(Operation& op) {
        op.montant = Amount();
        op.montantTva = Pick(3) == 0 ? std::round(op.montant * 20) / 100 : 0;
        op.status = OpStatus(Pick(3));
        op.date = Date();
        op.datePointe = Pick(3) == 0 ? op.date + 86400u * uint32_t(Pick(40)) : 0;
        op.mois = int16_t(1 + Pick(12));
        op.categorie = short(Pick(6));
        op.tiers = short(Pick(4));
        op.affaire = short(Pick(4));
        op.isATitre = Pick(5) == 0;
        op.titre = titres[size_t(Pick(int(titres.size())))];
        op.quantity = 1 + Pick(10);
        // A position closed within one status drops that status's period balance for
        // good: securities operations stay reconciled, where the holdings are.
        if (op.isATitre) op.status = kOpPointe;
    }
    void Randomise(SousOperation& line) {
        line.montant = Amount();
        line.montantTva = Pick(2) == 0 ? std::round(line.montant * 20) / 100 : 0;
        line.categorie = short(Pick(6));
        line.mois = int16_t(1 + Pick(12));
        line.tiers = short(Pick(4));
        line.affaire = short(Pick(4));
    }

    // The kind of change made: add, change, delete an operation; add, change, delete a line.
    int Step() {
        const int what = Pick(100);
        if (what < 35 || ops.empty()) {
            Operation op;
            Randomise(op);
            ops.push_back(Add(op));
            return 0;
        }
        if (what < 55) {
            const int32_t id = ops[size_t(Pick(int(ops.size())))];
            Operation op = Get(id);
            Randomise(op);
            compte.ModifyOperation(id, op);
            return 1;
        }
        if (what < 63) {
            const size_t n = size_t(Pick(int(ops.size())));
            const int32_t id = ops[n];
            compte.DeleteOperation(id);
            ops.erase(ops.begin() + long(n));
            std::erase_if(lines, [id](const auto& l) { return l.first == id; });
            return 2;
        }
        if (what < 83 || lines.empty()) {
            const int32_t id = ops[size_t(Pick(int(ops.size())))];
            SousOperation line;
            Randomise(line);
            lines.emplace_back(id, AddLine(id, line));
            return 3;
        }
        if (what < 95) {
            const auto [id, sid] = lines[size_t(Pick(int(lines.size())))];
            SousOperation line;
            compte.GetSousOperation(sid, &line);
            Randomise(line);
            compte.ModifySousOperation(id, line, sid);
            return 4;
        }
        const size_t n = size_t(Pick(int(lines.size())));
        compte.DeleteSousOperation(lines[n].first, lines[n].second);
        lines.erase(lines.begin() + long(n));
        return 5;
    }

    // A second engine over the same account, emptied and filled again by walking the
    // account: it does not hear the changes, so what it holds is a full rebuild. One
    // engine serves every comparison (a fresh one per comparison cost most of the time).
    std::unique_ptr<VUVCompteTotaux> rebuilt;
    void ExpectSameAsRebuilt() {
        if (!rebuilt) {
            rebuilt = std::make_unique<VUVCompteTotaux>(compte);
            rebuilt->ICompteTotaux();
            compte.GetCompteBroadcaster().RemoveListener(rebuilt.get());
            rebuilt->LoadTiers();
            rebuilt->LoadAffaires();
        }
        rebuilt->Reset();
        rebuilt->LoadTitres(titresPeriod);
        VUVTotauxModules others;
        others.titres = false;
        rebuilt->PreloadModules(others);
        ExpectSameTotals(Totaux(), *rebuilt);
    }
};

TEST_F(Incremental, EveryChangeKeepsEveryCellEqualToAFullRebuild) {
    AddFilter(0, 0, false);
    AddFilter(1, 2, true);
    AddFilter(2, 0, true);
    // Holdings large enough that no position ever closes: closing one drops its
    // period balance, which a later change cannot give back.
    titres.push_back(AddTitre(100000, 50000, 0.5, 2));
    titres.push_back(AddTitre(200000, 10000, 0.05, 1));
    compte.SetReportValues(MontantSet(10, 20, 30));
    Totaux().LoadTiers();
    Totaux().LoadAffaires();
    Totaux().LoadTitres(titresPeriod);
    // A drift stays once made, so a comparison every few steps finds it; each kind is
    // also compared right after it, the first times it happens.
    std::array<int, 6> made{};
    for (int step = 0; step < 2000; ++step) {
        const int kind = Step();
        if (++made[size_t(kind)] > 5 && step % 10 != 0 && step != 1999) continue;
        ExpectSameAsRebuilt();
        if (HasFailure()) FAIL() << "after step " << step << " (change of kind " << kind << ")";
    }
    for (int n : made) EXPECT_GT(n, 5);
    EXPECT_GT(lines.size(), 10u);
}

} // namespace
