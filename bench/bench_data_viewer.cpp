// A record list over 50,000 records of three text columns in a 600 x 400 window:
// the first screen (viewer, list and window built, every record shown, one screen
// drawn), a sort by a text column, and a quick search. Goals: 10 ms, 150 ms and 50 ms.
#include "platform/backend/PlatformHeadless.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPDataViewer.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPWindow.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned long kRecords = 50000;

class Records : public CPDataViewerDataProvider {
public:
    Records() {
        const char* names[] = {"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit", "Durand"};
        const char* towns[] = {"Lyon", "Paris", "Marseille", "Nantes", "Lille", "Rennes", "Brest"};
        for (unsigned long i = 0; i < kRecords; ++i) {
            // Scrambled so that the sort has work to do.
            const unsigned long k = (i * 7919) % kRecords;
            fRows.push_back({std::string(names[k % 8]) + " " + std::to_string(k), towns[(k / 8) % 7],
                             std::to_string(k % 977) + ",00"});
        }
    }
    unsigned short GetNbOfHeaders() override { return 3; }
    short GetNthHeader(unsigned short i) override { return short(i); }
    bool GetHeader(short id, bool* always, bool* initially, short* width, short* minWidth, short* maxWidth,
                   unsigned char* title, uint16_t* style, short* after) override {
        CPDataViewerDataProvider::GetHeader(id, always, initially, width, minWidth, maxWidth, title, style, after);
        const std::string t = id == 1 ? "Nom" : id == 2 ? "Ville" : "Montant";
        title[0] = uint8_t(t.size());
        std::copy(t.begin(), t.end(), title + 1);
        *width = 180;
        return true;
    }
    unsigned long GetNbOfLines() override { return fRows.size(); }
    void GetNthLine(unsigned long index, short id, unsigned char* text) override {
        text[0] = 0;
        if (index < 1 || index > fRows.size() || id < 1 || id > 3) return;
        const std::string& s = fRows[index - 1][size_t(id - 1)];
        text[0] = uint8_t(s.size());
        std::copy(s.begin(), s.end(), text + 1);
    }

private:
    std::vector<std::array<std::string, 3>> fRows;
};

struct Supervisor : CPPlateformWindowOwnerSupervisor {};

struct Scene {
    explicit Scene(Records& records) {
        CPWindowPos pos{Rect{0, 0, 400, 600}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, nullptr, 0, &pos);
        viewer = std::make_unique<CPDataViewer>(supervisor);
        list = std::make_unique<CPDataViewerListView>(viewer.get(), window.get(), nullptr, 1, 0, 0, -1, -1, 16 | 2,
                                                      viewer->GetListHeader());
        viewer->SetDataProvider(&records, false);
        viewer->IDataViewer(window.get());
        window->Show();
        window->GetCocoaWindow()->Display();
    }
    ~Scene() {
        list.reset();
        viewer.reset();
        window.reset();
    }
    Supervisor supervisor;
    std::unique_ptr<CPWindow> window;
    std::unique_ptr<CPDataViewer> viewer;
    std::unique_ptr<CPDataViewerListView> list;
};

void FirstScreen(benchmark::State& state) {
    PlatformHeadlessBackend backend;
    Records records;
    for (auto _ : state) {
        Scene scene(records);
        benchmark::DoNotOptimize(scene.viewer->GetNbOfShownLines());
    }
}
BENCHMARK(FirstScreen)->Unit(benchmark::kMillisecond);

void SortByText(benchmark::State& state) {
    PlatformHeadlessBackend backend;
    Records records;
    Scene scene(records);
    bool ascending = true;
    for (auto _ : state) {
        scene.viewer->SetSortColumn(1, ascending, 0, true);
        ascending = !ascending;
    }
}
BENCHMARK(SortByText)->Unit(benchmark::kMillisecond);

void QuickSearch(benchmark::State& state) {
    PlatformHeadlessBackend backend;
    Records records;
    Scene scene(records);
    const char* searches[] = {"\x03mar", "\x04lyon", ("\x02" "12")};
    int i = 0;
    for (auto _ : state) {
        scene.viewer->SetQuickSearch(reinterpret_cast<const unsigned char*>(searches[i++ % 3]));
        benchmark::DoNotOptimize(scene.viewer->GetNbOfShownLines());
    }
}
BENCHMARK(QuickSearch)->Unit(benchmark::kMillisecond);

}  // namespace
