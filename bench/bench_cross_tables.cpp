// The group's cross table of categories by allocations over four open accounts of 25,000
// operations each (one in ten split, one account in dollars), 200 categories and 40
// allocations: its three totalizers (the period, one and two years earlier) loaded from
// every account, every cell evaluated in the three-year mode, and one operation changed.
// Goals: under 300 ms, 30 ms and 50 µs.
#include "bench/BenchGroup.h"
#include "core/CPDates.h"
#include "groupreports/VUVUserSuiviCroise.h"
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
constexpr short kCategories = 200, kAffectations = 40;

std::string Name(const char* prefix, int n) {
    return std::string(prefix) + " " + std::to_string(n);
}

struct Book : BenchGroup {
    std::unique_ptr<CPWindow> window;
    std::unique_ptr<VUVUserCategoriesAffectationsSuiviCroise> table;
    std::unique_ptr<CPTableView> view;

    Book() : BenchGroup(83) {
        for (short id = 1; id <= kCategories; ++id) {
            Categorie c;
            c.type = uint8_t(1 + id % 2);
            group->GetCategories()->AddResource(id, Pascal(Name("Categorie", id)).b, &c, sizeof c, nullptr);
        }
        for (short id = 1; id <= kAffectations; ++id) {
            Affectation a;
            group->GetAffectations()->AddResource(id, Pascal(Name("Affectation", id)).b, &a, sizeof a, nullptr);
        }
        VUVCompteBilanCroisePrefs prefs;
        prefs.period.begin = CPGetDate(1, 1, 2025);
        prefs.period.end = CPGetDate(31, 12, 2025);
        prefs.displayMode = 5;
        group->SetPrefs(prefs);
        for (int n = 0; n < kComptes; ++n) AddCompte(n);
        table = std::make_unique<VUVUserCategoriesAffectationsSuiviCroise>(*group, false);
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
        window->GetCocoaWindow()->SetFrame(PlatformMakeRect(0, 0, 1200, 800));
        view = std::make_unique<CPTableView>(&table->GetTable(), &table->GetTopLeft(), &table->GetColumnsHeader(),
                                             &table->GetRowsHeader(), window.get(), nullptr, 1, 0, 0, 1200, 800, 0);
        view->ITableView();
        table->SetTableView(view.get());
        table->IUserSuiviCroise(window.get());
    }
    ~Book() {
        if (table) table->SetTableView(nullptr);
        view.reset();
        table.reset();
        window.reset();
    }

    void AddCompte(int n) {
        BenchCompte& compte = NewCompte(n);
        for (short id = 1; id <= kCategories; ++id)
            compte.GetCategories()->AddResource(id, Pascal(Name("Categorie", id)).b, Categorie{}, nullptr);
        for (short id = 1; id <= kAffectations; ++id)
            compte.GetAffectations()->AddResource(id, Pascal(Name("Affectation", id)).b, Affectation{}, nullptr);
        for (int i = 0; i < kOperations; ++i) {
            Operation op = RandomOperation(2022, 5);
            op.categorie = short(Pick(kCategories + 1));
            op.affectation = short(Pick(kAffectations + 1));
            std::vector<SousOperation> lines;
            if (Pick(10) == 0) {
                SousOperation line;
                line.montant = op.montant / 3;
                line.mois = op.mois;
                line.categorie = short(1 + Pick(kCategories));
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

void BM_ThreeTotalizersLoad(benchmark::State& state) {
    Book& b = Shared();
    for (auto _ : state)
        for (short back = 0; back < 3; ++back) b.table->GetTotaux(back).Reload();
    state.counters["cells"] = double(b.table->GetTotaux(0).GetItems().GetNumItems());
}
BENCHMARK(BM_ThreeTotalizersLoad)->Unit(benchmark::kMillisecond);

// Every cell of the three years' mode.
void BM_EveryCell(benchmark::State& state) {
    Book& b = Shared();
    for (auto _ : state) b.table->GetTable().UpdateBuffer();
    state.counters["rows"] = double(b.table->GetRowsHeader().GetNbOfHeaders());
    state.counters["columns"] = double(b.table->GetColumnsHeader().GetNbOfHeaders());
}
BENCHMARK(BM_EveryCell)->Unit(benchmark::kMillisecond);

// One operation changed: the three totalizers follow it.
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

} // namespace
