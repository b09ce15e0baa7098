// Detail windows over large accounts, one operation in ten split in two.
// - A category window over 20,000 operations: the window made, every operation
//   tested, the lines sorted by date and the list sized. Goal: 150 ms.
// - A window of every line of 100,000 operations (110,000 lines). Goal: 300 ms.
// - One change of that account followed by the window: the operation's lines found
//   by identity, taken out and put back at their new place. Goal: 50 us.
// - The detail display in the main window over an account of 100,000 operations:
//   criteria applied (expenses of 10 to 50, about a fifth of them; all expenses, half),
//   drawn; and the display shown again from the operations list, its criteria applied
//   again. Goal: 200 ms. Release, median of three on a quieter machine: applied 211 ms
//   for the 21,000 expenses of 10 to 50, 111 ms for the 50,000 expenses; shown again
//   223 ms and 171 ms. A range of amounts costs more than its lines: each amount tested
//   asks the group's decimals through a cast of the open group, twice per operation.
//   The decimals are now asked once per load: applied 81 to 125 ms (median 85 ms) and
//   shown again 91 to 133 ms (median 109 ms) for the 21,000 expenses, on a machine
//   loaded one to two times over its processors.
// - The group's detail display in the main window over four open accounts of 25,000
//   operations each: the same criteria applied over the four accounts, drawn. Goal:
//   300 ms. Release, median of three: 177 ms for the 2,063 expenses of 10 to 50,
//   207 ms for the 50,025 expenses.
#include "mainwindow/VUVCompteDetail.h"
#include "bench/BenchMainWindow.h"
#include "displays/account/VUVMainWindowCompteDetailDisplay.h"
#include "displays/group/VUVMainWindowGroupeDetailDisplay.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionCriteria.h"
#include "records/VUVSelectionMask.h"
#include "account/VUVDetailFilterAddOn.h"
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

struct Account {
    BenchCompte compte;

    explicit Account(int operations = 20000) {
        compte.Open();
        for (short n = 1; n <= 40; ++n) {
            const std::string name = "Cat\x8Egorie " + std::to_string(n);
            unsigned char text[256] = {uint8_t(name.size())};
            std::memcpy(text + 1, name.data(), name.size());
            compte.GetCategories()->AddResource(n, text, Categorie{}, nullptr);
        }
        std::mt19937 rng(11);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        for (int n = 0; n < operations; ++n) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.date = CPGetDate(uint16_t(1 + pick(28)), uint16_t(1 + pick(12)), uint16_t(2020 + pick(6)));
            op.status = OpStatus(pick(3));
            op.categorie = short(1 + pick(40));
            std::vector<SousOperation> lines;
            if (n % 10 == 0)
                for (int l = 0; l < 2; ++l) {
                    SousOperation line(op);
                    line.montant = op.montant / 2;
                    line.categorie = short(1 + pick(40));
                    lines.push_back(line);
                }
            compte.Append(op, lines);
        }
    }
};

// One category in forty: about 550 lines among 20,000 operations and 4,000 split lines.
struct CategoryFilter : VUVCompteCategorieFilterAddOn, VUVCompteDetailFilter {
    explicit CategoryFilter(VUVCompte& compte)
        : VUVCompteCategorieFilterAddOn(compte, 7), VUVCompteDetailFilter(compte, false, true, 7, 2, 2) {
        SetFilterAddOn(*this);
    }
};

void BM_OpenCategoryDetail(benchmark::State& state) {
    PlatformEventPump::Shared().Reset();
    PlatformWindowServer::Shared().Reset();
    PlatformHeadlessBackend backend;
    Account account;
    int64_t lines = 0;
    for (auto _ : state) {
        VUVDetail* detail = VUVDetail::sCreateDetail(account.compte, new CategoryFilter(account.compte), 0,
                                                     account.compte.GetWindowPos(),
                                                     account.compte.GetPageSetup(), true);
        lines = detail->GetNbOfItems();
        state.PauseTiming();
        delete detail;
        state.ResumeTiming();
    }
    state.counters["lines"] = double(lines);
    PlatformWindowServer::Shared().Reset();
}
BENCHMARK(BM_OpenCategoryDetail)->Unit(benchmark::kMillisecond);

