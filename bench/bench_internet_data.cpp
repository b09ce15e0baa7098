// The lines a bank gave an account: 50,000 lines of one load appended to the data
// file, read again and shown (goal: under 400 ms), also newest first; and against
// 100,000 operations the first match of a line, strictly then loosely (goal: under
// 200 ms). In the module's window over 50,000 lines: one screen drawn (goal: under
// 5 ms) and the lines sorted by label from the header (goal: under 100 ms); and the
// card view entered over 20,000 card lines of two cards (goal: under 50 ms).
//
// Debug build with the sanitizers, on a loaded machine: the load 2.7 s of processor
// (most of it copying lines in and out of vectors and the sanitizers' allocator), the
// first match 4 µs (the amounts' index).
// Release, on a machine shared with other builds, processor time, median of three
// runs: the load 700 ms (over its goal: most of it the copies of the large statement
// lines and the memory they first touch), the first match under 1 µs, one screen
// 3.1 ms, the sort by label 35 ms, the card view entered 7.6 ms.
// The lines read and shown are now put in order by their places and moved once (they
// were sorted whole, twice): on a machine loaded 3.5 times over its processors the load
// measured 490 to 720 ms of processor; a third of it was the zeroing and first touch of
// the 40 MB of statement lines a load built before it wrote them. Each line is now
// made in one place as it is written: 72 to 250 ms of processor (load 3 to 5 times over
// the processors). One screen, once empty cells were no longer laid out as text: 3.2 to
// 3.6 ms of processor in most runs, up to 7.5 ms when the machine is at its busiest
// (it was 4.5 to 6.4 ms); laying out and drawing text is four fifths of it.
// Half of 10,000 lines deleted, undone and redone: 356 ms of processor, and 1.44 s for
// 20,000 (each line looked for and taken out on its own); now 3 to 30 ms for 10,000
// and 100 to 170 ms for 100,000.
// Every line of a statement matched against 100,000 operations (goal: under 2 s), in
// Release on a machine loaded three times over its processors: 2,000 lines 17 ms,
// 20,000 lines 100 ms of processor. The lines without an operation used to walk the
// list once for each cheque, to the search's six seconds for each line; cheque groups
// are now found by the sums of their members.
// The reconciliation display in the main window: 5,000 downloaded lines above an
// account's 100,000 operations, shown from the account's operations list (built, the
// lines read from the account's data file, the first line's operation looked for,
// drawn). Goal: under 300 ms. Release, median of three: 328 ms on a quieter machine,
// 350 to 430 ms of processor (630 to 830 ms of wall time) loaded twice over; over the goal: most of it is
// the module putting the 100,000 operations in order each time it is built, moving each
// whole record through the merges, and the memory that sort first touches. Sorting their
// places instead was slower (each comparison then reads a record far from the last).
// The module now sorts small rows holding the date keys it compares (the records are
// kept only for a key of names or amounts): 96 to 163 ms, median 107 ms, on the same
// loaded machine that gave 313 to 357 ms before.
#include "bench/BenchCompte.h"
#include "bench/BenchMainWindow.h"
#include "displays/account/VUVMainWindowCompteInternetDisplay.h"
#include "import/VUVInternetData.h"
#include "core/CPComptaReleveItem.h"
#include "core/CPDates.h"
#include "import/VUVCompteTel.h"
#include "platform/Clock.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Mode.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPWindow.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int kLines = 50000;
constexpr int kOperations = 100000;

std::vector<CPComptaReleveItem> Lines() {
    std::vector<CPComptaReleveItem> items(kLines);
    std::mt19937 rng(7);
    for (int n = 0; n < kLines; ++n) {
        items[size_t(n)].nature = 2;
        items[size_t(n)].date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n % 12), 2025);
        items[size_t(n)].montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
        CPStrCopy(reinterpret_cast<const unsigned char*>("\024PAIEMENT CB MAGASIN"), items[size_t(n)].libelle);
    }
    return items;
}

