// The developer tools' stream record store against the program's resource-fork store on
// the same records: N records of 100 to 300 bytes added, listed, half of them removed
// and added again. The stream store keeps its whole index at the head of the stream and
// rewrites it from the first changed entry on each change; the goal is to stay within
// twice the resource-fork store. Also: the data dictionary written, goal under 100 ms.
#include "app/CMacFileStream.h"
#include "app/MacResourceStorage.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "devtools/CPStreamResourceStorage.h"
#include "devtools/VUVDataDescription.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kType = CPFourCC("CATE");

struct Scratch {
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kambrio-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Scratch() { std::filesystem::remove_all(path); }
    std::string path;
};

std::vector<std::string> Payloads(int count) {
    std::mt19937 random(42);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.emplace_back(100 + random() % 201, char('a' + i % 26));
    return out;
}

// Adds, lists, removes every other record and adds it again.
void Exercise(CPResourceStorage& store, const CPDataEncoding& encoding, const std::vector<std::string>& data) {
    unsigned char name[32];
    auto add = [&](short id) {
        const std::string n = "r" + std::to_string(id);
        name[0] = uint8_t(n.size());
        std::memcpy(name + 1, n.data(), n.size());
        store.AddResource(kType, id, encoding, name, data[size_t(id - 1)].data(), uint32_t(data[size_t(id - 1)].size()),
                          nullptr);
    };
    const short count = short(data.size());
    for (short id = 1; id <= count; ++id) add(id);
    uint32_t total = 0;
    for (short n = 1; n <= store.GetResourcesCount(kType); ++n) total += store.GetResourceSize(kType, store.GetNthResource(kType, n));
    benchmark::DoNotOptimize(total);
    for (short id = 1; id <= count; id = short(id + 2)) store.RemoveResource(kType, id);
    for (short id = 1; id <= count; id = short(id + 2)) add(id);
}

void BM_StreamStore(benchmark::State& state) {
    const auto data = Payloads(int(state.range(0)));
    for (auto _ : state) {
        Scratch scratch;
        FSSpec spec;
        PlatformPathToSpec(scratch.path + "/Ressources", &spec);
        CPFileStream stream(spec);
        stream.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true);
        stream.Open(kCPReadWriteAccess);
        CPStreamResourceStorage store(stream);
        Exercise(store, CPMacIntelEncoding(), data);
        stream.Close();
    }
}

void BM_ForkStore(benchmark::State& state) {
    const auto data = Payloads(int(state.range(0)));
    for (auto _ : state) {
        Scratch scratch;
        FSSpec spec;
        PlatformPathToSpec(scratch.path + "/Compte", &spec);
        CMacFileStream stream(spec);
        stream.Create(CPFourCC("VuvP"), CPFourCC("CPT3"), true);
        MacResourceStorage store;
        store.SetResRefnum(stream.OpenResources(kCPReadWriteAccess));
        Exercise(store, CPMacPowerPCEncoding(), data);
    }
}

void BM_DataDictionary(benchmark::State& state) {
    for (auto _ : state) {
        Scratch scratch;
        FSSpec spec;
        PlatformPathToSpec(scratch.path + "/VUV Struct Def.txt", &spec);
        WriteDataDescriptionFile(spec);
    }
}

} // namespace

BENCHMARK(BM_StreamStore)->Arg(2000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ForkStore)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DataDictionary)->Unit(benchmark::kMillisecond)->UseRealTime();
