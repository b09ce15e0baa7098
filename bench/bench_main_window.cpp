// The main window's source list over a group of 200 accounts: the documents pane made
// again for the group (as when an account is added or the group comes to the front)
// and drawn, and a redraw of the window alone. Goal: the redraw under 5 ms. And a
// switch between two displays of a 20,000-operation account, drawn: goal under 100 ms.
// The group of 40 accounts selected with 300 rows in its displays pane, the sections
// left open restored and the payment modes shown, drawn: goal under 100 ms; a go-to
// command switching to them, drawn: goal under 50 ms. A 100,000-operation account
// selected, its rows and its operations list shown and drawn: goal under 200 ms; its list
// left for another of its displays and shown again as left: goal under 150 ms; an
// operation added while the list is away, there on return: goal under 20 ms. Its bank
// statements shown (a statement a month, every operation reconciled), drawn: goal under
// 150 ms.
//
// Release, on a loaded shared machine, CPU, median of five: the 100,000-operation
// account selected 27 ms, its list shown again 33 ms, shown again with an operation
// added 18.5 ms, once the list shown again kept its kept lines' order (sorting only
// those added), grouped by date a run of one date at a time, and the bench account
// counted its operations (it answered none, so that each copy of them grew by steps).
// Its 300 statements shown and drawn: 63 ms wall, 59 ms CPU (median of three, load 16).
// The group's 40 accounts over their summary (below): Release, median of three, 69 ms
// (82 ms of processor, 136 ms of wall time, with the machine loaded twice over).
// Each bench now installs the displays before its window is made, so that each also runs
// alone (a window made before them showed no display at all, and the switch between two
// displays timed nothing). Release, CPU, median of three, load 20 on 8 cores: the switch
// 18.8 ms, the account selected 63.9 ms, shown again 76.2 ms, with an operation added
// 42.1 ms (goal 20 ms: not met under this load), the statements 41.8 ms.
// The register now parks its copies of the operations with its lines while it is away
// and reads again only the operations changed meanwhile, placing only those among the
// kept lines; groups and totals read small blocks of dates and amounts, and the account
// keeps what tells whether its value dates are adjusted. Release, CPU, median of three
// (before with load 20, after with load 13): with an operation added 63.4 -> 18.2 ms,
// shown again 91.4 -> 53.2 ms, the account selected 79.3 -> 39.3 ms.
#include "bench/BenchMainWindow.h"
#include "core/CPDates.h"
#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include "account/VUV3Compte.h"
#include "cocoa/CocoaHierarchicViewController.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "displays/group/VUVMainWindowGroupeComptesDisplay.h"
#include "platform/Clock.h"
#include "register/VUVCompteList.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The source list's benches measure the window before the displays are installed; the
// others install them before the window is made, as the program does (a window made
// before them shows no display, whatever is installed later).
struct Scene : BenchMainWindow {
    explicit Scene(int comptes = 200, bool displays = false) : BenchMainWindow(comptes, {}, displays) {}
};

void BM_SourceListRebuild(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.window->SetUserPreferences(VUVGetUserPreferences(), false);
        scene.Platform()->Display();
    }
}
BENCHMARK(BM_SourceListRebuild)->Unit(benchmark::kMillisecond);

void BM_SourceListRedraw(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.window->GetDocumentsView()->Refresh();
        scene.Platform()->Display();
    }
}
BENCHMARK(BM_SourceListRedraw)->Unit(benchmark::kMillisecond);

// A 20,000-operation account opened outside the group, its row selected, switched
// between two of its displays and drawn each time.
void BM_DisplaySwitch(benchmark::State& state) {
    Scene scene(2, true);
    BenchCompte compte("Courant", "/bench");
    compte.Open();
    for (int n = 0; n < 20000; ++n) {
        Operation op;
        op.montant = (n % 2 ? -1 : 1) * (10.0 + n % 97);
        op.date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n % 12), uint16_t(2020 + n % 5));
        compte.Append(op, {});
    }
    scene.window->CompteOpened(compte);
    short display = 2001;
    for (auto _ : state) {
        display = display == 2001 ? 2005 : 2001;
        scene.window->SelectDisplay(display, false);
        scene.Platform()->Display();
    }
    scene.window->CompteClosed(compte);
}
BENCHMARK(BM_DisplaySwitch)->Unit(benchmark::kMillisecond);

