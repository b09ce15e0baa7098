// The group's schedule over four open accounts of 25,000 operations each (the book of
// the group totals bench): the four accounts' events loaded into the schedule (goal:
// under 50 ms), and a month of it drawn (goal: under 5 ms).
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "groupreports/VUVUserEcheancier.h"
#include "groupreports/VUVUserEcheancierView.h"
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
#include <vector>

namespace {

constexpr int kComptes = 4, kOperations = 25000;

struct Group {
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<InvoiceGroup> group;
    std::vector<std::unique_ptr<BenchCompte>> comptes;
    std::mt19937 rng{42};

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    uint32_t Date() { return CPGetDate(uint16_t(1 + Pick(28)), uint16_t(1 + Pick(12)), uint16_t(2020 + Pick(6))); }

    Group() {
        folder.Write("Groupe", "g");
        group = std::make_unique<InvoiceGroup>(folder.Spec("Groupe"));
        group->IUserPreferences(false, true, false, false);
        for (int n = 0; n < kComptes; ++n) {
            const std::string name = "Compte " + std::to_string(n);
            folder.Write(name, "x");
            group->AddCompte(folder.Spec(name));
            auto compte = std::make_unique<BenchCompte>(name.c_str(), folder.path.c_str());
            compte->Open();
            for (int i = 0; i < kOperations; ++i) {
                Operation op;
                op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
                op.date = Date();
                op.mois = int16_t(1 + Pick(12));
                op.status = OpStatus(Pick(3));
                compte->Append(op, {});
            }
            comptes.push_back(std::move(compte));
        }
    }
    ~Group() {
        comptes.clear();
        group.reset();
    }
};

Group& Book() {
    static Group book;
    return book;
}

void BM_LoadFourAccounts(benchmark::State& state) {
    Group& book = Book();
    VUVUserEcheancier schedule(*book.group);
    schedule.IUserModule();
    for (auto _ : state) schedule.Preload();
    state.counters["events"] = double(schedule.GetItems().size());
}
BENCHMARK(BM_LoadFourAccounts)->Unit(benchmark::kMillisecond);

void BM_DrawAMonth(benchmark::State& state) {
    Group& book = Book();
    VUVUserEcheancier schedule(*book.group);
    schedule.IUserModule();
    VUVUserEcheancierView view(schedule, nullptr, nullptr, 1, 0, 0, 703, 622, 0);
    view.SetDate(CPGetDate(1, 3, 2024));
    PlatformImage image(703, 622);
    auto context = PlatformCGContext::ForImage(image, true);
    CPQuartzGraphicEnv env(context.get(), Rect{0, 0, 622, 703}, true);
    const Rect f{0, 0, 622, 703};
    view.DrawContents(&env, f, f);
    for (auto _ : state) view.DrawContents(&env, f, f);
}
BENCHMARK(BM_DrawAMonth)->Unit(benchmark::kMillisecond);

}  // namespace
