// The group's VAT table over four open accounts of 25,000 operations each (one in
// dollars, one in ten with split lines), half of the lines with a VAT rate, dated over
// 24 months: the four accounts loaded and the returns worked out; one operation
// changed and the table following it. Goals: under 60 ms and under 1 ms.
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "groupreports/VUVUserTVA.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/InvoiceGroup.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPTableView.h"
#include "ui/CPWindow.h"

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

struct Book {
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<PlatformHeadlessBackend> backend;
    std::unique_ptr<InvoiceGroup> group;
    std::vector<std::unique_ptr<BenchCompte>> comptes;
    std::unique_ptr<CPWindow> window;
    VUVUserTVA* tva = nullptr;
    std::unique_ptr<CPTableView> view;
    std::mt19937 rng{42};

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    Book() {
        PlatformEventPump::Shared().Reset();
        PlatformWindowServer::Shared().Reset();
        backend = std::make_unique<PlatformHeadlessBackend>();
        PlatformSetTestClock(CPGetDate(15, 6, 2026));
        folder.Write("Groupe", "g");
        group = std::make_unique<InvoiceGroup>(folder.Spec("Groupe"));
        group->IUserPreferences(false, true, false, false);
        Devise dollar;
        dollar.taux = 0.8;
        group->GetDevises()->AddResource(group->GetDevises()->GetUniqueID(), Pascal("USD").b, dollar, nullptr);
        for (int n = 0; n < kComptes; ++n) AddCompte(n);
        tva = new VUVUserTVA(*group);
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
        window->GetCocoaWindow()->SetFrame(PlatformMakeRect(0, 0, 1200, 800));
        tva->IUserTVA(window.get());
        view = std::make_unique<CPTableView>(&tva->GetTable(), &tva->GetTopLeft(), &tva->GetColumnsHeader(),
                                             &tva->GetRowsHeader(), window.get(), nullptr, 1, 0, 0, 1200, 800, 0);
        view->ITableView();
        tva->SetTableView(view.get());
    }
    ~Book() {
        tva->SetTableView(nullptr);
        view.reset();
        delete tva;
        window.reset();
        comptes.clear();
        group.reset();
        PlatformSetTestClock(std::nullopt);
    }

    void AddCompte(int n) {
        const std::string name = "Compte " + std::to_string(n);
        folder.Write(name, "x");
        group->AddCompte(folder.Spec(name));
        auto compte = std::make_unique<BenchCompte>(name.c_str(), folder.path.c_str());
        compte->Open();
        if (n == 1) compte->SetCompteDevise(CPFourCC("USD "));
        group->CheckModule(*compte, kModuleTVA, true);
        // Sales at two rates, deductible VAT, intra-EU acquisitions and payments.
        const uint8_t kinds[][2] = {{1, 1}, {1, 2}, {4, 1}, {5, 1}, {7, 1}};
        for (short id = 1; id <= 5; ++id) {
            TauxTVA taux;
            taux.affectation = kinds[id - 1][0];
            taux.typeOfTaux = kinds[id - 1][1];
            taux.typeOfTVA = uint8_t(1 + id % 2);
            compte->GetTVAs()->AddResource(id, Pascal("Taux " + std::to_string(id)).b, &taux, sizeof taux, nullptr);
        }
        auto withTva = [&](auto& line) {
            if (Pick(2)) return;
            line.tva = short(1 + Pick(5));
            line.montantTva = line.montant * 0.16;
        };
        for (int i = 0; i < kOperations; ++i) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.date = CPGetDate(uint16_t(1 + Pick(28)), uint16_t(1 + Pick(12)), uint16_t(2025 + Pick(2)));
            op.datePointe = Pick(2) ? op.date + uint32_t(Pick(40)) * 86400u : 0;
            PlatformDateTime fields;
            PlatformSecondsToDate(op.date, fields);
            op.mois = int16_t(fields.month);
            op.status = OpStatus(Pick(3));
            withTva(op);
            std::vector<SousOperation> lines;
            if (Pick(10) == 0)
                for (int l = 0; l < 2; ++l) {
                    SousOperation line;
                    line.montant = op.montant / 4;
                    line.mois = op.mois;
                    withTva(line);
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

// The four accounts fed again and every period's returns worked out.
void BM_PreloadAndUpdate(benchmark::State& state) {
    Book& b = Shared();
    for (auto _ : state) {
        b.tva->GetCalcul().Reset();
        for (auto& compte : b.comptes) b.tva->GetCalcul().PreloadCompte(*compte);
        b.tva->GetCalcul().Update();
    }
    state.counters["periods"] = double(b.tva->GetNbOfTVAItems());
}
BENCHMARK(BM_PreloadAndUpdate)->Unit(benchmark::kMillisecond);

// One operation changed: the module takes its line off and on, works the returns out
// again, and the table recomputes its cells.
void BM_OneOperationChanged(benchmark::State& state) {
    Book& b = Shared();
    BenchCompte& compte = *b.comptes[0];
    int32_t id = 1;
    for (auto _ : state) {
        id = id % int32_t(compte.Count()) + 1;
        Operation op;
        compte.GetOperation(id, &op);
        op.montant = op.montant + 1;
        compte.ModifyOperation(id, op);
        b.tva->GetTable().UpdateBuffer();
    }
}
BENCHMARK(BM_OneOperationChanged)->Unit(benchmark::kMillisecond);

} // namespace
