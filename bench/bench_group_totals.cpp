// The group's totals engine over four open accounts of 25,000 operations each
// (one in ten with split lines, one account in dollars) and 5,000 invoices: a full
// rebuild of every kind of totals, and one change of an operation or of an invoice
// followed incrementally. Goals: the rebuild under 150 ms, a change in microseconds.
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "group/VUVUserTotaux.h"
#include "records/Categorie.h"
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

constexpr int kComptes = 4, kOperations = 25000, kFactures = 5000;
constexpr short kCategories = 60, kTiers = 200, kAffaires = 20, kArticles = 100;

std::string Name(const char* prefix, int n) {
    return std::string(prefix) + " " + std::to_string(n);
}

struct Group {
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<InvoiceGroup> group;
    std::vector<std::unique_ptr<BenchCompte>> comptes;
    std::vector<int32_t> factures;
    std::mt19937 rng{42};

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    uint32_t Date() { return CPGetDate(uint16_t(1 + Pick(28)), uint16_t(1 + Pick(12)), uint16_t(2020 + Pick(6))); }

    Group() {
        folder.Write("Groupe", "g");
        group = std::make_unique<InvoiceGroup>(folder.Spec("Groupe"));
        group->IUserPreferences(false, true, false, false);
        Devise dollar;
        dollar.taux = 0.8;
        group->GetDevises()->AddResource(group->GetDevises()->GetUniqueID(), Pascal("USD").b, dollar, nullptr);
        for (short id = 1; id <= kCategories; ++id) {
            Categorie c;
            c.type = uint8_t(1 + id % 3);
            group->GetCategories()->AddResource(id, Pascal(Name("Categorie", id)).b, &c, sizeof c, nullptr);
            group->SetCategoriePoste(Pascal(Name("Categorie", id)).b, Pascal(Name("Poste", id % 10)).b, true);
        }
        for (short id = 1; id <= kTiers; ++id) {
            UserTiers t;
            t.type = uint8_t(1 + id % 5);
            group->GetTiers()->AddResource(id, Pascal(Name("Tiers", id)).b, &t, sizeof t, nullptr);
        }
        for (short id = 1; id <= kAffaires; ++id) {
            UserAffaire a;
            group->GetAffaires()->AddResource(id, Pascal(Name("Affaire", id)).b, &a, sizeof a, nullptr);
        }
        for (short id = 1; id <= kArticles; ++id) {
            Article a;
            group->GetArticles()->AddResource(id, Pascal(Name("Article", id)).b, &a, sizeof a, nullptr);
        }
        for (int n = 0; n < kComptes; ++n) AddCompte(n);
        for (int n = 0; n < kFactures; ++n) factures.push_back(group->Add(RandomFacture()));

        VUVUserTotaux& totaux = Totaux();
        totaux.LoadBilan();
        totaux.LoadBudget();
        totaux.LoadFiltres();
        totaux.LoadTresor();
        totaux.LoadTiers();
        totaux.LoadAffaires();
        totaux.LoadVentes();
        totaux.LoadTdB();
    }
    ~Group() {
        comptes.clear();
        group.reset();
    }

    VUVUserTotaux& Totaux() { return *group->GetUserTotaux(); }

