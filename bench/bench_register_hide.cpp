// "Hide the other lines" in a register of 100,000 operations with one line
// selected, and its undo, which shows the 99,999 operations again one by one
// (goal 1 s for both).
//
// Release build: 23.7 s while a line missing from the register was looked for in every
// line; 0.35-0.47 s once the lines know which they hold.
#include "bench/BenchCompteList.h"
#include "bench/BenchCompte.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CPDates.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "platform/backend/PlatformHeadless.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListDisplayActions.h"
#include "register/VUVCompteListView.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kOperations = 100000;

void BM_RegisterHideOthersAndUndo(benchmark::State& state) {
    PlatformSetTestClock(CPGetDate(15, 6, 2025) + 12 * 3600);
    PlatformHeadlessBackend backend;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    auto* compte = new BenchCompte("Bench");
    compte->Open();
    std::mt19937 rng(3);
    for (int n = 0; n < kOperations; ++n) {
        Operation op;
        op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
        op.date = CPGetDate(1, 1, 2020) + uint32_t(std::uniform_int_distribution<int>(0, 2000)(rng)) * 86400;
        op.mois = CPMonth(CPGetMonth(op.date));
        compte->Append(op, {});
    }
    auto* list = new BenchCompteList(*compte);
    list->ICompteList(nullptr);
    list->ShowGroups(false);
    CocoaListViewController* controller = list->GetListView()->GetListController();
    for (auto _ : state) {
        state.PauseTiming();
        controller->selectAllLines(false);
        controller->selectLine(kOperations / 2, true);
        state.ResumeTiming();
        list->GetActionHandler().PostToDoAction(new VUVCompteListMasquerOthersAction(*list));
        if (list->GetNumLines() != 1) state.SkipWithError("the other lines are still shown");
        list->GetActionHandler().UndoLastAction();
        if (list->GetNumLines() != uint32_t(kOperations)) state.SkipWithError("not every line came back");
    }
    delete compte; // its register with it
    PlatformSetTestClock(std::nullopt);
}
BENCHMARK(BM_RegisterHideOthersAndUndo)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
