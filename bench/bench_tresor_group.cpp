// The group's cash graph over four open accounts of 25,000 operations each (the book of
// the group totals bench), every account counted for cash: a year's graph of three
// curves calibrated and drawn (goal: under 15 ms), and the graph drawn again as a blink
// of the cursor redraws it (goal: under 1 ms).
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "platform/event/PlatformEvent.h"
#include "groupreports/VUVUserTresor.h"
#include "groupreports/VUVUserTresorView.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/InvoiceGroup.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"
#include "tests/support/MemoryUserPreferences.cpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kComptes = 4, kOperations = 25000;

struct Group {
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<InvoiceGroup> group;
    std::vector<std::unique_ptr<BenchCompte>> comptes;
    std::mt19937 rng{42};

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    uint32_t Date() { return CPGetDate(uint16_t(1 + Pick(28)), uint16_t(1 + Pick(12)), uint16_t(2020 + Pick(6))); }

    Group() {
        folder.Write("Groupe", "g");
        group = std::make_unique<InvoiceGroup>(folder.Spec("Groupe"));
        group->IUserPreferences(false, true, false, false);
        for (int n = 0; n < kComptes; ++n) {
            const std::string name = "Compte " + std::to_string(n);
            folder.Write(name, "x");
            group->AddCompte(folder.Spec(name));
            auto compte = std::make_unique<BenchCompte>(name.c_str(), folder.path.c_str());
            compte->Open();
            for (int i = 0; i < kOperations; ++i) {
                Operation op;
                op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
                op.date = Date();
                op.mois = int16_t(1 + Pick(12));
                op.status = OpStatus(Pick(3));
                compte->Append(op, {});
            }
            comptes.push_back(std::move(compte));
        }
    }
    ~Group() {
        comptes.clear();
        group.reset();
    }
};

// The module over the year 2024 and its graph on an image the size of a window's.
struct Graph {
    static constexpr short kWidth = 1120, kHeight = 560;
    std::unique_ptr<VUVUserTresor> module;
    std::unique_ptr<VUVUserTresorView> view;
    PlatformImage image{kWidth, kHeight};
    std::unique_ptr<PlatformCGContext> context = PlatformCGContext::ForImage(image, true);
    CPQuartzGraphicEnv env{context.get(), Rect{0, 0, kHeight, kWidth}, true};

    explicit Graph(Group& book) {
        for (short n = 1; n <= book.group->GetNbOfComptes(); ++n) book.group->CheckModule(n, kModuleTresor, true);
        VUVCompteTresorPrefs prefs;
        prefs.period = {CPGetDate(1, 1, 2024), CPGetDate(31, 12, 2024)};
        prefs.showGrid = 1;
        book.group->SetPrefs(prefs);
        module = std::make_unique<VUVUserTresor>(*book.group, false);
        view = std::make_unique<VUVUserTresorView>(*book.group, *module, nullptr, nullptr, 1, 0, 0, kWidth, kHeight, 0);
        // The cash cumulations are built once, by the first calibration.
        module->Calibrate();
        module->MoveCursorToDate(CPGetDate(15, 6, 2024));
    }
    ~Graph() {
        view.reset();
        module.reset();
        // The graph's idle timer goes with the pump that never ran it.
        PlatformEventPump::Shared().Reset();
    }
    void Draw() {
        const Rect f{0, 0, kHeight, kWidth};
        view->DrawContents(&env, f, f);
    }
};

void BM_CalibrateAndDrawAYear(benchmark::State& state) {
    // Each benchmark builds its book, which goes before the window server does at exit.
    Group book;
    Graph graph(book);
    for (auto _ : state) {
        graph.module->Calibrate();
        graph.Draw();
    }
    state.counters["width"] = graph.module->GetDrawingData().width;
}
BENCHMARK(BM_CalibrateAndDrawAYear)->Unit(benchmark::kMillisecond);

// A blink: the caret switched, the curves' kept image drawn with the caret over it.
void BM_BlinkRedraw(benchmark::State& state) {
    Group book;
    Graph graph(book);
    graph.Draw();
    bool shown = true;
    for (auto _ : state) {
        graph.view->ShowCursor(shown = !shown);
        graph.Draw();
    }
    state.counters["curves"] = graph.view->GetCurveDrawings();
}
BENCHMARK(BM_BlinkRedraw)->Unit(benchmark::kMillisecond);

// The same redraw when the curves changed: drawn again into the kept image.
void BM_CurvesRedraw(benchmark::State& state) {
    Group book;
    Graph graph(book);
    graph.Draw();
    for (auto _ : state) {
        graph.view->Refresh();
        graph.Draw();
    }
}
BENCHMARK(BM_CurvesRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
