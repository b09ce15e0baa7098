// Pasting 10,000 lines into a record list: the data viewer's provider reads the text
// into an empty name-sorted set over the in-memory store (goal: 500 ms in Release), and
// again over the same records, which it then replaces.
#include "core/CPClipboard.h"
#include "core/CPResourceSet_T.h"
#include "core/CPString.h"
#include "platform/UserInteraction.h"
#include "records/UserCompte.h"
#include "records/VUVEncodedSet_T.h"
#include "records/VUVSharedDataStructures.h"
#include "tests/support/MemoryResourceStorage.h"
#include "ui/CPDataViewerProviders.h"
// The benchmarks are not linked with the test doubles: the store is compiled in.
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// Currencies: a name, a rate, a base, a name in words and a symbol.
std::string Lines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "Devise %06d\t%d,%02d\t1\tMonnaie %d\tD%d\r", (i * 7919) % n, i % 97,
                      i % 100, i, i % 10);
        text += line;
    }
    return text;
}

struct Table {
    MemoryResourceStorage store;
    VUVEncodedResourceSet_T<Devise> set{store, CPFourCC("DEVI")};
    VUVDeviseDataStructure description{&set};
    CPDataViewerResourceProvider provider{set, description};
};

void BM_PasteIntoEmptySet(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::string text = Lines(n);
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    for (auto _ : state) {
        state.PauseTiming();
        auto table = std::make_unique<Table>();
        CPPutToScrap(CPFourCC("TEXT"), text.data(), uint32_t(text.size()));
        state.ResumeTiming();
        table->provider.PasteData();
        if (table->provider.GetNbOfLines() != (unsigned long)n) state.SkipWithError("lines lost");
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PasteIntoEmptySet)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PasteOverTheSameRecords(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::string text = Lines(n);
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    Table table;
    CPPutToScrap(CPFourCC("TEXT"), text.data(), uint32_t(text.size()));
    table.provider.PasteData();
    for (auto _ : state) {
        ui.yesNoAnswers.push_back(true);
        table.provider.PasteData();
    }
    if (table.provider.GetNbOfLines() != (unsigned long)n) state.SkipWithError("lines lost");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PasteOverTheSameRecords)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
