// Version-5 accounts: an account of 65,000 operations (the most its 16-bit numbering
// holds when each keeps its number) with 13,000 split lines made in one bulk change,
// closed and opened again; and the same account in the version-3 format and in the
// version-5 format, each opened again in turn, the version-3 one as the peer. Goals:
// made under 3 s, reopened under 300 ms, and the version-5 reopening within twice the
// version-3 one. Wall and process CPU time are both counted (the machine may be shared).
#include "account/KMBSDBCompte.h"
#include "bench/BenchFiles.h"
#include "platform/UserInteraction.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

namespace {

constexpr int kOperations = 65000;
constexpr int kLinesEvery = 10; // every tenth operation has two split lines

using Clock = std::chrono::steady_clock;

// Wall and CPU time of the process from a starting point.
struct Stopwatch {
    Clock::time_point wall = Clock::now();
    double cpu = CpuMs();
    static double CpuMs() {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }
    double WallMs() const { return std::chrono::duration<double, std::milli>(Clock::now() - wall).count(); }
    double CpuSpentMs() const { return CpuMs() - cpu; }
};

// Operations numbered 1 to kOperations, every kLinesEvery-th with two split lines, in
// either format; bulk brackets the whole.
template <class Bulk> void Fill(VUVCompte& compte, Bulk&& bulk) {
    bulk(true);
    for (int i = 1; i <= kOperations; ++i) {
        Operation op = BenchOperation(i, "Opération " + std::to_string(i));
        op.header.dataID = DataID(i);
        int32_t id = 0;
        compte.AddOperation(op, &id, true);
        if (i % kLinesEvery == 0) {
            for (double part : {op.montant / 2, op.montant / 2}) {
                Operation owner;
                compte.GetOperation(id, &owner);
                SousOperation line(owner);
                line.montant = part;
                line.categorie = short(1 + (i + 7) % 40);
                int32_t lineId = 0;
                compte.AddSousOperation(id, line, &lineId);
            }
        }
    }
    bulk(false);
}

void FillV5(KMBSDBCompte& compte) {
    Fill(compte, [&](bool begin) { begin ? compte.BeginBulk() : compte.EndBulk(); });
}

void FillV3(VUV3Compte& compte) {
    std::unique_ptr<VUV3StackCompteBulk> bulk;
    Fill(compte, [&](bool begin) {
        if (begin)
            bulk = std::make_unique<VUV3StackCompteBulk>(compte);
        else
            bulk.reset();
    });
}

void BM_V5AccountMadeAndReopened(benchmark::State& state) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    for (auto _ : state) {
        BenchScratch scratch;
        const FSSpec spec = scratch.Spec("Compte5");
        Stopwatch made;
        {
            KMBSDBCompte compte(spec);
            compte.ICompte(true, false, false);
            FillV5(compte);
        }
        state.counters["made_ms"] = made.WallMs();
        state.counters["made_cpu_ms"] = made.CpuSpentMs();
        Stopwatch reopened;
        KMBSDBCompte compte(spec);
        compte.ICompte(false, false, false);
        state.counters["reopened_ms"] = reopened.WallMs();
        state.counters["reopened_cpu_ms"] = reopened.CpuSpentMs();
        if (compte.GetNbOfOperations() != kOperations) state.SkipWithError("operations missing");
    }
}
BENCHMARK(BM_V5AccountMadeAndReopened)->Unit(benchmark::kMillisecond)->Iterations(1);

// The two formats opened in turn, each round, so that both meet the same load.
void BM_V5ReopenedAgainstVersion3(benchmark::State& state) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    BenchScratch scratch;
    const FSSpec v3 = scratch.Spec("Compte3"), v5 = scratch.Spec("Compte5");
    {
        VUV3Compte compte(v3);
        compte.ICompte(true, false, true);
        FillV3(compte);
    }
    {
        KMBSDBCompte compte(v5);
        compte.ICompte(true, false, false);
        FillV5(compte);
    }
    double v3Wall = 0, v3Cpu = 0, v5Wall = 0, v5Cpu = 0;
    int rounds = 0;
    for (auto _ : state) {
        {
            Stopwatch watch;
            {
                VUV3Compte compte(v3);
                compte.ICompte(false, false, true);
                if (compte.GetNbOfOperations() != kOperations) state.SkipWithError("version 3: operations missing");
            }
            v3Wall += watch.WallMs();
            v3Cpu += watch.CpuSpentMs();
        }
        {
            Stopwatch watch;
            {
                KMBSDBCompte compte(v5);
                compte.ICompte(false, false, false);
                if (compte.GetNbOfOperations() != kOperations) state.SkipWithError("version 5: operations missing");
            }
            v5Wall += watch.WallMs();
            v5Cpu += watch.CpuSpentMs();
        }
        ++rounds;
    }
    state.counters["v3_reopen_ms"] = v3Wall / rounds;
    state.counters["v3_reopen_cpu_ms"] = v3Cpu / rounds;
    state.counters["v5_reopen_ms"] = v5Wall / rounds;
    state.counters["v5_reopen_cpu_ms"] = v5Cpu / rounds;
    state.counters["v5_over_v3"] = v5Wall / v3Wall;
    state.counters["v5_over_v3_cpu"] = v5Cpu / v3Cpu;
}
BENCHMARK(BM_V5ReopenedAgainstVersion3)->Unit(benchmark::kMillisecond);

} // namespace
