// The group's category lists in the main window over a group whose four open accounts
// hold 100,000 operations across 200 categories: switching from the income categories to the
// expense categories and back (each display built, its state restored, its menus put in,
// drawn, its state taken and deleted), goal under 30 ms a switch; and the operations of a
// category that 10,000 of them carry built below the list and drawn, goal under 50 ms.
// The same operations across 2,000 categories: the list of every category shown from the
// payment modes (built, drawn), goal under 100 ms; a category's operations below it, goal
// under 50 ms.
// The group opens on its accounts list, whose summary computes the cash totals: that is
// drawn while the scene is made, outside what is measured (so are the totals the
// accounts keep as the operations are written). The category's operations measured
// alone: selecting the line builds them (about 30 ms, 100,000 operations read) and one
// screen is drawn (the window's whole height, the bottom bar and the strip being marked
// as well). Each cell's text was laid out again on every drawing, most of the screen's
// cost: the drawing now keeps the texts it laid out, so the list and a category's lines
// shown again are drawn from them (lines never shown yet are still laid out). 43 ms
// (median of three, 30 to 44 ms) against 61 ms before, on a machine loaded about three
// times over its processors.
#include "BenchFiles.h"

#include "account/VUV3Compte.h"
#include "app/CPPreferences.h"
#include "app/VUV3Container.h"
#include "core/CPDates.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "displays/VUVInstallDisplays.h"
#include "displays/group/VUVMainWindowGroupeCategoriesDisplays.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "ui/CPWindow.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kOperations = 100000, kComptes = 4;
constexpr short kCategories = 200, kManyCategories = 2000;
// One operation in ten carries it.
constexpr short kBusyCategory = 2;

class App : public CPPlateformWindowOwnerSupervisor, public VUV3Container {
public:
    using VUV3Container::VUV3Container;
    CPPlateformWindowOwnerSupervisor* GetWindowOwnerSupervisor() override { return this; }
};

struct Scene {
    explicit Scene(short categories = kCategories) {
        setenv("XDG_CONFIG_HOME", (scratch.path + "/config").c_str(), 1);
        CPPreferences::ReloadStore();
        VUVInstallDisplays();
        app = std::make_unique<App>(scratch.path + "/app");
        app->IContainer();
        app->SwitchUserPreferences(scratch.Spec("Famille"), false);
        VUVUserPreferences* group = VUVGetUserPreferences();
        // An account numbers at most so many operations: four accounts of 25,000.
        for (int file = 0; file < kComptes; ++file) {
            const std::string name = "Compte " + std::to_string(file);
            VUVUserCompteServices* made = nullptr;
            app->CreateCompte(scratch.Spec(name), &made);
            group->AddCompte(scratch.Spec(name));
            if (auto* compte = dynamic_cast<VUV3Compte*>(made)) Fill(*group, *compte, categories);
        }
        window = std::make_unique<VUVMainWindow>(*app, *app);
        window->SetContext();
        window->SelectDocumentItem(kVUVGroupItem, false, true);
        Platform()->Display();
    }
    // Even ids income, odd ones expenses, by name in the group and in the account.
    static void Fill(VUVUserPreferences& group, VUV3Compte& compte, short categories) {
        for (short id = 1; id <= categories; ++id) {
            Categorie c;
            c.type = uint8_t(id % 2 ? 1 : 2);
            Str255 name = {};
            CPStrCopy(CPString(("Catégorie " + std::to_string(id)).c_str()), name);
            if (!group.GetCategories()->ResourceExists(id))
                group.GetCategories()->AddResource(id, name, &c, sizeof c, nullptr);
            CPStrCopy(CPString(("Catégorie " + std::to_string(id)).c_str()), name);
            compte.GetCategories()->AddResource(id, name, &c, sizeof c, nullptr);
        }
        VUV3StackCompteBulk bulk(compte);
        for (int n = 0; n < kOperations / kComptes; ++n) {
            Operation op;
            op.montant = (n % 2 ? -1 : 1) * (10.0 + n % 97);
            op.date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n % 12), uint16_t(2000 + n % 25));
            op.mois = int16_t(1 + n % 12);
            op.status = kOpEngage;
            op.categorie = n % 10 == 0 ? kBusyCategory : short(1 + n % categories);
            int32_t id = 0;
            compte.AddOperation(op, &id, false);
        }
    }
    ~Scene() {
        window.reset();
        app.reset();
        unsetenv("XDG_CONFIG_HOME");
    }
    PlatformWindow* Platform() { return window->GetWindow()->GetCocoaWindow(); }

    PlatformHeadlessBackend backend;
    BenchScratch scratch;
    std::unique_ptr<App> app;
    std::unique_ptr<VUVMainWindow> window;
};

