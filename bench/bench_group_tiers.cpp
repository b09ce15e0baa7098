// The group's third parties over four open accounts of 25,000 operations each (one
// account in dollars) and 2,000 third parties of every kind: the clients list made with
// one client's operations listed below it, the clients by month over 12 months and the
// dashboard's table of 12 months, each made from nothing. Goals: under 200 ms, 200 ms
// and 150 ms.
#include "bench/BenchGroup.h"
#include "business/VUVUserListeTiers.h"
#include "business/VUVUserTiersDetailFilters.h"
#include "core/CPDates.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "groupreports/VUVUserTdB.h"
#include "groupreports/VUVUserTiers.h"
#include "mainwindow/VUVDetail.h"
#include "platform/wm/PlatformWindow.h"
#include "records/UserCompte.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPTableView.h"
#include "ui/CPWindow.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"
#include "tests/support/MemoryUserPreferences.cpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kComptes = 4, kOperations = 25000;
constexpr short kTiers = 2000;

// Kinds in turn: clients, suppliers, employees, others, partners.
TypeOfTiers KindOf(short id) { return TypeOfTiers(1 + id % 5); }

struct Book : BenchGroup {
    Book() : BenchGroup(128) {
        for (short id = 1; id <= kTiers; ++id) {
            UserTiers t;
            t.type = KindOf(id);
            group->GetTiers()->AddResource(id, Pascal(Name("Tiers", id)).b, &t, sizeof t, nullptr);
        }
        for (int n = 0; n < kComptes; ++n) AddCompte(n);
    }

    void AddCompte(int n) {
        short position = 0;
        BenchCompte& compte = NewCompte(n, &position);
        for (short id = 1; id <= kTiers; ++id) {
            UserTiers t;
            t.type = KindOf(id);
            compte.GetTiers()->AddResource(id, Pascal(Name("Tiers", id)).b, &t, sizeof t, nullptr);
        }
        group->CheckModule(position, kVUVModuleTiers, true);
        group->CheckModule(position, kModuleTdB, true);
        for (int i = 0; i < kOperations; ++i) {
            Operation op = RandomOperation(2023, 4);
            op.tiers = short(1 + Pick(kTiers));
            compte.Append(op, {});
        }
    }
};

// Kept to the end: closed at exit, its accounts would have the group's totals reload them
// after the program's own statics are gone.
Book& Shared() {
    static Book* book = new Book;
    return *book;
}

// The clients list in a window, then the operations of one client from every account.
void BM_ClientsListWithOperations(benchmark::State& state) {
    Book& b = Shared();
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    window.GetCocoaWindow()->SetFrame(PlatformMakeRect(0, 0, 1200, 800));
    int64_t lines = 0, clients = 0, pick = 0;
    for (auto _ : state) {
        auto liste = std::make_unique<VUVUserListeClients>(*b.group);
        // Taken out of the window as a display does, before the list it shows.
        std::unique_ptr<CPDataViewerListView, VUVDetachingPaneDelete> view(
            liste->MakeListView(&window, nullptr, 300, 0).release());
        liste->IDataViewer(&window);
        clients = int64_t(liste->GetNbOfShownLines());
        const unsigned long line = 1 + (clients ? pick % clients : 0);
        const short client = short(liste->DataIndexToDataRef(liste->ListToDataIndex(line)));
        auto* filter = new VUVUserTiersTiersDetailFilter(*b.group, kVUVModuleTiers, false, true, 7, 2, 2, client);
        filter->SetShowSolde(true);
        VUVDetail* detail = VUVDetail::sCreateDetail(*b.group, filter, 1, nullptr, nullptr, true);
        lines = detail->GetNbOfItems();
        state.PauseTiming();
        delete detail;
        view.reset();
        liste.reset();
        ++pick;
        state.ResumeTiming();
    }
    state.counters["clients"] = double(clients);
    state.counters["lines"] = double(lines);
}

// A group table with its view, made from the shared group and computed from every
// operation at each pass; start sets it up in the window (its period among it).
template <class Make, class Start>
void TimeTable(benchmark::State& state, Make make, Start start) {
    Book& b = Shared();
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    window.GetCocoaWindow()->SetFrame(PlatformMakeRect(0, 0, 1200, 800));
    short rows = 0;
    for (auto _ : state) {
        auto table = make(*b.group);
        auto view = std::make_unique<CPTableView>(&table->GetTable(), &table->GetTopLeft(),
                                                  &table->GetColumnsHeader(), &table->GetRowsHeader(), &window,
                                                  nullptr, 1, 0, 0, 1200, 800, 0);
        view->ITableView();
        table->SetTableView(view.get());
        start(*table, &window);
        table->GetTable().UpdateBuffer();
        rows = view->GetNbOfRows();
        state.PauseTiming();
        table->SetTableView(nullptr);
        view.reset();
        table.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

// The dashboard with its view over 12 months, computed from every operation.
void BM_Dashboard12Months(benchmark::State& state) {
    TimeTable(
        state, [](VUVUserPreferences& group) { return std::make_unique<VUVUserTdB>(group, false); },
        [](VUVUserTdB& tdb, CPWindow* window) { tdb.IUserTdB(window); });
}

// The clients by month with its view over 12 months, computed from every operation.
void BM_ClientsByMonth12Months(benchmark::State& state) {
    TimeTable(
        state, [](VUVUserPreferences& group) { return std::make_unique<VUVUserClients>(group, false); },
        [](VUVUserClients& clients, CPWindow* window) {
            clients.IUserTiers(window);
            clients.DoCmdDefinePeriodLength(12);
        });
}

BENCHMARK(BM_ClientsListWithOperations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientsByMonth12Months)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dashboard12Months)->Unit(benchmark::kMillisecond);

} // namespace
