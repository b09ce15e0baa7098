// The account's cross table over an in-memory account of 100,000 operations, one in ten
// with split lines, 300 categories and 40 allocations: the table made (its three years
// of totals loaded, then every cell), the period moved (the three totals loaded again),
// and one change of an operation. The peer is the account's own totals engine loading
// the same operations once. Goal: the three totals under 200 ms.
#include "accountmodules/VUVCompteBilanCroise.h"
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "records/VUVCompteTotaux.h"
#include "records/VUVCompteReferenceSets.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryResourceStorage.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kCategories = 300, kAllocations = 40;

void Name(const std::string& name, Str255 text) {
    text[0] = uint8_t(name.size());
    std::memcpy(text + 1, name.data(), name.size());
}

struct Account {
    BenchCompte compte;
    std::vector<int32_t> ids;

    Account() {
        compte.Open();
        for (short id = 1; id <= kCategories; ++id) {
            Categorie record;
            record.type = TypeOfCategorie(1 + id % 3);
            Str255 text = {};
            Name("Categorie " + std::to_string(id), text);
            compte.GetCategories()->AddResource(id, text, record, nullptr);
        }
        for (short id = 1; id <= kAllocations; ++id) {
            Str255 text = {};
            Name("Affectation " + std::to_string(id), text);
            compte.GetAffectations()->AddResource(id, text, Affectation(), nullptr);
        }
        std::mt19937 rng(112);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        for (int n = 0; n < 100000; ++n) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.montantTva = pick(4) == 0 ? op.montant * 0.2 : 0;
            op.date = CPGetDate(uint16_t(1 + pick(28)), uint16_t(1 + pick(12)), uint16_t(2023 + pick(4)));
            op.mois = int16_t(1 + pick(12));
            op.status = OpStatus(pick(3));
            op.categorie = short(1 + pick(kCategories));
            op.affectation = short(pick(kAllocations + 1));
            std::vector<SousOperation> lines;
            if (n % 10 == 0)
                for (int l = 0; l < 2; ++l) {
                    SousOperation line(op);
                    line.montant = op.montant / 4;
                    line.categorie = short(1 + pick(kCategories));
                    line.affectation = short(pick(kAllocations + 1));
                    line.mois = int16_t(1 + pick(12));
                    lines.push_back(line);
                }
            compte.Append(op, lines);
            ids.push_back(int32_t(compte.Count()));
        }
        // The table starts on 2026.
        VUVCompteBilanCroisePrefs prefs;
        prefs.period.begin = CPGetDate(1, 1, 2026);
        prefs.period.end = CPGetDate(31, 12, 2026);
        compte.SetPrefs(prefs);
    }
};

// One account for every benchmark of the run, made by the first.
struct SharedAccount {
    static Account& Get() {
        if (!sAccount) sAccount = std::make_unique<Account>();
        return *sAccount;
    }
    static inline std::unique_ptr<Account> sAccount;
};

// The table made: three totals loaded, then every cell of every row.
void BM_CrossTableOpen(benchmark::State& state) {
    Account& account = SharedAccount::Get();
    for (auto _ : state) {
        VUVCompteBilanCroise croise(account.compte, false);
        croise.GetTable().UpdateBuffer();
        benchmark::DoNotOptimize(croise.GetTotaux(0).GetItems().GetNumItems());
    }
}
BENCHMARK(BM_CrossTableOpen)->Unit(benchmark::kMillisecond);

// The period moved forward and back by its length: the three totals load again.
void BM_CrossTableMovePeriod(benchmark::State& state) {
    Account& account = SharedAccount::Get();
    VUVCompteBilanCroise croise(account.compte, false);
    bool forward = false;
    for (auto _ : state) {
        (forward = !forward) ? croise.GoToPrevPeriod() : croise.GoToNextPeriod();
        benchmark::DoNotOptimize(croise.GetTotaux(2).GetItems().GetNumItems());
    }
}
BENCHMARK(BM_CrossTableMovePeriod)->Unit(benchmark::kMillisecond);

// One operation changed: the three totals follow and the table evaluates its row again.
void BM_CrossTableAfterOneChange(benchmark::State& state) {
    Account& account = SharedAccount::Get();
    VUVCompteBilanCroise croise(account.compte, false);
    croise.SetDisplayMode(5);
    croise.GetTable().UpdateBuffer();
    size_t n = 0;
    for (auto _ : state) {
        const int32_t id = account.ids[(n++ * 7919) % account.ids.size()];
        Operation op;
        account.compte.GetOperation(id, &op);
        op.montant = op.montant + 1;
        account.compte.ModifyOperation(id, op);
    }
}
BENCHMARK(BM_CrossTableAfterOneChange)->Unit(benchmark::kMillisecond);

// The peer: the account's totals engine walks the same operations once.
void BM_TotalsEngineReload(benchmark::State& state) {
    Account& account = SharedAccount::Get();
    VUVCompteTotaux& totaux = *account.compte.GetTotaux();
    for (auto _ : state) {
        totaux.Reset();
        totaux.Preload();
    }
}
BENCHMARK(BM_TotalsEngineReload)->Unit(benchmark::kMillisecond);

} // namespace