void BM_LoadFiftyThousandLines(benchmark::State& state) {
    PlatformSetTestClock(CPGetDate(15, 6, 2026) + 12 * 3600);
    const std::vector<CPComptaReleveItem> items = Lines();
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<TempFolder>();
        auto compte = std::make_unique<BenchCompte>();
        compte->Open();
        auto* tel = new VUVCompteTel(*compte); // the account deletes it
        tel->SetDataFile(folder->Spec("data"));
        state.ResumeTiming();
        tel->LoadInternetData(items);
        tel->SetDataSort(VUVInternetDataSort{1, false, 0, true}); // newest first
        benchmark::DoNotOptimize(tel->GetShownCount());
        state.PauseTiming();
        if (tel->GetShownCount() != kLines) state.SkipWithError("lines lost");
        compte.reset(); // its closing rewrites the file: not what is measured
        folder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadFiftyThousandLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstMatchAmongHundredThousand(benchmark::State& state) {
    PlatformSetTestClock(CPGetDate(15, 6, 2026) + 12 * 3600);
    BenchCompte compte;
    compte.Open();
    std::mt19937 rng(5);
    for (int n = 0; n < kOperations; ++n) {
        Operation op;
        op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
        op.date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n % 12), uint16_t(2020 + n % 6));
        op.status = kOpEngage;
        op.tiers = short(n % 500);
        compte.Append(op, {});
    }
    auto* tel = new VUVCompteTel(compte);
    tel->Preload();
    VUVInternetDataItem line;
    line.kind = kVUVDataOperation;
    line.date = CPGetDate(3, 3, 2024);
    line.montant = -1234.56;
    for (auto _ : state) {
        uint32_t position = 1;
        bool found = tel->FindOperation(line, true, &position);
        if (!found) {
            position = 1;
            found = tel->FindOperation(line, false, &position);
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FirstMatchAmongHundredThousand)->Unit(benchmark::kMillisecond);

// Every line of a statement of 2,000 (and 20,000) lines matched against 100,000 operations, a tenth
// of them cheques, as the search for the next line to handle walks them: each line
// strictly, then loosely. Most lines have their operation; one in twenty has none and
// is searched for a group of operations to the end of the list.
void BM_EveryLineMatchedAmongHundredThousand(benchmark::State& state) {
    PlatformSetTestClock(CPGetDate(15, 6, 2026) + 12 * 3600);
    TempFolder folder;
    BenchCompte compte;
    compte.Open();
    std::mt19937 rng(11);
    std::vector<double> amounts;
    for (int n = 0; n < kOperations; ++n) {
        Operation op;
        op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
        op.date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n % 12), uint16_t(2020 + n % 6));
        op.status = kOpEngage;
        op.tiers = short(n % 500);
        if (n % 10 == 0) {
            const std::string number = std::to_string(1000000 + n / 10);
            CPSetFieldText(op.noCheque, sizeof(op.noCheque), Pascal(number));
        }
        compte.Append(op, {});
        // A copy: push_back takes a reference, and the packed record's double is not aligned.
        amounts.push_back(double(op.montant));
    }
    const int lines = int(state.range(0));
    std::vector<CPComptaReleveItem> items(size_t(lines), CPComptaReleveItem{});
    for (int n = 0; n < lines; ++n) {
        auto& item = items[size_t(n)];
        item.nature = 2;
        item.date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n % 12), 2025);
        // Amounts beyond any operation's have no match, alone or in groups.
        item.montant = n % 20 == 19 ? 20000.0 + n : amounts[size_t(n) * 37 % amounts.size()];
        CPStrCopy(reinterpret_cast<const unsigned char*>("\024PAIEMENT CB MAGASIN"), item.libelle);
    }
    auto* tel = new VUVCompteTel(compte); // the account deletes it
    tel->SetDataFile(folder.Spec("data"));
    tel->Preload();
    tel->LoadInternetData(items);
    if (tel->GetShownCount() != uint32_t(lines)) state.SkipWithError("lines lost");
    int matched = 0;
    for (auto _ : state) {
        matched = 0;
        for (uint32_t s = 1; s <= tel->GetShownCount(); ++s) {
            uint32_t position = 0;
            std::vector<uint32_t> rows;
            if (tel->FindFirstValidOperation(s, true, &position, &rows) ||
                tel->FindFirstValidOperation(s, false, &position, &rows))
                ++matched;
        }
        benchmark::DoNotOptimize(matched);
    }
    state.counters["matched"] = matched;
    if (matched < lines - lines / 20) state.SkipWithError("lines without their operation");
}
BENCHMARK(BM_EveryLineMatchedAmongHundredThousand)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Half the lines of a statement of 10,000 (and 100,000) lines chosen and deleted, the
// deletion undone and redone: each list is walked once for all the lines, so the time
// grows with the lines, not with their square.
void BM_DeleteHalfTheLines(benchmark::State& state) {
    PlatformSetTestClock(CPGetDate(15, 6, 2026) + 12 * 3600);
    TempFolder folder;
    BenchCompte compte;
    compte.Open();
    const int lines = int(state.range(0));
    std::vector<CPComptaReleveItem> items(size_t(lines), CPComptaReleveItem{});
    std::mt19937 rng(13);
    for (int n = 0; n < lines; ++n) {
        auto& item = items[size_t(n)];
        item.nature = 2;
        item.date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n % 12), 2025);
        item.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
        CPStrCopy(reinterpret_cast<const unsigned char*>("\024PAIEMENT CB MAGASIN"), item.libelle);
    }
    auto* tel = new VUVCompteTel(compte); // the account deletes it
    tel->SetDataFile(folder.Spec("data"));
    tel->LoadInternetData(items);
    if (tel->GetShownCount() != uint32_t(lines)) state.SkipWithError("lines lost");
    std::vector<uint32_t> rows;
    for (uint32_t row = 1; row <= uint32_t(lines); row += 2) rows.push_back(row);
    for (auto _ : state) {
        tel->SelectData(rows);
        tel->DoCommand(kCmdTelDelete);
        tel->GetActionHandler().UndoLastAction();
        tel->GetActionHandler().RedoLastAction();
        state.PauseTiming();
        if (tel->GetShownCount() != uint32_t(lines - int(rows.size()))) state.SkipWithError("lines not deleted");
        tel->GetActionHandler().UndoLastAction();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteHalfTheLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The module in its window over 50,000 statement lines and 20,000 card lines of two
// cards, with a few hundred operations beside them.
struct Window {
    Window() {
        PlatformSetTestClock(CPGetDate(15, 6, 2026) + 12 * 3600);
        compte.Open();
        for (short id : {401, 402}) {
            Mode mode;
            mode.type = 2;
            const std::string number = id == 401 ? "4970123456789012" : "5131000011112222";
            mode.noCarte[0] = uint8_t(number.size());
            std::copy(number.begin(), number.end(), mode.noCarte + 1);
            unsigned char name[] = "\004Visa";
            compte.GetModes()->AddResource(id, name, mode, nullptr);
        }
        std::mt19937 rng(3);
        for (int n = 0; n < 500; ++n) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n % 12), 2025);
            op.status = kOpEngage;
            op.mode = short(n % 3 ? 0 : 401);
            compte.Append(op, {});
        }
        module = new VUVCompteTel(compte); // the account deletes it
        module->SetDataFile(folder.Spec("data"));
        module->ICompteTel(nullptr);
        module->GetWindow()->SetPosition(Rect{40, 0, 840, 1200});
        module->LoadInternetData(Lines());
        // Half of the card lines on each card.
        for (short card : {402, 401}) {
            module->SetEncoursCarte(card, false);
            std::vector<CPComptaReleveItem> items;
            for (int n = 0; n < 10000; ++n) {
                CPComptaReleveItem item;
                item.nature = 3;
                item.date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n % 12), 2025);
                item.montant = -double(1 + n % 5000) / 10;
                const std::string label = "CARTE " + std::to_string(card) + " " + std::to_string(n);
                item.libelle[0] = uint8_t(label.size());
                std::copy(label.begin(), label.end(), item.libelle + 1);
                items.push_back(item);
            }
            module->LoadInternetData(items);
        }
        module->GetWindow()->GetCocoaWindow()->Display();
    }

    PlatformHeadlessBackend backend;
    TempFolder folder;
    BenchCompte compte;
    VUVCompteTel* module = nullptr;
};

