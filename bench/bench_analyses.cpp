// The account analyses over an in-memory account of 100,000 operations, one in ten
// with split lines, 300 categories and 40 allocations: the category balance's table
// over 24 months computed whole, and again after one change of an operation; the
// allocation totals loaded again; the cross table's three years of totals loaded.
// Goals: the table under 30 ms, after one change under 2 ms; the allocation reload
// under 80 ms; the three cross totals under 200 ms. The allocation table is measured
// beside the category table; the allocation and cross tables after one change as the
// category table is (the same 2 ms).
#include "accountmodules/VUVCompteAffectations.h"
#include "accountmodules/VUVCompteBilan.h"
#include "accountmodules/VUVCompteBilanCroise.h"
#include "accountmodules/VUVCompteOperationTotalizer.h"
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
#include <string>
#include <vector>

namespace {

constexpr int kCategories = 300, kAllocations = 40;

struct Account {
    BenchCompte compte;
    std::vector<int32_t> ids;

    Account() {
        compte.Open();
        BenchFillAnalysisAccount(compte, 68, 100000, kCategories, kAllocations);
        for (int32_t id = 1; id <= int32_t(compte.Count()); ++id) ids.push_back(id);
        VUVCompteTotaux& totaux = *compte.GetTotaux();
        totaux.Reset();
        totaux.Preload();
    }
};

// One account for every benchmark of the run, made by the first.
struct Shared {
    static Account& Get() {
        if (!sAccount) sAccount = std::make_unique<Account>();
        return *sAccount;
    }
    static inline std::unique_ptr<Account> sAccount;
};

// One operation's amount changed a turn (spread over the account), followed by the
// table that listens: what the screen then reads is up to date.
template <class Table> void ChangeOneOperation(benchmark::State& state, Account& account, Table& table) {
    size_t n = 0;
    for (auto _ : state) {
        const int32_t id = account.ids[(n++ * 7919) % account.ids.size()];
        Operation op;
        account.compte.GetOperation(id, &op);
        op.montant = op.montant + 1;
        account.compte.ModifyOperation(id, op);
        if (!table.BufferIsValid()) table.UpdateBuffer();
    }
}

void BM_CategoryTable24Months(benchmark::State& state) {
    Account& account = Shared::Get();
    VUVCompteBilan bilan(account.compte, 0, *account.compte.GetCategories(), false);
    bilan.SetPeriod(CPMonthPeriod(1, 2025, 12, 2026));
    for (auto _ : state) bilan.GetTable().UpdateBuffer();
    state.counters["rows"] = bilan.GetTable().GetRows().GetNbOfDataHeaders();
}
BENCHMARK(BM_CategoryTable24Months)->Unit(benchmark::kMillisecond);

// The change reaches the table through the totals engine, which has it evaluate its
// cells again.
void BM_CategoryTableAfterOneChange(benchmark::State& state) {
    Account& account = Shared::Get();
    VUVCompteBilan bilan(account.compte, 0, *account.compte.GetCategories(), false);
    bilan.SetPeriod(CPMonthPeriod(1, 2025, 12, 2026));
    bilan.GetTable().UpdateBuffer();
    ChangeOneOperation(state, account, bilan.GetTable());
}
BENCHMARK(BM_CategoryTableAfterOneChange)->Unit(benchmark::kMillisecond);

void BM_AllocationTotalizerReload(benchmark::State& state) {
    Account& account = Shared::Get();
    VUVCompteAffectationsTotaux totaux(account.compte);
    for (auto _ : state) totaux.Reload();
    state.counters["cells"] = double(totaux.GetItems().GetNumItems());
}
BENCHMARK(BM_AllocationTotalizerReload)->Unit(benchmark::kMillisecond);

// The allocation table over 24 months, beside the category table above: 41 rows read
// from a totalizer that holds every month.
void BM_AllocationTable24Months(benchmark::State& state) {
    Account& account = Shared::Get();
    VUVCompteAffectations affectations(account.compte, false);
    affectations.SetPeriod(CPMonthPeriod(1, 2025, 12, 2026));
    for (auto _ : state) affectations.GetTable().UpdateBuffer();
}
BENCHMARK(BM_AllocationTable24Months)->Unit(benchmark::kMillisecond);

void BM_AllocationTableAfterOneChange(benchmark::State& state) {
    Account& account = Shared::Get();
    VUVCompteAffectations affectations(account.compte, false);
    affectations.SetPeriod(CPMonthPeriod(1, 2025, 12, 2026));
    affectations.GetTable().UpdateBuffer();
    ChangeOneOperation(state, account, affectations.GetTable());
}
BENCHMARK(BM_AllocationTableAfterOneChange)->Unit(benchmark::kMillisecond);

// The cross table compares one period with the two years before it.
void BM_CrossTableThreeTotalizers(benchmark::State& state) {
    Account& account = Shared::Get();
    for (auto _ : state) {
        VUVCompteBilanCroiseTotaux n(account.compte), n1(account.compte), n2(account.compte);
        n.SetPeriod(1, 2026, 12, 2026);
        n1.SetPeriod(1, 2025, 12, 2025);
        n2.SetPeriod(1, 2024, 12, 2024);
        benchmark::DoNotOptimize(n.GetItems().GetNumItems() + n1.GetItems().GetNumItems());
    }
}
BENCHMARK(BM_CrossTableThreeTotalizers)->Unit(benchmark::kMillisecond);

void BM_CrossTableAfterOneChange(benchmark::State& state) {
    Account& account = Shared::Get();
    VUVCompteBilanCroise croise(account.compte, false);
    croise.SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    croise.GetTable().UpdateBuffer();
    ChangeOneOperation(state, account, croise.GetTable());
}
BENCHMARK(BM_CrossTableAfterOneChange)->Unit(benchmark::kMillisecond);

} // namespace
