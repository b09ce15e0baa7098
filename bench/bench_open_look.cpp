// What a look costs the disk: a group of four accounts of 25,000 operations (one in ten
// with two split lines) opened to read the balances and closed without a change.
// Counters per opening and closing of the whole group, from the store's own counts:
// syncs, skipped_syncs (made no-ops by the no-sync mode) and bytes written.
//   BM_LookReadOnly           the group and its accounts opened for a look: 0 and 0
//   BM_LookReadWrite          opened for writing, nothing changed
//   BM_LookReadWrite_NoSyncs  the same with syncs disabled (the reference for time)
//   BM_OpenAddingRecords      opened for writing, every document lacking its settings
//                             records (an older file): syncs_per_document
#include "account/VUV3Compte.h"
#include "app/VUV3UserPreferences.h"
#include "bench/BenchFiles.h"
#include "platform/Files.h"
#include "platform/ResourceFork.h"
#include "platform/StoreCounters.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kFiles = 4;
const char* const kGroup = "Groupe";
using Scratch = BenchScratch;

std::string CompteName(int f) {
    return "Compte " + std::to_string(f);
}

// The group and its accounts, written by a child process, then opened and closed once
// for writing so that a look finds them as the program leaves them.
void MakeBook(const Scratch& book) {
    const pid_t child = fork();
    if (child < 0) std::abort();
    if (child == 0) {
        PlatformSetStoreSyncs(false); // making the fixture claims no durability
        auto group = std::make_unique<VUV3UserPreferences>(book.Spec(kGroup));
        group->IUserPreferences(true, true, false, true);
        for (int f = 0; f < kFiles; ++f) {
            {
                VUV3Compte compte(book.Spec(CompteName(f)));
                compte.ICompte(true, false, true);
                BenchFillCompte(compte, f);
            }
            group->AddCompte(book.Spec(CompteName(f)));
        }
        group.reset();
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
}

struct Look {
    bool readOnly = false;
    double balance = 0;
};

// Opens the group and its accounts, reads the balances and closes everything.
void OpenAndClose(const Scratch& book, Look& look) {
    auto group = std::make_unique<VUV3UserPreferences>(book.Spec(kGroup));
    group->SetReadOnly(look.readOnly);
    group->IUserPreferences(false, true, false, true);
    std::unique_ptr<VUV3Compte> open[kFiles];
    VUV3CompteOptions options;
    options.readOnly = look.readOnly;
    // Owned here as the container owns its accounts: the accounts give their areas
    // back to each other as they come and go.
    options.keptAreas = std::make_shared<VUV3KeptAreas>();
    for (int f = 0; f < kFiles; ++f) {
        open[f] = std::make_unique<VUV3Compte>(book.Spec(CompteName(f)), options);
        open[f]->ICompte(false, true, true);
        MontantSet sums;
        open[f]->GetSumsValues(&sums);
        look.balance += sums.Total();
    }
    for (auto& compte : open)
        compte.reset();
    group.reset();
}

Scratch& Book() {
    static Scratch scratch;
    static bool made = false;
    if (!made) {
        MakeBook(scratch);
        Look settle;
        OpenAndClose(scratch, settle); // the first opening for writing rebuilds the totals
        made = true;
    }
    return scratch;
}

void Report(benchmark::State& state, const PlatformStoreCounters& total) {
    const double n = double(state.iterations());
    state.counters["syncs"] = double(total.syncs) / n;
    state.counters["skipped_syncs"] = double(total.skippedSyncs) / n;
    state.counters["bytes_written"] = double(total.bytesWritten) / n;
}

void RunLook(benchmark::State& state, bool readOnly, bool syncs) {
    Scratch& book = Book();
    PlatformSetStoreSyncs(syncs);
    PlatformResetStoreCounters();
    for (auto _ : state) {
        Look look;
        look.readOnly = readOnly;
        OpenAndClose(book, look);
        benchmark::DoNotOptimize(look.balance);
    }
    Report(state, PlatformGetStoreCounters());
    PlatformSetStoreSyncs(true);
}

void BM_LookReadOnly(benchmark::State& state) {
    RunLook(state, true, true);
}
BENCHMARK(BM_LookReadOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LookReadWrite(benchmark::State& state) {
    RunLook(state, false, true);
}
BENCHMARK(BM_LookReadWrite)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LookReadWrite_NoSyncs(benchmark::State& state) {
    RunLook(state, false, false);
}
BENCHMARK(BM_LookReadWrite_NoSyncs)->Unit(benchmark::kMillisecond)->Iterations(5);

// Takes the settings records ('PREF') out of a document's fork, as an older file lacks them.
void StripSettings(const FSSpec& spec) {
    std::string bytes;
    if (PlatformReadResourceForkBytes(spec, &bytes)) std::abort();
    PlatformResourceFork fork;
    int16_t error = 0;
    if (!PlatformResourceFork::Parse(bytes, fork, error)) std::abort();
    std::erase_if(fork.resources, [](const PlatformResource& r) { return r.type == CPFourCC("PREF"); });
    if (PlatformWriteResourceForkBytes(spec, fork.Serialize())) std::abort();
}

void BM_OpenAddingRecords(benchmark::State& state) {
    Scratch& book = Book();
    PlatformStoreCounters total;
    for (auto _ : state) {
        state.PauseTiming();
        StripSettings(book.Spec(kGroup));
        for (int f = 0; f < kFiles; ++f)
            StripSettings(book.Spec(CompteName(f)));
        PlatformResetStoreCounters();
        state.ResumeTiming();
        Look look;
        OpenAndClose(book, look);
        state.PauseTiming();
        const PlatformStoreCounters c = PlatformGetStoreCounters();
        total.syncs += c.syncs;
        total.bytesWritten += c.bytesWritten;
        state.ResumeTiming();
    }
    Report(state, total);
    state.counters["syncs_per_document"] = double(total.syncs) / double(state.iterations()) / (kFiles + 1);
}
BENCHMARK(BM_OpenAddingRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
