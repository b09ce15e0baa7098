// Drawing a chart of 12 entries in 3 series, as each renderer draws it at every
// redisplay: lines, ribbons, points with and without lines and bars at 600 × 400 (goal
// 20 ms each) and the three-dimensional pie at 1024 × 1024, rendered by the software GL
// (goal 300 ms). The first drawing of a view (its GL context, fonts) is timed apart:
// the loops draw once before they start timing.
#include "graphics/camembert.h"
#include "graphics/graphicChartsView.h"
#include "graphics/graphicClassicalView.h"
#include "tests/support/ChartSamples.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

void DrawOnce(PlatformView& view, PlatformImage& image) {
    auto context = PlatformCGContext::ForImage(image, false);
    view.Draw(*context, view.Bounds());
}

void DrawInto(benchmark::State& state, PlatformView& view, int width, int height) {
    PlatformImage image(width, height);
    DrawOnce(view, image);
    for (auto _ : state) {
        auto context = PlatformCGContext::ForImage(image, false);
        view.Draw(*context, view.Bounds());
        benchmark::DoNotOptimize(image.Pixel(width / 2, height / 2));
    }
}

const char* const kChartNames[] = {"lines", "ribbons", "points and lines", "points", "bars"};

std::unique_ptr<graphicBaseView> MakeChart(int kind) {
    const PlatformFRect frame{{0, 0}, {600, 400}};
    gGraphicLayout.margin_left = gGraphicLayout.margin_right = gGraphicLayout.margin_top =
        gGraphicLayout.margin_bottom = 100;
    std::unique_ptr<graphicBaseView> view;
    if (kind == 4) {
        view = std::make_unique<graphicChartsView>(frame);
    } else {
        auto classical = std::make_unique<graphicClassicalView>(frame);
        if (kind == 0)
            classical->setGraphic2D(true);
        if (kind >= 2)
            classical->setGraphic2D_Pointe(true);
        classical->setLine(kind != 1 && kind != 3);
        view = std::move(classical);
    }
    view->setProfondeur(50);
    view->setDecrochage(20);
    FillChartSample<graphicElementsCharts>(*view, 12, 3);
    view->selectElement(view->elements()[4].get(), 2);
    return view;
}

void BM_Chart(benchmark::State& state) {
    const int kind = int(state.range(0));
    auto view = MakeChart(kind);
    state.SetLabel(kChartNames[kind]);
    DrawInto(state, *view, 600, 400);
}
BENCHMARK(BM_Chart)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

std::unique_ptr<camembert> MakePie() {
    auto pie = std::make_unique<camembert>(PlatformFRect{{0, 0}, {1024, 1024}});
    camembert& view = *pie;
    view.setTitle("Dépenses 2023");
    view.setColor(ChartSampleColor(1));
    view.setTitle2("Dépenses 2024");
    view.setColor2(ChartSampleColor(2));
    view.setTitle3("Dépenses 2025");
    view.setColor3(ChartSampleColor(3));
    double sums[4] = {0, 0, 0, 0}, at[4] = {0, 0, 0, 0};
    for (int k = 1; k <= 3; ++k)
        for (int e = 1; e <= 12; ++e)
            sums[k] += std::fabs(ChartSampleValue(k, e));
    for (int e = 1; e <= 12; ++e) {
        float t0[4], t1[4], v[4];
        for (int k = 1; k <= 3; ++k) {
            v[k] = std::fabs(ChartSampleValue(k, e));
            t0[k] = float(at[k] * 2 * M_PI / sums[k]);
            at[k] += v[k];
            t1[k] = float(at[k] * 2 * M_PI / sums[k]);
        }
        auto element = std::make_shared<graphicElementsCamemberts>();
        element->createThreePortionOfCamembertWithName(ChartSampleName(1, e), ChartSampleName(1, e),
                                                       ChartSampleName(1, e), v[1], v[2], v[3], t0[1], t1[1], t0[2],
                                                       t1[2], t0[3], t1[3], ChartSampleColor(e));
        element->setPrecision(0);
        view.addElement(element);
    }
    view.selectElement(view.elements()[3].get(), 2);
    return pie;
}

void BM_Pie(benchmark::State& state) {
    auto view = MakePie();
    DrawInto(state, *view, 1024, 1024);
}
BENCHMARK(BM_Pie)->Unit(benchmark::kMillisecond);

// A click on the pie renders the scene once more in pick colours and reads the pixel
// under the pointer.
void BM_PieClick(benchmark::State& state) {
    auto view = MakePie();
    PlatformImage image(1024, 1024);
    DrawOnce(*view, image);
    PlatformEvent click;
    click.kind = PlatformEventKind::MouseDown;
    click.where = {600, 500};
    click.clicks = 1;
    for (auto _ : state)
        view->MouseDown(click);
}
BENCHMARK(BM_PieClick)->Unit(benchmark::kMillisecond);

// A new view's first drawing (the pie makes its GL context); what the process sets up
// once (fonts, the GL library) falls in the first repetition of a run only.
void BM_FirstDraw(benchmark::State& state) {
    const int kind = int(state.range(0));
    const int side = kind == 5 ? 1024 : 0;
    PlatformImage image(side ? side : 600, side ? side : 400);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<PlatformView> view;
        if (kind == 5)
            view = MakePie();
        else
            view = MakeChart(kind);
        state.ResumeTiming();
        DrawOnce(*view, image);
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.SetLabel(kind == 5 ? "pie" : kChartNames[kind]);
}
BENCHMARK(BM_FirstDraw)->Arg(4)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
