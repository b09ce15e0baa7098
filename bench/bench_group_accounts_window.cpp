// The group's accounts window over 300 accounts (four open ones of 25,000 operations
// each, one of them in dollars, and 296 closed ones read from the accounts list, under
// eight banks and owners), then over 3,000 closed ones: the lines rebuilt in each sort
// order, the global line's sums, and a whole screen of the list drawn. Goals with 300
// accounts: 5 ms per rebuild, 1 ms for the global line, 8 ms for a screen.
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "groupreports/VUVUserComptesWindow.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "records/UserCompte.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/InvoiceGroup.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPWindow.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"
#include "tests/support/MemoryUserPreferences.cpp"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kOpen = 4, kOperations = 25000;

std::string Name(const char* prefix, int n) { return std::string(prefix) + " " + std::to_string(n); }

struct Book {
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<PlatformHeadlessBackend> backend;
    std::unique_ptr<InvoiceGroup> group;
    std::vector<std::unique_ptr<BenchCompte>> comptes;
    VUVUserComptes* module = nullptr;
    int closed;
    std::mt19937 rng{78};

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    explicit Book(int closedCount) : closed(closedCount) {
        PlatformEventPump::Shared().Reset();
        PlatformWindowServer::Shared().Reset();
        backend = std::make_unique<PlatformHeadlessBackend>();
        PlatformSetTestClock(CPGetDate(15, 6, 2026));
        folder.Write("Groupe", "g");
        group = std::make_unique<InvoiceGroup>(folder.Spec("Groupe"));
        group->IUserPreferences(false, true, false, false);
        Devise dollar;
        dollar.taux = 0.8;
        group->GetDevises()->AddResource(group->GetDevises()->GetUniqueID(), Pascal("USD").b, dollar, nullptr);
        const short usd = group->DeviseCodeToId(CPFourCC("USD "));
        for (int n = 0; n < kOpen; ++n) AddOpen(n);
        for (int n = 0; n < closed; ++n) {
            const std::string name = Name("Ferme", n);
            folder.Write(name, "x");
            const short position = group->AddCompte(folder.Spec(name));
            UserCompte entry;
            group->GetCompteInfos(position, &entry);
            entry.type = int16_t(1 + n % 8);
            entry.devise = n % 5 == 0 ? usd : 0;
            CPStrCopy(Pascal(Name("Titulaire", n % 8)).b, entry.ownerName);
            CPStrCopy(Pascal(Name("Banque", n % 8)).b, entry.bankName);
            entry.reports.pointe = n;
            entry.sums.engage = 2 * n;
            entry.encours = -n;
            entry.save = entry.budget = n % 2;
            group->SetCompteInfos(position, entry);
        }
        module = dynamic_cast<VUVUserComptes*>(VUVShowUserComptes(*group));
    }
    ~Book() {
        delete module;
        comptes.clear();
        group.reset();
        PlatformSetTestClock(std::nullopt);
    }

    void AddOpen(int n) {
        const std::string name = Name("Compte", n);
        folder.Write(name, "x");
        group->AddCompte(folder.Spec(name));
        auto compte = std::make_unique<BenchCompte>(name.c_str(), folder.path.c_str());
        compte->Open();
        if (n == 1) compte->SetCompteDevise(CPFourCC("USD "));
        for (int i = 0; i < kOperations; ++i) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.date = CPGetDate(uint16_t(1 + Pick(28)), uint16_t(1 + Pick(12)), uint16_t(2022 + Pick(5)));
            op.status = OpStatus(Pick(3));
            compte->Append(op, {});
        }
        comptes.push_back(std::move(compte));
    }
};

// One book at a time: its window is the group's accounts window. The last one is left
// to the process's end, after which the window server that shows it is gone.
Book& Shared(int closed) {
    static Book* book = nullptr;
    if (!book || book->closed != closed) {
        delete book;
        book = new Book(closed);
    }
    return *book;
}