void BM_OneScreenOfFiftyThousandLines(benchmark::State& state) {
    Window w;
    if (w.module->GetShownCount() != kLines) state.SkipWithError("lines lost");
    for (auto _ : state) {
        w.module->GetViews().data->Refresh();
        w.module->GetViews().operations->Refresh();
        w.module->GetWindow()->GetCocoaWindow()->Display();
    }
}
BENCHMARK(BM_OneScreenOfFiftyThousandLines)->Unit(benchmark::kMillisecond);

void BM_SortFiftyThousandLinesByLabel(benchmark::State& state) {
    Window w;
    w.module->SelectData({1, 100, 1000, 10000});
    bool ascending = false;
    for (auto _ : state) {
        w.module->GetViews().data->Header().SetSortColumn(kVUVDataColumnLibelle, ascending, kVUVDataColumnDate, true);
        ascending = !ascending;
    }
    if (w.module->GetDataSelection().size() != 4) state.SkipWithError("selection lost");
}
BENCHMARK(BM_SortFiftyThousandLinesByLabel)->Unit(benchmark::kMillisecond);

void BM_CardViewOfTwentyThousandLines(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        w.module->ShowEncours();
        benchmark::DoNotOptimize(w.module->GetShownCount());
        state.PauseTiming();
        if (w.module->GetShownCount() != 10000) state.SkipWithError("the card's lines are not shown");
        w.module->ShowOperations();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CardViewOfTwentyThousandLines)->Unit(benchmark::kMillisecond);

