// The operations register over an in-memory account of 100,000 operations spread
// over six years, 60 categories: laid out and sorted (goal 300 ms), grouped again by
// month (goal 100 ms), and one operation moved to another month while the register
// is grouped, followed from the account's broadcast (goal 2 ms); a quick search
// (goal 50 ms).
// is grouped, followed from the account's broadcast (goal 2 ms); one screen of the
// register's window drawn, with its running balance, at places spread over the
// lines (goal 8 ms), and the balances made again after an amount changed.
#include "bench/BenchCompteList.h"
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "platform/Clock.h"
#include "records/SortComparators.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/wm/PlatformWindow.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListHeader.h"
#include "register/VUVCompteListView.h"
#include "ui/CPWindow.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kOperations = 100000;

struct Account {
    BenchCompte compte;

    Account() {
        PlatformSetTestClock(CPGetDate(15, 6, 2025) + 12 * 3600);
        compte.Open();
        std::vector<char> data(compte.GetCategories()->GetDefaultBufferSize(), 0);
        for (int n = 1; n <= 60; ++n) {
            const std::string name = "Cat\x8Egorie " + std::to_string(n);
            unsigned char text[256] = {uint8_t(name.size())};
            std::memcpy(text + 1, name.data(), name.size());
            compte.GetCategories()->GetDefaultResource(short(n), data.data());
            compte.GetCategories()->AddResource(short(n), text, data.data(), uint32_t(data.size()), nullptr);
        }
        std::mt19937 rng(11);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        for (int n = 0; n < kOperations; ++n) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.date = CPGetDate(uint16_t(1 + pick(28)), uint16_t(1 + pick(12)), uint16_t(2020 + pick(6)));
            op.datePointe = pick(2) ? op.date + 86400u * uint32_t(pick(5)) : 0;
            op.mois = int16_t(CPGetMonth(op.date));
            op.status = OpStatus(pick(3));
            op.categorie = short(1 + pick(60));
            std::vector<SousOperation> lines;
            if (n % 10 == 0) {
                SousOperation half;
                half.montant = op.montant / 2;
                lines = {half, half};
            }
            compte.Append(op, lines);
        }
    }
};

Account& Shared() {
    static Account account;
    return account;
}

void BM_RegisterLoadAndSort(benchmark::State& state) {
    Account& account = Shared();
    for (auto _ : state) {
        BenchCompteList list(account.compte);
        list.Preload();
        benchmark::DoNotOptimize(list.GetNumLines());
    }
}
BENCHMARK(BM_RegisterLoadAndSort)->Unit(benchmark::kMillisecond);

void BM_RegisterRegroupByMonth(benchmark::State& state) {
    Account& account = Shared();
    BenchCompteList list(account.compte);
    list.Preload();
    bool flip = false;
    for (auto _ : state) {
        // The months one way, then the other: each a new sort and new headers.
        list.SetClassement(kClassementMois, flip, kClassementDate, true);
        flip = !flip;
        benchmark::DoNotOptimize(list.GetNumLines());
    }
}
BENCHMARK(BM_RegisterRegroupByMonth)->Unit(benchmark::kMillisecond);

void BM_RegisterOperationChangedWhileGrouped(benchmark::State& state) {
    Account& account = Shared();
    BenchCompteList list(account.compte);
    list.ICompteModule();
    list.Preload();
    list.SetClassement(kClassementMois, true, kClassementDate, true);
    std::mt19937 rng(5);
    for (auto _ : state) {
        const int32_t id = 1 + std::uniform_int_distribution<int32_t>(0, kOperations - 1)(rng);
        Operation op;
        account.compte.GetOperation(id, &op);
        // Another month of another year: the line leaves its group for another.
        op.date = CPGetDate(10, uint16_t(1 + (CPGetMonth(op.date) + 4) % 12), uint16_t(2020 + id % 6));
        op.mois = int16_t(CPGetMonth(op.date));
        account.compte.ModifyOperation(id, op);
    }
    benchmark::DoNotOptimize(list.GetNumLines());
}
BENCHMARK(BM_RegisterOperationChangedWhileGrouped)->Unit(benchmark::kMicrosecond);

// A quick search over the 100,000 operations (goal 50 ms): a text that names no record
// and no amount, so that every operation, and every split line of the operations that
// have some, goes through every test.
void BM_RegisterQuickSearch(benchmark::State& state) {
    Account& account = Shared();
    BenchCompteList list(account.compte);
    list.ICompteModule();
    list.Preload();
    const char* texts[] = {"\x05loyer", "\x06" "loyers"};
    size_t n = 0;
    for (auto _ : state) {
        // Two texts in turn, so that each search is a new one.
        list.SetQuickSearch(reinterpret_cast<const unsigned char*>(texts[n++ % 2]));
        benchmark::DoNotOptimize(list.GetNumLines());
    }
}
BENCHMARK(BM_RegisterQuickSearch)->Unit(benchmark::kMillisecond);

// The register in its own window, the running balance shown: each screen is drawn
// at another place of the 100,000 lines.
void BM_RegisterOneScreenDrawn(benchmark::State& state) {
    Account& account = Shared();
    PlatformHeadlessBackend backend;
    auto* list = new BenchCompteList(account.compte);
    list->ICompteList(nullptr);
    list->GetHeader()->ToggleColumn(kVUVCompteColSolde);
    list->GetHeader()->ColumnsChanged();
    list->GetWindow()->SetPosition(Rect{0, 0, 700, 1200});
    VUVCompteListView* view = list->GetListView();
    PlatformWindow* window = list->GetWindow()->GetCocoaWindow();
    std::mt19937 rng(3);
    for (auto _ : state) {
        view->ScrollToLine(1 + std::uniform_int_distribution<uint32_t>(0, list->GetNumLines() - 1)(rng));
        view->Refresh();
        window->Display();
    }
    delete list;
}
BENCHMARK(BM_RegisterOneScreenDrawn)->Unit(benchmark::kMillisecond);

// One amount changed, then a balance read: the running sums are made again once for
// the whole register, not once per line drawn.
void BM_RegisterBalancesAfterAChange(benchmark::State& state) {
    Account& account = Shared();
    PlatformHeadlessBackend backend;
    auto* list = new BenchCompteList(account.compte);
    list->ICompteList(nullptr);
    VUVCompteListView* view = list->GetListView();
    std::mt19937 rng(7);
    for (auto _ : state) {
        const int32_t id = 1 + std::uniform_int_distribution<int32_t>(0, kOperations - 1)(rng);
        Operation op;
        account.compte.GetOperation(id, &op);
        op.montant = -op.montant;
        account.compte.ModifyOperation(id, op);
        double balance = 0;
        for (uint32_t line = 1; !view->GetLineSolde(line, &balance) && line < list->GetNumLines(); ++line) {
        }
        benchmark::DoNotOptimize(balance);
    }
    delete list;
}
BENCHMARK(BM_RegisterBalancesAfterAChange)->Unit(benchmark::kMillisecond);

} // namespace
