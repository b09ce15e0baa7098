// The lines a bank gave an account: 50,000 lines of one load appended to the data
// file, read again and shown (goal: under 400 ms), also newest first; and against
// 100,000 operations the first match of a line, strictly then loosely (goal: under
// 200 ms).
//
// Debug build with the sanitizers, on a loaded machine: the load 2.7 s of processor
// (most of it copying lines in and out of vectors and the sanitizers' allocator), the
// first match 4 µs (the amounts' index). Not yet measured in Release.
#include "bench/BenchCompte.h"
#include "core/CPComptaReleveItem.h"
#include "core/CPDates.h"
#include "import/VUVCompteTel.h"
#include "platform/Clock.h"
#include "tests/support/TempFolder.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int kLines = 50000;
constexpr int kOperations = 100000;

std::vector<CPComptaReleveItem> Lines() {
    std::vector<CPComptaReleveItem> items(kLines);
    std::mt19937 rng(7);
    for (int n = 0; n < kLines; ++n) {
        items[size_t(n)].nature = 2;
        items[size_t(n)].date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n % 12), 2025);
        items[size_t(n)].montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
        CPStrCopy(reinterpret_cast<const unsigned char*>("\024PAIEMENT CB MAGASIN"), items[size_t(n)].libelle);
    }
    return items;
}

void BM_LoadFiftyThousandLines(benchmark::State& state) {
    PlatformSetTestClock(CPGetDate(15, 6, 2026) + 12 * 3600);
    const std::vector<CPComptaReleveItem> items = Lines();
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<TempFolder>();
        auto compte = std::make_unique<BenchCompte>();
        compte->Open();
        auto* tel = new VUVCompteTel(*compte); // the account deletes it
        tel->SetDataFile(folder->Spec("data"));
        state.ResumeTiming();
        tel->LoadInternetData(items);
        tel->SetDataSort(VUVInternetDataSort{1, false, 0, true}); // newest first
        benchmark::DoNotOptimize(tel->GetShownCount());
        state.PauseTiming();
        if (tel->GetShownCount() != kLines) state.SkipWithError("lines lost");
        compte.reset(); // its closing rewrites the file: not what is measured
        folder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadFiftyThousandLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstMatchAmongHundredThousand(benchmark::State& state) {
    PlatformSetTestClock(CPGetDate(15, 6, 2026) + 12 * 3600);
    BenchCompte compte;
    compte.Open();
    std::mt19937 rng(5);
    for (int n = 0; n < kOperations; ++n) {
        Operation op;
        op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
        op.date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n % 12), uint16_t(2020 + n % 6));
        op.status = kOpEngage;
        op.tiers = short(n % 500);
        compte.Append(op, {});
    }
    auto* tel = new VUVCompteTel(compte);
    tel->Preload();
    VUVInternetDataItem line;
    line.kind = kVUVDataOperation;
    line.date = CPGetDate(3, 3, 2024);
    line.montant = -1234.56;
    for (auto _ : state) {
        uint32_t position = 1;
        bool found = tel->FindOperation(line, true, &position);
        if (!found) {
            position = 1;
            found = tel->FindOperation(line, false, &position);
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FirstMatchAmongHundredThousand)->Unit(benchmark::kMillisecond);

} // namespace
