// The group's allocations by month over four open accounts of 25,000 operations each
// (one in ten split, one account in dollars) and 200 allocations: the totalizer loaded
// from every account, one operation changed, one account unticked and ticked again (a
// totalizer without its table), and the table of 24 months recomputed. Goals: under
// 100 ms, 20 µs, 30 ms (each way) and 30 ms.
#include "bench/BenchGroup.h"
#include "core/CPDates.h"
#include "groupreports/VUVUserAffectations.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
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
constexpr short kAffectations = 200;

std::string Name(const char* prefix, int n) {
    return std::string(prefix) + " " + std::to_string(n);
}

struct Book : BenchGroup {
    std::unique_ptr<CPWindow> window;
    std::unique_ptr<VUVUserAffectationsTotaux> totaux;
    VUVUserAffectations* table = nullptr;
    std::unique_ptr<CPTableView> view;

    Book() : BenchGroup(74) {
        for (short id = 1; id <= kAffectations; ++id) {
            Affectation a;
            group->GetAffectations()->AddResource(id, Pascal(Name("Affectation", id)).b, &a, sizeof a, nullptr);
        }
        for (int n = 0; n < kComptes; ++n) AddCompte(n);
        totaux = std::make_unique<VUVUserAffectationsTotaux>(*group);
    }
    // The table comes once the totalizer alone was measured.
    void OpenTable() {
        if (table) return;
        totaux.reset();
        table = new VUVUserAffectations(*group, false);
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
        window->GetCocoaWindow()->SetFrame(PlatformMakeRect(0, 0, 1200, 800));
        view = std::make_unique<CPTableView>(&table->GetTable(), &table->GetTopLeft(), &table->GetColumnsHeader(),
                                             &table->GetRowsHeader(), window.get(), nullptr, 1, 0, 0, 1200, 800, 0);
        view->ITableView();
        table->SetTableView(view.get());
        table->IUserAffectations(window.get());
        table->DoCmdDefinePeriodLength(24);
    }
    ~Book() {
        if (table) table->SetTableView(nullptr);
        view.reset();
        delete table;
        window.reset();
    }

    void AddCompte(int n) {
        BenchCompte& compte = NewCompte(n);
        for (short id = 1; id <= kAffectations; ++id)
            compte.GetAffectations()->AddResource(id, Pascal(Name("Affectation", id)).b, Affectation{}, nullptr);
        for (int i = 0; i < kOperations; ++i) {
            Operation op = RandomOperation(2022, 5);
            op.affectation = short(1 + Pick(kAffectations));
            std::vector<SousOperation> lines;
            if (Pick(10) == 0) {
                SousOperation line;
                line.montant = op.montant / 3;
                line.mois = op.mois;
                line.affectation = short(1 + Pick(kAffectations));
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

void BM_TotalizerLoad(benchmark::State& state) {
    Book& b = Shared();
    for (auto _ : state) b.totaux->Reload();
    state.counters["cells"] = double(b.totaux->GetItems().GetNumItems());
}
BENCHMARK(BM_TotalizerLoad)->Unit(benchmark::kMillisecond);

// One operation changed: the totalizer books it.
void BM_OneChange(benchmark::State& state) {
    Book& b = Shared();
    BenchCompte& compte = *b.comptes[1];
    int32_t id = 1;
    for (auto _ : state) {
        id = id % int32_t(compte.Count()) + 1;
        Operation op;
        compte.GetOperation(id, &op);
        op.montant = op.montant + 1;
        compte.ModifyOperation(id, op);
    }
}
BENCHMARK(BM_OneChange)->Unit(benchmark::kMicrosecond);

// One account out of the allocation reports and back in: two times the goal.
void BM_AccountTicked(benchmark::State& state) {
    Book& b = Shared();
    for (auto _ : state) {
        b.group->CheckModule(3, kModuleBilan, false);
        b.group->CheckModule(3, kModuleBilan, true);
    }
}
BENCHMARK(BM_AccountTicked)->Unit(benchmark::kMillisecond);

void BM_Table24Months(benchmark::State& state) {
    Book& b = Shared();
    b.OpenTable();
    b.table->SetDisplayMode(1);
    for (auto _ : state) b.table->GetTable().UpdateBuffer();
    state.counters["rows"] = double(b.view->GetNbOfRows());
    state.counters["columns"] = double(b.view->GetNbOfColumns());
}
BENCHMARK(BM_Table24Months)->Unit(benchmark::kMillisecond);

} // namespace
