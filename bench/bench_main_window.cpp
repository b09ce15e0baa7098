// The main window's source list over a group of 200 accounts: the documents pane made
// again for the group (as when an account is added or the group comes to the front)
// and drawn, and a redraw of the window alone. Goal: the redraw under 5 ms. And a
// switch between two displays of a 20,000-operation account, drawn: goal under 100 ms.
// The group of 40 accounts selected with 300 rows in its displays pane, the sections
// left open restored and the payment modes shown, drawn: goal under 100 ms; a go-to
// command switching to them, drawn: goal under 50 ms. A 100,000-operation account
// selected, its rows and its operations list shown and drawn: goal under 200 ms; its list
// left for another of its displays and shown again as left: goal under 150 ms; an
// operation added while the list is away, there on return: goal under 20 ms.
//
// Release, on a loaded shared machine, CPU, median of five: the 100,000-operation
// account selected 27 ms, its list shown again 33 ms, shown again with an operation
// added 18.5 ms, once the list shown again kept its kept lines' order (sorting only
// those added), grouped by date a run of one date at a time, and the bench account
// counted its operations (it answered none, so that each copy of them grew by steps).
#include "BenchFiles.h"
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include "app/CPPreferences.h"
#include "app/VUV3Container.h"
#include "cocoa/CocoaHierarchicViewController.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "displays/VUVInstallDisplays.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/wm/PlatformWindow.h"
#include "register/VUVCompteList.h"
#include "ui/CPWindow.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

class App : public CPPlateformWindowOwnerSupervisor, public VUV3Container {
public:
    using VUV3Container::VUV3Container;
    CPPlateformWindowOwnerSupervisor* GetWindowOwnerSupervisor() override { return this; }
};

struct Scene {
    explicit Scene(int comptes = 200) {
        setenv("XDG_CONFIG_HOME", (scratch.path + "/config").c_str(), 1);
        CPPreferences::ReloadStore();
        app = std::make_unique<App>(scratch.path + "/app");
        app->IContainer();
        app->SwitchUserPreferences(scratch.Spec("Famille"), false);
        VUVUserPreferences* group = VUVGetUserPreferences();
        for (int n = 0; n < comptes; ++n) {
            const std::string name = "Compte " + std::to_string(n);
            VUVUserCompteServices* made = nullptr;
            app->CreateCompte(scratch.Spec(name), &made);
            delete dynamic_cast<VUVCompte*>(made);
            group->AddCompte(scratch.Spec(name));
        }
        window = new VUVMainWindow(*app, *app);
        window->SetContext();
        Platform()->Display();
    }
    ~Scene() {
        delete window;
        app.reset();
        unsetenv("XDG_CONFIG_HOME");
    }
    PlatformWindow* Platform() { return window->GetWindow()->GetCocoaWindow(); }

    PlatformHeadlessBackend backend;
    BenchScratch scratch;
    std::unique_ptr<App> app;
    VUVMainWindow* window = nullptr;
};

void BM_SourceListRebuild(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.window->SetUserPreferences(VUVGetUserPreferences(), false);
        scene.Platform()->Display();
    }
}
BENCHMARK(BM_SourceListRebuild)->Unit(benchmark::kMillisecond);

void BM_SourceListRedraw(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.window->GetDocumentsView()->Refresh();
        scene.Platform()->Display();
    }
}
BENCHMARK(BM_SourceListRedraw)->Unit(benchmark::kMillisecond);

// A 20,000-operation account opened outside the group, its row selected, switched
// between two of its displays and drawn each time.
void BM_DisplaySwitch(benchmark::State& state) {
    Scene scene(2);
    BenchCompte compte("Courant", "/bench");
    compte.Open();
    for (int n = 0; n < 20000; ++n) {
        Operation op;
        op.montant = (n % 2 ? -1 : 1) * (10.0 + n % 97);
        op.date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n % 12), uint16_t(2020 + n % 5));
        compte.Append(op, {});
    }
    scene.window->CompteOpened(compte);
    short display = 2001;
    for (auto _ : state) {
        display = display == 2001 ? 2005 : 2001;
        scene.window->SelectDisplay(display, false);
        scene.Platform()->Display();
    }
    scene.window->CompteClosed(compte);
}
BENCHMARK(BM_DisplaySwitch)->Unit(benchmark::kMillisecond);

// Two pages of the home item, each in a web view made anew.
void BM_HomeDisplaySwitch(benchmark::State& state) {
    Scene scene(2);
    scene.window->GoHome();
    short display = 1;
    for (auto _ : state) {
        display = display == 1 ? 103 : 1;
        scene.window->SelectDisplay(display, false);
        scene.Platform()->Display();
    }
}
BENCHMARK(BM_HomeDisplaySwitch)->Unit(benchmark::kMillisecond);

