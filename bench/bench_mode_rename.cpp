// A group payment mode renamed through the group's modes list in a group of 20 closed
// accounts of 25,000 operations each (one in ten with two split lines): every account
// opened from its file, its mode renamed, closed and written, then the group's mode.
// Goal: under 2 s a rename, with one progress bar for the whole walk.
//   progress_bars   bars begun per rename (1)
//   syncs, bytes_written   per rename, from the store's own counts
#include "account/VUV3Compte.h"
#include "bench/BenchContainer.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/StoreCounters.h"
#include "prefs/VUVUserListes.h"
#include "records/Mode.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kComptes = 20;

void AddMode(CPResourceSet& modes, const char* name) {
    if (modes.ResourceExists(CPString(name))) return;
    Mode mode;
    modes.AddResource(modes.GetUniqueID(), CPString(name), &mode, sizeof mode, nullptr);
}

struct Scene : BenchContainer {
    Scene() {
        Start();
        app->SwitchUserPreferences(scratch.Spec("Famille"), false);
        group = VUVGetUserPreferences();
        AddMode(*group->GetModes(), "Carte");
        PlatformSetStoreSyncs(false); // making the fixture claims no durability
        for (int n = 0; n < kComptes; ++n) {
            const std::string name = "Compte " + std::to_string(n);
            VUVUserCompteServices* made = nullptr;
            if (!app->CreateCompte(scratch.Spec(name), &made)) std::abort();
            auto* compte = dynamic_cast<VUV3Compte*>(made);
            if (!compte) std::abort();
            AddMode(*compte->GetModes(), "Carte");
            BenchFillCompte(*compte, n);
            delete compte;
            group->AddCompte(scratch.Spec(name));
        }
        PlatformSetStoreSyncs(true);
        Answer();
    }

    VUVUserPreferences* group = nullptr;
};

// One rename a turn, back and forth between two names, answered as a person would:
// the new name, and yes to carrying it into the accounts.
void BM_RenameModeInTwentyAccounts(benchmark::State& state) {
    Scene scene;
    BenchCountingQuestions questions;
    CPScopedQuestions scope(&questions);
    const short mode = scene.group->GetModes()->GetResourceID(CPString("Carte"));
    VUVUserModesListe list(*scene.app, *scene.group);
    bool toCB = true;
    PlatformResetStoreCounters();
    for (auto _ : state) {
        scene.ui.textAnswers = {std::string(toCB ? "CB" : "Carte")};
        scene.ui.yesNoAnswers = {true};
        if (!list.RenameLine(mode)) {
            state.SkipWithError("the rename failed");
            break;
        }
        toCB = !toCB;
    }
    const double n = double(state.iterations());
    const PlatformStoreCounters counts = PlatformGetStoreCounters();
    state.counters["progress_bars"] = double(questions.bars) / n;
    state.counters["syncs"] = double(counts.syncs) / n;
    state.counters["bytes_written"] = double(counts.bytesWritten) / n;
}
BENCHMARK(BM_RenameModeInTwentyAccounts)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
