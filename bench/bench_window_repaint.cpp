// A 1280 x 800 window holding a 10,000-row table and 144 controls (fields, check boxes,
// pop-ups and buttons): its first draw, a full redraw, and one key typed into a field
// with the repaint it causes, at device scale 1 and 2. A window repaints only what
// changed, so the typed key costs its field, not the window. Goals: a typed key under
// 1 ms at scale 1 and under 3 ms at scale 2.
#include "bench/BenchKitRows.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTextEditing.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Scene {
    explicit Scene(double scale) : window(PlatformWindowKind::Document, PlatformMakeRect(0, 0, 1280, 800), "Saisie") {
        window.SetBackingScale(scale);
        window.SetContentView(&content);
        // The table fills the left half.
        scroll.SetFrame(PlatformMakeRect(0, 0, 600, 800));
        content.AddSubview(&scroll);
        table.SetDataSource(&rows);
        table.SetDelegate(&rows);
        table.SetUsesAlternatingRowBackgroundColors(true);
        for (const char* id : {"date", "libelle", "montant"}) {
            PlatformTableColumn c;
            c.identifier = id;
            c.title = id;
            c.width = 190;
            table.AddTableColumn(c);
        }
        scroll.SetDocumentView(&table);
        table.ReloadData();
        // 144 controls in the right half: 36 rows of a field, a check box, a pop-up and a button.
        for (int i = 0; i < 36; ++i) {
            const float y = 8 + 22 * float(i);
            auto field = std::make_unique<PlatformTextField>(PlatformMakeRect(620, y, 220, 20));
            field->SetStringValue("Champ " + std::to_string(i));
            auto check = std::make_unique<PlatformButton>(PlatformMakeRect(850, y, 110, 20), "Pointé " + std::to_string(i));
            check->SetButtonType(PlatformButtonType::Switch);
            auto popup = std::make_unique<PlatformPopUpButton>(PlatformMakeRect(970, y, 150, 20));
            for (const char* title : {"Chèque", "Virement", "Carte"}) popup->AddItem(title);
            auto button = std::make_unique<PlatformButton>(PlatformMakeRect(1130, y, 130, 20), "Valider");
            for (PlatformView* v : std::initializer_list<PlatformView*>{field.get(), check.get(), popup.get(), button.get()})
                content.AddSubview(v);
            fields.push_back(std::move(field));
            others.push_back(std::move(check));
            others.push_back(std::move(popup));
            others.push_back(std::move(button));
        }
        window.OrderFront();
        window.MakeFirstResponder(fields[10].get());
    }
    ~Scene() {
        window.MakeFirstResponder(nullptr);
        scroll.SetDocumentView(nullptr);
    }
    void TypeKey(char32_t ch) {
        PlatformEvent e;
        e.kind = PlatformEventKind::KeyDown;
        e.window = window.Id();
        e.ch = ch;
        PlatformWindowServer::Shared().Route(e);
        window.Display();
        window.TakeDamage();
    }

    PlatformWindow window;
    PlatformView content;
    PlatformScrollView scroll;
    PlatformTableView table;
    BenchOperationRows rows{10000};
    std::vector<std::unique_ptr<PlatformTextField>> fields;
    std::vector<std::unique_ptr<PlatformView>> others;
};

void FirstDraw(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            Scene scene(double(state.range(0)));
            state.ResumeTiming();
            scene.window.Display();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(FirstDraw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void FullRedraw(benchmark::State& state) {
    Scene scene(double(state.range(0)));
    scene.window.Display();
    for (auto _ : state) {
        scene.content.SetNeedsDisplay();
        scene.window.Display();
        scene.window.TakeDamage();
    }
}
BENCHMARK(FullRedraw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void TypedKey(benchmark::State& state) {
    Scene scene(double(state.range(0)));
    scene.window.Display();
    int n = 0;
    for (auto _ : state) {
        // A letter, and now and then a deletion so the field does not grow without end.
        scene.TypeKey(++n % 8 == 0 ? char32_t(0x7F) : char32_t('a' + n % 26));
    }
}
BENCHMARK(TypedKey)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