// The group's pane grows to 300 rows with its filter sets, every section open.
void FillGroupRows(Scene& scene) {
    VUVInstallDisplays();
    CPResourceSet& sets = *VUVGetUserPreferences()->GetFiltersSets();
    const char data[4] = {};
    for (int n = 0; n < 252; ++n) {
        Str255 name = {};
        CPStrCopy(CPString(("Filtre " + std::to_string(n)).c_str()), name);
        sets.AddResource(sets.GetUniqueID(), name, data, sizeof data, nullptr);
    }
    scene.window->SelectDocumentItem(kVUVGroupItem, true, true);
    scene.window->GetDisplaysView()->ExpandAllItems(0, true);
    scene.window->GoHome(); // keeps the open sections in the group
}

void BM_GroupSelected(benchmark::State& state) {
    Scene scene(40);
    FillGroupRows(scene);
    long rows = 0;
    for (auto _ : state) {
        scene.window->SelectDocumentItem(kVUVGroupItem, false, true);
        scene.window->SelectDisplay(1907, false);
        scene.Platform()->Display();
        state.PauseTiming();
        rows = scene.window->GetDisplaysView()->GetNbOfItems();
        scene.window->GoHome();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    if (rows < 300) state.SkipWithError(("only " + std::to_string(rows) + " rows").c_str());
}
BENCHMARK(BM_GroupSelected)->Unit(benchmark::kMillisecond);

void BM_GroupGoToCommand(benchmark::State& state) {
    Scene scene(40);
    FillGroupRows(scene);
    scene.window->SelectDocumentItem(kVUVGroupItem, false, true);
    for (auto _ : state) {
        state.PauseTiming();
        scene.window->SelectDisplay(1001, false);
        scene.Platform()->Display();
        state.ResumeTiming();
        scene.window->DoCommand(3026); // the payment modes
        scene.Platform()->Display();
    }
    if (scene.window->GetSelectedDisplayItem() != 1907) state.SkipWithError("the command did not switch");
}
BENCHMARK(BM_GroupGoToCommand)->Unit(benchmark::kMillisecond);

// An account of 100,000 operations opened outside the group, its displays reached through
// its item.
struct BigCompte {
    explicit BigCompte(Scene& scene) : compte("Courant", "/bench") {
        VUVInstallDisplays();
        compte.Open();
        for (int n = 0; n < 100000; ++n) {
            Operation op;
            op.montant = (n % 2 ? -1 : 1) * (10.0 + n % 97);
            op.date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n % 12), uint16_t(2000 + n % 25));
            compte.Append(op, {});
        }
        scene.window->CompteOpened(compte);
        for (const VUVMainWindowCompteInfos& e : scene.window->GetCompteEntries())
            if (e.compte == &compte) item = e.itemID;
    }
    BenchCompte compte;
    short item = 0;
};

void BM_CompteSelected(benchmark::State& state) {
    Scene scene(2);
    BigCompte big(scene);
    for (auto _ : state) {
        state.PauseTiming();
        scene.window->SelectDocumentItem(kVUVGroupItem, false, true);
        scene.Platform()->Display();
        state.ResumeTiming();
        scene.window->SelectDocumentItem(big.item, false, true);
        scene.Platform()->Display();
    }
    if (scene.window->GetSelectedDisplayItem() != 2001 || !scene.window->GetDisplay())
        state.SkipWithError(("the operations list is not shown: item " + std::to_string(big.item) + ", display " +
                             std::to_string(scene.window->GetSelectedDisplayItem()))
                                .c_str());
    scene.window->CompteClosed(big.compte);
}
BENCHMARK(BM_CompteSelected)->Unit(benchmark::kMillisecond);

void BM_CompteListBackAgain(benchmark::State& state) {
    Scene scene(2);
    BigCompte big(scene);
    scene.window->SelectDocumentItem(big.item, false, true);
    for (auto _ : state) {
        scene.window->SelectDisplay(2005, false);
        scene.Platform()->Display();
        scene.window->SelectDisplay(2001, false);
        scene.Platform()->Display();
    }
    if (!scene.window->GetDisplay()) state.SkipWithError("the operations list is not shown");
    scene.window->CompteClosed(big.compte);
}
BENCHMARK(BM_CompteListBackAgain)->Unit(benchmark::kMillisecond);

// The same return with one operation added while the list was away.
void BM_CompteListChangeReplayed(benchmark::State& state) {
    Scene scene(2);
    BigCompte big(scene);
    scene.window->SelectDocumentItem(big.item, false, true);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.window->SelectDisplay(2005, false);
        Operation op;
        op.montant = -12;
        op.date = CPGetDate(uint16_t(1 + n % 28), 6, 2024);
        int32_t id = 0;
        big.compte.AddOperation(op, &id, false);
        ++n;
        state.ResumeTiming();
        scene.window->SelectDisplay(2001, false);
    }
    auto* list = dynamic_cast<VUVCompteList*>(scene.window->GetDisplay());
    uint32_t line = 0;
    if (!list || !list->FindOperation(OpRefnum(big.compte.Count()), &line))
        state.SkipWithError("the operation added is not in the list on return");
    scene.window->CompteClosed(big.compte);
}
BENCHMARK(BM_CompteListChangeReplayed)->Unit(benchmark::kMillisecond);

} // namespace
