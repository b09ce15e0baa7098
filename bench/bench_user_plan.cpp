// The chart of accounts over a group of 2,000 third parties, 60 categories and five
// open accounts each holding the same records: the rows rebuilt from the records
// (goal: under 30 ms), and every cell's text read as the grid draws them. Then a group
// of 300 closed accounts: every column header's name, as a grid scrolled across draws them.
#include "accounting/VUVUserPlan.h"
#include "bench/BenchCompte.h"
#include "records/Categorie.h"
#include "records/UserCompte.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"
#include "tests/support/MemoryUserPreferences.cpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kComptes = 5;
constexpr short kCategories = 60, kTiers = 2000;

std::string Name(const char* prefix, int n) { return std::string(prefix) + " " + std::to_string(n); }

struct Book {
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<MemoryUserPreferences> group;
    std::vector<std::unique_ptr<BenchCompte>> comptes;

    static void Records(CPResourceSet* categories, CPResourceSet* tiers, bool numbered) {
        for (short id = 1; id <= kCategories; ++id) {
            Categorie c;
            c.type = uint8_t(1 + id % 3);
            if (numbered) CPStrCopy(Pascal(std::to_string(601000 + id)).b, c.noCompte);
            categories->AddResource(id, Pascal(Name("Categorie", id)).b, &c, sizeof c, nullptr);
        }
        for (short id = 1; id <= kTiers; ++id) {
            UserTiers t;
            t.type = uint8_t(1 + id % 3);
            if (numbered) CPStrCopy(Pascal("411" + std::to_string(id)).b, t.noCompte);
            tiers->AddResource(id, Pascal(Name("Tiers", id)).b, &t, sizeof t, nullptr);
        }
    }

    Book() {
        folder.Write("Groupe", "g");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"));
        Records(group->GetCategories(), group->GetTiers(), true);
        for (int n = 0; n < kComptes; ++n) {
            const std::string name = Name("Compte", n);
            folder.Write(name, "x");
            group->AddCompte(folder.Spec(name));
            auto compte = std::make_unique<BenchCompte>(name.c_str(), folder.path.c_str());
            compte->Open();
            Records(compte->GetCategories(), compte->GetTiers(), n % 2 == 0);
            comptes.push_back(std::move(compte));
        }
    }
    ~Book() {
        comptes.clear();
        group.reset();
    }
};

Book& Shared() {
    static std::unique_ptr<Book> book = std::make_unique<Book>();
    return *book;
}

void BM_PlanRows(benchmark::State& state) {
    Book& book = Shared();
    VUVUserPlan plan(*book.group, false);
    for (auto _ : state) plan.Rebuild();
    state.counters["rows"] = plan.GetNbOfPlanItems();
    state.counters["documents"] = plan.GetNbOfDocuments();
}
BENCHMARK(BM_PlanRows)->Unit(benchmark::kMillisecond);

void BM_PlanCells(benchmark::State& state) {
    Book& book = Shared();
    VUVUserPlan plan(*book.group, false);
    plan.Rebuild();
    const short rows = plan.GetNbOfPlanItems(), columns = plan.GetNbOfDocuments();
    for (auto _ : state) {
        Str255 text;
        RGBColor colour{};
        unsigned char style = 0;
        CPHJustif justif{};
        for (short r = 1; r <= rows; ++r)
            for (short c = 1; c <= columns; ++c)
                plan.GetPlanTable().GetStringData(r, c, 1, text, &colour, &style, &justif);
        benchmark::DoNotOptimize(text);
    }
    state.counters["cells"] = double(rows) * columns;
}
BENCHMARK(BM_PlanCells)->Unit(benchmark::kMillisecond);

// Argument: the closed accounts of the group.
void BM_PlanColumnHeaders(benchmark::State& state) {
    TempFolder folder;
    FakeContainer container;
    folder.Write("Groupe", "g");
    MemoryUserPreferences group(folder.Spec("Groupe"));
    for (int n = 0; n < state.range(0); ++n) {
        const std::string name = Name("Ferme", n);
        folder.Write(name, "x");
        group.AddCompte(folder.Spec(name));
    }
    VUVUserPlan plan(group, false);
    plan.Rebuild();
    CPTableHeader& columns = plan.GetColumnsHeader();
    const short count = columns.GetNbOfDataHeaders();
    for (auto _ : state) {
        Str255 text;
        unsigned char style = 0;
        for (short c = 1; c <= count; ++c) columns.GetHeaderName(c, text, &style, nullptr);
        benchmark::DoNotOptimize(text);
    }
    state.counters["columns"] = count;
}
BENCHMARK(BM_PlanColumnHeaders)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
