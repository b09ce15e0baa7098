// A report table of 40 columns (39 and a total) and 2,000 rows in a grid of 1000 x 700:
// the buffer recomputed after one record change (the cell it touches, and the whole
// table when a header's record changes), one screen of the grid drawn, and a whole
// column selected. Goals: under 20 ms, 10 ms and 5 ms.
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPTable.h"
#include "ui/CPTableHeader.h"
#include "ui/CPTableView.h"
#include "ui/CPWindow.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr short kColumns = 39, kRows = 2000;

class Header : public CPTableHeader {
public:
    Header(CPTable& table, bool first, short count, bool total) : CPTableHeader(table, first), fCount(count), fTotal(total) {}
    short GetNbOfDataHeaders() override { return fCount; }
    bool HasTotalHeader() override { return fTotal; }
    void GetHeaderName(short p, unsigned char* text, unsigned char* style, RGBColor* colour) override {
        if (p > fCount) return CPTableHeader::GetHeaderName(p, text, style, colour);
        const std::string t = (fTotal ? "Poste " : "Ligne ") + std::to_string(p);
        text[0] = uint8_t(t.size());
        std::memcpy(text + 1, t.data(), t.size());
    }

private:
    short fCount;
    bool fTotal;
};

class Table : public CPTable {
public:
    Table() : values(size_t(kColumns) * kRows) {
        for (size_t i = 0; i < values.size(); ++i) values[i] = double(i % 997) * 1.25;
    }
    double EvaluateNumData(short c, short r, short line, RGBColor*, unsigned char*, CPHJustif*) override {
        return line == 1 ? values[size_t(c - 1) * kRows + size_t(r - 1)] : 0;
    }
    std::vector<double> values;
};

struct Scene {
    Scene() {
        PlatformEventPump::Shared().Reset();
        PlatformWindowServer::Shared().Reset();
        backend = std::make_unique<PlatformHeadlessBackend>();
        table.UseBuffer(&buffer);
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
        window->GetCocoaWindow()->SetFrame(PlatformMakeRect(0, 0, 1000, 700));
        grid = std::make_unique<CPTableView>(&table, &corner, &columns, &rows, window.get(), nullptr, 1, 0, 0, 1000, 700, 0);
        grid->GetCocoaView()->SetFrame(PlatformMakeRect(0, 0, 1000, 700));
        window->GetCocoaWindow()->OrderFront();
        grid->ITableView();
        window->GetCocoaWindow()->Display();
    }
    ~Scene() {
        grid.reset();
        window.reset();
        backend.reset();
        PlatformWindowServer::Shared().Reset();
    }
    std::unique_ptr<PlatformHeadlessBackend> backend;
    VUVTableBuffer buffer;
    Table table;
    CPTableTopLeft corner{table};
    Header columns{table, true, kColumns, true};
    Header rows{table, false, kRows, false};
    std::unique_ptr<CPWindow> window;
    std::unique_ptr<CPTableView> grid;
};

void BM_RecordChangeCell(benchmark::State& state) {
    Scene scene;
    short r = 1;
    for (auto _ : state) {
        scene.table.values[size_t(r - 1)] += 1;
        scene.table.CellChanged({1, r});
        r = short(r % kRows + 1);
    }
}
BENCHMARK(BM_RecordChangeCell)->Unit(benchmark::kMillisecond);

void BM_RecordChangeHeader(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.table.HeaderChanged(&scene.rows);
}
BENCHMARK(BM_RecordChangeHeader)->Unit(benchmark::kMillisecond);

void BM_DrawOneScreen(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.grid->GetCellsView()->Refresh();
        scene.window->GetCocoaWindow()->Display();
    }
}
BENCHMARK(BM_DrawOneScreen)->Unit(benchmark::kMillisecond);

void BM_SelectWholeColumn(benchmark::State& state) {
    Scene scene;
    short c = 1;
    for (auto _ : state) {
        scene.grid->GetSelection()->SelectColumn(c, 0);
        c = short(c % kColumns + 1);
    }
}
BENCHMARK(BM_SelectWholeColumn)->Unit(benchmark::kMillisecond);

}  // namespace
