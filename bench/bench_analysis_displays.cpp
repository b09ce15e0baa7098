// An account's analysis tables in the main window over an in-memory account of 100,000
// operations, one in ten with split lines, 300 categories and 40 allocations: each of the
// six tables and the filter-set analysis built in the window's display area (module, strip,
// table view, state, menus) and drawn, then let go; and a cell's operations built under
// the table and drawn. Goals: each display under 200 ms, a cell to its operations under
// 50 ms.
#include "BenchFiles.h"

#include "accountmodules/VUVCompteFiltres.h"
#include "app/CPPreferences.h"
#include "app/VUV3Container.h"
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "core/CPPeriod.h"
#include "core/CPResourceSet.h"
#include "displays/VUVInstallDisplays.h"
#include "displays/account/VUVMainWindowCompteAnalysisDisplays.h"
#include "displays/account/VUVMainWindowCompteFiltresDisplay.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "records/VUVCompteTotaux.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace {

class App : public CPPlateformWindowOwnerSupervisor, public VUV3Container {
public:
    using VUV3Container::VUV3Container;
    CPPlateformWindowOwnerSupervisor* GetWindowOwnerSupervisor() override { return this; }
};

struct Scene {
    Scene() {
        setenv("XDG_CONFIG_HOME", (scratch.path + "/config").c_str(), 1);
        CPPreferences::ReloadStore();
        VUVInstallDisplays();
        app = std::make_unique<App>(scratch.path + "/app");
        app->IContainer();
        app->SwitchUserPreferences(scratch.Spec("Famille"), false);
        Fill();
        window = std::make_unique<VUVMainWindow>(*app, *app);
        window->SetContext();
        window->SelectDocumentItem(kVUVGroupItem, false, true);
        Platform()->Display();
    }
    void Fill() {
        compte.Open();
        BenchFillAnalysisAccount(compte, 68);
        // An empty filter set.
        const int32_t none = 0;
        Str255 name = {6, 'B', 'u', 'd', 'g', 'e', 't'};
        compte.GetFiltersSets()->AddResource(1, name, &none, sizeof none, nullptr);
        VUVCompteTotaux& totaux = *compte.GetTotaux();
        totaux.Reset();
        totaux.Preload();
    }
    ~Scene() {
        window.reset();
        app.reset();
        unsetenv("XDG_CONFIG_HOME");
    }
    PlatformWindow* Platform() { return window->GetWindow()->GetCocoaWindow(); }
    // The display of that id in a pane over the window's display area, shown as the
    // window shows one: its default state, its menus, drawn.
    struct Shown {
        std::unique_ptr<CPContainerView> area;
        std::unique_ptr<VUVMainWindowDisplay> display;
        ~Shown() {
            if (display) display->UninstallMenus();
            display.reset();
            if (area) area->DetachFromParent();
            area.reset();
        }
    };
    void Show(Shown& shown, short id) {
        CPContainerView* holder = window->GetDisplayArea();
        shown.area = std::make_unique<CPContainerView>(window->GetWindow(), holder, 99, 0, 0, holder->GetWidth(),
                                                       holder->GetHeight(), 16 | 32);
        VUVMainWindow* w = window.get();
        if (id >= kVUVCompteFiltresDisplayID)
            shown.display.reset(new VUVMainWindowCompteFiltresDisplay(w, 1001, id, shown.area.get(), &compte, 1));
        else
            shown.display.reset(VUVMakeCompteAnalysisDisplay(*w, 1001, id, shown.area.get(), compte));
        shown.display->SetDisplayInited();
        shown.display->DefaultState();
        shown.display->InstallMenus();
        Platform()->Display();
    }

    PlatformHeadlessBackend backend;
    BenchScratch scratch;
    std::unique_ptr<App> app;
    BenchCompte compte;
    std::unique_ptr<VUVMainWindow> window;
};

// Made by the first benchmark and kept to the end of the run (left to the system then:
// the window server it draws in goes first).
Scene& Shared() {
    static Scene* scene = new Scene();
    return *scene;
}

void BM_AnalysisDisplayShown(benchmark::State& state) {
    Scene& scene = Shared();
    const short id = short(state.range(0));
    for (auto _ : state) {
        Scene::Shown shown;
        scene.Show(shown, id);
        if (!shown.display) state.SkipWithError("no display");
        state.PauseTiming();
        shown.display.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AnalysisDisplayShown)
    ->Arg(2101)->Arg(2102)->Arg(2103)->Arg(2104)->Arg(2105)->Arg(2106)->Arg(2201)
    ->Unit(benchmark::kMillisecond);

// A cell of the busiest row's first month: its operations listed below the table and drawn.
void BM_AnalysisCellOperations(benchmark::State& state) {
    Scene& scene = Shared();
    const short id = short(state.range(0));
    Scene::Shown shown;
    scene.Show(shown, id);
    auto* table = dynamic_cast<VUVMainWindowTableDisplay_T<VUVCompteBilan, VUVMainWindowCompteDisplay_T<VUVCompteBilan>>*>(
        shown.display.get());
    VUVMainWindowTableView* view = nullptr;
    if (table) view = table->GetTableView();
    else if (auto* a = dynamic_cast<VUVMainWindowCompteBilanAffectationsDisplay*>(shown.display.get())) view = a->GetTableView();
    else if (auto* c = dynamic_cast<VUVMainWindowCompteBilanCroiseDisplay*>(shown.display.get())) view = c->GetTableView();
    if (!view || !view->GetSelection()) {
        state.SkipWithError("no table");
        return;
    }
    CPTableSelection& selection = *view->GetSelection();
    long items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        selection.ClearSelection();
        scene.Platform()->Display();
        state.ResumeTiming();
        selection.SelectCell(1, 1, 0);
        scene.Platform()->Display();
        state.PauseTiming();
        auto* detail = dynamic_cast<VUVMainWindowDetailSubDisplay*>(shown.display->GetSubDisplay());
        items = detail ? detail->GetNbOfItems() : -1;
        state.ResumeTiming();
    }
    state.counters["operations"] = double(items);
    if (items <= 0) state.SkipWithError("no operations listed");
}
BENCHMARK(BM_AnalysisCellOperations)->Arg(2101)->Arg(2105)->Arg(2106)->Unit(benchmark::kMillisecond);

} // namespace
