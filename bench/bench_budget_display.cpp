// The group's budget in the main window over a group whose four open accounts hold
// 25,000 operations each across 60 categories, each category the only one of its budget
// post: the budget of 60 posts over 12 months shown (built, its state restored, its
// menus put in, drawn), goal under 150 ms; a formula typed into the 12 months of a post
// through the formula strip, applied, the table recomputed and drawn, goal under 30 ms.
// Release, median of three: shown 82 ms; the formula 15.7 ms (the post written once,
// its extras once, one sync; the row's chart drawn again once).
#include "BenchFiles.h"

#include "account/VUV3Compte.h"
#include "app/CPPreferences.h"
#include "app/VUV3Container.h"
#include "core/CPDates.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "displays/VUVInstallDisplays.h"
#include "displays/group/VUVMainWindowGroupeBudgetDisplay.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "records/UserCompte.h"
#include "ui/CPTableSelection.h"
#include "ui/CPTextField.h"
#include "ui/CPWindow.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kComptes = 4;
constexpr short kPostes = 60;
// Another display of the group, to leave the budget for.
constexpr short kElsewhere = 1907;

class App : public CPPlateformWindowOwnerSupervisor, public VUV3Container {
public:
    using VUV3Container::VUV3Container;
    CPPlateformWindowOwnerSupervisor* GetWindowOwnerSupervisor() override { return this; }
};

std::string Name(const char* prefix, int n) { return std::string(prefix) + " " + std::to_string(n); }

struct Scene {
    Scene() {
        setenv("XDG_CONFIG_HOME", (scratch.path + "/config").c_str(), 1);
        CPPreferences::ReloadStore();
        VUVInstallDisplays();
        app = std::make_unique<App>(scratch.path + "/app");
        app->IContainer();
        app->SwitchUserPreferences(scratch.Spec("Famille"), false);
        VUVUserPreferences* group = VUVGetUserPreferences();
        for (short id = 1; id <= kPostes; ++id) {
            Categorie c;
            c.type = uint8_t(id % 2 ? 1 : 2);
            Str255 name = {};
            CPStrCopy(CPString(Name("Catégorie", id).c_str()), name);
            group->GetCategories()->AddResource(id, name, &c, sizeof c, nullptr);
            Str255 poste = {};
            CPStrCopy(CPString(Name("Poste", id).c_str()), poste);
            group->SetCategoriePoste(name, poste, true);
        }
        for (int file = 0; file < kComptes; ++file) {
            const std::string name = Name("Compte", file);
            VUVUserCompteServices* made = nullptr;
            app->CreateCompte(scratch.Spec(name), &made);
            group->AddCompte(scratch.Spec(name));
            if (auto* compte = dynamic_cast<VUV3Compte*>(made)) Fill(*compte);
        }
        for (short n = 1; n <= group->GetNbOfComptes(); ++n) group->CheckModule(n, kModuleBudget, true);
        VUVUserBudgetPrefs prefs;
        group->GetPrefs(&prefs);
        prefs.period.begin = CPGetDate(1, 1, 2024);
        prefs.period.end = CPGetDate(31, 12, 2024);
        prefs.displayMode = 1;
        group->SetPrefs(prefs);
        window = std::make_unique<VUVMainWindow>(*app, *app);
        window->SetContext();
        window->SelectDocumentItem(kVUVGroupItem, false, true);
        window->SelectDisplay(kElsewhere, false);
        Platform()->Display();
    }
    static void Fill(VUV3Compte& compte) {
        for (short id = 1; id <= kPostes; ++id) {
            Categorie c;
            c.type = uint8_t(id % 2 ? 1 : 2);
            Str255 name = {};
            CPStrCopy(CPString(Name("Catégorie", id).c_str()), name);
            compte.GetCategories()->AddResource(id, name, &c, sizeof c, nullptr);
        }
        VUV3StackCompteBulk bulk(compte);
        for (int n = 0; n < kBenchPerFile; ++n) {
            Operation op;
            op.montant = (n % 2 ? -1 : 1) * (10.0 + n % 97);
            op.date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n % 12), uint16_t(2022 + n % 4));
            op.mois = int16_t(1 + n % 12);
            op.status = OpStatus(n % 3);
            op.categorie = short(1 + n % kPostes);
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
    VUVMainWindowGroupeBudgetDisplay* Budget() {
        return dynamic_cast<VUVMainWindowGroupeBudgetDisplay*>(window->GetDisplay());
    }

    PlatformHeadlessBackend backend;
    BenchScratch scratch;
    std::unique_ptr<App> app;
    std::unique_ptr<VUVMainWindow> window;
};

void BM_BudgetShown(benchmark::State& state) {
    Scene scene;
    long rows = 0;
    for (auto _ : state) {
        scene.window->SelectDisplay(kVUVGroupeBudgetSegment, false);
        scene.Platform()->Display();
        state.PauseTiming();
        if (VUVMainWindowGroupeBudgetDisplay* budget = scene.Budget()) rows = budget->GetFrontTableView()->GetNbOfRows();
        scene.window->SelectDisplay(kElsewhere, false);
        scene.Platform()->Display();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    if (rows < kPostes) state.SkipWithError("the budget's posts are not shown");
}
BENCHMARK(BM_BudgetShown)->Unit(benchmark::kMillisecond);

// The twelve months of the 30th post, a formula over each month's actual amount.
void BM_FormulaTypedIntoTwelveCells(benchmark::State& state) {
    Scene scene;
    scene.window->SelectDisplay(kVUVGroupeBudgetSegment, false);
    VUVMainWindowGroupeBudgetDisplay* budget = scene.Budget();
    if (!budget || !budget->GetFormulaField()) {
        state.SkipWithError("the budget is not shown");
        return;
    }
    CPTableView* view = budget->GetFrontTableView();
    const short row = budget->GetRowsHeader().GetHeaderIndex(30);
    CPTableSelectionItems items;
    for (short month = 1; month <= 12; ++month) items.AddItem(CPTableSelectionItem{month, row});
    view->GetSelection()->LoadSelection(items, CPTableSelectionItem{1, row});
    scene.Platform()->Display();
    Str255 formula = {};
    CPStrCopy(CPString("REALISE()*1,1"), formula);
    for (auto _ : state) {
        budget->GetFormulaField()->SetText(formula, 255, false);
        scene.window->DoCommand(kVUVBudgetValidateCommand);
        scene.Platform()->Display();
        state.PauseTiming();
        scene.window->DoCommand(kVUVUndoCommand);
        scene.Platform()->Display();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FormulaTypedIntoTwelveCells)->Unit(benchmark::kMillisecond);

} // namespace