void BM_CategoryListsSwitch(benchmark::State& state) {
    Scene scene;
    short display = kVUVGroupeDepensesDisplay;
    for (auto _ : state) {
        display = display == kVUVGroupeRecettesDisplay ? kVUVGroupeDepensesDisplay : kVUVGroupeRecettesDisplay;
        scene.window->SelectDisplay(display, false);
        scene.Platform()->Display();
    }
    if (!dynamic_cast<VUVUserCategoriesListe*>(scene.window->GetDisplay()))
        state.SkipWithError("the categories are not shown");
}
BENCHMARK(BM_CategoryListsSwitch)->Unit(benchmark::kMillisecond);

template <class Display> void CategoryDetail(benchmark::State& state, short id, short categories) {
    Scene scene(categories);
    scene.window->SelectDisplay(id, false);
    auto* display = dynamic_cast<Display*>(scene.window->GetDisplay());
    if (!display) {
        state.SkipWithError("the income categories are not shown");
        return;
    }
    short line = -1;
    for (unsigned long p = 1; p <= display->GetNbOfShownLines(); ++p)
        if (display->DataIndexToDataRef(display->ListToDataIndex(p)) == kBusyCategory) line = short(p - 1);
    long items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        display->GetList()->SetSelection({});
        scene.Platform()->Display();
        state.ResumeTiming();
        display->GetList()->SetSelection({line});
        scene.Platform()->Display();
        state.PauseTiming();
        auto* detail = dynamic_cast<VUVMainWindowDetailSubDisplay*>(display->GetSubDisplay());
        items = detail ? detail->GetNbOfItems() : 0;
        state.ResumeTiming();
    }
    state.counters["operations"] = double(items);
    if (items < kOperations / 10) state.SkipWithError(("only " + std::to_string(items) + " operations").c_str());
}

void BM_CategoryDetail(benchmark::State& state) {
    CategoryDetail<VUVMainWindowGroupeRecettesDisplay>(state, kVUVGroupeRecettesDisplay, kCategories);
}
BENCHMARK(BM_CategoryDetail)->Unit(benchmark::kMillisecond);

void BM_AllCategoriesShown(benchmark::State& state) {
    Scene scene(kManyCategories);
    constexpr short kModes = 1907;
    for (auto _ : state) {
        state.PauseTiming();
        scene.window->SelectDisplay(kModes, false);
        scene.Platform()->Display();
        state.ResumeTiming();
        scene.window->SelectDisplay(kVUVGroupeCategoriesDisplay, false);
        scene.Platform()->Display();
    }
    auto* shown = dynamic_cast<VUVMainWindowGroupeCategoriesDisplay*>(scene.window->GetDisplay());
    if (!shown || shown->GetNbOfShownLines() != (unsigned long)kManyCategories)
        state.SkipWithError("the categories are not all shown");
}
BENCHMARK(BM_AllCategoriesShown)->Unit(benchmark::kMillisecond);

void BM_AllCategoriesDetail(benchmark::State& state) {
    CategoryDetail<VUVMainWindowGroupeCategoriesDisplay>(state, kVUVGroupeCategoriesDisplay, kManyCategories);
}
BENCHMARK(BM_AllCategoriesDetail)->Unit(benchmark::kMillisecond);

} // namespace
