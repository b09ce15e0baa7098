// One screen of a detail window's list (40 lines: the amount and the running balance)
// over an account of 100,000 operations (one in ten split in two), all listed, at the
// top, the middle and the bottom of the list, once the balances are kept; and the first
// screen at the bottom after a line is added at the top and after it goes again.
// Goal: a screen in under 5 ms.
#include "mainwindow/VUVCompteDetail.h"
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "mainwindow/VUVDetailViews.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int32_t kScreen = 40;

// The bench account with its split lines readable by id, as the window reads them:
// ids count the lines of the whole account from 1.
class SplitCompte : public BenchCompte {
public:
    void Add(Operation op, const std::vector<SousOperation>& lines) {
        op.header.dataID = DataID(Count() + 1);
        mFirst.push_back(int32_t(mLines.size()));
        for (const SousOperation& line : lines) mLines.push_back(line);
        Append(op, lines);
    }
    using BenchCompte::GetFirstSousOperation;
    using BenchCompte::GetNextSousOperation;
    bool GetNextSousOperation(const Operation& op, SousOperation* line, int32_t* id) override {
        // Local positions in, account-wide ids out.
        const size_t n = size_t(op.header.dataID) - 1;
        const int32_t first = n < mFirst.size() ? mFirst[n] : 0;
        int32_t local = *id > first ? *id - first : 0;
        if (!BenchCompte::GetNextSousOperation(op, line, &local)) return false;
        *id = first + local;
        return true;
    }
    using BenchCompte::GetSousOperation;
    void GetSousOperation(int32_t id, SousOperation* line) override { *line = mLines.at(size_t(id - 1)); }

private:
    std::vector<int32_t> mFirst;
    std::vector<SousOperation> mLines;
};

struct Window {
    PlatformHeadlessBackend backend;
    SplitCompte compte;
    VUVDetail* detail = nullptr;

    Window() {
        PlatformEventPump::Shared().Reset();
        PlatformWindowServer::Shared().Reset();
        compte.Open();
        std::mt19937 rng(7);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        for (int n = 0; n < 100000; ++n) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.date = CPGetDate(uint16_t(1 + pick(28)), uint16_t(1 + pick(12)), uint16_t(2000 + pick(25)));
            op.status = OpStatus(pick(3));
            std::vector<SousOperation> lines;
            if (n % 10 == 0)
                for (int l = 0; l < 2; ++l) {
                    SousOperation line(op);
                    line.montant = op.montant / 2;
                    lines.push_back(line);
                }
            compte.Add(op, lines);
        }
        auto* filter = new VUVCompteDetailFilter(compte, false, true, 7, 2, 2);
        filter->SetShowSolde(true);
        detail = VUVDetail::sCreateDetail(compte, filter, 0, compte.GetWindowPos(), compte.GetPageSetup(), true);
    }
    ~Window() {
        delete detail;
        PlatformWindowServer::Shared().Reset();
    }

    // What drawing a line asks of the window: its amount and its balance as text.
    void DrawScreen(int32_t first) {
        VUVDetailListView& list = *detail->GetListView();
        for (int32_t line = first; line < first + kScreen; ++line) {
            DetailItem item;
            detail->GetDetailItem(line, &item);
            unsigned char text[256];
            MacNumToStr(detail->GetDisplayMontant(item), text, 2, true);
            MacNumToStr(list.GetLineSolde(line), text, 2, true);
            benchmark::DoNotOptimize(text);
        }
    }
};

Window& Shared() {
    static Window window;
    return window;
}

void BM_ScreenWithBalance(benchmark::State& state) {
    Window& w = Shared();
    const int32_t count = w.detail->GetNbOfItems();
    const int32_t first = std::max<int32_t>(1, int32_t(int64_t(count - kScreen + 1) * state.range(0) / 100));
    w.DrawScreen(first);
    for (auto _ : state) w.DrawScreen(first);
    state.counters["lines"] = double(count);
}
BENCHMARK(BM_ScreenWithBalance)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// The line at the top taken away and put back moves every balance twice: the last
// screen at the bottom after each.
void BM_BottomScreenAfterAChange(benchmark::State& state) {
    Window& w = Shared();
    const int32_t count = w.detail->GetNbOfItems();
    w.DrawScreen(count - kScreen + 1);
    DetailItem top;
    double amount = 0;
    bool tva = false;
    if (!w.detail->GetDetailItem(1, &top) || !w.detail->GetDetailItemMontant(1, &amount, &tva)) {
        state.SkipWithError("the detail has no lines");
        return;
    }
    for (auto _ : state) {
        w.detail->RemoveItemFromDetail(top.type, *top.compte, top.operation, top.sousOperation, top.date, amount,
                                       top.status, tva);
        w.DrawScreen(count - kScreen);
        w.detail->AddItemToDetail(top.type, *top.compte, top.operation, top.sousOperation, top.date, amount,
                                  top.status, tva, false);
        w.DrawScreen(count - kScreen + 1);
    }
    if (w.detail->GetNbOfItems() != count) state.SkipWithError("the line did not come back");
}
BENCHMARK(BM_BottomScreenAfterAChange)->Unit(benchmark::kMillisecond);

} // namespace
