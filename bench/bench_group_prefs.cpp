// The group's settings dialog: building it with its nine panes and loading them, then
// turning every page in turn. Goal: each under 30 ms (Release). The panes read only the
// group's settings records, so a new group file costs what any group does.
// The same settings in the main window, left on their fifth tab and shown again from
// the payment modes: built, the kept tab chosen, drawn. Goal: under 50 ms. Release,
// median of three: 11 ms (33 ms of wall time with the machine loaded twice over).
#include "app/VUV3UserPreferences.h"
#include "bench/BenchMainWindow.h"
#include "displays/group/VUVMainWindowGroupePrefsDisplay.h"
#include "platform/Files.h"
#include "platform/event/PlatformEvent.h"
#include "prefs/VUVUserPrefsTabFormView.h"
#include "ui/CPFormViewContainers.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct Group {
    Group() {
        char pattern[] = "/tmp/kambrio-prefs-XXXXXX";
        folder = mkdtemp(pattern);
        FSSpec spec;
        PlatformPathToSpec(folder + "/Groupe", &spec);
        group = std::make_unique<VUV3UserPreferences>(spec);
        group->IUserPreferences(true, true, false, false);
    }
    ~Group() {
        group.reset();
        std::filesystem::remove_all(folder);
    }
    std::string folder;
    std::unique_ptr<VUV3UserPreferences> group;
};

void Close(VUVUserPrefsTabFormDialog* dialog) {
    dialog->DoCommand(kCPFormCancelCommand);
    PlatformEventPump::Shared().RunMain();
}

void OpenTheDialog(benchmark::State& state) {
    Group g;
    short pane = 0;
    for (auto _ : state) {
        auto* dialog = new VUVUserPrefsTabFormDialog(*g.group, &pane, nullptr);
        state.PauseTiming();
        Close(dialog);
        state.ResumeTiming();
    }
}
BENCHMARK(OpenTheDialog)->Unit(benchmark::kMillisecond);

void TurnEveryPage(benchmark::State& state) {
    Group g;
    short pane = 0;
    auto* dialog = new VUVUserPrefsTabFormDialog(*g.group, &pane, nullptr);
    CPFormViewTab* tab = dialog->GetForm()->GetTab();
    for (auto _ : state)
        for (short page = 1; page <= kVUVUserPrefsPages; ++page)
            tab->SelectTabItem(uint32_t(page % 9 + 1));
    Close(dialog);
}
BENCHMARK(TurnEveryPage)->Unit(benchmark::kMillisecond);

void ShownOnTheKeptTab(benchmark::State& state) {
    BenchMainWindow scene;
    scene.window->SelectDocumentItem(kVUVGroupItem, false, true);
    BenchPrefsOnKeptTab<VUVMainWindowGroupePrefsDisplay>(state, scene, kVUVGroupePrefsDisplay, 1907, 5);
}
BENCHMARK(ShownOnTheKeptTab)->Unit(benchmark::kMillisecond);

} // namespace
