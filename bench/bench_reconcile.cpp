// Reconciling 10,000 selected operations of a 100,000-operation account from the
// register, the dialog confirmed, then undone (goal: both under 1 s).
//
// Release, five runs each (CPU): 99-151 ms (median 111) before the account's cash
// balances followed a bulk change once, 93-111 ms (median 102) after. The account's
// operations fall on 84 dates only, so the running balances were under 1 % of a run
// here, before and after.
#include "bench/BenchCompteList.h"
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "platform/Clock.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListView.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <random>

namespace {

constexpr int kOperations = 100000;
constexpr int kSelected = 10000;

void BM_ReconcileTenThousandAndUndo(benchmark::State& state) {
    PlatformSetTestClock(CPGetDate(15, 6, 2025) + 12 * 3600);
    PlatformEventPump::Shared().Reset();
    PlatformWindowServer::Shared().Reset();
    PlatformHeadlessBackend backend;
    std::deque<PlatformEvent> input;
    backend.SetInputSource([&](uint32_t) {
        if (input.empty()) return false;
        PlatformEventPump::Shared().Post(input.front());
        input.pop_front();
        return true;
    });
    {
        BenchCompte compte;
        compte.Open();
        std::mt19937 rng(5);
        for (int n = 0; n < kOperations; ++n) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n % 12), uint16_t(2020 + n % 6));
            op.mois = int16_t(CPGetMonth(op.date));
            op.status = kOpEngage;
            compte.Append(op, {});
        }
        auto* list = new BenchCompteList(compte); // the account deletes it
        list->ICompteList(nullptr);
        CPArray_T<ListDataItem> selected;
        for (uint32_t line = 1; line <= list->GetNumLines() && selected.GetNumItems() < kSelected; ++line) {
            ListDataItem item;
            list->GetListItem(line, &item);
            if (item.type == kVUVListOperationItem && item.data.op.op % 7 == 0) selected.AddItem(item);
        }
        for (auto _ : state) {
            list->GetListView()->SetUserSelection(selected);
            PlatformEvent ret;
            ret.kind = PlatformEventKind::KeyDown;
            ret.ch = U'\r';
            input.push_back(ret);
            list->DoCommand(3015);
            if (!list->GetActionHandler().UndoLastAction()) state.SkipWithError("nothing was reconciled");
        }
    }
    PlatformWindowServer::Shared().Reset();
    PlatformEventPump::Shared().Reset();
    PlatformSetTestClock(std::nullopt);
}
BENCHMARK(BM_ReconcileTenThousandAndUndo)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
