// The bank statements of an account of 100,000 reconciled operations in 2,000
// statements: derived whole, and again after one more reconciliation in the middle.
// Goals: the whole derivation under 50 ms, after one reconciliation under 5 ms. The
// peer is the sort of the same records by date alone, the least a derivation costs.
#include "accountmodules/VUVRelevesModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kOperations = 100000, kReleves = 2000;

std::vector<VUVReleveOpItem> Operations() {
    std::mt19937 rng(69);
    std::vector<VUVReleveOpItem> ops;
    ops.reserve(kOperations);
    for (int n = 0; n < kOperations; ++n) {
        // 50 operations a statement, a statement every 3 days, shuffled below.
        const int releve = n / (kOperations / kReleves);
        const uint32_t date = 3'500'000'000u + uint32_t(releve) * 3 * 86400 + uint32_t(n % 3) * 86400;
        ops.emplace_back(date, std::to_string(releve + 1), std::uniform_int_distribution<int>(-50000, 50000)(rng) / 100.0,
                       short(n % 6));
    }
    std::shuffle(ops.begin(), ops.end(), rng);
    return ops;
}

void BM_RelevesDerived(benchmark::State& state) {
    const std::vector<VUVReleveOpItem> ops = Operations();
    for (auto _ : state) {
        // As the module loads: room for the account's operations, then each added.
        VUVRelevesModel model;
        model.SetSeparateModes({2, 5});
        model.Reserve(ops.size());
        for (const auto& op : ops) model.Add(op);
        benchmark::DoNotOptimize(model.GetCount());
        if (model.GetCount() != kReleves) state.SkipWithError("wrong number of statements");
    }
}
BENCHMARK(BM_RelevesDerived)->Unit(benchmark::kMillisecond);

void BM_RelevesAfterOneReconciliation(benchmark::State& state) {
    const std::vector<VUVReleveOpItem> ops = Operations();
    VUVRelevesModel model;
    model.SetSeparateModes({2, 5});
    for (const auto& op : ops) model.Add(op);
    model.Update();
    const VUVReleveOpItem added = ops[ops.size() / 2];
    for (auto _ : state) {
        model.Add(added);
        benchmark::DoNotOptimize(model.GetCount());
        state.PauseTiming();
        model.Remove(added);
        model.Update();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RelevesAfterOneReconciliation)->Unit(benchmark::kMillisecond);

void BM_SortByDatePeer(benchmark::State& state) {
    const std::vector<VUVReleveOpItem> ops = Operations();
    for (auto _ : state) {
        std::vector<VUVReleveOpItem> copy = ops;
        std::sort(copy.begin(), copy.end(),
                  [](const VUVReleveOpItem& a, const VUVReleveOpItem& b) { return a.datePointe < b.datePointe; });
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_SortByDatePeer)->Unit(benchmark::kMillisecond);

} // namespace
