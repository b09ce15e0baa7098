// The account's saved filters by month over an in-memory account of 100,000
// operations, one in ten with split lines, 300 categories: a set of 50 filters (one
// category each) shown over 24 months, its table computed whole, and again after one
// change of an operation. Goal: the whole table under 20 ms. The category balance's
// table over the same months and account is measured beside it as the peer.
#include "accountmodules/VUVCompteBilan.h"
#include "accountmodules/VUVCompteFiltres.h"
#include "accountmodules/detail/VUVOpSelectionMaskDialog.h"
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "records/VUVCompteTotaux.h"
#include "records/VUVFilterSets.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionCriteria.h"
#include "records/VUVSelectionMask.h"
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

constexpr int kCategories = 300, kFilters = 50;

void Name(const std::string& name, unsigned char* text) {
    text[0] = uint8_t(name.size());
    std::memcpy(text + 1, name.data(), name.size());
}

struct Account {
    BenchCompte compte;
    std::vector<int32_t> ids;
    short set = 0;

    Account() {
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        compte.Open();
        for (short id = 1; id <= kCategories; ++id) {
            Categorie record;
            record.type = TypeOfCategorie(1 + id % 3);
            Str255 text = {};
            Name("Categorie " + std::to_string(id), text);
            compte.GetCategories()->AddResource(id, text, record, nullptr);
        }
        // One filter per category among the first fifty, all in one set.
        CPResourceSet* sets = compte.GetFiltersSets();
        set = sets->GetUniqueID();
        const int32_t none = 0;
        Str255 setName = {};
        Name("Budget", setName);
        sets->AddResource(set, setName, &none, sizeof none, nullptr);
        for (short n = 1; n <= kFilters; ++n) {
            VUVSelectionMask mask;
            const short categorie = n;
            mask.SetList(&VUVSelectionMask::cate, NewIdList(&categorie, 1));
            const short id = compte.GetFilters()->GetUniqueID();
            Str255 text = {};
            Name("Filtre " + std::to_string(n), text);
            compte.GetFilters()->AddResource(id, text, mask, nullptr);
            sets->SetSupResourceID(id, set);
        }
        std::mt19937 rng(120);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        for (int n = 0; n < 100000; ++n) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.date = CPGetDate(uint16_t(1 + pick(28)), uint16_t(1 + pick(12)), uint16_t(2023 + pick(4)));
            op.mois = int16_t(1 + pick(12));
            op.status = OpStatus(pick(3));
            op.categorie = short(1 + pick(kCategories));
            std::vector<SousOperation> lines;
            if (n % 10 == 0)
                for (int l = 0; l < 2; ++l) {
                    SousOperation line(op);
                    line.montant = op.montant / 4;
                    line.categorie = short(1 + pick(kCategories));
                    line.mois = int16_t(1 + pick(12));
                    lines.push_back(line);
                }
            compte.Append(op, lines);
            ids.push_back(int32_t(compte.Count()));
        }
        VUVCompteTotaux& totaux = *compte.GetTotaux();
        totaux.Reset();
        totaux.Preload();
    }
};

struct Shared {
    static Account& Get() {
        if (!sAccount) sAccount = std::make_unique<Account>();
        return *sAccount;
    }
    static inline std::unique_ptr<Account> sAccount;
};

void BM_FilterSet50Filters24Months(benchmark::State& state) {
    Account& account = Shared::Get();
    VUVCompteFiltres filtres(account.compte, false);
    filtres.SetPeriod(CPMonthPeriod(1, 2025, 12, 2026));
    filtres.SelectFiltersSet(account.set);
    if (filtres.GetTable().GetRows().GetNbOfDataHeaders() != kFilters) state.SkipWithError("the set is not shown");
    for (auto _ : state) filtres.GetTable().UpdateBuffer();
    state.counters["rows"] = filtres.GetTable().GetRows().GetNbOfDataHeaders();
}
BENCHMARK(BM_FilterSet50Filters24Months)->Unit(benchmark::kMillisecond);

// The change reaches the table through the totals engine, which has it evaluate its
// cells again.
void BM_FilterSetAfterOneChange(benchmark::State& state) {
    Account& account = Shared::Get();
    VUVCompteFiltres filtres(account.compte, false);
    filtres.SetPeriod(CPMonthPeriod(1, 2025, 12, 2026));
    filtres.SelectFiltersSet(account.set);
    filtres.GetTable().UpdateBuffer();
    size_t n = 0;
    for (auto _ : state) {
        const int32_t id = account.ids[(n++ * 7919) % account.ids.size()];
        Operation op;
        account.compte.GetOperation(id, &op);
        op.montant = op.montant + 1;
        account.compte.ModifyOperation(id, op);
        filtres.GetTable().UpdateBuffer();
    }
}
BENCHMARK(BM_FilterSetAfterOneChange)->Unit(benchmark::kMillisecond);

// The peer: the category balance's 300 rows over the same 24 months.
void BM_CategoryTable24MonthsPeer(benchmark::State& state) {
    Account& account = Shared::Get();
    VUVCompteBilan bilan(account.compte, 0, *account.compte.GetCategories(), false);
    bilan.SetPeriod(CPMonthPeriod(1, 2025, 12, 2026));
    for (auto _ : state) bilan.GetTable().UpdateBuffer();
    state.counters["rows"] = bilan.GetTable().GetRows().GetNbOfDataHeaders();
}
BENCHMARK(BM_CategoryTable24MonthsPeer)->Unit(benchmark::kMillisecond);

} // namespace
