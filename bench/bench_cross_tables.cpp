// The group's cross table of categories by allocations over four open accounts of 25,000
// operations each (one in ten split, one account in dollars), 200 categories and 40
// allocations: its three totalizers (the period, one and two years earlier) loaded from
// every account, every cell evaluated in the three-year mode, and one operation changed.
// Goals: under 300 ms, 30 ms and 50 µs.
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "groupreports/VUVUserSuiviCroise.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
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

constexpr int kComptes = 4, kOperations = 25000;
constexpr short kCategories = 200, kAffectations = 40;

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
    std::unique_ptr<VUVUserCategoriesAffectationsSuiviCroise> table;
    std::unique_ptr<CPTableView> view;
    std::mt19937 rng{83};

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
        for (short id = 1; id <= kCategories; ++id)
            compte->GetCategories()->AddResource(id, Pascal(Name("Categorie", id)).b, Categorie{}, nullptr);
        for (short id = 1; id <= kAffectations; ++id)
            compte->GetAffectations()->AddResource(id, Pascal(Name("Affectation", id)).b, Affectation{}, nullptr);
        for (int i = 0; i < kOperations; ++i) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.date = CPGetDate(uint16_t(1 + Pick(28)), uint16_t(1 + Pick(12)), uint16_t(2022 + Pick(5)));
            PlatformDateTime fields;
            PlatformSecondsToDate(op.date, fields);
            op.mois = int16_t(fields.month);
            op.status = OpStatus(Pick(3));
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
            compte->Append(op, lines);
        }
        comptes.push_back(std::move(compte));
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
