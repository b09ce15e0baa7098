// Version-3 account files: a book of 100,000 operations (one in ten with two split
// lines) kept as four account files of 25,000 (the numbering holds at most 32,767
// automatic numbers per account), opened one after another with their totals ready;
// and the copy of one 25,000-operation account into a new file, plain and converted
// into another currency. Peak memory of the process is reported as maxrss_MiB.
// BM_ScriptEveryOperation: a script going through the first n operations of each of
// the four (10,000 to 100,000 in all), asking each one's place and amount. Goal:
// linear, 100,000 under 200 ms (each place was a walk from the first operation).
#include "account/VUV3Compte.h"
#include "bench/BenchFiles.h"
#include "app/VUV3UserPreferences.h"
#include "platform/NumberText.h"
#include "platform/UserInteraction.h"
#include "records/VUVModelObjects.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kFiles = 4;
constexpr int kPerFile = kBenchPerFile;

using Scratch = BenchScratch;


// The book is written by a child process, so that the memory the writing leaves in
// this process's heap is not counted as the openings'.
Scratch& Book() {
    static Scratch scratch;
    static bool made = false;
    if (!made) {
        const pid_t child = fork();
        if (child < 0) std::abort();
        if (child == 0) {
            for (int f = 0; f < kFiles; ++f) {
                VUV3Compte compte(scratch.Spec("Compte " + std::to_string(f)));
                compte.ICompte(true, false, true);
                BenchFillCompte(compte, f);
            }
            _exit(0);
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::abort();
        made = true;
    }
    return scratch;
}

double MaxRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A line of /proc/self/status in MiB ("VmRSS:", "VmHWM:"); 0 when unreadable.
double StatusMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) {
            double kib = 0;
            PlatformReadDouble(std::string_view(line).substr(std::strlen(field)), kib);
            return kib / 1024.0;
        }
    return 0;
}

// Starts the process's peak over from its present size.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// maxrss_MiB: the process's peak while the four are open, mapped libraries included;
// before_MiB: the process before the first opening; opening_MiB: what the openings
// add to it.
void BM_OpenFourAccounts(benchmark::State& state) {
    Scratch& book = Book();
    const double before = StatusMiB("VmRSS:");
    ResetPeak();
    for (auto _ : state) {
        std::unique_ptr<VUV3Compte> open[kFiles];
        for (int f = 0; f < kFiles; ++f) {
            open[f] = std::make_unique<VUV3Compte>(book.Spec("Compte " + std::to_string(f)));
            open[f]->ICompte(false, true, true);
            benchmark::DoNotOptimize(open[f]->GetNbOfOperations());
        }
        state.PauseTiming();
        for (auto& compte : open)
            compte.reset();
        state.ResumeTiming();
    }
    const double peak = StatusMiB("VmHWM:");
    state.counters["operations"] = double(kFiles * kPerFile);
    state.counters["maxrss_MiB"] = peak;
    state.counters["before_MiB"] = before;
    state.counters["opening_MiB"] = peak - before;
}
BENCHMARK(BM_OpenFourAccounts)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScriptEveryOperation(benchmark::State& state) {
    Scratch& book = Book();
    std::unique_ptr<VUV3Compte> open[kFiles];
    for (int f = 0; f < kFiles; ++f) {
        open[f] = std::make_unique<VUV3Compte>(book.Spec("Compte " + std::to_string(f)));
        open[f]->ICompte(false, true, true);
    }
    const uint32_t perFile = uint32_t(state.range(0)) / kFiles;
    for (auto _ : state) {
        double sum = 0;
        for (auto& compte : open) {
            uint32_t count = 0;
            compte->GetSubModelCount(kVUVOperationClass, count);
            for (uint32_t n = 1; n <= std::min(count, perFile); ++n) {
                CPModelObject* node = nullptr;
                if (!compte->GetSubModelByAbsolutePosition(kVUVOperationClass, n, node)) std::abort();
                std::unique_ptr<CPModelObject> op(node);
                uint32_t index = 0;
                CPModelValue amount;
                if (!op->GetObjectIndex(index) || index != n || !op->GetObjectProperty(CPFourCC("mont"), amount))
                    std::abort();
                sum += amount.GetNum();
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScriptEveryOperation)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CopyAccount(benchmark::State& state) {
    Scratch& book = Book();
    VUV3Compte source(book.Spec("Compte 0"));
    source.ICompte(false, true, true);
    int n = 0;
    for (auto _ : state) {
        source.CopyToFile(book.Spec("Copie " + std::to_string(n++)), 0, 0);
    }
    state.counters["operations"] = double(kPerFile);
    state.counters["maxrss_MiB"] = MaxRssMiB();
}
BENCHMARK(BM_CopyAccount)->Unit(benchmark::kMillisecond)->Iterations(3);

// Converted from euros into francs: every amount through the group's rates, the
// operations in date order through the generic copy.
void BM_CopyAccountConverted(benchmark::State& state) {
    Scratch& book = Book();
    VUV3UserPreferences group(book.Spec("Groupe"));
    group.IUserPreferences(true, true, false, false);
    gUserPrefs = &group;
    {
        VUV3Compte source(book.Spec("Compte 0"));
        source.ICompte(false, true, true);
        int n = 0;
        for (auto _ : state) {
            source.CopyToFile(book.Spec("Francs " + std::to_string(n++)), nullptr, CPFourCC("FRF "), 0);
        }
    }
    gUserPrefs = nullptr;
    state.counters["operations"] = double(kPerFile);
    state.counters["maxrss_MiB"] = MaxRssMiB();
}
BENCHMARK(BM_CopyAccountConverted)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
