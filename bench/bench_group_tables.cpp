// The group tables over four open accounts of 25,000 operations each (one account in
// dollars): 50 saved filters over 24 months beside two earlier years, 200 securities
// (50 per account, each bought and sold a few times), and the balances of 300 accounts
// (the four open ones and 296 closed ones read from the accounts list), and 500 fixed
// assets over 15 fiscal years. Each measure recomputes the whole table. Goals: 5 ms,
// 10 ms, 5 ms and 10 ms.
#include "accounting/VUVUserImmos.h"
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "groupreports/VUVUserFiltres.h"
#include "groupreports/VUVUserSoldes.h"
#include "groupreports/VUVUserTitres.h"
#include "group/VUVUserTotaux.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "records/UserCompte.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionMask.h"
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

constexpr int kComptes = 4, kOperations = 25000, kFilters = 50, kTitresPerCompte = 50, kClosed = 296;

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
    std::mt19937 rng{82};
    short set = 0;

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    Book() {
        PlatformEventPump::Shared().Reset();
        PlatformWindowServer::Shared().Reset();
        backend = std::make_unique<PlatformHeadlessBackend>();
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        PlatformSetTestClock(CPGetDate(15, 6, 2026));
        folder.Write("Groupe", "g");
        group = std::make_unique<InvoiceGroup>(folder.Spec("Groupe"));
        group->IUserPreferences(false, true, false, false);
        Devise dollar;
        dollar.taux = 0.8;
        group->GetDevises()->AddResource(group->GetDevises()->GetUniqueID(), Pascal("USD").b, dollar, nullptr);
        for (int n = 0; n < kComptes; ++n) AddCompte(n);
        // Filters of every operation, each under one set.
        const int32_t none = 0;
        set = group->GetFiltersSets()->GetUniqueID();
        group->GetFiltersSets()->AddResource(set, Pascal("Tous").b, &none, sizeof none, nullptr);
        VUVSelectionMask mask;
        mask.ISelectionMask();
        for (int n = 0; n < kFilters; ++n) {
            const short id = group->GetFilters()->GetUniqueID();
            group->GetFilters()->AddResource(id, Pascal(Name("Filtre", n)).b, &mask, sizeof mask, nullptr);
            group->GetFiltersSets()->SetSupResourceID(id, set);
        }
        // Closed accounts with the figures the list keeps.
        for (int n = 0; n < kClosed; ++n) {
            const std::string name = Name("Ferme", n);
            folder.Write(name, "x");
            const short position = group->AddCompte(folder.Spec(name));
            UserCompte entry;
            group->GetCompteInfos(position, &entry);
            entry.reports.pointe = n;
            entry.sums.engage = 2 * n;
            group->SetCompteInfos(position, entry);
        }
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    }
    ~Book() {
        window.reset();
        comptes.clear();
        group.reset();
        PlatformSetTestClock(std::nullopt);
        gRecordHooks.selectionModule = nullptr;
    }

    void AddCompte(int n) {
        const std::string name = Name("Compte", n);
        folder.Write(name, "x");
        group->AddCompte(folder.Spec(name));
        auto compte = std::make_unique<BenchCompte>(name.c_str(), folder.path.c_str());
        compte->Open();
        if (n == 1) compte->SetCompteDevise(CPFourCC("USD "));
        for (int t = 0; t < kTitresPerCompte; ++t) {
            Titre titre;
            titre.initialQuantity = 10;
            titre.initialSolde = 100;
            titre.initialPAMP = 10;
            titre.coursVente = 12;
            compte->GetTitres()->AddResource(short(t + 1), Pascal(Name("Titre", t)).b, titre, nullptr);
        }
        compte->SetHasTitres(true);
        for (int i = 0; i < kOperations; ++i) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.date = CPGetDate(uint16_t(1 + Pick(28)), uint16_t(1 + Pick(12)), uint16_t(2022 + Pick(5)));
            PlatformDateTime fields;
            PlatformSecondsToDate(op.date, fields);
            op.mois = int16_t(fields.month);
            op.status = OpStatus(Pick(3));
            // One operation in a hundred buys or sells a security.
            if (Pick(100) == 0) {
                op.isATitre = true;
                op.titre = short(1 + Pick(kTitresPerCompte));
                op.quantity = 1 + Pick(5);
            }
            compte->Append(op, {});
        }
        comptes.push_back(std::move(compte));
    }

    // A module's table in a view, as a window shows it.
    template <class Module> struct Shown {
        Module* module;
        std::unique_ptr<CPTableView> view;
        Shown(Book& b, Module* m) : module(m) {
            view = std::make_unique<CPTableView>(&m->GetTable(), &m->GetTopLeft(), &m->GetColumnsHeader(),
                                                 &m->GetRowsHeader(), b.window.get(), nullptr, 1, 0, 0, 1200, 800, 0);
            view->ITableView();
            m->SetTableView(view.get());
        }
        ~Shown() {
            module->SetTableView(nullptr);
            view.reset();
            delete module;
        }
    };
};

