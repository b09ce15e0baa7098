// The group's deals by month over four open accounts of 25,000 operations each (one in
// ten split, one account in dollars), 500 third parties and 200 deals: the table of 12
// months made from nothing (its totals loaded from every operation), a period change
// with the table drawn again, and the lines behind one cell listed. Goals: under
// 200 ms, 100 ms and 50 ms. Release, median of three: 119 ms, 14 ms and 16 ms.
#include "bench/BenchGroup.h"
#include "core/CPDates.h"
#include "groupreports/VUVUserAffectations.h"
#include "mainwindow/VUVDetail.h"
#include "platform/wm/PlatformWindow.h"
#include "records/UserCompte.h"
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

constexpr int kComptes = 4, kOperations = 25000, kTiers = 500;
constexpr short kAffaires = 200;

struct Book : BenchGroup {
    Book() : BenchGroup(126) {
        for (short id = 1; id <= kAffaires; ++id) {
            UserAffaire a;
            group->GetAffaires()->AddResource(id, Pascal(Name("Affaire", id)).b, &a, sizeof a, nullptr);
        }
        for (int n = 0; n < kComptes; ++n) AddCompte(n);
        VUVUserAffairesPrefs prefs;
        group->GetPrefs(&prefs);
        prefs.period.begin = CPGetDate(1, 1, 2025);
        prefs.period.end = CPGetDate(31, 12, 2025);
        group->SetPrefs(prefs);
    }

    void AddCompte(int n) {
        BenchCompte& compte = NewCompte(n);
        for (short id = 1; id <= kAffaires; ++id) {
            UserAffaire a;
            compte.GetAffaires()->AddResource(id, Pascal(Name("Affaire", id)).b, &a, sizeof a, nullptr);
        }
        short position = 0;
        group->GetCompteIndex(compte, &position);
        group->CheckModule(position, kModuleBilan, true);
        for (int i = 0; i < kOperations; ++i) {
            Operation op = RandomOperation(2023, 4);
            op.tiers = short(1 + Pick(kTiers));
            op.affaire = short(1 + Pick(kAffaires));
            std::vector<SousOperation> lines;
            if (Pick(10) == 0) {
                SousOperation line;
                line.montant = op.montant / 3;
                line.mois = op.mois;
                line.affaire = short(1 + Pick(kAffaires));
                lines.push_back(line);
            }
            compte.Append(op, lines);
        }
    }
};

Book& Shared() {
    static std::unique_ptr<Book> book = std::make_unique<Book>();
    return *book;
}

// The table with its view, as a display makes them.
struct Table {
    std::unique_ptr<CPWindow> window;
    VUVUserAffaires* report = nullptr;
    std::unique_ptr<CPTableView> view;

    explicit Table(Book& b) {
        report = new VUVUserAffaires(*b.group, false);
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
        window->GetCocoaWindow()->SetFrame(PlatformMakeRect(0, 0, 1200, 800));
        view = std::make_unique<CPTableView>(&report->GetTable(), &report->GetTopLeft(), &report->GetColumnsHeader(),
                                             &report->GetRowsHeader(), window.get(), nullptr, 1, 0, 0, 1200, 800, 0);
        view->ITableView();
        report->SetTableView(view.get());
        report->IUserAffaires(window.get());
        report->GetTable().UpdateBuffer();
    }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    ~Table() {
        report->SetTableView(nullptr);
        view.reset();
        delete report;
        window.reset();
    }
};

void BM_DealsTable12Months(benchmark::State& state) {
    Book& b = Shared();
    short rows = 0, columns = 0;
    for (auto _ : state) {
        auto t = std::make_unique<Table>(b);
        rows = t->view->GetNbOfRows();
        columns = t->view->GetNbOfColumns();
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["columns"] = columns;
}

// The next period, the table computed and drawn again.
void BM_PeriodChange(benchmark::State& state) {
    Book& b = Shared();
    Table t(b);
    for (auto _ : state) {
        t.report->GoToNextPeriod();
        t.report->GetTable().UpdateBuffer();
        t.window->GetCocoaWindow()->Display();
    }
}

// One deal's month: the lines behind the cell, read from every account.
void BM_CellDetail(benchmark::State& state) {
    Book& b = Shared();
    Table t(b);
    int64_t lines = 0;
    short row = 1;
    for (auto _ : state) {
        row = short(row % kAffaires + 1);
        CPCellViewer* cell = t.report->GetAffectationsTable().OpenCell(row, 6, 1, false);
        auto* filter = dynamic_cast<VUVDetailFilter*>(cell);
        VUVDetail* detail = VUVDetail::sCreateDetail(*b.group, filter, 1, nullptr, nullptr, true);
        lines = detail->GetNbOfItems();
        state.PauseTiming();
        delete detail;
        state.ResumeTiming();
    }
    state.counters["lines"] = double(lines);
}

BENCHMARK(BM_DealsTable12Months)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeriodChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellDetail)->Unit(benchmark::kMillisecond);

} // namespace
