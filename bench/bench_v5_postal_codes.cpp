// Postal codes in a record database: 40,000 codes kept with their index by the first five
// characters, then lookups through the index (goal: under 10 µs each). Also measured: the
// index built from the records and the saved index read back at the next opening. The
// code count is the argument (40,000 by default; KAMBRIO_V5_POSTAL_CODES changes it).
#include "database/CPSimpleDBCountry.h"
#include "database/CPSimpleDBFullMemoryFile.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr uint32_t kZipType = CPFourCC("zipc");

int Codes() {
    const char* text = std::getenv("KAMBRIO_V5_POSTAL_CODES");
    return text ? std::max(100, std::atoi(text)) : 40000;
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

ZipCode Zip(int n) {
    ZipCode z;
    const std::string code = std::to_string(10000 + n * 2);
    const std::string town = "Commune " + std::to_string(n);
    z.code[0] = uint8_t(code.size());
    std::memcpy(z.code + 1, code.data(), code.size());
    z.town[0] = uint8_t(town.size());
    std::memcpy(z.town + 1, town.data(), town.size());
    return z;
}

void BM_V5PostalCodes(benchmark::State& state) {
    const int count = Codes();
    for (auto _ : state) {
        Scratch scratch;
        FSSpec spec;
        PlatformPathToSpec(scratch.path + "/Codes.db", &spec);
        {
            CPSimpleDBFullMemoryFile file(spec);
            file.Create(CPFourCC("VuvP"), CPFourCC("CPT5"), "vuv_cpt1", 1, false);
            CPSimpleDBDataHandler zips(file, kZipType, kCPSimpleDBBinaryFormat, 0);
            CPSimpleDBFastAdd add(zips);
            for (int i = 0; i < count; ++i) {
                const ZipCode z = Zip(i);
                CPSimpleDBDataInfo info(kZipType, kCPSimpleDBBinaryFormat, 0);
                uint32_t refnum = 0;
                add.AddData(&info, CPMacIntelEncoding(), &z, sizeof(z), &refnum);
            }
        }
        CPSimpleDBFullMemoryFile file(spec);
        file.Open(1, false, false);
        CPSimpleDBDataHandler zips(file, kZipType, kCPSimpleDBBinaryFormat, 0);
        auto t = Clock::now();
        {
            CPZipCodeIndex index(zips);
            index.EnsureLoaded();
            state.counters["build_ms"] = Ms(t);
        }
        t = Clock::now();
        CPZipCodeIndex index(zips);
        index.EnsureLoaded();
        state.counters["load_ms"] = Ms(t);
        state.counters["loaded"] = index.WasLoaded();
        std::mt19937 random(3);
        const int lookups = 100000;
        int found = 0;
        t = Clock::now();
        for (int i = 0; i < lookups; ++i) {
            // Half exact codes, half between two.
            const int n = int(random() % uint32_t(count));
            ZipCode probe = Zip(n);
            if (i & 1) probe.code[probe.code[0]] = char(probe.code[probe.code[0]] + 1);
            CPSimpleDBDataID id = 0;
            bool exact = false;
            found += index.Find(probe, &id, &exact) && exact;
        }
        state.counters["lookup_us"] = Ms(t) * 1000.0 / lookups;
        state.counters["exact"] = found;
    }
}
BENCHMARK(BM_V5PostalCodes)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
