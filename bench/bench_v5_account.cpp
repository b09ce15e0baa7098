// Version-5 accounts: an account of 65,000 operations (the most its 16-bit numbering
// holds when each keeps its number) with 13,000 split lines made in one bulk change,
// closed and opened again; and the same 25,000-operation account (one in ten with two
// split lines) in the version-3 format and in the version-5 format, each opened again,
// the version-3 one as the peer. Goals: made under 3 s, reopened under 300 ms, and the
// version-5 reopening within twice the version-3 one.
#include "account/KMBSDBCompte.h"
#include "bench/BenchFiles.h"
#include "platform/UserInteraction.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

Operation BenchOperation(int i) {
    Operation op;
    const std::string label = "Opération " + std::to_string(i);
    op.libelle[0] = uint8_t(label.size());
    std::memcpy(op.libelle + 1, label.data(), label.size());
    op.montant = (i % 7 == 0 ? 1500.0 : -12.5) + i % 100;
    op.status = OpStatus(i % 3);
    op.categorie = short(1 + i % 40);
    op.tiers = short(i % 50);
    return op;
}

// count operations numbered 1 to count, every linesEvery-th with two split lines.
void Fill(KMBSDBCompte& compte, int count, int linesEvery) {
    compte.BeginBulk();
    for (int i = 1; i <= count; ++i) {
        Operation op = BenchOperation(i);
        op.header.dataID = DataID(i);
        int32_t id = 0;
        compte.AddOperation(op, &id, true);
        if (i % linesEvery == 0) {
            for (double part : {op.montant / 2, op.montant / 2}) {
                SousOperation line;
                line.montant = part;
                line.categorie = short(1 + (i + 7) % 40);
                int32_t lineId = 0;
                compte.AddSousOperation(id, line, &lineId);
            }
        }
    }
    compte.EndBulk();
}

void BM_V5AccountMadeAndReopened(benchmark::State& state) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    for (auto _ : state) {
        BenchScratch scratch;
        const FSSpec spec = scratch.Spec("Compte5");
        auto t = Clock::now();
        {
            KMBSDBCompte compte(spec);
            compte.ICompte(true, false, false);
            Fill(compte, 65000, 10);
        }
        state.counters["made_ms"] = Ms(t);
        t = Clock::now();
        KMBSDBCompte compte(spec);
        compte.ICompte(false, false, false);
        state.counters["reopened_ms"] = Ms(t);
        if (compte.GetNbOfOperations() != 65000) state.SkipWithError("operations missing");
    }
}
BENCHMARK(BM_V5AccountMadeAndReopened)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_V5ReopenedAgainstVersion3(benchmark::State& state) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    BenchScratch scratch;
    const FSSpec v3 = scratch.Spec("Compte3"), v5 = scratch.Spec("Compte5");
    {
        VUV3Compte compte(v3);
        compte.ICompte(true, false, true);
        BenchFillCompte(compte, 1);
    }
    {
        KMBSDBCompte compte(v5);
        compte.ICompte(true, false, false);
        Fill(compte, kBenchPerFile, 10);
    }
    double v3Ms = 0, v5Ms = 0;
    int rounds = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        {
            VUV3Compte compte(v3);
            compte.ICompte(false, false, true);
        }
        v3Ms += Ms(t);
        t = Clock::now();
        {
            KMBSDBCompte compte(v5);
            compte.ICompte(false, false, false);
        }
        v5Ms += Ms(t);
        ++rounds;
    }
    state.counters["v3_reopen_ms"] = v3Ms / rounds;
    state.counters["v5_reopen_ms"] = v5Ms / rounds;
    state.counters["v5_over_v3"] = v5Ms / v3Ms;
}
BENCHMARK(BM_V5ReopenedAgainstVersion3)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
