// The general ledger previewed in the main window over a group whose four open accounts
// hold 25,000 operations each (100,000 in all, every category with its account number):
// the year's ledger shown (settings confirmed, the pages made, the first drawn), goal
// under 1 s; the next page shown and drawn, goal under 20 ms; a ledger of about 300
// pages made into the preview's PDF, goal under 5 s.
// Release, a quiet machine (load falling from 13 to 7 on 8 processors, the bench pinned
// to an idle one), three processes of three repetitions of one iteration each: the
// year's 1,502 pages (400,000 lines) shown in 0.48 to 0.50 s the first time in the
// process and 0.28 to 0.33 s after. A line of the ledger is 72 bytes, its account and
// label kept once in the lines' tables: a run of three repetitions takes 21,300 page
// faults and a peak of 134 MB (122,600 and 545 MB when a line held a whole entry of over
// a kilobyte, the first showing then 2.0 to 2.1 s). The next page turned with no idle
// time in between 8.2 ms, median of three (mean 10.5 ms), after one idle tick of reading
// 1.1 ms (the sheets it brings into sight were drawn ahead into kept pictures, only laid
// on); 251 pages into the whole PDF 0.74 s, median of three.
#include "BenchFiles.h"

#include "account/VUV3Compte.h"
#include "app/CPPreferences.h"
#include "app/VUV3Container.h"
#include "core/CPDates.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "displays/VUVInstallDisplays.h"
#include "displays/group/VUVMainWindowGroupeReportDisplays.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "ui/CPAssistantForm.h"
#include "ui/CPControl.h"
#include "ui/CPWindow.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kComptes = 4;
constexpr short kCategories = 60;
constexpr short kElsewhere = 1907;

class App : public CPPlateformWindowOwnerSupervisor, public VUV3Container {
public:
    using VUV3Container::VUV3Container;
    CPPlateformWindowOwnerSupervisor* GetWindowOwnerSupervisor() override { return this; }
};

std::string Name(const char* prefix, int n) { return std::string(prefix) + " " + std::to_string(n); }

VUVExportComptableInfos Settings(uint32_t from, uint32_t upto) {
    VUVExportComptableInfos s(true);
    s.whichComptes = 0;
    s.exportFrom = from;
    s.exportUpto = upto;
    return s;
}

struct Scene {
    Scene() {
        setenv("XDG_CONFIG_HOME", (scratch.path + "/config").c_str(), 1);
        CPPreferences::ReloadStore();
        VUVInstallDisplays();
        app = std::make_unique<App>(scratch.path + "/app");
        app->IContainer();
        app->SwitchUserPreferences(scratch.Spec("Société"), false);
        VUVUserPreferences* group = VUVGetUserPreferences();
        for (int file = 0; file < kComptes; ++file) {
            const std::string name = Name("Compte", file);
            VUVUserCompteServices* made = nullptr;
            app->CreateCompte(scratch.Spec(name), &made);
            group->AddCompte(scratch.Spec(name));
            if (auto* compte = dynamic_cast<VUV3Compte*>(made)) Fill(*compte, file);
        }
        window = std::make_unique<VUVMainWindow>(*app, *app);
        window->SetContext();
        window->SelectDocumentItem(kVUVGroupItem, false, true);
        window->SelectDisplay(kElsewhere, false);
        Platform()->Display();
    }
    static void Fill(VUV3Compte& compte, int file) {
        for (short id = 1; id <= kCategories; ++id) {
            Categorie c;
            c.type = uint8_t(id % 2 ? 1 : 2);
            const std::string number = std::to_string(c.type == 1 ? 601000 + id : 701000 + id);
            CPStrCopy(CPString(number.c_str()), c.noCompte);
            Str255 name = {};
            CPStrCopy(CPString(Name("Catégorie", id).c_str()), name);
            compte.GetCategories()->AddResource(id, name, &c, sizeof c, nullptr);
        }
        VUV3StackCompteBulk bulk(compte);
        for (int n = 0; n < kBenchPerFile; ++n) {
            Operation op;
            op.montant = (n % 2 ? -1 : 1) * (10.0 + (n + file) % 97);
            op.date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n % 12), 2024);
            op.datePointe = op.date;
            op.mois = int16_t(1 + n % 12);
            op.status = kOpPointe;
            op.categorie = short(1 + n % kCategories);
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
    VUVMainWindowGroupeGrandLivreDisplay* Livre() {
        return dynamic_cast<VUVMainWindowGroupeGrandLivreDisplay*>(window->GetDisplay());
    }
    // Shown as from its row: the assistant opens; it is answered with these settings.
    VUVMainWindowGroupeGrandLivreDisplay* Show(const VUVExportComptableInfos& settings) {
        window->SelectDisplay(kVUVGroupeGrandLivreDisplay, false);
        VUVMainWindowGroupeGrandLivreDisplay* livre = Livre();
        if (!livre || !livre->GetAssistant()) return nullptr;
        livre->GetAssistant()->GetQuitButtonItem()->HandleClick();
        PlatformEventPump::Shared().RunMain();
        livre->DialogClosed(1, settings, true);
        Platform()->Display();
        return livre;
    }

