// The record database's event log: changes appended to the log (in one fast add), a
// rebuild of the whole database from its log against the time the changes took, and two
// sharers of one file alternating changes, each under the share lock after replaying the
// other's. The change count is the argument (100,000 by default; KAMBRIO_V5_RECORDS
// changes it); the alternating changes are a tenth of it.
#include "database/CPSimpleDBFile.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr uint32_t kType = CPFourCC("OPER");

int Records() {
    const char* text = std::getenv("KAMBRIO_V5_RECORDS");
    return text ? std::max(100, std::atoi(text)) : 100000;
}

struct Scratch {
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kambrio-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Scratch() { std::filesystem::remove_all(path); }
    std::string path;
};

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// The process's CPU time in milliseconds (the machine may be shared).
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void BM_V5EventLog(benchmark::State& state) {
    const int count = Records();
    const std::string record(200, 'r');
    for (auto _ : state) {
        Scratch scratch;
        FSSpec spec, copy, log;
        PlatformPathToSpec(scratch.path + "/Compte.db", &spec);
        PlatformPathToSpec(scratch.path + "/Copie.db", &copy);
        CPSimpleDBFile::GetEventLogFileSpec(spec, &log);
        auto t = Clock::now();
        double cpu = CpuMs();
        {
            CPSimpleDBFile file(spec);
            file.Create(CPFourCC("VuvP"), CPFourCC("CPT5"), "vuv_cpt1", 1, false);
            file.StartEventLog();
            CPSimpleDBSession session(file);
            CPSimpleDBFastAdd add(session);
            for (int i = 0; i < count; ++i) {
                CPSimpleDBDataInfo info(kType, kCPSimpleDBBinaryFormat, 0);
                uint32_t refnum = 0;
                add.AddData(&info, CPMacIntelEncoding(), record.data(), 200, &refnum);
            }
        }
        const double written = Ms(t);
        state.counters["logged"] = written;
        state.counters["logged cpu"] = CpuMs() - cpu;
        t = Clock::now();
        cpu = CpuMs();
        {
            CPSimpleDBFile rebuilt(copy);
            rebuilt.Rebuild(log, 0, 0, 1, false);
        }
        const double rebuilt = Ms(t);
        state.counters["rebuild"] = rebuilt;
        state.counters["rebuild cpu"] = CpuMs() - cpu;
        state.counters["rebuild/logged"] = rebuilt / written;
    }
}

void BM_V5SharedTurns(benchmark::State& state) {
    const int turns = std::max(10, Records() / 10);
    const std::string record(200, 's');
    for (auto _ : state) {
        Scratch scratch;
        FSSpec spec;
        PlatformPathToSpec(scratch.path + "/Compte.db", &spec);
        {
            CPSimpleDBFile made(spec);
            made.Create(CPFourCC("VuvP"), CPFourCC("CPT5"), "vuv_cpt1", 1, true);
        }
        CPSimpleDBFile a(spec), b(spec);
        a.Open(1, true, false);
        b.Open(1, true, false);
        CPSimpleDBSession sa(a), sb(b);
        const auto t = Clock::now();
        const double cpu = CpuMs();
        for (int i = 0; i < turns; ++i) {
            CPSimpleDBDataInfo info(kType, kCPSimpleDBBinaryFormat, 0);
            uint32_t refnum = 0;
            (i % 2 ? sb : sa).AddData(&info, CPMacIntelEncoding(), record.data(), 200, &refnum);
        }
        state.counters["ms per locked change"] = Ms(t) / turns;
        state.counters["cpu ms per locked change"] = (CpuMs() - cpu) / turns;
    }
}

} // namespace

BENCHMARK(BM_V5EventLog)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_V5SharedTurns)->Unit(benchmark::kMillisecond)->Iterations(1);
