// The program's list dialog (908) holding 10,000 rows: drawing one screen of the list,
// a type-ahead that finds the last row ("Ligne 9999", typed after Delete), and Page
// Down through the list. Goal: each under 5 ms (Release).
#include "core/CPString.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPDialogListItem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kRows = 10000;

struct Scene {
    Scene() : dialog(908), list(&dialog, 3) {
        list.StartLoading();
        for (int i = 0; i < kRows; ++i) list.AddStringRow(CPString(("Ligne " + std::to_string(i)).c_str()), false);
        list.EndLoading();
        dialog.Show();
        list.SelectOneRow(kRows / 2);
        dialog.GetWindow()->Display();
    }
    CPDialog dialog;
    CPDialogTextListItem list;
};

void DrawOneScreen(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.list.Refresh();
        scene.dialog.GetWindow()->Display();
    }
}
BENCHMARK(DrawOneScreen)->Unit(benchmark::kMillisecond);

void TypeAheadToTheLastRow(benchmark::State& state) {
    Scene scene;
    const std::string typed = "Ligne 9999";
    for (auto _ : state) {
        scene.list.HandleKeyDown(kPlatformBackspaceChar, 0);
        for (char c : typed) scene.list.HandleKeyDown((unsigned char)c, 0);
    }
    short row = -1;
    scene.list.GetFirstSelectedRow(&row);
    if (row != kRows - 1) state.SkipWithError(("the last row was not found: " + std::to_string(row) + " " + scene.list.TypeAhead()).c_str());
}
BENCHMARK(TypeAheadToTheLastRow)->Unit(benchmark::kMillisecond);

void PageDown(benchmark::State& state) {
    Scene scene;
    short row = 0;
    for (auto _ : state) {
        scene.list.HandleKeyDown(kPlatformPageDownChar, 0);
        scene.list.GetFirstSelectedRow(&row);
        if (row >= kRows - 1) scene.list.SelectOneRow(0);
    }
}
BENCHMARK(PageDown)->Unit(benchmark::kMillisecond);

}  // namespace
