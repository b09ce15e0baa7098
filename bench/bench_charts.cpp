// Drawing a chart of 12 entries in 3 series, as each renderer draws it at every
// redisplay: lines, ribbons, points with and without lines and bars at 600 × 400 (goal
// 20 ms each) and the three-dimensional pie at 1024 × 1024, rendered by the software GL
// (goal 300 ms).
#include "graphics/camembert.h"
#include "graphics/graphicChartsView.h"
#include "graphics/graphicClassicalView.h"
#include "tests/support/ChartSamples.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

void DrawInto(benchmark::State& state, PlatformView& view, int width, int height) {
    PlatformImage image(width, height);
    for (auto _ : state) {
        auto context = PlatformCGContext::ForImage(image, false);
        view.Draw(*context, view.Bounds());
        benchmark::DoNotOptimize(image.Pixel(width / 2, height / 2));
    }
}

void BM_Chart(benchmark::State& state) {
    const int kind = int(state.range(0));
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
    static const char* const kNames[] = {"lines", "ribbons", "points and lines", "points", "bars"};
    state.SetLabel(kNames[kind]);
    DrawInto(state, *view, 600, 400);
}
BENCHMARK(BM_Chart)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_Pie(benchmark::State& state) {
    camembert view({{0, 0}, {1024, 1024}});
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
    DrawInto(state, view, 1024, 1024);
}
BENCHMARK(BM_Pie)->Unit(benchmark::kMillisecond);

}  // namespace
