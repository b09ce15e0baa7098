// A generated group for the benches of the group's tables: the headless kit, the group
// file in a temporary folder with a dollar currency, its accounts open in memory (the
// second one in dollars), and one seeded picker, so that each run makes the same data.
// A bench derives its book from it, adds the records its table reads, then fills each
// account with operations made by RandomOperation.
#pragma once

#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "records/UserCompte.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/InvoiceGroup.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

struct BenchGroup {
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<PlatformHeadlessBackend> backend;
    std::unique_ptr<InvoiceGroup> group;
    std::vector<std::unique_ptr<BenchCompte>> comptes;
    std::mt19937 rng;

    explicit BenchGroup(unsigned seed, uint32_t today = CPGetDate(15, 6, 2025)) : rng(seed) {
        PlatformEventPump::Shared().Reset();
        PlatformWindowServer::Shared().Reset();
        backend = std::make_unique<PlatformHeadlessBackend>();
        PlatformSetTestClock(today);
        folder.Write("Groupe", "g");
        group = std::make_unique<InvoiceGroup>(folder.Spec("Groupe"));
        group->IUserPreferences(false, true, false, false);
        Devise dollar;
        dollar.taux = 0.8;
        group->GetDevises()->AddResource(group->GetDevises()->GetUniqueID(), Pascal("USD").b, dollar, nullptr);
    }
    // What the derived book holds of the group (tables, windows) is gone by now.
    ~BenchGroup() {
        comptes.clear();
        group.reset();
        PlatformSetTestClock(std::nullopt);
    }
    BenchGroup(const BenchGroup&) = delete;
    BenchGroup& operator=(const BenchGroup&) = delete;

    static std::string Name(const char* prefix, int n) { return std::string(prefix) + " " + std::to_string(n); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // The group's account n, "Compte n", made and open, its position in the group's list
    // in *position when asked; the second account keeps its amounts in dollars.
    BenchCompte& NewCompte(int n, short* position = nullptr) {
        const std::string name = Name("Compte", n);
        folder.Write(name, "x");
        group->AddCompte(folder.Spec(name));
        auto compte = std::make_unique<BenchCompte>(name.c_str(), folder.path.c_str());
        compte->Open();
        if (n == 1) compte->SetCompteDevise(CPFourCC("USD "));
        if (position) group->GetCompteIndex(*compte, position);
        comptes.push_back(std::move(compte));
        return *comptes.back();
    }

    // An operation of -1,000 to 1,000, on a day of the years from firstYear (years of
    // them), its accounting month its own, planned, committed or reconciled.
    Operation RandomOperation(int firstYear, int years) {
        Operation op;
        op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
        const int day = 1 + Pick(28), month = 1 + Pick(12), year = firstYear + Pick(years);
        op.date = CPGetDate(uint16_t(day), uint16_t(month), uint16_t(year));
        op.mois = int16_t(month);
        op.status = OpStatus(Pick(3));
        return op;
    }
};
