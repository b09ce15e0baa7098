// The standard list of operations over 20,000 operations of one account in a
// 1200 x 600 window: sorting it by amount from the header, the selection of 100 lines
// kept across (goal 50 ms), and drawing one screen of it.
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "records/SortComparators.h"
#include "tests/support/StandardListOwner.h"
#include "ui/CPWindow.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kOperations = 20000;
const char* const kWords[] = {"Loyer", "Supermarch\x8E", "Essence", "Salaire", "Restaurant", "Pharmacie"};

struct Scene {
    Scene() {
        compte.Open();
        for (short n = 1; n <= 40; ++n) {
            const std::string name = "Cat\x8Egorie " + std::to_string(n);
            unsigned char text[256] = {uint8_t(name.size())};
            std::memcpy(text + 1, name.data(), name.size());
            compte.GetCategories()->AddResource(n, text, Categorie(), nullptr);
        }
        std::mt19937 rng(11);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        std::vector<VUVStdListData> items;
        for (int n = 0; n < kOperations; ++n) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.date = CPGetDate(uint16_t(1 + pick(28)), uint16_t(1 + pick(12)), uint16_t(2020 + pick(6)));
            op.mois = int16_t(1 + pick(12));
            op.status = OpStatus(pick(3));
            op.categorie = short(1 + pick(40));
            const std::string label = std::string(kWords[pick(6)]) + " " + std::to_string(n);
            op.libelle[0] = uint8_t(label.size());
            std::memcpy(op.libelle + 1, label.data(), label.size());
            compte.Append(op, {});
            VUVStdListData item;
            item.kind = kVUVStdListOperation;
            item.compte = &compte;
            item.operation = int32_t(compte.Count());
            items.push_back(item);
        }
        owner.items.LoadItems(uint32_t(items.size()), items.data());
        owner.SetClassement(kClassementDate, true, kClassementCreation, true);
        CPWindowPos pos{Rect{0, 0, 600, 1200}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, nullptr, 0, &pos);
        header = std::make_unique<VUVStdListHeader>(owner);
        header->CheckColumns();
        list = std::make_unique<StandardListView>(owner, window.get(), -1, -1, header.get());
        window->Show();
        // A hundred lines spread over the list stay selected across each sort.
        std::vector<short> rows;
        for (short r = 0; r < kOperations; r = short(r + kOperations / 100)) rows.push_back(r);
        list->SetSelection(rows);
        window->GetCocoaWindow()->Display();
    }
    ~Scene() {
        list.reset();
        header.reset();
        window.reset();
    }

    BenchCompte compte;
    StandardListOwner owner;
    std::unique_ptr<CPWindow> window;
    std::unique_ptr<VUVStdListHeader> header;
    std::unique_ptr<StandardListView> list;
};

void SortByAmount(benchmark::State& state) {
    PlatformHeadlessBackend backend;
    Scene scene;
    bool ascending = true;
    for (auto _ : state) {
        scene.header->SetSortColumn(kVUVStdColMontant, ascending, kVUVStdColDate, true);
        ascending = !ascending;
    }
}
BENCHMARK(SortByAmount)->Unit(benchmark::kMillisecond);

void OneScreen(benchmark::State& state) {
    PlatformHeadlessBackend backend;
    Scene scene;
    for (auto _ : state) {
        scene.list->Refresh();
        scene.window->GetCocoaWindow()->Display();
    }
}
BENCHMARK(OneScreen)->Unit(benchmark::kMillisecond);

}  // namespace
