// A folder of 12 QIF files of 5,000 operations each imported into a new group, as the
// import accounts assistant does it: each file becomes an account of the new folder,
// filled from the file and written. Goal: under 3 s an import.
//   accounts   accounts the new group lists after a turn (12)
//   syncs, bytes_written   per import, from the store's own counts
#include "bench/BenchContainer.h"
#include "group/VUVUserPreferences.h"
#include "platform/Files.h"
#include "platform/StoreCounters.h"
#include "program/VUVInstallWindows.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kFiles = 12, kLines = 5000;

// A bank statement of a year and more: dated lines, amounts both ways, payees, memos,
// categories and cheque numbers as a bank's export gives them.
std::string Statement(int file) {
    static const char* const kPayees[] = {"Supermarché", "Loyer", "Salaire", "Électricité", "Pharmacie",
                                          "Librairie",   "Garage", "Assurance", "Téléphone", "Boulangerie"};
    std::string text = "!Type:Bank\n";
    char line[160];
    for (int i = 0; i < kLines; ++i) {
        const int day = 1 + i % 28, month = 1 + (i / 28) % 12, year = 2020 + i / (28 * 12);
        const long cents = (i % 7 == 0 ? 1 : -1) * (100 + (i * 7919 + file * 31) % 250000);
        std::snprintf(line, sizeof line, "D%02d/%02d/%04d\nT%s%ld.%02ld\n", day, month, year, cents < 0 ? "-" : "",
                      std::labs(cents) / 100, std::labs(cents) % 100);
        text += line;
        text += std::string("P") + kPayees[(i + file) % 10] + "\n";
        if (i % 3 == 0) text += "MFacture " + std::to_string(i) + "\n";
        if (i % 5 == 0) text += "N" + std::to_string(100000 + i) + "\n";
        text += std::string("L") + kPayees[i % 10] + "\n^\n";
    }
    return text;
}

struct Scene : BenchContainer {
    Scene() {
        std::filesystem::create_directories(scratch.path + "/banque");
        for (int f = 0; f < kFiles; ++f) {
            std::ofstream out(scratch.path + "/banque/Compte " + std::to_string(f + 1) + ".qif", std::ios::binary);
            out << Statement(f);
        }
        // Each account's register receives its file, as in the program.
        VUVInstallWindows();
        Start();
        Answer();
    }
};

void BM_ImportTwelveQIFFiles(benchmark::State& state) {
    Scene scene;
    FSSpec folder;
    if (PlatformPathToSpec(scene.scratch.path + "/banque", &folder) != 0) {
        state.SkipWithError("no folder");
        return;
    }
    int run = 0;
    double accounts = 0;
    PlatformResetStoreCounters();
    for (auto _ : state) {
        // Each turn a new folder: the import makes it.
        if (!scene.app->DoImportNewComptes(folder, scene.scratch.Spec("Import " + std::to_string(run++)))) {
            // What the program told the user says why.
            for (const auto& request : scene.ui.requests) std::fprintf(stderr, "%s\n", request.message.text.c_str());
            state.SkipWithError("the import failed");
            break;
        }
        state.PauseTiming();
        VUVUserPreferences* group = VUVGetUserPreferences();
        accounts = group ? double(group->GetNbOfComptes()) : 0;
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    const PlatformStoreCounters counts = PlatformGetStoreCounters();
    state.counters["accounts"] = accounts;
    state.counters["syncs"] = double(counts.syncs) / n;
    state.counters["bytes_written"] = double(counts.bytesWritten) / n;
}
BENCHMARK(BM_ImportTwelveQIFFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