    PlatformHeadlessBackend backend;
    BenchScratch scratch;
    std::unique_ptr<App> app;
    std::unique_ptr<VUVMainWindow> window;
};

void BM_GrandLivreShown(benchmark::State& state) {
    Scene scene;
    short pages = 0;
    for (auto _ : state) {
        VUVMainWindowGroupeGrandLivreDisplay* livre =
            scene.Show(Settings(CPGetDate(1, 1, 2024), CPGetDate(31, 12, 2024)));
        state.PauseTiming();
        pages = livre ? livre->TotalPages() : short(0);
        scene.window->SelectDisplay(kElsewhere, false);
        scene.Platform()->Display();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    if (pages < 2) state.SkipWithError("the ledger is not shown");
}
BENCHMARK(BM_GrandLivreShown)->Unit(benchmark::kMillisecond);

// The next page shown and drawn. With an argument, the person reads each page for that
// many of the view's idle ticks, as the program's idle timer runs them meanwhile (every
// tenth of a second): each readies the sheets the next page brings into sight, then makes
// the pages after for what is left of its 40 ms. Without, the pages are turned with no
// idle time in between: the next page is made and drawn when it is shown.
void BM_GrandLivreNextPage(benchmark::State& state) {
    Scene scene;
    VUVMainWindowGroupeGrandLivreDisplay* livre = scene.Show(Settings(CPGetDate(1, 1, 2024), CPGetDate(31, 12, 2024)));
    if (!livre || livre->TotalPages() < 2 || !livre->GetView()) {
        state.SkipWithError("the ledger is not shown");
        return;
    }
    const int reading = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        if (livre->GetCurrentPage() >= livre->TotalPages()) {
            scene.window->DoCommand(kCPPreviewFirstPage);
            scene.Platform()->Display();
        }
        for (int tick = 0; tick < reading; ++tick) livre->GetView()->SpendIdleTime();
        state.ResumeTiming();
        scene.window->DoCommand(kCPPreviewNextPage);
        scene.Platform()->Display();
    }
}
BENCHMARK(BM_GrandLivreNextPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// About 300 pages: the first weeks of the year.
void BM_GrandLivre300PagesToPdf(benchmark::State& state) {
    Scene scene;
    VUVMainWindowGroupeGrandLivreDisplay* livre = scene.Show(Settings(CPGetDate(1, 1, 2024), CPGetDate(20, 2, 2024)));
    if (!livre) {
        state.SkipWithError("the ledger is not shown");
        return;
    }
    // The pages are made as they are shown: the PDF is asked for whole, as saving does.
    size_t bytes = 0;
    for (auto _ : state) {
        livre->MakePreview();
        bytes = livre->PdfData().size();
    }
    state.counters["pages"] = livre->TotalPages();
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_GrandLivre300PagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
