// The cash-flow forecast of an account with 300 monthly scheduled operations, 100
// category objectives and 50 weekly simulated entries, all counted, over the 1,825 days
// of the forecast: the lines built, and one line switched off and on again (the curves
// following). Goals: under 100 ms and under 1 ms.
// Then the curve of an account of 100,000 operations over 24 months, its scales worked
// out and its three balances drawn on a window's image (goal: under 10 ms).
#include "accountmodules/VUVCompteTresor.h"
#include "accountmodules/VUVCompteTresorViews.h"
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "records/VUVCompteTotaux.h"
#include "platform/event/PlatformEvent.h"
#include "records/Categorie.h"
#include "records/VUVCompteReferenceSets.h"
#include "records/VUVOperationAutoSets.h"
#include "tests/support/TestStrings.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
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

// 100,000 operations over four years, a third in each status, and the curve's module
// over the two years that end with the last one.
struct CurveAccount {
    static constexpr short kWidth = 1120, kHeight = 560;
    BenchCompte compte;
    std::unique_ptr<VUVCompteTresor> module;
    std::unique_ptr<VUVCompteTresorView> view;
    PlatformImage image{kWidth, kHeight};
    std::unique_ptr<PlatformCGContext> context = PlatformCGContext::ForImage(image, true);
    CPQuartzGraphicEnv env{context.get(), Rect{0, 0, kHeight, kWidth}, true};

    CurveAccount() {
        compte.Open();
        std::mt19937 rng(70);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        for (int n = 0; n < 100000; ++n) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.date = CPGetDate(uint16_t(1 + pick(28)), uint16_t(1 + pick(12)), uint16_t(2023 + pick(4)));
            op.mois = int16_t(1 + pick(12));
            op.status = OpStatus(pick(3));
            compte.Append(op, {});
        }
        compte.GetTotaux()->Reset();
        compte.GetTotaux()->Preload();
        module = std::make_unique<VUVCompteTresor>(compte, false);
        module->SetPeriodBegin(CPGetDate(1, 1, 2025));
        module->DoCmdDefinePeriodLength(24);
        view = std::make_unique<VUVCompteTresorView>(compte, *module, nullptr, nullptr, 1, 0, 0, kWidth, kHeight, 0);
        // The cash cumulations are built once, by the first calibration.
        module->Calibrate();
        module->MoveCursorToDate(CPGetDate(15, 6, 2025));
    }
    ~CurveAccount() {
        view.reset();
        module.reset();
        // The curve's idle timer goes with the pump that never ran it.
        PlatformEventPump::Shared().Reset();
    }
    void Draw() {
        const Rect f{0, 0, kHeight, kWidth};
        view->DrawContents(&env, f, f);
    }
};

// Calibrated and drawn again as a change of the operations has it: the kept image
// dropped, the curves drawn anew.
void BM_Curve24MonthsOf100000Operations(benchmark::State& state) {
    CurveAccount account;
    for (auto _ : state) {
        account.module->Calibrate();
        account.view->Refresh();
        account.Draw();
    }
    state.counters["width"] = account.module->GetDrawingData().width;
    state.counters["drawings"] = double(account.view->GetCurveDrawings()) / double(state.iterations());
}
BENCHMARK(BM_Curve24MonthsOf100000Operations)->Unit(benchmark::kMillisecond);

} // namespace
