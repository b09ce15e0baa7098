// The cash curves in the main window, each over a year. The account's forecast of an
// account of 100,000 operations over four years, reached from its operations list: the
// display built (curve calibrated, the cursor day's operations below), its state
// restored, its menus put in, and the window drawn: goal under 150 ms. The group's cash
// position over four accounts of 25,000 operations each, every one counted, reached
// from the accounts list the same way: goal under 200 ms.
//
// Release, on a loaded shared machine, median of three: the account's curve 52 ms, the
// group's 66 ms.
#include "BenchFiles.h"
#include "bench/BenchCompte.h"
#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include "account/VUV3Compte.h"
#include "app/CPPreferences.h"
#include "app/VUV3Container.h"
#include "core/CPDates.h"
#include "displays/VUVInstallDisplays.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVCompteBilanPrefs.h"
#include "records/VUVCompteTotaux.h"
#include "ui/CPWindow.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kComptes = 4, kPerCompte = 25000, kOperations = 100000;

class App : public CPPlateformWindowOwnerSupervisor, public VUV3Container {
public:
    using VUV3Container::VUV3Container;
    CPPlateformWindowOwnerSupervisor* GetWindowOwnerSupervisor() override { return this; }
};

// Amounts either way, over 2023 to 2026, a third in each status.
Operation Nth(int n) {
    Operation op;
    op.montant = (n % 2 ? -1 : 1) * (10.0 + n % 97);
    op.date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n % 12), uint16_t(2023 + n % 4));
    op.mois = int16_t(1 + n % 12);
    op.status = OpStatus(n % 3);
    return op;
}

VUVCompteTresorPrefs Year2025() {
    VUVCompteTresorPrefs prefs;
    prefs.period = {CPGetDate(1, 1, 2025), CPGetDate(31, 12, 2025)};
    return prefs;
}

// The group's accounts (comptes of them) in the group's own files, each counted for cash.
struct Scene {
    explicit Scene(int comptes) {
        setenv("XDG_CONFIG_HOME", (scratch.path + "/config").c_str(), 1);
        CPPreferences::ReloadStore();
        VUVInstallDisplays();
        app = std::make_unique<App>(scratch.path + "/app");
        app->IContainer();
        app->SwitchUserPreferences(scratch.Spec("Famille"), false);
        VUVUserPreferences* group = VUVGetUserPreferences();
        for (int file = 0; file < comptes; ++file) {
            const std::string name = "Compte " + std::to_string(file);
            VUVUserCompteServices* made = nullptr;
            app->CreateCompte(scratch.Spec(name), &made);
            const short n = group->AddCompte(scratch.Spec(name));
            group->CheckModule(n, kModuleTresor, true);
            if (auto* compte = dynamic_cast<VUV3Compte*>(made)) {
                VUV3StackCompteBulk bulk(*compte);
                for (int i = 0; i < kPerCompte; ++i) {
                    Operation op = Nth(i * kComptes + file);
                    int32_t id = 0;
                    compte->AddOperation(op, &id, false);
                }
            }
        }
        group->SetPrefs(Year2025());
        window = std::make_unique<VUVMainWindow>(*app, *app);
        window->SetContext();
        Platform()->Display();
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

// Shown from display from of the document item, drawn; then left for from again.
void Switch(benchmark::State& state, Scene& scene, short item, short from, short to) {
    scene.window->SelectDocumentItem(item, false, true);
    for (auto _ : state) {
        state.PauseTiming();
        scene.window->SelectDisplay(from, false);
        scene.Platform()->Display();
        state.ResumeTiming();
        scene.window->SelectDisplay(to, false);
        scene.Platform()->Display();
    }
    if (scene.window->GetSelectedDisplayItem() != to || !scene.window->GetDisplay())
        state.SkipWithError("the curve is not shown");
}

void BM_CompteCurveOf100000Operations(benchmark::State& state) {
    Scene scene(0);
    BenchCompte compte("Courant", "/bench");
    compte.Open();
    for (int n = 0; n < kOperations; ++n) compte.Append(Nth(n), {});
    compte.GetTotaux()->Reset();
    compte.GetTotaux()->Preload();
    compte.SetPrefs(Year2025());
    scene.window->CompteOpened(compte);
    short item = 0;
    for (const VUVMainWindowCompteInfos& e : scene.window->GetCompteEntries())
        if (e.compte == &compte) item = e.itemID;
    Switch(state, scene, item, 2001, 2002);
    scene.window->SelectDisplay(2001, false);
    scene.window->CompteClosed(compte);
}
BENCHMARK(BM_CompteCurveOf100000Operations)->Unit(benchmark::kMillisecond);

void BM_GroupCurveOf4Times25000Operations(benchmark::State& state) {
    Scene scene(kComptes);
    Switch(state, scene, kVUVGroupItem, 1001, 1005);
}
BENCHMARK(BM_GroupCurveOf4Times25000Operations)->Unit(benchmark::kMillisecond);

} // namespace
