// The group budget over four open accounts of 25,000 operations each (one in dollars)
// whose 60 categories are 60 budget posts: the table of 60 posts over 24 months in the
// mode with three years of actual amounts recomputed; a formula applied to 60 x 12
// cells and undone; one operation changed and the table following it. Goals: under
// 5 ms, 20 ms and 2 ms.
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "group/VUVUserTotaux.h"
#include "groupreports/VUVBudgetActions.h"
#include "groupreports/VUVUserBudget.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/InvoiceGroup.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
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

struct Book {
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<PlatformHeadlessBackend> backend;
    std::unique_ptr<InvoiceGroup> group;
    std::vector<std::unique_ptr<BenchCompte>> comptes;
    std::unique_ptr<CPWindow> window;
    VUVUserBudget* budget = nullptr;
    std::unique_ptr<CPTableView> view;
    std::mt19937 rng{42};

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
        for (short id = 1; id <= kPostes; ++id) {
            Categorie c;
            compte->GetCategories()->AddResource(id, Pascal(Name("Categorie", id)).b, c, nullptr);
        }
        for (int i = 0; i < kOperations; ++i) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.date = CPGetDate(uint16_t(1 + Pick(28)), uint16_t(1 + Pick(12)), uint16_t(2022 + Pick(5)));
            PlatformDateTime fields;
            PlatformSecondsToDate(op.date, fields);
            op.mois = int16_t(fields.month);
            op.status = OpStatus(Pick(3));
            op.categorie = short(1 + Pick(kPostes));
            compte->Append(op, {});
        }
        comptes.push_back(std::move(compte));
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
