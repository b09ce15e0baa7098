// The VAT and category reports over the group totals' book with VAT rates: four open
// accounts of 25,000 operations each (one in ten with split lines), every operation with
// one of four rates. Each report walks every account, keeps its lines for a year, sorts
// and paginates them; goal: under 300 ms each.
#include "accounting/VUVUserAccountingReports.h"
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "records/Categorie.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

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
constexpr short kCategories = 60, kTiers = 200, kTaux = 4;

std::string Name(const char* prefix, int n) { return std::string(prefix) + " " + std::to_string(n); }

void SetText(unsigned char* dst, const std::string& text) { CPStrCopy(Pascal(text).b, dst); }

struct Book {
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<MemoryUserPreferences> group;
    std::vector<std::unique_ptr<BenchCompte>> comptes;
    std::mt19937 rng{42};

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    uint32_t Date() { return CPGetDate(uint16_t(1 + Pick(28)), uint16_t(1 + Pick(12)), uint16_t(2020 + Pick(6))); }

    Book() {
        folder.Write("Groupe", "g");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"));
        for (short id = 1; id <= kCategories; ++id) {
            Categorie c;
            c.type = uint8_t(1 + id % 2);
            SetText(c.noCompte, std::to_string(c.type == 1 ? 601000 + id : 701000 + id));
            group->GetCategories()->AddResource(id, Pascal(Name("Categorie", id)).b, &c, sizeof c, nullptr);
            if (id % 3) group->SetCategorieFamily(Pascal(Name("Categorie", id)).b, Pascal(Name("Famille", id % 5)).b,
                                                  true);
        }
        for (int n = 0; n < kComptes; ++n) AddCompte(n);
    }
    ~Book() {
        comptes.clear();
        group.reset();
    }

    void AddCompte(int n) {
        const std::string name = Name("Compte", n);
        folder.Write(name, "x");
        group->AddCompte(folder.Spec(name));
        auto compte = std::make_unique<BenchCompte>(name.c_str(), folder.path.c_str());
        compte->Open();
        if (n == 0) {
            // The tables are the group's: made once.
            for (short id = 1; id <= kCategories; ++id) {
                Categorie c;
                c.type = uint8_t(1 + id % 2);
                compte->GetCategories()->AddResource(id, Pascal(Name("Categorie", id)).b, c, nullptr);
            }
            for (short id = 1; id <= kTiers; ++id) {
                UserTiers t;
                t.type = uint8_t(1 + id % 2);
                compte->GetTiers()->AddResource(id, Pascal(Name("Tiers", id)).b, t, nullptr);
            }
            for (short id = 1; id <= kTaux; ++id) {
                TauxTVA t;
                t.affectation = uint8_t(id % 2 ? 1 : 4);
                t.typeOfTVA = uint8_t(id <= 2 ? 1 : 2);
                compte->GetTVAs()->AddResource(id, Pascal(Name("Taux", id)).b, t, nullptr);
            }
        }
        for (int i = 0; i < kOperations; ++i) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.montantTva = op.montant / 6;
            op.tva = short(1 + Pick(kTaux));
            op.date = Date();
            op.datePointe = op.date;
            op.status = Pick(4) ? kOpPointe : kOpPrevu;
            op.categorie = short(1 + Pick(kCategories));
            op.tiers = short(1 + Pick(kTiers));
            std::vector<SousOperation> lines;
            if (i % 10 == 0)
                for (int l = 0; l < 2; ++l) {
                    SousOperation line(op);
                    line.montant = op.montant / 2;
                    line.montantTva = op.montantTva / 2;
                    line.tva = op.tva;
                    line.categorie = short(1 + Pick(kCategories));
                    line.tiers = op.tiers;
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

template <class Report, class Infos> void BM_Paginate(benchmark::State& state) {
    Book& book = Shared();
    CPPrintFormat format;
    Infos s;
    s.debut = CPGetDate(1, 1, 2023);
    s.fin = CPGetDate(31, 12, 2023);
    s.whichComptes = 0;
    Report report(*book.group, s, format);
    short down = 0;
    for (auto _ : state) report.Paginate(format.GetDrawingRect(), nullptr, &down, nullptr);
    state.counters["pages"] = down;
    state.counters["lines"] = double(report.GetItems().size());
}
BENCHMARK(BM_Paginate<KMBTVAReport, KMBTVAReportInfos>)->Name("BM_PaginateTVAReport")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paginate<VUVCategoriesReport, VUVCategoriesReportInfos>)
    ->Name("BM_PaginateCategoriesReport")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paginate<VUVTiersReport, VUVTiersReportInfos>)
    ->Name("BM_PaginateTiersReport")
    ->Unit(benchmark::kMillisecond);

} // namespace
