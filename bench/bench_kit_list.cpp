// A kit table of 100,000 rows and three text columns in a 600 x 400 window: drawing
// one screen scrolled to the middle of the list, and a selection change (a click on a
// row, then the redraw it causes). Goal: each under 5 ms.
#include "bench/BenchKitRows.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

struct Scene {
    Scene() : window(PlatformWindowKind::Document, PlatformMakeRect(0, 0, 600, 400), "Liste") {
        table.SetDataSource(&list);
        table.SetDelegate(&list);
        table.SetAllowsMultipleSelection(true);
        table.SetUsesAlternatingRowBackgroundColors(true);
        for (const char* id : {"date", "libelle", "montant"}) {
            PlatformTableColumn c;
            c.identifier = id;
            c.title = id;
            c.width = 180;
            table.AddTableColumn(c);
        }
        window.SetContentView(&scroll);
        scroll.SetDocumentView(&table);
        table.ReloadData();
        window.OrderFront();
        window.MakeFirstResponder(&table);
        scroll.ContentView()->ScrollToPoint({0, 22 * 50000});
        window.Display();
    }
    ~Scene() { scroll.SetDocumentView(nullptr); }
    PlatformWindow window;
    PlatformScrollView scroll;
    PlatformTableView table;
    BenchOperationRows list{100000};
};

void DrawOneScreen(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.table.SetNeedsDisplay();
        scene.window.Display();
    }
}
BENCHMARK(DrawOneScreen)->Unit(benchmark::kMillisecond);

void ChangeSelection(benchmark::State& state) {
    Scene scene;
    int i = 0;
    for (auto _ : state) {
        PlatformEvent e;
        e.window = scene.window.Id();
        e.clicks = 1;
        e.where = {100, 24 + 22 * float(i++ % 10) + 5};
        e.kind = PlatformEventKind::MouseDown;
        PlatformWindowServer::Shared().Route(e);
        e.kind = PlatformEventKind::MouseUp;
        PlatformWindowServer::Shared().Route(e);
        scene.window.Display();
    }
}
BENCHMARK(ChangeSelection)->Unit(benchmark::kMillisecond);

}  // namespace
