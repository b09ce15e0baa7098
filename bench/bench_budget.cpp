// The group budget over four open accounts of 25,000 operations each (one in dollars)
// whose 60 categories are 60 budget posts: the table of 60 posts over 24 months in the
// mode with three years of actual amounts recomputed; a formula applied to 60 x 12
// cells and undone; one operation changed and the table following it. Goals: under
// 5 ms, 20 ms and 2 ms.
#include "bench/BenchGroup.h"
#include "core/CPDates.h"
#include "group/VUVUserTotaux.h"
#include "groupreports/VUVBudgetActions.h"
#include "groupreports/VUVUserBudget.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "ui/CPTableSelection.h"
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
constexpr short kPostes = 60;

std::string Name(const char* prefix, int n) {
    return std::string(prefix) + " " + std::to_string(n);
}

struct Book : BenchGroup {
    std::unique_ptr<CPWindow> window;
    VUVUserBudget* budget = nullptr;
    std::unique_ptr<CPTableView> view;

    Book() : BenchGroup(42) {
        for (short id = 1; id <= kPostes; ++id) {
            Categorie c;
            c.type = uint8_t(1 + id % 2);
            group->GetCategories()->AddResource(id, Pascal(Name("Categorie", id)).b, &c, sizeof c, nullptr);
            group->SetCategoriePoste(Pascal(Name("Categorie", id)).b, Pascal(Name("Poste", id)).b, true);
        }
        for (int n = 0; n < kComptes; ++n) AddCompte(n);
        budget = new VUVUserBudget(*group, false);
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
        window->GetCocoaWindow()->SetFrame(PlatformMakeRect(0, 0, 1200, 800));
        budget->IUserBudget(window.get());
        view = std::make_unique<CPTableView>(&budget->GetTable(), &budget->GetTopLeft(), &budget->GetColumnsHeader(),
                                             &budget->GetRowsHeader(), window.get(), nullptr, 1, 0, 0, 1200, 800, 0);
        view->ITableView();
        budget->SetTableView(view.get());
        budget->DoCmdDefinePeriodLength(24);
    }
    ~Book() {
        budget->SetTableView(nullptr);
        view.reset();
        delete budget;
        window.reset();
    }

    void AddCompte(int n) {
        BenchCompte& compte = NewCompte(n);
        for (short id = 1; id <= kPostes; ++id) {
            Categorie c;
            compte.GetCategories()->AddResource(id, Pascal(Name("Categorie", id)).b, c, nullptr);
        }
        for (int i = 0; i < kOperations; ++i) {
            Operation op = RandomOperation(2022, 5);
            op.categorie = short(1 + Pick(kPostes));
            compte.Append(op, {});
        }
    }
};

Book& Shared() {
    static std::unique_ptr<Book> book = std::make_unique<Book>();
    return *book;
}

void BM_Mode6TwoYears(benchmark::State& state) {
    Book& b = Shared();
    b.budget->SetDisplayMode(6);
    for (auto _ : state) b.budget->GetTable().UpdateBuffer();
    state.counters["rows"] = double(b.view->GetNbOfRows());
    state.counters["columns"] = double(b.view->GetNbOfColumns());
}
BENCHMARK(BM_Mode6TwoYears)->Unit(benchmark::kMillisecond);

// A formula on twelve months of every post, then undone.
void BM_ApplyAndUndo(benchmark::State& state) {
    Book& b = Shared();
    b.budget->SetDisplayMode(1);
    CPTableSelectionItems items;
    for (short row = 1; row <= kPostes; ++row)
        for (short month = 1; month <= 12; ++month) items.AddItem(CPTableSelectionItem{month, row});
    b.view->GetSelection()->LoadSelection(items, CPTableSelectionItem{1, 1});
    const unsigned char formula[] = "\x0bREALISE()*2";
    for (auto _ : state) {
        b.budget->ApplyText(formula);
        b.budget->DoCommand(kVUVUndoCommand);
    }
}
BENCHMARK(BM_ApplyAndUndo)->Unit(benchmark::kMillisecond);

// One operation changed: the engine books it, the table recomputes.
void BM_OneOperationChanged(benchmark::State& state) {
    Book& b = Shared();
    b.budget->SetDisplayMode(1);
    BenchCompte& compte = *b.comptes[0];
    int32_t id = 1;
    for (auto _ : state) {
        id = id % int32_t(compte.Count()) + 1;
        Operation op;
        compte.GetOperation(id, &op);
        op.montant = op.montant + 1;
        // The engine's news recomputes the table.
        compte.ModifyOperation(id, op);
    }
}
BENCHMARK(BM_OneOperationChanged)->Unit(benchmark::kMillisecond);

} // namespace