struct Headless {
    Headless() {
        PlatformEventPump::Shared().Reset();
        PlatformWindowServer::Shared().Reset();
    }
    ~Headless() { PlatformWindowServer::Shared().Reset(); }
    PlatformHeadlessBackend backend;
};

VUVDetail* OpenEveryLine(BenchCompte& compte) {
    return VUVDetail::sCreateDetail(compte, new VUVCompteDetailFilter(compte, false, true, 7, 2, 2), 0,
                                    compte.GetWindowPos(), compte.GetPageSetup(), true);
}

void BM_OpenEveryLine(benchmark::State& state) {
    Headless headless;
    Account account(100000);
    int64_t lines = 0;
    for (auto _ : state) {
        VUVDetail* detail = OpenEveryLine(account.compte);
        lines = detail->GetNbOfItems();
        state.PauseTiming();
        delete detail;
        state.ResumeTiming();
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_OpenEveryLine)->Unit(benchmark::kMillisecond);

// Each change moves an operation to another date and amount; every tenth is split,
// so its split lines follow it too.
void BM_FollowOneChange(benchmark::State& state) {
    Headless headless;
    Account account(100000);
    VUVDetail* detail = OpenEveryLine(account.compte);
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> pick(1, 100000);
    int64_t changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int32_t id = pick(rng);
        Operation op;
        account.compte.GetOperation(id, &op);
        op.date = CPGetDate(uint16_t(1 + pick(rng) % 28), uint16_t(1 + pick(rng) % 12), uint16_t(2020 + pick(rng) % 6));
        op.montant = -op.montant;
        state.ResumeTiming();
        account.compte.ModifyOperation(id, op);
        ++changes;
    }
    state.counters["lines"] = double(detail->GetNbOfItems());
    if (!detail->Valid()) state.SkipWithError("the window no longer matches its lines");
    delete detail;
    (void)changes;
}
BENCHMARK(BM_FollowOneChange)->Unit(benchmark::kMicrosecond);

// The same change made straight on the window: one line out, one line in.
void BM_RemoveAndAddOneLine(benchmark::State& state) {
    Headless headless;
    Account account(100000);
    VUVDetail* detail = OpenEveryLine(account.compte);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> pick(1, detail->GetNbOfItems());
    for (auto _ : state) {
        state.PauseTiming();
        DetailItem item;
        double amount = 0;
        bool tva = false;
        const int32_t at = pick(rng);
        detail->GetDetailItem(at, &item);
        detail->GetDetailItemMontant(at, &amount, &tva);
        state.ResumeTiming();
        detail->RemoveItemFromDetail(item.type, *item.compte, item.operation, item.sousOperation, item.date, amount,
                                     item.status, tva);
        detail->AddItemToDetail(item.type, *item.compte, item.operation, item.sousOperation, item.date + 86400,
                                amount, item.status, tva, false);
    }
    delete detail;
}
BENCHMARK(BM_RemoveAndAddOneLine)->Unit(benchmark::kMicrosecond);

// The display shown once, its criteria dialog cancelled (no editor is installed): the
// criteria are then applied as the dialog gives them. Argument: the least expense (in
// cents) or 0 for every expense.
struct DetailScene {
    DetailScene() : big(scene) {
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        big.Select();
        scene.Show(kVUVCompteDetailDisplay);
    }
    ~DetailScene() { gRecordHooks.selectionModule = nullptr; }
    VUVMainWindowCompteDetailDisplay* Shown() {
        return dynamic_cast<VUVMainWindowCompteDetailDisplay*>(scene.window->GetDisplay());
    }
    static VUVSelectionMask Expenses(int64_t least) {
        VUVSelectionMask mask;
        mask.mntT = kSelExpenses;
        if (least) mask.mntM = kSelKindBetween, mask.mntMin = -50, mask.mntMax = -double(least) / 100;
        return mask;
    }

