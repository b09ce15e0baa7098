// Applying a category and a status to 10,000 selected operations of a 100,000-operation
// account from the register, with the values the lines share gathered first as the
// edit command does, then undone (goal: under 1 s).
//
// Release, five runs each (CPU): 86-110 ms (median 90) before the account's cash
// balances followed a bulk change once, 85-117 ms (median 107) after, within the
// machine's noise: the operations fall on 84 dates, so the running balances were
// about 1 % of a run here, before and after.
#include "bench/BenchCompteList.h"
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "platform/Clock.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "records/ApplyRecord.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListView.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int kOperations = 100000;
constexpr int kSelected = 10000;

void BM_ApplyToTenThousandAndUndo(benchmark::State& state) {
    PlatformSetTestClock(CPGetDate(15, 6, 2025) + 12 * 3600);
    PlatformEventPump::Shared().Reset();
    PlatformWindowServer::Shared().Reset();
    PlatformHeadlessBackend backend;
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
            op.categorie = int16_t(1 + n % 5);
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
            ApplyRecord record;
            if (!list->GetApplyRecord(selected, record)) state.SkipWithError("no line gathered");
            record = ApplyRecord();
            record.hasCategorie = 1;
            record.categorie = 9;
            record.hasStatus = 1;
            record.status = kOpPointe;
            list->DoApplyRecordAction(record);
            if (!list->GetActionHandler().UndoLastAction()) state.SkipWithError("nothing was applied");
        }
    }
    PlatformWindowServer::Shared().Reset();
    PlatformEventPump::Shared().Reset();
    PlatformSetTestClock(std::nullopt);
}
BENCHMARK(BM_ApplyToTenThousandAndUndo)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
