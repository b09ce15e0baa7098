// The group's deals by month over four open accounts of 25,000 operations each (one in
// ten split, one account in dollars), 500 third parties and 200 deals: the table of 12
// months made from nothing (its totals loaded from every operation), a period change
// with the table drawn again, and the lines behind one cell listed. Goals: under
// 200 ms, 100 ms and 50 ms. Release, median of three: 119 ms, 14 ms and 16 ms.
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "groupreports/VUVUserAffectations.h"
#include "mainwindow/VUVDetail.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "records/UserCompte.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/InvoiceGroup.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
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

std::string Name(const char* prefix, int n) { return std::string(prefix) + " " + std::to_string(n); }

struct Book {
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<PlatformHeadlessBackend> backend;
    std::unique_ptr<InvoiceGroup> group;
    std::vector<std::unique_ptr<BenchCompte>> comptes;
    std::mt19937 rng{126};

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    Book() {
        PlatformEventPump::Shared().Reset();
        PlatformWindowServer::Shared().Reset();
        backend = std::make_unique<PlatformHeadlessBackend>();
        PlatformSetTestClock(CPGetDate(15, 6, 2025));
        folder.Write("Groupe", "g");
        group = std::make_unique<InvoiceGroup>(folder.Spec("Groupe"));
        group->IUserPreferences(false, true, false, false);
        Devise dollar;
        dollar.taux = 0.8;
        group->GetDevises()->AddResource(group->GetDevises()->GetUniqueID(), Pascal("USD").b, dollar, nullptr);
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
    ~Book() {
        comptes.clear();
        group.reset();
        PlatformSetTestClock(std::nullopt);
    }

    void AddCompte(int n) {
        const std::string name = Name("Compte", n);
        folder.Write(name, "x");
        group->AddCompte(folder.Spec(name));
        auto compte = std::make_unique<BenchCompte>(name.c_str(), folder.path.c_str());
        compte->Open();
        if (n == 1) compte->SetCompteDevise(CPFourCC("USD "));
        for (short id = 1; id <= kAffaires; ++id) {
            UserAffaire a;
            compte->GetAffaires()->AddResource(id, Pascal(Name("Affaire", id)).b, &a, sizeof a, nullptr);
        }
        short position = 0;
        group->GetCompteIndex(*compte, &position);
        group->CheckModule(position, kModuleBilan, true);
        for (int i = 0; i < kOperations; ++i) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.date = CPGetDate(uint16_t(1 + Pick(28)), uint16_t(1 + Pick(12)), uint16_t(2023 + Pick(4)));
            PlatformDateTime fields;
            PlatformSecondsToDate(op.date, fields);
            op.mois = int16_t(fields.month);
            op.status = OpStatus(Pick(3));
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
            compte->Append(op, lines);
        }
        comptes.push_back(std::move(compte));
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