Book& Shared() {
    static std::unique_ptr<Book> book = std::make_unique<Book>();
    return *book;
}

void BM_Filters24MonthsThreeYears(benchmark::State& state) {
    Book& b = Shared();
    auto* filtres = new VUVUserFiltres(*b.group, false);
    Book::Shown<VUVUserFiltres> shown(b, filtres);
    filtres->IUserFiltres(b.window.get());
    filtres->SelectFiltersSet(b.set);
    filtres->DoCmdDefinePeriodLength(24);
    filtres->SetDisplayMode(5);
    for (auto _ : state) filtres->GetTable().UpdateBuffer();
    state.counters["rows"] = double(filtres->GetRowsHeader().GetNbOfDataHeaders());
    state.counters["columns"] = double(filtres->GetColumnsHeader().GetNbOfDataHeaders());
}
BENCHMARK(BM_Filters24MonthsThreeYears)->Unit(benchmark::kMillisecond);

void BM_Securities(benchmark::State& state) {
    Book& b = Shared();
    auto* titres = new VUVUserTitres(*b.group, false);
    Book::Shown<VUVUserTitres> shown(b, titres);
    titres->IUserTitres(b.window.get());
    for (auto _ : state) titres->GetTable().UpdateBuffer();
    state.counters["rows"] = double(titres->GetRowsHeader().GetNbOfDataHeaders());
}
BENCHMARK(BM_Securities)->Unit(benchmark::kMillisecond);

void BM_Balances(benchmark::State& state) {
    Book& b = Shared();
    auto* soldes = new VUVUserSoldes(*b.group, false);
    Book::Shown<VUVUserSoldes> shown(b, soldes);
    soldes->ISoldeGlobal(b.window.get());
    for (auto _ : state) soldes->GetTable().UpdateBuffer();
    state.counters["rows"] = double(soldes->GetRowsHeader().GetNbOfDataHeaders());
}
BENCHMARK(BM_Balances)->Unit(benchmark::kMillisecond);

// Linear and declining-balance assets bought from 2012 to 2021 over one to five years,
// one in ten sold: their depreciation spans the fiscal years 2012 to 2026.
void BM_FixedAssets(benchmark::State& state) {
    Book& b = Shared();
    CPResourceSet* set = b.group->GetImmobilisations();
    if (set->GetResourcesCount() == 0)
        for (int n = 0; n < 500; ++n) {
            Immobilisation immo;
            immo.dateAchat = CPGetDate(uint16_t(1 + b.Pick(28)), uint16_t(1 + b.Pick(12)), uint16_t(2012 + n % 10));
            immo.montantAchat = 500 + b.Pick(50000);
            immo.type = uint8_t(1 + n % 2);
            immo.duree = 12 * (1 + b.Pick(5));
            if (n % 10 == 0) {
                immo.sortie = true;
                immo.dateSortie = immo.dateAchat + 400 * 86400u;
                immo.montantCession = immo.montantAchat / 3;
            }
            set->AddResource(set->GetUniqueID(), Pascal(Name("Immobilisation", n)).b, &immo, sizeof immo, nullptr);
        }
    auto* immos = new VUVUserImmos(*b.group, false);
    Book::Shown<VUVUserImmos> shown(b, immos);
    immos->IUserImmos(b.window.get());
    for (auto _ : state) immos->GetTable().UpdateBuffer();
    state.counters["rows"] = double(immos->GetNbOfImmos());
    state.counters["years"] = double(immos->GetNbOfExercices());
}
BENCHMARK(BM_FixedAssets)->Unit(benchmark::kMillisecond);

} // namespace