// Arguments: the closed accounts, the sort order.
void BM_RebuildLines(benchmark::State& state) {
    Book& b = Shared(int(state.range(0)));
    b.module->SetSortOrder(short(state.range(1)));
    for (auto _ : state) b.module->Reload();
    state.counters["lines"] = double(b.module->GetItems().GetNumItems());
}
BENCHMARK(BM_RebuildLines)
    ->ArgsProduct({{296}, {0, 1, 2, 3, 4}})
    ->Args({2996, 4})
    ->Unit(benchmark::kMillisecond);

void BM_GlobalLine(benchmark::State& state) {
    Book& b = Shared(int(state.range(0)));
    b.module->SetSortOrder(1);
    const uint32_t global = b.module->GetItems().GetNumItems();
    VUVUserComptesValues values;
    for (auto _ : state) {
        b.module->Prepare(global, values);
        benchmark::DoNotOptimize(values.soldes.prevu);
    }
}
BENCHMARK(BM_GlobalLine)->Arg(296)->Arg(2996)->Unit(benchmark::kMillisecond);

// The window as it opens, its list scrolled to the end so that the global
// line is drawn with the group rows and account lines above it.
void BM_DrawScreen(benchmark::State& state) {
    Book& b = Shared(int(state.range(0)));
    b.module->SetSortOrder(4);
    CPWindow* window = b.module->GetWindow();
    PlatformWindow* shown = window ? window->GetCocoaWindow() : nullptr;
    if (!shown) {
        state.SkipWithError("no window");
        return;
    }
    b.module->GetListView()->ScrollToBottom();
    for (auto _ : state) {
        b.module->GetListView()->Refresh();
        shown->Display();
    }
    state.counters["lines"] = double(b.module->GetListView()->GetLastVisibleLine() -
                                     b.module->GetListView()->GetFirstVisibleLine() + 1);
}
BENCHMARK(BM_DrawScreen)->Arg(296)->Arg(2996)->Unit(benchmark::kMillisecond);

// The accounts ticked for a module (every other one for the backup), as the group's walks
// (backup, copy, ledgers, exports, summary, module preloads) find them: asking for each
// n-th ticked account in turn, which walks the list from its start each time, against
// the one walk they use. Arguments: the closed accounts.
void BM_TickedByNth(benchmark::State& state) {
    Book& b = Shared(int(state.range(0)));
    for (auto _ : state) {
        int found = 0;
        for (short n = 1, count = b.group->GetNbOfComptes(kModuleSave); n <= count; ++n) {
            short position = 0;
            found += b.group->GetNthCompte(n, kModuleSave, &position) ? position : 0;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_TickedByNth)->Arg(296)->Arg(2996)->Unit(benchmark::kMillisecond);

void BM_TickedInOneWalk(benchmark::State& state) {
    Book& b = Shared(int(state.range(0)));
    for (auto _ : state) {
        int found = 0;
        for (const short position : b.group->GetComptesPositions(kModuleSave)) found += position;
        benchmark::DoNotOptimize(found);
    }
    state.counters["ticked"] = double(b.group->GetComptesPositions(kModuleSave).size());
}
BENCHMARK(BM_TickedInOneWalk)->Arg(296)->Arg(2996)->Unit(benchmark::kMillisecond);

// Every entry's place in the group's list found by its id, as the window's actions on
// selected lines and the schedule's accounts do. Arguments: the closed accounts.
void BM_PlaceOfEveryEntry(benchmark::State& state) {
    Book& b = Shared(int(state.range(0)));
    std::vector<short> ids;
    for (short n = 1, count = b.group->GetNbOfComptes(); n <= count; ++n) {
        short id = 0;
        if (b.group->GetNthCompte(n, &id)) ids.push_back(id);
    }
    for (auto _ : state) {
        int found = 0;
        for (const short id : ids) {
            short position = 0;
            found += b.group->GetCompteIndex(id, &position) ? position : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["entries"] = double(ids.size());
}
BENCHMARK(BM_PlaceOfEveryEntry)->Arg(296)->Arg(2996)->Unit(benchmark::kMillisecond);

} // namespace