    BenchMainWindow scene;
    BenchBigCompte big;
};

// The criteria applied to a detail display shown, the window drawn.
template <class Display>
void BenchCriteriaApplied(benchmark::State& state, Display* shown, BenchMainWindow& scene) {
    if (!shown) {
        state.SkipWithError("the detail is not shown");
        return;
    }
    VUVSelectionMask mask = DetailScene::Expenses(state.range(0));
    for (auto _ : state) {
        shown->DoNewDetail(mask);
        scene.Platform()->Display();
    }
    state.counters["lines"] = double(shown->GetNbOfItems());
    if (shown->GetNbOfItems() == 0) state.SkipWithError("no line admitted");
}

void BM_DetailDisplayCriteriaApplied(benchmark::State& state) {
    DetailScene detail;
    BenchCriteriaApplied(state, detail.Shown(), detail.scene);
}
BENCHMARK(BM_DetailDisplayCriteriaApplied)->Arg(1000)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_DetailDisplayShownAgain(benchmark::State& state) {
    DetailScene detail;
    if (!detail.Shown()) {
        state.SkipWithError("the detail is not shown");
        return;
    }
    VUVSelectionMask mask = DetailScene::Expenses(state.range(0));
    detail.Shown()->DoNewDetail(mask);
    const int32_t lines = detail.Shown()->GetNbOfItems();
    for (auto _ : state) {
        state.PauseTiming();
        detail.scene.Show(2001);
        state.ResumeTiming();
        detail.scene.Show(kVUVCompteDetailDisplay);
    }
    state.counters["lines"] = double(lines);
    if (!detail.Shown() || detail.Shown()->GetNbOfItems() != lines || lines == 0)
        state.SkipWithError("the criteria were not applied again");
}
BENCHMARK(BM_DetailDisplayShownAgain)->Arg(1000)->Arg(0)->Unit(benchmark::kMillisecond);

// The group's four accounts, each of 25,000 operations over six years, amounts of -1,000
// to 1,000.
constexpr int kGroupComptes = 4, kGroupOperations = 25000;

void FillForTheGroupDetail(VUV3Compte& compte, int file) {
    VUV3StackCompteBulk bulk(compte);
    std::mt19937 rng(unsigned(40 + file));
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int n = 0; n < kGroupOperations; ++n) {
        Operation op;
        op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
        op.date = CPGetDate(uint16_t(1 + pick(28)), uint16_t(1 + pick(12)), uint16_t(2020 + pick(6)));
        op.mois = int16_t(1 + pick(12));
        op.status = OpStatus(pick(3));
        op.categorie = short(1 + pick(40));
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
    }
}

// The group's detail shown once over its open accounts, its criteria dialog cancelled.
struct GroupDetailScene {
    GroupDetailScene() : scene(kGroupComptes, &FillForTheGroupDetail) {
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        scene.window->SelectDocumentItem(kVUVGroupItem, false, true);
        scene.Show(kVUVGroupeDetailDisplay);
    }
    ~GroupDetailScene() { gRecordHooks.selectionModule = nullptr; }
    VUVMainWindowGroupeDetailDisplay* Shown() {
        return dynamic_cast<VUVMainWindowGroupeDetailDisplay*>(scene.window->GetDisplay());
    }

    BenchMainWindow scene;
};

void BM_GroupDetailDisplayCriteriaApplied(benchmark::State& state) {
    GroupDetailScene detail;
    BenchCriteriaApplied(state, detail.Shown(), detail.scene);
}
BENCHMARK(BM_GroupDetailDisplayCriteriaApplied)->Arg(1000)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
