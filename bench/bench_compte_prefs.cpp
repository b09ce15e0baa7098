// An account's settings dialog over an in-memory account of 100,000 operations:
// building it with its six panels and loading them, and saving after one panel changed
// (the schedule's thresholds, then the account panel with its carried-forward amounts).
// Goal: each under 50 ms (Release). The panels read the account's settings only, so the
// number of operations should not show.
// The same settings in the main window for an account of 100,000 operations, left on
// their fourth tab and shown again from the operations list: built, the kept tab
// chosen, drawn. Goal: under 50 ms. Release, median of three: 24 ms (32 ms of wall
// time with the machine loaded twice over).
#include "bench/BenchCompte.h"
#include "bench/BenchMainWindow.h"
#include "displays/account/VUVMainWindowComptePrefsDisplay.h"
#include "core/CPDates.h"
#include "platform/Clock.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "prefs/VUVComptePrefsPanes.h"
#include "prefs/VUVComptePrefsTabFormView.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPFormViewFields.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kOperations = 100000;

struct Account {
    // Virtual time: closing a dialog runs its clean-up at once.
    PlatformHeadlessBackend backend;
    BenchCompte compte;

    Account() {
        PlatformSetTestClock(CPGetDate(15, 6, 2025) + 12 * 3600);
        compte.Open();
        std::mt19937 rng(7);
        for (int n = 0; n < kOperations; ++n) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n % 12), uint16_t(2020 + n % 6));
            op.status = OpStatus(n % 3);
            compte.Append(op, {});
        }
    }
};

Account& Shared() {
    static Account account;
    return account;
}

void Close(VUVComptePrefsTabFormDialog* dialog) {
    if (!dialog->IsClosing()) dialog->DoCommand(kCPFormCancelCommand);
    PlatformEventPump::Shared().RunMain();
}

void BM_ComptePrefsOpen(benchmark::State& state) {
    Account& account = Shared();
    short pane = 0;
    for (auto _ : state) {
        auto* dialog = new VUVComptePrefsTabFormDialog(account.compte, &pane, nullptr);
        state.PauseTiming();
        Close(dialog);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ComptePrefsOpen)->Unit(benchmark::kMillisecond);

template <class Form> Form* PanelOf(VUVComptePrefsTabFormDialog* dialog, short panel) {
    return dynamic_cast<Form*>(dialog->GetForm()->GetPanel(panel)->GetSubForm());
}

void BM_ComptePrefsSaveSchedule(benchmark::State& state) {
    Account& account = Shared();
    short pane = 0;
    double amount = 20;
    for (auto _ : state) {
        state.PauseTiming();
        auto* dialog = new VUVComptePrefsTabFormDialog(account.compte, &pane, nullptr);
        PanelOf<VUVComptePrefsEcheancierFormView>(dialog, 6)->GetAmount(0)->SetNum(amount += 1);
        state.ResumeTiming();
        dialog->DoCommand(kCPFormOKCommand);
        state.PauseTiming();
        Close(dialog);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ComptePrefsSaveSchedule)->Unit(benchmark::kMillisecond);

void BM_ComptePrefsSaveAccount(benchmark::State& state) {
    Account& account = Shared();
    short pane = 0;
    double amount = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* dialog = new VUVComptePrefsTabFormDialog(account.compte, &pane, nullptr);
        PanelOf<VUVComptePrefsCompteFormView>(dialog, 1)->GetReport(2)->SetNum(amount += 1);
        state.ResumeTiming();
        dialog->DoCommand(kCPFormOKCommand);
        state.PauseTiming();
        Close(dialog);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ComptePrefsSaveAccount)->Unit(benchmark::kMillisecond);

void BM_ComptePrefsShownOnTheKeptTab(benchmark::State& state) {
    BenchMainWindow scene;
    BenchBigCompte big(scene);
    if (!big.Select()) {
        state.SkipWithError("the account is not in the main window");
        return;
    }
    BenchPrefsOnKeptTab<VUVMainWindowComptePrefsDisplay>(state, scene, kVUVComptePrefsDisplay, 2001, 4);
}
BENCHMARK(BM_ComptePrefsShownOnTheKeptTab)->Unit(benchmark::kMillisecond);

} // namespace
