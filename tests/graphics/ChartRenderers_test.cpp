#include "graphics/graphicChartsView.h"
#include "tests/graphics/GoldenCheck.h"
#include "tests/support/ChartSamples.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr PlatformFRect kChartFrame{{0, 0}, {600, 400}};

// Each test starts from the layout every renderer starts with, and leaves it so.
struct ChartRenderers : HeadlessFixture {
    graphicLayoutSettings saved = gGraphicLayout;
    void TearDown() override {
        gGraphicLayout = saved;
        HeadlessFixture::TearDown();
    }

    // The view drawn in a headless window of its size.
    PlatformImage Render(graphicBaseView& view) {
        PlatformWindow window(PlatformWindowKind::Document, {{40, 40}, view.Frame().size}, "Graphique");
        PlatformView content(PlatformFRect{{0, 0}, view.Frame().size});
        window.SetContentView(&content);
        content.AddSubview(&view);
        window.Display();
        PlatformImage image = window.Backing();
        view.RemoveFromSuperview();
        return image;
    }

    // A click at a point of the view (y up), as the window server hands it over.
    static PlatformEvent ClickAt(const graphicBaseView& view, PlatformFPoint p, int16_t clicks = 1) {
        PlatformEvent e;
        e.kind = PlatformEventKind::MouseDown;
        e.where = {p.x, view.Frame().size.height - p.y};
        e.clicks = clicks;
        return e;
    }

    static PlatformFPoint Centre(PlatformFRect r) { return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}; }
};

TEST_F(ChartRenderers, ValueRangeAlwaysHoldsZero) {
    graphicChartsView view(kChartFrame);
    EXPECT_EQ(view.ymin(), 0);
    EXPECT_EQ(view.ymax(), 0);
    auto a = std::make_shared<graphicElementsCharts>();
    a->createOneBarWithName("a", 5, {});
    view.addElement(a);
    EXPECT_EQ(view.ymin(), 0);
    EXPECT_EQ(view.ymax(), 5);
    auto b = std::make_shared<graphicElementsCharts>();
    // Part 3 of a two-bar element is not a value of the chart.
    b->createTwoBarsWithName("b1", "b2", -7, {}, 2, {});
    b->setValue(3, -900);
    view.addElement(b);
    EXPECT_EQ(view.ymin(), -7);
    view.resetGraph();
    auto c = std::make_shared<graphicElementsCharts>();
    c->createOneBarWithName("c", -3, {});
    view.addElement(c);
    EXPECT_EQ(view.ymax(), 0);
}

