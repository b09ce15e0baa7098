// The cash-flow forecast of an account with 300 monthly scheduled operations, 100
// category objectives and 50 weekly simulated entries, all counted, over the 1,825 days
// of the forecast: the lines built, and one line switched off and on again (the curves
// following). Goals: under 100 ms and under 1 ms.
#include "accountmodules/VUVCompteTresor.h"
#include "core/CPDates.h"
#include "records/Categorie.h"
#include "records/VUVCompteReferenceSets.h"
#include "records/VUVOperationAutoSets.h"
#include "tests/support/TestStrings.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

void SetText(unsigned char* field, const std::string& text) {
    field[0] = uint8_t(text.size());
    std::memcpy(field + 1, text.data(), text.size());
}

struct Forecast {
    MemoryCompte compte;

    Forecast() {
        compte.Open();
        const uint32_t today = CPGetDate();
        for (int i = 0; i < 300; ++i) {
            OperationAuto a;
            a.next = today + uint32_t(i % 28) * 86400;
            SetText(a.montant, std::to_string(10 + i));
            Add(compte.GetOpAutomatiques(), "Echeance " + std::to_string(i), a);
        }
        for (int i = 0; i < 100; ++i) {
            Categorie c;
            c.objectif = -52.0 * (i + 1);
            Add(compte.GetCategories(), "Categorie " + std::to_string(i), c);
        }
        for (int i = 0; i < 50; ++i) {
            Simulation s;
            s.periodeUnit = kTimeWeeks;
            SetText(s.montant, std::to_string(5 + i));
            s.debCred = 1;
            Add(compte.GetSimulations(), "Simulation " + std::to_string(i), s);
        }
    }
    template <class Set, class T> static void Add(Set* set, const std::string& name, const T& record) {
        set->AddResource(set->GetUniqueID(), PStr(name).data, record, nullptr);
    }
    // Built, with every line counted.
    std::unique_ptr<VUVCompteTresor> Build() {
        auto t = std::make_unique<VUVCompteTresor>(compte, false);
        t->ShowSimulation(true);
        for (size_t n = 1; n <= t->GetNbOfSimulationItems(); ++n) t->SetSimulationItemState(n, true);
        return t;
    }
};

void BM_BuildTheLines(benchmark::State& state) {
    Forecast f;
    for (auto _ : state) {
        auto t = std::make_unique<VUVCompteTresor>(f.compte, false);
        t->ShowSimulation(true);
        benchmark::DoNotOptimize(t->GetNbOfSimulationItems());
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildTheLines)->Unit(benchmark::kMillisecond);

void BM_CountEveryLine(benchmark::State& state) {
    Forecast f;
    for (auto _ : state) {
        auto t = f.Build();
        benchmark::DoNotOptimize(t->GetSimulatedBalance(CPGetDate() + 1000 * 86400));
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CountEveryLine)->Unit(benchmark::kMillisecond);

void BM_OneLineOffAndOn(benchmark::State& state) {
    Forecast f;
    auto t = f.Build();
    const size_t line = t->GetNbOfSimulationItems() / 2;
    for (auto _ : state) {
        t->SetSimulationItemState(line, false);
        t->SetSimulationItemState(line, true);
        benchmark::DoNotOptimize(t->GetSimulatedBalance(CPGetDate() + 1000 * 86400));
    }
}
BENCHMARK(BM_OneLineOffAndOn)->Unit(benchmark::kMicrosecond);

} // namespace
