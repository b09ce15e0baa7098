// The program's main window for the benches that show displays as a person sees them
// (built, their state restored, drawn): over a group of accounts in a scratch folder,
// on the headless screen, and an account of 100,000 operations opened beside the group.
// A bench that takes BenchBigCompte compiles the in-memory account's sources with it.
#pragma once

#include "bench/BenchCompte.h"
#include "account/VUV3Compte.h"
#include "bench/BenchContainer.h"
#include "core/CPDates.h"
#include "displays/VUVInstallDisplays.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPWindow.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

struct BenchMainWindow : BenchContainer {
    // fill, when given, fills each account (by its position from 0), which then stays
    // open as the group's; without it the accounts are made and closed. displays: the
    // program's displays installed before the window is made, as the program does.
    using Filler = std::function<void(VUV3Compte&, int)>;
    explicit BenchMainWindow(int comptes = 2, const Filler& fill = {}, bool displays = true) {
        if (displays) VUVInstallDisplays();
        Start();
        app->SwitchUserPreferences(scratch.Spec("Famille"), false);
        VUVUserPreferences* group = VUVGetUserPreferences();
        for (int n = 0; n < comptes; ++n) {
            const std::string name = "Compte " + std::to_string(n);
            VUVUserCompteServices* made = nullptr;
            app->CreateCompte(scratch.Spec(name), &made);
            group->AddCompte(scratch.Spec(name));
            auto* compte = dynamic_cast<VUV3Compte*>(made);
            if (fill && compte) fill(*compte, n);
            else delete dynamic_cast<VUVCompte*>(made);
        }
        window = std::make_unique<VUVMainWindow>(*app, *app);
        window->SetContext();
        Platform()->Display();
    }
    // The window goes before the container it shows.
    ~BenchMainWindow() { window.reset(); }
    PlatformWindow* Platform() { return window->GetWindow()->GetCocoaWindow(); }
    // Shown as a person shows it: the display chosen, then the window drawn.
    void Show(short display) {
        window->SelectDisplay(display, false);
        Platform()->Display();
    }

    std::unique_ptr<VUVMainWindow> window;
};

// 100,000 operations over 25 years, half of them expenses, opened outside the group in
// the scratch folder (where its bank-data file goes); its displays are reached through
// its item, which Select chooses.
// With reconciled, each operation is on its month's statement ("YYMM").
struct BenchBigCompte {
    explicit BenchBigCompte(BenchMainWindow& scene, int operations = 100000, bool reconciled = false)
        : window(*scene.window), compte("Courant", scene.scratch.path.c_str()) {
        compte.Open();
        for (int n = 0; n < operations; ++n) {
            Operation op;
            op.montant = (n % 2 ? -1 : 1) * (10.0 + n % 97);
            const int month = 1 + n % 12, year = 2000 + n % 25;
            op.date = CPGetDate(uint16_t(1 + n % 28), uint16_t(month), uint16_t(year));
            if (reconciled) {
                op.status = kOpPointe;
                op.datePointe = CPGetDate(28, uint16_t(month), uint16_t(year));
                const std::string number = std::to_string((year % 100) * 100 + month + 10000).substr(1);
                op.releve[0] = uint8_t(number.size());
                std::memcpy(op.releve + 1, number.data(), number.size());
            }
            compte.Append(op, {});
        }
        window.CompteOpened(compte);
        for (const VUVMainWindowCompteInfos& e : window.GetCompteEntries())
            if (e.compte == &compte) item = e.itemID;
    }
    ~BenchBigCompte() { window.CompteClosed(compte); }
    bool Select() { return window.SelectDocumentItem(item, false, true); }

    VUVMainWindow& window;
    BenchCompte compte;
    short item = 0;
};

// A settings display (the group's or an account's) left on one of its tabs, then shown
// again from another display: built, its kept tab chosen, drawn. The other display is
// shown outside the timing; the tab must be the one kept.
template <class Display>
void BenchPrefsOnKeptTab(benchmark::State& state, BenchMainWindow& scene, short display, short other, uint32_t tab) {
    scene.Show(display);
    auto shown = [&] { return dynamic_cast<Display*>(scene.window->GetDisplay()); };
    if (!shown()) {
        state.SkipWithError("the settings are not shown");
        return;
    }
    shown()->GetForm()->GetTab()->SelectTabItem(tab);
    for (auto _ : state) {
        state.PauseTiming();
        scene.Show(other);
        state.ResumeTiming();
        scene.Show(display);
    }
    if (!shown() || shown()->GetForm()->GetTab()->GetSelectedTabItem() != tab)
        state.SkipWithError("the settings are not shown on the tab kept");
}
