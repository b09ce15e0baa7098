// Opening a detail window over an account of 20,000 operations (one in ten split in
// two) with a category filter: the window made, every operation tested, the lines
// sorted by date and the list sized. Goal: 150 ms.
#include "account/VUVCompteDetail.h"
#include "accountmodules/detail/VUVDetailFilterAddOn.h"
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

struct Account {
    BenchCompte compte;

    Account() {
        compte.Open();
        for (short n = 1; n <= 40; ++n) {
            const std::string name = "Cat\x8Egorie " + std::to_string(n);
            unsigned char text[256] = {uint8_t(name.size())};
            std::memcpy(text + 1, name.data(), name.size());
            compte.GetCategories()->AddResource(n, text, Categorie{}, nullptr);
        }
        std::mt19937 rng(11);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        for (int n = 0; n < 20000; ++n) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.date = CPGetDate(uint16_t(1 + pick(28)), uint16_t(1 + pick(12)), uint16_t(2020 + pick(6)));
            op.status = OpStatus(pick(3));
            op.categorie = short(1 + pick(40));
            std::vector<SousOperation> lines;
            if (n % 10 == 0)
                for (int l = 0; l < 2; ++l) {
                    SousOperation line(op);
                    line.montant = op.montant / 2;
                    line.categorie = short(1 + pick(40));
                    lines.push_back(line);
                }
            compte.Append(op, lines);
        }
    }
};

// One category in forty: about 550 lines among 20,000 operations and 4,000 split lines.
struct CategoryFilter : VUVCompteCategorieFilterAddOn, VUVCompteDetailFilter {
    explicit CategoryFilter(VUVCompte& compte)
        : VUVCompteCategorieFilterAddOn(compte, 7), VUVCompteDetailFilter(compte, false, true, 7, 2, 2) {
        SetFilterAddOn(*this);
    }
};

void BM_OpenCategoryDetail(benchmark::State& state) {
    PlatformEventPump::Shared().Reset();
    PlatformWindowServer::Shared().Reset();
    PlatformHeadlessBackend backend;
    Account account;
    int64_t lines = 0;
    for (auto _ : state) {
        VUVDetail* detail = VUVDetail::sCreateDetail(account.compte, new CategoryFilter(account.compte), 0,
                                                     account.compte.GetWindowPos(),
                                                     account.compte.GetPageSetup(), true);
        lines = detail->GetNbOfItems();
        state.PauseTiming();
        delete detail;
        state.ResumeTiming();
    }
    state.counters["lines"] = double(lines);
    PlatformWindowServer::Shared().Reset();
}
BENCHMARK(BM_OpenCategoryDetail)->Unit(benchmark::kMillisecond);

} // namespace
