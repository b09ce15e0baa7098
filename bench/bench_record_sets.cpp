// Adding, renaming and finding records by name in a name-sorted record set over the
// in-memory store. A set's ids and counts are 16-bit, so one set holds at most 32,767
// records: 100,000 records are measured as four sets of 25,000 in one store.
// BM_PlacesWithoutIndex: a plain set (no index) filled, the place of every record
// asked, then half of them removed by id (each removal asks its place) from the front
// on, filling included. Goal: n log n, 100,000 records under 250 ms (each place was a
// walk of the set).
#include "core/CPResourceSet_T.h"
#include "core/CPString.h"
#include "tests/support/MemoryResourceStorage.h"
// The benchmarks are not linked with the test doubles: the store is compiled in.
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

std::vector<std::string> Names(int n, int seed) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "Cat\x8Egorie %06d", i);
        names.push_back(text);
    }
    std::shuffle(names.begin(), names.end(), std::mt19937(seed));
    return names;
}

// records in total, spread over sets of at most 25,000.
struct Sets {
    explicit Sets(int records) {
        for (int left = records, type = 0; left > 0; left -= 25000, ++type) {
            sets.push_back(
                std::make_unique<CPSortedResourceSet>(store, CPFourCC('S', 'E', 'T', char('A' + type)), 4));
            sizes.push_back(std::min(left, 25000));
        }
    }
    MemoryResourceStorage store;
    std::vector<std::unique_ptr<CPSortedResourceSet>> sets;
    std::vector<int> sizes;
};

void Fill(Sets& s, const std::vector<std::string>& names) {
    size_t next = 0;
    for (size_t k = 0; k < s.sets.size(); ++k) {
        for (int i = 0; i < s.sizes[k]; ++i) {
            CPString name(names[next++].c_str());
            int32_t value = i;
            s.sets[k]->AddResource(s.sets[k]->GetUniqueID(), name, &value, 4, nullptr);
        }
    }
}

void BM_Add(benchmark::State& state) {
    const int n = int(state.range(0));
    const auto names = Names(n, 1);
    for (auto _ : state) {
        Sets s(n);
        Fill(s, names);
        benchmark::DoNotOptimize(s.sets[0]->GetNthResource(1, true));
    }
    state.SetComplexityN(n);
}

void BM_Rename(benchmark::State& state) {
    const int n = int(state.range(0));
    const auto names = Names(n, 2);
    for (auto _ : state) {
        state.PauseTiming();
        Sets s(n);
        Fill(s, names);
        state.ResumeTiming();
        size_t next = 0;
        for (size_t k = 0; k < s.sets.size(); ++k) {
            for (int i = 0; i < s.sizes[k]; ++i) {
                CPString name(("Nouveau " + names[next++]).c_str());
                s.sets[k]->SetResourceName(s.sets[k]->GetResourceID(CPString(names[next - 1].c_str())), name);
            }
        }
    }
    state.SetComplexityN(n);
}

void BM_FindByName(benchmark::State& state) {
    const int n = int(state.range(0));
    const auto names = Names(n, 3);
    Sets s(n);
    Fill(s, names);
    for (auto _ : state) {
        size_t next = 0;
        for (size_t k = 0; k < s.sets.size(); ++k) {
            for (int i = 0; i < s.sizes[k]; ++i) {
                short id = 0;
                int32_t value = 0;
                benchmark::DoNotOptimize(
                    s.sets[k]->ReadResource(CPString(names[next++].c_str()), &id, &value, 4));
            }
        }
    }
    state.SetComplexityN(n);
}

void BM_PlacesWithoutIndex(benchmark::State& state) {
    const int n = int(state.range(0));
    const auto names = Names(n, 4);
    for (auto _ : state) {
        MemoryResourceStorage store;
        std::vector<std::unique_ptr<CPResourceSet>> sets;
        size_t next = 0;
        for (int left = n, type = 0; left > 0; left -= 25000, ++type) {
            auto set = std::make_unique<CPResourceSet>(store, CPFourCC('P', 'L', 'A', char('A' + type)), 4);
            std::vector<short> ids;
            for (int i = 0, size = std::min(left, 25000); i < size; ++i) {
                CPString name(names[next++].c_str());
                int32_t value = i;
                ids.push_back(set->GetUniqueID());
                set->AddResource(ids.back(), name, &value, 4, nullptr);
            }
            for (short id : ids) benchmark::DoNotOptimize(set->GetResourceIndex(id));
            for (size_t i = 0; i < ids.size(); i += 2) set->RemoveResource(ids[i]);
            sets.push_back(std::move(set));
        }
    }
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(BM_PlacesWithoutIndex)
    ->Arg(10000)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_Add)
    ->Arg(10000)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_Rename)
    ->Arg(10000)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_FindByName)
    ->Arg(10000)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