void BM_DisplayOfFiveThousandLinesBesideHundredThousand(benchmark::State& state) {
    PlatformSetTestClock(CPGetDate(15, 6, 2026) + 12 * 3600);
    {
        BenchMainWindow scene;
        BenchBigCompte big(scene);
        // The bank's lines as a download leaves them in the account's data file: every
        // other one with the amount of some operation.
        FSSpec file;
        big.compte.GetInternetDataFileSpec(&file);
        std::string bytes;
        constexpr int kDownloaded = 5000;
        for (int n = 0; n < kDownloaded; ++n) {
            const double amount = n % 2 ? -(10.0 + n % 97) : -(1000.0 + n);
            VUVAppendInternetRecord(bytes, kVUVDataOperation, CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n % 12), 2025),
                                    Pascal("PAIEMENT CB MAGASIN").b, amount, Pascal("").b, Pascal("").b,
                                    VUVInternetDataFormat{});
        }
        VUVWriteInternetDataBytes(file, bytes);
        if (!big.Select()) state.SkipWithError("the account is not in the main window");
        for (auto _ : state) {
            state.PauseTiming();
            scene.Show(2001);
            state.ResumeTiming();
            scene.Show(kVUVCompteInternetDisplay);
        }
        auto* shown = dynamic_cast<VUVMainWindowCompteInternetDisplay*>(scene.window->GetDisplay());
        if (!shown || shown->GetShownCount() != kDownloaded) state.SkipWithError("the lines are not all shown");
    }
    PlatformSetTestClock(std::nullopt);
}
BENCHMARK(BM_DisplayOfFiveThousandLinesBesideHundredThousand)->Unit(benchmark::kMillisecond);

} // namespace
