// The totals engine over an in-memory account of 100,000 operations, one in ten
// with split lines: a full rebuild of every kind of totals, and one change of an
// operation followed incrementally. Goals: the rebuild under 100 ms, a change in
// microseconds.
#include "account/VUVCompte.h"
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "records/VUVCompteTotaux.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryResourceStorage.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

struct Account {
    BenchCompte compte;
    std::vector<int32_t> plain, split;

    Account() {
        compte.Open();
        std::mt19937 rng(42);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        for (int n = 0; n < 100000; ++n) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.montantTva = pick(4) == 0 ? op.montant * 0.2 : 0;
            op.date = CPGetDate(uint16_t(1 + pick(28)), uint16_t(1 + pick(12)), uint16_t(2020 + pick(6)));
            op.mois = int16_t(1 + pick(12));
            op.status = OpStatus(pick(3));
            op.categorie = short(1 + pick(60));
            op.tiers = short(pick(200));
            op.affaire = short(pick(20));
            std::vector<SousOperation> lines;
            if (n % 10 == 0)
                for (int l = 0; l < 2; ++l) {
                    SousOperation line(op);
                    line.montant = op.montant / 4;
                    line.categorie = short(1 + pick(60));
                    line.mois = int16_t(1 + pick(12));
                    lines.push_back(line);
                }
            compte.Append(op, lines);
            (lines.empty() ? plain : split).push_back(int32_t(compte.Count()));
        }
        VUVCompteTotaux& totaux = *compte.GetTotaux();
        totaux.LoadTiers();
        totaux.LoadAffaires();
        totaux.Reset();
        totaux.Preload();
    }
};

Account& Shared() {
    static std::unique_ptr<Account> account = std::make_unique<Account>();
    return *account;
}

void BM_FullRebuild(benchmark::State& state) {
    Account& account = Shared();
    VUVCompteTotaux& totaux = *account.compte.GetTotaux();
    for (auto _ : state) {
        totaux.Reset();
        totaux.Preload();
    }
    state.counters["categories"] = double(totaux.GetCategoriesItems().GetNumItems());
    state.counters["tiers"] = double(totaux.GetTiersItems().GetNumItems());
}
BENCHMARK(BM_FullRebuild)->Unit(benchmark::kMillisecond);

void ChangeOne(benchmark::State& state, bool withLines) {
    Account& account = Shared();
    const std::vector<int32_t>& ids = withLines ? account.split : account.plain;
    size_t n = 0;
    for (auto _ : state) {
        const int32_t id = ids[n++ % ids.size()];
        Operation op;
        account.compte.GetOperation(id, &op);
        op.montant = op.montant + 1;
        op.status = OpStatus((op.status + 1) % 3);
        account.compte.ModifyOperation(id, op);
    }
}

void BM_ChangeOneOperation(benchmark::State& state) {
    ChangeOne(state, false);
}
BENCHMARK(BM_ChangeOneOperation)->Unit(benchmark::kMicrosecond);

void BM_ChangeOneOperationWithSplitLines(benchmark::State& state) {
    ChangeOne(state, true);
}
BENCHMARK(BM_ChangeOneOperationWithSplitLines)->Unit(benchmark::kMicrosecond);

} // namespace