TEST_F(ChartRenderers, ValueLines) {
    struct Case {
        const char* name;
        float ymin, ymax;
        std::vector<std::pair<float, std::string>> lines;
        std::vector<float> wide;
    } cases[] = {
        {"4500", 0, 4500, {{0, "0"}, {1000, "1000"}, {2000, "2000"}, {3000, "3000"}}, {0}},
        {"9999",
         0,
         9999,
         {{0, "0"}, {1000, "1000"}, {2000, "2000"}, {3000, "3000"}, {4000, "4000"}, {5000, "5000"}, {6000, "6000"},
          {7000, "7000"}, {8000, "8000"}},
         {0, 5000}},
        {"-2500 to 300", -2500, 300, {{0, "0"}, {-1000, "-1000"}}, {0}},
        {"below 1", -0.5f, 0.75f, {}, {}},
        {"decimals", 0, 2.5f, {{0, "0"}, {1, "1"}}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<float, std::string>> lines;
        std::vector<float> wide;
        for (const auto& line : graphicBaseView::valueLines(c.ymin, c.ymax, 1.0f)) {
            lines.push_back({line.v, line.label});
            if (line.width == 1.0f)
                wide.push_back(line.v);
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(wide, c.wide);
    }
    // Infinite magnitudes never reach a renderer (elements keep 0), but the axis still ends.
    EXPECT_LE(graphicBaseView::valueLines(-3.4e38f, 3.4e38f, 1).size(), 18u);
}

TEST_F(ChartRenderers, BarsSitInTheirSlots) {
    gGraphicLayout.margin_left = gGraphicLayout.margin_right = 100;
    graphicChartsView view(kChartFrame);
    FillChartSample<graphicElementsCharts>(view, 4, 2);
    Render(view);
    const graphicElementsCharts& slot2 = *view.elements()[2];
    EXPECT_FLOAT_EQ(slot2.rect(1).origin.x, 305);
    EXPECT_FLOAT_EQ(slot2.rect(1).size.width, 45);
    EXPECT_FLOAT_EQ(slot2.rect(2).origin.x, 350);
    EXPECT_FLOAT_EQ(slot2.rect(2).size.width, 45);
    // The hit rectangle reaches from the zero level to the top and back by the depth.
    const graphicElementsCharts& slot0 = *view.elements()[0];
    ASSERT_GT(slot0.value(1), 0);
    EXPECT_GT(slot0.rect(1).size.height, float(view.profondeur()));
}

TEST_F(ChartRenderers, ClickSelectsOnePartAndTellsTheOwner) {
    graphicChartsView view(kChartFrame);
    FillChartSample<graphicElementsCharts>(view, 4, 3);
    std::vector<std::string> heard;
    view.setMatchHandler([&](const std::string& name) { heard.push_back(name); });
    Render(view);
    graphicElementsCharts& e = *view.elements()[1];
    view.MouseDown(ClickAt(view, Centre(e.rect(2)), 2));
    EXPECT_EQ(heard, std::vector<std::string>{ChartSampleName(2, 2)});
    EXPECT_EQ(view.selectedElement(), &e);
    EXPECT_EQ(view.period(), 2);
    EXPECT_EQ(e.select(2), 1);
    EXPECT_EQ(e.select(1) + e.select(3), 0);
    EXPECT_EQ(e.nbOfClicks(), 2);
    EXPECT_EQ(view.AccessibleInfo().value, ChartSampleName(2, 2) + " : " + std::to_string(int(e.value(2))));

    // Outside every bar: no highlight stays and nobody hears of it.
    view.MouseDown(ClickAt(view, {5, 5}));
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(e.select(2), 0);

    EXPECT_TRUE(view.rechercherName(ChartSampleName(3, 4)));
    EXPECT_EQ(view.selectedElement(), view.elements()[3].get());
    EXPECT_EQ(view.period(), 3);
    EXPECT_FALSE(view.rechercherName("absent"));
    EXPECT_EQ(view.selectedElement(), nullptr);

    view.selectElement(&e, 1);
    view.addElement(std::make_shared<graphicElementsCharts>());
    EXPECT_EQ(view.selectedElement(), nullptr);
    EXPECT_EQ(e.select(1), 0);
}

TEST_F(ChartRenderers, EdgeOfAHitRectangleIsInside) {
    const PlatformFRect r{{10, 20}, {30, 40}};
    EXPECT_TRUE(graphicBaseView::pointIsInRect({10, 20}, r));
    EXPECT_TRUE(graphicBaseView::pointIsInRect({40, 60}, r));
    EXPECT_FALSE(graphicBaseView::pointIsInRect({40.01f, 60}, r));
}

TEST_F(ChartRenderers, PrintScalingLastsOneDrawing) {
    graphicChartsView view(kChartFrame);
    FillChartSample<graphicElementsCharts>(view, 3, 1);
    view.setPrinting({{0, 0}, {2500, 1667}});
    EXPECT_EQ(view.profondeur(), 208);
    EXPECT_FLOAT_EQ(gGraphicLayout.margin_left, 65 * 300.0f / 72);
    view.resetPrinting({{0, 0}, {2500, 1667}});
    EXPECT_EQ(view.profondeur(), 50);
    EXPECT_EQ(gGraphicLayout.margin_left, 65);
    EXPECT_EQ(gGraphicLayout.line_width, 1);
    // A rectangle no wider than the view changes nothing.
    view.setPrinting(kChartFrame);
    EXPECT_EQ(view.profondeur(), 50);
}

TEST_F(ChartRenderers, InterpolateLightensTheStartAndDarkensTheEnd) {
    float params[4] = {0.5f, 0.25f, 0, 0.4f};
    float out[4];
    const float start = -1, end = 1;
    Interpolate(params, &start, out);
    EXPECT_NEAR(out[0], 0.87f, 1e-6);
    EXPECT_NEAR(out[2], 0.37f, 1e-6);
    EXPECT_EQ(out[3], 0.4f);
    Interpolate(params, &end, out);
    EXPECT_NEAR(out[1], 0.25 - 0.092929475587704, 1e-6);
}

TEST_F(ChartRenderers, GoldenBarsAndSteps) {
    gGraphicLayout.margin_left = gGraphicLayout.margin_right = gGraphicLayout.margin_top =
        gGraphicLayout.margin_bottom = 100;
    {
        graphicChartsView view(kChartFrame);
        view.setProfondeur(50);
        view.setDecrochage(20);
        FillChartSample<graphicElementsCharts>(view, 5, 3);
        view.selectElement(view.elements()[1].get(), 2);
        EXPECT_TRUE(MatchesGolden(Render(view), "chart-bars"));
    }
    {
        graphicChartsView view(kChartFrame);
        view.setProfondeur(50);
        view.setDecrochage(20);
        view.setTitle("Budget");
        view.setColor(ChartSampleColor(1));
        view.setTitle2("Réalisé");
        view.setColor2(ChartSampleColor(2));
        view.setTitle3("Écart");
        view.setColor3(ChartSampleColor(3));
        for (int e = 1; e <= 4; ++e) {
            auto element = std::make_shared<graphicElementsCharts>();
            element->createStepsWithName(ChartSampleName(1, e), ChartSampleName(2, e), ChartSampleName(3, e),
                                         ChartSampleValue(1, e), ChartSampleColor(1), ChartSampleValue(2, e),
                                         ChartSampleColor(2), ChartSampleValue(3, e) - 300, ChartSampleColor(3));
            view.addElement(element);
        }
        view.selectElement(view.elements()[2].get(), 1);
        EXPECT_TRUE(MatchesGolden(Render(view), "chart-steps"));
    }
}

}  // namespace

#include "graphics/graphicClassicalView.h"

namespace {

TEST_F(ChartRenderers, ClassicalKindsFromTheirSetters) {
    graphicClassicalView view(kChartFrame);
    EXPECT_EQ(view.type(), 1);
    view.setGraphic3D(false);
    EXPECT_EQ(view.type(), 1);
    view.setGraphic2D(false);
    EXPECT_EQ(view.type(), 2);
    view.setGraphic3D(true);
    view.setGraphic2D_Pointe(false);
    EXPECT_EQ(view.type(), 6);
    view.setGraphic2D(false);
    EXPECT_EQ(view.type(), 4);
    FillChartSample<graphicElementsCharts>(view, 3, 2);
    EXPECT_TRUE(view.seriesOrder().empty());
}

TEST_F(ChartRenderers, SelectedSeriesStandsInFront) {
    using Placed = graphicClassicalView::Placed;
    struct Case {
        int series, period;
        bool ribbons;
        std::vector<std::tuple<int, float, float>> order;  // serie, front, back
    } cases[] = {
        {3, 1, true, {{3, 33, 50}, {2, 16, 33}, {1, 0, 16}}},
        {2, 1, true, {{2, 33, 50}, {1, 0, 16}}},
        {2, 1, false, {{2, 33, 33}, {1, 16, 16}}},
        {1, 1, true, {{1, 16, 33}}},
        {3, 2, true, {{3, 33, 50}, {1, 16, 33}, {2, 0, 16}}},
        {3, 3, false, {{2, 33, 33}, {1, 16, 16}, {3, 0, 0}}},
        {1, 2, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.series << " series, period " << c.period << (c.ribbons ? " ribbons" : " curves"));
        graphicClassicalView view(kChartFrame);
        if (!c.ribbons)
            view.setGraphic2D(true);
        FillChartSample<graphicElementsCharts>(view, 3, c.series);
        if (c.period > 1)
            view.selectElement(view.elements()[0].get(), c.period);
        std::vector<std::tuple<int, float, float>> order;
        for (const Placed& p : view.seriesOrder())
            order.push_back({p.serie, p.front, p.back});
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(ChartRenderers, PointsStandAboveTheFloorOfTheirSlot) {
    gGraphicLayout.margin_left = gGraphicLayout.margin_right = gGraphicLayout.margin_top =
        gGraphicLayout.margin_bottom = 100;
    graphicClassicalView view(kChartFrame);
    view.setGraphic2D(true);
    view.setProfondeur(0);
    view.setDecrochage(20);
    view.setTitle("Solde");
    for (float v : {45.0f, 90.0f, 10.0f, 0.0f}) {
        auto e = std::make_shared<graphicElementsCharts>();
        e->createOneBarWithName("p", v, {0, 0, 1, 1});
        view.addElement(e);
    }
    Render(view);
    const PlatformFRect r = view.elements()[0]->rect(1);
    EXPECT_FLOAT_EQ(r.origin.x, 135);
    EXPECT_FLOAT_EQ(r.origin.y, 192.5f);
    EXPECT_FLOAT_EQ(r.size.width, 30);
    EXPECT_FLOAT_EQ(view.elements()[3]->rect(1).origin.x, 435);

    std::vector<std::string> heard;
    view.setMatchHandler([&](const std::string& name) { heard.push_back(name); });
    view.MouseDown(ClickAt(view, {150, 207.5f}));
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(view.selectedElement(), view.elements()[0].get());
}

TEST_F(ChartRenderers, LineAndCircleHelpers) {
    EXPECT_DOUBLE_EQ(graphicClassicalView::abscisseAuPointDordonne0(150, 10, 250, -10), 200);
    EXPECT_DOUBLE_EQ(graphicClassicalView::coeffeDir(0, 1, 2, 5), 2);
    EXPECT_DOUBLE_EQ(graphicClassicalView::ordonneeALorigine(0, 1, 2, 5), 1);
    PlatformFPoint a, b;
    graphicClassicalView::rechercherIntersectionAffine(0, 2, 3, 2, 3.5, a, b);
    EXPECT_FLOAT_EQ(a.x, -0.5f);
    EXPECT_FLOAT_EQ(b.x, 6.5f);
    EXPECT_FLOAT_EQ(a.y, 2);
    // A line that misses the circle gives its centre twice.
    graphicClassicalView::rechercherIntersectionAffine(0, 20, 3, 2, 3.5, a, b);
    EXPECT_EQ(a, (PlatformFPoint{3, 2}));
    EXPECT_EQ(b, (PlatformFPoint{3, 2}));
}

TEST_F(ChartRenderers, GoldenLinesRibbonsAndPoints) {
    gGraphicLayout.margin_left = gGraphicLayout.margin_right = gGraphicLayout.margin_top =
        gGraphicLayout.margin_bottom = 100;
    struct Case {
        const char* golden;
        bool ribbons, markers, line;
    } cases[] = {
        {"chart-lines", false, false, true},
        {"chart-ribbons", true, false, false},
        {"chart-points-lines", false, true, true},
        {"chart-points", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        graphicClassicalView view(kChartFrame);
        view.setProfondeur(50);
        view.setDecrochage(20);
        if (c.markers)
            view.setGraphic2D_Pointe(true);
        else if (!c.ribbons)
            view.setGraphic2D(true);
        view.setLine(c.line);
        FillChartSample<graphicElementsCharts>(view, 6, 3);
        view.selectElement(view.elements()[2].get(), 2);
        EXPECT_TRUE(MatchesGolden(Render(view), c.golden));
    }
}

}  // namespace
