// The account's lists over many records: 10,000 automatic operations and 5,000
// securities. The list built in its window, sorted by each column it shows, and
// searched. Goal: each under 100 ms.
#include "core/CPResourceSet.h"
#include "platform/backend/PlatformHeadless.h"
#include "mainwindow/VUVCompteListes.h"
#include "ui/CPListHeader.h"
#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Supervisor : CPPlateformWindowOwnerSupervisor {};

// An account whose table of that kind holds count records, named in a scrambled order.
std::unique_ptr<MemoryCompte> Filled(VUVCompteListeKind kind, int count) {
    auto compte = std::make_unique<MemoryCompte>("Banc");
    compte->Open();
    CPResourceSet& set = *VUVGetCompteListeDef(kind).set(*compte);
    std::vector<unsigned char> record(set.GetDefaultBufferSize());
    if (!record.empty()) set.GetDefaultResource(0, record.data());
    for (int n = 0; n < count; ++n) {
        const std::string name = "Ligne " + std::to_string((n * 7919) % count);
        unsigned char pascal[256] = {uint8_t(name.size())};
        std::copy(name.begin(), name.end(), pascal + 1);
        set.AddResource(set.GetUniqueID(), pascal, record.data(), uint32_t(record.size()), nullptr);
    }
    return compte;
}

struct Opened {
    Opened(MemoryCompte& compte, VUVCompteListeKind kind) : compte(compte) {
        liste = VUVOpenCompteListe(supervisor, compte, kind);
    }
    ~Opened() {
        compte.RemoveLifeDependant(liste);
        delete liste;
    }
    Supervisor supervisor;
    MemoryCompte& compte;
    VUVCompteListe* liste;
};

VUVCompteListeKind KindOf(const benchmark::State& state) {
    return state.range(0) == 0 ? VUVCompteListeKind::kOpAutos : VUVCompteListeKind::kTitres;
}
int CountOf(const benchmark::State& state) { return state.range(0) == 0 ? 10000 : 5000; }

void Build(benchmark::State& state) {
    PlatformHeadlessBackend backend;
    auto compte = Filled(KindOf(state), CountOf(state));
    for (auto _ : state) {
        Opened opened(*compte, KindOf(state));
        benchmark::DoNotOptimize(opened.liste->GetNbOfShownLines());
    }
}
BENCHMARK(Build)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Each shown column once, both ways: the time is per sort.
void SortEachColumn(benchmark::State& state) {
    PlatformHeadlessBackend backend;
    auto compte = Filled(KindOf(state), CountOf(state));
    Opened opened(*compte, KindOf(state));
    std::vector<short> columns;
    for (const CPListHeaderItem& column : opened.liste->GetListHeader()->GetColumns())
        if (column.visible) columns.push_back(column.columnId);
    size_t n = 0;
    for (auto _ : state) {
        const short column = columns[(n / 2) % columns.size()];
        opened.liste->SetSortColumn((unsigned short)column, n % 2 == 0, 0, true);
        ++n;
    }
    state.counters["columns"] = double(columns.size());
}
BENCHMARK(SortEachColumn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void QuickSearch(benchmark::State& state) {
    PlatformHeadlessBackend backend;
    auto compte = Filled(KindOf(state), CountOf(state));
    Opened opened(*compte, KindOf(state));
    const char* searches[] = {"\x03" "123", "\x05Ligne", "\x01" "9"};
    int i = 0;
    for (auto _ : state) {
        opened.liste->SetQuickSearch(reinterpret_cast<const unsigned char*>(searches[i++ % 3]));
        benchmark::DoNotOptimize(opened.liste->GetNbOfShownLines());
    }
}
BENCHMARK(QuickSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
