// Closing an account: the group saves what it keeps of it (the schedule's events:
// operations beyond the thresholds and balance crossings from the last
// reconciliation; the card outstanding amount), from an account just opened, of
// 10,000 to 100,000 operations. BM_OneWalk is a bare walk of the same operations.
// Goal: the saving walks the operations once (it walked them three times), 100,000
// under 10 ms; the rest of its cost is the card modes read per operation.
#include "account/VUVCompte.h"
#include "records/VUVCompteTotaux.h"
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "records/Mode.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"
#include "tests/support/MemoryUserPreferences.cpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

// An account as it is just after opening: its card outstanding amount not known yet.
std::unique_ptr<BenchCompte> OpenedCompte(TempFolder& folder, int operations) {
    auto compte = std::make_unique<BenchCompte>("Courant", folder.path.c_str());
    compte->Open();
    Mode card;
    card.type = 2;
    card.debitModeType.Enabled = 1;
    card.debitModeType.ModeType = 2;
    card.debitModeType.Types.Differed.MonthDay = 5;
    card.debitModeType.Types.Differed.StopDay = 25;
    compte->GetModes()->AddResource(1, Pascal("Carte").b, card, nullptr);
    std::mt19937 rng(42);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int n = 0; n < operations; ++n) {
        Operation op;
        op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
        op.date = CPGetDate(uint16_t(1 + pick(28)), uint16_t(1 + pick(12)), uint16_t(2020 + pick(6)));
        op.status = OpStatus(pick(3));
        if (op.status == kOpPointe) op.datePointe = op.date;
        op.mode = short(pick(5) == 0 ? 1 : 0);
        compte->Append(op, {});
    }
    VUVCompteEcheancierPrefs prefs;
    prefs.hasSeuilOpPositif = prefs.hasSeuilOpNegatif = 1;
    prefs.seuilOpPositif = prefs.seuilOpNegatif = 900;
    prefs.hasSeuilSoldePositif = prefs.hasSeuilSoldeNegatif = 1;
    prefs.seuilSoldePositif = 5000;
    prefs.seuilSoldeNegatif = -5000;
    compte->SetPrefs(prefs);
    compte->GetTotaux()->Reset();
    compte->GetTotaux()->Preload();
    return compte;
}

void BM_SaveCompteInfos(benchmark::State& state) {
    TempFolder folder;
    folder.Write("Groupe", "g");
    folder.Write("Courant", "c");
    FakeContainer container;
    MemoryUserPreferences group(folder.Spec("Groupe"));
    group.AddCompte(folder.Spec("Courant"));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<BenchCompte> compte = OpenedCompte(folder, int(state.range(0)));
        state.ResumeTiming();
        group.SaveCompteInfos(*compte, 1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveCompteInfos)->Arg(10000)->Arg(100000)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_OneWalk(benchmark::State& state) {
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<BenchCompte> compte = OpenedCompte(folder, int(state.range(0)));
    for (auto _ : state) {
        double sum = 0;
        Operation op;
        int32_t id = 0;
        for (bool more = compte->GetFirstOperation(op, id); more; more = compte->GetNextOperation(op, id))
            sum += op.montant;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OneWalk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
