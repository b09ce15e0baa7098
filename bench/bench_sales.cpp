// The sales table by article, the dashboard and the monthly business summary over a
// group of 5,000 invoices on 100 articles and an open account of 25,000 operations.
// Goals: the article table over 36 months in mode 6 under 10 ms; the dashboard over 24
// months in mode 4 under 2 ms; the summary computed under 40 ms and read again from
// its cache under 3 ms.
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "group/VUVUserTotaux.h"
#include "groupreports/VUVProUserSynthese.h"
#include "groupreports/VUVUserTdB.h"
#include "groupreports/VUVUserVentes.h"
#include "records/Categorie.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/InvoiceGroup.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"
#include "tests/support/MemoryUserPreferences.cpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kOperations = 25000, kFactures = 5000;
constexpr short kCategories = 60, kTiers = 200, kArticles = 100;

std::string Name(const char* prefix, int n) { return std::string(prefix) + " " + std::to_string(n); }

struct Book {
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<InvoiceGroup> group;
    std::unique_ptr<BenchCompte> compte;
    std::mt19937 rng{42};

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    uint32_t Date() { return CPGetDate(uint16_t(1 + Pick(28)), uint16_t(1 + Pick(12)), uint16_t(2022 + Pick(4))); }

    Book() {
        PlatformSetTestClock(CPGetDate(15, 6, 2025));
        folder.Write("Groupe", "g");
        group = std::make_unique<InvoiceGroup>(folder.Spec("Groupe"));
        group->IUserPreferences(false, true, false, false);
        for (short id = 1; id <= kCategories; ++id) {
            Categorie c;
            c.type = uint8_t(1 + id % 3);
            group->GetCategories()->AddResource(id, Pascal(Name("Categorie", id)).b, &c, sizeof c, nullptr);
        }
        for (short id = 1; id <= kTiers; ++id) {
            UserTiers t;
            t.type = uint8_t(1 + id % 5);
            group->GetTiers()->AddResource(id, Pascal(Name("Tiers", id)).b, &t, sizeof t, nullptr);
        }
        for (short id = 1; id <= kArticles; ++id) {
            Article a;
            group->GetArticles()->AddResource(id, Pascal(Name("Article", id)).b, &a, sizeof a, nullptr);
        }
        folder.Write("Compte", "x");
        group->AddCompte(folder.Spec("Compte"));
        compte = std::make_unique<BenchCompte>("Compte", folder.path.c_str());
        compte->Open();
        for (short id = 1; id <= kCategories; ++id) {
            Categorie c;
            c.type = uint8_t(1 + id % 3);
            compte->GetCategories()->AddResource(id, Pascal(Name("Categorie", id)).b, c, nullptr);
        }
        for (short id = 1; id <= kTiers; ++id) {
            UserTiers t;
            t.type = uint8_t(1 + id % 5);
            compte->GetTiers()->AddResource(id, Pascal(Name("Tiers", id)).b, t, nullptr);
        }
        for (int i = 0; i < kOperations; ++i) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.date = Date();
            op.mois = int16_t(CPGetMonth(op.date));
            op.status = OpStatus(Pick(3));
            op.categorie = short(1 + Pick(kCategories));
            op.tiers = short(Pick(kTiers));
            op.mode = short(Pick(3));
            compte->Append(op, {});
        }
        for (int n = 0; n < kFactures; ++n) {
            Facture f;
            f.header.etat = EtatFacture(1 + Pick(3));
            f.header.date = Date();
            f.header.mois = CPMonth(CPGetMonth(f.header.date));
            f.header.client = short(1 + Pick(kTiers));
            f.header.total_ht = Pick(100000) / 100.0;
            f.header.solde = f.header.total_ht;
            f.header.echeance = Date();
            for (int l = 0; l < 3; ++l) {
                LigneFacture ligne;
                ligne.article = short(1 + Pick(kArticles));
                ligne.quantity = 1 + Pick(10);
                ligne.pu = Pick(10000) / 100.0;
                f.lignes.AddItem(ligne);
            }
            group->Add(f);
        }
        group->GetUserTotaux()->LoadVentes();
        group->GetUserTotaux()->LoadTdB();
    }
    ~Book() {
        compte.reset();
        group.reset();
        PlatformSetTestClock(std::nullopt);
    }
};

Book& Shared() {
    static std::unique_ptr<Book> book = std::make_unique<Book>();
    return *book;
}

void BM_VentesParArticlesMode6Over36Months(benchmark::State& state) {
    Book& b = Shared();
    VUVUserVentesParArticles ventes(*b.group, false);
    ventes.GetPeriod() = CPMonthPeriod(CPGetDate(1, 1, 2023), CPGetDate(31, 12, 2025));
    ventes.SetDisplayMode(6);
    CPTable& table = ventes.GetTable();
    for (auto _ : state) {
        table.CellsChanged();
        table.UpdateBuffer();
    }
    state.counters["total"] = table.GetNumTotal(37, 1, nullptr, nullptr, nullptr);
}
BENCHMARK(BM_VentesParArticlesMode6Over36Months)->Unit(benchmark::kMillisecond);

void BM_TdBMode4Over24Months(benchmark::State& state) {
    Book& b = Shared();
    VUVUserTdB tdb(*b.group, false);
    tdb.GetPeriod() = CPMonthPeriod(CPGetDate(1, 1, 2024), CPGetDate(31, 12, 2025));
    tdb.SetDisplayMode(4);
    CPTable& table = tdb.GetTable();
    for (auto _ : state) {
        table.CellsChanged();
        table.UpdateBuffer();
    }
    state.counters["invoices"] = table.GetNumData(14, 25, 1, nullptr, nullptr, nullptr);
}
BENCHMARK(BM_TdBMode4Over24Months)->Unit(benchmark::kMillisecond);

void BM_SyntheseComputed(benchmark::State& state) {
    Book& b = Shared();
    VUVProUserSyntheseInfos infos;
    for (auto _ : state) VUVProUserSynthese::sCalculate(*b.group, nullptr, &infos);
    state.counters["recettes"] = infos.total.recettes;
}
BENCHMARK(BM_SyntheseComputed)->Unit(benchmark::kMillisecond);

void BM_SyntheseFromCache(benchmark::State& state) {
    Book& b = Shared();
    VUVProUserSynthese synthese(*b.group);
    VUVProUserSyntheseInfos infos;
    synthese.GetInfos(&infos);
    for (auto _ : state) synthese.GetInfos(&infos);
}
BENCHMARK(BM_SyntheseFromCache)->Unit(benchmark::kMicrosecond);

} // namespace