    void AddCompte(int n) {
        const std::string name = Name("Compte", n);
        folder.Write(name, "x");
        group->AddCompte(folder.Spec(name));
        auto compte = std::make_unique<BenchCompte>(name.c_str(), folder.path.c_str());
        compte->Open();
        if (n == 1) compte->SetCompteDevise(CPFourCC("USD "));
        // The account's own ids run the other way round: every key is translated.
        for (short id = 1; id <= kCategories; ++id) {
            Categorie c;
            compte->GetCategories()->AddResource(id, Pascal(Name("Categorie", kCategories + 1 - id)).b, c, nullptr);
        }
        for (short id = 1; id <= kTiers; ++id)
            compte->GetTiers()->AddResource(id, Pascal(Name("Tiers", kTiers + 1 - id)).b, UserTiers{}, nullptr);
        for (short id = 1; id <= kAffaires; ++id)
            compte->GetAffaires()->AddResource(id, Pascal(Name("Affaire", id)).b, UserAffaire{}, nullptr);
        for (int i = 0; i < kOperations; ++i) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.montantTva = Pick(4) == 0 ? op.montant * 0.2 : 0;
            op.date = Date();
            op.mois = int16_t(1 + Pick(12));
            op.status = OpStatus(Pick(3));
            op.categorie = short(1 + Pick(kCategories));
            op.tiers = short(Pick(kTiers));
            op.affaire = short(Pick(kAffaires));
            std::vector<SousOperation> lines;
            if (i % 10 == 0)
                for (int l = 0; l < 2; ++l) {
                    SousOperation line(op);
                    line.montant = op.montant / 4;
                    line.categorie = short(1 + Pick(kCategories));
                    line.tiers = short(Pick(kTiers));
                    line.mois = int16_t(1 + Pick(12));
                    lines.push_back(line);
                }
            compte->Append(op, lines);
        }
        comptes.push_back(std::move(compte));
    }

    Facture RandomFacture() {
        Facture f;
        f.header.etat = EtatFacture(1 + Pick(3));
        f.header.date = Date();
        f.header.mois = CPMonth(1 + Pick(12));
        f.header.client = short(1 + Pick(kTiers));
        f.header.total_ht = Pick(100000) / 100.0;
        f.header.solde = f.header.total_ht;
        f.header.soldee = Pick(2);
        f.header.echeance = Date();
        if (Pick(2)) {
            CPStrCopy(Pascal("D" + std::to_string(Pick(1000))).b, f.header.no_devis, 10);
            f.header.date_devis = Date();
        }
        for (int l = 0; l < 3; ++l) {
            LigneFacture ligne;
            ligne.article = short(1 + Pick(kArticles));
            ligne.quantity = 1 + Pick(10);
            ligne.pu = Pick(10000) / 100.0;
            ligne.remise = Pick(4) == 0 ? 10 : 0;
            f.lignes.AddItem(ligne);
        }
        return f;
    }
};

Group& Shared() {
    static std::unique_ptr<Group> group = std::make_unique<Group>();
    return *group;
}

void BM_FullRebuild(benchmark::State& state) {
    Group& g = Shared();
    VUVUserTotaux& totaux = g.Totaux();
    for (auto _ : state) {
        totaux.Reset();
        totaux.Preload();
    }
    state.counters["categories"] = double(totaux.GetCategoriesItems().GetNumItems());
    state.counters["ventes"] = double(totaux.GetVentesArticlesItems().GetNumItems());
    state.counters["tdb"] = double(totaux.GetTdBItems().GetNumItems());
}
BENCHMARK(BM_FullRebuild)->Unit(benchmark::kMillisecond);

// An operation of the dollar account changed: converted, translated, booked.
void BM_ChangeOneOperation(benchmark::State& state) {
    Group& g = Shared();
    BenchCompte& compte = *g.comptes[1];
    int32_t id = 1;
    for (auto _ : state) {
        id = id % int32_t(compte.Count()) + 1;
        if (id % 10 == 1) ++id; // the split ones are measured below
        Operation op;
        compte.GetOperation(id, &op);
        op.montant = op.montant + 1;
        op.status = OpStatus((op.status + 1) % 3);
        compte.ModifyOperation(id, op);
    }
}
BENCHMARK(BM_ChangeOneOperation)->Unit(benchmark::kMicrosecond);

void BM_ChangeOneOperationWithSplitLines(benchmark::State& state) {
    Group& g = Shared();
    BenchCompte& compte = *g.comptes[1];
    int32_t id = 1;
    for (auto _ : state) {
        Operation op;
        compte.GetOperation(id, &op);
        op.montant = op.montant + 1;
        op.status = OpStatus((op.status + 1) % 3);
        compte.ModifyOperation(id, op);
        id = (id + 10) % int32_t(compte.Count());
    }
}
BENCHMARK(BM_ChangeOneOperationWithSplitLines)->Unit(benchmark::kMicrosecond);

void BM_ChangeOneInvoice(benchmark::State& state) {
    Group& g = Shared();
    size_t n = 0;
    for (auto _ : state) {
        const int32_t position = g.factures[n++ % g.factures.size()];
        Facture f = g.group->factures[size_t(position - 1)];
        f.header.total_ht = f.header.total_ht + 1;
        f.header.etat = EtatFacture(1 + (f.header.etat % 3));
        g.group->Modify(position, f);
    }
}
BENCHMARK(BM_ChangeOneInvoice)->Unit(benchmark::kMicrosecond);

} // namespace
