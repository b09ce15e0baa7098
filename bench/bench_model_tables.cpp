// The assistants' model tables: a 2,000-line category table read into a group file's
// categories, and a 5,000-record group table of third parties copied into an account
// file by name, each written to its file at once. Goals: 50 ms and 100 ms. The syncs
// counter is the durable writes one run made.
#include "account/VUV3Compte.h"
#include "app/VUV3UserPreferences.h"
#include "bench/BenchFiles.h"
#include "platform/StoreCounters.h"
#include "prefs/VUVModelFiles.h"
#include "records/VUVSharedDataStructures.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::string CategoryTable(int lines) {
    std::string text = "Nom\tType\tObjectif\tNum\xE9ro de compte\n";
    for (int i = 0; i < lines; ++i)
        text += "Cat\xE9gorie " + std::to_string(i) + "\t" + std::to_string(1 + i % 2) + "\t" + std::to_string(i) +
                ".50\t6" + std::to_string(100 + i % 900) + "\n";
    return text;
}

void BM_ReadCategoryModel(benchmark::State& state) {
    const std::string table = CategoryTable(int(state.range(0)));
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchScratch scratch;
        auto group = std::make_unique<VUV3UserPreferences>(scratch.Spec("Groupe " + std::to_string(run++)));
        group->IUserPreferences(true, true, false, false);
        VUVCategorieDataStructure description(group->GetCategories());
        PlatformResetStoreCounters();
        state.ResumeTiming();
        const VUVModelReadReport report = VUVReadModelTable(table, *group->GetCategories(), description);
        benchmark::DoNotOptimize(report);
        state.PauseTiming();
        state.counters["syncs"] = double(PlatformGetStoreCounters().syncs);
        if (report.added != state.range(0)) state.SkipWithError("lines not read");
        group.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadCategoryModel)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CopyGroupTableIntoCompte(benchmark::State& state) {
    BenchScratch scratch;
    auto group = std::make_unique<VUV3UserPreferences>(scratch.Spec("Groupe"));
    group->IUserPreferences(true, true, false, false);
    CPResourceSet* tiers = group->GetTiers();
    const uint32_t size = tiers->GetDefaultSize();
    std::vector<char> record(size ? size : 1, 0);
    for (int i = 0; i < state.range(0); ++i) {
        const std::string name = "Tiers " + std::to_string(i);
        Str255 pname = {};
        pname[0] = uint8_t(name.size());
        std::memcpy(pname + 1, name.data(), name.size());
        const short id = tiers->GetUniqueID();
        tiers->GetDefaultResource(id, record.data());
        tiers->AddResource(id, pname, record.data(), size, nullptr);
    }
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto compte = std::make_unique<VUV3Compte>(scratch.Spec("Compte " + std::to_string(run++)));
        compte->ICompte(true, false, true);
        PlatformResetStoreCounters();
        state.ResumeTiming();
        VUVCopyTableByName(*tiers, *compte->GetTiers());
        state.PauseTiming();
        state.counters["syncs"] = double(PlatformGetStoreCounters().syncs);
        if (compte->GetTiers()->GetResourcesCount() != state.range(0)) state.SkipWithError("records not copied");
        compte.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyGroupTableIntoCompte)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
