// Deleting from the register: 5,000 selected operations out of 20,000, through the
// delete action and the account's journal, with the register following (goal 500 ms).
// Each round is undone outside the timing.
//
// Release build: 417-531 ms before the register laid out the lines of a bulk change
// at its end and the in-memory account found operations and splits by number; 36-60 ms
// after.
//
// Release, five runs each (CPU): 24.6-38.0 ms (median 25.6) before the account's cash
// balances followed a bulk change once, the running balances 22 % of a run's samples;
// 18.6-24.0 ms (median 21.0) after, the deferred cash bookings under 0.5 % (what
// remains is filling the account beforehand).
#include "bench/BenchCompteList.h"
#include "core/CPDates.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "platform/backend/PlatformHeadless.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListEditActions.h"
#include "register/VUVCompteListView.h"
#include "cocoa/CocoaListViewController.h"
#include "tests/support/MemoryCompte.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

namespace {

constexpr int kOperations = 20000;
constexpr int kDeleted = 5000;

// Always yes to the confirmation.
class YesUI : public PlatformScriptedInteraction {
public:
    bool YesNo(const PlatformMessage&) override { return true; }
};

void BM_RegisterDeleteSelection(benchmark::State& state) {
    PlatformSetTestClock(CPGetDate(15, 6, 2025) + 12 * 3600);
    PlatformHeadlessBackend backend;
    YesUI ui;
    PlatformScopedUI scoped(ui);
    auto* compte = new MemoryCompte("Bench");
    compte->Open();
    std::mt19937 rng(5);
    for (int n = 0; n < kOperations; ++n) {
        Operation op;
        op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
        op.date = CPGetDate(1, 1, 2020) + uint32_t(std::uniform_int_distribution<int>(0, 2000)(rng)) * 86400;
        op.mois = CPMonth(CPGetMonth(op.date));
        const std::string label = "Op\x8Eration " + std::to_string(n);
        op.libelle[0] = uint8_t(label.size());
        std::memcpy(op.libelle + 1, label.data(), label.size());
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
    }
    auto* list = new BenchCompteList(*compte);
    list->ICompteList(nullptr);
    list->ShowGroups(false);
    CocoaListViewController* controller = list->GetListView()->GetListController();
    for (auto _ : state) {
        state.PauseTiming();
        controller->selectAllLines(false);
        for (int n = 0; n < kDeleted; ++n)
            controller->selectLine(n * (kOperations / kDeleted), true);
        state.ResumeTiming();
        list->GetActionHandler().PostToDoAction(new VUVCompteListDeleteAction(*list));
        state.PauseTiming();
        if (list->GetNumLines() != uint32_t(kOperations - kDeleted)) state.SkipWithError("not all deleted");
        list->GetActionHandler().UndoLastAction();
        state.ResumeTiming();
    }
    delete compte; // its register with it
    PlatformSetTestClock(std::nullopt);
}
BENCHMARK(BM_RegisterDeleteSelection)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