// Two pages of the home item, each in a web view made anew.
void BM_HomeDisplaySwitch(benchmark::State& state) {
    Scene scene(2, true);
    scene.window->GoHome();
    short display = 1;
    for (auto _ : state) {
        display = display == 1 ? 103 : 1;
        scene.window->SelectDisplay(display, false);
        scene.Platform()->Display();
    }
}
BENCHMARK(BM_HomeDisplaySwitch)->Unit(benchmark::kMillisecond);

// The group's pane grows to 300 rows with its filter sets, every section open.
void FillGroupRows(Scene& scene) {
    CPResourceSet& sets = *VUVGetUserPreferences()->GetFiltersSets();
    const char data[4] = {};
    for (int n = 0; n < 252; ++n) {
        Str255 name = {};
        CPStrCopy(CPString(("Filtre " + std::to_string(n)).c_str()), name);
        sets.AddResource(sets.GetUniqueID(), name, data, sizeof data, nullptr);
    }
    scene.window->SelectDocumentItem(kVUVGroupItem, true, true);
    scene.window->GetDisplaysView()->ExpandAllItems(0, true);
    scene.window->GoHome(); // keeps the open sections in the group
}

void BM_GroupSelected(benchmark::State& state) {
    Scene scene(40, true);
    FillGroupRows(scene);
    long rows = 0;
    for (auto _ : state) {
        scene.window->SelectDocumentItem(kVUVGroupItem, false, true);
        scene.window->SelectDisplay(1907, false);
        scene.Platform()->Display();
        state.PauseTiming();
        rows = scene.window->GetDisplaysView()->GetNbOfItems();
        scene.window->GoHome();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    if (rows < 300) state.SkipWithError(("only " + std::to_string(rows) + " rows").c_str());
}
BENCHMARK(BM_GroupSelected)->Unit(benchmark::kMillisecond);

void BM_GroupGoToCommand(benchmark::State& state) {
    Scene scene(40, true);
    FillGroupRows(scene);
    scene.window->SelectDocumentItem(kVUVGroupItem, false, true);
    for (auto _ : state) {
        state.PauseTiming();
        scene.window->SelectDisplay(1001, false);
        scene.Platform()->Display();
        state.ResumeTiming();
        scene.window->DoCommand(3026); // the payment modes
        scene.Platform()->Display();
    }
    if (scene.window->GetSelectedDisplayItem() != 1907) state.SkipWithError("the command did not switch");
}
BENCHMARK(BM_GroupGoToCommand)->Unit(benchmark::kMillisecond);

// An account of 100,000 operations opened outside the group, its displays reached through
// its item.
struct BigCompte : BenchBigCompte {
    explicit BigCompte(Scene& scene, bool reconciled = false) : BenchBigCompte(scene, 100000, reconciled) {}
};

// The statements shown from the account's preferences, and drawn.
void BM_CompteRelevesShown(benchmark::State& state) {
    Scene scene(2, true);
    BigCompte big(scene, true);
    scene.window->SelectDocumentItem(big.item, false, true);
    for (auto _ : state) {
        state.PauseTiming();
        scene.window->SelectDisplay(2901, false);
        scene.Platform()->Display();
        state.ResumeTiming();
        scene.window->SelectDisplay(2005, false);
        scene.Platform()->Display();
    }
    if (scene.window->GetSelectedDisplayItem() != 2005 || !scene.window->GetDisplay())
        state.SkipWithError("the statements are not shown");
}
BENCHMARK(BM_CompteRelevesShown)->Unit(benchmark::kMillisecond);

void BM_CompteSelected(benchmark::State& state) {
    Scene scene(2, true);
    BigCompte big(scene);
    for (auto _ : state) {
        state.PauseTiming();
        scene.window->SelectDocumentItem(kVUVGroupItem, false, true);
        scene.Platform()->Display();
        state.ResumeTiming();
        scene.window->SelectDocumentItem(big.item, false, true);
        scene.Platform()->Display();
    }
    if (scene.window->GetSelectedDisplayItem() != 2001 || !scene.window->GetDisplay())
        state.SkipWithError(("the operations list is not shown: item " + std::to_string(big.item) + ", display " +
                             std::to_string(scene.window->GetSelectedDisplayItem()))
                                .c_str());
}
BENCHMARK(BM_CompteSelected)->Unit(benchmark::kMillisecond);

void BM_CompteListBackAgain(benchmark::State& state) {
    Scene scene(2, true);
    BigCompte big(scene);
    scene.window->SelectDocumentItem(big.item, false, true);
    for (auto _ : state) {
        scene.window->SelectDisplay(2005, false);
        scene.Platform()->Display();
        scene.window->SelectDisplay(2001, false);
        scene.Platform()->Display();
    }
    if (!scene.window->GetDisplay()) state.SkipWithError("the operations list is not shown");
}
BENCHMARK(BM_CompteListBackAgain)->Unit(benchmark::kMillisecond);

// The same return with one operation added while the list was away.
void BM_CompteListChangeReplayed(benchmark::State& state) {
    Scene scene(2, true);
    BigCompte big(scene);
    scene.window->SelectDocumentItem(big.item, false, true);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.window->SelectDisplay(2005, false);
        Operation op;
        op.montant = -12;
        op.date = CPGetDate(uint16_t(1 + n % 28), 6, 2024);
        int32_t id = 0;
        big.compte.AddOperation(op, &id, false);
        ++n;
        state.ResumeTiming();
        scene.window->SelectDisplay(2001, false);
    }
    auto* list = dynamic_cast<VUVCompteList*>(scene.window->GetDisplay());
    uint32_t line = 0;
    if (!list || !list->FindOperation(OpRefnum(big.compte.Count()), &line))
        state.SkipWithError("the operation added is not in the list on return");
}
BENCHMARK(BM_CompteListChangeReplayed)->Unit(benchmark::kMillisecond);


