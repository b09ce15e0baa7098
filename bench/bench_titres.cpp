// The securities portfolio of one account of 100,000 operations over five years, one in
// ten buying or selling one of its 200 securities: the table of the 200 rows and fourteen
// columns over a year computed whole. Goal: under 30 ms.
#include "accountmodules/VUVCompteTitres.h"
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "records/VUVCompteTotaux.h"
#include "tests/support/TestStrings.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kTitres = 200, kOperations = 100000;

struct Portfolio {
    BenchCompte compte;

    Portfolio() {
        compte.Open();
        for (int t = 0; t < kTitres; ++t) {
            Titre titre;
            titre.initialQuantity = 10;
            titre.initialSolde = 100;
            titre.initialPAMP = 10;
            titre.coursVente = 12;
            compte.GetTitres()->AddResource(short(t + 1), PStr("Titre " + std::to_string(t)).data, titre, nullptr);
        }
        compte.SetHasTitres(true);
        std::mt19937 rng(70);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        for (int n = 0; n < kOperations; ++n) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.date = CPGetDate(uint16_t(1 + pick(28)), uint16_t(1 + pick(12)), uint16_t(2022 + pick(5)));
            op.mois = int16_t(1 + pick(12));
            op.status = OpStatus(pick(3));
            if (n % 10 == 0) {
                op.isATitre = true;
                op.titre = short(1 + pick(kTitres));
                op.quantity = 1 + pick(5);
            }
            compte.Append(op, {});
        }
        compte.GetTotaux()->Reset();
        compte.GetTotaux()->Preload();
    }
};

struct Shown {
    Portfolio portfolio;
    VUVCompteTitres module{portfolio.compte, false};
    Shown() {
        module.GetPeriod() = CPMonthPeriod(1, 2025, 12, 2025);
        module.GetTable().UpdateBuffer();
    }
};

void BM_Securities200Over100000Operations(benchmark::State& state) {
    Shown shown;
    for (auto _ : state) shown.module.GetTable().UpdateBuffer();
    state.counters["rows"] = shown.module.GetTable().GetRows().GetNbOfDataHeaders();
}
BENCHMARK(BM_Securities200Over100000Operations)->Unit(benchmark::kMillisecond);


} // namespace
