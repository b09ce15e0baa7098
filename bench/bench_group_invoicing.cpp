// The group's invoicing displays in the main window over a group of 20,000 documents
// (three years, two lines each) naming 2,000 articles and 200 clients. Goals: the
// invoice list shown from another display and drawn under 150 ms; an article's documents
// handed over from the articles list and drawn in the invoice list under 100 ms; the
// sales by client over three years (the period against the two before it) shown and
// drawn under 200 ms.
#include "bench/BenchMainWindow.h"
#include "business/VUVUserFactures.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "displays/group/VUVMainWindowGroupeFacturesDisplays.h"
#include "displays/group/VUVMainWindowGroupeVentesDisplays.h"
#include "platform/event/PlatformEvent.h"
#include "records/Facture.h"
#include "records/UserCompte.h"

#include <memory>
#include <string>

namespace {

constexpr int kFactures = 20000;
constexpr short kArticles = 2000, kClients = 200;
// The display the timed ones are shown from.
constexpr short kModes = 1907;

struct Scene : BenchMainWindow {
    Scene() : BenchMainWindow(0) {
        VUVUserPreferences* group = VUVGetUserPreferences();
        for (short id = 1; id <= kArticles; ++id) {
            Article a;
            group->GetArticles()->AddResource(id, CPString(("Article " + std::to_string(id)).c_str()), &a, sizeof a,
                                              nullptr);
        }
        for (short id = 1; id <= kClients; ++id) {
            UserTiers t;
            t.type = 1;
            group->GetTiers()->AddResource(id, CPString(("Client " + std::to_string(id)).c_str()), &t, sizeof t,
                                           nullptr);
        }
        for (int n = 0; n < kFactures; ++n) {
            Facture f;
            f.header.etat = EtatFacture(1 + n % 3);
            const uint16_t month = uint16_t(1 + n % 12);
            f.header.date = CPGetDate(uint16_t(1 + n % 28), month, uint16_t(2024 + n % 3));
            f.header.mois = CPMonth(month);
            f.header.client = short(1 + n % kClients);
            for (int l = 0; l < 2; ++l) {
                LigneFacture ligne;
                ligne.article = short(1 + (n * 7 + l * 13) % kArticles);
                ligne.quantity = 1 + n % 5;
                ligne.pu = 10.0 + n % 90;
                f.lignes.AddItem(ligne);
                f.header.total_ht += ligne.quantity * ligne.pu;
            }
            f.header.solde = f.header.total_ht;
            int32_t key = 0;
            group->AddFacture(f, &key, false);
        }
        // Sales by client on 2026 against the two years before.
        VUVUserVentesParClientsPrefs ventes;
        ventes.period.begin = CPGetDate(1, 1, 2026);
        ventes.period.end = CPGetDate(31, 12, 2026);
        ventes.displayMode = 6;
        group->SetPrefs(ventes);
        window->SelectDocumentItem(kVUVGroupItem, false, true);
        Platform()->Display();
    }
    // The window's idle tick, when a display asked for another shows.
    static void Idle() {
        PlatformEventPump& pump = PlatformEventPump::Shared();
        pump.AdvanceTo(pump.Now() + 30, PlatformRunLoopMode::Default);
    }
};

Scene& Shared() {
    static std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    return *scene;
}

// The display shown from another and drawn, each time; the last one shown.
template <class D> D* ShownFromElsewhere(benchmark::State& state, short display) {
    Scene& scene = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        scene.Show(kModes);
        state.ResumeTiming();
        scene.Show(display);
    }
    return dynamic_cast<D*>(scene.window->GetDisplay());
}

void BM_FacturesDisplayDrawn(benchmark::State& state) {
    auto* shown = ShownFromElsewhere<VUVMainWindowGroupeFacturesDisplay>(state, kVUVGroupeFacturesDisplay);
    if (!shown || shown->GetFactures().GetKeys().empty()) {
        state.SkipWithError("the invoices are not shown");
        return;
    }
    state.counters["documents"] = double(shown->GetFactures().GetKeys().size());
}
BENCHMARK(BM_FacturesDisplayDrawn)->Unit(benchmark::kMillisecond);

void BM_ArticleHandedOverToTheInvoiceList(benchmark::State& state) {
    Scene& scene = Shared();
    short article = 1;
    size_t listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Show(kVUVGroupeArticlesSegment);
        auto* articles = dynamic_cast<VUVMainWindowGroupeArticlesDisplay*>(scene.window->GetDisplay());
        if (!articles) {
            state.SkipWithError("the articles are not shown");
            return;
        }
        VUVFacturesRequest request;
        request.article = article;
        article = short(1 + article % kArticles);
        state.ResumeTiming();
        articles->ShowFactures(request);
        Scene::Idle();
        scene.Platform()->Display();
        state.PauseTiming();
        auto* shown = dynamic_cast<VUVMainWindowGroupeFacturesDisplay*>(scene.window->GetDisplay());
        listed = shown ? shown->GetFactures().GetKeys().size() : 0;
        state.ResumeTiming();
    }
    state.counters["documents"] = double(listed);
    if (listed == 0) state.SkipWithError("the article's documents are not listed");
}
BENCHMARK(BM_ArticleHandedOverToTheInvoiceList)->Unit(benchmark::kMillisecond);

void BM_VentesParClientsThreeYears(benchmark::State& state) {
    auto* shown = ShownFromElsewhere<VUVMainWindowGroupeVentesParClientsDisplay>(state,
                                                                                 kVUVGroupeVentesParClientsDisplay);
    if (!shown || shown->GetDisplayMode() != 6) {
        state.SkipWithError("the sales by client over three years are not shown");
        return;
    }
    CPTable& table = shown->GetTable();
    state.counters["total"] = table.GetNumTotal(13, 1, nullptr, nullptr, nullptr);
}
BENCHMARK(BM_VentesParClientsThreeYears)->Unit(benchmark::kMillisecond);

} // namespace
