// The group's third parties over four open accounts of 25,000 operations each (one
// account in dollars) and 2,000 third parties of every kind: the clients list made with
// one client's operations listed below it, and the dashboard's table of 12 months made
// from nothing. Goals: under 200 ms and 150 ms.
#include "bench/BenchCompte.h"
#include "business/VUVUserListeTiers.h"
#include "business/VUVUserTiersDetailFilters.h"
#include "core/CPDates.h"
#include "groupreports/VUVUserTdB.h"
#include "mainwindow/VUVDetail.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "records/UserCompte.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/InvoiceGroup.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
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

std::string Name(const char* prefix, int n) { return std::string(prefix) + " " + std::to_string(n); }
// Kinds in turn: clients, suppliers, employees, others, partners.
TypeOfTiers KindOf(short id) { return TypeOfTiers(1 + id % 5); }

struct Book {
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<PlatformHeadlessBackend> backend;
    std::unique_ptr<InvoiceGroup> group;
    std::vector<std::unique_ptr<BenchCompte>> comptes;
    std::mt19937 rng{128};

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
        for (short id = 1; id <= kTiers; ++id) {
            UserTiers t;
            t.type = KindOf(id);
            group->GetTiers()->AddResource(id, Pascal(Name("Tiers", id)).b, &t, sizeof t, nullptr);
        }
        for (int n = 0; n < kComptes; ++n) AddCompte(n);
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
        for (short id = 1; id <= kTiers; ++id) {
            UserTiers t;
            t.type = KindOf(id);
            compte->GetTiers()->AddResource(id, Pascal(Name("Tiers", id)).b, &t, sizeof t, nullptr);
        }
        short position = 0;
        group->GetCompteIndex(*compte, &position);
        group->CheckModule(position, kVUVModuleTiers, true);
        group->CheckModule(position, kModuleTdB, true);
        for (int i = 0; i < kOperations; ++i) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.date = CPGetDate(uint16_t(1 + Pick(28)), uint16_t(1 + Pick(12)), uint16_t(2023 + Pick(4)));
            PlatformDateTime fields;
            PlatformSecondsToDate(op.date, fields);
            op.mois = int16_t(fields.month);
            op.status = OpStatus(Pick(3));
            op.tiers = short(1 + Pick(kTiers));
            compte->Append(op, {});
        }
        comptes.push_back(std::move(compte));
    }
};

Book& Shared() {
    static std::unique_ptr<Book> book = std::make_unique<Book>();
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
        std::unique_ptr<CPDataViewerListView> view = liste->MakeListView(&window, nullptr, 300, 0);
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

// The dashboard with its view over 12 months, computed from every operation.
void BM_Dashboard12Months(benchmark::State& state) {
    Book& b = Shared();
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    window.GetCocoaWindow()->SetFrame(PlatformMakeRect(0, 0, 1200, 800));
    short rows = 0;
    for (auto _ : state) {
        auto tdb = std::make_unique<VUVUserTdB>(*b.group, false);
        auto view = std::make_unique<CPTableView>(&tdb->GetTable(), &tdb->GetTopLeft(), &tdb->GetColumnsHeader(),
                                                  &tdb->GetRowsHeader(), &window, nullptr, 1, 0, 0, 1200, 800, 0);
        view->ITableView();
        tdb->SetTableView(view.get());
        tdb->IUserTdB(&window);
        tdb->GetTable().UpdateBuffer();
        rows = view->GetNbOfRows();
        state.PauseTiming();
        tdb->SetTableView(nullptr);
        view.reset();
        tdb.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

BENCHMARK(BM_ClientsListWithOperations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dashboard12Months)->Unit(benchmark::kMillisecond);

} // namespace