// The group's accounts display as the group opens on it: 40 open accounts of 2,500
// operations each over this year and the last, the list of accounts over the monthly
// summary, whose figures each display works out again over every operation. Shown from
// the payment modes, drawn. Goal: under 100 ms.
constexpr int kSummaryOperations = 2500;

void FillForTheSummary(VUV3Compte& compte, int file) {
    VUV3StackCompteBulk bulk(compte);
    for (int i = 0; i < kSummaryOperations; ++i) {
        Operation op;
        op.montant = (i % 3 == 0 ? 1500.0 : -12.5) + (i + file) % 100;
        op.date = CPGetDate(uint16_t(1 + i % 28), uint16_t(1 + i % 12), uint16_t(2025 + i % 2));
        op.mois = int16_t(1 + i % 12);
        op.status = OpStatus(i % 3);
        op.categorie = short(1 + i % 40);
        op.tiers = short(i % 50);
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
    }
}

void BM_GroupAccountsShown(benchmark::State& state) {
    PlatformSetTestClock(CPGetDate(15, 6, 2026) + 12 * 3600);
    {
        BenchMainWindow scene(40, &FillForTheSummary);
        scene.window->SelectDocumentItem(kVUVGroupItem, false, true);
        for (auto _ : state) {
            state.PauseTiming();
            scene.Show(1907);
            state.ResumeTiming();
            scene.Show(kVUVGroupeComptesDisplay);
        }
        auto* shown = dynamic_cast<VUVMainWindowGroupeComptesDisplay*>(scene.window->GetDisplay());
        auto* summary = shown ? dynamic_cast<VUVMainWindowSyntheseDisplay*>(shown->GetSubDisplay()) : nullptr;
        if (!summary || !summary->IsComputed()) state.SkipWithError("the accounts are not shown over their summary");
        else state.counters["lines"] = double(shown->GetItems().GetNumItems());
    }
    PlatformSetTestClock(std::nullopt);
}
BENCHMARK(BM_GroupAccountsShown)->Unit(benchmark::kMillisecond);

} // namespace
