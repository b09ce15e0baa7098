// Opening a group detail window over four open accounts of 25,000 operations each (one
// in ten split in two, one account in dollars), checked for the balances module: the
// window of their total, every operation and split line listed with VAT split on, the
// carried-forward lines, the amounts in the group's currency, the lines sorted by date.
// Goal: under 400 ms.
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "mainwindow/VUVUserDetail.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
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

    Group() {
        folder.Write("Groupe", "g");
        group = std::make_unique<InvoiceGroup>(folder.Spec("Groupe"));
        group->IUserPreferences(false, true, false, false);
        Devise dollar;
        dollar.taux = 0.8;
        group->GetDevises()->AddResource(group->GetDevises()->GetUniqueID(), Pascal("USD").b, dollar, nullptr);
        for (int n = 0; n < kComptes; ++n) AddCompte(n);
    }
    ~Group() {
        comptes.clear();
        group.reset();
    }

    void AddCompte(int n) {
        const std::string name = "Compte " + std::to_string(n);
        folder.Write(name, "x");
        group->AddCompte(folder.Spec(name));
        auto compte = std::make_unique<BenchCompte>(name.c_str(), folder.path.c_str());
        compte->Open();
        if (n == 1) compte->SetCompteDevise(CPFourCC("USD "));
        short position = 0;
        group->GetCompteIndex(*compte, &position);
        group->CheckModule(position, kModuleSoldes, true);
        compte->SetReportValues(MontantSet(10, 20, 30));
        for (int i = 0; i < kOperations; ++i) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.montantTva = Pick(4) == 0 ? op.montant * 0.2 : 0;
            op.date = CPGetDate(uint16_t(1 + Pick(28)), uint16_t(1 + Pick(12)), uint16_t(2020 + Pick(6)));
            op.mois = int16_t(1 + Pick(12));
            op.status = OpStatus(Pick(3));
            std::vector<SousOperation> lines;
            if (i % 10 == 0)
                for (int l = 0; l < 2; ++l) {
                    SousOperation line(op);
                    line.montant = op.montant / 4;
                    lines.push_back(line);
                }
            compte->Append(op, lines);
        }
        comptes.push_back(std::move(compte));
    }
};

void BM_OpenGroupTotalDetail(benchmark::State& state) {
    PlatformEventPump::Shared().Reset();
    PlatformWindowServer::Shared().Reset();
    PlatformHeadlessBackend backend;
    Group group;
    int64_t lines = 0;
    for (auto _ : state) {
        VUVDetail* detail = VUVDetail::sCreateDetail(
            *group.group, new VUVUserTotalDetailFilter(*group.group, true, 7, 2), 1, nullptr, nullptr, true);
        lines = detail->GetNbOfItems();
        state.PauseTiming();
        delete detail;
        state.ResumeTiming();
    }
    state.counters["lines"] = double(lines);
    PlatformWindowServer::Shared().Reset();
}
BENCHMARK(BM_OpenGroupTotalDetail)->Unit(benchmark::kMillisecond);

} // namespace
