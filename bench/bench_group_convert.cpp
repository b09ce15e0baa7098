// A group converted into another currency: a group of four accounts of 25,000 operations
// each (one in ten with two split lines), 300 categories, 100 third parties and 2,000
// invoices, copied beside itself into dollars with its progress bar, as the conversion
// assistant has it done. Goal: under 5 s a conversion, with one progress bar.
//   progress_bars   bars begun per conversion (1)
#include "account/VUV3Compte.h"
#include "bench/BenchContainer.h"
#include "core/CPDates.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "records/Categorie.h"
#include "records/Facture.h"
#include "records/UserCompte.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kComptes = 4, kCategories = 300, kTiers = 100, kFactures = 2000;

struct Scene : BenchContainer {
    Scene() {
        Start();
        app->SwitchUserPreferences(scratch.Spec("Famille"), false);
        group = VUVGetUserPreferences();
        if (group->DeviseCodeToId(CPFourCC("USD ")) == 0) {
            Devise usd;
            usd.taux = 0.8;
            VUVUserDevisesSet& devises = *group->GetDevises();
            devises.AddResource(devises.GetUniqueID(), CPString("USD"), &usd, sizeof usd, nullptr);
        }
        for (int n = 1; n <= kCategories; ++n) {
            Categorie categorie;
            categorie.objectif = 10.0 * n;
            group->GetCategories()->AddResource(short(n), CPString(("Categorie " + std::to_string(n)).c_str()),
                                                &categorie, sizeof categorie, nullptr);
        }
        for (int n = 1; n <= kTiers; ++n) {
            UserTiers tiers;
            tiers.objectif = 5.0 * n;
            group->GetTiers()->AddResource(short(n), CPString(("Tiers " + std::to_string(n)).c_str()), &tiers,
                                           sizeof tiers, nullptr);
        }
        for (int n = 0; n < kFactures; ++n) {
            Facture facture;
            const std::string client = "Client " + std::to_string(n % kTiers);
            CPStrCopy(CPString(client.c_str()), facture.facturation.societe);
            facture.header.etat = 3;
            facture.header.date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n % 12), uint16_t(2022 + n % 4));
            facture.header.total_ttc = 120.0 + n % 500;
            for (int l = 0; l < 3; ++l) {
                LigneFacture ligne;
                ligne.quantity = l + 1;
                ligne.pu = 40.0;
                facture.lignes.AddItem(ligne);
            }
            int32_t key = 0;
            group->AddFacture(facture, &key, false);
        }
        for (int n = 0; n < kComptes; ++n) {
            const std::string name = "Compte " + std::to_string(n);
            VUVUserCompteServices* made = nullptr;
            if (!app->CreateCompte(scratch.Spec(name), &made)) std::abort();
            auto* compte = dynamic_cast<VUV3Compte*>(made);
            if (!compte) std::abort();
            BenchFillCompte(*compte, n);
            delete compte;
            group->AddCompte(scratch.Spec(name));
        }
        Answer();
    }

    VUVUserPreferences* group = nullptr;
};

// The copy is written again at each turn, over the one before; the group stays open.
void BM_ConvertGroupToDollars(benchmark::State& state) {
    Scene scene;
    BenchCountingQuestions questions;
    CPScopedQuestions scope(&questions);
    for (auto _ : state) scene.group->DoUserConvertToDevise(CPFourCC("USD "), false);
    state.counters["progress_bars"] = double(questions.bars) / double(state.iterations());
}
BENCHMARK(BM_ConvertGroupToDollars)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
